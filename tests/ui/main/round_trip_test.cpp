// A battle of the road: its start on a new battle screen, and its outcome taken in once.
#include <gtest/gtest.h>

#include "core/ai/ai.h"
#include "core/muster.h"
#include "main_fixture.h"
#include "main_test_access.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "platform/base/rng.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/sound.h"

namespace {

using Ids = std::vector<std::string>;

// Adds to the main fixture what the tests below share: finding the battle screen, fighting a
// battle out without input, comparing the whole campaign as one string, and counting log lines.
class RoundTrip : public MainTest {
 protected:
  // Gives null both when the screen has no children and when its first child is of another kind,
  // so the tests use it to reach the battle and also to prove that none was started.
  BattleScreen* battle_screen() const {
    if (screen().child_count() == 0) return nullptr;
    return dynamic_cast<BattleScreen*>(screen().child(0));
  }
  // Plays the battle to its end as the self-check does: the player's side by the greedy AI.
  static void play_out(BattleScreen& board) {
    // A fixed seed makes the AI's choices the same on each run, so the winner the caller asserts
    // does not vary.
    Rng ai(1);
    board.end_turn();
    // The cap keeps a stalled battle from hanging the test. Reaching it is not reported here, so
    // the caller has to check the outcome itself.
    for (int step = 0; step < 3000 && board.engine().state().phase != "over"; ++step) {
      if (board.engine().state().active == 0) {
        // No frame runs inside this loop, so the busy mark is cleared by hand before each order of
        // side 0.
        BattleScreenTestAccess::busy(board) = false;
        board.issue(Ai::choose(board.engine(), "greedy", ai));
      } else {
        board.enemy_step();
      }
    }
  }
  // Two equal strings mean two equal save records. A field that the record leaves out can change
  // without showing here.
  std::string dump() const { return json::canonical_dump(MainTestAccess::campaign(*main)._save_record()); }
  // Log lines written while `run` runs.
  static std::vector<std::string> logged_by(const std::function<void()>& run) {
    // The channel is ignored, so lines of every channel count. The capture holds `lines` by
    // reference and therefore has to be dropped before the function returns.
    std::vector<std::string> lines;
    Log::set_capture([&](Log::Channel, std::string_view line) { lines.emplace_back(line); });
    run();
    Log::set_capture({});
    return lines;
  }
};

TEST_F(RoundTrip, ABattleStartsOnAFreshScreenWithThePlan) {
  struct Case {
    const char* what;
    bool saving;
    bool smoke;
  };
  const Case cases[] = {{"saving", true, false}, {"saving off", false, false}, {"self-check", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    // The first stage binds a hero from outside the company: he fights as a visitor.
    MainTestAccess::campaign(*main).party = {"luzhishen", "wusong", "chaijin"};
    // Only one hero gets experience here, so the two sources can be told apart below: the
    // visitor's figure comes from the stage through Muster::guest_xp, while wusong brings his own
    // 40.
    MainTestAccess::campaign(*main).xp["wusong"] = 40;
    MainTestAccess::campaign(*main).tips_seen = {"tip_a"};
    MainTestAccess::sound(*main)->coach = !c.smoke;
    // An empty save path stands for saving turned off; the battle is then expected to get an empty
    // journal folder as well.
    if (!c.saving) MainTestAccess::campaign(*main).save_path.clear();
    // The arguments belong to the process, not to the tree. They are set just around the start of
    // the battle and cleared at once, so the switch does not reach the next case.
    process::set_args(c.smoke ? Ids{"--smoke"} : Ids{});
    MainTestAccess::start_battle(*main, 5);
    process::set_args(Ids{});
    frame();
    EXPECT_EQ(screen().name(), "Battle");
    EXPECT_EQ(screen().find("Background", false), nullptr);
    BattleScreen* battle = battle_screen();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(BattleScreenTestAccess::encounter_id(*battle), Campaign::stage_at(0));
    EXPECT_EQ(BattleScreenTestAccess::party(*battle), (Ids{"luzhishen", "wusong", "chaijin"}));
    EXPECT_EQ(battle->guests, Ids{"luzhishen"});
    EXPECT_EQ(BattleScreenTestAccess::xp(*battle).value("luzhishen", int64_t{0}),
              Muster::guest_xp(Campaign::stage_at(0)));
    EXPECT_EQ(BattleScreenTestAccess::xp(*battle).value("wusong", int64_t{0}), 40);
    EXPECT_EQ(battle->engine().state().seed, 5);
    EXPECT_EQ(BattleScreenTestAccess::pack(*battle)["replay"], false);
    EXPECT_EQ(battle->journal_folder, c.saving ? MainTestAccess::journal_folder(*main) : "");
    EXPECT_EQ(battle->coach_on, !c.smoke);
    EXPECT_EQ(battle->driven, c.smoke);
    // `_fighting` holds the index of the stage being fought. Here it is 0, the first stage; the
    // tests below expect -1 when no battle is in progress.
    EXPECT_EQ(MainTestAccess::campaign(*main)._fighting, 0);
    EXPECT_EQ(MainTestAccess::campaign(*main)._visitors, Ids{"luzhishen"});

    // The adviser's signals reach the campaign and the settings.
    battle->tip_learned.emit("tip_b");
    // "tip_a" was in the list from the start, so this signal must not add it again: the list ends
    // as tip_a, tip_b and not with three entries.
    battle->tip_learned.emit("tip_a");
    EXPECT_EQ(MainTestAccess::campaign(*main).tips_seen, (Ids{"tip_a", "tip_b"}));
    battle->coach_closed.emit();
    EXPECT_FALSE(MainTestAccess::sound(*main)->coach);
    tree.reset();
  }
}

TEST_F(RoundTrip, NoBattleStartsThatCannotBeFought) {
  struct Case {
    const char* what;
    Ids party;
    int node_index;  // stages that bind nobody
    bool broken_stage;
    const char* then;  // the screen shown after, "" for the one before
  };
  // Each row stops at a different point: two heroes where the other rows bring three, a stage name
  // that the encounters lack, and an index equal to the road's size, which is one past the last
  // stage.
  const Case cases[] = {
      {"a seat short", {"wusong", "chaijin"}, 4, false, "party change"},
      {"the battle screen refuses", {"wusong", "chaijin", "andaoquan"}, 1, true, "Map"},
      {"the road is done", {"wusong", "chaijin", "andaoquan"}, Campaign::road_size(), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.broken_stage) {
      // The road names a stage the encounters do not hold.
      edit_encounters(package.kit.package / "data", [](Json& e) { e["road"][0]["stages"][1] = "lost_stage"; });
    }
    start();
    MainTestAccess::campaign(*main).party = c.party;
    MainTestAccess::campaign(*main).node_index = c.node_index;
    MainTestAccess::show_map(*main);
    frame();
    const std::string before = dump();
    // This address is only compared later, never read, because the screen may be gone by then. The
    // same address means the map was left alone; another address under the name "Map" means it was
    // built anew after the refused battle.
    const Control* map = &screen();
    const std::vector<std::string> lines = logged_by([&] { MainTestAccess::start_battle(*main, 3); });
    frame();
    EXPECT_EQ(lines.size(), c.broken_stage ? 2u : 1u);  // the engine's refusal, then ours
    EXPECT_EQ(battle_screen(), nullptr);
    EXPECT_EQ(MainTestAccess::campaign(*main)._fighting, -1);
    // A refused start must leave no trace in the save record, whichever screen follows.
    EXPECT_EQ(dump(), before);
    const std::string then = c.then;
    if (then == "Map") {
      EXPECT_EQ(screen().name(), "Map");
      EXPECT_NE(&screen(), map);
    } else if (then.empty()) {
      EXPECT_EQ(&screen(), map);
    } else {
      // The party change is recognised only by being neither the map nor a battle.
      EXPECT_NE(screen().name(), "Map");
      EXPECT_NE(screen().name(), "Battle");
    }
    tree.reset();
    // The data folder is set for the whole process and outlives the tree, so it is pointed back at
    // the source data before the next case starts.
    Content::set_data_dir(test_paths::source_root() / "data");
  }
}

// A won battle with a level-up and card spoils, its panels left in several orders: the campaign
// changes once, at the end, whatever is pressed after.
TEST_F(RoundTrip, TheOutcomeIsTakenOnceWhateverIsPressed) {
  // `take` picks the first spoil and `decline` passes -1. `emit_again` repeats the battle's
  // signal, while `finish_again` calls the main screen's handler directly, past the signal.
  enum class Step { press, take, decline, finish_again, emit_again };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool declined;
  };
  const std::vector<Step> leave(6, Step::press);
  const Case cases[] = {
      {"the self-check's way", {}, false},
      {"a spoil taken before its panel", {Step::take, Step::press, Step::press, Step::press, Step::take}, false},
      {"taken twice, then pressed on",
       {Step::press, Step::press, Step::press, Step::take, Step::take, Step::press, Step::press, Step::emit_again,
        Step::finish_again},
       false},
      {"declined", {Step::press, Step::press, Step::press, Step::decline, Step::take, Step::press}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
    // A little short of the second level, so that the battle's experience raises one.
    for (const std::string& hero : MainTestAccess::campaign(*main).party) MainTestAccess::campaign(*main).xp[hero] = 95;
    MainTestAccess::campaign(*main).node_index = 1;
    MainTestAccess::start_battle(*main, 1);
    frame();
    BattleScreen* battle = battle_screen();
    ASSERT_NE(battle, nullptr);
    play_out(*battle);
    // What follows relies on a won battle with a card among its spoils. If a change to the rules
    // or data turns seed 1 into a loss, the test stops here instead of failing on later figures.
    ASSERT_EQ(battle->engine().state().winner, 0);
    ASSERT_TRUE(BattleScreenTestAccess::reward(*battle).loot &&
                BattleScreenTestAccess::reward(*battle).loot->kind == "card");
    const size_t pool_before = MainTestAccess::campaign(*main).pool.size();
    // Holds the starting record and then each record that differs from the one before it. One
    // change gives two entries; an outcome applied in two parts, seen after separate steps, would
    // give three.
    std::vector<std::string> dumps = {dump()};
    auto note_dump = [&] {
      if (dumps.back() != dump()) dumps.push_back(dump());
    };
    int finished = 0;
    // A second listener beside the game's own, used only to count how often the signal goes out.
    battle->finished.connect([&finished](bool, std::vector<std::string>, Json) { ++finished; });
    std::vector<Step> steps = c.steps;
    // An empty list stands for a generated one of twelve steps: presses at 0 to 2, the take at 3,
    // and presses from 4 to 11, most of which come after the panels are done.
    if (steps.empty()) {
      // Up to six presses, a spoil taken while its panel is up, then as many again.
      for (int i = 0; i < 12; ++i) steps.push_back(i < 6 && i == 3 ? Step::take : Step::press);
    }
    // The capture covers the steps alone, so lines logged while the battle was fought do not enter
    // the count.
    std::vector<std::string> lines = logged_by([&] {
      // No frame runs between steps, so the late presses and repeats arrive before the tree has
      // moved on from the battle.
      for (Step step : steps) {
        switch (step) {
          case Step::press:
            battle->result_pressed();
            break;
          case Step::take:
            battle->take_spoil(0);
            break;
          case Step::decline:
            battle->take_spoil(-1);
            break;
          case Step::emit_again:
            battle->finished.emit(true, {}, Json::object());
            break;
          case Step::finish_again:
            MainTestAccess::_battle_finished(*main, true, {}, Json::object());
            break;
        }
        note_dump();
      }
    });
    frame();
    note_dump();
    EXPECT_EQ(dumps.size(), 2u) << "the campaign changed " << dumps.size() - 1 << " times";
    EXPECT_EQ(screen().name(), "Map");
    EXPECT_EQ(MainTestAccess::campaign(*main).node_index, 2);
    EXPECT_EQ(MainTestAccess::campaign(*main)._fighting, -1);
    EXPECT_GE(Growth::level_for(MainTestAccess::campaign(*main).xp["wusong"]), 2);
    // A taken card adds exactly one to the pool even when `take` occurs twice; after a decline, a
    // later `take` must add nothing.
    EXPECT_EQ(MainTestAccess::campaign(*main).pool.size(), pool_before + (c.declined ? 0 : 1));
    const bool again = std::find(steps.begin(), steps.end(), Step::finish_again) != steps.end();
    const bool emitted = std::find(steps.begin(), steps.end(), Step::emit_again) != steps.end();
    EXPECT_EQ(finished, 1 + (emitted ? 1 : 0));
    // A second outcome finds no battle in progress and says so.
    EXPECT_EQ(lines.size(), again ? 1u : 0u);
    tree.reset();
  }
}

TEST_F(RoundTrip, ALossShowsTheTargetsChapterAndGroundsAProudLeader) {
  start();
  MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
  MainTestAccess::campaign(*main).node_index = 5;
  // Starts from a value other than the expected -1, so that the reset after the battle can be
  // seen.
  MainTestAccess::_map_chapter(*main) = 0;
  MainTestAccess::start_battle(*main, 2);
  frame();
  ASSERT_NE(battle_screen(), nullptr);
  // The loss is handed in directly instead of being fought. It still pays renown and grounds the
  // leader, but the target stays at index 5.
  MainTestAccess::_battle_finished(*main, false, {}, {{"renown", 4}, {"grounded", true}});
  frame();
  EXPECT_EQ(screen().name(), "Map");
  EXPECT_EQ(MainTestAccess::_map_chapter(*main), -1);
  EXPECT_EQ(MainTestAccess::campaign(*main).node_index, 5);
  EXPECT_TRUE(MainTestAccess::campaign(*main).grounded);
  EXPECT_EQ(MainTestAccess::campaign(*main).renown, 4);
  // Shown, the map saved.
  const Json saved = *json::parse(*files::read(package.kit.user / "save.json"));
  EXPECT_EQ(saved["renown"], 4);
  EXPECT_EQ(saved["grounded"], true);
}

TEST_F(RoundTrip, TheLastDemoWinEndsTheDemoAfterWhoeverCame) {
  struct Case {
    const char* what;
    Ids joins;
  };
  const Case cases[] = {{"nobody came", {}}, {"one came", {"linchong"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the data is edited and the game started, because the road's size, read below, has
    // to be that of the demo.
    Content::set_demo_override(true);
    edit_encounters(package.kit.package / "data", [&](Json& e) {
      const Json& road = e["road"];
      // The demo's last stage is looked up as the final entry of the road's second part, so the
      // test need not name it.
      const Json& last = road[1]["stages"];
      e["encounters"][last[last.size() - 1].get<std::string>()]["joins"] = c.joins;
    });
    start();
    MainTestAccess::campaign(*main).party = {"wusong", "chaijin", "andaoquan"};
    MainTestAccess::campaign(*main).node_index = Campaign::road_size() - 1;
    MainTestAccess::start_battle(*main, 4);
    frame();
    MainTestAccess::_battle_finished(*main, true, {}, {{"renown", 10}});
    frame();
    EXPECT_TRUE(MainTestAccess::campaign(*main)._demo_end_pending);
    // The map saved the pending end before anything was shown over it.
    const Json saved = *json::parse(*files::read(package.kit.user / "save.json"));
    EXPECT_EQ(saved["demo_end_pending"], true);
    if (c.joins.empty()) {
      EXPECT_EQ(screen().name(), "DemoEnd");
    } else {
      EXPECT_EQ(screen().name(), "Map");
      EXPECT_NE(at("DrawShow"), nullptr);
      // Called directly in place of waiting for the show to finish; only then may the demo's end
      // replace the map.
      MainTestAccess::_after_draw(*main);
      frame();
      EXPECT_EQ(screen().name(), "DemoEnd");
    }
    tree.reset();
    // Both overrides outlast the tree, so they are undone here for the next case and for later
    // tests.
    Content::set_demo_override(false);
    Content::set_data_dir(test_paths::source_root() / "data");
  }
}

}  // namespace
