/*
 * Drives the static functions of GameText against small catalogues in a scratch folder and checks
 * the wording, the language in force, the stored preference and the error log. The suite names are
 * aliases of TextFixture, so they share its helpers and start with an empty package, no feature
 * tags and no switches. A test writes its files and sets tags and switches first and asks for text
 * afterwards, because the service keeps what it has built. Tests that change tags or catalogues
 * between checks call forget() before they ask again.
 */
#include "i18n/game_text.h"

#include "i18n/catalog.h"
#include "platform/base/config_file.h"
#include "text_fixture.h"

namespace {

// ZH and EN carry the same ids, and G:t:2:0 takes %d and %s in both. A missing id or a differing
// placeholder is a catalogue error that turns English off.
const Json ZH = {{"G:t:1:0", "武松"}, {"G:t:2:0", "攻击%d，%s"}, {"G:t:3:0", "林冲"}};
const Json EN = {{"G:t:1:0", "Wu Song"}, {"G:t:2:0", "Attack %d, %s"}, {"G:t:3:0", "Lin Chong"}};

// Reads the file itself instead of asking GameText, so a check sees what is on disk and not what
// the service holds in memory. The two markers tell a file that does not load from one without the
// key.
std::string stored_code(const std::filesystem::path& path) {
  ConfigFile file;
  if (file.load(path) != FileError::ok) return "<unreadable>";
  return file.get_string("language", "code", "<none>");
}

using GameTextChinese = TextFixture;

// With no tags the caller's own text is the answer. The catalogue deliberately holds another text
// for G:a:1:0, so a lookup that read it would fail here; source() does read the catalogue and
// gives the id back when it is unknown.
TEST_F(GameTextChinese, ChineseBuildAnswersTheCallersText) {
  write_strings({{"G:a:1:0", "目录里的字"}}, {{"G:a:1:0", "Catalogue"}});
  EXPECT_EQ(GameText::lookup("G:a:1:0", "调用者的字"), "调用者的字");
  // The id is in neither catalogue, so the caller's pattern is filled in; %+d writes the sign,
  // which turns 2 into +2.
  EXPECT_EQ(GameText::format_id("G:a:2:0", "攻击%+d，%s", {int64_t{2}, std::string("武松")}), "攻击+2，武松");
  EXPECT_EQ(GameText::data_value("目录里的字"), "目录里的字");
  EXPECT_EQ(GameText::list_text({"武松", "林冲"}), "武松、林冲");
  EXPECT_EQ(GameText::list_text({"武松", "林冲"}, "，"), "武松，林冲");
  // There is no caller text to fall back on, so the Chinese run answers with an empty string even
  // though en.json has one.
  EXPECT_EQ(GameText::optional_text("G:a:1:0"), "");
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
  EXPECT_EQ(GameText::source("G:a:1:0"), "目录里的字");
  EXPECT_EQ(GameText::source("G:none:1:0"), "G:none:1:0");
}

// A stored "en" has no effect in a build that offers no second language. remember() refuses both
// codes here, Chinese included, and leaves the file as it was.
TEST_F(GameTextChinese, WithoutASecondLanguageNothingIsStored) {
  write_strings(ZH, EN);
  write_preference("en");
  EXPECT_FALSE(GameText::available());
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
  EXPECT_EQ(GameText::remember("en"), LanguageError::invalid_parameter);
  EXPECT_EQ(GameText::remember("zh_CN"), LanguageError::invalid_parameter);
  EXPECT_EQ(stored_code(preference_path()), "en");
}

// One row of inputs and the language they must lead to. english_file is false when en.json has to
// be absent.
struct LocaleCase {
  const char* name;
  std::vector<std::string> features;
  bool english_file;
  const char* stored;  // nullptr: no preference file
  std::vector<std::string> args;
  std::string_view locale;
};

using GameTextLocale = TextFixture;

TEST_F(GameTextLocale, Precedence) {
  const std::vector<LocaleCase> cases = {
      {"no tags", {}, true, "en", {"--pseudo-en"}, GameText::CHINESE},
      {"editor without en.json", {"editor"}, false, "en", {}, GameText::CHINESE},
      {"editor defaults to Chinese", {"editor"}, true, nullptr, {}, GameText::CHINESE},
      {"editor with stored en", {"editor"}, true, "en", {}, GameText::ENGLISH},
      {"intl_demo defaults to English", {"intl_demo"}, true, nullptr, {}, GameText::ENGLISH},
      {"stored zh_CN beats the build default", {"intl_demo"}, true, "zh_CN", {}, GameText::CHINESE},
      {"--pseudo-en beats stored zh_CN", {"intl_demo"}, true, "zh_CN", {"--pseudo-en"}, GameText::ENGLISH},
      {"another stored code is ignored", {"intl_demo"}, true, "fr", {}, GameText::ENGLISH},
      {"mobile alone offers nothing", {"mobile"}, true, "en", {}, GameText::CHINESE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A row without a preference needs the file gone. The "en" left by the second row would
    // otherwise turn the third, which expects the Chinese default, into English.
    std::filesystem::remove_all(root_ / "user");
    std::filesystem::remove(root_ / "package" / "i18n" / "en.json");
    write_strings(ZH, EN);
    // write_strings() always writes both files, so the English one is taken away afterwards.
    if (!c.english_file) std::filesystem::remove(root_ / "package" / "i18n" / "en.json");
    if (c.stored) write_preference(c.stored);
    features(c.features);
    args(c.args);
    // The language is settled once and kept, so without this each row would see the answer of the
    // row before.
    forget();
    EXPECT_EQ(GameText::locale(), c.locale);
    EXPECT_EQ(GameText::is_english(), c.locale == GameText::ENGLISH);
  }
}

using GameTextBroken = TextFixture;

// An error in the Chinese file alone is enough to turn English off, even with a sound en.json and
// a build that defaults to English.
TEST_F(GameTextBroken, ABrokenCatalogueKeepsTheRunInChinese) {
  // Written as raw text because a Json object holds a key once and could not produce the
  // duplicate.
  write_package("i18n/zh_CN.json",
                R"({"stage": "source", "strings": {"G:t:1:0": "武松", "G:t:1:0": "林冲"}, "demo_ids": []})");
  write_package("i18n/en.json", json::dump(Json{{"stage", "reviewed"}, {"strings", EN}}));
  features({"intl_demo"});
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
  EXPECT_EQ(log_, (std::vector<std::string>{"Localization catalog: i18n/zh_CN.json: Duplicate key: G:t:1:0"}));
  // A known value on disk shows that the refused remember("en") below did not write.
  write_preference("zh_CN");
  EXPECT_EQ(GameText::remember("en"), LanguageError::invalid_data);
  EXPECT_EQ(stored_code(preference_path()), "zh_CN");
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
  // Chinese can still be stored.
  EXPECT_EQ(GameText::remember("zh_CN"), LanguageError::ok);
  // Neither the refusal nor the successful store repeats the catalogue error.
  EXPECT_EQ(log_.size(), 1u);
}

// Three faults in one pair of files: the stage "draft" is not accepted, G:t:1:0 has no English,
// and "Attack" lost the %d of its source. The log joins them with "; " into one line, while
// errors() keeps them as three entries.
TEST_F(GameTextBroken, EveryMessageOfTheChecksGoesOnOneLine) {
  write_strings({{"G:t:1:0", "武松"}, {"G:t:2:0", "攻击%d"}}, {{"G:t:2:0", "Attack"}}, Json::array(), "draft");
  features({"editor"});
  // The switch that beats a stored language does not beat a failed check.
  args({"--pseudo-en"});
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
  EXPECT_EQ(log_, (std::vector<std::string>{"Localization catalog: Unknown catalog stage; Missing catalog key: "
                                            "G:t:1:0; Format arguments: G:t:2:0"}));
  EXPECT_EQ(GameText::errors().size(), 3u);
}

// source() needs only the Chinese table and remember() needs the English one too, so the same
// fault is met from two sides and must still be logged once.
TEST_F(GameTextBroken, OneLogLineWhicheverTableIsBuiltFirst) {
  // The repeated "stage" makes the whole file unusable, not just that key, so source() knows no id
  // and answers with the id.
  write_package("i18n/zh_CN.json",
                R"({"stage": "source", "strings": {"G:t:1:0": "武松"}, "demo_ids": [], "stage": "x"})");
  write_package("i18n/en.json", json::dump(Json{{"stage", "reviewed"}, {"strings", EN}}));
  features({"editor"});
  EXPECT_EQ(GameText::source("G:t:1:0"), "G:t:1:0");
  EXPECT_EQ(GameText::remember("en"), LanguageError::invalid_data);
  EXPECT_EQ(log_, (std::vector<std::string>{"Localization catalog: i18n/zh_CN.json: Duplicate key: stage"}));
  // A new run reads the file again and logs its fault again, even with no English on offer; hence
  // two lines in all.
  features({});
  forget();
  EXPECT_EQ(GameText::source("G:t:1:0"), "G:t:1:0");
  EXPECT_EQ(log_.size(), 2u);
}

// zh_CN.json is never written and en.json breaks off in the middle. Lookups still answer: lookup()
// with the caller's text, source() with the id.
TEST_F(GameTextBroken, MissingOrGarbledFilesNeverCrash) {
  features({"intl_demo"});
  write_package("i18n/en.json", "{\"stage\": ");
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
  EXPECT_EQ(GameText::lookup("G:t:1:0", "武松"), "武松");
  EXPECT_EQ(GameText::source("G:t:1:0"), "G:t:1:0");
  // Stops the test here if the log is empty, because log_[0] below would then read past the end.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0],
            "Localization catalog: i18n/zh_CN.json: Invalid JSON object at line 1; i18n/en.json: Invalid JSON "
            "object at line 1");
}

TEST_F(GameTextBroken, AMissingOrBrokenEnglishCatalogueIsToldAtStart) {
  // English went off without a word in the log.
  struct Case {
    const char* what;
    std::vector<std::string> tags;
    const char* english;  // nullptr: no en.json
    std::vector<std::string> logged;
  };
  const std::vector<Case> cases = {
      {"missing, English by default",
       {"intl_demo"},
       nullptr,
       {"Localization catalog: i18n/en.json is missing; English is off"}},
      {"missing, Chinese by default",
       {"editor"},
       nullptr,
       {"Localization catalog: i18n/en.json is missing; English is off"}},
      {"broken, Chinese by default",
       {"editor"},
       "{\"stage\": ",
       {"Localization catalog: i18n/en.json: Invalid JSON object at line 1"}},
      {"missing in a build that offers no English", {}, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores a good pair of files each round, so a file removed or broken by one row does not
    // reach the next.
    write_strings(ZH, EN);
    if (c.english)
      write_package("i18n/en.json", c.english);
    else
      std::filesystem::remove(root_ / "package" / "i18n" / "en.json");
    features(c.tags);
    forget();
    // The capture keeps appending for the whole test, so each row starts from an empty list.
    log_.clear();
    EXPECT_EQ(GameText::locale(), GameText::CHINESE);
    EXPECT_EQ(log_, c.logged);
  }
}

using GameTextRemember = TextFixture;

// The listener hears every successful remember(), also when "en" is chosen a second time. It hears
// neither the refused "fr" nor the zh_CN stored after its removal, which leaves "en" twice.
TEST_F(GameTextRemember, StoresThroughACheckedTemporaryFile) {
  write_strings(ZH, EN);
  features({"editor"});
  std::vector<std::string> heard;
  int handle = GameText::add_locale_listener([&](const std::string& code) { heard.push_back(code); });
  // The user folder does not exist yet, so the first remember() has to create it.
  ASSERT_FALSE(std::filesystem::exists(root_ / "user"));
  EXPECT_EQ(GameText::lookup("G:t:1:0", "武松"), "武松");

  EXPECT_EQ(GameText::remember("en"), LanguageError::ok);
  EXPECT_EQ(stored_code(preference_path()), "en");
  // The new language applies at once, without forget().
  EXPECT_EQ(GameText::lookup("G:t:1:0", "武松"), "Wu Song");
  EXPECT_EQ(GameText::remember("en"), LanguageError::ok);
  EXPECT_EQ(GameText::remember("fr"), LanguageError::invalid_parameter);
  EXPECT_EQ(GameText::locale(), GameText::ENGLISH);
  GameText::remove_locale_listener(handle);
  EXPECT_EQ(GameText::remember("zh_CN"), LanguageError::ok);
  EXPECT_EQ(heard, (std::vector<std::string>{"en", "en"}));
  // Only the finished file may remain; a leftover temporary file would show up in this listing.
  EXPECT_EQ(files::list_dir(root_ / "user"), (std::vector<std::string>{"language.cfg"}));

  // The next run starts in the stored language.
  forget();
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
}

// The language and the listeners may change only after the file is in place. When the last step
// fails, the locale stays Chinese and no listener is called.
TEST_F(GameTextRemember, AFailedRenameChangesNothing) {
  write_strings(ZH, EN);
  features({"editor"});
  // A folder with something in it stands where language.cfg should go, and a file cannot be
  // renamed over that.
  std::filesystem::create_directories(preference_path() / "occupied");
  int calls = 0;
  GameText::add_locale_listener([&](const std::string&) { ++calls; });
  EXPECT_EQ(GameText::remember("en"), LanguageError::cant_rename);
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
  EXPECT_EQ(calls, 0);
  // The one entry is the blocking folder, so the temporary file was cleared away after the
  // failure.
  EXPECT_EQ(files::list_dir(root_ / "user"), (std::vector<std::string>{"language.cfg"}));
  EXPECT_FALSE(language_error_text(LanguageError::cant_rename).empty());
}

// Here the failure comes before any rename, which is why the error is cant_write and not
// cant_rename.
TEST_F(GameTextRemember, AnUnusableDataFolderIsAWriteError) {
  write_strings(ZH, EN);
  features({"editor"});
  ASSERT_TRUE(files::write(root_ / "blocker", "a file, not a folder"));
  // The parent of this path is a plain file, so no folder can be made below it.
  files::set_user_dir(root_ / "blocker" / "corvalen");
  EXPECT_EQ(GameText::remember("zh_CN"), LanguageError::cant_write);
  EXPECT_EQ(GameText::locale(), GameText::CHINESE);
}

using GameTextEnglish = TextFixture;

// Both kinds of miss return the caller's text but are noted under different reasons. The notes
// come from the lookups themselves, so missing() is read after them.
TEST_F(GameTextEnglish, LookupFallsBackAndNotesTheMiss) {
  // An English text that is present but empty passes the checks and leaves English on, unlike a
  // key that is absent.
  write_strings({{"G:t:1:0", "武松"}, {"G:t:2:0", "林冲"}}, {{"G:t:1:0", "Wu Song"}, {"G:t:2:0", ""}});
  features({"intl_demo"});
  EXPECT_EQ(GameText::lookup("G:t:1:0", "武松"), "Wu Song");
  EXPECT_EQ(GameText::lookup("G:t:2:0", "林冲"), "林冲");
  EXPECT_EQ(GameText::lookup("G:t:9:0", "鲁智深"), "鲁智深");
  EXPECT_EQ(GameText::missing().at("G:t:2:0"), "empty at runtime");
  EXPECT_EQ(GameText::missing().at("G:t:9:0"), "absent at runtime");
  EXPECT_EQ(GameText::optional_text("G:t:1:0"), "Wu Song");
  EXPECT_EQ(GameText::optional_text("G:t:9:0"), "");
}

// The pattern is found by its id, while string arguments are matched by their Chinese text: "林冲"
// becomes "Lin Chong" and the integer 3 is only formatted.
TEST_F(GameTextEnglish, FormatTranslatesTextArgumentsOnly) {
  write_strings(ZH, EN);
  features({"intl_demo"});
  // A number that reads like a Chinese text id's source stays a number.
  EXPECT_EQ(GameText::format_id("G:t:2:0", "攻击%d，%s", {int64_t{3}, std::string("林冲")}), "Attack 3, Lin Chong");
  // The id is unknown, so the pattern keeps its full-width colon. The arguments are still
  // translated one by one, and "无名", which no catalogue has, stays as it is.
  EXPECT_EQ(GameText::format_id("G:t:9:0:fmt", "%s：%s", {std::string("武松"), std::string("无名")}), "Wu Song：无名");
  // English lists are joined with ", " whatever separator the caller passes.
  EXPECT_EQ(GameText::list_text({"武松", "无名"}, "与"), "Wu Song, 无名");
}

struct ReverseCase {
  const char* name;
  Json english;  // English of the ids that carry "刀", in catalogue order
  std::string expected;
};

// data_value() gets only the Chinese text, so the ids sharing that source vote on the English.
// Sabre, Blade, Blade gives Blade by two to one; Sabre, Blade is a tie and the first one stands.
// Empty texts have no vote, and with no votes the Chinese is returned.
TEST_F(GameTextEnglish, ReverseLookupTakesTheMajority) {
  const std::vector<ReverseCase> cases = {
      {"single", Json::array({"Blade"}), "Blade"},
      {"two of three agree", Json::array({"Sabre", "Blade", "Blade"}), "Blade"},
      {"a tie goes to the first met", Json::array({"Sabre", "Blade"}), "Sabre"},
      {"empty English does not count", Json::array({"", "", "Blade", "Sabre", "Sabre"}), "Sabre"},
      {"nothing translated", Json::array({"", ""}), "刀"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json zh = Json::object(), en = Json::object();
    for (size_t i = 0; i < c.english.size(); ++i) {
      // Numbering from 1 keeps the ids to a single digit, so their sorted order is also the order
      // of the row, on which the tie depends.
      std::string id = "G:t:" + std::to_string(i + 1) + ":0";
      zh[id] = "刀";
      en[id] = c.english[i];
    }
    write_strings(zh, en);
    features({"intl_demo"});
    forget();
    EXPECT_EQ(GameText::data_value("刀"), c.expected);
  }
  EXPECT_EQ(GameText::data_value("枪"), "枪");
  EXPECT_EQ(GameText::data_value(""), "");
}

// The whole text is tried first and its lines only after that. "武松\n林冲" is a source of its own and
// gives "Both"; turned round it matches nothing, so each line is translated separately.
TEST_F(GameTextEnglish, DisplayFallsBackLineByLine) {
  write_strings({{"G:t:1:0", "武松"}, {"G:t:2:0", "林冲"}, {"G:t:3:0", "武松\n林冲"}, {"G:t:4:0", "打虎"}},
                {{"G:t:1:0", "Wu Song"}, {"G:t:2:0", "Lin Chong"}, {"G:t:3:0", "Both"}, {"G:t:4:0", "Tiger"}});
  features({"intl_demo"});
  EXPECT_EQ(GameText::display("武松\n林冲"), "Both");
  EXPECT_EQ(GameText::display("林冲\n武松"), "Lin Chong\nWu Song");
  EXPECT_EQ(GameText::display("林冲\n无名"), "Lin Chong\n无名");
  EXPECT_EQ(GameText::display("Already English"), "Already English");
}

using GameTextPreview = TextFixture;

// In the "pseudo" stage only ids listed as demo ids keep their English in display(). G:t:1:0 is
// listed and stays "Wu Song"; the "Xxx" of G:t:2:0 is replaced by a text composed from the
// Chinese.
TEST_F(GameTextPreview, PseudoStageKeepsDemoEnglishAndComposesTheRest) {
  write_strings(
      {{"G:t:1:0", "武松"}, {"G:t:2:0", "林冲"}, {"G:t:3:0", "刀"}, {"G:t:4:0", "刀"}, {"G:t:5:0", "枪"}},
      {{"G:t:1:0", "Wu Song"}, {"G:t:2:0", "Xxx"}, {"G:t:3:0", "Sabre"}, {"G:t:4:0", "Blade"}, {"G:t:5:0", "Spear"}},
      Json::array({"G:t:1:0"}), "pseudo");
  features({"intl_demo"});
  args({"--i18n-trace"});
  EXPECT_EQ(GameText::display("武松"), "Wu Song");
  EXPECT_EQ(GameText::display("林冲"), Catalog::pseudo("林冲"));
  // Composed texts are recorded under their Chinese source; a text that passes through unchanged,
  // as "HP 3" does, is not.
  EXPECT_EQ(GameText::composed_preview_text().at("林冲"), Catalog::pseudo("林冲"));
  EXPECT_EQ(GameText::display("HP 3"), "HP 3");
  EXPECT_EQ(GameText::composed_preview_text().count("HP 3"), 0u);
  // An ambiguous word composes; a word with one English keeps it.
  EXPECT_EQ(GameText::data_value("刀"), Catalog::pseudo("刀"));
  EXPECT_EQ(GameText::data_value("枪"), "Spear");
}

// --pseudo-en composes even where reviewed English exists. The short caption has no Chinese source
// to compose from, so it comes back empty although en.json has "Fire".
TEST_F(GameTextPreview, ForcedPreviewDropsEnglishOnlyCaptions) {
  write_strings({{"D:cards:fire:name", "火攻"}},
                {{"D:cards:fire:name", "Fire Attack"}, {"D:cards:fire:short", "Fire"}});
  features({"editor"});
  args({"--pseudo-en"});
  EXPECT_EQ(GameText::locale(), GameText::ENGLISH);
  EXPECT_EQ(GameText::lookup("D:cards:fire:name", "火攻"), Catalog::pseudo("火攻"));
  EXPECT_EQ(GameText::optional_text("D:cards:fire:short"), "");
}

TEST_F(GameTextEnglish, CardFaceShortSkipsNameplateOnlyCards) {
  write_strings({{"D:cards:fire:name", "火攻"}, {"D:cards:ice:name", "冰"}}, {{"D:cards:fire:name", "Fire Attack"},
                                                                              {"D:cards:ice:name", "Ice"},
                                                                              {"D:cards:fire:short", "Fire"},
                                                                              {"D:cards:ice:short", "Ic"}});
  // write_strings() has no parameter for this list, so the written file is read back, extended and
  // written again before the service first loads it.
  Json en = json::parse(*files::read(root_ / "package" / "i18n" / "en.json")).value();
  en["nameplate_only_cards"] = Json::array({"D:cards:ice:short"});
  write_package("i18n/en.json", json::dump(en));
  features({"intl_demo"});
  EXPECT_EQ(GameText::card_face_short("D:cards:fire:short"), "Fire");
  EXPECT_EQ(GameText::card_face_short("D:cards:ice:short"), "");
  // The list affects the card face only; the caption itself can still be read.
  EXPECT_EQ(GameText::optional_text("D:cards:ice:short"), "Ic");
}

using GameTextParagraphs = TextFixture;

// A part is a plain string or a map with its own roles, and parts are joined by line breaks. The
// first has two ** pairs and no roles, which gives "normal" twice; the second gives "hp"; "***"
// never closes a pair and adds none.
TEST_F(GameTextParagraphs, OneRolePerEmphasisPair) {
  write_strings({{"G:t:1:0", "武松"}}, {{"G:t:1:0", "Wu Song"}});
  Json parts = Json::array({"**醉**拳与**虎**", Json{{"text", "回复**3**点"}, {"roles", Json::array({"hp"})}}, "***"});
  RichParagraphs rich = GameText::paragraphs(parts);
  EXPECT_EQ(rich.body, "**醉**拳与**虎**\n回复**3**点\n***");
  EXPECT_EQ(rich.roles, (std::vector<std::string>{"normal", "normal", "hp"}));

  features({"intl_demo"});
  forget();
  GameText::initialize();
  rich = GameText::paragraphs(Json::array({"武松", Json{{"text", "武松"}}}));
  EXPECT_EQ(rich.body, "Wu Song\n武松");  // a map part is already worded by its caller
  EXPECT_TRUE(rich.roles.empty());
}

// Roles load without any text catalogue present, and an unlisted id has an empty list.
TEST_F(GameTextParagraphs, RolesComeFromTheirCatalogue) {
  write_package("i18n/accent_roles.json", R"({"G:t:1:0": ["hp", "element/fire"]})");
  EXPECT_EQ(GameText::roles_for("G:t:1:0"), (std::vector<std::string>{"hp", "element/fire"}));
  EXPECT_TRUE(GameText::roles_for("G:t:2:0").empty());
}

// The two field results differ in touch mode: the variant of a listed id goes before the record's
// own "_mobile" value.
struct DeviceCase {
  const char* name;
  std::vector<std::string> features;
  std::vector<std::string> args;
  std::string input;         // input_text of G:t:1:0
  std::string listed_field;  // device_field with the listed id
  std::string plain_field;   // device_field without an id
};

using GameTextDevice = TextFixture;

TEST_F(GameTextDevice, TouchVariants) {
  const std::vector<DeviceCase> cases = {
      {"desktop", {}, {}, "点击", "拖动", "拖动"},
      {"switch on a desktop build", {}, {"--mobile-controls"}, "轻触", "轻触", "长按"},
      {"mobile build", {"mobile"}, {}, "轻触", "轻触", "长按"},
  };
  write_strings({{"G:t:1:0", "点击"}, {"G:t:2:0", "轻触"}}, {{"G:t:1:0", "Click"}, {"G:t:2:0", "Tap"}});
  write_package("i18n/input_variants.json", R"({"by_id": {"G:t:1:0": "G:t:2:0"}, "fields": {"tip/move": "G:t:1:0"}})");
  // "拖动" is not the source text of G:t:1:0, so the desktop row shows that the record's value is
  // used and not the catalogue's.
  Json record = {{"say", "拖动"}, {"say_mobile", "长按"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    features(c.features);
    args(c.args);
    forget();
    EXPECT_EQ(GameText::input_text("G:t:1:0", "点击"), c.input);
    EXPECT_EQ(GameText::input_text("G:t:3:0", "别的"), "别的");
    EXPECT_EQ(GameText::device_field(record, "say", "G:t:1:0"), c.listed_field);
    EXPECT_EQ(GameText::device_field(record, "say"), c.plain_field);
    // The last argument asks for the touch variant, so the result must agree with input_text().
    EXPECT_EQ(GameText::format_id("G:t:1:0", "点击", {}, true), c.input);
  }
  EXPECT_EQ(GameText::field_id("tip/move"), "G:t:1:0");
  EXPECT_EQ(GameText::field_id("tip/none"), "");
  EXPECT_EQ(GameText::device_field(Json{{"say", 3}}, "missing"), "");
}

// The id is exchanged first and the new id then translated: G:t:1:0 leads to G:t:2:0 and so to
// "Tap". lookup() ignores the device. The intl_demo tag is needed because mobile alone offers no
// English.
TEST_F(GameTextDevice, EnglishTouchVariant) {
  write_strings({{"G:t:1:0", "点击"}, {"G:t:2:0", "轻触"}}, {{"G:t:1:0", "Click"}, {"G:t:2:0", "Tap"}});
  write_package("i18n/input_variants.json", R"({"by_id": {"G:t:1:0": "G:t:2:0"}, "fields": {}})");
  features({"intl_demo", "mobile"});
  EXPECT_EQ(GameText::input_text("G:t:1:0", "点击"), "Tap");
  EXPECT_EQ(GameText::lookup("G:t:1:0", "点击"), "Click");
}

}  // namespace
