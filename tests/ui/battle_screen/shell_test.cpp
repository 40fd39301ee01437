// The battle screen's shell: setup of stages and lessons, refused setups, the pack it keeps, the
// words of a victory, the tips it teaches, the language switch and the first entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "screen_fixture.h"

namespace {

using ShellTest = ScreenTest;

TEST_F(ShellTest, StagesOpenOnTheMulliganAndLessonsOnTheirFirstStep) {
  struct Case {
    const char* encounter;
    const char* phase;
    bool hint;
    int step;
    bool tutorial;
    size_t tips;
  };
  const Case cases[] = {
      {"skirmish", "mulligan", true, -1, false, 0},
      {"school", "mulligan", true, -1, true, 4},
      {"lesson", "main", false, 0, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encounter);
    bool ok = false;
    BattleScreen& screen = make(c.encounter, {"lin", "hua", "lu"}, 16, Json::object(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(screen.battle.state().phase, c.phase);
    EXPECT_EQ(screen.hint_text().empty(), !c.hint);
    if (c.hint) {
      EXPECT_EQ(screen.hint_text(), "点选要换掉的手牌，然后点「擂鼓开战」");
    }
    EXPECT_EQ(screen.drill_step, c.step);
    EXPECT_EQ(screen.tutorial, c.tutorial);
    EXPECT_EQ(screen._tips.size(), c.tips);
    EXPECT_EQ(screen.encounter_id, c.encounter);
    EXPECT_EQ(screen.party, (std::vector<std::string>{"lin", "hua", "lu"}));
    add(screen);
    EXPECT_EQ(screen._journal, nullptr);
    EXPECT_TRUE(screen._built());
  }
}

TEST_F(ShellTest, ARefusedSetupLeavesAnInertScreen) {
  quiet();
  struct Case {
    const char* encounter;
    std::vector<std::string> party;
  };
  const Case cases[] = {
      {"nowhere", {"lin", "hua", "lu"}},
      {"skirmish", {"lin", "hua"}},
      {"skirmish", {"lin", "hua", "nobody"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encounter + std::string(" ") + std::to_string(c.party.size()));
    bool ok = true;
    BattleScreen& screen = make(c.encounter, c.party, 7, Json::object(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(screen.encounter_id.empty());
    EXPECT_FALSE(screen.setup("skirmish", {"lin", "hua", "lu"}, 7)) << "a second setup is refused";
    add(screen);
    EXPECT_EQ(screen.child_count(), 0) << "no layers";
    screen._issue(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    screen._end_turn();
    screen._enemy_step();
    EXPECT_TRUE(screen.battle.record().commands.empty());
    EXPECT_EQ(screen._timer, nullptr);
  }
  EXPECT_EQ(errors.size(), 6u) << "each refused start and each second setup is logged";
}

TEST_F(ShellTest, ASecondSetupChangesNothing) {
  BattleScreen& screen = make("skirmish", {"lin", "hua", "lu"}, 5);
  const BattleState before = screen.battle.snapshot();
  EXPECT_FALSE(screen.setup("ordered", {"lu", "hua", "lin"}, 9));
  EXPECT_EQ(screen.encounter_id, "skirmish");
  EXPECT_EQ(screen.party, (std::vector<std::string>{"lin", "hua", "lu"}));
  EXPECT_EQ(screen.battle.snapshot(), before);
}

TEST_F(ShellTest, ThePackKeepsItsKnownKeysEachOfItsType) {
  const Json given = {{"cards", {"wine", 3, "banner"}},
                      {"boons", "bad"},
                      {"leader_grounded", 1},
                      {"hard", true},
                      {"limited", {"wine"}},
                      {"stars", {{"lin", 4}, {"hua", "x"}}},
                      {"replay", "yes"},
                      {"treasure", 12},
                      {"known_treasures", {"jade"}},
                      {"extra", 1}};
  const Json kept = BattleScreen::_normalised_pack(given);
  const Json expected = {
      {"cards", {"wine", "banner"}}, {"boons", Json::object()}, {"leader_grounded", false}, {"hard", true},
      {"limited", {"wine"}},         {"stars", {{"lin", 4}}},   {"replay", false},          {"treasure", ""},
      {"known_treasures", {"jade"}}};
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(BattleScreen::_normalised_pack(Json("not a pack")), BattleScreen::_normalised_pack(Json::object()));
  BattleScreen& screen = make("skirmish", {"lin", "hua", "lu"}, 7, given);
  EXPECT_EQ(screen.pack, expected);
  EXPECT_TRUE(screen.battle.state().hard);
}

TEST_F(ShellTest, WonWordsSayHowTheBattleWasWon) {
  struct Case {
    const char* name;
    int winner;
    const char* reason;
    bool captured;
    const char* words;
  };
  const Case cases[] = {
      {"captured", 0, "target_defeated", true, "活捉史文恭"},
      {"knocked down", 0, "target_defeated", false, "打倒史文恭"},
      {"leader", 0, "leader", false, "打倒主帅曾长官"},
      {"fled", 0, "fled", false, "曾长官逃走"},
      {"turn limit", 0, "turn_limit", false, ""},
      {"lost", 1, "leader", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScreen& screen = make("aimed");
    EXPECT_EQ(screen.aim_id(), "foe");
    EXPECT_EQ(screen.won_words(), "") << "running";
    edit(screen, [&](BattleState& st) {
      st.phase = "over";
      st.winner = c.winner;
      st.reason = c.reason;
      if (c.captured) st.sides[0].captured.push_back("foe");
    });
    EXPECT_EQ(screen.won_words(), c.words);
  }
}

TEST_F(ShellTest, TeachingOutsideTutorialsKeepsOnlyTheTipsOfAnyBattle) {
  BattleScreen& stage = make("skirmish");
  stage.teach({"guard"});
  ASSERT_EQ(stage._tips.size(), 2u);
  EXPECT_EQ(stage._tips[0].id, "guard");
  EXPECT_EQ(stage._tips[1].id, "fate");
  EXPECT_TRUE(stage._tips_seen["guard"]);
  BattleScreen& school = make("school");
  school.teach({"mulligan"});
  EXPECT_EQ(school._tips.size(), 4u) << "a tutorial keeps all its tips";
  EXPECT_TRUE(school._tips_seen["mulligan"]);
}

TEST_F(ShellTest, TheLanguageSwitchWaitsForTheShowAndStopsAtTheEnd) {
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  ASSERT_TRUE(GameText::available());
  BattleScreen& screen = start("skirmish", true);
  ASSERT_EQ(screen._drawn_locale, "zh_CN");
  screen._playing = true;
  screen._battle_language();
  EXPECT_EQ(GameText::locale(), "en") << "the preference is written at once";
  EXPECT_EQ(screen._drawn_locale, "zh_CN") << "the board waits for the batch";
  screen._playing = false;
  screen._after_events();
  EXPECT_EQ(screen._drawn_locale, "en");
  edit(screen, [](BattleState& st) { st.phase = "over"; });
  screen._battle_language();
  EXPECT_EQ(GameText::locale(), "en") << "nothing happens once the battle is over";
}

TEST_F(ShellTest, TheFirstEntryBuildsTheLayersOnce) {
  quiet();
  BattleScreen& screen = start("odd", true);
  const char* layers[] = {"BoardLayer", "GlowLayer", "AreaLayer", "InfoLayer", "SheetLayer", "CoachLayer", "FxLayer"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(screen.child(i)->name(), layers[i]) << "no background for a bad name";
  EXPECT_TRUE(screen.instant) << "no renderer";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("../up"), std::string::npos);
  auto kept = tree->root().remove_child(screen);
  EXPECT_TRUE(screen._leaving_battle);
  tree->root().add_child(std::move(kept));
  EXPECT_FALSE(screen._leaving_battle);
  EXPECT_EQ(screen.child_count(), 7) << "built once";
}

TEST_F(ShellTest, ALessonGivingTheEnemyTheFirstTurnGoesOn) {
  quiet();
  BattleScreen& screen = start("lesson_late");
  ASSERT_EQ(screen.battle.state().active, 1);
  EXPECT_TRUE(screen.busy);
  ASSERT_NE(screen._timer, nullptr) << "the enemy's timer runs";
  EXPECT_EQ(errors.size(), 1u);
  frame(0.5);
  EXPECT_EQ(screen.battle.state().active, 0) << "the scripted enemy step ended its turn";
  EXPECT_EQ(screen.drill_step, 1);
  EXPECT_FALSE(screen.busy);
}

TEST_F(ShellTest, ALanguageChangeMadeElsewhereRewordsAtTheFramesEnd) {
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  BattleScreen& screen = start("skirmish", true);
  BattleScreen& gone = start("skirmish", true);
  ASSERT_EQ(GameText::remember("en"), LanguageError::ok);
  tree->notify_language_changed();
  EXPECT_EQ(screen._drawn_locale, "zh_CN") << "deferred to the end of the frame";
  gone.queue_free();
  frame();
  EXPECT_EQ(screen._drawn_locale, "en");
}

}  // namespace
