// Pointer input: drags and their drops, the filters of the selection's candidates, right and
// double clicks, and the drags that must never get stuck (lost releases, presses mid-drag,
// drops off the window, redraws, leaving the screen).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "pick_fixture.h"
#include "platform/base/process.h"
#include "ui/aim.h"

namespace {

class InputTest : public PickTest {};

std::set<std::string> kinds_of(const std::vector<Command>& options) {
  std::set<std::string> out;
  for (const Command& option : options) out.insert(json::str(option, "kind"));
  return out;
}

TEST_F(InputTest, AUnitDragAsksTheHandForItsKindsOfOption) {
  struct Case {
    const char* hand;
    std::set<std::string> kinds;
  };
  // Lin can attack, duel, move, guard, heal (a skill on friends) and join a joint attack.
  const Case cases[] = {
      {"right", {"attack"}},
      {"left", {"move", "guard", "skill"}},
      {"touch", {"attack", "move", "guard", "skill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hand);
    BattleScreen& screen = field();
    const int lin = uid_of(screen, "lin");
    teach_skill(screen, lin, heal_skill());
    screen.pending.kind = "unit";
    screen.pending.unit = lin;
    screen.pending.mode = "any";
    screen.pending.hand = c.hand;
    EXPECT_EQ(kinds_of(screen._candidates()), c.kinds);
  }
}

TEST_F(InputTest, DropsOfAPieceIssueRefuseOrAsk) {
  struct Case {
    const char* name;
    MouseButton button;
    std::function<Vec2(BattleScreen&)> to;
    const char* issued;  // the kind sent, "" for none
    const char* ask;     // the panel opened, "" for none
  };
  const Case cases[] = {
      {"right drag onto the enemy hero attacks", MouseButton::right,
       [](BattleScreen& s) { return centre(s, uid_of(s, "foe")); }, "attack", ""},
      {"left drag onto an empty post asks to confirm the move", MouseButton::left,
       [](BattleScreen&) { return post(0, "front", 0); }, "", "move"},
      {"left drag onto a friend with a guard and a heal asks which", MouseButton::left,
       [](BattleScreen& s) { return centre(s, uid_of(s, "lu")); }, "", "choose"},
      {"right drag onto an own post does nothing", MouseButton::right,
       [](BattleScreen&) { return post(0, "front", 0); }, "", ""},
      {"dropped back on itself cancels", MouseButton::left,
       [](BattleScreen& s) {
         return centre(s, uid_of(s, "lin")) + Vec2{10, 0};
       },
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = field();
    const int lin = uid_of(screen, "lin");
    teach_skill(screen, lin, heal_skill());
    drag_to(centre(screen, lin), c.to(screen), c.button);
    EXPECT_TRUE(screen.drag.empty());
    EXPECT_FALSE(screen._arrow.alive());
    EXPECT_EQ(json::str(sent(screen), "kind"), c.issued);
    EXPECT_EQ(screen.ask.kind, c.ask);
    EXPECT_TRUE(screen.pending.empty()) << "a drop never leaves the drag's selection behind";
  }
}

TEST_F(InputTest, APieceThatCanOnlyAttackIsNotLeftDraggedUnlessASkillIsOnlyTooDear) {
  for (const bool dear : {false, true}) {
    SCOPED_TRACE(dear ? "a friendly skill too dear" : "attacks only");
    BattleScreen& screen = field(1);
    const int lu = uid_of(screen, "lu");
    if (dear) teach_skill(screen, lu, heal_skill(3));
    edit(screen, [&](BattleState& st) {
      // Every post of ours taken: no move is left.
      for (const auto& [row, col] : std::vector<std::pair<std::string, int>>{{"front", 0}, {"back", 0}, {"back", 2}}) {
        UnitRecord troop = st.units.at(uid_of(screen, "弓手"));
        troop.uid = ++st.uid;
        troop.side = 0;
        troop.row = row;
        troop.col = col;
        st.units[troop.uid] = troop;
        st.sides[0].board[row == "front" ? 0 : 1][static_cast<size_t>(col)] = troop.uid;
      }
    });
    EXPECT_EQ(screen.drag_begin("unit", lu, "left"), dear);
    EXPECT_EQ(screen.drag.empty(), !dear);
    if (!dear) continue;
    // The drop on the friend says how many points are missing and offers to end the turn.
    screen._drag_move(centre(screen, uid_of(screen, "lin")));
    screen.drag_drop(centre(screen, uid_of(screen, "lin")));
    EXPECT_TRUE(screen.drag.empty());
    EXPECT_EQ(screen.hint_text(), "令不够，还差 2");
    EXPECT_TRUE(screen._dialog_open());
  }
}

TEST_F(InputTest, CardDropsPlayWhereTheyMay) {
  struct Case {
    const char* name;
    Vec2 to;
    bool played;
  };
  const Case cases[] = {
      {"an untargeted card dropped on a piece", {320, 130}, true},
      {"dropped on an empty post", {230, 270}, true},
      {"dropped back over the hand", {520, 100}, false},
      {"dropped off the window", {-20, 130}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = field();
    const int wine = screen.battle.side(0).hand[1].uid;
    ASSERT_EQ(screen.battle.side(0).hand[1].id, "wine");
    const Vec2 card = screen._card_nodes.at(wine)->global_position() + Vec2{30, 30};
    drag_to(card, c.to);
    EXPECT_TRUE(screen.drag.empty());
    EXPECT_FALSE(screen._ghost.alive());
    if (c.played) {
      EXPECT_EQ(sent(screen), (Json{{"kind", "play"}, {"card", wine}}));
    } else {
      EXPECT_EQ(sent(screen), Json::object());
      EXPECT_EQ(screen.hint_text(), "") << "nothing sounds, nothing is said";
    }
  }
}

TEST_F(InputTest, DragsNeverGetStuck) {
  struct Case {
    const char* name;
    std::function<void(BattleScreen&)> then;
    bool drag_left;  // the drag is still on afterwards
  };
  const Case cases[] = {
      {"motion without the drag's button: the release was lost",
       [this](BattleScreen&) {
         move({300, 120}, MouseButton::none);
       },
       false},
      {"a left press during a right drag cancels and goes no further",
       [this](BattleScreen& s) {
         EXPECT_TRUE(press(centre(s, uid_of(s, "foe")), MouseButton::left));
         release(centre(s, uid_of(s, "foe")), MouseButton::left);
       },
       false},
      {"a redraw keeps it whole", [](BattleScreen& s) { s._refresh(); }, true},
      {"F8 re-words the board and keeps it whole",
       [this](BattleScreen& s) {
         process::set_features_override(std::vector<std::string>{"editor"});
         GameText::reset();
         EXPECT_TRUE(tree->dispatch(InputEvent::key_event(Key::f8, true)));
         EXPECT_EQ(s._drawn_locale, "en");
       },
       true},
      {"the cancel key", [this](BattleScreen&) { tree->dispatch(InputEvent::key_event(Key::escape, true)); }, false},
      {"leaving the screen",
       [this](BattleScreen& s) {
         owned.push_back(
             std::unique_ptr<BattleScreen>(static_cast<BattleScreen*>(s.parent()->remove_child(s).release())));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = field();
    const int lin = uid_of(screen, "lin");
    move(centre(screen, lin), MouseButton::none);
    press(centre(screen, lin), MouseButton::right);
    move(centre(screen, lin) + Vec2{0, -20}, MouseButton::right);
    ASSERT_FALSE(screen.drag.empty());
    ASSERT_EQ(screen.drag.hand, "right");
    c.then(screen);
    frame();
    EXPECT_EQ(screen.drag.empty(), !c.drag_left);
    EXPECT_EQ(screen._arrow.alive(), c.drag_left);
    EXPECT_TRUE(screen._grab.empty());
    EXPECT_EQ(sent(screen), Json::object());
  }
}

TEST_F(InputTest, TargetsOfAPieceFollowTheDropOrder) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin"), foe = uid_of(screen, "foe");
  teach_skill(screen, lin, strike_skill());
  screen.pending.kind = "unit";
  screen.pending.unit = lin;
  screen.pending.mode = "any";
  screen.pending.hand = "touch";
  // Attack and the first skill both reach the enemy hero: the attack wins; a duel never drags.
  EXPECT_EQ(screen._option_for_unit(foe), (Json{{"kind", "attack"}, {"unit", lin}, {"target", foe}}));
  screen.pending.mode = "skill";
  EXPECT_EQ(json::str(screen._option_for_unit(foe), "kind"), "skill");
  screen.pending.mode = "duel";
  EXPECT_EQ(json::str(screen._option_for_unit(foe), "kind"), "duel");
}

TEST_F(InputTest, RightClicksStrikeCancelOrPassBy) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin"), foe = uid_of(screen, "foe");
  EXPECT_FALSE(screen._right_click(centre(screen, foe))) << "nothing selected: left alone";
  screen._pick_unit(lin);
  ASSERT_EQ(screen.pending.mode, "attack");
  EXPECT_TRUE(screen._right_click(centre(screen, foe)));
  EXPECT_EQ(sent(screen), (Json{{"kind", "attack"}, {"unit", lin}, {"target", foe}}));
  // A right click elsewhere with a selection clears it.
  BattleScreen& other = field();
  other._pick_unit(uid_of(other, "lin"));
  EXPECT_TRUE(other._right_click({100, 100}));
  EXPECT_TRUE(other.pending.empty());
}

TEST_F(InputTest, ADoubleClickUsesAPieceOnItself) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin"), hua = uid_of(screen, "hua");
  teach_skill(screen, lin, heal_skill());
  EXPECT_TRUE(screen._double_click(centre(screen, lin)));
  EXPECT_EQ(sent(screen), (Json{{"kind", "skill"}, {"unit", lin}, {"target", lin}}));
  // Hua Rong has nothing for himself: the hint says so.
  BattleScreen& other = field();
  EXPECT_TRUE(other._double_click(centre(other, hua)));
  EXPECT_EQ(other.hint_text(), "花荣没有能对自己用的招数");
  EXPECT_FALSE(other._double_click(centre(other, uid_of(other, "foe")))) << "not on the enemy's pieces";
}

TEST_F(InputTest, ZonesThatNameSomethingGoneGiveNothing) {
  BattleScreen& screen = field();
  screen.pending.kind = "unit";
  screen.pending.unit = 999;
  screen.pending.mode = "any";
  EXPECT_TRUE(screen._candidates().empty());
  EXPECT_EQ(screen._zone_option(HitZone{{0, 0, 1, 1}, "unit", 998, "", 1, "", -1}), Json::object());
  EXPECT_FALSE(screen.drag_begin("unit", 999, "left"));
  EXPECT_FALSE(screen.drag_begin("card", 999, "left"));
  EXPECT_EQ(screen.hint_text(), "这张牌不在手里");
  EXPECT_FALSE(screen.drag_begin("reserve", "nobody", "left"));
  // Clicks on things that are gone: nothing happens, or a refusal.
  screen._pick_unit(999);
  screen._pick_slot(0, "nowhere", 7);
  screen._pick_wounded("nobody");
  screen._pick_reserve("nobody");
  screen._self_cast(999);
  screen._answer(5);
  EXPECT_FALSE(screen._right_click({-5, -5}));
  EXPECT_FALSE(screen.unit_side(999).has_value());
  screen._pick_card(999);
  EXPECT_EQ(screen.hint_text(), "这张牌不在手里");
  screen._cancel();
  screen._cancel();
  EXPECT_TRUE(screen.pending.empty());
  EXPECT_EQ(sent(screen), Json::object());
}

TEST_F(InputTest, TheTouchLayerDragsAFingerPieceThatAttacksFirst) {
  process::set_args(std::vector<std::string>{"--mobile-controls"});
  MobileMode::reset();
  ASSERT_TRUE(MobileMode::enabled());
  BattleScreen& screen = field();
  screen.parent()->set_tag("mobile_pointer", true);
  const int lin = uid_of(screen, "lin"), foe = uid_of(screen, "foe");
  teach_skill(screen, lin, strike_skill());
  // The screen's own mouse handling stands aside for the touch layer.
  press(centre(screen, lin), MouseButton::right);
  move(centre(screen, foe), MouseButton::right);
  EXPECT_TRUE(screen.drag.empty());
  EXPECT_TRUE(screen._grab.empty());
  MobileBoard& board = screen;
  board.drag_begin("unit", lin);
  ASSERT_TRUE(board.is_dragging());
  EXPECT_EQ(screen.drag.hand, "touch");
  board.drag_move(centre(screen, foe));
  board.drag_drop(centre(screen, foe));
  EXPECT_FALSE(board.is_dragging());
  EXPECT_EQ(sent(screen), (Json{{"kind", "attack"}, {"unit", lin}, {"target", foe}})) << "attack before the skill";
  process::set_args({});
  MobileMode::reset();
}

}  // namespace
