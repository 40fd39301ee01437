/*
 * Compares the campaign's sentences for the player, word for word, with the stage, party and
 * settings they are built from. Each test sets the campaign's fields directly, asks for a message
 * and turns it into text with words(), in Chinese unless english() was called before. The expected
 * strings depend on the fixture's stages, heroes and elements, so a change there shows up here as
 * a changed sentence. Stage index 5 lies past the last stage and serves as the end of the road
 * throughout.
 */
#include <gtest/gtest.h>

#include "campaign_fixture.h"

namespace {

class CampaignWords : public CampaignTest {};

TEST_F(CampaignWords, FoesAndEachHerosMatchAgainstThem) {
  EXPECT_EQ(words(Campaign::foes_line("s_wagun")), "敌将 崔道成·护金，随将 李忠·护风");
  EXPECT_EQ(words(Campaign::foes_line("s_duel")), "敌将 白衣秀士王伦");
  // A hero's strike is matched with the foes' guards, and his guard with the foes' strikes. Metal
  // beats wind, so wusong beats the guard of Li Zhong; fire beats metal, so andaoquan beats that
  // of Cui Daocheng. Li Zhong guards with wind but strikes with metal, which is what chaijin's
  // wind guard has to fear.
  const std::pair<const char*, const char*> cases[] = {
      {"wusong", "武松：交锋金，克李忠的护势；护势土，前路没有克它的。"},
      {"chaijin", "柴进：交锋风，前路没有被它克的；护势风，怕李忠的金。"},
      {"andaoquan", "安道全：交锋火，克崔道成的护势；护势水，前路没有克它的。"},
      {"zhangqing", "张清：交锋土，前路没有被它克的；没有护势。"},
  };
  for (const auto& [hero, line] : cases) EXPECT_EQ(words(Campaign::match_line(hero, "s_wagun")), line);
  english();
  EXPECT_EQ(
      words(Campaign::match_line("wusong", "s_wagun")),
      "Wu Song: strikes with Metal, beating the guard of Li Zhong; guards with Earth, which nothing ahead beats.");
}

TEST_F(CampaignWords, TheMustersTopLine) {
  // With false the line tells how to pick, and its number is the size of the muster: four of the
  // company and the guest make 5 here, and 4 at index 3, where nobody is bound.
  EXPECT_EQ(words(campaign.muster_top_line(false)),
            "从 5 位好汉中选三人下山，主帅晁盖随军坐镇。卡框颜色即交锋属性。头一阵桃花庄，鲁智深必须出阵。");
  campaign.node_index = 3;
  EXPECT_EQ(words(campaign.muster_top_line(false)), "从 4 位好汉中选三人下山，主帅晁盖随军坐镇。卡框颜色即交锋属性。");
  // With true the line is about the stage ahead. The sentence on the experience of those left
  // behind appears where nobody is bound; on the other stages the bound hero's sentence takes its
  // place.
  EXPECT_EQ(words(campaign.muster_top_line(true)), "前路水亭火并：敌将 白衣秀士王伦。留在山上的人，经验得上阵的一半。");
  campaign.node_index = 1;
  EXPECT_EQ(words(campaign.muster_top_line(true)),
            "前路瓦罐禅院：敌将 崔道成·护金，随将 李忠·护风。史进前来助战，必须出阵，打过即去。");
  campaign.node_index = 0;
  EXPECT_EQ(words(campaign.muster_top_line(true)), "前路桃花庄：敌将 周通·护火。鲁智深前来助战，必须出阵，打过入伙。");
  campaign.node_index = 4;
  EXPECT_EQ(words(campaign.muster_top_line(true)), "前路金沙湾：敌将 白衣秀士王伦。这一回武松必须出阵。");
  campaign.node_index = 5;
  // No stage is ahead any more, so true gives the same line as false.
  EXPECT_EQ(words(campaign.muster_top_line(true)), "从 4 位好汉中选三人下山，主帅晁盖随军坐镇。卡框颜色即交锋属性。");
}

TEST_F(CampaignWords, TheMusterLineAndAHerosCards) {
  campaign.party = {"wusong", "chaijin"};
  // The deck counts the heroes' own cards and the shared ones: wusong brings two, chaijin none,
  // and two common cards make 4. The two pool cards raise it to 6, equal cards counting
  // separately.
  EXPECT_EQ(words(campaign.muster_count_line()), "已选 2 / 3　牌组 4 张：三人带的牌，加 2 张通用牌");
  campaign.pool = {"f_fire", "f_fire"};
  EXPECT_EQ(words(campaign.muster_count_line()), "已选 2 / 3　牌组 6 张：三人带的牌，加 2 张通用牌、2 张战利品牌");
  EXPECT_EQ(words(campaign.hero_line("wusong", false)), "武松带：本命牌 戒刀；随身牌 村酒");
  EXPECT_EQ(words(campaign.hero_line("chaijin", false)), "柴进带：");
  campaign.node_index = 1;
  EXPECT_EQ(words(campaign.hero_line("wusong", true)), words(Campaign::match_line("wusong", "s_wagun")));
  EXPECT_EQ(words(campaign.held_words("shijin")), "瓦罐禅院这一回史进必须出阵，换不下来。");
}

TEST_F(CampaignWords, TheBoundHeroesWordsInThreeLengths) {
  struct Case {
    const char* what;
    int node;
    Ids party;
    std::array<const char*, 3> forms;
  };
  // The first form tells everything, the second drops what happens after the battle, the third
  // also drops who stands aside. With nobody displaced the second and third are equal, and for a
  // company hero seated already all three are.
  const Case cases[] = {
      {"a guest for two stages, standing in",
       1,
       {"wusong", "chaijin", "andaoquan"},
       {"史进前来助战，暂替安道全；打过石碣村他自去，安道全归队", "史进助战，暂替安道全", "史进助战"}},
      {"a guest who joins, on a free seat", 0, {}, {"鲁智深前来助战；打过这一回他入伙", "鲁智深助战", "鲁智深助战"}},
      {"a hero of the company, standing in",
       4,
       {"chaijin", "andaoquan", "taozongwang"},
       {"这一回武松必须出阵，暂替陶宗旺；打过这一回陶宗旺归队", "武松必须出阵，暂替陶宗旺", "武松必须出阵"}},
      {"a hero of the company, seated already",
       4,
       {"wusong", "chaijin", "andaoquan"},
       {"这一回武松必须出阵", "武松必须出阵", "武松必须出阵"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    campaign.reset();
    campaign.node_index = c.node;
    campaign.party = c.party;
    // Has to run before bound_words(), because the names of those who stand aside come from the
    // loans it makes.
    campaign._seat_the_bound();
    const std::vector<Json> forms = campaign.bound_words();
    ASSERT_EQ(forms.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(words(forms[k]), c.forms[k]);
  }
  campaign.node_index = 3;
  EXPECT_TRUE(campaign.bound_words().empty());

  // Two heroes bound to one stage. Wusong is seated already, so only shijin displaces someone, and
  // the two parts are joined by a semicolon in either language.
  patch({{"encounters.json", {{"encounters", {{"s_wagun", {{"bound", {"shijin", "wusong"}}}}}}}}});
  campaign.reset();
  campaign.node_index = 1;
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  campaign._seat_the_bound();
  EXPECT_EQ(words(campaign.bound_words()[1]), "史进助战，暂替安道全；武松必须出阵");
  english();
  EXPECT_EQ(words(campaign.bound_words()[2]), "Shi Jin helps; Wu Song must fight");
}

TEST_F(CampaignWords, TheNextStagePanel) {
  const Json aim = "击败敌将";
  campaign.hard = true;
  // Reads the campaign afresh at each call and marks warning lines with a leading "!", so that one
  // list checks the order, the text and the flag together.
  auto texts = [&](bool coach) {
    Ids out;
    for (const AheadLine& line : campaign.ahead_lines(aim, coach)) {
      std::string text = line.warn ? "!" : "";
      text.append(words(line.text));
      out.push_back(text);
    }
    return out;
  };
  // Hard mode is on, yet the teaching stage shows no warning for it. The coach flag changes
  // nothing but the last clause.
  EXPECT_EQ(texts(true), (Ids{"敌将 周通·护火", "击败敌将", "教学关，敌方不强，军师吴用随行指点"}));
  EXPECT_EQ(texts(false), (Ids{"敌将 周通·护火", "击败敌将", "教学关，敌方不强"}));
  EXPECT_EQ(words(campaign.ahead_head()), "前路 · 桃花庄");

  campaign.node_index = 3;
  EXPECT_EQ(texts(true), (Ids{"敌将 白衣秀士王伦", "击败敌将",
                              "!敌军兵强马壮：每回合多得 1 点军令，出兵用计更快；得胜后声望、银两加五成。"}));
  campaign.pick_stage(1);
  // Hard mode and a replay each add a warning, and the aim gives way to them: the panel stays at
  // three lines. With hard mode off below, the aim is back.
  EXPECT_EQ(texts(true), (Ids{"敌将 崔道成·护金，随将 李忠·护风",
                              "!敌军兵强马壮：每回合多得 1 点军令，出兵用计更快；得胜后声望、银两加五成。",
                              "!重打：不得声望，金银经验只得两成，没有战利品"}));
  EXPECT_EQ(words(campaign.ahead_head()), "重打 · 瓦罐禅院");
  campaign.hard = false;
  EXPECT_EQ(texts(true),
            (Ids{"敌将 崔道成·护金，随将 李忠·护风", "击败敌将", "!重打：不得声望，金银经验只得两成，没有战利品"}));

  // The replay must be cleared first, since a picked stage would still count as the one ahead even
  // at the end of the road.
  campaign._replay = -1;
  campaign.node_index = 5;
  EXPECT_TRUE(campaign.ahead_lines(aim, true).empty());
}

TEST_F(CampaignWords, TheWordsAtTheRoadsEnd) {
  campaign.node_index = 5;
  // Up to three names are listed in full. From four on, the first two stand for the rest and the
  // total follows.
  const std::pair<Ids, const char*> cases[] = {
      {{}, "这一路没有人入伙。后面的路还没修。"},
      {{"yangzhi", "leiheng", "luzhishen"}, "杨志、雷横、鲁智深入伙。后面的路还没修。"},
      {{"yangzhi", "leiheng", "luzhishen", "shijin"}, "杨志、雷横等 4 人入伙。后面的路还没修。"},
  };
  for (const auto& [joined, body] : cases) {
    campaign.recruited = joined;
    EXPECT_EQ(words(campaign.road_end_words().first), "这一章打完了");
    EXPECT_EQ(words(campaign.road_end_words().second), body);
  }
  Content::set_demo_override(true);
  EXPECT_EQ(words(campaign.road_end_words().first), "晁天王坐了第一把交椅");
  // The demo's closing words do not depend on who joined: four heroes are still recruited from the
  // last case.
  EXPECT_EQ(words(campaign.road_end_words().second), "点已过的关卡可重打，也可继续招贤和演练。");
}

}  // namespace
