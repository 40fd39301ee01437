/*
 * Checks joint attacks from the choice to the aftermath: which heroes may strike together, what
 * plan their elements make, and what the blow, the counter and the cost come to. Boards are set up
 * on records and state and then loaded; the unite command is played with its dice forced
 * beforehand. The played blow follows the plan: a helper of the lead's element gives 0.8 x 1.2 of
 * the summed damage. The later tests spoil the attack on the way, by a reflection, a dodge, an
 * ambush or the end of the battle, and check what the helpers are spared or denied.
 */
#include <algorithm>

#include "combat_fixture.h"

namespace {

class UniteTest : public CombatFixture {
 protected:
  // The default is metal, so two heroes made without an element count as the same element and get
  // the plan with the 1.2 damage factor.
  static UnitRecord hero(const std::string& name, const std::string& element = "metal") {
    UnitRecord unit = plain(name, "hero");
    unit.element = element;
    return unit;
  }
  // "lead with... -> target" words of every joint-attack option.
  std::vector<std::string> words(const std::vector<Command>& options) {
    // Names are looked up through live(), so the options must come from the battle loaded now.
    // Helpers keep the order in which the option lists them.
    std::vector<std::string> out;
    for (const auto& c : options) {
      std::string word = live(static_cast<int>(json::integer(c, "unit"))).name + " with";
      for (const auto& uid : c["with"]) word += " " + live(static_cast<int>(uid.get<int>())).name;
      word += " -> " + live(static_cast<int>(json::integer(c, "target"))).name;
      out.push_back(word);
    }
    return out;
  }
};

// Three heroes in front can each lead with either of the others or with both: 3 x 3 = 9 options.
// The budget counts helpers, so 1 leaves the 3 x 2 = 6 single pairings, 0 leaves none and -1 sets
// no limit. The lone hero in the back never appears, since helpers come from the lead's own row.
TEST_F(UniteTest, OptionsByRowReachAndBudget) {
  begin("depth", 3);  // camps still closed
  put(0, "front", 0, hero("甲"));
  put(0, "front", 1, hero("乙"));
  UnitRecord archer = hero("丙");
  archer.keywords = {"ranged"};
  put(0, "front", 2, archer);
  put(0, "back", 1, hero("丁"));  // alone in its row
  put(1, "front", 1, "前");
  put(1, "back", 1, "后");
  load();
  // Only the archer reaches the back row, so it leads there alone with nobody able to help.
  EXPECT_EQ(words(battle.unite_options(0)),
            (std::vector<std::string>{"甲 with 乙 -> 前", "甲 with 丙 -> 前", "甲 with 乙 丙 -> 前", "乙 with 甲 -> 前",
                                      "乙 with 丙 -> 前", "乙 with 甲 丙 -> 前", "丙 with 甲 -> 前", "丙 with 乙 -> 前",
                                      "丙 with 甲 乙 -> 前"}));
  EXPECT_EQ(battle.unite_options(0, 1).size(), 6u);  // no pairs
  EXPECT_TRUE(battle.unite_options(0, 0).empty());
  EXPECT_EQ(battle.unite_options(0, -1).size(), 9u);

  // Only heroes that can act and are not paralyzed strike together.
  begin("depth", 3);
  // Each row keeps one hero able to strike; the rest have acted, are paralyzed or are troops. Both
  // heroes in the back are ranged, so reach cannot be what keeps them from pairing.
  put(0, "front", 0, hero("甲"));
  UnitRecord spent = hero("乙");
  spent.acted = true;
  put(0, "front", 1, spent);
  put(0, "front", 2, "丙");  // a troop
  UnitRecord stiff = hero("丁");
  stiff.keywords = {"ranged"};
  stiff.status["paralyzed"] = 1;
  put(0, "back", 0, stiff);
  UnitRecord bow = hero("戊");
  bow.keywords = {"ranged"};
  put(0, "back", 1, bow);
  put(1, "front", 1, "前");
  load();
  EXPECT_TRUE(words(battle.unite_options(0)).empty());
}

TEST_F(UniteTest, PairingsAndPlans) {
  begin("depth");
  load();
  struct Pairing {
    const char* lead;
    const char* helper;
    const char* pairing;
  };
  for (const auto& p :
       {Pairing{"water", "thunder", "link"}, Pairing{"thunder", "water", "link"}, Pairing{"fire", "fire", "same"},
        Pairing{"water", "fire", "clash"}, Pairing{"fire", "water", "clash"}, Pairing{"earth", "wind", "join"}}) {
    SCOPED_TRACE(std::string(p.lead) + "+" + p.helper);
    EXPECT_EQ(BattleTestAccess::unite_pairing(battle, p.lead, p.helper), p.pairing);
  }
  EXPECT_EQ(BattleTestAccess::ailment_of(battle, "fire"), "burning");
  EXPECT_EQ(BattleTestAccess::ailment_of(battle, "poison"), "");

  // The share falls with the number of strikers, 0.8 for two and 0.7 for three. Posture is 1 a
  // helper, and a clash adds 2 more, 1 + 2 = 3. The same element raises the damage instead and
  // lays no ailment.
  struct PlanCase {
    const char* what;
    std::string lead;
    std::vector<std::string> helpers;
    std::string name;
    double share, damage;
    int posture;
    std::string link;
    Json ailments;  // [ailment, turns, save] per helper that lays one
  };
  const PlanCase cases[] = {
      {"same", "fire", {"fire"}, "同心", 0.8, 1.2, 1, "", Json::array()},
      {"clash lays the helper's ailment",
       "water",
       {"fire"},
       "相激",
       0.8,
       1.0,
       3,
       "",
       Json::array({Json::array({"burning", 2, "dex"})})},
      {"join with a default save",
       "earth",
       {"wind"},
       "合击",
       0.8,
       1.0,
       1,
       "",
       Json::array({Json::array({"disarrayed", 1, "con"})})},
      {"a link written the other way round", "thunder", {"water"}, "雷霆贯水", 0.8, 1.0, 1, "soaked", Json::array()},
      {"two links: the first mark goes off, both names show",
       "water",
       {"thunder", "wind"},
       "雷霆贯水·寒风刺骨",
       0.7,
       1.0,
       2,
       "soaked",
       Json::array()},
      {"a name shows once",
       "earth",
       {"wind", "wind"},
       "合击",
       0.7,
       1.0,
       2,
       "",
       Json::array({Json::array({"disarrayed", 1, "con"}), Json::array({"disarrayed", 1, "con"})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    begin("depth");
    const int lead = put(0, "front", 0, hero("甲", c.lead));
    std::vector<int> helpers;
    for (size_t k = 0; k < c.helpers.size(); ++k)
      helpers.push_back(put(0, "front", static_cast<int>(k) + 1, hero("乙", c.helpers[k])));
    load();
    std::vector<const UnitRecord*> members;
    // The plan takes pointers to live units, so they are gathered after load() and dropped with
    // the row, before the next board is set up.
    for (int uid : helpers) members.push_back(&live(uid));
    const UnitePlan plan = battle.unite_plan(live(lead), members);
    EXPECT_EQ(plan.name, c.name);
    EXPECT_DOUBLE_EQ(plan.share, c.share);
    EXPECT_DOUBLE_EQ(plan.damage, c.damage);
    EXPECT_EQ(plan.posture, c.posture);
    EXPECT_EQ(plan.link, c.link);
    EXPECT_EQ(plan.kinds.front(), c.lead);
    // The sizes must agree before the loop indexes both lists. Where a row lays ailments each
    // helper lays one, so entry k belongs to helper k; two wind helpers give two entries although
    // the name shows once.
    ASSERT_EQ(plan.ailments.size(), c.ailments.size());
    for (size_t k = 0; k < c.ailments.size(); ++k) {
      EXPECT_EQ(plan.ailments[k][0], helpers[k]);
      EXPECT_EQ(plan.ailments[k][1], c.ailments[k][0]);
      EXPECT_EQ(plan.ailments[k][2], c.ailments[k][1]);
      EXPECT_EQ(plan.ailments[k][3], c.ailments[k][2]);
    }
  }
}

// The pair strikes as one: a single attack event carries the summed damage and a single counter
// answers it. The helper's momentum comes after the posture and before the counter. Both heroes
// have acted afterwards, and the cost of 1 leaves 7 command.
TEST_F(UniteTest, JointAttackOrder) {
  begin("depth");
  UnitRecord lead = hero("甲");
  lead.dmg = {0, 0, 6};
  lead.ultimate = SkillRecord(SkillDef::from_json(Json{{"name", "绝技"}}));
  UnitRecord helper = hero("乙");
  helper.dmg = {0, 0, 4};
  helper.ultimate = SkillRecord(SkillDef::from_json(Json{{"name", "绝技"}}));
  const int lead_uid = put(0, "front", 0, lead);
  const int helper_uid = put(0, "front", 1, helper);
  UnitRecord t = plain("敌");
  t.dmg = {0, 0, 4};
  t.hp = t.max_hp = 30;
  const int target = put(1, "front", 0, t);
  load();
  battle.force_rolls(Json::array({15, 12}));
  const ApplyResult result =
      must({{"kind", "unite"}, {"unit", lead_uid}, {"with", Json::array({helper_uid})}, {"target", target}});
  std::vector<std::string> got = kinds(result.events);
  got.erase(std::remove(got.begin(), got.end(), "star"), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"unite", "attack", "damage", "momentum", "posture", "momentum", "counter",
                                           "damage", "momentum"}));
  const Json announce = first(result.events, "unite");
  EXPECT_EQ(announce["name"], "同心");
  EXPECT_EQ(announce["cost"], 1);
  EXPECT_EQ(announce["kinds"], Json::array({"metal", "metal"}));
  const Json blow = first(result.events, "attack");
  EXPECT_EQ(blow["why"], "unite");
  EXPECT_EQ(blow["bonus"], 1);    // one helper
  EXPECT_EQ(blow["amount"], 9);   // (6 + 4) x 0.8 x 1.2, floored
  EXPECT_EQ(blow["posture"], 3);  // the hit's 2 and 1 a helper
  EXPECT_EQ(result.events[5]["unit"], helper_uid);
  EXPECT_EQ(first(result.events, "counter")["target"], lead_uid);  // only the lead is answered
  EXPECT_EQ(battle.side(0).command, 7);
  EXPECT_TRUE(live(lead_uid).acted);
  EXPECT_TRUE(live(helper_uid).acted);
  EXPECT_EQ(battle.state().tally.counters.at("unites")[0], 1);
}

// The helper's 10 is large so that it would show: together the two would deal (6 + 10) x 0.8 =
// 12.8, cut to 12. The mirror throws back just the lead's 6, leaving it at 14.
TEST_F(UniteTest, AReflectedOrDodgedJointAttackLaysNothingAndGivesTheHelpersNothing) {
  struct Case {
    const char* what;
    bool mirror;
    int roll;
  };
  for (const auto& c : {Case{"reflected", true, 15}, Case{"dodged", false, 3}}) {
    SCOPED_TRACE(c.what);
    begin("depth");
    UnitRecord lead = hero("甲");
    lead.dmg = {0, 0, 6};
    UnitRecord helper = hero("乙", "fire");  // a clash: the helper's burn would be laid
    helper.dmg = {0, 0, 10};
    helper.ultimate = SkillRecord(SkillDef::from_json(Json{{"name", "绝技"}}));
    const int lead_uid = put(0, "front", 0, lead);
    const int helper_uid = put(0, "front", 1, helper);
    UnitRecord t = plain("镜");
    if (c.mirror) t.status["reflect"] = 1;
    // The dodge goes by the natural die: the helper's bonus of 1 makes the total 4, above the fate
    // of 3, yet the blow is dodged. In the mirror row 15 is above the fate, so nothing but the
    // reflection stops the blow.
    t.role = "tank";
    t.fate = 3;  // dodges a natural 3
    const int target = put(1, "front", 0, t);
    load();
    battle.force_rolls(Json::array({c.roll, 1, 1}));  // then a counter's and a save's dice that would miss
    const ApplyResult result =
        must({{"kind", "unite"}, {"unit", lead_uid}, {"with", Json::array({helper_uid})}, {"target", target}});
    EXPECT_EQ(first(result.events, "status"), nullptr);
    EXPECT_EQ(first(result.events, "save"), nullptr);
    EXPECT_EQ(live(helper_uid).momentum, 0);
    EXPECT_EQ(live(target).hp, 20);
    if (c.mirror) {
      const Json back = first(result.events, "reflect");
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back["amount"], 6);  // the lead's own share
      EXPECT_EQ(first(result.events, "counter"), nullptr);
      EXPECT_EQ(live(lead_uid).hp, 14);
    } else {
      EXPECT_EQ(first(result.events, "attack")["tier"], "dodge");
    }
  }
}

// A moved lead would end the attack, so the unit behind it holds it in place and just the helper
// is lost. With the helper the damage would be (5 + 5) x 0.8 x 1.2 = 9 and the bonus 1.
TEST_F(UniteTest, AHelperScatteredByTheAmbushStaysOutOfTheBlow) {
  begin("depth");
  UnitRecord lead = hero("甲");
  const int lead_uid = put(0, "front", 0, lead);
  const int helper_uid = put(0, "front", 1, hero("乙"));
  put(0, "back", 0, "兵");  // the lead has nowhere to go; the helper falls back
  const int target = put(1, "front", 0);
  state.sides[1].ambush.push_back(CardInstance{990, "scatter"});
  load();
  battle.force_rolls(Json::array({15, 1}));
  const ApplyResult result =
      must({{"kind", "unite"}, {"unit", lead_uid}, {"with", Json::array({helper_uid})}, {"target", target}});
  ASSERT_EQ(live(lead_uid).row, "front");
  ASSERT_EQ(live(helper_uid).row, "back");
  const Json blow = first(result.events, "attack");
  ASSERT_NE(blow, nullptr);
  EXPECT_EQ(blow["bonus"], 0);
  EXPECT_EQ(blow["amount"], 5) << "the lead's blow alone";
}

// The battle ends in the middle of the action: a fall sets off the horn, and its 5 fells the
// objective. The helper has struck while bleeding, and its 20 hit points must stay as they are.
TEST_F(UniteTest, AJointAttackThatEndsTheBattleBleedsNobodyAfter) {
  begin("depth");
  const int leader = at(1, "camp", 1);
  const int weak = at(1, "camp", 0);
  const int strong = at(1, "camp", 2);
  for (int uid : {leader, weak, strong}) shift(uid, "front", unit(uid).col);
  unit(weak).out = unit(strong).out = true;
  unit(weak).hp = 1;
  unit(strong).hp = 20;
  state.sides[1].all_out = "out";
  // The horn deals 5 to every enemy in the field when one of them falls: the objective too.
  state.sides[0].relic.id = "horn";
  UnitRecord objective = plain("foe", "hero");
  // Exactly the horn's damage, so sounding it once is enough to win.
  objective.hp = 5;
  put(1, "back", 1, objective);
  state.win_on_defeat = "foe";
  UnitRecord lead = hero("甲");
  lead.dmg = {0, 0, 4};
  UnitRecord helper = hero("乙");
  helper.dmg = {0, 0, 4};
  helper.status["bleeding"] = 2;
  helper.dose["bleeding"] = 3;
  const int lead_uid = put(0, "front", 1, lead);
  const int helper_uid = put(0, "front", 2, helper);
  load();
  battle.force_rolls(Json::array({15}));
  const ApplyResult result =
      must({{"kind", "unite"}, {"unit", lead_uid}, {"with", Json::array({helper_uid})}, {"target", leader}});
  ASSERT_EQ(battle.state().reason, "target_defeated");
  const auto said = kinds(result.events);
  // The horn's damage comes before the end and is allowed, so the search starts at the over event.
  // Without the assert a missing event would leave an empty range, and the check would pass on
  // nothing.
  const auto end = std::find(said.begin(), said.end(), "over");
  ASSERT_NE(end, said.end());
  EXPECT_EQ(std::find(end, said.end(), "damage"), said.end()) << "no bleeding after the end";
  EXPECT_EQ(live(helper_uid).hp, 20);
}

}  // namespace
