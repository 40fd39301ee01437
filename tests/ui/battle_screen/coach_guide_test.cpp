// The guide chain: the step to act on for a command as the player picks, drags and confirms, a
// read tip pointing at its focus, a panel with nowhere clear to stand, and presses on the panel
// that must never reach the board (mouse and touch).
#include <gtest/gtest.h>

#include <string>

#include "i18n/mobile_mode.h"
#include "pick_fixture.h"
#include "platform/base/process.h"
#include "platform/gfx/button.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/battle_screen/layout.h"
#include "ui/mobile_pointer.h"

namespace {

// Plays picks, menus and confirmations on a live battle screen, then compares the guide's answers
// with rectangles read from the same screen. A guide is reached in three ways: _guide_chain
// answers the steps of a command, _guide_show places a panel from a GuideSpec, and a tip set by
// show_tip is drawn by the ordinary refresh. The selection held in `pending` ties them together,
// since the step to act on moves along as the selection fills. Commands are taken from the
// engine's legal ones where the board decides them, so the setup has to run before the command is
// looked up.
class GuideChainTest : public PickTest {
 protected:
  // Takes the first match in the order the engine lists its commands. With no match it answers a
  // null Json, which the case loop stops on before asking for a chain.
  static Json first_legal(const BattleScreen& screen, const std::function<bool(const Command&)>& fits) {
    for (const Command& option : screen.engine().legal_commands())
      if (fits(option)) return option;
    return Json();
  }
  // Replaces every tip the screen holds with this one, so nothing else can compete for the panel;
  // the refresh then draws it. With the default focus the tip has text and no place to point at.
  static void show_tip(BattleScreen& screen, const Json& focus = Json::array()) {
    BattleScreenTestAccess::_tips(screen) = {TipRecord::from_json(
        Json{{"id", "read"}, {"when", "my_turn"}, {"done", "ok"}, {"text", "看这一处。"}, {"focus", focus}})};
    BattleScreenTestAccess::_refresh(screen);
  }
};

TEST_F(GuideChainTest, TheStepToActOnFollowsThePicks) {
  struct Case {
    const char* name;
    // Sets the board and the selection up and answers the command to guide.
    std::function<Json(BattleScreen&)> set;
    // Index into chain.steps of the step still to be done. For a deploy, 0 is the hero's seat and
    // 1 the square to put him on; for a joint attack, 2 is the partner and 3 the target.
    int at;
    // Asked after `set` has run, because seats, squares and buttons are looked up on the board as
    // it then stands. No value means the place is not on screen, and the case fails there.
    std::function<std::optional<Rect2>(BattleScreen&)> place;
    const char* word;
  };
  auto deploy = [](const BattleScreen& s) {
    return first_legal(s, [](const Command& o) { return json::str(o, "kind") == "deploy"; });
  };
  // Exactly one partner is required in `with`, so a single joined piece completes that step. A
  // joint attack of three would still be waiting for a partner where these cases expect the
  // target.
  auto unite = [](const BattleScreen& s) {
    return first_legal(s, [&](const Command& o) {
      return json::str(o, "kind") == "unite" && json::integer(o, "unit") == uid_of(s, "lin") &&
             json::arr(o, "with").size() == 1;
    });
  };
  const Case cases[] = {
      {"deploy before the pick",
       [&](BattleScreen&) -> Json {
         // This case leaves the screen it was handed alone and starts another battle, whose
         // reserve is the one to deploy from. The loop finds it again through screens.back().
         BattleScreen& s = start("ordered", true);
         s.end_turn();
         return deploy(s);
       },
       0, [&](BattleScreen& s) { return BattleScreenTestAccess::_seat_rect(s, json::str(deploy(s), "hero")); },
       "左键拖"},
      {"deploy after the pick",
       [&](BattleScreen&) -> Json {
         BattleScreen& s = start("ordered", true);
         s.end_turn();
         const Json command = deploy(s);
         // Picking the hero finishes step 0, so the guide must move from his seat to the square
         // named by the command's row and column.
         BattleScreenTestAccess::_pick_reserve(s, json::str(command, "hero"));
         return command;
       },
       1,
       [&](BattleScreen& s) {
         const Json command = deploy(s);
         return std::optional<Rect2>(battle_layout::LAYOUT.square(0, json::str(command, "row"),
                                                                  static_cast<int>(json::integer(command, "col"))));
       },
       "点这里"},
      {"move while confirming",
       [](BattleScreen& s) -> Json {
         const int lin = uid_of(s, "lin");
         BattleScreenTestAccess::_pick_unit(s, lin);
         // Choosing the square opens a question instead of moving at once, as the check of the
         // ask's kind shows. Unit and square are then both settled, which leaves step 2, the
         // confirming button.
         BattleScreenTestAccess::_pick_slot(s, 0, "front", 0);
         EXPECT_EQ(BattleScreenTestAccess::ask(s).kind, "move");
         return Json{{"kind", "move"}, {"unit", lin}, {"row", "front"}, {"col", 0}};
       },
       2,
       [](BattleScreen& s) -> std::optional<Rect2> {
         // Several buttons may belong to the question; the one tagged 0 is the one the guide has
         // to point at. Each reference is tested with alive() before it is read.
         for (const NodeRef<Button>& b : BattleScreenTestAccess::ask_buttons(s))
           if (b.alive() && b->tag("ask") == 0) return b->global_rect();
         return std::nullopt;
       },
       "点这里"},
      {"joint attack by menu, no partner yet",
       [&](BattleScreen& s) -> Json {
         BattleScreenTestAccess::_pick_unit(s, uid_of(s, "lin"));
         BattleScreenTestAccess::_pick_mode(s, "unite");
         EXPECT_EQ(BattleScreenTestAccess::pending(s).mode, "unite");
         BattleScreenTestAccess::pending(s).with.clear();  // the one partner, joined by itself: left out again
         // The partner list was changed directly and not through a pick, so the refresh brings the
         // screen in line with it before the chain is asked for.
         BattleScreenTestAccess::_refresh(s);
         return unite(s);
       },
       2,
       [](BattleScreen& s) { return std::optional<Rect2>(BattleScreenTestAccess::_unit_rects(s).at(uid_of(s, "lu"))); },
       "点这里"},
      {"joint attack by menu, a partner joined",
       [&](BattleScreen& s) -> Json {
         BattleScreenTestAccess::_pick_unit(s, uid_of(s, "lin"));
         BattleScreenTestAccess::_pick_mode(s, "unite");
         // Written outright, so the list holds lu exactly once whether or not the menu had already
         // joined him. With the partner settled the guide goes on from step 2 to step 3, the
         // target.
         BattleScreenTestAccess::pending(s).with = {uid_of(s, "lu")};
         BattleScreenTestAccess::_refresh(s);
         return unite(s);
       },
       3,
       [&](BattleScreen& s) {
         return std::optional<Rect2>(
             BattleScreenTestAccess::_unit_rects(s).at(static_cast<int>(json::integer(unite(s), "target"))));
       },
       "右键点"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& field_screen = field();
    const Json command = c.set(field_screen);
    // The deploy cases open their own battle inside `set`, so the screen under test is the newest
    // one. Using field_screen here would check a board on which those cases did nothing.
    BattleScreen& s = *screens.back();
    ASSERT_TRUE(command.is_object() && !command.empty());
    const BattleScreenTestAccess::GuideChain chain = BattleScreenTestAccess::_guide_chain(s, command);
    // Guards the indexing of steps below, which would otherwise read past the end when the chain
    // is shorter than expected.
    ASSERT_LT(c.at, static_cast<int>(chain.steps.size()));
    EXPECT_EQ(chain.at, c.at);
    const std::optional<Rect2> place = c.place(s);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(chain.steps[static_cast<size_t>(c.at)].place, place);
    EXPECT_EQ(chain.steps[static_cast<size_t>(c.at)].word, c.word);
  }
}

TEST_F(GuideChainTest, ACommandWithNoPlaceOnScreenHasNothingToActOn) {
  BattleScreen& screen = field();
  GuideSpec spec;
  spec.words = "看。";
  // No piece has these ids, so neither step has a rectangle. The chain still counts two steps,
  // attacker and target, and stays at step 0, but without a place there is no `act` and no word;
  // the panel alone remains.
  spec.command = Json{{"kind", "attack"}, {"unit", 99999}, {"target", 88888}};
  BattleScreenTestAccess::_guide_show(screen, spec, screen.engine().legal_commands());
  EXPECT_FALSE(BattleScreenTestAccess::guide(screen).empty()) << "the panel stands";
  EXPECT_FALSE(BattleScreenTestAccess::guide(screen).act.has_value());
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).word, "");
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).steps, 2);
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).at, 0);
}

TEST_F(GuideChainTest, AReadTipPointsAtItsFocus) {
  BattleScreen& screen = field();
  show_tip(screen, Json::array({"end"}));
  ASSERT_FALSE(BattleScreenTestAccess::guide(screen).empty());
  // A tip that is merely read asks for no action, so `act` stays empty and the arrow is drawn for
  // `shown`, the rectangle that the focus name "end" stands for.
  EXPECT_FALSE(BattleScreenTestAccess::guide(screen).act.has_value());
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).word, "看这里");
  EXPECT_EQ(BattleScreenTestAccess::guide(screen).shown, battle_layout::LAYOUT.end);
  ASSERT_TRUE(BattleScreenTestAccess::guide(screen).arrow.has_value());
  EXPECT_FALSE(BattleScreenTestAccess::guide(screen).arrow->intersects(*BattleScreenTestAccess::guide(screen).panel))
      << "the arrow stays off the panel";
  EXPECT_TRUE(Rect2(0, 0, 640, 360).encloses(*BattleScreenTestAccess::guide(screen).arrow));
  EXPECT_TRUE(BattleScreenTestAccess::guide(screen).clear);
  // The button's rectangle is widened by 6 on each side, so the panel must keep a margin from it
  // and not just avoid covering it.
  EXPECT_FALSE(BattleScreenTestAccess::guide(screen).panel->intersects(battle_layout::LAYOUT.end.grown(6)));
  EXPECT_NE(BattleScreenTestAccess::_coach_layer(screen)->find("GuideArrow"), nullptr);
}

TEST_F(GuideChainTest, APanelWithNowhereClearTakesTheCheapestPlace) {
  BattleScreen& screen = field();
  GuideSpec spec;
  spec.words = "看。";
  // The area to keep off is the whole 640 by 360 screen, so every possible place overlaps it.
  // `clear` reports that, and the panel must still stand fully inside the screen.
  spec.also = {Rect2(0, 0, 640, 360)};
  BattleScreenTestAccess::_guide_show(screen, spec, screen.engine().legal_commands());
  ASSERT_FALSE(BattleScreenTestAccess::guide(screen).empty());
  EXPECT_FALSE(BattleScreenTestAccess::guide(screen).clear);
  EXPECT_TRUE(Rect2(0, 0, 640, 360).encloses(*BattleScreenTestAccess::guide(screen).panel));
}

// A touch root over one screen container: the battle screen is its first child.
class OneScreenRoot : public MobileRoot {
 public:
  // Both pointers are borrowed: the scene tree owns the nodes. They are set once the board has
  // been moved into its container, and stay null in the mouse pass, which has no MobilePointer.
  Control* screen = nullptr;
  BattleScreen* board = nullptr;
  Control* current_screen() override { return screen; }
  MobileBoard* mobile_board() override { return board; }
  void mobile_inspect(Control&) override {}
  void mobile_clear_inspection() override {}
};

TEST_F(GuideChainTest, APressOnThePanelNeitherDragsNorDropsTheSelection) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    OneScreenRoot root;
    MobilePointer* pointer = nullptr;
    if (touch) {
      // The argument goes in first and the reset follows, so that the mode is worked out from it;
      // both come before field(), so the board is built for touch.
      process::set_args(std::vector<std::string>{"--mobile-controls"});
      MobileMode::reset();
    }
    BattleScreen& screen = field();
    if (touch) {
      // remove_child hands over ownership of the node, and `kept` holds it until the container
      // takes it. The node itself is not rebuilt, so the `screen` reference stays good throughout.
      auto kept = tree->root().remove_child(screen);
      Control* container = tree->root().make_child<Control>("Screen");
      container->set_size({640, 360});
      container->set_tag(MobilePointer::MOBILE_POINTER, true);
      container->add_child(std::move(kept));
      root.screen = container;
      root.board = &screen;
      pointer = tree->root().make_child<MobilePointer>(root);
      frame();
    }
    show_tip(screen);
    const int lin = uid_of(screen, "lin");
    BattleScreenTestAccess::_pick_unit(screen, lin);
    ASSERT_EQ(BattleScreenTestAccess::pending(screen).kind, "unit");
    // The panel kept off both sides of the board and off its top half stands over our pieces.
    GuideSpec spec;
    spec.words = "看这一处。";
    spec.next = "明白";
    // The three areas leave one gap: x from 186 to 454 and y from 190 to 360, which is 268 by 170.
    // A panel that keeps clear of them has to stand there.
    spec.also = {Rect2(0, 0, 186, 360), Rect2(454, 0, 186, 360), Rect2(186, 0, 268, 190)};
    BattleScreenTestAccess::_guide_show(screen, spec, screen.engine().legal_commands());
    ASSERT_TRUE(BattleScreenTestAccess::guide(screen).panel.has_value());
    const Rect2 panel = *BattleScreenTestAccess::guide(screen).panel;
    // A point of the paper over a piece, a seat or a card under it, away from its buttons.
    const Rect2 paper{panel.x + 4, panel.y + 30, panel.w - 8, panel.h - 34};
    Vec2 at{panel.x + 30, panel.bottom() - 6};
    bool over_piece = false;
    // The loop runs on after a match, so the last of our pieces under the paper gives the press
    // point. Taking the centre of the overlap keeps that point on both the paper and the piece.
    for (const HitZone& zone : BattleScreenTestAccess::_zones(screen))
      if (zone.kind == "unit" && zone.side == 0 && zone.rect.intersects(paper)) {
        at = zone.rect.intersection(paper).center();
        over_piece = true;
      }
    ASSERT_TRUE(over_piece) << "the panel stands over one of our pieces";
    // Eight pixels towards the panel's centre: from a piece left of it the pointer goes right,
    // otherwise left. The whole gesture therefore stays on the panel, as the next check confirms.
    const Vec2 to = at + Vec2{panel.center().x > at.x ? 8.0f : -8.0f, 0};
    ASSERT_TRUE(panel.contains(to));
    const size_t given = screen.engine().record().commands.size();
    if (touch) {
      pointer->begin(-1, at);
      pointer->move(-1, to);
      // Looked at before the release as well, because a drag that began and was then dropped would
      // leave no trace afterwards.
      EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty());
      pointer->end(-1, to);
    } else {
      move(at, MouseButton::none);
      press(at);
      move(to);
      EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty());
      release(to);
    }
    frame();
    EXPECT_TRUE(BattleScreenTestAccess::drag(screen).empty());
    EXPECT_EQ(BattleScreenTestAccess::pending(screen).kind, "unit") << "the selection stays";
    EXPECT_EQ(BattleScreenTestAccess::pending(screen).unit, lin);
    // The same count as before the press means that the gesture gave the engine no command.
    EXPECT_EQ(screen.engine().record().commands.size(), given);
    if (pointer) pointer->queue_free();
    // Arguments and mode belong to the whole process, so they are put back to plain ones at the
    // end of each pass.
    process::set_args(std::vector<std::string>{});
    MobileMode::reset();
  }
}

}  // namespace
