/*
 * Sends save files through the campaign's reader and writer: a test writes a record or raw text, a
 * new Campaign takes it, and often writes it back for comparison. The reader answers in one of two
 * ways. A save it cannot trust as a whole, because its form, version, types, size or party are
 * wrong, is moved to a ".bad" name with one error and a notice for the player. Numbers out of
 * range and most unknown ids are corrected instead, and the save loads. Just a campaign's first
 * read moves a file, so the tests use a new Campaign for each one, and the shared list of errors
 * is cleared between cases that count it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "campaign_fixture.h"
#include "growth.h"

namespace {

// Offers a complete record to vary, ways to write it or any raw text, and a loader that stands for
// starting the game again.
class CampaignSave : public CampaignTest {
 protected:
  // A save of ours at the third stage, every key away from its default.
  static Json full_save() {
    // Already settled, so loading adds nothing: the joiners due by the third stage are among the
    // recruits with their 100 experience, and the cleared stages' treasure is held. A test that
    // removes one of these sees it come back on load.
    return {
        {"version", 1},
        {"party", {"wusong", "chaijin", "shijin"}},
        {"node_index", 2},
        {"notes", {"旧事一桩", TextEntry::message("G:src/core/campaign:217:0", Json::array({"史进"}))}},
        {"recruited", {"luzhishen", "yangzhi", "liutang"}},
        {"renown", 77},
        {"silver", 55},
        {"xp", {{"wusong", 120}, {"luzhishen", 100}, {"liutang", 100}}},
        {"pool", {"f_fire", "f_fire"}},
        {"items", {"hugu"}},
        {"boons", {{"wusong", {{"hp", 2}, {"fate", 1}}}}},
        {"drill_done", true},
        {"drills_done", {"huangnigang", "xiaochang"}},
        {"grounded", true},
        {"hard", true},
        {"charges", {{"f_jiu", 2}}},
        {"stars", {{"wusong", 4}}},
        {"rights_used", 1},
        {"tips_seen", {"t_deploy"}},
        {"eight", 3},
        {"lent", Json::array({Json::array({"shijin", "andaoquan"})})},
        {"lent_for", "s_stone"},
        {"treasures", {"f_gouqiang", "f_xingqi"}},
        {"carried_treasure", "f_xingqi"},
    };
  }
  // A join record whose parts nest `depth` containers deep.
  static Json nested(int depth) {
    // Each round wraps the entry in a list and an object, which is two containers, so a depth of
    // 40 takes 20 rounds. An odd depth comes out one deeper: 3 gives two rounds and 4 containers.
    Json entry = "底";
    for (int d = 0; d < depth; d += 2) entry = {{"parts", Json::array({entry})}};
    return entry;
  }
  // An assertion that fails here leaves this helper and not the test that called it; the test goes
  // on with the file as it was.
  void write_text(const std::string& text) { ASSERT_TRUE(files::write(save_file(), text)); }
  void write_record(const Json& record) { write_text(json::dump(record)); }
  // A campaign of a new run that takes the save.
  Campaign loaded() {
    // Uses EXPECT because the ASSERT macros return without a value and would not compile in a
    // function that returns one.
    Campaign next;
    next.save_path = save_file().string();
    EXPECT_TRUE(next._take_save());
    return next;
  }
};

// Two loads with a write between them. The first shows that the values arrive, the second that
// writing loses nothing, compared key by key with the original record.
TEST_F(CampaignSave, EveryKeyReadsBackAsWritten) {
  write_record(full_save());
  Campaign first = loaded();
  EXPECT_EQ(first.party, (Ids{"wusong", "chaijin", "shijin"}));
  EXPECT_EQ(first.node_index, 2);
  // A note stored as a message is put into words on loading, while the record keeps the message.
  // The comparison at the end would fail if the finished words were saved in its place.
  EXPECT_EQ(first.notes, (Ids{"旧事一桩", "史进入伙。"}));
  EXPECT_EQ(first.pool, (Ids{"f_fire", "f_fire"}));
  EXPECT_EQ(first.boons.of("wusong").hp, 2);
  EXPECT_EQ(first.charges.charges("f_jiu"), 2);
  EXPECT_EQ(first.carried_treasure, "f_xingqi");
  EXPECT_EQ(first.lent, (std::vector<std::pair<std::string, std::string>>{{"shijin", "andaoquan"}}));

  ASSERT_TRUE(first._write_save());
  const std::string bytes = files::read(save_file()).value_or("");
  // The file is exactly the canonical dump, on one line. Tests here rely on this when they compare
  // files and records as text.
  EXPECT_EQ(bytes, json::canonical_dump(first._save_record()));
  EXPECT_EQ(bytes.find('\n'), std::string::npos);
  Campaign second = loaded();
  EXPECT_EQ(json::canonical_dump(second._save_record()), bytes);
  EXPECT_EQ(second.notes, first.notes);
  const Json written = full_save();
  for (const auto& [key, value] : written.items()) {
    SCOPED_TRACE(key);
    // Compared as canonical text, so the order of keys inside a value does not matter.
    EXPECT_EQ(json::canonical_dump(second._save_record()[key]), json::canonical_dump(value));
  }
}

// Text that is no save at all, a version that cannot be read, and a party or recruits that cannot
// be true. A party needs three different known heroes, and an unknown recruit also condemns the
// save, unlike an unknown card in the pool.
TEST_F(CampaignSave, ForeignSavesAreMovedAsideByteForByte) {
  // Returns the full save with one key changed. A null value removes the key instead of storing
  // null, which is how the case without a version is made.
  auto with = [](const char* key, Json value) {
    Json record = full_save();
    if (value.is_null())
      record.erase(key);
    else
      record[key] = std::move(value);
    return json::dump(record);
  };
  const std::pair<const char*, std::string> cases[] = {
      {"broken JSON", "{\"version\": 1, \"party\": ["},
      {"not an object", "[1, 2, 3]"},
      {"empty file", ""},
      {"version as text", with("version", "1")},
      {"no version", with("version", nullptr)},
      {"version 1e30", with("version", 1e30)},
      {"two heroes", with("party", {"wusong", "chaijin"})},
      {"a hero twice", with("party", {"wusong", "chaijin", "wusong"})},
      {"unknown party hero", with("party", {"wusong", "chaijin", "nobody"})},
      {"party not a list", with("party", "wusong")},
      {"unknown recruit", with("recruited", {"yangzhi", "nobody"})},
      {"recruit not a text", with("recruited", {"yangzhi", 3})},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    // Starts each case with an empty folder. A ".bad" file left by the case before would push this
    // one on to the next free name.
    fs::remove_all(dir / "user");
    fs::create_directories(dir / "user");
    write_text(text);
    errors.clear();
    Campaign run;
    run.save_path = save_file().string();
    // Asking whether there is a save already reads it, so the move, the error and the notice all
    // happen in this call.
    EXPECT_FALSE(run.has_save());
    EXPECT_FALSE(files::exists(save_file()));
    EXPECT_EQ(files::read(dir / "user" / "save.json.bad"), text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("save.json.bad"), std::string::npos) << errors[0];
    EXPECT_EQ(words(run.save_notice), "存档 save.json 已经损坏，读不出来，这一回从头开始。原档没有删去，挪到了：");
    EXPECT_EQ(run.save_kept_at, (dir / "user" / "save.json.bad").string());
    EXPECT_FALSE(run._take_save());
    // The path is kept, so the new campaign can still save under the usual name now that the
    // damaged file is out of the way.
    EXPECT_EQ(run.save_path, save_file().string());
  }
}

// Every case starts from a good record and spoils one value, at the top or deep inside it, so that
// value alone decides the result. Types are strict: 1 is not accepted for a boolean, nor "3" for a
// number.
TEST_F(CampaignSave, AKeyThatDoesNotReadAsItsTypeMakesTheSaveDamaged) {
  // Such a save once read as zeros and empty lists, and the next map view wrote over it.
  const std::pair<const char*, Json> cases[] = {
      {"node_index", "3"},
      {"renown", "lots"},
      {"notes", 7},
      {"notes", Json::array({"一句", 4})},
      {"silver", {1, 2}},
      {"recruited", "yangzhi"},
      {"xp", {1, 2}},
      {"xp", {{"wusong", "120"}}},
      {"pool", {"f_fire", 4}},
      {"items", {{"a", 1}}},
      {"boons", "many"},
      {"boons", {{"chaijin", 5}}},
      {"boons", {{"wusong", {{"hp", "x"}}}}},
      {"drill_done", "yes"},
      {"drills_done", {{"x", 1}}},
      {"grounded", 1},
      {"hard", nullptr},
      {"charges", {"f_jiu"}},
      {"charges", {{"f_jiu", "2"}}},
      {"stars", "five"},
      {"rights_used", false},
      {"tips_seen", 5},
      {"eight", "three"},
      {"lent", "x"},
      {"lent", Json::array({Json::array({"shijin"})})},
      {"lent", Json::array({Json::array({"shijin", 4})})},
      {"lent_for", 7},
      {"treasures", {"f_gouqiang", nullptr}},
      {"carried_treasure", 5},
      {"demo_end_pending", "no"},
  };
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(std::string(key) + " = " + json::dump(value));
    fs::remove_all(dir / "user");
    fs::create_directories(dir / "user");
    Json record = full_save();
    // Stores a null as null, unlike the helper in the test above: here the key is present with a
    // value of no use.
    record[key] = value;
    write_record(record);
    errors.clear();
    Campaign run;
    run.save_path = save_file().string();
    EXPECT_FALSE(run.has_save());
    EXPECT_FALSE(files::exists(save_file()));
    EXPECT_EQ(files::read(dir / "user" / "save.json.bad"), json::dump(record));
    ASSERT_EQ(errors.size(), 1u);
    // Appended, not added: GCC's -Wrestrict misreads "\"" + std::string(key) in a Release build.
    std::string said = "\"";
    said += key;
    said += "\" is of the wrong type";
    // The error names the key at the top of the record even when the fault lies inside it. For an
    // xp table holding "120" as text it says "xp".
    EXPECT_NE(errors[0].find(said), std::string::npos) << errors[0];
    EXPECT_FALSE(run.save_notice.is_null());
  }
}

// Values of the right type but outside what the game allows are corrected without a word. Each
// case checks the corrected value, then that a second load gives the same record, so one
// correction is enough.
TEST_F(CampaignSave, NumbersOutOfRangeAndUnknownIdsStillLoad) {
  struct Case {
    const char* key;
    Json value;
    // Takes the campaign as const, so a check cannot alter what is written back afterwards.
    std::function<void(const Campaign&)> check;
  };
  // The stage is clamped to 0 through 5, where 5 is a finished road, and a fraction is cut off:
  // 2.9 becomes 2. Amounts run from 0 to INT_MAX; they are clamped before the conversion, because
  // turning 1e30 into an int directly is undefined.
  const Case cases[] = {
      {"node_index", 1e30, [](const Campaign& c) { EXPECT_EQ(c.node_index, 5); }},
      {"node_index", -4, [](const Campaign& c) { EXPECT_EQ(c.node_index, 0); }},
      {"node_index", 2.9, [](const Campaign& c) { EXPECT_EQ(c.node_index, 2); }},
      {"renown", 1e30, [](const Campaign& c) { EXPECT_EQ(c.renown, INT_MAX); }},
      {"renown", -40, [](const Campaign& c) { EXPECT_EQ(c.renown, 0); }},
      {"silver", -5, [](const Campaign& c) { EXPECT_EQ(c.silver, 0); }},
      {"silver", -1e30, [](const Campaign& c) { EXPECT_EQ(c.silver, 0); }},
      {"silver", 1e30, [](const Campaign& c) { EXPECT_EQ(c.silver, INT_MAX); }},
      {"rights_used", -3, [](const Campaign& c) { EXPECT_EQ(c.rights_used, 0); }},
      {"recruited", Json::array(),
       [](const Campaign& c) {
         // The emptied list does not stay empty: the two heroes due by the third stage join again.
         // yangzhi, who came by another way, does not.
         EXPECT_EQ(c.recruited, (Ids{"luzhishen", "liutang"}));
       }},
      {"xp",
       {{"wusong", 1e30}, {"chaijin", -5}, {"nobody", 9}},
       [](const Campaign& c) {
         // Known heroes are clamped and the unknown one is dropped from the table, not kept at
         // some default.
         EXPECT_EQ(c.xp.at("wusong"), INT_MAX);
         EXPECT_EQ(c.xp.at("chaijin"), 0);
         EXPECT_FALSE(c.xp.count("nobody"));
       }},
      {"pool", {"f_fire", "nothing"}, [](const Campaign& c) { EXPECT_EQ(c.pool, (Ids{"f_fire"})); }},
      {"items", {"hugu", "gold"}, [](const Campaign& c) { EXPECT_EQ(c.items, (Ids{"hugu"})); }},
      {"boons",
       {{"nobody", {{"hp", 3}}}, {"wusong", {{"hp", 0}, {"ac", 1}, {"luck", "x"}}}},
       [](const Campaign& c) {
         // Zeros and unknown boons are dropped, and so is an unknown hero. wusong keeps his entry
         // because the 1 is left in it.
         EXPECT_EQ(c.boons.heroes.size(), 1u);
         EXPECT_EQ(c.boons.of("wusong").ac, 1);
         EXPECT_EQ(c.boons.of("wusong").hp, 0);
       }},
      {"charges",
       {{"f_jiu", 0}, {"nothing", 2}, {"f_dujiu", 3}},
       [](const Campaign& c) {
         // A card with no charges left is not kept in the table, and neither is a card the data
         // does not know.
         EXPECT_EQ(c.charges.to_json(), Json({{"f_dujiu", 3}}));
       }},
      // Bought charges beyond the market's limit were read whole and overflowed at the next purchase.
      {"charges",
       {{"f_jiu", 2147483647}, {"f_dujiu", 1e30}},
       [](const Campaign& c) {
         EXPECT_EQ(c.charges.to_json(), Json({{"f_jiu", Market::max_uses()}, {"f_dujiu", Market::max_uses()}}));
       }},
      {"stars",
       {{"wusong", 3}, {"chaijin", 9}, {"andaoquan", 1}, {"nobody", 4}},
       [](const Campaign& c) {
         // The table holds just stars above the starting three, and at most five: 9 becomes 5,
         // while 3 and 1 leave no entry.
         EXPECT_EQ(c.stars, (Stars::StarTable{{"chaijin", 5}}));
       }},
      {"lent", Json::array({Json::array({"nobody", "wusong"}), Json::array({"shijin", "chaijin"})}),
       [](const Campaign& c) {
         // A pair with an unknown hero on either side would be of no use, so the whole pair goes
         // and the others stay.
         EXPECT_EQ(c.lent, (std::vector<std::pair<std::string, std::string>>{{"shijin", "chaijin"}}));
       }},
      {"treasures", {"f_fire", "nothing"}, [](const Campaign& c) { EXPECT_EQ(c.treasures, (Ids{"f_gouqiang"})); }},
      {"tips_seen",
       {"a", "b", "a"},
       [](const Campaign& c) {
         // A repeated id is kept at its first place.
         EXPECT_EQ(c.tips_seen, (Ids{"a", "b"}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + json::dump(c.value));
    Json record = full_save();
    record[c.key] = c.value;
    write_record(record);
    Campaign first = loaded();
    c.check(first);
    ASSERT_TRUE(first._write_save());
    Campaign second = loaded();
    EXPECT_EQ(json::canonical_dump(second._save_record()), json::canonical_dump(first._save_record()));
  }
  // Corrections are not reported as errors. The message is built only when the check fails, so
  // front() is never called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A newer save is not damaged, yet it is moved aside like one, because the next write would
// otherwise replace it. The player is told a different reason.
TEST_F(CampaignSave, ASaveFromANewerVersionIsKeptAsideAndSaysSo) {
  Json record = full_save();
  record["version"] = 2;
  write_record(record);
  EXPECT_FALSE(campaign.has_save());
  EXPECT_EQ(files::read(dir / "user" / "save.json.bad"), json::dump(record));
  EXPECT_EQ(words(campaign.save_notice),
            "存档 save.json 出自本游戏的新版本，这一版读不了，这一回从头开始。原档没有删去，挪到了：");
  EXPECT_EQ(campaign.save_kept_at, (dir / "user" / "save.json.bad").string());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("newer version"), std::string::npos) << errors[0];
  // Switching the language after the notice was made still changes its words: the notice holds a
  // message that is put into words when shown.
  english();
  EXPECT_NE(words(campaign.save_notice).find("newer version of the game"), std::string::npos)
      << words(campaign.save_notice);
}

// Bounds on depth, list length, text length and file size. Each file breaks one of them, and the
// error has to name that bound. The end of the test loads a list exactly at its bound, to show
// that the limit itself is still allowed.
TEST_F(CampaignSave, AHostileFileIsMovedAsideNotRead) {
  // Opened and never closed, so this is broken JSON too. The depth has to be noticed while
  // reading, before the parser could reach the end and complain about that.
  const std::string deep = std::string(90000, '[');
  Json at_bound = full_save();
  at_bound["pool"] = Json::array();
  for (size_t i = 0; i < Campaign::SAVE_MAX_ENTRIES; ++i) at_bound["pool"].push_back("f_fire");
  // A copy with a single entry more, so the two records stand on either side of the bound.
  Json over_bound = at_bound;
  over_bound["pool"].push_back("f_fire");
  Json long_text = full_save();
  long_text["notes"] = Json::array({std::string(Campaign::SAVE_MAX_TEXT + 1, 'x')});
  std::string large = json::dump(full_save());
  // Blanks after the opening brace leave the JSON valid with the same content. The file is too
  // large by its own former length, and its size is the only reason to refuse it.
  large.insert(1, Campaign::SAVE_MAX_BYTES, ' ');
  struct Case {
    const char* what;
    std::string text;
    std::string why;
  };
  const Case cases[] = {
      // These overflowed the stack at every launch: the copy of the record and the parse itself.
      {"ninety thousand brackets", "{\"version\": 1, \"notes\": " + deep, "nested deeper"},
      {"a deep value before a key",
       "{\"notes\": [" + std::string(80000, '[') + std::string(80000, ']') + "], \"version\": 1}", "nested deeper"},
      {"a list past the bound", json::dump(over_bound), "holds more than"},
      {"a text past the bound", json::dump(long_text), "holds more than"},
      {"a file past the bound", large, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "user");
    fs::create_directories(dir / "user");
    write_text(c.text);
    errors.clear();
    Campaign run;
    run.save_path = save_file().string();
    EXPECT_FALSE(run.has_save());
    EXPECT_EQ(files::read(dir / "user" / "save.json.bad").value_or("").size(), c.text.size());
    ASSERT_EQ(errors.size(), 1u);
    // Checks the reason as well as the refusal. Without it a case could pass because another
    // bound, or a plain parse error, happened to stop the file.
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    EXPECT_FALSE(run.save_notice.is_null());
  }
  // Right at the bounds a save still loads.
  fs::remove_all(dir / "user");
  fs::create_directories(dir / "user");
  write_record(at_bound);
  EXPECT_EQ(loaded().pool.size(), Campaign::SAVE_MAX_ENTRIES);
}

TEST_F(CampaignSave, LongListsOfLessonsAndTipsLoadInLinearTime) {
  // Each id was looked up among all before it.
  Campaign run;
  // Writes and loads lists of the given length. The result is stored outside the lambda, so the
  // lists of the last run can be counted below.
  auto load = [&](int entries) {
    Json record = full_save();
    record["tips_seen"] = Json::array();
    record["drills_done"] = Json::array();
    // Every id is different. Repeated ids would be dropped, and the lists would stay short and
    // fast whatever the method.
    for (int i = 0; i < entries; ++i) {
      record["tips_seen"].push_back("tip_" + std::to_string(i));
      record["drills_done"].push_back("lesson_" + std::to_string(i));
    }
    write_record(record);
    run = loaded();
  };
  // This is the larger of the two sizes measured, since eight times as many would pass the bound
  // and be refused. The limit of 24 leaves three times the expected 8 for noise and is still far
  // below 64.
  constexpr int ENTRIES = int(Campaign::SAVE_MAX_ENTRIES);
  // Eight times the ids: about eight times the work, where a lookup among all took sixty-four.
  EXPECT_LT(growth(load, ENTRIES, 8), 24.0);
  EXPECT_EQ(run.tips_seen.size(), Campaign::SAVE_MAX_ENTRIES);
  // One more than was written: loading adds a lesson that the list of made-up names lacks.
  EXPECT_EQ(run.drills_done.size(), Campaign::SAVE_MAX_ENTRIES + 1);
}

// A note the game cannot put into words is still the player's, so it has to survive a load and a
// save unchanged.
TEST_F(CampaignSave, NotesTheCatalogueLacksAreKeptAndWrittenBack) {
  // With a broken catalogue every message note was dropped, and the next save lost them for good.
  Json record = full_save();
  // Five kinds: a known message, an unknown one, an object of the wrong shape, one nested 40 deep
  // but within the bounds, and plain text.
  record["notes"] = Json::array({TextEntry::message("G:src/core/campaign:217:0", Json::array({"史进"})),
                                 TextEntry::message("G:nowhere:1:0"), Json{{"id", 5}}, nested(40), "一句"});
  write_record(record);
  Campaign run = loaded();
  EXPECT_EQ(run.notes.size(), 5u);
  EXPECT_EQ(run.notes[0], "史进入伙。");
  // Without an entry in the catalogue the id itself is shown, so the note is visibly there and not
  // blank.
  EXPECT_EQ(run.notes[1], "G:nowhere:1:0");
  ASSERT_TRUE(run._write_save());
  const Json written = json::parse(files::read(save_file()).value_or("")).value_or(Json());
  // Written back in the form they were read, not in the words shown: saving the words would turn
  // "G:nowhere:1:0" into plain text for good.
  EXPECT_EQ(json::canonical_dump(written["notes"]), json::canonical_dump(record["notes"]));
}

// First the choice of a free name, then the limit to one move for each run.
TEST_F(CampaignSave, OnlyTheRunsFirstReadMovesAsideAndNothingIsOverwritten) {
  write_text("not a save");
  ASSERT_TRUE(files::write(dir / "user" / "save.json.bad", "older"));
  // With ".bad" and ".bad.2" taken, the file goes to ".bad.3". The older ones must keep their
  // content, as each may be somebody's only copy.
  ASSERT_TRUE(files::write(dir / "user" / "save.json.bad.2", "oldest"));
  EXPECT_FALSE(campaign.has_save());
  EXPECT_EQ(files::read(dir / "user" / "save.json.bad.3"), "not a save");
  EXPECT_EQ(files::read(dir / "user" / "save.json.bad"), "older");
  EXPECT_EQ(files::read(dir / "user" / "save.json.bad.2"), "oldest");

  // The same campaign meets a second unreadable file. It answers that there is no save but leaves
  // the file in place and logs no further error.
  write_text("broken again");
  EXPECT_FALSE(campaign.has_save());
  EXPECT_EQ(files::read(save_file()), "broken again");
  EXPECT_EQ(errors.size(), 1u);
}

// When the damaged file has to stay where it is, the next save would write over it. Giving up the
// save path for this run is what protects it.
TEST_F(CampaignSave, ASaveThatCannotBeMovedTurnsSavingOff) {
  write_text("not a save");
  ASSERT_TRUE(files::write(dir / "user" / "save.json.bad", ""));
  // Takes every name that would be tried, from ".bad" to ".bad.999".
  for (int n = 2; n <= 999; ++n) ASSERT_TRUE(files::write(dir / "user" / ("save.json.bad." + std::to_string(n)), ""));
  EXPECT_FALSE(campaign.has_save());
  EXPECT_EQ(campaign.save_path, "");
  EXPECT_EQ(words(campaign.save_notice), "存档 save.json 读不出来，也挪不开。为免盖掉它，这一回不存档。原档仍在：");
  // Points the player to the file's old place, since it was not moved.
  EXPECT_EQ(campaign.save_kept_at, save_file().string());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("saving is off"), std::string::npos);
  // A party of three makes the campaign ready to be saved, so the write below fails because of the
  // cleared path and nothing else.
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  EXPECT_FALSE(campaign._write_save());
  EXPECT_EQ(files::read(save_file()), "not a save");
}

// A save goes to a temporary file first and is then renamed over the old one. The three parts
// block the temporary file, block the rename, and leave half a temporary file behind.
TEST_F(CampaignSave, AWriteCutShortKeepsTheOldSave) {
  write_record(full_save());
  const std::string good = files::read(save_file()).value_or("");
  Campaign run = loaded();
  // Differs from the 77 in the file, so a write that got through would show in the bytes.
  run.renown = 999;

  // A folder where the temporary file goes: nothing is written.
  fs::create_directories(dir / "user" / "save.json.tmp");
  EXPECT_FALSE(run._write_save());
  EXPECT_EQ(files::read(save_file()), good);
  EXPECT_EQ(errors, (Ids{"save.json could not be written"}));
  fs::remove_all(dir / "user" / "save.json.tmp");

  // A folder in the save's place: the rename fails and the temporary file goes.
  fs::remove(save_file());
  // A folder cannot be replaced by renaming a file over it, so the failure comes after the
  // temporary file has been written. That file must then be cleaned up.
  fs::create_directories(save_file());
  EXPECT_FALSE(run._write_save());
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_FALSE(files::exists(dir / "user" / "save.json.tmp"));
  fs::remove_all(save_file());

  // A truncated temporary file from a killed run beside a good save: it is ignored.
  ASSERT_TRUE(files::write(save_file(), good));
  // Cut in half as by a run killed while writing. Loading reads just the real save, and the next
  // write replaces the remains and renames them away.
  ASSERT_TRUE(files::write(dir / "user" / "save.json.tmp", good.substr(0, good.size() / 2)));
  Campaign again = loaded();
  EXPECT_EQ(again.renown, 77);
  again.renown = 5;
  EXPECT_TRUE(again._write_save());
  EXPECT_EQ(loaded().renown, 5);
  EXPECT_FALSE(files::exists(dir / "user" / "save.json.tmp"));
}

// Bytes that are not UTF-8 would make the file unreadable as JSON, and the next start would move
// it aside as damaged. Replacing them when writing costs one character instead of the whole save.
TEST_F(CampaignSave, BadUtf8IsReplacedOnTheWayOut) {
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  campaign._append_note(std::string("坏\xff字"));
  // A lone first byte of a two-byte character, at the end of the text: this checks input that
  // breaks off, where the note has a bad byte in the middle.
  campaign.carried_treasure = "\xc3";
  ASSERT_TRUE(campaign._write_save());
  const std::string bytes = files::read(save_file()).value_or("");
  EXPECT_TRUE(json::parse(bytes).has_value()) << bytes;
  Campaign next;
  next.save_path = save_file().string();
  ASSERT_TRUE(next._take_save());
  EXPECT_EQ(next.notes, (Ids{"坏\uFFFD字"}));
}

// Neither of the two folders above the file exists yet, so both have to be made before the first
// write.
TEST_F(CampaignSave, TheFirstSaveMakesTheUserFolder) {
  campaign.save_path = (dir / "fresh" / "machine" / "save.json").string();
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  EXPECT_TRUE(campaign._write_save());
  EXPECT_TRUE(campaign.has_save());
}

// Two separate reasons not to save. A party that is not ready would write a record the reader
// refuses as damaged; an empty path means saving is off.
TEST_F(CampaignSave, SkippedWithSavingOffOrAPartyNotReady) {
  write_record(full_save());
  const std::string before = files::read(save_file()).value_or("");
  // One hero too few, one twice and one unknown: the same faults that condemn a saved party.
  const Ids parties[] = {{"wusong", "chaijin"}, {"wusong", "chaijin", "wusong"}, {"wusong", "chaijin", "nobody"}};
  for (const auto& party : parties) {
    campaign.party = party;
    EXPECT_FALSE(campaign.party_ready());
    EXPECT_FALSE(campaign._write_save());
  }
  // Ready again, so from here on the empty path is the sole reason for the refusals.
  campaign.party = {"wusong", "chaijin", "andaoquan"};
  EXPECT_TRUE(campaign.party_ready());
  campaign.save_path = "";
  EXPECT_FALSE(campaign._write_save());
  EXPECT_FALSE(campaign.has_save());
  EXPECT_FALSE(campaign._take_save());
  EXPECT_EQ(campaign.node_index, 0);
  EXPECT_EQ(files::read(save_file()), before);
  // Skipping a save is normal and logs nothing, unlike a write that was tried and failed.
  EXPECT_TRUE(errors.empty());
}

// A record without "eight" comes from before three founders were replaced. Those three stay on as
// recruits, and each newcomer gets a note naming whose place he took.
TEST_F(CampaignSave, AnOldRosterStaysAsRecruitsAndTheNewcomersAreGreeted) {
  Json record = full_save();
  record.erase("eight");
  record["recruited"] = Json::array();
  // The first stage and no lessons, so no joiner is due who would mix with the three in the
  // recruits and notes.
  record["node_index"] = 0;
  record["drills_done"] = Json::array();
  record["drill_done"] = false;
  record["notes"] = Json::array();
  record["xp"] = {{"linchong", 300}, {"chaijin", 120}, {"zhangshun", 200}, {"zhangqing", 150}, {"andaoquan", 500}};
  write_record(record);
  Campaign run = loaded();
  EXPECT_EQ(run.recruited, (Ids{"linchong", "zhangshun", "zhangqing"}));
  // Newcomers start at 120, the lowest figure in the record, not at that of the hero they replace:
  // wusong gets 120 although linchong has 300. andaoquan already has 500 and keeps it.
  EXPECT_EQ(run.xp.at("wusong"), 120);
  EXPECT_EQ(run.xp.at("taozongwang"), 120);
  EXPECT_EQ(run.xp.at("andaoquan"), 500);
  EXPECT_EQ(run.notes,
            (Ids{"武松入伙，补上了林冲的位子。", "安道全入伙，补上了张顺的位子。", "陶宗旺入伙，补上了张清的位子。"}));

  // With 2 the first replacement is already behind this save, so just the other two are made up
  // for: two recruits and two notes.
  record["eight"] = 2;
  write_record(record);
  Campaign later = loaded();
  EXPECT_EQ(later.recruited, (Ids{"zhangshun", "zhangqing"}));
  EXPECT_EQ(later.notes.size(), 2u);
}

// The loader itself adds the old founders, so it has to leave out one the data no longer has. If
// he were added, the next load would find an unknown recruit in the save and move it aside as
// damaged.
TEST_F(CampaignSave, AnOldRosterHeroTheDataLostIsLeftOut) {
  patch({{"heroes.json", {{"heroes", {{"zhangqing", nullptr}}}}}});
  Json record = full_save();
  record.erase("eight");
  record["recruited"] = Json::array();
  write_record(record);
  Campaign run = loaded();
  EXPECT_EQ(Campaign::recruited_of(record), (Ids{"linchong", "zhangshun"}));
  ASSERT_TRUE(run._write_save());
  // The write and reload prove that point: the recruits the loader settled on are accepted when
  // read back.
  EXPECT_TRUE(loaded().recruited == run.recruited);
}

TEST_F(CampaignSave, TreasuresAreCardsHeldOnceWithEveryClearedStagesTreasure) {
  Json record = full_save();
  // One treasure listed twice, a card that is no treasure and an unknown id. The first place of
  // the good one is kept and the rest goes.
  record["treasures"] = {"f_xingqi", "f_fire", "f_xingqi", "nothing"};
  record["carried_treasure"] = "f_fire";
  write_record(record);
  Campaign run = loaded();
  // f_gouqiang was not in the list; it comes from a stage already cleared and is added at the end.
  EXPECT_EQ(run.treasures, (Ids{"f_xingqi", "f_gouqiang"}));
  // What is carried must be a treasure. f_fire is a card, so nothing is carried.
  EXPECT_EQ(run.carried_treasure, "");
}

// The demo ends after the first chapter, at index 2. A save from further on is shown cut to that
// point, while the true stage and the hidden notes are held aside and written back, so playing the
// demo costs no progress.
TEST_F(CampaignSave, TheDemoCutsTheRoadAndKeepsWhatLiesBeyond) {
  Content::set_demo_override(true);
  Json record = full_save();
  record["node_index"] = 4;
  record["notes"] = {"旧事",
                     {{"id", "G:src/core/campaign:217:0"}, {"args", {"鲁智深"}}, {"encounter", "s_peach"}},
                     {{"id", "G:src/core/campaign:217:0"}, {"args", {"史进"}}, {"encounter", "s_stone"}},
                     "到了金沙湾",
                     "新事"};
  write_record(record);
  Campaign run = loaded();
  EXPECT_EQ(run.node_index, 2);
  // The real stage is kept here, for the writer to store in place of the cut one.
  EXPECT_EQ(run._saved_road_index, 4);
  EXPECT_TRUE(run._demo_end_pending);
  // One of the five notes shows. The earlier ones are held back, even the one from s_peach inside
  // the demo, and the file below still has all five in order.
  EXPECT_EQ(run.notes, (Ids{"新事"}));
  ASSERT_TRUE(run._write_save());
  Json written = json::parse(files::read(save_file()).value_or("")).value_or(Json());
  EXPECT_EQ(written["node_index"], 4);
  EXPECT_EQ(json::canonical_dump(written["notes"]), json::canonical_dump(record["notes"]));
  EXPECT_EQ(written["demo_end_pending"], true);

  // A save within the demo's part of the road: nothing is cut, all five notes show, and the flag
  // is left out of the file when it is not set.
  record["demo_end_pending"] = false;
  record["node_index"] = 1;
  write_record(record);
  Campaign early = loaded();
  EXPECT_FALSE(early._demo_end_pending);
  EXPECT_EQ(early.notes.size(), 5u);
  ASSERT_TRUE(early._write_save());
  EXPECT_FALSE(json::parse(files::read(save_file()).value_or("")).value_or(Json()).contains("demo_end_pending"));

  // The switch belongs to the content and not to one campaign, so it has to be turned off before
  // the full game can load the same save.
  Content::set_demo_override(false);
  record["node_index"] = 4;
  write_record(record);
  Campaign full = loaded();
  EXPECT_EQ(full.node_index, 4);
  // 0 means that no stage is held aside.
  EXPECT_EQ(full._saved_road_index, 0);
  EXPECT_FALSE(full._demo_end_pending);
}

// Heroes who should have joined by now but are missing from the record are added on load, with 100
// experience each and a single note naming both.
TEST_F(CampaignSave, JoinersOfClearedStagesAndWonLessonsCatchUp) {
  Json record = full_save();
  record["recruited"] = Json::array();
  record["xp"] = Json::object();
  record["notes"] = Json::array();
  write_record(record);
  Campaign run = loaded();
  EXPECT_EQ(run.recruited, (Ids{"luzhishen", "liutang"}));
  EXPECT_EQ(run.xp.at("luzhishen"), 100);
  EXPECT_EQ(run.xp.at("liutang"), 100);
  EXPECT_EQ(run.notes, (Ids{"鲁智深、刘唐也已入伙。"}));
}

TEST_F(CampaignSave, TheTitlesResetEmptiesTheCampaignButKeepsTheLessons) {
  write_record(full_save());
  Campaign run = loaded();
  // Neither value is part of the save record, so the dumps below cannot show whether they were
  // reset. They are checked on their own.
  run._replay = 1;
  run._fighting = 2;
  run.reset();
  // A new campaign given nothing but the lessons. If the reset left anything else behind, or lost
  // a lesson, the two records would differ.
  Campaign empty;
  empty.drill_done = true;
  empty.drills_done = {"huangnigang", "xiaochang"};
  EXPECT_EQ(json::canonical_dump(run._save_record()), json::canonical_dump(empty._save_record()));
  EXPECT_EQ(run._replay, -1);
  EXPECT_FALSE(run.battle_in_progress());
  EXPECT_TRUE(run.notes.empty());
}

// These read a raw record without loading it, so they must cope with values that nobody has
// corrected yet.
TEST_F(CampaignSave, TheTitlesGlossesReadTheSave) {
  // Stages are counted from 1 for the player: index 2 is stage 3. A finished road stays at 5 and
  // does not become 6, and a value that is no number counts as the start.
  const std::pair<Json, int> stages[] = {{-4, 1}, {0, 1}, {2, 3}, {5, 5}, {99, 5}, {"x", 1}};
  for (const auto& [index, number] : stages) {
    SCOPED_TRACE(json::dump(index));
    EXPECT_EQ(Campaign::saved_stage_number({{"node_index", index}}), number);
  }
  // Four founders and three recruits. Without "eight" the three replaced founders count as
  // recruits too, which makes ten.
  EXPECT_EQ(Campaign::saved_company_size(full_save()), 7);
  Json old = full_save();
  old.erase("eight");
  EXPECT_EQ(Campaign::saved_company_size(old), 10);
  patch({{"encounters.json", {{"road", Json::array()}}}});
  // An empty road would clamp to 0; the number shown is still at least 1.
  EXPECT_EQ(Campaign::saved_stage_number({{"node_index", 3}}), 1);
}

}  // namespace
