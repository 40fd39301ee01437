// Pointer input: drags and their drops, the filters of the selection's candidates, right and
// double clicks, the drags that must never get stuck (lost releases, presses mid-drag, drops off
// the window, redraws, leaving the screen), refusals that follow a new language, the steps of a
// joint attack that each say why, and a drag begun while a show still runs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "pick_fixture.h"
#include "platform/base/process.h"
#include "platform/base/text_util.h"
#include "platform/gfx/button.h"
#include "ui/aim.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

// Nothing is added to the base: field(), centre(), drag_to(), sent() and the other helpers are
// inherited, and the name sets these tests apart as a suite.
class InputTest : public PickTest {};

// A set drops order and repeats, so two attacks on different targets count as one kind and the
// tests compare just which kinds are offered.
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
    // Each case takes a new screen, so the selection and the skill taught in one case do not reach
    // the next.
    BattleScreen& screen = field();
    const int lin = uid_of(screen, "lin");
    teach_skill(screen, lin, heal_skill());
    BattleScreenTestAccess::pending(screen).kind = "unit";
    BattleScreenTestAccess::pending(screen).unit = lin;
    BattleScreenTestAccess::pending(screen).mode = "any";
    BattleScreenTestAccess::pending(screen).hand = c.hand;
    EXPECT_EQ(kinds_of(BattleScreenTestAccess::_candidates(screen)), c.kinds);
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
  // A drop can end in four ways. A single attack is sent at once, and a move first opens a panel.
  // A friend who can be both guarded and healed opens the panel of choices, and a drop without an
  // option for that button ends quietly.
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
         // Ten units from the centre is still on the piece, so the pointer has moved enough to
         // drag and yet comes down where it started.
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
    // The drag and its arrow must be gone however the drop ended, also when a panel is now waiting
    // for an answer.
    EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty());
    EXPECT_FALSE(BattleScreenTestAccess::_arrow(screen).alive());
    // When nothing was sent, sent() gives an empty object, whose kind reads as "". That is why one
    // comparison serves both the cases that issue and those that do not.
    EXPECT_EQ(json::str(sent(screen), "kind"), c.issued);
    EXPECT_EQ(BattleScreenTestAccess::ask(screen).kind, c.ask);
    EXPECT_TRUE(BattleScreenTestAccess::pending(screen).empty()) << "a drop never leaves the drag's selection behind";
  }
}

TEST_F(InputTest, APieceThatCanOnlyAttackIsNotLeftDraggedUnlessASkillIsOnlyTooDear) {
  for (const bool dear : {false, true}) {
    SCOPED_TRACE(dear ? "a friendly skill too dear" : "attacks only");
    BattleScreen& screen = field(1);
    const int lu = uid_of(screen, "lu");
    if (dear) teach_skill(screen, lu, heal_skill(3));
    // A free post would offer a move, and the left drag would then start for that reason. With the
    // posts full, the skill is the one thing that differs between the two rounds.
    edit(screen, [&](BattleState& st) {
      // Every post of ours taken: no move is left.
      for (const auto& [row, col] : std::vector<std::pair<std::string, int>>{{"front", 0}, {"back", 0}, {"back", 2}}) {
        // An archer already on the field is copied as a filler. The copy needs a uid of its own,
        // and the units map and the board must both carry it, as either one alone would leave the
        // state at odds with itself.
        UnitRecord troop = st.units.at(uid_of(screen, "弓手"));
        troop.uid = ++st.uid;
        troop.side = 0;
        troop.row = row;
        troop.col = col;
        st.units[troop.uid] = troop;
        // The front row is board index 0 and the back row index 1. The column is cast because it
        // indexes an array.
        st.sides[0].board[row == "front" ? 0 : 1][static_cast<size_t>(col)] = troop.uid;
      }
    });
    // A skill that is merely too dear still lets the drag begin, so that the drop can give the
    // reason. With attacks alone the left hand has nothing to offer and the drag is refused at the
    // start.
    EXPECT_EQ(BattleScreenTestAccess::drag_begin(screen, "unit", lu, "left"), dear);
    EXPECT_EQ(BattleScreenTestAccess::drag(screen).empty(), !dear);
    if (!dear) continue;
    // The drop on the friend says how many points are missing and offers to end the turn.
    screen.drag_move(centre(screen, uid_of(screen, "lin")));
    screen.drag_drop(centre(screen, uid_of(screen, "lin")));
    EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty());
    // The skill costs 3 and the field was set up with 1 point, so 3 - 1 = 2 are missing. The
    // refusal also opens the order dialog.
    EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "令不够，还差 2");
    EXPECT_TRUE(screen.order_dialog_open());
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
    const int wine = screen.engine().side(0).hand[1].uid;
    // The test relies on the wine being the second card in the hand. If the fixture's hand
    // changes, it stops here and not at a puzzling command further down.
    ASSERT_EQ(screen.engine().side(0).hand[1].id, "wine");
    // The node's position is its corner, so 30 units each way give a point to press on the card
    // itself.
    const Vec2 card = BattleScreenTestAccess::_card_nodes(screen).at(wine)->global_position() + Vec2{30, 30};
    drag_to(card, c.to);
    EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty());
    EXPECT_FALSE(BattleScreenTestAccess::_ghost(screen).alive());
    if (c.played) {
      // The whole command is compared: it holds the kind and the card and nothing else, so the
      // piece or post under the drop must not slip in as a target.
      EXPECT_EQ(sent(screen), (Json{{"kind", "play"}, {"card", wine}}));
    } else {
      EXPECT_EQ(sent(screen), Json::object());
      EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "") << "nothing sounds, nothing is said";
    }
  }
}

TEST_F(InputTest, DragsNeverGetStuck) {
  struct Case {
    const char* name;
    std::function<void(BattleScreen&)> then;
    bool drag_left;  // the drag is still on afterwards
  };
  // Each case begins with a right drag already running and does one thing to it. A redraw and a
  // change of language must leave it on; the others must end it, and none may send a command.
  const Case cases[] = {
      {"motion without the drag's button: the release was lost",
       [this](BattleScreen&) {
         // The motion reports no button held. That is the sign that the release never reached the
         // screen, so the drag has to end without a drop.
         move({300, 120}, MouseButton::none);
       },
       false},
      {"a left press during a right drag cancels and goes no further",
       [this](BattleScreen& s) {
         // The press must be taken by the cancel. If it went on to the enemy piece, it would count
         // as a click there as well.
         EXPECT_TRUE(press(centre(s, uid_of(s, "foe")), MouseButton::left));
         release(centre(s, uid_of(s, "foe")), MouseButton::left);
       },
       false},
      {"a redraw keeps it whole", [](BattleScreen& s) { BattleScreenTestAccess::_refresh(s); }, true},
      {"F8 re-words the board and keeps it whole",
       [this](BattleScreen& s) {
         // The override and the reset are in place before the key is sent. The check of the drawn
         // language then proves that the switch took place, so the drag is not found whole just
         // because the key did nothing.
         process::set_features_override(std::vector<std::string>{"editor"});
         GameText::reset();
         EXPECT_TRUE(tree->dispatch(InputEvent::key_event(Key::f8, true)));
         EXPECT_EQ(BattleScreenTestAccess::_drawn_locale(s), "en");
       },
       true},
      {"the cancel key", [this](BattleScreen&) { tree->dispatch(InputEvent::key_event(Key::escape, true)); }, false},
      {"leaving the screen",
       [this](BattleScreen& s) {
         // remove_child hands over ownership of the node. Keeping it in owned leaves the screen
         // alive, as the checks after the case still read it; dropping the result would destroy
         // the screen at this line.
         owned.push_back(
             std::unique_ptr<BattleScreen>(static_cast<BattleScreen*>(s.parent()->remove_child(s).release())));
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = field();
    const int lin = uid_of(screen, "lin");
    // The drag is built step by step: the pointer comes onto the piece, the button goes down, and
    // 20 units of motion with the button held begin it. The assertions after this make sure of a
    // running drag, since otherwise the cases that end one would pass for nothing.
    move(centre(screen, lin), MouseButton::none);
    press(centre(screen, lin), MouseButton::right);
    move(centre(screen, lin) + Vec2{0, -20}, MouseButton::right);
    ASSERT_FALSE(BattleScreenTestAccess::drag(screen).empty());
    ASSERT_EQ(BattleScreenTestAccess::drag(screen).hand, "right");
    c.then(screen);
    frame();
    EXPECT_EQ(BattleScreenTestAccess::drag(screen).empty(), !c.drag_left);
    EXPECT_EQ(BattleScreenTestAccess::_arrow(screen).alive(), c.drag_left);
    // The grab is empty in each case, also where the drag lives on.
    EXPECT_TRUE(BattleScreenTestAccess::_grab(screen).empty());
    EXPECT_EQ(sent(screen), Json::object());
  }
}

TEST_F(InputTest, TargetsOfAPieceFollowTheDropOrder) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin"), foe = uid_of(screen, "foe");
  teach_skill(screen, lin, strike_skill());
  BattleScreenTestAccess::pending(screen).kind = "unit";
  BattleScreenTestAccess::pending(screen).unit = lin;
  BattleScreenTestAccess::pending(screen).mode = "any";
  BattleScreenTestAccess::pending(screen).hand = "touch";
  // Attack and the first skill both reach the enemy hero: the attack wins; a duel never drags.
  EXPECT_EQ(BattleScreenTestAccess::_option_for_unit(screen, foe),
            (Json{{"kind", "attack"}, {"unit", lin}, {"target", foe}}));
  BattleScreenTestAccess::pending(screen).mode = "skill";
  EXPECT_EQ(json::str(BattleScreenTestAccess::_option_for_unit(screen, foe), "kind"), "skill");
  BattleScreenTestAccess::pending(screen).mode = "duel";
  EXPECT_EQ(json::str(BattleScreenTestAccess::_option_for_unit(screen, foe), "kind"), "duel");
}

TEST_F(InputTest, RightClicksStrikeCancelOrPassBy) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin"), foe = uid_of(screen, "foe");
  // A false result means the click was not used. With nothing selected the screen must leave it to
  // others.
  EXPECT_FALSE(BattleScreenTestAccess::_right_click(screen, centre(screen, foe))) << "nothing selected: left alone";
  BattleScreenTestAccess::_pick_unit(screen, lin);
  // Picking the piece already puts it in attack mode, which is why one right click on the enemy
  // then strikes without a further choice.
  ASSERT_EQ(BattleScreenTestAccess::pending(screen).mode, "attack");
  EXPECT_TRUE(BattleScreenTestAccess::_right_click(screen, centre(screen, foe)));
  EXPECT_EQ(sent(screen), (Json{{"kind", "attack"}, {"unit", lin}, {"target", foe}}));
  // A right click elsewhere with a selection clears it.
  BattleScreen& other = field();
  BattleScreenTestAccess::_pick_unit(other, uid_of(other, "lin"));
  // Clearing the selection counts as using the click, so the result is true although no command
  // follows.
  EXPECT_TRUE(BattleScreenTestAccess::_right_click(other, Vec2{100, 100}));
  EXPECT_TRUE(BattleScreenTestAccess::pending(other).empty());
}

TEST_F(InputTest, ADoubleClickUsesAPieceOnItself) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin"), hua = uid_of(screen, "hua");
  teach_skill(screen, lin, heal_skill());
  // The heal is for friends, and the piece itself is one of them, so unit and target in the
  // command are the same uid.
  EXPECT_TRUE(screen.double_click(centre(screen, lin)));
  EXPECT_EQ(sent(screen), (Json{{"kind", "skill"}, {"unit", lin}, {"target", lin}}));
  // Hua Rong has nothing for himself: the hint says so.
  BattleScreen& other = field();
  // The result is true here too: a double click on a piece of ours is answered even when it can do
  // nothing, this time by the hint.
  EXPECT_TRUE(other.double_click(centre(other, hua)));
  EXPECT_EQ(BattleScreenTestAccess::hint_text(other), "花荣没有能对自己用的招数");
  EXPECT_FALSE(other.double_click(centre(other, uid_of(other, "foe")))) << "not on the enemy's pieces";
}

TEST_F(InputTest, ZonesThatNameSomethingGoneGiveNothing) {
  BattleScreen& screen = field();
  BattleScreenTestAccess::pending(screen).kind = "unit";
  // No piece has this uid, as if the selected one had left the board. The options must come back
  // empty and the lookup must not fail.
  BattleScreenTestAccess::pending(screen).unit = 999;
  BattleScreenTestAccess::pending(screen).mode = "any";
  EXPECT_TRUE(BattleScreenTestAccess::_candidates(screen).empty());
  EXPECT_EQ(BattleScreenTestAccess::_zone_option(screen, HitZone{{0, 0, 1, 1}, "unit", 998, "", 1, "", -1}),
            Json::object());
  // drag_begin takes a uid for a piece or a card and a text id for a reserve, and each must be
  // refused when it names nothing. The card's refusal is read from the hint before the reserve is
  // tried, so that a later hint cannot hide it.
  EXPECT_FALSE(BattleScreenTestAccess::drag_begin(screen, "unit", 999, "left"));
  EXPECT_FALSE(BattleScreenTestAccess::drag_begin(screen, "card", 999, "left"));
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "这张牌不在手里");
  EXPECT_FALSE(BattleScreenTestAccess::drag_begin(screen, "reserve", "nobody", "left"));
  // Clicks on things that are gone: nothing happens, or a refusal.
  BattleScreenTestAccess::_pick_unit(screen, 999);
  BattleScreenTestAccess::_pick_slot(screen, 0, "nowhere", 7);
  BattleScreenTestAccess::_pick_wounded(screen, "nobody");
  BattleScreenTestAccess::_pick_reserve(screen, "nobody");
  BattleScreenTestAccess::_self_cast(screen, 999);
  BattleScreenTestAccess::_answer(screen, 5);
  EXPECT_FALSE(BattleScreenTestAccess::_right_click(screen, Vec2{-5, -5}));
  // The side is optional, and a piece that is not there has none. It must not read as side 0,
  // which is a real side.
  EXPECT_FALSE(screen.unit_side(999).has_value());
  BattleScreenTestAccess::_pick_card(screen, 999);
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "这张牌不在手里");
  // The second cancel finds nothing left to cancel and must do no harm.
  screen.cancel_choice();
  screen.cancel_choice();
  EXPECT_TRUE(BattleScreenTestAccess::pending(screen).empty());
  EXPECT_EQ(sent(screen), Json::object());
}

TEST_F(InputTest, TheTouchLayerDragsAFingerPieceThatAttacksFirst) {
  // The argument is set first and the mode reset after it, so that the mode is worked out anew
  // from the argument. The same pair at the end puts both back, as they belong to the whole
  // process and later tests share them.
  process::set_args(std::vector<std::string>{"--mobile-controls"});
  MobileMode::reset();
  ASSERT_TRUE(MobileMode::enabled());
  BattleScreen& screen = field();
  // The tag sits on the screen's parent. With it in place, the press and motion below start
  // neither a grab nor a drag, although the same right drag attacks on an untagged screen.
  screen.parent()->set_tag("mobile_pointer", true);
  const int lin = uid_of(screen, "lin"), foe = uid_of(screen, "foe");
  teach_skill(screen, lin, strike_skill());
  // The screen's own mouse handling stands aside for the touch layer.
  press(centre(screen, lin), MouseButton::right);
  move(centre(screen, foe), MouseButton::right);
  EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty());
  EXPECT_TRUE(BattleScreenTestAccess::_grab(screen).empty());
  // The screen is driven through the interface of the touch layer. Its drag_begin takes no hand,
  // and the drag must still come out as "touch", which offers attacks and friendly options
  // together.
  MobileBoard& board = screen;
  board.drag_begin("unit", lin);
  ASSERT_TRUE(board.is_dragging());
  EXPECT_EQ(BattleScreenTestAccess::drag(screen).hand, "touch");
  board.drag_move(centre(screen, foe));
  board.drag_drop(centre(screen, foe));
  EXPECT_FALSE(board.is_dragging());
  EXPECT_EQ(sent(screen), (Json{{"kind", "attack"}, {"unit", lin}, {"target", foe}})) << "attack before the skill";
  process::set_args({});
  MobileMode::reset();
}

TEST_F(InputTest, RefusalsAndTheBoxFollowANewLanguage) {
  struct Case {
    const char* name;
    std::function<void(BattleScreen&)> refuse;
    bool box;  // the words are the info box's name, else the hint
  };
  // Each case brings up words in Chinese by a different road. The language then changes, and the
  // words on show must change with it although the refusal itself is not repeated.
  const Case cases[] = {
      {"a left drag dropped on an enemy",
       [this](BattleScreen& s) { drag_to(centre(s, uid_of(s, "lin")), centre(s, uid_of(s, "foe"))); }, false},
      {"a back-row troop dropped on a front post",
       [this](BattleScreen& s) {
         // The card is pushed to the end of the hand with a fresh uid, so hand.back() finds it
         // again. The edit comes before the node is looked up, because the new card has to be
         // drawn before it can be dragged.
         edit(s, [](BattleState& st) { st.sides[0].hand.push_back(CardInstance{++st.uid, "archers", false}); });
         const int archers = s.engine().side(0).hand.back().uid;
         drag_to(BattleScreenTestAccess::_card_nodes(s).at(archers)->global_position() + Vec2{30, 30},
                 post(0, "front", 0));
       },
       false},
      {"a piece that cannot be dragged",
       [](BattleScreen& s) {
         const int lin = uid_of(s, "lin");
         // A piece that has already acted has no options left, so the drag is refused at its
         // beginning and leaves its reason in the hint.
         edit(s, [lin](BattleState& st) { st.units.at(lin).acted = true; });
         EXPECT_FALSE(BattleScreenTestAccess::drag_begin(s, "unit", lin, "left"));
       },
       false},
      {"the end button in the mulligan",
       [](BattleScreen& s) {
         // The signal is emitted directly in place of a pointer moving onto the button. The words
         // it brings up are in the info box, which is why this case reads the box and not the
         // hint.
         dynamic_cast<Button*>(BattleScreenTestAccess::_layer(s)->find("EndTurn"))->mouse_entered.emit();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    english();
    // Each round ends in English, so Chinese has to be chosen again before the next screen is
    // made.
    ASSERT_EQ(GameText::remember(GameText::CHINESE), LanguageError::ok);
    BattleScreen& screen = c.box ? start("ordered", true) : field();
    c.refuse(screen);
    const std::string chinese =
        c.box ? BattleScreenTestAccess::info(screen).name : BattleScreenTestAccess::hint_text(screen);
    // The words must be Chinese before the switch. Otherwise the last check would also pass for a
    // text that was never re-worded.
    ASSERT_TRUE(utf8_text::has_han(chinese)) << chinese;
    english();
    BattleScreenTestAccess::_refresh_language(screen);
    const std::string now =
        c.box ? BattleScreenTestAccess::info(screen).name : BattleScreenTestAccess::hint_text(screen);
    // An empty text has no Chinese in it either, so losing the words has to be ruled out
    // separately.
    EXPECT_FALSE(now.empty());
    EXPECT_FALSE(utf8_text::has_han(now)) << now;
  }
}

TEST_F(InputTest, EveryStepOfAJointAttackSaysWhy) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin"), lu = uid_of(screen, "lu"), foe = uid_of(screen, "foe");
  BattleScreenTestAccess::_pick_unit(screen, lin);
  BattleScreenTestAccess::_pick_mode(screen, "unite");
  ASSERT_EQ(BattleScreenTestAccess::pending(screen).with, std::vector<int>{lu})
      << "the one partner is picked with the mode";
  // A click on him lets him go, and the hint says so.
  BattleScreenTestAccess::_pick_unit(screen, lu);
  EXPECT_TRUE(BattleScreenTestAccess::pending(screen).with.empty());
  EXPECT_NE(BattleScreenTestAccess::hint_text(screen).find("鲁智深"), std::string::npos)
      << BattleScreenTestAccess::hint_text(screen);
  // A right click on the target without a partner says why.
  move(centre(screen, foe), MouseButton::none);
  press(centre(screen, foe), MouseButton::right);
  release(centre(screen, foe), MouseButton::right);
  EXPECT_EQ(sent(screen), Json::object());
  EXPECT_NE(BattleScreenTestAccess::hint_text(screen), "") << "a refused step is never silent";
  // The refused attack must not throw the mode away, or the partner could not be added with a
  // single click afterwards.
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).mode, "unite");
  // With him back, the right click attacks together.
  BattleScreenTestAccess::_pick_unit(screen, lu);
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).with, std::vector<int>{lu});
  press(centre(screen, foe), MouseButton::right);
  release(centre(screen, foe), MouseButton::right);
  // The proof is taken from the engine's events, which show that the joint attack was carried out
  // and not merely asked for. The flag stays true once such an event is found, whatever events
  // follow it.
  bool united = false;
  for (const BattleEvent& event : screen.engine().events()) united = united || json::str(event, "e") == "unite";
  EXPECT_TRUE(united);
}

TEST_F(InputTest, ACardDraggedDuringAShowWaitsForItsEndOrIsToldTo) {
  for (const bool held_on : {false, true}) {
    SCOPED_TRACE(held_on ? "held until the show is over" : "let go while it runs");
    BattleScreen& screen = field();
    // With instant off the show takes time, which gives the drag something to run into.
    BattleScreenTestAccess::instant(screen) = false;
    // The hand is copied by value, because playing the wine changes the engine's hand while the
    // wine's uid is still needed.
    const std::vector<CardInstance> hand = screen.engine().side(0).hand;
    ASSERT_EQ(hand[1].id, "wine");
    // A second card that needs no target.
    int second = 0;
    // The first card that fits is kept, since later ones fail on !second. A play with a target or
    // a row would need a certain place to drop on, and the wine itself is about to be spent. If
    // none fits, second stays 0 and the assertion stops the test.
    for (const Command& option : screen.engine().legal_commands())
      if (json::str(option, "kind") == "play" && !option.contains("target") && !option.contains("row") &&
          json::integer(option, "card") != hand[1].uid && !second)
        second = static_cast<int>(json::integer(option, "card"));
    ASSERT_GT(second, 0);
    const Vec2 card = BattleScreenTestAccess::_card_nodes(screen).at(second)->global_position() + Vec2{30, 30};
    // The wine needs no target, so picking it plays it at once and starts the show.
    BattleScreenTestAccess::_pick_card(screen, hand[1].uid);
    ASSERT_TRUE(BattleScreenTestAccess::_playing(screen)) << "the wine's show runs";
    move(card, MouseButton::none);
    press(card);
    // Motion like this would begin a drag on a free screen. During the show it must not, yet the
    // press is remembered for the round that holds on.
    move(card + Vec2{6, 6});
    move({320, 130});
    EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty()) << "no drag while the show runs";
    if (held_on)
      for (int i = 0; i < 1200 && BattleScreenTestAccess::_playing(screen); ++i) frame(1.0 / 120);
    ASSERT_EQ(BattleScreenTestAccess::_playing(screen), !held_on);
    release({320, 130});
    if (held_on) {
      EXPECT_EQ(sent(screen), (Json{{"kind", "play"}, {"card", second}})) << "dropped once the show was over";
    } else {
      // Letting go during the show must not play the card later on. The bar says to wait, so the
      // lost drop is explained.
      EXPECT_NE(sent(screen), (Json{{"kind", "play"}, {"card", second}}));
      ASSERT_TRUE(BattleScreenTestAccess::_bar_label(screen).alive());
      EXPECT_EQ(BattleScreenTestAccess::_bar_label(screen)->text(), "这一手还在演，演完再出手");
    }
    // The show is run to its end in both rounds, because a grab left behind might wake up only
    // when the screen is free again.
    for (int i = 0; i < 1200 && BattleScreenTestAccess::_playing(screen); ++i) frame(1.0 / 120);
    EXPECT_TRUE(BattleScreenTestAccess::_grab(screen).empty());
    EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty());
  }
}

}  // namespace
