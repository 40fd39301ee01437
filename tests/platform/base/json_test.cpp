#include "platform/base/json.h"

#include <gtest/gtest.h>

namespace {

const Json DOC = *json::parse(R"({"a": 3, "b": 2.75, "s": "字", "t": true, "n": null,
  "list": [10, {"deep": [1, 2, {"x": -4}]}], "o": {"k": "v"}})");

TEST(JsonReaders, ReturnTheValueOrTheDefaultOnMissingOrWrongType) {
  struct Case {
    const char* path;
    double num;
    int64_t integer;
    std::string str;
    bool boolean;
  };
  const Case cases[] = {
      {"a", 3, 3, "?", false},        {"b", 2.75, 2, "?", false},
      {"s", -1, -1, "字", false},     {"t", -1, -1, "?", true},
      {"n", -1, -1, "?", false},      {"missing", -1, -1, "?", false},
      {"list.0", 10, 10, "?", false}, {"list.1.deep.2.x", -4, -4, "?", false},
      {"list.9", -1, -1, "?", false}, {"list.-1", -1, -1, "?", false},
      {"list.x", -1, -1, "?", false}, {"a.b", -1, -1, "?", false},
      {"o.k", -1, -1, "v", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_DOUBLE_EQ(json::num(DOC, c.path, -1), c.num);
    EXPECT_EQ(json::integer(DOC, c.path, -1), c.integer);
    EXPECT_EQ(json::str(DOC, c.path, "?"), c.str);
    EXPECT_EQ(json::boolean(DOC, c.path, false), c.boolean);
  }
}

TEST(JsonReaders, ContainersFallBackToSharedEmptyOnes) {
  EXPECT_EQ(json::arr(DOC, "list").size(), 2u);
  EXPECT_TRUE(json::arr(DOC, "o").is_array());
  EXPECT_TRUE(json::arr(DOC, "o").empty());
  EXPECT_TRUE(json::obj(DOC, "list").is_object());
  EXPECT_EQ(json::str(json::obj(DOC, "o"), "k"), "v");
  EXPECT_EQ(&json::arr(DOC, "nothing"), &json::empty_array());
}

TEST(JsonReaders, IntegerOfHugeOrOddNumbersDoesNotOverflow) {
  Json v = *json::parse(R"({"big": 1e300, "neg": -1e300, "u": 18446744073709551615})");
  EXPECT_EQ(json::integer(v, "big"), INT64_MAX);
  EXPECT_EQ(json::integer(v, "neg"), INT64_MIN);
  EXPECT_EQ(json::integer(v, "u"), INT64_MAX);
}

TEST(JsonParse, BrokenTextGivesNothingAndNeverThrows) {
  for (const char* text : {"", "{", "[1,,2]", "{\"a\":}", "nul", "\xff\xfe"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(json::parse(text).has_value());
  }
  EXPECT_TRUE(json::parse("[]").has_value());
}

TEST(JsonParse, KeepsFileKeyOrder) {
  Json v = *json::parse(R"({"zeta": 1, "alpha": 2, "mid": 3})");
  std::vector<std::string> keys;
  for (auto it = v.begin(); it != v.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(JsonCanonicalDump, SortsKeysAtEveryDepthAndIsCompact) {
  Json v = *json::parse(R"({"b": {"y": 1, "x": [ {"d": 1, "c": 2} ]}, "a": "甲"})");
  EXPECT_EQ(json::canonical_dump(v), R"({"a":"甲","b":{"x":[{"c":2,"d":1}],"y":1}})");
  Json w = *json::parse(R"({"a": "甲", "b": {"x": [{"c": 2, "d": 1}], "y": 1}})");
  EXPECT_EQ(json::canonical_dump(v), json::canonical_dump(w));
}

TEST(JsonCanonicalDump, ReplacesInvalidUtf8InsteadOfThrowing) {
  Json v = Json::object();
  v["bad"] = std::string(
      "a\xff"
      "b");
  std::string out;
  EXPECT_NO_THROW(out = json::canonical_dump(v));
  EXPECT_EQ(out,
            "{\"bad\":\"a\xEF\xBF\xBD"
            "b\"}");
  EXPECT_NO_THROW(json::dump(v));
}

}  // namespace
