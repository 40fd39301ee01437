// The battle screen's log: names frozen before a command, entries kept and re-worded, what
// waits for the journal, the log page's fit, and a journal that replays to the same battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/files.h"
#include "platform/base/text_util.h"
#include "screen_fixture.h"
#include "ui/battle_report/report.h"
#include "ui/battle_screen/battle_screen_test_access.h"
#include "ui/journal/journal.h"
#include "ui/text_layout.h"

namespace {

// The battles of these tests are all fought with this party of three, so a test picks its battle
// by the encounter and the seed.
const std::vector<std::string> PARTY = {"wusong", "chaijin", "ruanxiaoqi"};

class LogTest : public ScreenTest {
 protected:
  // The tests name encounters and heroes of the real content, such as taohuacun and chaijin, so
  // they need the shipped data.
  bool shipped_data() const override { return true; }
  BattleScreen& stage(const std::string& encounter = "taohuacun", int64_t seed = 7) {
    return make(encounter, PARTY, seed);
  }
  // One step as the self-check takes it.
  static void step(BattleScreen& screen) {
    if (screen.engine().state().active == 0) {
      BattleScreenTestAccess::busy(screen) = false;
      screen.issue(screen.ai_choice(0));
    } else {
      screen.enemy_step();
    }
  }
  // Plays a driven battle to its end (or a step cap).
  void play_out(BattleScreen& screen, int cap = 600) {
    screen.end_turn();
    frame();
    for (int n = 0; n < cap && screen.engine().state().phase != "over"; ++n) {
      step(screen);
      frame();
    }
  }
  // The dotted path reaches into the entry, so "event.e" is the field e of the object event.
  static std::vector<std::string> kinds(const std::vector<Json>& entries) {
    std::vector<std::string> out;
    for (const Json& entry : entries) out.push_back(json::str(entry, "event.e"));
    return out;
  }
  // This builds a path and creates nothing, so the tests can ask whether the screen made the
  // folder.
  std::filesystem::path journals() const { return package.user / "logs" / "battles"; }
};

TEST_F(LogTest, AWholeBattleNamesEveryoneEvenTheFallen) {
  BattleScreen& screen = add(stage(), true);
  play_out(screen);
  ASSERT_EQ(screen.engine().state().phase, "over");
  EXPECT_GE(BattleScreenTestAccess::log_lines(screen).size(), 10u);
  bool fell = false;
  // An entry carries its own actors, keyed by uid as text. That is what lets a fallen piece keep
  // its name: the last check of the loop shows that the engine no longer knows the uid.
  for (const Json& entry : BattleScreenTestAccess::_report_events(screen)) {
    if (json::str(entry, "event.e") != "defeat") continue;
    fell = true;
    const std::string uid = std::to_string(json::integer(entry, "event.unit"));
    // "?" is the name given to a uid nobody knows, so it must not turn up for someone who fell.
    EXPECT_NE(json::str(entry, "actors." + uid + ".source"), "?");
    if (json::str(entry, "event.kind") == "hero") {
      EXPECT_EQ(json::str(entry, "actors." + uid + ".id"), "D:heroes:" + json::str(entry, "event.id") + ":name");
    }
    EXPECT_EQ(screen.engine().find_unit(std::stoi(uid)), nullptr);
  }
  // Without this the test would pass on a battle with no defeat in it, having checked no names.
  EXPECT_TRUE(fell) << "the battle should see someone fall";
  for (const std::string& line : BattleScreenTestAccess::log_lines(screen))
    EXPECT_EQ(line.find('?'), std::string::npos) << line;
}

TEST_F(LogTest, ASilentEventLeavesNoTrace) {
  BattleScreen& screen = stage();
  const auto lines = BattleScreenTestAccess::log_lines(screen);
  const auto kept = BattleScreenTestAccess::_report_events(screen).size();
  const auto waiting = BattleScreenTestAccess::_unsaved_report(screen).size();
  // Neither event has words for the log. The lines, the kept entries and the entries waiting for
  // the journal must all stay as they were.
  BattleScreenTestAccess::_note_events(
      screen, std::vector<BattleEvent>{make_event("draw", {{"side", 0}, {"uid", 1}, {"card", "louluo"}}),
                                       make_event("turn_end", {{"side", 0}})});
  EXPECT_EQ(BattleScreenTestAccess::log_lines(screen), lines);
  EXPECT_EQ(BattleScreenTestAccess::_report_events(screen).size(), kept);
  EXPECT_EQ(BattleScreenTestAccess::_unsaved_report(screen).size(), waiting);
}

TEST_F(LogTest, SeventyEntriesSwitchedToEnglishKeepTheNewestSixty) {
  BattleScreen& screen = stage();
  // A new screen already holds entries from its opening. They are cleared so that the seventy
  // below are the whole log.
  BattleScreenTestAccess::log_lines(screen).clear();
  BattleScreenTestAccess::_report_events(screen).clear();
  // Of 70 entries the first 10 go, so number 11 becomes the oldest. Its event has turn 2 × 11 =
  // 22, shown as round 22 / 2 = 11, and side 11 % 2 = 1, the other side. This is the first line
  // expected in both languages.
  for (int turn = 1; turn <= 70; ++turn)
    BattleScreenTestAccess::_add_report(screen,
                                        Json{{"event", {{"e", "turn_start"}, {"side", turn % 2}, {"turn", 2 * turn}}}});
  ASSERT_EQ(BattleScreenTestAccess::log_lines(screen).size(), 60u);
  const auto chinese = BattleScreenTestAccess::log_lines(screen);
  EXPECT_EQ(chinese.front(), "—— 第 11 回合 · 对方 ——");
  english();
  BattleScreenTestAccess::_refresh_report_language(screen);
  ASSERT_EQ(BattleScreenTestAccess::log_lines(screen).size(), 60u);
  EXPECT_EQ(BattleScreenTestAccess::log_lines(screen).front(), "—— Round 11 · Theirs ——");
  for (const std::string& line : BattleScreenTestAccess::log_lines(screen))
    EXPECT_FALSE(utf8_text::has_han(line)) << line;
  ASSERT_EQ(GameText::remember("zh_CN"), LanguageError::ok);
  BattleScreenTestAccess::_refresh_report_language(screen);
  // Switching back must give the very same lines, which holds when they are worded from the kept
  // entries and not from the English text.
  EXPECT_EQ(BattleScreenTestAccess::log_lines(screen), chinese);
}

TEST_F(LogTest, ALanguageSwitchReWordsTheDiceLine) {
  BattleScreen& screen = add(stage(), true);
  play_out(screen, 40);
  // The forty steps must have rolled dice at least once, or there would be no line to word again.
  ASSERT_FALSE(BattleScreenTestAccess::_last_roll(screen).empty());
  const std::string chinese = BattleScreenTestAccess::dice_text(screen);
  english();
  BattleScreenTestAccess::_refresh_report_language(screen);
  EXPECT_FALSE(BattleScreenTestAccess::dice_text(screen).empty());
  EXPECT_NE(BattleScreenTestAccess::dice_text(screen), chinese);
  EXPECT_FALSE(utf8_text::has_han(BattleScreenTestAccess::dice_text(screen)))
      << BattleScreenTestAccess::dice_text(screen);
}

TEST_F(LogTest, WithoutAFolderOnlyTheOpeningAndStartEventsWait) {
  BattleScreen& screen = add(stage(), true);
  const auto waiting = kinds(BattleScreenTestAccess::_unsaved_report(screen));
  ASSERT_FALSE(waiting.empty());
  EXPECT_EQ(waiting.front(), "opening");
  screen.end_turn();
  for (int n = 0; n < 6; ++n) step(screen);
  // Later events join the log but not the queue for the journal, which stays as it was at the
  // start. Without a folder nothing would ever empty that queue, and it would grow with the
  // battle.
  EXPECT_EQ(kinds(BattleScreenTestAccess::_unsaved_report(screen)), waiting);
  EXPECT_GT(BattleScreenTestAccess::_report_events(screen).size(), waiting.size());
  EXPECT_FALSE(std::filesystem::exists(journals()));
}

TEST_F(LogTest, ADrillKeepsNothingForAJournalAndWritesNone) {
  BattleScreen& screen = make("xiaochang", PARTY, 16);
  EXPECT_TRUE(BattleScreenTestAccess::_unsaved_report(screen).empty());
  EXPECT_FALSE(BattleScreenTestAccess::_report_events(screen).empty());
  // A folder is named on purpose: it is the drill that keeps the journal away, not the lack of a
  // place to write. The log's own entries are still kept.
  screen.journal_folder = journals().string();
  add(screen, true);
  BattleScreenTestAccess::_journal_step(screen);
  EXPECT_TRUE(BattleScreenTestAccess::_unsaved_report(screen).empty());
  EXPECT_FALSE(BattleScreenTestAccess::_journal(screen));
  EXPECT_FALSE(std::filesystem::exists(journals()));
}

TEST_F(LogTest, AJournalThatCannotOpenKeepsNothingWaiting) {
  BattleScreen& screen = stage();
  std::filesystem::create_directories(package.user / "logs");
  // A plain file stands at the path of the folder, so the folder cannot be made and the journal
  // cannot open its file.
  ASSERT_TRUE(files::write(journals(), "a file where the folder should be"));
  screen.journal_folder = journals().string();
  add(screen, true);
  screen.end_turn();
  // Unlike in the drill, the journal object exists and just has no file. The waiting entries are
  // dropped all the same, both at once and after a further step, so they do not pile up.
  ASSERT_TRUE(BattleScreenTestAccess::_journal(screen));
  EXPECT_FALSE(BattleScreenTestAccess::_journal(screen)->has_file());
  EXPECT_TRUE(BattleScreenTestAccess::_unsaved_report(screen).empty());
  step(screen);
  EXPECT_TRUE(BattleScreenTestAccess::_unsaved_report(screen).empty());
}

// A substitute duellist's uid: 900000 and up, never on the board.
constexpr int CHAMPION = 900003;

TEST_F(LogTest, AReserveChampionOfTheParleyIsNamed) {
  BattleScreen& screen = stage();
  ScreenTest::edit(screen, [](BattleState& state) {
    UnitRecord champion;
    champion.uid = CHAMPION;
    champion.kind = "hero";
    champion.id = "chaijin";
    champion.name = "柴进";
    champion.stand_in = true;
    state.parley = ParleyState{};
    state.parley->stand_ins[0] = champion;
  });
  BattleScreenTestAccess::_remember_names(screen);
  const Json actor = screen._report_actor(CHAMPION);
  EXPECT_EQ(actor["source"], "柴进");
  EXPECT_EQ(actor["id"], "D:heroes:chaijin:name");
  EXPECT_EQ(BattleScreenTestAccess::_name(screen, CHAMPION), "柴进");
  // An unknown uid gives "?", while -1 has a meaning of its own and stands for the leader.
  EXPECT_EQ(BattleScreenTestAccess::_name(screen, 424242), "?");
  EXPECT_EQ(BattleScreenTestAccess::_name(screen, -1), "主帅");
}

TEST_F(LogTest, ALeaderUnderItsShortNameIsWordedByItsChinese) {
  BattleScreen& screen = stage();
  const UnitRecord* leader = screen.engine().leader_unit(1);
  ASSERT_TRUE(leader);
  const LeaderDef& record = Content::leaders().get(leader->id);
  ASSERT_NE(leader->name, record.name) << "the stage's leader should stand under a short name";
  BattleScreenTestAccess::_remember_names(screen);
  // The remembered id would lead to the record's full name. As this leader goes by a shorter one,
  // no id is kept, the entry carries an empty id, and the wording falls back on the Chinese name
  // itself.
  EXPECT_EQ(BattleScreenTestAccess::_actor_ids(screen).count(leader->uid), 0u);
  const Json entry = Report::capture(make_event("shield", {{"unit", leader->uid}}), screen);
  EXPECT_EQ(entry["actors"][std::to_string(leader->uid)]["id"], "");
  english();
  const ReportLines worded = Report::render(entry);
  ASSERT_EQ(worded.lines.size(), 1u);
  const std::string english_short = GameText::data_value(leader->name);
  // A missing translation would hand the Chinese name back, and the search below would then prove
  // little.
  EXPECT_NE(english_short, leader->name);
  EXPECT_NE(worded.lines[0].find(english_short), std::string::npos) << worded.lines[0];
  EXPECT_FALSE(utf8_text::has_han(worded.lines[0])) << worded.lines[0];
}

TEST_F(LogTest, TheLogPageFitsAboveTheInfoFrame) {
  BattleScreen& screen = add(stage(), true);
  frame();
  for (int n = 0; n < 9; ++n) BattleScreenTestAccess::log_lines(screen).push_back("第" + std::to_string(n) + "行");
  struct Case {
    float top;
    int lines;
  } cases[] = {{156, 7}, {100, 4}, {48, 1}, {47, 0}, {400, 7}, {-20, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    BattleScreenTestAccess::_fit_log(screen, c.top);
    ASSERT_TRUE(BattleScreenTestAccess::_log_label(screen).alive());
    const std::string text = BattleScreenTestAccess::_log_label(screen)->text();
    // The empty text is counted as 0 by hand, so the result does not hang on how split_lines
    // treats it.
    EXPECT_EQ(text.empty() ? 0 : static_cast<int>(split_lines(text).size()), c.lines);
    if (c.lines > 0) {
      // When there is less room the older lines go, and the newest stays at the bottom.
      EXPECT_EQ(split_lines(text).back(), "第8行");
    }
    EXPECT_FLOAT_EQ(BattleScreenTestAccess::_log_label(screen)->size().y, c.lines * 17.0f);
    EXPECT_EQ(BattleScreenTestAccess::_log_heading(screen)->visible(), c.lines > 0);
    EXPECT_EQ(BattleScreenTestAccess::_log_rule(screen)->visible(), c.lines > 0);
    EXPECT_EQ(BattleScreenTestAccess::_log_frame(screen)->visible(), c.lines > 0);
    // The frame's height follows the top and is held between 0 and 150. It is set even when the
    // frame is hidden: at 47 it is 48 high and not visible.
    EXPECT_FLOAT_EQ(BattleScreenTestAccess::_log_frame(screen)->size().y, std::clamp(c.top + 1, 0.0f, 150.0f));
  }
}

TEST_F(LogTest, ALineWiderThanThePageTakesTwoLinesInEitherLanguage) {
  BattleScreen& screen = stage();
  english();
  // A line between one and two page widths.
  std::string long_line = "The long line";
  while (UiKit::text_width(long_line + " runs on") <= 270) long_line += " runs on";
  ASSERT_GT(UiKit::text_width(long_line), 170);
  BattleScreenTestAccess::log_lines(screen) = {"First line", "Second line", long_line};
  // Three lines are asked for. The long one takes two of them, the second entry takes the third,
  // and the first entry no longer fits.
  const auto shown = split_lines(BattleScreenTestAccess::_visible_log(screen, 3, 170));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "Second line");
  // The space at the break belongs to neither half, so it is put back for the comparison. The
  // Chinese line further down breaks without a space and is joined directly.
  EXPECT_EQ(shown[1] + " " + shown[2], long_line);
  for (const std::string& line : shown) EXPECT_LE(UiKit::text_width(line), 170) << line;
  EXPECT_EQ(BattleScreenTestAccess::_visible_log(screen, 0, 170), "");
  ASSERT_EQ(GameText::remember("zh_CN"), LanguageError::ok);
  // In Chinese the page wraps the same way: its two lines are the long line's two.
  EXPECT_EQ(split_lines(BattleScreenTestAccess::_visible_log(screen, 2, 170)),
            (std::vector<std::string>{shown[1], shown[2]}));
  // A Chinese line wraps too, its hanging comma inside the page.
  const std::string chinese = "兵刃击中脚下虚浮之敌，多削一成架势，再打一下就破势";
  ASSERT_GT(UiKit::text_width(chinese), 170);
  BattleScreenTestAccess::log_lines(screen) = {chinese};
  const auto wrapped = split_lines(BattleScreenTestAccess::_visible_log(screen, 3, 170));
  ASSERT_EQ(wrapped.size(), 2u);
  EXPECT_EQ(wrapped[0] + wrapped[1], chinese);
  for (const std::string& line : wrapped) EXPECT_LE(UiKit::text_width(line), 170) << line;
}

// ---- the journal of a whole battle -------------------------------------------------------

class JournalReplayTest : public LogTest, public ::testing::WithParamInterface<int64_t> {};

TEST_P(JournalReplayTest, TheJournalReplaysToTheScreensBattle) {
  BattleScreen& screen = stage("taohuacun", GetParam());
  screen.journal_folder = journals().string();
  add(screen, true);
  screen.end_turn();
  // One refused command of the player's own, journalled between the steps.
  for (int n = 0; n < 200 && screen.engine().state().active != 0; ++n) step(screen);
  BattleScreenTestAccess::busy(screen) = false;
  // No piece has either of these uids, so the engine turns the command down. The journal notes it,
  // but the battle's own record must not count it.
  screen.issue(Json{{"kind", "attack"}, {"unit", 999}, {"target", 998}});
  play_out(screen);
  ASSERT_TRUE(BattleScreenTestAccess::_journal(screen) && BattleScreenTestAccess::_journal(screen)->has_file());
  const auto lines = files::read_lines(BattleScreenTestAccess::_journal(screen)->path());
  ASSERT_GE(lines.size(), 2u);
  std::vector<Json> records;
  for (const std::string& text : lines) {
    auto value = json::parse(text);
    ASSERT_TRUE(value) << text;
    records.push_back(*value);
  }
  // The first line holds what the battle was started from. Its command lists are emptied and
  // filled again from the later lines, so the replay rests on what was written step by step.
  Json record = records[0]["record"];
  record["commands"] = Json::array();
  record["at"] = Json::array();
  int refusals = 0;
  int64_t next = 0;
  for (size_t i = 1; i < records.size(); ++i) {
    const Json& line = records[i];
    // A refusal is counted and passed over before n is read, because it takes no number and
    // changed nothing in the battle. The line that marks the end is passed over as well.
    if (line.contains("refused")) {
      ++refusals;
      continue;
    }
    if (line.contains("over")) continue;
    ASSERT_EQ(json::integer(line, "n"), next) << "no gaps";
    // The engine notes turn, side and phase for each command, in that order. The line must agree
    // with the entry of the same number.
    const Json& at = screen.engine().record().at[static_cast<size_t>(next)];
    EXPECT_EQ(line["turn"], at[0]);
    EXPECT_EQ(line["side"], at[1]);
    EXPECT_EQ(line["phase"], at[2]);
    record["commands"].push_back(line["cmd"]);
    ++next;
  }
  EXPECT_EQ(refusals, 1);
  // As n started from 0 and had no gaps, next is now the number of commands read. This comparison
  // finds commands missing at the end, which the loop cannot notice.
  EXPECT_EQ(static_cast<size_t>(next), screen.engine().record().commands.size());
  const auto replayed = Battle::replay(record);
  ASSERT_TRUE(replayed);
  // Comparing the whole state catches any difference the replay ran into, not just a different
  // winner.
  EXPECT_EQ(replayed->state(), screen.engine().state());
  // The first step carries the opening.
  EXPECT_EQ(json::str(records[1], "events.0.event.e"), "opening");
}

// The seeds give three separate battles, each reported as a test of its own.
INSTANTIATE_TEST_SUITE_P(Seeds, JournalReplayTest, ::testing::Values(3, 11, 29));

}  // namespace
