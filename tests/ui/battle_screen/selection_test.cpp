// Clicks and choice panels: selecting a piece, joint-attack partners and their cost, the revive
// panel's captions, refusals with the shortage dialog, and where panels stand near the edges.
#include <gtest/gtest.h>

#include <string>

#include "i18n/game_text.h"
#include "pick_fixture.h"
#include "platform/gfx/label.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

// Two helpers on top of PickTest: three_abreast gives Lin Chong a second possible partner, and
// panel_rect measures the open choice panel. Selections and answers go through
// BattleScreenTestAccess, and the checks read what the screen then holds, says or sends.
class SelectionTest : public PickTest {
 protected:
  // Hua Rong stands in the front row beside Lin Chong and Lu Zhishen: two partners for Lin.
  BattleScreen& three_abreast(int command) {
    BattleScreen& screen = field(command);
    // A unit's place is kept twice, as its uid on the board (0 is an empty square) and as row and
    // col in its own record. Both change in this one edit, because the state is restored and
    // redrawn right after it; changing only one would leave them disagreeing.
    edit(screen, [&](BattleState& st) {
      const int hua = uid_of(screen, "hua");
      st.sides[0].board[1][1] = 0;
      st.sides[0].board[0][0] = hua;
      st.units.at(hua).row = "front";
      st.units.at(hua).col = 0;
      st.units.at(hua).branch = "infantry";
      st.units.at(hua).keywords.clear();
    });
    return screen;
  }
  static Rect2 panel_rect(BattleScreen& screen) {
    // With no panel open this gives an empty rectangle of width 0, so callers must check the width
    // before trusting the edges.
    Control* panel = live(*BattleScreenTestAccess::_layer(screen).get(), "AskPanel");
    return panel ? Rect2(panel->position(), panel->size()) : Rect2{};
  }
};

TEST_F(SelectionTest, ClickingAPieceSelectsItOrSaysWhyNot) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin");
  BattleScreenTestAccess::_pick_unit(screen, lin);
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).kind, "unit");
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).mode, "attack");
  EXPECT_TRUE(BattleScreenTestAccess::pending(screen).menu);
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "林冲：在菜单里选一项行动，或右键点敌人交锋");
  frame();
  EXPECT_NE(live(*BattleScreenTestAccess::_layer(screen).get(), "ActionMenu"), nullptr);
  // A piece that has acted cannot be picked: the selection goes and the hint says why.
  edit(screen, [&](BattleState& st) {
    st.units.at(lin).acted = true;
    // The unit is both spent and frozen; the hint checked below must give the frost as the reason.
    st.units.at(lin).status["frozen"] = 1;
  });
  BattleScreenTestAccess::_pick_unit(screen, lin);
  EXPECT_TRUE(BattleScreenTestAccess::pending(screen).empty());
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "林冲冻住了，这一回合动不了");
  // With a piece selected, a left click on an enemy it can strike asks for the right button.
  BattleScreenTestAccess::_pick_unit(screen, uid_of(screen, "lu"));
  BattleScreenTestAccess::_pick_unit(screen, uid_of(screen, "foe"));
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "打史文恭要用右键：右键点它，或右键按住自己拖过去");
  // The left click on the enemy changes the hint only: no command has gone out.
  EXPECT_EQ(sent(screen), Json::object());
}

TEST_F(SelectionTest, JointAttackPartnersAreCappedAndPaidFor) {
  BattleScreen& screen = three_abreast(2);
  const int lin = uid_of(screen, "lin"), lu = uid_of(screen, "lu"), hua = uid_of(screen, "hua");
  BattleScreenTestAccess::_pick_unit(screen, lin);
  BattleScreenTestAccess::_pick_mode(screen, "unite");
  // Partners are expected in ascending uid order, so min and max spare the test from assuming
  // which hero has the lower uid.
  ASSERT_EQ(BattleScreenTestAccess::unite_mates(screen), (std::vector<int>{std::min(lu, hua), std::max(lu, hua)}));
  EXPECT_TRUE(BattleScreenTestAccess::pending(screen).with.empty())
      << "two possible partners: none chosen for the player";
  BattleScreenTestAccess::_pick_unit(screen, lu);
  BattleScreenTestAccess::_pick_unit(screen, hua);
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).with.size(), 2u);
  // Lu was clicked first, yet the hint names Hua before him: the names do not follow the order of
  // the clicks.
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "林冲、花荣、鲁智深合击：右键点目标");
  BattleScreenTestAccess::_pick_unit(screen, lu);
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).with, (std::vector<int>{hua})) << "a second click drops a partner";
  // With one point left the second partner is too dear: refused, the dialog opens, nothing stays.
  BattleScreen& poor = three_abreast(1);
  BattleScreenTestAccess::_pick_unit(poor, uid_of(poor, "lin"));
  BattleScreenTestAccess::_pick_mode(poor, "unite");
  BattleScreenTestAccess::_pick_unit(poor, uid_of(poor, "lu"));
  // Each partner costs one point. With 1 left the first is accepted; the second would bring the
  // cost to 2, so the hint reports 1 short.
  ASSERT_EQ(BattleScreenTestAccess::pending(poor).with.size(), 1u);
  BattleScreenTestAccess::_pick_unit(poor, uid_of(poor, "hua"));
  // The refusal clears the whole selection, including the first partner who was already paid for,
  // not just the one refused.
  EXPECT_TRUE(BattleScreenTestAccess::pending(poor).empty());
  EXPECT_EQ(BattleScreenTestAccess::hint_text(poor), "再拉一人合击还差 1 令");
  EXPECT_TRUE(poor.order_dialog_open());
}

TEST_F(SelectionTest, TheJointAttackPreselectsTheOnePossiblePartner) {
  // The plain field leaves Hua on board[1][1], out of Lin's row, so Lu is the only partner to
  // offer.
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin"), lu = uid_of(screen, "lu");
  BattleScreenTestAccess::_pick_unit(screen, lin);
  BattleScreenTestAccess::_pick_mode(screen, "unite");
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).with, (std::vector<int>{lu}));
  EXPECT_FALSE(BattleScreenTestAccess::pending(screen).menu);
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "点目标合击；点同排的好汉可再加一人或退出");
  // This click goes through a board position rather than a uid, so finding the piece under the
  // pointer is tested too.
  EXPECT_TRUE(BattleScreenTestAccess::_right_click(screen, centre(screen, uid_of(screen, "foe"))));
  EXPECT_EQ(json::str(sent(screen), "kind"), "attack") << "the joint attack strikes";
}

TEST_F(SelectionTest, TheReviveCardAsksWhichWoundedHeroWithHisHitPoints) {
  BattleScreen& screen = field();
  // A wounded hero must leave the board and the unit table and enter the wounded list. The uid can
  // still be looked up inside the edit, since only a copy of the state changes until it is
  // restored.
  edit(screen, [&](BattleState& st) {
    for (const char* hero : {"hua", "lu"}) {
      const int uid = uid_of(screen, hero);
      for (auto& row : st.sides[0].board)
        for (int& square : row)
          if (square == uid) square = 0;
      st.units.erase(uid);
      st.sides[0].wounded.push_back(hero);
    }
  });
  const int mend = screen.engine().side(0).hand[4].uid;
  // The test relies on the fifth card of the fixture's hand; this stops it early if that hand is
  // ever rearranged.
  ASSERT_EQ(screen.engine().side(0).hand[4].id, "mend");
  BattleScreenTestAccess::_pick_card(screen, mend);
  ASSERT_EQ(BattleScreenTestAccess::ask(screen).kind, "choose");
  EXPECT_TRUE(BattleScreenTestAccess::ask(screen).mend);
  // The labels follow the order in which the heroes were added to the wounded list, Hua first, and
  // each carries its own hit points.
  EXPECT_EQ(BattleScreenTestAccess::ask(screen).labels,
            (std::vector<std::string>{"花荣 · 回 5 体力", "鲁智深 · 回 10 体力"}));
  EXPECT_EQ(BattleScreenTestAccess::ask(screen).title, "用「救治」救回哪一位好汉");
  frame();
  BattleScreenTestAccess::_answer(screen, 1);
  EXPECT_EQ(sent(screen), (Json{{"kind", "play"}, {"card", mend}}));
  EXPECT_TRUE(BattleScreenTestAccess::ask(screen).empty());
}

TEST_F(SelectionTest, TheShortageDialogSaysWhatIsMissing) {
  struct Case {
    int left;
    const char* body;
  };
  // The card costs 3. With 1 point left the dialog states only the shortage; with 0 it adds a
  // second line on what can still be done.
  const Case cases[] = {{1, "这一手要 3 令，本回合只剩 1 令。"},
                        {0, "这一手要 3 令，本回合只剩 0 令。\n还能交锋；或鸣金收兵，下回合令补满。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    BattleScreen& screen = field(c.left);
    // Raising the state's own uid counter gives the new card a number no other piece or card
    // holds. It lands at the back of the hand, where the next line finds it.
    edit(screen, [&](BattleState& st) { st.sides[0].hand.push_back(CardInstance{++st.uid, "arrows", false}); });
    BattleScreenTestAccess::_pick_card(screen, screen.engine().side(0).hand.back().uid);
    ASSERT_TRUE(screen.order_dialog_open());
    auto* body = dynamic_cast<Label*>(live(*BattleScreenTestAccess::_order_dialog(screen).get(), "Body"));
    // The cast gives null both when Body is missing and when it is not a label, so this one check
    // covers both.
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text(), c.body);
    // The cancel key closes it.
    tree->dispatch(InputEvent::key_event(Key::escape, true));
    EXPECT_FALSE(screen.order_dialog_open());
  }
}

TEST_F(SelectionTest, PanelsStayInsideTheBoardAtEveryEdge) {
  struct Case {
    const char* name;
    Vec2 at;
    int options;
  };
  const Case cases[] = {
      {"right edge: opens left of the anchor", {440, 120}, 2},
      {"left edge", {186, 120}, 2},
      {"top edge", {300, 2}, 2},
      {"bottom edge", {300, 355}, 3},
      {"tall", {300, 200}, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = field();
    const int lin = uid_of(screen, "lin");
    // The same command is repeated, as only the number of options matters here: it sets how tall
    // the panel grows.
    std::vector<Command> options(static_cast<size_t>(c.options),
                                 Json{{"kind", "guard"}, {"unit", lin}, {"target", uid_of(screen, "lu")}});
    BattleScreenTestAccess::_ask_choose(screen, options, uid_of(screen, "lu"), c.at);
    frame();
    const Rect2 rect = panel_rect(screen);
    ASSERT_GT(rect.w, 0);
    // The panel must fit between 186 and 454 across and between 2 and 358 down, even with 14
    // options.
    EXPECT_GE(rect.x, 186);
    EXPECT_LE(rect.x + rect.w, 454);
    EXPECT_GE(rect.y, 2);
    EXPECT_LE(rect.y + rect.h, 358);
    // Only the right edge case, anchored at 440, gets here. The limit of 454 alone would let the
    // panel cover its anchor, so it must also end left of 440.
    if (c.at.x > 400) {
      EXPECT_LT(rect.x + rect.w, c.at.x);
    }
    // The panel has one button more than the options it was given.
    EXPECT_EQ(BattleScreenTestAccess::ask_buttons(screen).size(), static_cast<size_t>(c.options + 1));
    // A left press beside the panel cancels it.
    const Vec2 beside = rect.x > 300 ? Vec2{rect.x - 20, rect.y + 5} : Vec2{rect.x + rect.w + 20, rect.y + 5};
    move(beside, MouseButton::none);
    press(beside);
    release(beside);
    EXPECT_TRUE(BattleScreenTestAccess::ask(screen).empty());
  }
}

TEST_F(SelectionTest, MenuTopsKeepClearOfTheStatusBar) {
  BattleScreen& screen = field();
  // The menu's wanted top, its height, the y of the piece it belongs to, and the top expected
  // back.
  struct Case {
    float proposed, tall, anchor_y, top;
  };
  const Case cases[] = {
      {100, 60, 100, 98},    // above the bar: ends by 158
      {10, 60, 100, 10},     //
      {170, 60, 250, 192},   // below the bar
      {340, 60, 250, 300},   // kept on the screen
      {100, 200, 100, 160},  // too tall for either: from the bottom up
      {100, 400, 300, 2},    // taller than the screen: its top stays on it
  };
  // The lower limit is 360: a menu 60 tall wanted at 340 moves up to 300, and one 200 tall starts
  // at 160. At 400 tall the same sum gives -40, so the top is held at 2 and the bottom runs over.
  for (const Case& c : cases)
    EXPECT_EQ(BattleScreenTestAccess::_menu_y(screen, c.proposed, c.tall, Vec2{300, c.anchor_y}), c.top) << c.tall;
}

}  // namespace
