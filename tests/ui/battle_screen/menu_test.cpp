// The action menu: rows barred by paralysis, a leader's orders with their own refusals, the
// columns of a long menu, retreat pressed twice, the march-out order in and after the grace
// turns, the menu kept on the board at every edge, and what the rows' info says (an ultimate's
// notes, an order's price, the seated leader's sortie) in both languages.
#include <gtest/gtest.h>

#include <string>

#include "pick_fixture.h"
#include "platform/gfx/button.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

// Sets up a battle, edits its state, picks a unit to open the action menu, then presses or hovers
// rows found by their node names. Results are read back from the hint, the pending pick, the info
// panel and the engine. The edits that decide which rows appear come before the pick, and a frame
// is run between opening the menu and looking up its rows.
class MenuTest : public PickTest {
 protected:
  // Builds an order in the form SkillDef::from_json reads. The ops stay empty, since the tests
  // look at the price, the target and the once flag and not at what an order does.
  static Json order(const std::string& name, int cost, const std::string& target, bool once = false) {
    return Json{{"name", name}, {"kind", "support"},       {"cost", cost},        {"target", target},
                {"once", once}, {"text", name + "的将令"}, {"ops", Json::array()}};
  }
  // Gives the leader these orders (the first is also his skill).
  static void give_orders(BattleScreen& screen, const std::vector<Json>& orders) {
    // The list must not be empty: front() on an empty vector is undefined. The parsed records
    // replace the leader's orders in the given sequence, which is what the numbered row names rely
    // on: Action_skill_1 is the second entry.
    const int leader = uid_of(screen, "宋江");
    edit(screen, [&](BattleState& st) {
      std::vector<SkillRecord> records;
      for (const Json& each : orders) records.emplace_back(SkillDef::from_json(each));
      st.units.at(leader).orders = records;
      st.units.at(leader).skill = records.front();
    });
  }
  // Gives null when no such row is found or the node is not a button, so a test can assert a row's
  // absence as well as press it. Callers that press should check for null first.
  static Button* row(BattleScreen& screen, const std::string& name) {
    return dynamic_cast<Button*>(live(*BattleScreenTestAccess::_layer(screen).get(), name));
  }
  // Without a menu this returns a default rect, so the edge test checks for a positive width
  // before it reads the bounds.
  static Rect2 menu_rect(BattleScreen& screen) {
    Control* menu = live(*BattleScreenTestAccess::_layer(screen).get(), "ActionMenu");
    return menu ? Rect2(menu->position(), menu->size()) : Rect2{};
  }
};

TEST_F(MenuTest, AParalysedHeroCanOnlyAttackAndTheGreyedSkillSaysWhy) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin");
  teach_skill(screen, lin, heal_skill());
  edit(screen, [&](BattleState& st) { st.units.at(lin).status["paralyzed"] = 1; });
  BattleScreenTestAccess::_pick_unit(screen, lin);
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "林冲麻痹了，这一回合只能交锋");
  frame();
  Button* skill = row(screen, "Action_skill");
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->text(), "金疮药");
  EXPECT_EQ(row(screen, "Action_move"), nullptr) << "a paralysed piece does not move";
  // A greyed row still accepts the press and returns true; what changes is the hint, from the
  // general notice given at the pick to the reason for this row.
  ASSERT_TRUE(skill->press());
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "林冲麻痹了，用不了这一项；交锋还行");
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).mode, "attack") << "a greyed row never changes the mode";
  frame();
  ASSERT_NE(row(screen, "Action_attack"), nullptr);
  // Choosing the attack closes the menu and leaves the screen waiting for a target, as the new
  // hint says.
  row(screen, "Action_attack")->press();
  EXPECT_FALSE(BattleScreenTestAccess::pending(screen).menu);
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "右键点一名敌人交锋");
}

TEST_F(MenuTest, ALeadersOrdersComeFirstEachWithItsOwnRefusal) {
  BattleScreen& screen = field(2);
  // With 2 to spend, the three orders cover three cases: the first costs 1 and is affordable, the
  // second is free but limited to one use, and the third costs 5 and is too dear.
  give_orders(screen, {order("鼓舞", 1, "friendly_unit"), order("全军出击", 0, "all_out", true),
                       order("重赏", 5, "friendly_unit")});
  // Used orders are recorded by name, so this entry must match the name given above for the once
  // rule to refuse it.
  edit(screen, [](BattleState& st) { st.sides[0].orders_used = {"全军出击"}; });
  BattleScreenTestAccess::_pick_unit(screen, uid_of(screen, "宋江"));
  frame();
  Control* menu = live(*BattleScreenTestAccess::_layer(screen).get(), "ActionMenu");
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> captions;
  for (const auto& child : menu->children())
    if (auto* button = dynamic_cast<Button*>(child.get())) captions.push_back(button->text());
  ASSERT_GE(captions.size(), 3u);
  // Compares the first three buttons in child order and leaves the rest alone, because the
  // leader's ordinary actions share the same menu.
  EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 3),
            (std::vector<std::string>{"鼓舞", "全军出击", "重赏"}));
  row(screen, "Action_skill_1")->press();
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "「全军出击」每阵限用一次，已经用过了");
  EXPECT_FALSE(screen.order_dialog_open());
  // The leader is picked again and a frame run before the second press, so the row is looked up in
  // the menu as it now stands. The two refusals also differ in effect: a used order leaves the
  // shortage dialog shut, a dear one opens it.
  BattleScreenTestAccess::_pick_unit(screen, uid_of(screen, "宋江"));
  frame();
  row(screen, "Action_skill_2")->press();
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "「重赏」要 5 令，现在只有 2 令");
  EXPECT_TRUE(screen.order_dialog_open()) << "too dear on the player's own turn: the shortage dialog";
}

TEST_F(MenuTest, TheMarchOutOrderWaitsForTheGraceTurns) {
  BattleScreen& screen = field();
  give_orders(screen, {order("鼓舞", 1, "friendly_unit"), order("全军出击", 0, "all_out")});
  // The grace length and the hint text are taken from this first screen before the loop. Each case
  // then fields its own screen, so no state carries over from one to the next.
  const int grace = screen.engine().grace_turns();
  struct Case {
    int turn;
    std::string all_out;
    std::string hint;  // "" when the order is given
  };
  // The boundary is exact: on turn grace the order is refused, on grace + 1 it is given, and on
  // that same turn it is refused again once the side is already out. The hint names a round worked
  // out from the grace_rounds rule, while the state is set by turn number, so the two figures come
  // from separate calls.
  const Case cases[] = {
      {grace, "",
       "列阵未毕：第 " + std::to_string(screen.engine().camp_rule("grace_rounds") + 1) + " 回合起才能「全军出击」"},
      {grace + 1, "", ""},
      {grace + 1, "out", "已经出帐了"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    BattleScreen& s = field();
    give_orders(s, {order("鼓舞", 1, "friendly_unit"), order("全军出击", 0, "all_out")});
    edit(s, [&](BattleState& st) {
      st.turn = c.turn;
      st.sides[0].all_out = c.all_out;
    });
    BattleScreenTestAccess::_pick_unit(s, uid_of(s, "宋江"));
    frame();
    ASSERT_NE(row(s, "Action_skill_1"), nullptr);
    row(s, "Action_skill_1")->press();
    // This order needs no target, so one press must send a command at once. In the refused cases
    // the empty object shows that nothing was sent and that the hint is the whole response.
    if (c.hint.empty()) {
      EXPECT_EQ(json::str(sent(s), "kind"), "skill") << "the order is given at once";
    } else {
      EXPECT_EQ(BattleScreenTestAccess::hint_text(s), c.hint);
      EXPECT_EQ(sent(s), Json::object());
    }
  }
}

TEST_F(MenuTest, MoreThanSevenRowsPutTheOrdersInTheFirstColumn) {
  BattleScreen& screen = field();
  std::vector<Json> orders;
  for (const char* name : {"鼓舞", "犒赏", "激将", "整军", "点兵", "传令"})
    orders.push_back(order(name, 1, "friendly_unit"));
  give_orders(screen, orders);
  BattleScreenTestAccess::_pick_unit(screen, uid_of(screen, "宋江"));
  frame();
  Control* menu = live(*BattleScreenTestAccess::_layer(screen).get(), "ActionMenu");
  ASSERT_NE(menu, nullptr);
  std::vector<Button*> buttons;
  for (const auto& child : menu->children())
    if (auto* button = dynamic_cast<Button*>(child.get())) buttons.push_back(button);
  // Six orders alone would not pass seven rows; at least two ordinary actions must join them
  // before the menu has to split into columns.
  ASSERT_GT(buttons.size(), 7u);
  // Buttons come in child order, so indexes 0 to 5 are the orders and share x 3, and index 6
  // onwards must lie further right.
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(buttons[i]->text());
    if (i < orders.size())
      EXPECT_EQ(buttons[i]->position().x, 3) << "an order in the first column";
    else
      EXPECT_GT(buttons[i]->position().x, 3) << "an action in the next";
  }
  const Rect2 rect = menu_rect(screen);
  // The wider menu must still fit between x 186 and 454, the same limits the edge test uses.
  EXPECT_GE(rect.x, 186);
  EXPECT_LE(rect.x + rect.w, 454);
}

TEST_F(MenuTest, RetreatIsPressedTwice) {
  BattleScreen& screen = field();
  BattleScreenTestAccess::_pick_unit(screen, uid_of(screen, "宋江"));
  // The first choice goes through _pick_mode and only arms the retreat. The second comes from
  // pressing the row itself, so both routes must count towards the same confirmation.
  BattleScreenTestAccess::_pick_mode(screen, "retreat");
  EXPECT_EQ(BattleScreenTestAccess::pending(screen).mode, "retreat");
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "再点一次「撤退」确认：两回合后撤出，算输");
  EXPECT_EQ(screen.engine().side(0).retreat, 0) << "nothing sent yet";
  frame();
  ASSERT_NE(row(screen, "Action_retreat"), nullptr);
  row(screen, "Action_retreat")->press();
  EXPECT_GT(screen.engine().side(0).retreat, 0);
}

TEST_F(MenuTest, ADrillsOtherStepRefusesRetreatWithTheGateWords) {
  BattleScreen& screen = start("lesson", true, {"lin", "hua", "lu"});
  ASSERT_GE(BattleScreenTestAccess::drill_step(screen), 0);
  BattleScreenTestAccess::drill_step(screen) = 1;  // the step asks for a deploy
  BattleScreenTestAccess::_refresh(screen);
  // A side may have no leader unit, so the pointer is checked and 0 stands for none; the assertion
  // then stops the test before a bad uid is used.
  const int leader = screen.engine().leader_unit(0) ? screen.engine().leader_unit(0)->uid : 0;
  ASSERT_GT(leader, 0);
  // The pick is written straight into the pending state instead of going through _pick_unit, so
  // the refusal under test comes from the two retreat calls.
  BattleScreenTestAccess::pending(screen).kind = "unit";
  BattleScreenTestAccess::pending(screen).unit = leader;
  BattleScreenTestAccess::pending(screen).mode = "attack";
  BattleScreenTestAccess::_pick_mode(screen, "retreat");
  // The second call would be the confirmation. Here it must be refused, clear the pending pick and
  // leave the engine's retreat count at 0.
  BattleScreenTestAccess::_pick_mode(screen, "retreat");
  EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "先照吴用说的做");
  EXPECT_TRUE(BattleScreenTestAccess::pending(screen).empty());
  EXPECT_EQ(screen.engine().side(0).retreat, 0);
}

TEST_F(MenuTest, TheMenuStaysOnTheBoardAtEveryEdge) {
  // Each anchor sits close to a limit checked below: 450 is 4 short of the right edge at 454,
  // (190, 5) is 4 and 3 from the left and top, 355 is 3 above the bottom at 358, and 452 is 2 from
  // the right.
  const Vec2 anchors[] = {{450, 300}, {190, 5}, {300, 355}, {452, 160}};
  for (const Vec2 at : anchors) {
    // Packs the anchor into one number for the failure message: the first reads 450300.
    SCOPED_TRACE(at.x * 1000 + at.y);
    BattleScreen& screen = field();
    BattleScreenTestAccess::_pick_unit(screen, uid_of(screen, "lin"));
    // Moves the anchor after the pick, so the refresh is needed to lay the menu out again at the
    // new point.
    BattleScreenTestAccess::pending(screen).at = at;
    BattleScreenTestAccess::_refresh(screen);
    frame();
    const Rect2 rect = menu_rect(screen);
    ASSERT_GT(rect.w, 0);
    EXPECT_GE(rect.x, 186);
    EXPECT_LE(rect.x + rect.w, 454);
    EXPECT_GE(rect.y, 2);
    EXPECT_LE(rect.y + rect.h, 358);
  }
}

TEST_F(MenuTest, RowsTellAnUltimatesNotesAnOrdersPriceAndTheSortie) {
  BattleScreen& screen = field();
  const int lin = uid_of(screen, "lin");
  const Json venom{{"name", "火龙"},
                   {"kind", "melee"},
                   {"target", "enemy_unit"},
                   {"text", "一击带火"},
                   {"ops", Json::array({Json{{"op", "status"}, {"name", "burning"}, {"turns", 2}}})}};
  // The note's wording is taken from the helper, and one status op must give exactly one note. The
  // same string is then expected in the info panel.
  const std::vector<std::string> notes = BattleScreenTestAccess::_ailment_notes(venom);
  ASSERT_EQ(notes.size(), 1u);
  edit(screen, [&](BattleState& st) {
    UnitRecord& unit = st.units.at(lin);
    unit.ultimate = SkillRecord(SkillDef::from_json(venom));
    unit.momentum = Content::elements().momentum_full;
  });
  BattleScreenTestAccess::_pick_unit(screen, lin);
  frame();
  Button* ultimate = row(screen, "Action_ultimate");
  ASSERT_NE(ultimate, nullptr);
  // Emitting the signal stands in for a hover, which fills the info panel without pressing the
  // row.
  ultimate->mouse_entered.emit();
  EXPECT_EQ(BattleScreenTestAccess::info(screen).name, "火龙");
  // rfind with position 0 is a starts-with test: the text, then the note, each on its own line,
  // with whatever follows left open.
  EXPECT_EQ(BattleScreenTestAccess::info(screen).body.rfind("一击带火\n" + notes[0] + "\n", 0), 0u)
      << BattleScreenTestAccess::info(screen).body;

  // The leader after the grace turns, his march out ordered and our back row clear: an order's
  // price line, and the move that takes the field.
  give_orders(screen, {order("鼓舞", 1, "friendly_unit"), order("全军出击", 0, "all_out", true)});
  const int hua = uid_of(screen, "hua");
  edit(screen, [&](BattleState& st) {
    st.turn = screen.engine().grace_turns() + 1;
    st.sides[0].all_out = "ready";
    // The board holds uids, with 0 for an empty square. Hua must leave both the board and the unit
    // table, or a square would name a unit that no longer exists.
    for (int& square : st.sides[0].board[1])
      if (square == hua) square = 0;
    st.units.erase(hua);
  });
  const int leader = uid_of(screen, "宋江");
  BattleScreenTestAccess::_pick_unit(screen, leader);
  frame();
  Button* march = row(screen, "Action_skill_1");
  ASSERT_NE(march, nullptr);
  march->mouse_entered.emit();
  // The line is built from the order's own fields: a cost of 0 is worded as free, and the once
  // flag adds the last part.
  EXPECT_EQ(BattleScreenTestAccess::info(screen).sub, "将令 · 不花令 · 每阵一次");
  Button* sortie = row(screen, "Action_move");
  ASSERT_NE(sortie, nullptr);
  EXPECT_EQ(sortie->text(), "亲征");
  sortie->mouse_entered.emit();
  EXPECT_EQ(BattleScreenTestAccess::info(screen).name, "亲征");
  EXPECT_EQ(BattleScreenTestAccess::info(screen).sub, "主帅离开帅位");
  // A new language words the shown row again as a row, not as the bare order.
  march->mouse_entered.emit();
  english();
  BattleScreenTestAccess::_refresh_language(screen);
  EXPECT_EQ(BattleScreenTestAccess::info(screen).sub, "Order · free · once a battle");
}

}  // namespace
