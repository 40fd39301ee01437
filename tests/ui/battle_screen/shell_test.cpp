// The battle screen's shell: setup of stages and lessons, refused setups, the pack it keeps, the
// words of a victory, the tips it teaches, the language switch and the first entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"

namespace {

using ShellTest = ScreenTest;

// Builds battle screens on small stages and checks what setup, entry into the tree and later calls
// leave in them. The first test reads phase, hint, drill step and tips before add() puts the
// screen in the tree, so these must come from setup alone. Later tests force the battle state
// through edit() instead of playing to it, and drive timers and deferred work with frame().
// Refused setups and bad data are checked through the errors they log.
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
    EXPECT_EQ(screen.engine().state().phase, c.phase);
    EXPECT_EQ(BattleScreenTestAccess::hint_text(screen).empty(), !c.hint);
    if (c.hint) {
      EXPECT_EQ(BattleScreenTestAccess::hint_text(screen), "点选要换掉的手牌，然后点「擂鼓开战」");
    }
    EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), c.step);
    EXPECT_EQ(BattleScreenTestAccess::tutorial(screen), c.tutorial);
    EXPECT_EQ(BattleScreenTestAccess::_tips(screen).size(), c.tips);
    EXPECT_EQ(BattleScreenTestAccess::encounter_id(screen), c.encounter);
    EXPECT_EQ(BattleScreenTestAccess::party(screen), (std::vector<std::string>{"lin", "hua", "lu"}));
    add(screen);
    EXPECT_EQ(BattleScreenTestAccess::_journal(screen), nullptr);
    EXPECT_TRUE(screen.ready());
  }
}

TEST_F(ShellTest, ARefusedSetupLeavesAnInertScreen) {
  quiet();
  struct Case {
    const char* encounter;
    std::vector<std::string> party;
  };
  // One row for each way to fail: an unknown encounter, a party of two, and a party of three with
  // an unknown hero.
  const Case cases[] = {
      {"nowhere", {"lin", "hua", "lu"}},
      {"skirmish", {"lin", "hua"}},
      {"skirmish", {"lin", "hua", "nobody"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encounter + std::string(" ") + std::to_string(c.party.size()));
    // Starts as true, the opposite of what is expected, so that a setup which never reports its
    // result fails the test.
    bool ok = true;
    BattleScreen& screen = make(c.encounter, c.party, 7, Json::object(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(BattleScreenTestAccess::encounter_id(screen).empty());
    // These arguments are good ones, so the refusal comes from the earlier attempt: a failed setup
    // also uses up the screen's one chance.
    EXPECT_FALSE(screen.setup("skirmish", {"lin", "hua", "lu"}, 7)) << "a second setup is refused";
    add(screen);
    EXPECT_EQ(screen.child_count(), 0) << "no layers";
    screen.issue(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    screen.end_turn();
    screen.enemy_step();
    EXPECT_TRUE(screen.engine().record().commands.empty());
    EXPECT_EQ(BattleScreenTestAccess::_timer(screen), nullptr);
  }
  // Three cases with two entries each make 6, so the commands sent to the inert screen must log
  // nothing.
  EXPECT_EQ(errors.size(), 6u) << "each refused start and each second setup is logged";
}

TEST_F(ShellTest, ASecondSetupChangesNothing) {
  BattleScreen& screen = make("skirmish", {"lin", "hua", "lu"}, 5);
  // The whole state is compared later, so a setup that touched the battle before refusing would be
  // caught.
  const BattleState before = screen.engine().snapshot();
  EXPECT_FALSE(screen.setup("ordered", {"lu", "hua", "lin"}, 9));
  EXPECT_EQ(BattleScreenTestAccess::encounter_id(screen), "skirmish");
  EXPECT_EQ(BattleScreenTestAccess::party(screen), (std::vector<std::string>{"lin", "hua", "lu"}));
  EXPECT_EQ(screen.engine().snapshot(), before);
}

TEST_F(ShellTest, ThePackKeepsItsKnownKeysEachOfItsType) {
  // Wrong entries inside a list or map go alone: the 3 among the cards and the "x" among the stars
  // are dropped and their neighbours stay. A wrong type for a whole key gives that key's default,
  // so treasure 12 becomes "" and leader_grounded 1 becomes false. The unknown key extra vanishes.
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
  const Json kept = BattleScreenTestAccess::_normalised_pack(given);
  const Json expected = {
      {"cards", {"wine", "banner"}}, {"boons", Json::object()}, {"leader_grounded", false}, {"hard", true},
      {"limited", {"wine"}},         {"stars", {{"lin", 4}}},   {"replay", false},          {"treasure", ""},
      {"known_treasures", {"jade"}}};
  EXPECT_EQ(kept, expected);
  EXPECT_EQ(BattleScreenTestAccess::_normalised_pack(Json("not a pack")),
            BattleScreenTestAccess::_normalised_pack(Json::object()));
  // The same pack goes through a real setup, to show that the screen stores the normalised form
  // and that hard reaches the engine's state.
  BattleScreen& screen = make("skirmish", {"lin", "hua", "lu"}, 7, given);
  EXPECT_EQ(BattleScreenTestAccess::pack(screen), expected);
  EXPECT_TRUE(screen.engine().state().hard);
}

TEST_F(ShellTest, WonWordsSayHowTheBattleWasWon) {
  struct Case {
    const char* name;
    int winner;
    const char* reason;
    bool captured;
    const char* words;
  };
  // The first two rows share a reason and differ only in the capture; the last repeats the reason
  // of the third with the other winner. The words therefore depend on all three values, and a win
  // at the turn limit has none.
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
    EXPECT_EQ(BattleScreenTestAccess::won_words(screen), "") << "running";
    edit(screen, [&](BattleState& st) {
      st.phase = "over";
      st.winner = c.winner;
      st.reason = c.reason;
      if (c.captured) st.sides[0].captured.push_back("foe");
    });
    EXPECT_EQ(BattleScreenTestAccess::won_words(screen), c.words);
  }
}

TEST_F(ShellTest, TeachingOutsideTutorialsKeepsOnlyTheTipsOfAnyBattle) {
  BattleScreen& stage = make("skirmish");
  stage.teach({"guard"});
  // Only guard was asked for, yet fate is listed too: the list does not simply repeat the
  // argument, while guard is also marked as seen.
  ASSERT_EQ(BattleScreenTestAccess::_tips(stage).size(), 2u);
  EXPECT_EQ(BattleScreenTestAccess::_tips(stage)[0].id, "guard");
  EXPECT_EQ(BattleScreenTestAccess::_tips(stage)[1].id, "fate");
  EXPECT_TRUE(BattleScreenTestAccess::_tips_seen(stage)["guard"]);
  BattleScreen& school = make("school");
  school.teach({"mulligan"});
  EXPECT_EQ(BattleScreenTestAccess::_tips(school).size(), 4u) << "a tutorial keeps all its tips";
  EXPECT_TRUE(BattleScreenTestAccess::_tips_seen(school)["mulligan"]);
}

TEST_F(ShellTest, TheLanguageSwitchWaitsForTheShowAndStopsAtTheEnd) {
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  ASSERT_TRUE(GameText::available());
  BattleScreen& screen = start("skirmish", true);
  ASSERT_EQ(BattleScreenTestAccess::_drawn_locale(screen), "zh_CN");
  // Setting _playing by hand stands in for a batch being shown. The locale then changes at once,
  // but the drawn one follows only when _after_events runs with the flag down.
  BattleScreenTestAccess::_playing(screen) = true;
  screen.battle_language();
  EXPECT_EQ(GameText::locale(), "en") << "the preference is written at once";
  EXPECT_EQ(BattleScreenTestAccess::_drawn_locale(screen), "zh_CN") << "the board waits for the batch";
  BattleScreenTestAccess::_playing(screen) = false;
  BattleScreenTestAccess::_after_events(screen);
  EXPECT_EQ(BattleScreenTestAccess::_drawn_locale(screen), "en");
  edit(screen, [](BattleState& st) { st.phase = "over"; });
  screen.battle_language();
  EXPECT_EQ(GameText::locale(), "en") << "nothing happens once the battle is over";
}

TEST_F(ShellTest, TheFirstEntryBuildsTheLayersOnce) {
  quiet();
  BattleScreen& screen = start("odd", true);
  const char* layers[] = {"BoardLayer", "GlowLayer", "AreaLayer", "InfoLayer", "SheetLayer", "CoachLayer", "FxLayer"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(screen.child(i)->name(), layers[i]) << "no background for a bad name";
  EXPECT_TRUE(BattleScreenTestAccess::instant(screen)) << "no renderer";
  // The one error names the stage's bad background; no node is made for it, so the layers start at
  // child 0.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("../up"), std::string::npos);
  // kept owns the screen while it is out of the tree, which keeps the reference valid. Leaving
  // raises the flag, coming back lowers it, and a count still at 7 shows that the second entry
  // added no layers.
  auto kept = tree->root().remove_child(screen);
  EXPECT_TRUE(BattleScreenTestAccess::_leaving_battle(screen));
  tree->root().add_child(std::move(kept));
  EXPECT_FALSE(BattleScreenTestAccess::_leaving_battle(screen));
  EXPECT_EQ(screen.child_count(), 7) << "built once";
}

TEST_F(ShellTest, ALessonGivingTheEnemyTheFirstTurnGoesOn) {
  quiet();
  BattleScreen& screen = start("lesson_late");
  ASSERT_EQ(screen.engine().state().active, 1);
  EXPECT_TRUE(BattleScreenTestAccess::busy(screen));
  ASSERT_NE(BattleScreenTestAccess::_timer(screen), nullptr) << "the enemy's timer runs";
  EXPECT_EQ(errors.size(), 1u);
  // Half a second is enough for the enemy's timer to fire; its scripted step hands the turn back,
  // brings the lesson to step 1 and releases the screen.
  frame(0.5);
  EXPECT_EQ(screen.engine().state().active, 0) << "the scripted enemy step ended its turn";
  EXPECT_EQ(BattleScreenTestAccess::drill_step(screen), 1);
  EXPECT_FALSE(BattleScreenTestAccess::busy(screen));
}

TEST_F(ShellTest, ALanguageChangeMadeElsewhereRewordsAtTheFramesEnd) {
  process::set_features_override(std::vector<std::string>{"editor"});
  GameText::reset();
  BattleScreen& screen = start("skirmish", true);
  // This second screen is queued for deletion after the change is announced but before the
  // deferred rewording runs, so the frame must get through without it.
  BattleScreen& gone = start("skirmish", true);
  ASSERT_EQ(GameText::remember("en"), LanguageError::ok);
  tree->notify_language_changed();
  EXPECT_EQ(BattleScreenTestAccess::_drawn_locale(screen), "zh_CN") << "deferred to the end of the frame";
  gone.queue_free();
  frame();
  EXPECT_EQ(BattleScreenTestAccess::_drawn_locale(screen), "en");
}

}  // namespace
