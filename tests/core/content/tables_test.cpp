/*
 * Checks the rule tables that Content serves: formation, elements, statuses, market, loot,
 * tutorial and release. Each test picks a data folder with use() before it asks for a table, and
 * the static accessors then answer from that folder. The folder "tables" supplies written values,
 * while "broken" shows which values remain when the formation is empty. Much of the checking
 * concerns lookups by name, where an unknown key has to give a harmless value instead of a
 * failure.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"

namespace {

using ContentTables = ContentFixture;

TEST_F(ContentTables, FormationRulesWithTheirDefaults) {
  use("tables");
  const FormationRules& f = Content::formation();
  // Columns written as an object or as an array; an unwritten square is an empty post.
  EXPECT_EQ(f.post("front", 0).name, "左锋");
  EXPECT_EQ(f.post("front", 0).branch, (std::vector<std::string>{"cavalry"}));
  EXPECT_EQ(f.post("front", 0).mod("atk"), 1);
  EXPECT_EQ(f.post("front", 1).branch, (std::vector<std::string>{"infantry", "instructor"}));
  EXPECT_EQ(f.post("front", 2).name, "");
  EXPECT_EQ(f.post("back", 1).short_name, "后");
  EXPECT_EQ(f.post("back", 1).mod("ac"), 2);
  // Column 3, a row called camp and column -1 all give an empty post, so a caller may ask without
  // checking bounds first.
  EXPECT_EQ(f.post("back", 3).name, "");
  EXPECT_EQ(f.post("camp", 1).name, "");
  EXPECT_EQ(f.post("back", -1).name, "");

  EXPECT_EQ(f.ranges.of("melee"), 1);
  EXPECT_EQ(f.ranges.of("ranged"), 3);
  EXPECT_TRUE(f.column_rules.enabled);
  // The column rules carry a range table of their own: ranged reaches 3 in the general table but 2
  // here.
  EXPECT_EQ(f.column_rules.ranges.of("ranged"), 2);
  EXPECT_FALSE(f.column_rules.melee_camp);

  EXPECT_EQ(f.camp_rule("grace_rounds"), 1);
  EXPECT_EQ(f.camp_rule("whole_row"), 1);
  EXPECT_EQ(f.camp_rule("through_gap"), 1);
  EXPECT_EQ(f.camp_rule("rout"), 1);
  EXPECT_EQ(f.camp_rule("guards_morale"), 0);
  // Rules are also found by plain name, so a number such as extra can be read although it has no
  // field of its own.
  EXPECT_EQ(f.camp_rule("extra"), 7);
  EXPECT_EQ(f.camp_rules.middle_worth_tank, 2);
  EXPECT_EQ(f.camp_rules.middle_worth_guard, 1);
  EXPECT_EQ(f.camp_rules.ward, (std::vector<int>{0, 20, 35}));

  EXPECT_DOUBLE_EQ(f.counter.base, 0.5);
  EXPECT_DOUBLE_EQ(f.counter.max, 1.0);
  EXPECT_TRUE(f.counter.branch_roll);
  EXPECT_EQ(f.fate_call_uses, 2);
  EXPECT_EQ(f.fate_call_star, 1);
  EXPECT_EQ(f.last_stand_on, 1);
  EXPECT_TRUE(f.has_mend);
  EXPECT_DOUBLE_EQ(f.mend_hp, 0.5);
  EXPECT_EQ(f.mend_atk, -1);
  EXPECT_EQ(f.triangle.get("cavalry"), "archer");
  // A branch without an entry beats nobody, which is told by an empty string.
  EXPECT_EQ(f.triangle.get("scout"), "");
  EXPECT_EQ(f.wrath_dmg, 2);
}

TEST_F(ContentTables, EmptyFormationKeepsTheNamedDefaults) {
  use("broken");
  const FormationRules& f = Content::formation();
  // The list keeps three entries even without data, so indexes 0 to 2 stay valid.
  EXPECT_EQ(f.camp_rules.ward, (std::vector<int>{0, 0, 0}));
  // The two rules fall back differently: whole_row stays on at 1 when nothing is written, while
  // grace_rounds drops to 0.
  EXPECT_EQ(f.camp_rule("whole_row"), 1);
  EXPECT_EQ(f.camp_rule("grace_rounds"), 0);
  EXPECT_FALSE(f.has_mend);
  EXPECT_FALSE(f.column_rules.enabled);
}

TEST_F(ContentTables, ElementAndStatusTables) {
  use("tables");
  const ElementTable& e = Content::elements();
  EXPECT_EQ(e.order.size(), 7u);
  // Only two of the seven kinds have a counter entry in this data, so code that walks the order
  // must cope with a kind that counters does not hold.
  EXPECT_EQ(e.counters.ids(), (std::vector<std::string>{"metal", "fire"}));
  EXPECT_DOUBLE_EQ(e.advantage.damage, 1.5);
  EXPECT_DOUBLE_EQ(e.advantage.posture, 2.0);
  EXPECT_DOUBLE_EQ(e.disadvantage.posture, 1.0);
  EXPECT_DOUBLE_EQ(e.neutral.damage, 1.0);
  EXPECT_DOUBLE_EQ(e.break_damage_taken, 1.25);
  EXPECT_EQ(e.marks.ids(), (std::vector<std::string>{"scorch", "soak"}));
  EXPECT_EQ(e.marks.get("scorch").turns, 1);
  // The effects of a mark are optional one by one: scorch has no posture value and soak no damage
  // value. Empty means that the mark lacks the effect, which is not the same as a written 0.
  EXPECT_FALSE(e.marks.get("scorch").posture.has_value());
  EXPECT_EQ(e.marks.get("soak").posture, 1);
  EXPECT_FALSE(e.marks.get("soak").damage.has_value());
  // This order is separate from the file order above, where scorch comes first. Taking one list
  // for the other would swap the two marks.
  EXPECT_EQ(e.mark_order, (std::vector<std::string>{"soak", "scorch"}));
  EXPECT_EQ(e.momentum_full, 100);
  EXPECT_EQ(e.posture_hero, 6);
  EXPECT_EQ(e.posture_troop, 3);
  EXPECT_EQ(e.posture_crit, 3);
  // The unite rules stay raw JSON and are read by key, without a typed field.
  EXPECT_EQ(json::integer(e.unite, "cost_per_helper"), 1);

  const StatusTable& s = Content::statuses();
  EXPECT_EQ(s.ailments.ids(), (std::vector<std::string>{"poisoned", "fractured"}));
  EXPECT_EQ(s.ailments.get("poisoned").stacks, 3);
  EXPECT_DOUBLE_EQ(s.ailments.get("fractured").defence_cut, 0.15);
  EXPECT_EQ(s.max_turns, 3);
  EXPECT_DOUBLE_EQ(s.power_base, 4.5);
  EXPECT_EQ(s.ward_who, "hero");
}

TEST_F(ContentTables, MarketLootTutorialAndRelease) {
  use("tables");
  const MarketRules& m = Content::market();
  EXPECT_TRUE(m.recruit.open);
  EXPECT_EQ(m.recruit.cost, 50);
  EXPECT_EQ(m.recruit.base_stars, 3);
  EXPECT_EQ(m.recruit.milestone_step, 1);
  // A vector of pairs keeps the entries in sequence and the star counts as text keys, so "4" comes
  // before "5" here.
  EXPECT_EQ(m.recruit.name_rights, (std::vector<std::pair<std::string, int>>{{"4", 2}, {"5", 3}}));
  EXPECT_EQ(m.recruit.currency, "silver");
  EXPECT_EQ(m.wares.cards.ids(), (std::vector<std::string>{"wine", "herb"}));
  EXPECT_EQ(m.wares.cards.get("wine").uses, 2);
  EXPECT_EQ(m.wares.cards.get("herb").uses, 0);
  EXPECT_EQ(m.wares.max_uses, 99);

  const LootRules& l = Content::loot();
  EXPECT_EQ(l.rare.ids(), (std::vector<std::string>{"tiger", "jade"}));
  EXPECT_EQ(l.rare.get("jade").gives.fate, 1);
  EXPECT_EQ(l.choices, 3);
  EXPECT_EQ(l.treasure_tip, "出阵前可在点将时选一件随身宝物。");

  const TutorialDef& t = Content::tutorial();
  EXPECT_EQ(t.coach_name, "吴用");
  ASSERT_EQ(t.tips.size(), 1u) << "an entry that is not a record is skipped";
  EXPECT_EQ(t.tips[0].text_mobile, "拖动布阵");
  EXPECT_EQ(t.tips[0].focus, Json::parse(R"(["hand"])"));
  // The follow-up is raw JSON too, and null stands for none, so test for null before reading it.
  EXPECT_TRUE(t.tips[0].then.is_null());
  EXPECT_EQ(t.mobile_tips.size(), 1u);
  EXPECT_EQ(Content::release().version, "0.1.0");
}

}  // namespace
