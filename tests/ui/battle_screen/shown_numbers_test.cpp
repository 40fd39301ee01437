// What the battle screen says agrees with the rules on the shipped data: a skill whose cost rises
// is shown at the cost its next use takes, the info box is built again after every batch, the
// enemy's points above their cap say why, and our camp guards show their faces in the box.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "i18n/game_text.h"
#include "platform/gfx/button.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/ui_kit.h"

namespace {

class ShownNumbersTest : public ScreenTest {
 protected:
  bool shipped_data() const override { return true; }
  // The first stage of the road with the mulligan still open.
  BattleScreen& stage() { return add(make("taohuacun", {"wusong", "chaijin", "ruanxiaoqi"}, 7), true); }
  // Our free turn with `command` points and every piece of ours ready.
  static void our_turn(BattleScreen& screen, int command = 8) {
    edit(screen, [command](BattleState& st) {
      st.phase = "main";
      st.active = 0;
      st.sides[0].command = command;
      for (auto& [uid, unit] : st.units)
        if (unit.side == 0) unit.acted = false, unit.fresh = false;
    });
    BattleScreenTestAccess::busy(screen) = false;
    BattleScreenTestAccess::_refresh(screen);
  }
  // A hero of the party deployed on the first post the engine offers; its uid.
  static int deployed(BattleScreen& screen, const std::string& hero) {
    for (const Command& option : screen.engine().legal_commands())
      if (json::str(option, "kind") == "deploy" && json::str(option, "hero") == hero) {
        EXPECT_TRUE(BattleScreenTestAccess::battle(screen).apply(option).ok);
        for (const UnitRecord* unit : screen.engine().units(0))
          if (unit->id == hero) return unit->uid;
      }
    return 0;
  }
  // The live widget of that name on the board layer.
  static Control* live(BattleScreen& screen, const std::string& name) {
    for (Node* node : BattleScreenTestAccess::_layer(screen)->children_named(name))
      if (!node->is_queued_for_deletion()) return dynamic_cast<Control*>(node);
    for (const auto& child : BattleScreenTestAccess::_layer(screen)->children())
      if (!child->is_queued_for_deletion())
        if (Node* found = child->find(name); found && !found->is_queued_for_deletion())
          return dynamic_cast<Control*>(found);
    return nullptr;
  }
  // The number after "费 " in a text, -1 when there is none.
  static int cost_in(const std::string& text) {
    std::smatch found;
    return std::regex_search(text, found, std::regex("费 ([0-9]+)")) ? std::stoi(found[1]) : -1;
  }
};

TEST_F(ShownNumbersTest, ARisingSkillCostIsShownAtWhatItsNextUseTakes) {
  BattleScreen& screen = stage();
  screen.end_turn();
  our_turn(screen);
  const int chai = deployed(screen, "chaijin");
  ASSERT_GT(chai, 0);
  int last_paid = 0;
  for (int use = 0; use < 3; ++use) {
    SCOPED_TRACE(use);
    our_turn(screen);
    const UnitRecord* unit = screen.engine().find_unit(chai);
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->skill.has_value());
    const int panel = cost_in(BattleScreenTestAccess::_unit_info(screen, *unit).body);
    const Command use_it{{"kind", "skill"}, {"unit", chai}};
    const int plate = cost_in(BattleScreenTestAccess::_preview(screen, use_it));
    BattleScreenTestAccess::_pick_unit(screen, chai);
    frame();
    auto* row = dynamic_cast<Button*>(live(screen, "Action_skill"));
    ASSERT_NE(row, nullptr);
    row->mouse_entered.emit();
    const int menu = cost_in(BattleScreenTestAccess::info(screen).sub);
    row->pressed.emit();
    int paid = -1;
    for (const BattleEvent& event : screen.engine().events())
      if (json::str(event, "e") == "skill") paid = static_cast<int>(json::integer(event, "cost"));
    ASSERT_GE(paid, 0) << "the skill was used";
    EXPECT_EQ(panel, paid) << "the unit panel";
    EXPECT_EQ(plate, paid) << "the forecast";
    EXPECT_EQ(menu, paid) << "the menu row's info";
    EXPECT_GT(paid, last_paid) << "the cost rises with each use";
    last_paid = paid;
  }
}

TEST_F(ShownNumbersTest, TheInfoBoxIsBuiltAgainAfterEveryBatch) {
  BattleScreen& screen = stage();
  // The end button hovered in the mulligan, then the mulligan's batch.
  auto* end = dynamic_cast<Button*>(live(screen, "EndTurn"));
  ASSERT_NE(end, nullptr);
  end->mouse_entered.emit();
  EXPECT_EQ(BattleScreenTestAccess::info(screen).name, "擂鼓开战");
  screen.end_turn();
  frame();
  end = dynamic_cast<Button*>(live(screen, "EndTurn"));
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(BattleScreenTestAccess::info(screen).name, end->text()) << "the box and the button say the same";
  // Hovered on our turn, through the enemy's turn, and back on ours.
  our_turn(screen);
  end = dynamic_cast<Button*>(live(screen, "EndTurn"));
  end->mouse_entered.emit();
  ASSERT_EQ(BattleScreenTestAccess::info(screen).name, "鸣金收兵");
  screen.end_turn();
  for (int step = 0; step < 40 && screen.engine().state().active == 1; ++step) screen.enemy_step();
  ASSERT_EQ(screen.engine().state().active, 0);
  frame();
  EXPECT_EQ(BattleScreenTestAccess::info(screen).name, "鸣金收兵") << "our turn again, not the enemy's";
  // The enemy leader hovered; his guards fall and he loses hit points, and a batch follows.
  our_turn(screen);
  const UnitRecord* leader = screen.engine().leader_unit(1);
  ASSERT_NE(leader, nullptr);
  const int uid = leader->uid;
  auto* token = dynamic_cast<Button*>(BattleScreenTestAccess::_unit_nodes(screen).at(uid).get());
  ASSERT_NE(token, nullptr);
  token->mouse_entered.emit();
  ASSERT_NE(BattleScreenTestAccess::info(screen).body.find("由 2 名亲卫代挡"), std::string::npos)
      << BattleScreenTestAccess::info(screen).body;
  edit(screen, [uid](BattleState& st) {
    st.units.at(uid).hp -= 3;
    for (auto& row : st.sides[1].board)
      for (int& square : row)
        if (square && st.units.at(square).kind == "guard") {
          st.units.erase(square);
          square = 0;
        }
  });
  screen.issue(Json{{"kind", "end"}});
  const UnitRecord* now = screen.engine().find_unit(uid);
  ASSERT_NE(now, nullptr);
  ASSERT_FALSE(BattleScreenTestAccess::info(screen).stats.empty());
  EXPECT_EQ(BattleScreenTestAccess::info(screen).stats[0].text,
            std::to_string(now->hp) + "/" + std::to_string(now->max_hp));
  EXPECT_EQ(BattleScreenTestAccess::info(screen).body.find("名亲卫代挡"), std::string::npos)
      << BattleScreenTestAccess::info(screen).body;
}

TEST_F(ShownNumbersTest, TheEnemysPointsAboveTheCapSayWhy) {
  struct Case {
    int command, cap;
    std::string words;
  };
  const Case cases[] = {{9, 8, "对方：令9（上限8，本回合多1）"}, {5, 8, "对方：令5 手牌"}, {8, 8, "对方：令8 手牌"}};
  BattleScreen& screen = stage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    edit(screen, [&](BattleState& st) {
      st.sides[1].command = c.command;
      st.sides[1].command_max = c.cap;
    });
    const InfoRecord record = BattleScreenTestAccess::_unit_info(screen, *screen.engine().leader_unit(1));
    EXPECT_NE(record.body.find(c.words), std::string::npos) << record.body;
  }
}

TEST_F(ShownNumbersTest, OurCampGuardsShowTheirFacesInTheBox) {
  BattleScreen& screen = stage();
  int guards = 0;
  for (const UnitRecord* unit : screen.engine().units(0)) {
    if (unit->kind != "guard") continue;
    ++guards;
    const InfoRecord record = BattleScreenTestAccess::_unit_info(screen, *unit);
    EXPECT_TRUE(std::filesystem::exists(package.package / record.art)) << unit->name << ": " << record.art;
  }
  EXPECT_EQ(guards, 2);
}

TEST_F(ShownNumbersTest, ASkillRowSaysItsOwnHerosWordsInEnglish) {
  // Two heroes whose skills share one Chinese text and differ in English.
  english();
  BattleScreen& screen = add(make("taohuacun", {"yanshun", "gudasao", "wusong"}, 7), true);
  screen.end_turn();
  our_turn(screen, 8);
  for (const std::string hero : {"yanshun", "gudasao"}) {
    SCOPED_TRACE(hero);
    const int uid = deployed(screen, hero);
    ASSERT_GT(uid, 0);
    const InfoRecord row = BattleScreenTestAccess::_menu_row_info(screen, *screen.engine().find_unit(uid), "skill", 0);
    const std::string own = GameText::lookup("D:heroes:" + hero + ":skill.text", "");
    ASSERT_FALSE(own.empty());
    EXPECT_NE(row.body.find(own), std::string::npos) << row.body;
  }
}

}  // namespace
