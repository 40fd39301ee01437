// The battle journal: file names, the head, step, refusal and end lines, the folder's trim, and
// every failure that must leave the battle alone.
#include "ui/journal/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "test_paths.h"
#include "ui/battle_report/report_fixture.h"

namespace fs = std::filesystem;

namespace {

// Runs Journal::Writer over a real battle and reads its files back as lines of JSON. Opening names
// the file after the clock and the encounter and writes the head; each step, refusal and close
// then adds to the same file. The fixture fixes the clock, the battle's seed and the folder, so
// names and contents can be compared exactly, and it collects what is logged as errors. Most tests
// go through open, a mulligan and a step in that order; the rest damage or crowd the folder to see
// what the writer does.
const LocalDateTime NOON = {2026, 3, 7, 12, 5, 9};

std::vector<Json> lines_of(const fs::path& path) {
  std::vector<Json> out;
  for (const std::string& text : files::read_lines(path)) {
    auto value = json::parse(text);
    EXPECT_TRUE(value) << text;
    // A line that does not parse fails the test and is left out, so the counts checked by callers
    // come out short as well.
    if (value) out.push_back(*value);
  }
  return out;
}

// Passed to the writer as the maker of each step's context. It returns just the command's kind,
// enough to show that the writer called it with the right command.
Json context_of(const Command& command) { return Json{{"kind", json::str(command, "kind")}}; }

class JournalTest : public ShippedGameTest {
 protected:
  void SetUp() override {
    ShippedGameTest::SetUp();
    // Named but not created, so the tests can tell whether the writer makes the folder itself.
    folder_ = root_ / "journals";
    at_ = NOON;
    // The local time is read from at_ whenever the clock is asked. Both this and the log capture
    // hold the fixture's address, so TearDown must remove them.
    Clock::set_fake([] { return int64_t{0}; }, [this] { return at_; });
    Log::set_capture([this](Log::Channel channel, std::string_view line) {
      if (channel == Log::Channel::error) errors_.emplace_back(line);
    });
    // The last argument is the seed, which the head line is expected to repeat.
    ASSERT_TRUE(battle_.start("xiaochang", {"wusong", "chaijin", "andaoquan"}, 5));
  }
  void TearDown() override {
    Clock::set_fake({}, {});
    Log::set_capture({});
    ShippedGameTest::TearDown();
  }
  // Plays the battle's first command, naming no cards. A failed ASSERT leaves only this helper;
  // the calling test goes on.
  void mulligan() {
    ApplyResult result = battle_.apply(Json{{"kind", "mulligan"}, {"cards", Json::array()}});
    ASSERT_TRUE(result.ok) << result.error;
  }
  // A file of another time in the folder, with some text.
  fs::path old_file(const std::string& name) {
    fs::create_directories(folder_);
    EXPECT_TRUE(files::write(folder_ / name, "{}\n"));
    return folder_ / name;
  }

  fs::path folder_;
  LocalDateTime at_;
  Battle battle_;
  std::vector<std::string> errors_;
};

// Letters, digits, hyphen and underscore stay, and each other byte becomes an underscore. The two
// Chinese characters take three bytes each in UTF-8, hence six underscores. An empty id gets a
// word of its own, and a long one is cut to 64.
TEST(JournalNames, SafeIdsStayInTheFolder) {
  struct Case {
    std::string id, safe;
  } cases[] = {
      {"xiaochang", "xiaochang"},
      {"", "battle"},
      {"../x", "___x"},
      {"a/b\\c", "a_b_c"},
      {"Stage-2_b", "Stage-2_b"},
      {"梁山", "______"},
      {std::string(80, 'a'), std::string(64, 'a')},
      {"a\nb", "a_b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Journal::safe_id(c.id), c.safe) << c.id;
  // Every part of the time is padded and the largest comes first, so sorting by name also sorts by
  // time. The folder's trim tests build on that.
  EXPECT_EQ(Journal::file_name(NOON, "../x"), "2026-03-07T12.05.09-___x.jsonl");
  EXPECT_EQ(Journal::when_text(NOON), "2026-03-07 12:05:09");
}

TEST_F(JournalTest, AMulliganFirstGivesTheHeadAndAFirstStepWithEveryPendingEntry) {
  Journal::Writer writer;
  ASSERT_TRUE(writer.open(folder_, battle_, "梁中书", "0.1.0"));
  EXPECT_EQ(writer.path(), folder_ / "2026-03-07T12.05.09-xiaochang.jsonl");
  mulligan();
  const std::vector<Json> pending = {Json{{"event", {{"e", "opening"}, {"encounter", "xiaochang"}}}},
                                     Json{{"event", {{"e", "initiative"}}}}};
  // True means a new command was written, and the caller may then drop its pending entries. False
  // tells it to keep them.
  EXPECT_TRUE(writer.step(battle_, pending, context_of));
  // No new command: nothing written, the entries wait.
  EXPECT_FALSE(writer.step(battle_, pending, context_of));
  const auto lines = lines_of(writer.path());
  ASSERT_EQ(lines.size(), 2u);
  const Json& head = lines[0];
  EXPECT_EQ(head["v"], 2);
  EXPECT_EQ(head["game"], "0.1.0");
  EXPECT_EQ(head["when"], "2026-03-07 12:05:09");
  EXPECT_EQ(head["name"], "梁中书");
  EXPECT_EQ(head["record"]["encounter"], "xiaochang");
  EXPECT_EQ(head["record"]["seed"], 5);
  // The commands and their places are left to the step lines, so the head holds only what starts
  // the battle.
  EXPECT_FALSE(head["record"].contains("commands"));
  EXPECT_FALSE(head["record"].contains("at"));
  const Json& step = lines[1];
  EXPECT_EQ(step["n"], 0);
  EXPECT_EQ(step["phase"], "mulligan");
  EXPECT_EQ(step["turn"], 0);
  EXPECT_EQ(step["round"], 0);
  EXPECT_EQ(step["side"], 0);
  EXPECT_EQ(step["cmd"]["kind"], "mulligan");
  EXPECT_EQ(step["context"], Json({{"kind", "mulligan"}}));
  ASSERT_EQ(step["events"].size(), 2u);
  EXPECT_EQ(step["events"][0]["event"]["e"], "opening");
  // Keys sorted on every line.
  const std::string first = files::read_lines(writer.path())[1];
  // rfind from position 0 tests the start of the line; "cmd" sorts before every other key a step
  // has.
  EXPECT_EQ(first.rfind("{\"cmd\":", 0), 0u) << first;
  EXPECT_TRUE(errors_.empty());
}

TEST_F(JournalTest, RefusalsLandBetweenStepsAndAnEmptyReasonWritesNothing) {
  Journal::Writer idle;
  // A writer that was never opened must not even create the folder.
  idle.refused(battle_, "现在不能这样做");  // no file: nothing anywhere
  EXPECT_FALSE(fs::exists(folder_));
  Journal::Writer writer;
  ASSERT_TRUE(writer.open(folder_, battle_, "梁中书", ""));
  mulligan();
  writer.step(battle_, {}, context_of);
  writer.refused(battle_, Json{{"id", "G:src/core/battle:1060:0"}, {"args", Json::array()}});
  // Adds nothing, so the file ends with four lines: head, step, one refusal, step.
  writer.refused(battle_, "");
  ApplyResult next = battle_.apply(battle_.legal_commands().front());
  ASSERT_TRUE(next.ok);
  writer.step(battle_, {}, context_of);
  const auto lines = lines_of(writer.path());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1]["n"], 0);
  EXPECT_EQ(lines[2]["refused"]["id"], "G:src/core/battle:1060:0");
  // Entry 1 belongs to the command applied after the refusal. A refusal does not move the battle
  // on, so both carry the same turn and side.
  EXPECT_EQ(lines[2]["turn"], battle_.record().at[1][0]);
  EXPECT_EQ(lines[2]["side"], battle_.record().at[1][1]);
  EXPECT_EQ(lines[3]["n"], 1);
  EXPECT_EQ(lines[3]["events"], Json::array());
}

TEST_F(JournalTest, TheEndLineKeepsThePlainRewardAndNeverItsLoot) {
  Journal::Writer writer;
  ASSERT_TRUE(writer.open(folder_, battle_, "梁中书", ""));
  BattleReward reward;
  reward.won = true;
  reward.renown = 30;
  reward.silver = 12;
  reward.xp = 40;
  reward.lines.push_back(RewardLine{});
  reward.lines.back().label = "得胜";
  // Filled in on purpose, so that its absence from the end line means something.
  reward.loot = Loot::LootDrop{};
  writer.close(battle_, reward);
  const auto lines = lines_of(writer.path());
  ASSERT_EQ(lines.size(), 2u);
  const Json& end = lines[1];
  EXPECT_EQ(end["over"], true);
  // The battle has hardly begun when the writer closes, so there is no winner, yet the line is
  // still marked as over.
  EXPECT_EQ(end["winner"], -1);
  EXPECT_EQ(end["reward"]["renown"], 30);
  EXPECT_EQ(end["reward"]["silver"], 12);
  EXPECT_EQ(end["reward"]["xp"], 40);
  EXPECT_EQ(end["reward"]["lines"][0]["label"], "得胜");
  EXPECT_FALSE(end["reward"].contains("loot"));
  ASSERT_EQ(end["review"].size(), 2u);
  // Side 1's review must survive the trip through JSON unchanged.
  EXPECT_EQ(review_from_json(end["review"][1]), *battle_.review(1));
}

// The clock stands still, so all three ask for the same name. The later two get a number, and the
// first file keeps its single head line.
TEST_F(JournalTest, TwoOpensInOneSecondMakeTwoFiles) {
  Journal::Writer first, second, third;
  ASSERT_TRUE(first.open(folder_, battle_, "梁中书", ""));
  ASSERT_TRUE(second.open(folder_, battle_, "梁中书", ""));
  ASSERT_TRUE(third.open(folder_, battle_, "梁中书", ""));
  EXPECT_EQ(second.path().filename(), "2026-03-07T12.05.09-xiaochang-2.jsonl");
  EXPECT_EQ(third.path().filename(), "2026-03-07T12.05.09-xiaochang-3.jsonl");
  EXPECT_EQ(lines_of(first.path()).size(), 1u);
  EXPECT_EQ(lines_of(second.path()).size(), 1u);
}

TEST_F(JournalTest, AfterNinetyNineClashesTheOpenFails) {
  fs::create_directories(folder_);
  old_file("2026-03-07T12.05.09-xiaochang.jsonl");
  // The plain name counts as the first, so numbering starts at 2. With every number up to the
  // limit taken, open gives up and overwrites none of them.
  for (int n = 2; n <= Journal::MAX_SUFFIX; ++n)
    old_file("2026-03-07T12.05.09-xiaochang-" + std::to_string(n) + ".jsonl");
  Journal::Writer writer;
  EXPECT_FALSE(writer.open(folder_, battle_, "梁中书", ""));
  EXPECT_FALSE(writer.has_file());
  EXPECT_EQ(files::read(folder_ / "2026-03-07T12.05.09-xiaochang.jsonl"), "{}\n");
}

TEST_F(JournalTest, AFolderBlockedByAFileWritesNothingAndLaterCallsDoNothing) {
  fs::create_directories(root_);
  // A plain file now stands where the folder should be. Its text is compared at the end to show it
  // was left alone.
  ASSERT_TRUE(files::write(folder_, "not a folder"));
  Journal::Writer writer;
  EXPECT_FALSE(writer.open(folder_, battle_, "梁中书", ""));
  EXPECT_TRUE(writer.path().empty());
  mulligan();
  EXPECT_FALSE(writer.step(battle_, {}, context_of));
  writer.refused(battle_, "x");
  writer.close(battle_, BattleReward{});
  EXPECT_EQ(files::read(folder_), "not a folder");
  // Only the failed open is logged; the step, refusal and close after it stay silent.
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(JournalTest, ADeletedJournalStaysGoneAndItsLinesAreLostAlone) {
  Journal::Writer writer;
  ASSERT_TRUE(writer.open(folder_, battle_, "梁中书", ""));
  const fs::path path = writer.path();
  ASSERT_TRUE(fs::remove(path));
  mulligan();
  // The commands are taken though their lines are lost; the error is said once.
  EXPECT_TRUE(writer.step(battle_, {Json{{"event", {{"e", "opening"}}}}}, context_of));
  writer.refused(battle_, "x");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(errors_.size(), 1u);
  // Back again, the next batch is appended and carries only its own command.
  ASSERT_TRUE(files::write(path, ""));
  ASSERT_TRUE(battle_.apply(battle_.legal_commands().front()).ok);
  EXPECT_TRUE(writer.step(battle_, {}, context_of));
  const auto lines = lines_of(path);
  ASSERT_EQ(lines.size(), 1u);
  // Command 0 was lost with the deleted file and is not written again, so the only line is for
  // command 1.
  EXPECT_EQ(lines[0]["n"], 1);
}

TEST_F(JournalTest, TheSixtyFirstJournalDeletesTheOldestAndNothingElse) {
  // Twenty-eight days to a month keep every date valid. With KEEP at 60 the last is 4 March, still
  // earlier than the new journal of 7 March.
  for (int i = 0; i < Journal::KEEP; ++i) old_file(Journal::file_name({2026, 1 + i / 28, 1 + i % 28, 0, 0, 0}, "old"));
  const fs::path notes = old_file("notes.txt");
  // This and the two entries below have names that sort before every journal. A trim that went by
  // name alone would delete them first.
  const fs::path backup = old_file("0000-backup.jsonl.bak");
  fs::create_directories(folder_ / "0000-folder.jsonl");
  fs::create_symlink(notes, folder_ / "0000-link.jsonl");
  Journal::Writer writer;
  ASSERT_TRUE(writer.open(folder_, battle_, "梁中书", ""));
  // The date for i = 0 is the oldest and goes; the one for i = 1 has to stay.
  EXPECT_FALSE(fs::exists(folder_ / Journal::file_name({2026, 1, 1, 0, 0, 0}, "old")));
  EXPECT_TRUE(fs::exists(folder_ / Journal::file_name({2026, 1, 2, 0, 0, 0}, "old")));
  EXPECT_TRUE(fs::exists(writer.path()));
  EXPECT_TRUE(fs::exists(notes));
  EXPECT_TRUE(fs::exists(backup));
  EXPECT_TRUE(fs::is_directory(folder_ / "0000-folder.jsonl"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "0000-link.jsonl"));
}

TEST_F(JournalTest, ANewJournalOlderThanSixtyOthersSurvives) {
  // Hours 0 to 23 at minute 0, then again at minutes 1 and 2, give sixty different names, all a
  // year later than the new journal.
  for (int hour = 0; hour < Journal::KEEP; ++hour)
    old_file(Journal::file_name({2027, 1, 1, hour % 24, hour / 24, 0}, "later"));
  Journal::Writer writer;
  ASSERT_TRUE(writer.open(folder_, battle_, "梁中书", ""));
  EXPECT_TRUE(fs::exists(writer.path()));
  // The new file sorts first yet is spared, so the oldest of the others goes in its place and the
  // count stays at KEEP.
  EXPECT_FALSE(fs::exists(folder_ / Journal::file_name({2027, 1, 1, 0, 0, 0}, "later")));
  size_t journals = 0;
  for (const auto& name : files::list_dir(folder_)) journals += name.ends_with(".jsonl");
  EXPECT_EQ(journals, static_cast<size_t>(Journal::KEEP));
}

TEST_F(JournalTest, AnInvalidUtf8NameStillGivesLinesThatParse) {
  Journal::Writer writer;
  // The bytes ff and fe never occur in valid UTF-8, and the c3 passed as the game version below
  // starts a character that never ends.
  const std::string broken = "梁\xff\xfe中书";
  ASSERT_TRUE(writer.open(folder_, battle_, broken, "\xc3"));
  mulligan();
  writer.step(battle_, {Json{{"event", {{"e", "accept"}, {"name", broken}}}}}, context_of);
  writer.refused(battle_, broken);
  const auto lines = lines_of(writer.path());
  // Head, step and refusal each carry broken text, and lines_of has already failed the test if any
  // of them does not parse.
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
