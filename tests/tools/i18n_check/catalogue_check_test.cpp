/*
 * Runs the catalogue check and its write mode on a small package built on disk for each test. The
 * fixture lays down a package without faults; a test then adds or overwrites files, calls
 * check_package or write_missing on the root, and compares the result. Problem lists are compared
 * whole, so both the wording and the order of the messages are fixed here. Each call is made after
 * the files it should see are written.
 */
#include "catalogue_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

class CatalogueCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests do not share files, and it is emptied first
    // because a file left from an earlier run would add problems of its own.
    root_ = test_paths::output() / "i18n_check" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    put("i18n/zh_CN.json", json::dump(Json{{"stage", "source"},
                                           {"strings", {{"G:src/a:1:0", "武松"}, {"G:src/a:2:0:fmt", "%s：%d"}}},
                                           {"demo_ids", Json::array()}}));
    put("i18n/en.json", json::dump(Json{{"stage", "reviewed"},
                                        {"strings", {{"G:src/a:1:0", "Wu Song"}, {"G:src/a:2:0:fmt", "%s: %d"}}}}));
    put("i18n/input_variants.json", R"({"by_id": {}, "fields": {}})");
    put("i18n/accent_roles.json", "{}");
    // These two calls use exactly the ids and texts of the Chinese catalogue above; changing one
    // side alone makes the base package fail.
    put("src/a.cpp",
        "auto a = GameText::lookup(\"G:src/a:1:0\", \"武松\");\n"
        "auto b = GameText::format_id(\"G:src/a:2:0:fmt\", \"%s：%d\", {x, 1});\n");
  }
  // Creates the parent folders as needed and replaces an existing file, which is how tests swap
  // one part of the base package.
  void put(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    ASSERT_TRUE(files::write(root_ / rel, text));
  }
  // A missing file is read as empty text, and text that does not parse gives a null Json instead
  // of an error.
  Json read(const std::string& rel) { return json::parse(files::read(root_ / rel).value_or("")).value_or(Json()); }
  std::vector<std::string> problems() { return check_package(root_).problems; }

  fs::path root_;
};

TEST_F(CatalogueCheck, ASoundPackagePasses) {
  EXPECT_TRUE(problems().empty());
  EXPECT_TRUE(check_package(root_).notes.empty());
}

TEST_F(CatalogueCheck, ListsEachFaultOfTheCode) {
  put("src/b.cpp",
      "x = lookup(\"G:src/b:1:0\", \"林冲\");\n"
      "y = lookup(\"G:src/a:1:0\", \"武二郎\");\n"
      "z = lookup(\"G:src/b:2:0\", \"%d\");\n"
      "w = lookup(\"G:src/b:3:0:fmt\", \"鲁智深\");\n"
      "v = TextEntry::message(\"G:src/b:4:0\", {});\n"
      "u = lookup(\"G:src/b\", \"坏\");\n"
      "t = lookup(\"G:src/b:1:0\", \"林教头\");\n");
  EXPECT_EQ(problems(), (std::vector<std::string>{
                            "Missing source text: G:src/b:1:0 (src/b.cpp:1)",
                            "Two texts for one id: G:src/a:1:0 (src/a.cpp:1, src/b.cpp:2)",
                            "Text without Han characters needs a :fmt id: G:src/b:2:0 (src/b.cpp:3)",
                            "Missing source text: G:src/b:2:0 (src/b.cpp:3)",
                            "Text with Han characters under a :fmt id: G:src/b:3:0:fmt (src/b.cpp:4)",
                            "Missing source text: G:src/b:3:0:fmt (src/b.cpp:4)",
                            "Unknown text id: G:src/b:4:0 (src/b.cpp:5)",
                            "Malformed text id: G:src/b (src/b.cpp:6)",
                            "Two texts for one id: G:src/b:1:0 (src/b.cpp:1, src/b.cpp:7)",
                        }));
}

// The Chinese catalogue gets a stale text for the card's name and nothing for its text field,
// which gives one "differs" and one "Missing data text". The added id is absent from the English
// file, hence the missing key. The broken file is reported without stopping the check of
// cards.json.
TEST_F(CatalogueCheck, DataTextsNeedTheirIds) {
  put("data/cards.json", R"({"fire": {"name": "火攻", "text": "烧"}})");
  put("data/broken.json", "{");
  Json zh = read("i18n/zh_CN.json");
  zh["strings"]["D:cards:fire:name"] = "火";
  put("i18n/zh_CN.json", json::dump(zh));
  EXPECT_EQ(problems(), (std::vector<std::string>{
                            "Missing catalog key: D:cards:fire:name",
                            "data/broken.json is missing or not valid JSON",
                            "Data text differs from i18n/zh_CN.json: D:cards:fire:name (data/cards.json)",
                            "Missing data text: D:cards:fire:text (data/cards.json)",
                        }));
}

TEST_F(CatalogueCheck, ShippedCataloguesAreCheckedStrictly) {
  // Written as raw text because a Json object cannot hold the same key twice.
  put("i18n/en.json", R"({"stage": "reviewed", "strings": {"G:src/a:1:0": "Wu", "G:src/a:1:0": "Wu Song",
                         "G:src/a:2:0:fmt": "%s: %d"}})");
  EXPECT_EQ(problems(), (std::vector<std::string>{"Duplicate key: G:src/a:1:0"}));
  // The English drops the %d that the Chinese "%s：%d" has. Below, both variant targets are unknown
  // ids, and one accent role is given to a text with no ** span.
  put("i18n/en.json", R"({"stage": "reviewed", "strings": {"G:src/a:1:0": "Wu Song", "G:src/a:2:0:fmt": "%s"}})");
  put("i18n/input_variants.json", R"({"by_id": {"G:src/a:1:0": "G:gone:1:0"}, "fields": {"tip/x": "G:gone:2:0"}})");
  put("i18n/accent_roles.json", R"({"G:src/a:1:0": ["hp"]})");
  EXPECT_EQ(problems(), (std::vector<std::string>{
                            "Format arguments: G:src/a:2:0:fmt",
                            "Unknown touch variant ID: G:gone:1:0",
                            "Unknown ID for field tip/x: G:gone:2:0",
                            "Accent roles do not match the ** spans: G:src/a:1:0",
                        }));
}

TEST_F(CatalogueCheck, WriteModeAddsWhatIsMissingAndNothingElse) {
  put("src/b.cpp",
      "x = lookup(\"G:src/b:1:0\", \"林冲\");\n"
      "y = lookup(\"G:src/b:2:0\", \"%d\");\n"
      "z = lookup(\"G:src/a:1:0\", \"武二郎\");\n");
  put("data/cards.json", R"({"fire": {"name": "火攻"}})");
  WriteReport written = write_missing(root_);
  EXPECT_TRUE(written.refused.empty());
  // The two are G:src/b:1:0 and the card's name. The "%d" is not added, as it has no Han
  // characters and no :fmt id, and 武二郎 does not replace the text already held for its id.
  EXPECT_EQ(written.chinese_added, 2);
  EXPECT_EQ(written.english_added, 2);

  Json zh = read("i18n/zh_CN.json");
  std::vector<std::string> order;
  for (const auto& [id, text] : zh["strings"].items()) order.push_back(id + "=" + text.get<std::string>());
  // New ids go after the old ones, those from code before those from data; sorting by id would
  // have put the D: entry first.
  EXPECT_EQ(order, (std::vector<std::string>{"G:src/a:1:0=武松", "G:src/a:2:0:fmt=%s：%d", "G:src/b:1:0=林冲",
                                             "D:cards:fire:name=火攻"}));
  // The English side gets an empty text as a placeholder, which the check below counts in a note
  // and not as a problem.
  EXPECT_EQ(read("i18n/en.json")["strings"]["G:src/b:1:0"], "");

  CheckReport report = check_package(root_);
  EXPECT_EQ(report.problems, (std::vector<std::string>{
                                 "Text without Han characters needs a :fmt id: G:src/b:2:0 (src/b.cpp:2)",
                                 "Missing source text: G:src/b:2:0 (src/b.cpp:2)",
                                 "Two texts for one id: G:src/a:1:0 (src/a.cpp:1, src/b.cpp:3)",
                             }));
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_NE(report.notes[0].find("2 ids have no English yet"), std::string::npos);
}

TEST_F(CatalogueCheck, WriteModeLeavesABrokenCatalogueAlone) {
  put("i18n/zh_CN.json", "{\"stage\": \"source\",");
  put("src/b.cpp", "x = lookup(\"G:src/b:1:0\", \"林冲\");\n");
  WriteReport written = write_missing(root_);
  EXPECT_FALSE(written.refused.empty());
  EXPECT_EQ(written.chinese_added, 0);
  // The file must stay as it was, character for character, so that a half-edited catalogue is not
  // overwritten.
  EXPECT_EQ(*files::read(root_ / "i18n/zh_CN.json"), "{\"stage\": \"source\",");
}

}  // namespace
