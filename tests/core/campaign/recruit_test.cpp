// Recruiting in the campaign: outcomes taken in, the spends that check their rule as they run,
// the sheet's sentences, and the hall's rows of a hero's words.
#include <gtest/gtest.h>

#include "campaign_fixture.h"
#include "core/campaign/campaign_reads.h"

namespace {

// Names of the fourth and fifth star for the two pool heroes, and rights to name them.
Json star_patch(const std::string& passive_text = "攻击 +1，生命 +2。") {
  // A bare kit that both pool heroes share: one card, and a skill and an ultimate with empty op
  // lists. It gives them what a playable hero carries without any effect that could sway a result.
  const Json fit = {
      {"cards", {"f_jiu"}},
      {"skill", {{"name", "技"}, {"kind", "melee"}, {"cost", 1}, {"target", "none"}, {"ops", Json::array()}}},
      {"ultimate", {{"name", "绝"}, {"kind", "guard"}, {"target", "none"}, {"ops", Json::array()}}}};
  // Of the two pool heroes just shijin gets stars here, so the star cases below use him and
  // leiheng serves as the plain joiner. The passive_text argument reaches shijin's fourth star
  // alone; wusong's texts are fixed because the hall's rows are compared with them word for word.
  return {{"heroes",
           {{"leiheng", fit},
            {"shijin",
             {{"cards", fit["cards"]},
              {"skill", fit["skill"]},
              {"ultimate", fit["ultimate"]},
              {"stars",
               {{"4", {{"name", "九条青龙"}, {"text", passive_text}, {"mods", {{"hp", 4}}}}},
                {"5", {{"name", "少华山"}, {"text", "一阵一次：打一记。"}, {"kind", "melee"}, {"cost", 2}}}}}}},
            {"wusong",
             {{"stars",
               {{"4", {{"name", "打虎英雄"}, {"text", "生命 +4，攻击 +1。"}}},
                {"5",
                 {{"name", "血溅鸳鸯楼"},
                  {"text", "一阵一次，免费：对一名前军敌人打一记 2d6+2 的兵刃，并使其流血 2 回合。"},
                  {"kind", "melee"},
                  {"cost", 1}}}}}}}}}};
}

// Each test starts from the patched heroes and market and a party of three, with nobody recruited
// yet. Tests that need a hero in the company or a higher star set it themselves.
class Recruiting : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    // Naming costs 2 rights for the fourth star and 3 for the fifth. The spend test counts on both
    // numbers: one right drawn and two for the fourth star use up three, and the fifth then asks
    // for three more.
    patch({{"heroes.json", star_patch()}, {"market.json", {{"recruit", {{"name_rights", {{"4", 2}, {"5", 3}}}}}}}});
    campaign.party = {"wusong", "chaijin", "andaoquan"};
  }
  // The save record as canonical text. Two equal dumps mean that no saved field changed, which is
  // how a refused call is shown to have no effect.
  std::string dump() const { return json::canonical_dump(campaign._save_record()); }
  // The empty check comes first because back() on an empty list is undefined behaviour.
  std::string last_note() const { return campaign.notes.empty() ? "" : campaign.notes.back(); }
};

// Feeds finished draws to apply_draw and checks the books afterwards. The fee is 60 silver, so 100
// becomes 40. A refund of 40 is added after the fee: 100 - 60 + 40 = 80. With just 30 in hand the
// fee stops at 0 and the refund still comes whole, which leaves 40.
TEST_F(Recruiting, AnOutcomeTakenIn) {
  struct Case {
    const char* what;
    // Filled by position: hero, outcome, star, refund, and for a named star also the flag and the
    // rights it takes.
    Market::RecruitDraw drawn;
    int silver_before;
    int rights_after;
    int silver_after;
    const char* note;
  };
  const Case cases[] = {
      {"joined", {"leiheng", "joined", 3, 0}, 100, 1, 40, "雷横应招入伙。"},
      {"a drawn star takes one right", {"shijin", "star", 4, 0}, 100, 1, 40, "史进升到 4 星，得「九条青龙」。"},
      {"a named star takes its rights",
       {"shijin", "star", 5, 0, true, 3},
       100,
       3,
       40,
       "指名：史进升到 5 星，得「少华山」。"},
      {"a refund pays back after the fee",
       {"shijin", "refund", 5, 40},
       100,
       1,
       80,
       "又招到史进，他已是五星，折成 40 金银。"},
      {"the fee never takes silver below 0",
       {"shijin", "refund", 5, 40},
       30,
       1,
       40,
       "又招到史进，他已是五星，折成 40 金银。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the silver, rights and notes of the case before. The party, the recruits and the
    // stage have to be set after it, or the reset would wipe them.
    campaign.reset();
    campaign.party = {"wusong", "chaijin", "andaoquan"};
    campaign.recruited = {"shijin"};
    campaign.node_index = 3;  // a stage of level 3: 250 experience
    campaign.silver = c.silver_before;
    const Market::RecruitDraw applied = campaign.apply_draw(c.drawn);
    EXPECT_EQ(applied.hero, c.drawn.hero);
    // The cases for ordinary draws leave the rights out; apply_draw fills in 1 and hands back the
    // completed draw. A named star keeps the 3 it came with.
    EXPECT_EQ(applied.rights, c.rights_after);
    EXPECT_EQ(campaign.rights_used, c.rights_after);
    EXPECT_EQ(campaign.silver, c.silver_after);
    EXPECT_EQ(last_note(), c.note);
  }
  // The joiner came at the road's level and is one of the company once.
  campaign.reset();
  campaign.node_index = 3;
  (void)campaign.apply_draw({"leiheng", "joined", 3, 0});
  EXPECT_EQ(campaign.xp["leiheng"], 250);
  // The list holds him exactly once, although joining touches both the recruits and the experience
  // table.
  EXPECT_EQ(campaign.recruited, Ids{"leiheng"});
  // Past the road's end the last stage's level counts; experience above it stays.
  campaign.reset();
  // Far beyond the five stages, so the level comes from the last one, worth 450 experience here.
  campaign.node_index = 99;
  // More than the 450 a joiner would be given. Joining raises experience to the road's level and
  // must not lower it.
  campaign.xp["shijin"] = 900;
  (void)campaign.apply_draw({"leiheng", "joined", 3, 0});
  (void)campaign.apply_draw({"shijin", "joined", 3, 0});
  EXPECT_EQ(campaign.xp["leiheng"], 450);
  EXPECT_EQ(campaign.xp["shijin"], 900);
  // The star reached is kept.
  (void)campaign.apply_draw({"shijin", "star", 4, 0});
  EXPECT_EQ(Stars::of(campaign.stars, "shijin"), 4);
}

// A draw that cannot be understood has to leave the whole record alone, the fee included. It is
// answered with an empty hero, which callers can test for.
TEST_F(Recruiting, NothingIsTakenInWithoutAHeroOrAKnownOutcome) {
  campaign.silver = 100;
  const std::string before = dump();
  // In order: an empty draw, an unknown hero, a missing outcome and an outcome nobody knows. The
  // last two name a valid hero, so the outcome alone is what turns them away.
  const Market::RecruitDraw cases[] = {{}, {"nobody", "joined", 3, 0}, {"shijin", "", 3, 0}, {"shijin", "gift", 3, 0}};
  for (const auto& drawn : cases) {
    SCOPED_TRACE(drawn.hero + "/" + drawn.outcome);
    EXPECT_TRUE(campaign.apply_draw(drawn).hero.empty());
    EXPECT_EQ(dump(), before);
  }
  // Four draws are refused but three errors are logged: a draw with nothing in it is no fault to
  // report.
  EXPECT_EQ(errors.size(), 3u);
}

// Follows one campaign through its spends, so each block builds on the silver and rights left by
// the one before: 200 silver, 140 after the draw, 80 after the naming. Every refusal is framed by
// two dumps.
TEST_F(Recruiting, TheSpendsCheckTheirRuleAsTheyRun) {
  // Below the first milestone nothing is drawn and nothing changes.
  campaign.silver = 200;
  // Taken again before each refused call, since the successful spends in between change the
  // record.
  std::string before = dump();
  EXPECT_FALSE(campaign.spend_draw(7).has_value());
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(words(campaign.recruit_resting("", "")),
            "声望到 30 得下一道招贤令。点一位已入伙的好汉，看能不能指名升星。");

  // One right: the first draw spends it, a second press finds none.
  campaign.renown = 30;
  const std::optional<Market::RecruitDraw> drawn = campaign.spend_draw(7);
  ASSERT_TRUE(drawn.has_value());
  // Nobody has been recruited yet, so whichever pool hero comes up has to be a joiner and not a
  // star or a refund.
  EXPECT_EQ(drawn->outcome, "joined");
  EXPECT_EQ(campaign.rights_used, 1);
  EXPECT_EQ(campaign.silver, 140);
  // Asks after the drawn hero by his id instead of fixing a name, so the test does not depend on
  // which of the two the draw picks.
  EXPECT_TRUE(campaign_read::has(campaign.company(), drawn->hero));
  before = dump();
  EXPECT_FALSE(campaign.spend_draw(8).has_value());
  EXPECT_EQ(dump(), before);

  // Naming: a hero outside the company is refused; a named star spends its rights once.
  campaign.renown = 180;  // three rights, one used
  // Replaces whatever the draw brought in. From here on shijin is in the company and leiheng is
  // not, whichever of them was drawn.
  campaign.recruited = {"shijin"};
  before = dump();
  EXPECT_FALSE(campaign.spend_name_star("leiheng").has_value());
  EXPECT_EQ(dump(), before);
  const std::optional<Market::RecruitDraw> named = campaign.spend_name_star("shijin");
  ASSERT_TRUE(named.has_value());
  EXPECT_TRUE(named->named);
  EXPECT_EQ(named->star, 4);
  // One right from the draw plus two for the fourth star: all three earned at 180 renown are now
  // used.
  EXPECT_EQ(campaign.rights_used, 3);
  // Naming costs the same 60 silver as a draw: 140 - 60 = 80.
  EXPECT_EQ(campaign.silver, 80);
  before = dump();
  EXPECT_FALSE(campaign.spend_name_star("shijin").has_value());
  EXPECT_EQ(dump(), before);
  // The fifth star asks for 3 rights and none is left, so the whole 3 are missing. The line also
  // gives the renown at which the next right comes.
  EXPECT_EQ(campaign.name_block("shijin"), "升五星要 3 道招贤令，还差 3 道（声望到 630 再得一道）");
}

// The passive's first sentence is taken as flavour or as the sole effect and is left out; the
// second is added to the line. A text of one sentence adds nothing, with or without its full stop,
// and of three sentences just the middle one is said.
TEST_F(Recruiting, TheSaidLineOfAStarTakesThePassivesSecondSentence) {
  const std::pair<const char*, const char*> cases[] = {
      {"攻击 +1", ""},
      {"生命 +4，攻击 +1。", ""},
      {"龙精虎猛。生命 +4。", "生命 +4。"},
      {"一。二。三。", "二。"},
  };
  for (const auto& [text, more] : cases) {
    SCOPED_TRACE(text);
    // The sentence is read from the hero data when the line is built, so the data is patched anew
    // for each text.
    patch({{"heroes.json", star_patch(text)}});
    EXPECT_EQ(words(campaign.recruit_words({"shijin", "star", 4, 0})),
              std::string("招到史进：升到四星，得被动「九条青龙」。") + more);
  }
  // A fifth star brings a skill and not a passive, so no sentence of its text follows; a named
  // star also opens with a different word than a drawn one.
  EXPECT_EQ(words(campaign.recruit_words({"shijin", "star", 5, 0, true, 3})), "指名史进：升到五星，得技能「少华山」。");
  english();
  EXPECT_EQ(words(campaign.recruit_words({"shijin", "star", 4, 0})),
            "Drawn Shi Jin: up to 4★, gaining the passive “Nine Blue Dragons”.");
}

TEST_F(Recruiting, TheOtherSaidLines) {
  // 260 experience is level 3, and the joined line reads the level from here. The draw is not
  // applied first: recruit_words describes an outcome and does not carry it out.
  campaign.xp["leiheng"] = 260;
  EXPECT_EQ(words(campaign.recruit_words({"leiheng", "joined", 3, 0})), "雷横入伙！三星，3 级。到「换将」里点他上阵。");
  EXPECT_EQ(words(campaign.recruit_words({"shijin", "refund", 5, 40})), "招到史进：他已是五星，折成 40 金银。");
  EXPECT_EQ(words(campaign.recruit_words({})), "");
}

// Steps shijin from outside the company up to five stars. At each step the words name just the
// stars still ahead, and the button gives the price in rights of the next one.
TEST_F(Recruiting, APoolHerosWordsAndTheNameButton) {
  const std::string who = "史进 · 九纹龙　风·输出";
  EXPECT_EQ(words(campaign.pool_words("shijin")),
            who + "　未入伙。初招即为三星；升四星得被动「九条青龙」，五星得技能「少华山」。");
  // A recruit without an entry in the star table counts as three stars.
  campaign.recruited = {"shijin"};
  EXPECT_EQ(words(campaign.pool_words("shijin")), who + "　三星：指名或再招到他，四星得被动「九条青龙」。");
  EXPECT_EQ(words(campaign.name_button_text("shijin")), "升四星 · 2 道令");
  campaign.stars["shijin"] = 4;
  EXPECT_EQ(words(campaign.pool_words("shijin")), who + "　四星：指名或再招到他，五星得技能「少华山」。");
  EXPECT_EQ(words(campaign.name_button_text("shijin")), "升五星 · 3 道令");
  campaign.stars["shijin"] = 5;
  EXPECT_EQ(words(campaign.pool_words("shijin")), who + "　五星：再招到他，折成 40 金银。");
  EXPECT_EQ(words(campaign.name_button_text("shijin")), "已是五星");
  // With nobody picked the button falls back to its general label, without a star or a price.
  EXPECT_EQ(words(campaign.name_button_text("")), "指名升星");
  // A pick's resting line adds why his star cannot be named now.
  EXPECT_EQ(words(campaign.recruit_resting("", "shijin")),
            who + "　五星：再招到他，折成 40 金银。　他已是五星。再点一下看详情。");
}

// The four founders fill one role each, which gives an even count to start from.
TEST_F(Recruiting, TheRolesOfTheCompany) {
  EXPECT_EQ(words(campaign.lean_words()), "山寨现有输出 1 · 控制 1 · 铁壁 1 · 治疗 1。");
  // Without a lean in the market data the sentence about leaning is missing altogether. Once it is
  // set, an even company is told that the draw favours nobody.
  patch({{"market.json", {{"recruit", {{"role_lean", 1.0}}}}}});
  EXPECT_EQ(words(campaign.lean_words()), "山寨现有输出 1 · 控制 1 · 铁壁 1 · 治疗 1。四种一般多，招贤不偏。");
  // Three recruits add two to damage and one to tank, making 3, 1, 2 and 1. The lean lists the
  // roles from the fewest up: control and healer with 1, then tank with 2. Damage, the most
  // common, is left out.
  campaign.recruited = {"linchong", "zhangshun", "luzhishen"};
  EXPECT_EQ(words(campaign.lean_words()), "山寨现有输出 3 · 控制 1 · 铁壁 2 · 治疗 1。偏向人少的：控制、治疗、铁壁。");
  english();
  EXPECT_EQ(words(campaign.lean_words()),
            "The band has Damage 3 · Control 1 · Tank 2 · Healer 1. The draw leans toward the fewest: Control, Healer, "
            "Tank.");
}

// The same set-up as Recruiting, under a name of its own for the hall's tests.
class HallWords : public Recruiting {};

// Rows come in a fixed order: skill, fourth star, fifth star, signature cards. A locked star's
// text is built from the unlock prefix, the cost if it has one, and the text from the data.
TEST_F(HallWords, AThreeStarHerosRowsAndTheirLocks) {
  const std::vector<HallWord> rows = campaign.hall_words("wusong");
  ASSERT_EQ(rows.size(), 4u);
  struct Row {
    const char* label;
    const char* name;
    const char* text;
    bool reached;
    const char* kind;
  };
  const Row expected[] = {
      {"技能", "醉拳", "费 1 令。借三分酒意近身连打：对可交锋的敌人打一记 1d8+2 的兵刃，中则使其惊惧 1 回合。", true,
       "skill"},
      {"四星 · 被动", "打虎英雄", "四星解锁：生命 +4，攻击 +1。", false, "passive"},
      {"五星 · 技能", "血溅鸳鸯楼",
       "五星解锁：费 1 令。一阵一次，免费：对一名前军敌人打一记 2d6+2 的兵刃，并使其流血 2 回合。", false, "active"},
      {"本命牌", "1 张", "戒刀。他在阵上打出或自己装备时，效果加倍。", true, "signature"},
  };
  // Indexing expected by the size of rows stays in bounds because the assertion above has already
  // fixed that size at four.
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].kind);
    EXPECT_EQ(words(rows[i].label), expected[i].label);
    EXPECT_EQ(words(rows[i].name), expected[i].name);
    EXPECT_EQ(words(rows[i].text), expected[i].text);
    EXPECT_EQ(rows[i].reached, expected[i].reached);
    EXPECT_EQ(rows[i].kind, expected[i].kind);
  }
  // Reaching the fourth star drops the unlock prefix from that row's text and leaves the fifth
  // star locked.
  campaign.stars["wusong"] = 4;
  const std::vector<HallWord> four = campaign.hall_words("wusong");
  EXPECT_TRUE(four[1].reached);
  EXPECT_EQ(words(four[1].text), "生命 +4，攻击 +1。");
  EXPECT_FALSE(four[2].reached);
  // A skill and an ultimate without stars or cards; an unknown hero has none.
  const std::vector<HallWord> chaijin = campaign.hall_words("chaijin");
  ASSERT_EQ(chaijin.size(), 2u);
  EXPECT_EQ(words(chaijin[1].label), "绝技");
  EXPECT_EQ(words(chaijin[1].text),
            "气势满时可用。先朝赐下的免死凭证：一名友军直到我方下回合开始刀枪不入，并回满架势。");
  EXPECT_TRUE(campaign.hall_words("nobody").empty());
}

// The four founders count as members from the start. The clause about heroes still to be recruited
// appears only while recruiting is open and someone is left in the pool.
TEST_F(HallWords, TheCountLine) {
  EXPECT_EQ(words(campaign.hall_count_words()), "已入伙好汉 4 位，还有 2 位可以招贤。点选一位，查看立绘与本事。");
  campaign.recruited = {"leiheng", "shijin"};
  EXPECT_EQ(words(campaign.hall_count_words()), "已入伙好汉 6 位。点选一位，查看立绘与本事。");
  // Both pool heroes are outside the company again after the clear below, yet the clause stays
  // away because recruiting is closed.
  patch({{"market.json", {{"recruit", {{"open", false}}}}}});
  campaign.recruited.clear();
  EXPECT_EQ(words(campaign.hall_count_words()), "已入伙好汉 4 位。点选一位，查看立绘与本事。");
}

}  // namespace
