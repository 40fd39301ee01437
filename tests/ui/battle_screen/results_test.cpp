// After a campaign battle: the advice after a defeat, the order of the result, level-up and
// spoils panels with one hand-back to the campaign, the panel shown whole in instant mode, its
// reveal on a manual clock (a press in its first moments included), the level-up rows, the spoils
// choice, and the words of a defeat, the figures beside their own words and the wounded dimmed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/content/content.h"
#include "core/loot.h"
#include "i18n/game_text.h"
#include "screen_fixture.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/text_measure.h"

namespace {

// Drives the panels after a battle without fighting one: ended() sets each hero's experience,
// rewrites the state to a finished battle and lets _after_events build the result. A seed search
// over the loot roll picks whether a won stage offers cards or a boon, and the starting experience
// decides whether anyone rises, which together fix the panels that follow. Presses then move from
// result to level-up to spoils, and the finished signal drops its arguments into `handed`, where
// the tests count the hand-backs. Tests of the reveal turn instant mode off and step the clock
// with frame(); the others see the panels already complete.
const std::vector<std::string> PARTY = {"wusong", "liutang", "ruanxiaoqi"};
constexpr const char* STAGE = "yezhulin";  // a shipped stage that wins a treasure

// Shared by the tests below. `handed` gathers hand-backs from every screen made through ended(),
// so a test that loops over several battles must clear it for each.
class ResultsTest : public ScreenTest {
 protected:
  // The stage, the heroes and the loot tables used here come from the shipped content, not from
  // the small fixture set.
  bool shipped_data() const override { return true; }

  // A battle seed whose won stage drops spoils of `kind` ("card" or "boon").
  int64_t seed_for(const std::string& kind) {
    // Luck shifts the roll, so it is worked out from the same leader and party the battle will
    // have; another party could turn a found seed into a different drop.
    const int luck = Loot::luck(Content::player_setup().leader, PARTY);
    for (int64_t seed = 1; seed < 400; ++seed)
      if (Loot::roll(seed, luck, {}, Loot::chapter_for(STAGE)).kind == kind) return seed;
    // The search covers seeds 1 to 399. On a miss the failure is recorded and 1 returned, so the
    // caller still gets a usable seed.
    ADD_FAILURE() << "no seed drops " << kind;
    return 1;
  }

  // A stage fought to its end: experience `before` for every hero, then the state edited to
  // the end, won or lost, and the flow run on to the result.
  BattleScreen& ended(bool won, int64_t before, int64_t seed, const Json& pack = Json::object(), bool shown = false,
                      const std::function<void(BattleState&)>& more = {}) {
    BattleScreen& screen = make(STAGE, PARTY, seed, pack);
    // Experience goes in before the screen joins the tree and before the result is worked out, as
    // it is the base from which gains and level-ups are measured.
    for (const std::string& hero : PARTY) BattleScreenTestAccess::xp(screen)[hero] = before;
    add(screen, true);
    // Must come after add() and before _after_events(): the result is built there, and this flag
    // decides whether it is revealed step by step or shown complete.
    if (shown) BattleScreenTestAccess::instant(screen) = false;
    edit(screen, [&](BattleState& st) {
      st.phase = "over";
      st.winner = won ? 0 : 1;
      st.reason = "leader";
      st.turn = 8;
      // The seed goes into the state as well as into make(), so the spoils rolled at the end are
      // the ones seed_for() found.
      st.seed = seed;
      st.fielded = PARTY;
      // Last in the edit, so a test can replace the defaults above, such as who was fielded.
      if (more) more(st);
    });
    // Connected before the flow runs, so no hand-back can be missed. The arguments are moved into
    // the fixture and stay readable after the screen has left.
    screen.finished.connect([this](bool w, std::vector<std::string> captured, Json reward) {
      handed.push_back({w, std::move(captured), std::move(reward)});
    });
    BattleScreenTestAccess::_after_events(screen);
    return screen;
  }

  struct Handed {
    bool won;
    std::vector<std::string> captured;
    Json reward;
  };
  std::vector<Handed> handed;
};

// The visible panel on the result layer (the dimming excepted).
std::string panel_shown(BattleScreen& screen) {
  if (!BattleScreenTestAccess::_result(screen).alive()) return "";
  // The last match in child order wins, which is the panel added latest when several are visible.
  // An empty string means no panel.
  std::string shown;
  bool first = true;
  for (const auto& child : BattleScreenTestAccess::_result(screen)->children()) {
    const std::string& name = child->name();
    const bool panel = name == "ResultPanel" || name == "LevelUpPanel" || name == "SpoilsFrame";
    if (!first && panel && child->visible() && !child->is_queued_for_deletion()) shown = name;
    first = false;
  }
  return shown;
}

TEST_F(ResultsTest, AdviceTakesTheFirstRuleThatHolds) {
  SideRecord me;
  me.leader = {"chaogai", "晁盖", {}, 0, ""};
  struct Case {
    const char* why;
    bool grounded;
    std::string reason;
    BattleReview seen;
    std::vector<std::string> reserve;
    std::vector<std::string> taken;
    bool leader_down;
    std::string advice;
  };
  // Reviews that start from zero and set the fields one rule looks at, so that no other rule fires
  // by accident.
  BattleReview bare3{};
  bare3.bare = 3;
  BattleReview unblooded{};
  unblooded.unblooded = {"wusong", "liutang"};
  // Two orders in 5 turns count as too few, while the two reviews below give 2 orders in 4 turns,
  // which does not, and so get past this rule to the one on unspent points.
  BattleReview few_orders{};
  few_orders.turns = 5;
  few_orders.orders = 2;
  // 10 unspent over 4 turns is 2.5 and is told as 3; the odd variant has 9 over 4, which is 2.25
  // and is told as 2.
  BattleReview idle{};
  idle.turns = 4;
  idle.unspent = 10;
  idle.orders = 2;
  BattleReview idle_odd{};
  idle_odd.turns = 4;
  idle_odd.unspent = 9;
  idle_odd.orders = 2;
  // The tail of the few-orders advice names the leader's first order that costs nothing. It is
  // read from the content, and stays empty if there is none, so the expected text follows the
  // data.
  const std::string free_order = [] {
    for (const SkillDef& order : Content::leaders().get("chaogai").orders)
      if (order.cost == 0) return "，" + order.name + "不花令";
    return std::string();
  }();
  // Early rows also satisfy later rules, which is what proves the order: the first one is
  // grounded, bare, has a reserve and a captive, and still gets the grounded advice. With the
  // leader still on the board neither the bare nor the reserve rule holds, and the general advice
  // is given.
  const Case cases[] = {
      {"grounded first",
       true,
       "fled",
       bare3,
       {"wusong"},
       {"wusong"},
       true,
       "下一阵：晁盖不能斗将。斗将赢了，还要赢下全局。"},
      {"fled", false, "fled", bare3, {}, {}, true, "下一阵：撤退要两回合，趁帅帐还挡得住早做打算。"},
      {"bare before reserve",
       false,
       "leader",
       bare3,
       {"wusong"},
       {},
       true,
       "主帅无遮挡 3 个回合：守住中坚或中军，中列有人就打不到主帅。"},
      {"bare needs the leader off the board",
       false,
       "leader",
       bare3,
       {"wusong"},
       {},
       false,
       "下一阵：先用计策和埋伏削弱对方，再交锋。"},
      {"reserve",
       false,
       "leader",
       BattleReview{},
       {"wusong"},
       {},
       true,
       "下一阵：让好汉早些上阵，守住中列主帅才安全。"},
      {"unblooded", false, "leader", unblooded, {}, {}, false, "武松没出手就倒了：上阵前先看谁够得着他。"},
      {"few orders", false, "leader", few_orders, {}, {}, false, "晁盖只发了 2 道将令：每回合一道" + free_order + "。"},
      {"captured",
       false,
       "leader",
       BattleReview{},
       {},
       {"wusong"},
       false,
       "下一阵：体力不足的好汉别应斗将，输了会被**活捉**。"},
      {"unspent", false, "leader", idle, {}, {}, false, "平均每回合剩 3 令：技能和将令都花令。"},
      {"unspent rounds half up", false, "leader", idle_odd, {}, {}, false, "平均每回合剩 2 令：技能和将令都花令。"},
      {"fallback", false, "target_defeated", BattleReview{}, {}, {}, false, "下一阵：先用计策和埋伏削弱对方，再交锋。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The reserve is the one part of the side record that varies; the leader set above serves all
    // the rows.
    me.reserve = c.reserve;
    EXPECT_EQ(BattleScreenTestAccess::advice_for(me, c.seen, c.taken, c.grounded, c.reason, c.leader_down), c.advice);
  }
}

TEST_F(ResultsTest, ThePanelsComeInOrderAndTheCampaignIsToldOnce) {
  struct Case {
    const char* why;
    bool won;
    int64_t before;  // 95 rises a level, 260 does not
    std::string drop;
    bool replay;
    std::vector<std::string> panels;  // shown after each press of the way forward
    std::string first_caption;
    int take;  // -1 declines; -2 takes nothing (no spoils)
  };
  // Rows pair a rise or none with spoils or none. A loss or a replay is given a card seed too, so
  // the missing spoils panel is due to the outcome and not to the roll.
  const Case cases[] = {
      {"level-up and spoils", true, 95, "card", false, {"LevelUpPanel", "SpoilsFrame"}, "回山", 0},
      {"spoils only", true, 260, "card", false, {"SpoilsFrame"}, "看战利品", -1},
      {"level-up only", true, 95, "boon", false, {"LevelUpPanel"}, "回山", -2},
      {"neither", true, 260, "boon", false, {}, "回山", -2},
      {"lost with a level-up", false, 95, "card", false, {"LevelUpPanel"}, "重整旗鼓", -2},
      {"won replay", true, 260, "card", true, {}, "回山", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The list is shared by the whole fixture; without this the count of one below would include
    // earlier rows.
    handed.clear();
    BattleScreen& screen =
        ended(c.won, c.before, seed_for(c.drop), Json::object(), false, [&](BattleState& st) { st.replay = c.replay; });
    ASSERT_TRUE(BattleScreenTestAccess::_continue_button(screen).alive());
    // The caption tells where the press leads when spoils come next; with a level-up in between,
    // or nothing to follow, it is the ordinary one, and a defeat has its own.
    EXPECT_EQ(BattleScreenTestAccess::_continue_button(screen)->text(), c.first_caption);
    EXPECT_EQ(panel_shown(screen), "ResultPanel");
    for (const std::string& panel : c.panels) {
      // The way forward is a different button on each panel. In the first row the result's button
      // opens the level-up panel, and that panel's own button then opens the spoils.
      Button* go = BattleScreenTestAccess::_levelup_button(screen).alive() && panel_shown(screen) == "LevelUpPanel"
                       ? BattleScreenTestAccess::_levelup_button(screen).get()
                       : BattleScreenTestAccess::_continue_button(screen).get();
      ASSERT_TRUE(go->press());
      frame();
      EXPECT_EQ(panel_shown(screen), panel);
      EXPECT_TRUE(handed.empty()) << "not yet handed back";
    }
    // No spoils were due, so one more press on whichever panel is up has to leave the battle.
    if (c.take == -2) {
      Button* go = panel_shown(screen) == "LevelUpPanel" ? BattleScreenTestAccess::_levelup_button(screen).get()
                                                         : BattleScreenTestAccess::_continue_button(screen).get();
      go->press();
    } else if (c.take == -1) {
      ASSERT_TRUE(BattleScreenTestAccess::_spoil_leave(screen).alive());
      BattleScreenTestAccess::_spoil_leave(screen)->press();
    } else {
      // Taking a card needs two presses: one picks it, and after a frame the take button hands it
      // over.
      BattleScreenTestAccess::_spoil_cards(screen).at(static_cast<size_t>(c.take))->press();
      frame();
      ASSERT_TRUE(BattleScreenTestAccess::_spoil_take(screen).alive());
      BattleScreenTestAccess::_spoil_take(screen)->press();
    }
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(BattleScreenTestAccess::_left(screen));
    EXPECT_EQ(handed[0].won, c.won);
    const Json& reward = handed[0].reward;
    // A declined offer is still reported: the loot entry is there, marked declined, with empty id
    // and name. Taking a card gives the reverse of all three.
    if (c.won && !c.replay && c.drop == "card") {
      ASSERT_TRUE(reward.contains("loot"));
      const Json& loot = reward["loot"];
      EXPECT_EQ(loot["declined"], c.take < 0);
      EXPECT_EQ(loot["id"].get<std::string>().empty(), c.take < 0);
      EXPECT_EQ(loot["name"].get<std::string>().empty(), c.take < 0);
    }
    if (c.replay || !c.won) {
      // The loot entry may be absent or present with kind "none"; both mean nothing was won, and a
      // missing kind is read as none.
      EXPECT_FALSE(reward.contains("loot") && reward["loot"].value("kind", "none") != "none");
    }
    // Presses after leaving change nothing.
    screen.result_pressed();
    screen.take_spoil(0);
    // The button may already be gone after leaving, so it is pressed only while it lives; the
    // count must stay at one either way.
    if (BattleScreenTestAccess::_continue_button(screen).alive())
      BattleScreenTestAccess::_continue_button(screen)->press();
    EXPECT_EQ(handed.size(), 1u);
  }
}

TEST_F(ResultsTest, TheSelfChecksLoopLeavesOnce) {
  BattleScreen& screen = ended(true, 95, seed_for("card"));
  // Calls the screen's methods without touching a button: result_pressed() until the spoils are
  // up, then take_spoil(). Ten steps are a ceiling against a flow that never leaves.
  for (int step = 0; step < 10 && !BattleScreenTestAccess::_left(screen); ++step) {
    if (BattleScreenTestAccess::_spoils(screen).alive()) {
      screen.take_spoil(0);
    } else {
      screen.result_pressed();
    }
    frame();
  }
  ASSERT_EQ(handed.size(), 1u);
  // An id that is not empty shows that the card was taken and not declined on the way out.
  EXPECT_FALSE(handed[0].reward["loot"]["id"].get<std::string>().empty());
}

TEST_F(ResultsTest, PressesBeforeAResultAndPicksOutsideTheOptionsDoNothing) {
  BattleScreen& screen = make(STAGE, PARTY, 3);
  add(screen, true);
  // With the battle still running, none of these calls may open a result or mark the battle as
  // left.
  screen.result_pressed();
  BattleScreenTestAccess::_pick_spoil(screen, 0);
  screen.take_spoil(0);
  EXPECT_FALSE(BattleScreenTestAccess::_result(screen).exists());
  EXPECT_FALSE(BattleScreenTestAccess::_left(screen));

  // 260 experience gives no level-up, so a single press goes from the result straight to the
  // spoils.
  BattleScreen& won = ended(true, 260, seed_for("card"));
  won.result_pressed();
  ASSERT_TRUE(BattleScreenTestAccess::_spoils(won).alive());
  // Indices below zero and past the last card must leave the pick at -1, which stands for nothing
  // chosen.
  for (int index : {-1, 7, 4}) BattleScreenTestAccess::_pick_spoil(won, index);
  EXPECT_EQ(BattleScreenTestAccess::_spoil_pick(won), -1);
  BattleScreenTestAccess::_pick_spoil(won, 1);
  frame();
  // Picking works as a toggle: the first call selects card 1, the second clears it, and the take
  // button is disabled again with it.
  BattleScreenTestAccess::_pick_spoil(won, 1);
  frame();
  EXPECT_EQ(BattleScreenTestAccess::_spoil_pick(won), -1) << "the same card twice leaves nothing picked";
  EXPECT_TRUE(BattleScreenTestAccess::_spoil_take(won)->disabled());
}

TEST_F(ResultsTest, InstantModeShowsThePanelFinished) {
  // A known treasure gives no note; the campaign's first one adds the tip; every hero benched.
  struct Case {
    const char* why;
    Json pack;
    std::vector<std::string> fielded;
    bool note, tip;
    std::string bench;
  };
  // Asked of the loot rules and not written out, so the known-treasure row stays right if the
  // stage's treasure changes.
  const std::string treasure = Loot::treasure_for(STAGE);
  ASSERT_FALSE(treasure.empty());
  // The note depends on whether this treasure is known, the tip on whether none is known yet: with
  // a different one in the pack the note shows and the tip does not.
  const Case cases[] = {
      {"first treasure, all benched", Json::object(), {}, true, true, "三人都没上阵"},
      {"known treasure", Json{{"known_treasures", Json::array({treasure})}}, PARTY, false, false, ""},
      {"another treasure known", Json{{"known_treasures", Json::array({"xingqi"})}}, {"wusong"}, true, false, "刘唐"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    BattleScreen& screen =
        ended(true, 260, seed_for("boon"), c.pack, false, [&](BattleState& st) { st.fielded = c.fielded; });
    Node* panel = BattleScreenTestAccess::_result(screen)->find("ResultPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(BattleScreenTestAccess::_result_done(screen));
    for (const NodeRef<Control>& row : BattleScreenTestAccess::_result_lines(screen)) EXPECT_TRUE(row->visible());
    for (size_t i = 0; i < 3; ++i) {
      // Same order as the count labels: renown, silver, experience. A figure without a label is
      // skipped.
      const int totals[] = {BattleScreenTestAccess::reward(screen).renown,
                            BattleScreenTestAccess::reward(screen).silver, BattleScreenTestAccess::reward(screen).xp};
      if (Label* count = BattleScreenTestAccess::_count_labels(screen)[i].get()) {
        // The plus sign is added for zero and above; a negative number brings its own minus, so 12
        // reads +12 and -5 reads -5.
        EXPECT_EQ(count->text(), (totals[i] >= 0 ? "+" : "") + std::to_string(totals[i]));
      }
    }
    EXPECT_EQ(panel->find("TreasureReward") != nullptr, c.note);
    EXPECT_EQ(panel->find("FirstTreasureTip") != nullptr, c.tip);
    Label* bench = panel->find_as<Label>("BenchNote");
    EXPECT_EQ(bench != nullptr, !c.bench.empty());
    if (bench) {
      EXPECT_NE(bench->text().find(c.bench), std::string::npos) << bench->text();
      // In no row may this hero be named: he either fought, or all three sat out and the note
      // counts them instead of listing names.
      EXPECT_EQ(bench->text().find("武松"), std::string::npos);
    }
  }
}

TEST_F(ResultsTest, ADefeatAdvisesAndAGuestNeverShowsOnTheBench) {
  BattleScreen& screen = make(STAGE, PARTY, 5);
  // Guests are set before the screen joins the tree, so they are known when the rewards are shared
  // out.
  screen.guests = {"liutang"};
  add(screen, true);
  edit(screen, [](BattleState& st) {
    st.phase = "over";
    st.winner = 1;
    st.reason = "leader";
    st.turn = 8;
    // One hero fought, one is a guest and one sat out, so the bench note has exactly one name to
    // give.
    st.fielded = {"wusong"};
  });
  BattleScreenTestAccess::_after_events(screen);
  Node* panel = BattleScreenTestAccess::_result(screen)->find("ResultPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(BattleScreenTestAccess::_continue_button(screen)->text(), "重整旗鼓");
  EXPECT_NE(panel->find("Advice"), nullptr);
  // A defeat must neither announce spoils nor carry a loot entry in the reward, so nothing can be
  // handed over by mistake.
  EXPECT_FALSE(BattleScreenTestAccess::_spoils_due(screen));
  EXPECT_FALSE(BattleScreenTestAccess::reward(screen).loot.has_value());
  Label* bench = panel->find_as<Label>("BenchNote");
  ASSERT_NE(bench, nullptr);
  EXPECT_NE(bench->text().find("阮小七"), std::string::npos);
  EXPECT_EQ(bench->text().find("刘唐"), std::string::npos) << "a guest gains nothing and is never benched";
  for (const XpRow& row : BattleScreenTestAccess::_xp_rows(screen)) {
    if (row.change.hero != "liutang") continue;
    EXPECT_EQ(row.change.gained, 0);
    EXPECT_EQ(row.level_label->text(), "助战");
  }
}

TEST_F(ResultsTest, TheRevealCountsAndAPressFinishesIt) {
  struct Case {
    const char* why;
    std::vector<std::string> fielded;  // a full party adds the no-wounded line
    bool totals;
  };
  const Case cases[] = {{"two lines count the totals", PARTY, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    BattleScreen& screen =
        ended(true, 95, seed_for("boon"), Json::object(), true, [&](BattleState& st) { st.fielded = c.fielded; });
    ASSERT_FALSE(BattleScreenTestAccess::_result_done(screen));
    ASSERT_GE(BattleScreenTestAccess::reward(screen).lines.size(), 2u);
    EXPECT_NE(BattleScreenTestAccess::_result(screen)->find("TotalsRow"), nullptr);
    // Every line starts hidden and the first is up after 0.6 s, which shows that the reveal runs
    // on the clock and was not skipped.
    for (const NodeRef<Control>& row : BattleScreenTestAccess::_result_lines(screen)) EXPECT_FALSE(row->visible());
    frame(0.6);
    EXPECT_TRUE(BattleScreenTestAccess::_result_lines(screen).front()->visible());
    // A press during the reveal only finishes it; the next moves on.
    BattleScreenTestAccess::_continue_button(screen)->press();
    EXPECT_TRUE(BattleScreenTestAccess::_result_done(screen));
    for (const NodeRef<Control>& row : BattleScreenTestAccess::_result_lines(screen)) EXPECT_TRUE(row->visible());
    // Index 2 is experience. A press in the middle of the count must leave the final total, not
    // the figure reached so far.
    EXPECT_EQ(BattleScreenTestAccess::_count_labels(screen)[2]->text(),
              "+" + std::to_string(BattleScreenTestAccess::reward(screen).xp));
    int rings = 0;
    // Adds one for each row that has a ring. All three heroes start at 95 and rise, so finishing
    // early must still give every one of them theirs.
    for (const XpRow& row : BattleScreenTestAccess::_xp_rows(screen)) rings += row.ring.exists();
    EXPECT_EQ(rings, 3) << "every risen hero has one ring";
    // The press was used up by finishing the reveal; had it also moved on, a win with no spoils
    // could end too soon.
    EXPECT_TRUE(handed.empty());
  }
}

TEST_F(ResultsTest, OneRewardLineCountsItself) {
  // A wounded hero drops the no-wounded line and a hurt leader the unhurt one: one line left.
  BattleScreen& screen = ended(true, 260, seed_for("boon"), Json::object(), true, [](BattleState& st) {
    st.sides[0].wounded = {"liutang"};
    // One hit point left makes our leader count as hurt, which takes away the reward line for an
    // unhurt one.
    for (auto& [uid, unit] : st.units)
      if (unit.side == 0 && unit.kind == "leader") unit.hp = 1;
  });
  ASSERT_EQ(BattleScreenTestAccess::reward(screen).lines.size(), 1u);
  EXPECT_EQ(BattleScreenTestAccess::_result(screen)->find("TotalsRow"), nullptr);
  Control* line = BattleScreenTestAccess::_result_lines(screen).front().get();
  ASSERT_NE(line, nullptr);
  // With a single line there is no totals row, so the counter has to run on that line's own label;
  // comparing pointers proves it is the same widget.
  EXPECT_EQ(BattleScreenTestAccess::_count_labels(screen)[0].get(), line->find("Count_renown"));
  // No press here: the reveal has to reach its end by frames alone.
  for (int i = 0; i < 240; ++i) frame();
  EXPECT_TRUE(BattleScreenTestAccess::_result_done(screen));
  EXPECT_EQ(BattleScreenTestAccess::_count_labels(screen)[0]->text(),
            "+" + std::to_string(BattleScreenTestAccess::reward(screen).renown));
}

TEST_F(ResultsTest, AHeroRisingTwoLevelsGetsOneRingAndOneSetOfArrows) {
  BattleScreen& screen = ended(true, 95, seed_for("boon"), Json::object(), true);
  ASSERT_FALSE(BattleScreenTestAccess::_xp_rows(screen).empty());
  XpRow& row = BattleScreenTestAccess::_xp_rows(screen).front();
  // Changed through the reference before any filling, so the first hero's bar runs from 95 to 460
  // and crosses several levels.
  row.change.xp_after = 460;  // from level 1 to 4
  // Three growing fractions of the same fill. Levels are passed in different calls, so the mark
  // that a hero already has his effect must last from one call to the next.
  for (double p : {0.3, 0.6, 1.0}) BattleScreenTestAccess::_fill_xp(screen, p, true);
  EXPECT_EQ(row.shown_level, 4);
  int rings = 0;
  // Counts nodes tagged as arrows over all heroes. Three means one set apiece; a set per level
  // passed would give more, as the first hero gains three levels.
  for (const auto& child : BattleScreenTestAccess::_result(screen)->children())
    rings += child->has_tag("arrows") ? 1 : 0;
  EXPECT_EQ(rings, 3) << "one set of arrows per risen hero";
}

TEST_F(ResultsTest, ChangeCellsWrapAndTheTopLevelSaysSo) {
  const std::vector<Growth::StatChangeRow> changes = {
      {"体力", "30", "33"}, {"防", "12", "13"}, {"攻击", "+3", "+4"}, {"伤害", "+1", "+2"}, {"治疗", "20%", "25%"}};
  // Lays the cells out in a width of 232; x and line are the cell's place, and a cell that would
  // cross the edge moves to the next line.
  const std::vector<ChangeCell> cells = BattleScreenTestAccess::_change_cells(changes, 232);
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells.front().x, 0);
  int lines = 1;
  for (size_t i = 1; i < cells.size(); ++i) {
    // Half a pixel of slack for float widths. A cell that begins a new line must also start again
    // at x 0.
    EXPECT_LE(cells[i].x + cells[i].width, 232 + 0.5f);
    if (cells[i].line != cells[i - 1].line) {
      EXPECT_EQ(cells[i].x, 0);
      ++lines;
    }
  }
  EXPECT_GE(lines, 2) << "five cells do not fit one line of 232 px";
  EXPECT_EQ(BattleScreenTestAccess::_change_cells(changes, 20).back().line, 4) << "one cell a line when nothing fits";

  // From 2690 the win lifts all three heroes to the top level, so every row must say so instead of
  // naming a next level.
  BattleScreen& screen = ended(true, 2690, seed_for("boon"));
  screen.result_pressed();
  ASSERT_TRUE(BattleScreenTestAccess::_levelup(screen).alive());
  int top = 0;
  for (const LevelUpRow& record : BattleScreenTestAccess::_levelup_rows(screen)) {
    Label* next = record.row->find_as<Label>("NextLevel");
    ASSERT_NE(next, nullptr);
    top += next->text() == "已到最高级";
  }
  EXPECT_EQ(top, 3);
}

TEST_F(ResultsTest, ThreeRisenHeroesWithAHealerStayOnScreen) {
  // A different party from the shared one, so the state is written out here and ended() is not
  // used. Three risen heroes make the tallest level-up panel of these tests.
  const std::vector<std::string> party = {"andaoquan", "wusong", "liutang"};
  BattleScreen& screen = make(STAGE, party, seed_for("boon"));
  for (const std::string& hero : party) BattleScreenTestAccess::xp(screen)[hero] = 95;
  add(screen, true);
  edit(screen, [&](BattleState& st) {
    st.phase = "over";
    st.winner = 0;
    st.reason = "leader";
    st.turn = 8;
    st.fielded = party;
  });
  BattleScreenTestAccess::_after_events(screen);
  screen.result_pressed();
  ASSERT_TRUE(BattleScreenTestAccess::_levelup(screen).alive());
  ASSERT_EQ(BattleScreenTestAccess::_levelup_rows(screen).size(), 3u);
  const Rect2 panel = BattleScreenTestAccess::_levelup(screen)->global_rect();
  // The panel has to lie between 0 and 360 from top to bottom, since it grows with its rows.
  EXPECT_GE(panel.y, 0);
  EXPECT_LE(panel.bottom(), 360);
  for (const LevelUpRow& record : BattleScreenTestAccess::_levelup_rows(screen)) {
    // Rows may touch the button but not run under it, which would hide text and catch presses.
    EXPECT_LE(record.row->global_rect().bottom(), BattleScreenTestAccess::_levelup_button(screen)->global_rect().y);
    for (const auto& child : record.row->children())
      if (child->name() == "Change") {
        // The casts rely on children named "Change" being labels; the name check just before is
        // what guards them.
        const Rect2 cell = static_cast<const Control&>(*child).global_rect();
        EXPECT_LE(cell.right(), panel.right()) << static_cast<const Label&>(*child).text();
      }
  }
}

TEST_F(ResultsTest, ADefeatIsToldPlainlyEachFigureBesideItsWordAndTheWoundedDimmed) {
  // Chinese goes first because nothing in the loop switches back after english().
  for (const bool in_english : {false, true}) {
    SCOPED_TRACE(in_english ? "English" : "Chinese");
    if (in_english) english();
    BattleScreen& screen = ended(false, 260, 3, Json::object(), false, [](BattleState& st) {
      st.sides[0].wounded = {"liutang"};
      // The enemy side's captured list holds our hero, so one hero is wounded and another taken,
      // and both faces should be dimmed.
      st.sides[1].captured = {"ruanxiaoqi"};
    });
    Node* panel = BattleScreenTestAccess::_result(screen)->find("ResultPanel");
    ASSERT_NE(panel, nullptr);
    // The account of a lost battle claims no win.
    const std::string how = panel->find_as<Label>("ResultHow")->text();
    if (in_english) {
      // Turns count both sides: the state ends at turn 8, which is told as 4 rounds.
      EXPECT_NE(how.find("Fought 4 rounds"), std::string::npos) << how;
      EXPECT_EQ(how.find("Won"), std::string::npos) << how;
    } else {
      EXPECT_NE(how.find("打了 4 回合"), std::string::npos) << how;
    }
    // Every figure stands nearer its own word than the next column's.
    const char* keys[] = {"renown", "silver", "xp"};
    int rows = 0;
    for (const NodeRef<Control>& row : BattleScreenTestAccess::_result_lines(screen)) {
      for (int i = 0; i < 3; ++i) {
        auto* count = row->find_as<Label>(std::string("Count_") + keys[i], false);
        auto* word = row->find_as<Label>(std::string("Word_") + keys[i], false);
        // A line need not carry all three figures; columns it lacks are passed over.
        if (!count || !word) continue;
        const float width = static_cast<float>(UiKit::text_width(count->text()));
        const Rect2 box = count->rect();
        // The label box can be wider than its text. Right-aligned in a box from 100 to 140, a
        // figure 18 wide begins at 122, and that is the point to measure from.
        const float left = count->h_align() == HAlign::right ? box.right() - width : box.x;
        // Gap between the end of the word and the start of its figure: a word ending at 104 before
        // a figure at 122 gives 18. A negative gap would mean they overlap.
        const float own = left - (word->rect().x + static_cast<float>(UiKit::text_width(word->text())));
        EXPECT_GE(own, 0) << keys[i];
        for (int j = i + 1; j < 3; ++j)
          if (auto* next = row->find_as<Label>(std::string("Word_") + keys[j], false)) {
            // The figure's distance to the following word must be larger. If it ends at 140 and
            // the next word starts at 170, that is 30 against 18. The loop stops at the nearest
            // column present.
            EXPECT_LT(own, next->rect().x - (left + width)) << keys[i] << " is nearer " << keys[j];
            break;
          }
        ++rows;
      }
    }
    // Guards against passing with nothing measured, should the labels be renamed and every figure
    // skipped.
    EXPECT_GT(rows, 0) << "figures to place";
    // The wounded and the captured faces are dimmed whole, ground and edge with the portrait; the
    // others not.
    int faces = 0, dimmed = 0;
    for (Node* node : panel->children_named("Face")) {
      auto* face = dynamic_cast<Control*>(node);
      ASSERT_NE(face, nullptr);
      ++faces;
      // Reads the tint of the whole face control, not of the portrait inside it, so its ground and
      // edge are covered too. Two of the three heroes were lost or hurt.
      dimmed += face->modulate().r < 0.9f ? 1 : 0;
    }
    EXPECT_EQ(faces, 3);
    EXPECT_EQ(dimmed, 2);
  }
}

TEST_F(ResultsTest, APressInTheRevealsFirstMomentsLeavesTheTitlesAtTheirSize) {
  BattleScreen& screen = ended(true, 95, seed_for("boon"), Json::object(), true);
  // The second half needs a level-up panel, so at least one hero must have risen.
  ASSERT_FALSE(BattleScreenTestAccess::_level_ups(screen).empty());
  auto* verdict = BattleScreenTestAccess::_result(screen)->find_as<Control>("Verdict");
  ASSERT_NE(verdict, nullptr);
  frame(0.1);
  // The title shrinks to scale 2. Being still above 2.05 shows that the press really comes in the
  // middle of the animation, without which the test would prove nothing.
  ASSERT_GT(verdict->scale().x, 2.05f) << "still shrinking";
  BattleScreenTestAccess::_continue_button(screen)->press();
  frame(0.5);
  // Half a second later the scale must be exactly 2: neither frozen where the press caught it nor
  // moved again by an animation left running.
  EXPECT_EQ(verdict->scale(), (Vec2{2, 2}));
  BattleScreenTestAccess::_continue_button(screen)->press();  // on to the level-up panel
  ASSERT_TRUE(BattleScreenTestAccess::_levelup(screen).alive());
  auto* title = BattleScreenTestAccess::_levelup(screen)->find_as<Control>("LevelUpTitle");
  ASSERT_NE(title, nullptr);
  frame(0.1);
  ASSERT_GT(title->scale().x, 2.05f);
  // The same early press on the second panel. The title is read again afterwards, so the press
  // must finish the entrance and leave the panel standing.
  BattleScreenTestAccess::_levelup_button(screen)->press();
  frame(0.5);
  EXPECT_EQ(title->scale(), (Vec2{2, 2}));
}

}  // namespace
