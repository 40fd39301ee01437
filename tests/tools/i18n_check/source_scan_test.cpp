/*
 * Gives pieces of C++ source as strings to scan_source and compares the text uses it finds: id,
 * Chinese text if a literal follows, and line. Further tests cover a literal that cannot be read
 * and the id predicates is_text_id and has_fmt_suffix.
 */
#include "source_scan.h"

#include <gtest/gtest.h>

// GoogleTest finds this through argument-dependent lookup, so it has to stay outside the unnamed
// namespace below.
void PrintTo(const TextUse& use, std::ostream* os) {
  *os << use.id << " / " << (use.chinese ? *use.chinese : "<none>") << " @" << use.line;
}

namespace {

struct ScanCase {
  const char* name;
  const char* code;
  // Expected uses in source order. A std::nullopt text means the id was found with no literal text
  // beside it; an empty list means nothing may be found.
  std::vector<TextUse> uses;
};

TEST(SourceScan, FindsTheDocumentedForms) {
  const std::vector<ScanCase> cases = {
      {"lookup",
       R"(GameText::lookup("G:src/core/battle:1060:0", "现在不能这样做");)",
       {{"G:src/core/battle:1060:0", "现在不能这样做", 1}}},
      {"format over lines",
       "x = GameText::format_id(\n  \"G:src/core/growth:125:0:fmt\",\n  \"%+d\", {gain});",
       {{"G:src/core/growth:125:0:fmt", "%+d", 2}}},
      {"table row", R"({"UI:victory:comeback", "绝地反击"},)", {{"UI:victory:comeback", "绝地反击", 1}}},
      {"adjacent literals joined", R"(lookup("G:a:1:0", "第一行\n" "第二行");)", {{"G:a:1:0", "第一行\n第二行", 1}}},
      {"escapes", R"(lookup("G:a:1:0", "\"引\"\t\u6b66");)", {{"G:a:1:0", "\"引\"\t武", 1}}},
      {"u8 prefix", R"(lookup(u8"G:a:1:0", u8"武松");)", {{"G:a:1:0", "武松", 1}}},
      {"lone id in a message",
       R"(TextEntry::message("G:src/ui/main:1752:0", args);)",
       {{"G:src/ui/main:1752:0", std::nullopt, 1}}},
      {"lone id with a variable text", R"(GameText::lookup("G:a:2:0", name);)", {{"G:a:2:0", std::nullopt, 1}}},
      {"comments are skipped", "// lookup(\"G:a:1:0\", \"注释\")\n/* {\"G:a:2:0\", \"块\"} */ int x;", {}},
      {"raw strings are skipped",
       "auto s = R\"x(\"G:a:1:0\", \"生\")x\";\nlookup(\"G:a:3:0\", \"熟\");",
       {{"G:a:3:0", "熟", 2}}},
      {"char literals and digit separators",
       "char q = '\"'; int n = 1'000; lookup(\"G:a:1:0\", \"字\");",
       {{"G:a:1:0", "字", 1}}},
      {"a list of ids is no text", R"(ids = {"G:a:1:0", "G:a:2:0:fmt", "G:a:3:0"};)", {}},
      {"other literals", R"(x.starts_with("G:"); lookup(id, "武松"); f("D:cards:x:name", "火");)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto scan = scan_source(c.code);
    EXPECT_EQ(scan.uses, c.uses);
    EXPECT_TRUE(scan.problems.empty());
  }
}

TEST(SourceScan, NamesATextItCannotRead) {
  auto scan = scan_source("int a;\nlookup(\"G:a:1:0\", \"坏\\q\");\nx = \"\\q\";");
  EXPECT_EQ(scan.problems, (std::vector<std::string>{"line 2: a text the catalogue check cannot read"}));
}

TEST(SourceScan, IdShapes) {
  for (const char* id :
       {"G:src/core/battle:1060:0", "G:src/ui/main:2572:0:fmt", "G:x:1:2:v0510", "UI:victory:duel_won"})
    EXPECT_TRUE(is_text_id(id)) << id;
  // Rejected in turn for lacking a path, a second number, a numeric part, a path without spaces, a
  // third UI part, a G: or UI: prefix, and a suffix after the last colon.
  for (const char* id : {"G:", "G:src/x:1", "G:src/x:a:0", "G:src x:1:0", "UI:victory", "D:cards:x:name", "G:x:1:0:"})
    EXPECT_FALSE(is_text_id(id)) << id;
  EXPECT_TRUE(has_fmt_suffix("G:x:1:0:fmt"));
  EXPECT_TRUE(has_fmt_suffix("G:x:1:0:fmt:v0510"));
  // Here fmt is the path, not a suffix after the numbers.
  EXPECT_FALSE(has_fmt_suffix("G:fmt:1:0"));
}

}  // namespace
