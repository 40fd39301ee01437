// The parley dialog (who called, the buttons or the wait, a stand-in's name, the odds always
// ours against theirs) and the duel stage (what it takes over, the bars, a duel ended without its
// last event, leaving mid-stage, a language switch mid-show).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i18n/game_text.h"
#include "platform/base/log.h"
#include "platform/base/text_util.h"
#include "platform/gfx/button.h"
#include "show_scene.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/battle_screen/layout.h"
#include "ui/cut_in.h"

namespace {

// Puts a battle straight into a parley or a duel and reads back the widgets the screen made of it.
// For the dialog, parley() writes phase, caller and side to move into the battle state, refreshes,
// and the tests search the resulting node tree by text or name. For the stage, hand-written JSON
// events go through _play_event singly or through _present as a batch, run detached, while frame()
// moves the clock so the tests can look between steps. Event pairs such as names, hp and sides are
// ordered challenger first, defender second, and the stage parts keep that order whichever side
// called.
class ParleyTest : public ShowTest {
 protected:
  // The parley open at a step: `caller` -1 while side 0 is asked to call.
  BattleScreen& parley(int caller, const std::function<void(BattleState&)>& more = {}) {
    BattleScreen& screen = shown();
    edit(screen, [&](BattleState& st) {
      st.phase = "parley";
      st.parley = ParleyState{};
      if (caller >= 0) {
        // With a caller the parley is at its second step, where the other side replies: caller 1
        // gives side 0, caller 0 gives side 1. Without one the default ParleyState stands.
        st.parley->step = "answer";
        st.parley->caller = caller;
        st.parley->side = 1 - caller;
      }
      // The side to move is the one that must decide: the answering side once there is a caller,
      // otherwise side 0, which may call.
      st.active = caller >= 0 ? 1 - caller : 0;
      // Runs last, so a test can override anything set above before the screen sees the state.
      if (more) more(st);
    });
    // The edit bypasses the normal turn flow, so busy is set by hand. It comes out true for caller
    // 0 alone, when side 1 has to answer.
    BattleScreenTestAccess::busy(screen) = screen.engine().state().active == 1;
    // The tests read the dialog straight after this call, with no frame in between, so the refresh
    // must come after both the state and busy are set.
    BattleScreenTestAccess::_refresh(screen);
    return screen;
  }
  // Gathers label texts depth first, a label before its own descendants. The text of the node
  // passed in is not included.
  static std::vector<std::string> texts(const Node& node) {
    std::vector<std::string> out;
    for (const auto& child : node.children()) {
      // A node waiting to be freed is still among the children; skipping it with its whole subtree
      // keeps the words of a replaced panel from counting as shown.
      if (child->is_queued_for_deletion()) continue;
      if (auto* label = dynamic_cast<const Label*>(child.get())) out.push_back(label->text());
      for (const std::string& t : texts(*child)) out.push_back(t);
    }
    return out;
  }
  // Compares whole label texts, so an expected line that is merely part of a longer label does not
  // match.
  static bool says(const Node& node, const std::string& text) {
    for (const std::string& t : texts(node))
      if (t == text) return true;
    return false;
  }
  Node* box(BattleScreen& screen) {
    // A dead reference becomes null here, which lets a test assert on the pointer before it
    // searches the dialog.
    return BattleScreenTestAccess::_parley_box(screen).alive() ? BattleScreenTestAccess::_parley_box(screen).get()
                                                               : nullptr;
  }
};

TEST_F(ParleyTest, WhoCalledDecidesTheTitleAndTheButtons) {
  struct Case {
    const char* name;
    int caller;
    std::vector<std::pair<std::string, std::string>> buttons;  // name, caption
    bool waiting;
  };
  const Case cases[] = {
      {"the player may call", -1, {{"Parley_challenge", "出马叫阵"}, {"Parley_pass", "跳过"}}, false},
      {"the enemy called", 1, {{"Parley_accept", "应战"}, {"Parley_decline", "避战（士气-1）"}}, false},
      {"the player called", 0, {}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BattleScreen& screen = parley(k.caller);
    Node* dialog = box(screen);
    ASSERT_NE(dialog, nullptr);
    // Copies of the two duelists, taken from the edited state; the dereference needs both sides to
    // have one.
    const UnitRecord enemy = *screen.engine().duelist(1);
    const UnitRecord ours = *screen.engine().duelist(0);
    // Caller 1 expects the enemy duelist's name in the title, caller 0 ours, and -1 the neutral
    // heading that names nobody.
    const std::string title = k.caller == 1   ? enemy.name + "叫阵！"
                              : k.caller == 0 ? ours.name + "叫阵！"
                                              : std::string("阵前单挑");
    EXPECT_TRUE(says(*dialog, title)) << title;
    for (const auto& [name, caption] : k.buttons) {
      auto* button = dialog->find_as<Button>(name);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_EQ(button->text(), caption);
    }
    // Checked both ways: the waiting line must show when the player has called and must be missing
    // in the two cases with buttons.
    EXPECT_EQ(says(*dialog, "对方正在考虑……"), k.waiting);
    if (k.waiting) {
      // The button list is empty in the waiting case, so the loop above tests nothing there; this
      // makes sure no answer is offered for the other side.
      EXPECT_EQ(dialog->find("Parley_accept"), nullptr);
    }
    tree->root().remove_child(screen);
  }
}

TEST_F(ParleyTest, TheOddsAreOursAgainstTheirsWhoeverCalled) {
  // The two situations in which the player has a choice to make. Caller 1 is the telling one: the
  // enemy challenges, yet the figures must still be read from our side.
  for (const int caller : {-1, 1}) {
    SCOPED_TRACE(caller);
    BattleScreen& screen = parley(caller);
    // Argument order matters: side 0 goes first, so win means our win even when side 1 is the
    // challenger.
    const DuelOdds odds = screen.engine().duel_odds(*screen.engine().duelist(0), *screen.engine().duelist(1));
    // The three shares are rounded separately and need not add up to 100: 0.336, 0.336 and 0.328
    // give 34, 34 and 33, which is 101.
    const std::string line = "我方胜 " + std::to_string(std::lround(odds.win * 100)) + "% · 败 " +
                             std::to_string(std::lround(odds.lose * 100)) + "% · 平 " +
                             std::to_string(std::lround(odds.draw * 100)) + "%";
    EXPECT_TRUE(says(*box(screen), line)) << line;
    tree->root().remove_child(screen);
  }
}

TEST_F(ParleyTest, AStandInIsNamedForItsLeaderAndComesInItsOwnStyle) {
  BattleScreen& screen = parley(-1, [](BattleState& st) {
    for (auto& [uid, unit] : st.units)
      if (unit.side == 0 && unit.kind == "leader") unit.branch = "specialist";
    st.sides[0].reserve = {"hua"};
  });
  const std::optional<UnitRecord> stand_in = screen.engine().duelist(0);
  ASSERT_TRUE(stand_in && stand_in->uid >= battle_layout::STAND_IN_UID);
  const std::string leader = screen.engine().leader_unit(0)->name;
  EXPECT_TRUE(says(*box(screen), stand_in->name + "（代" + leader + "）"));
  bool any = false;
  // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
  // test; the rest of the line is left open.
  for (const std::string& t : texts(*box(screen))) any = any || t.rfind("代战 ", 0) == 0;
  EXPECT_TRUE(any);
  // The duel's cut-in: the substitute style.
  const int enemy = drawn(screen, 1, "leader");
  tree->run_detached(screen, BattleScreenTestAccess::_play_event(screen, Json{{"e", "duel_start"},
                                                                              {"challenger", stand_in->uid},
                                                                              {"defender", enemy},
                                                                              {"leader", true},
                                                                              {"names", {stand_in->name, "敌"}},
                                                                              {"faces", {"hua", "zeng"}},
                                                                              {"hp", {10, 12}},
                                                                              {"max_hp", {10, 12}},
                                                                              {"bonus", {2, 1}},
                                                                              {"sides", {0, 1}}}));
  CutIn* cut = nullptr;
  for (const auto& child : BattleScreenTestAccess::_fx(screen)->children())
    if (auto* c = dynamic_cast<CutIn*>(child.get())) cut = c;
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->style, CutIn::Style::SUBSTITUTE);
}

TEST_F(ParleyTest, ADuelBetweenLeadersOpensItsStageAfterTheCutInAndTheStageTakesItsEvents) {
  BattleScreen& screen = shown();
  const int ours = drawn(screen, 0, "leader"), theirs = drawn(screen, 1, "leader"),
            bystander = drawn(screen, 1, "", theirs);
  ASSERT_TRUE(ours && theirs && bystander);
  // The enemy challenges, so index 0 is side 1 and index 1 is ours. Our maximum of 0 is deliberate
  // input for the health bar, which must cope with having nothing to divide by.
  const Json start{{"e", "duel_start"},         {"challenger", theirs},     {"defender", ours}, {"leader", true},
                   {"names", {"曾头", "林冲"}}, {"faces", {"zeng", "lin"}}, {"hp", {12, 10}},   {"max_hp", {12, 0}},
                   {"bonus", {1, 2}},           {"sides", {1, 0}}};
  const std::vector<BattleEvent> batch = {
      start,
      Json{{"e", "duel_round"},
           {"round", 1},
           {"rolls", {{{"rolls", {18}}, {"value", 18}}, {{"rolls", {3}}, {"value", 3}}}},
           {"totals", {19, 5}},
           {"winner", 0},
           {"amount", 4}},
      Json{{"e", "damage"}, {"unit", ours}, {"amount", 4}, {"hp", 6}, {"why", "duel"}},
      Json{{"e", "damage"}, {"unit", bystander}, {"amount", 1}, {"hp", 3}, {"why", "attack"}},
      Json{{"e", "defeat"}, {"unit", ours}, {"captured", true}},
      Json{{"e", "duel_end"}, {"result", "challenger"}, {"captured", true}}};
  // Events are played one by one here without _present, so the playing flag is raised by hand.
  BattleScreenTestAccess::_playing(screen) = true;
  // The cut-in runs 0.92 of its length before the stage opens.
  tree->run_detached(screen, BattleScreenTestAccess::_play_event(screen, start));
  double spent = 0;
  // Steps of about 0.002 s keep the measured opening time well inside the 0.01 s tolerance below;
  // the limit of 3 s ends the loop if no stage ever opens.
  const double step = 1.0 / 480;
  while (!BattleScreenTestAccess::_stage(screen).exists() && spent < 3) {
    frame(step);
    spent += step;
  }
  EXPECT_NEAR(spent, 0.92 * CutIn::SECONDS, 0.01);
  frame(0.3);
  ASSERT_TRUE(BattleScreenTestAccess::_stage(screen).alive());
  // Challenger first: index 0 is the enemy and index 1 our leader in every check that follows.
  EXPECT_EQ(BattleScreenTestAccess::_stage_parts(screen).uids, (std::array<int, 2>{theirs, ours}));
  EXPECT_EQ(BattleScreenTestAccess::_stage_parts(screen).home[0].x, 400) << "the enemy challenger stands on the right";
  EXPECT_EQ(BattleScreenTestAccess::_stage_parts(screen).fill[1]->size().x, 70)
      << "no maximum: a full bar while standing";
  // The round goes to the stage, not the dice strip.
  play(screen, batch[1]);
  EXPECT_EQ(BattleScreenTestAccess::_fx(screen)->find("DiceStrip", false), nullptr);
  // Winner 0 is a place in the challenger and defender pair, not a side. Side 0 is ours, so
  // reading it as a side would name the wrong fighter.
  EXPECT_EQ(BattleScreenTestAccess::_stage_parts(screen).verdict->text(), "曾头胜这一合")
      << "the verdict names the enemy";
  // The roll and the total after it: 18 with the challenger's bonus of 1 makes 19, as 3 with the
  // defender's 2 makes 5.
  EXPECT_EQ(BattleScreenTestAccess::_stage_parts(screen).rolls[0]->text(), "掷18 → 19");
  play(screen, batch[2]);
  // 10 less 4 leaves the 6 carried by the event, written over the maximum of 0. The bar stays at
  // its full 70 because the fighter still stands.
  EXPECT_EQ(BattleScreenTestAccess::_stage_parts(screen).health[1]->text(), "6/0");
  EXPECT_EQ(BattleScreenTestAccess::_stage_parts(screen).fill[1]->size().x, 70);
  // Empties the record of sounds, so the hit found below can come from the bystander's event
  // alone.
  heard(screen);
  play(screen, batch[3]);
  EXPECT_TRUE(has(heard(screen), "hit")) << "a bystander's damage uses the damage arm";
  play(screen, batch[4]);
  // Defeat halves the loser's portrait brightness while the stage is still open; duel_end is what
  // closes it and clears its parts.
  EXPECT_FLOAT_EQ(BattleScreenTestAccess::_stage_parts(screen).portrait[1]->modulate().r, 0.5f);
  play(screen, batch[5]);
  EXPECT_FALSE(BattleScreenTestAccess::_stage(screen).exists());
  EXPECT_TRUE(BattleScreenTestAccess::_stage_parts(screen).empty());
}

TEST_F(ParleyTest, ADuelEndedWithoutItsLastEventClosesItsStageWithTheBatch) {
  BattleScreen& screen = shown();
  const int ours = drawn(screen, 0, "leader"), theirs = drawn(screen, 1, "leader");
  BattleScreenTestAccess::busy(screen) = false;
  bool logged = false;
  // The capture refers to a local flag, so it has to be taken off again before this test returns.
  Log::set_capture([&](Log::Channel, std::string_view line) { logged = logged || line.find("stage") != line.npos; });
  // The batch holds a duel_start and nothing else, so no duel_end will ever close the stage; the
  // end of the batch has to do it and log the fact.
  tree->run_detached(screen,
                     BattleScreenTestAccess::_present(screen, std::vector<BattleEvent>{Json{{"e", "duel_start"},
                                                                                            {"challenger", ours},
                                                                                            {"defender", theirs},
                                                                                            {"leader", true},
                                                                                            {"names", {"甲", "乙"}},
                                                                                            {"hp", {5, 5}},
                                                                                            {"max_hp", {5, 5}},
                                                                                            {"sides", {0, 1}}}}));
  // At most 800 frames of 1/120 s, about 6.7 s, so a playback that never finishes fails the check
  // below instead of hanging.
  for (int i = 0; i < 800 && BattleScreenTestAccess::_playing(screen); ++i) frame(1.0 / 120);
  Log::set_capture({});
  EXPECT_FALSE(BattleScreenTestAccess::_playing(screen));
  EXPECT_FALSE(BattleScreenTestAccess::_stage(screen).exists());
  EXPECT_TRUE(logged);
}

TEST_F(ParleyTest, LeavingMidStageShowsNothingMore) {
  BattleScreen& screen = shown();
  const int ours = drawn(screen, 0, "leader"), theirs = drawn(screen, 1, "leader");
  const std::vector<BattleEvent> batch = {
      Json{{"e", "duel_start"},
           {"challenger", ours},
           {"defender", theirs},
           {"leader", true},
           {"names", {"甲", "乙"}},
           {"hp", {5, 5}},
           {"max_hp", {5, 5}},
           {"sides", {0, 1}}},
      Json{{"e", "duel_round"}, {"round", 1}, {"rolls", Json::array()}, {"totals", {9, 9}}, {"winner", -1}},
      Json{{"e", "duel_end"}, {"result", "draw"}, {"captured", false}},
      Json{{"e", "morale"}, {"side", 0}, {"change", 1}}};
  tree->run_detached(screen, BattleScreenTestAccess::_present(screen, batch));
  // Runs until the round label has text, which means duel_round has begun while duel_end and the
  // morale event still wait their turn.
  for (int i = 0; i < 400 && (!BattleScreenTestAccess::_stage_parts(screen).round.alive() ||
                              BattleScreenTestAccess::_stage_parts(screen).round->text().empty());
       ++i)
    frame(1.0 / 120);
  ASSERT_FALSE(BattleScreenTestAccess::_stage_parts(screen).empty());
  heard(screen);
  // Holding the returned owner keeps the screen alive outside the tree, so a continuation that
  // wrongly ran on would show up as a sound or a pending wait.
  auto kept = tree->root().remove_child(screen);
  frame(3.0);
  EXPECT_TRUE(heard(screen).empty());
  // The time scale belongs to the tree, which outlives the screen's stay in it; a slowdown left
  // behind would slow whatever is shown next.
  EXPECT_DOUBLE_EQ(tree->time_scale(), 1.0);
  EXPECT_EQ(BattleScreenTestAccess::_playback_waits(screen).pending(), 0);
  tree->root().add_child(std::move(kept));
}

TEST_F(ParleyTest, ALanguageSwitchMidShowLeavesNoStaleWords) {
  english();
  if (!GameText::available()) GTEST_SKIP() << "no English in this build";
  // The test needs Chinese as its starting language, so that the switch below lands on English.
  ASSERT_EQ(GameText::remember(GameText::CHINESE), LanguageError::ok);
  BattleScreen& screen = parley(-1);
  ASSERT_NE(box(screen), nullptr) << "the dialog stands behind the duel";
  const int ours = drawn(screen, 0, "leader"), theirs = drawn(screen, 1, "leader");
  const std::vector<BattleEvent> batch = {
      Json{{"e", "duel_start"},
           {"challenger", ours},
           {"defender", theirs},
           {"leader", true},
           {"names", {"林冲", "曾头"}},
           {"hp", {5, 5}},
           {"max_hp", {5, 5}},
           {"sides", {0, 1}}},
      Json{{"e", "duel_round"}, {"round", 1}, {"rolls", Json::array()}, {"totals", {9, 4}}, {"winner", 0}},
      Json{{"e", "duel_end"}, {"result", "challenger"}, {"captured", false}}, Json{{"e", "turn_start"}, {"side", 0}}};
  tree->run_detached(screen, BattleScreenTestAccess::_present(screen, batch));
  frame(1.7);
  screen.battle_language();  // F8 mid-show
  EXPECT_EQ(GameText::locale(), GameText::ENGLISH);
  // The stage keeps the name as the event gave it, not a translated copy, so that a switch has an
  // original to word anew.
  EXPECT_EQ(BattleScreenTestAccess::_stage_parts(screen).names[0], "林冲") << "the stage keeps its names unworded";
  frame();
  ASSERT_TRUE(BattleScreenTestAccess::_playing(screen));
  ASSERT_NE(box(screen), nullptr);
  // The dialog was built in Chinese before the duel began. A single Han character left in one of
  // these labels means it was not worded again after the switch.
  for (const char* part : {"ParleyTitle", "ParleyOdds", "ParleyStakes"}) {
    auto* label = box(screen)->find_as<Label>(part);
    ASSERT_NE(label, nullptr) << part;
    EXPECT_FALSE(utf8_text::has_han(label->text())) << "the dialog behind the stage: " << label->text();
  }
  // Capped at 20 s of show time; the board's own language is checked once the batch is over and
  // one more frame has passed.
  for (int i = 0; i < 1200 && BattleScreenTestAccess::_playing(screen); ++i) frame(1.0 / 60);
  EXPECT_FALSE(BattleScreenTestAccess::_playing(screen));
  frame();
  EXPECT_EQ(BattleScreenTestAccess::_drawn_locale(screen), GameText::ENGLISH)
      << "the redraw after the batch re-words the board";
}

}  // namespace
