/*
 * Checks the JSON layer from text to value and back: parse turns text into an ordered value or
 * nothing, the readers follow dotted paths through it and fall back to a default, and the two
 * dumps write it out, the canonical one with sorted keys. Broken, very deep or very large input
 * must end in an empty result with an error position or in a bounded time, without an exception or
 * a stack overflow.
 */
#include "platform/base/json.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>

namespace {

// Parsed before the tests start and dereferenced unchecked, so this text has to stay valid.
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
  // Numbers in a path are list positions: "list.1.deep.2.x" takes the second entry, its "deep"
  // list, the third entry there and then "x", giving -4. A position that is past the end, negative
  // or not a number gives the default, as does "a.b", which tries to enter a number. Reading 2.75
  // as an integer drops the fraction.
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
  // Compared by address: the reader hands out a reference, so its fallback must be an object that
  // outlives the call.
  EXPECT_EQ(&json::arr(DOC, "nothing"), &json::empty_array());
}

TEST(JsonReaders, IntegerOfHugeOrOddNumbersDoesNotOverflow) {
  // Converting a double outside the range of int64_t is undefined in C++, so such values are
  // clamped. The last number is 2^64 - 1, which would turn into -1 if its bits were simply taken
  // as signed.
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
  // The same content with its keys in another order gives the same text, so canonical dumps can be
  // compared directly.
  EXPECT_EQ(json::canonical_dump(v), json::canonical_dump(w));
}

TEST(JsonCanonicalDump, ReplacesInvalidUtf8InsteadOfThrowing) {
  Json v = Json::object();
  // The literal is split because "b" is a hex digit and would be read as part of the escape before
  // it.
  v["bad"] = std::string(
      "a\xff"
      "b");
  std::string out;
  EXPECT_NO_THROW(out = json::canonical_dump(v));
  // EF BF BD is U+FFFD, the replacement character, in UTF-8.
  EXPECT_EQ(out,
            "{\"bad\":\"a\xEF\xBF\xBD"
            "b\"}");
  EXPECT_NO_THROW(json::dump(v));
}

// ---- hostile texts ------------------------------------------------------------------------------

std::string _deep(int depth, const std::string& inside = "0") {
  // _deep(2) gives "[[0]]".
  return std::string(size_t(depth), '[') + inside + std::string(size_t(depth), ']');
}

TEST(JsonParse, NestingPastTheLimitIsRefusedWithoutRecursing) {
  struct Case {
    const char* what;
    std::string text;
    bool parses;
  };
  const int at_limit = json::MAX_DEPTH;
  // The cases with tens of thousands of brackets would exhaust the stack of a parser that recursed
  // before it checked the depth.
  const Case cases[] = {
      {"at the limit", _deep(at_limit), true},
      {"one past it", _deep(at_limit + 1), false},
      {"objects past it", std::string(size_t(at_limit + 1), '{') + "}", false},
      {"ninety thousand unclosed", std::string(90000, '['), false},
      {"eighty thousand closed", _deep(80000), false},
      // The ordered object copied its members as it grew: a deep value before another key.
      {"a deep value before another key", "{\"a\": " + _deep(50000) + ", \"b\": 1}", false},
      {"brackets in a text do not count", "[\"" + std::string(500, '[') + "\"]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json::ParseError error;
    const std::optional<Json> parsed = json::parse(c.text, &error);
    EXPECT_EQ(parsed.has_value(), c.parses);
    if (!c.parses) {
      // Equality is allowed: a text that breaks off fails at its end, one past the last byte.
      EXPECT_LE(error.byte, c.text.size());
      EXPECT_FALSE(error.what.empty());
    }
  }
  json::ParseError error;
  EXPECT_FALSE(json::parse("{\"a\": " + _deep(at_limit), &error));
  // The text before the brackets is 6 bytes long and its object is already level one, so the last
  // bracket is the one too many. With a limit of 100 it would stand at byte 105.
  EXPECT_EQ(error.byte, 6u + size_t(at_limit) - 1) << "the bracket that goes one level too deep";
  EXPECT_NE(error.what.find("deeper"), std::string::npos) << error.what;
}

TEST(JsonParse, AnObjectOfManyKeysParsesInLinearTime) {
  // Each key was once looked up among all before it: 100,000 keys took half a minute.
  constexpr int KEYS = 200000;
  std::string text = "{";
  for (int i = 0; i < KEYS; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  // Repeats a key from near the start, so the lookup also has to find an old member in a large
  // object.
  text += ",\"k7\":-1}";
  const auto began = std::chrono::steady_clock::now();
  const std::optional<Json> parsed = json::parse(text);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_TRUE(parsed.has_value());
  // Wall-clock time on an unknown machine, hence the wide margin.
  EXPECT_LT(seconds, 10.0);
  // The repeated key must not add a member: KEYS, not KEYS + 1.
  ASSERT_EQ(parsed->size(), size_t(KEYS));
  // The order of the file and one member a key, the repeated key in its first place with its last value.
  EXPECT_EQ(parsed->begin().key(), "k0");
  EXPECT_EQ(std::next(parsed->begin(), 7).key(), "k7");
  EXPECT_EQ((*parsed)["k7"], -1);
  EXPECT_EQ(std::prev(parsed->end()).key(), "k" + std::to_string(KEYS - 1));
}

TEST(JsonParse, ARepeatedKeyKeepsItsFirstPlaceAndItsLastValue) {
  const Json v = *json::parse(R"({"b": 1, "a": 2, "b": [3], "c": {"x": 1, "x": 2}})");
  // "b" stays in front although its value came last, and the rule also holds for "x" one level
  // down.
  EXPECT_EQ(json::dump(v), R"({"b":[3],"a":2,"c":{"x":2}})");
}

TEST(JsonParse, AnErrorTellsWhereAndWhat) {
  json::ParseError error;
  EXPECT_FALSE(json::parse("{\n\"a\": tru}", &error));
  // Bytes count from 0 and the line break is one of them: "tru" fills 7 to 9, and byte 10 is the
  // brace found where "e" was due.
  EXPECT_EQ(error.byte, 10u);
  EXPECT_FALSE(error.what.empty());
  EXPECT_FALSE(json::parse("[1e999]", &error)) << "a number past what a double holds";
}

}  // namespace
