// The English catalogue says one thing one way: each term of the game in one English word,
// whatever text it stands in, and the short names of people by one rule.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "test_paths.h"

namespace {

Json strings_of(const char* file) {
  const auto text = files::read(test_paths::source_root() / "i18n" / file);
  EXPECT_TRUE(text.has_value()) << file;
  const auto parsed = json::parse(text.value_or("{}"));
  return parsed ? (*parsed)["strings"] : Json::object();
}

TEST(EnglishTerms, ATermReadsTheSameInEveryText) {
  const Json zh = strings_of("zh_CN.json"), en = strings_of("en.json");
  const struct {
    const char* chinese;
    const char* english;
    // Words the term was once given besides; no English text may say them.
    std::vector<const char*> not_words;
  } terms[] = {
      {"天罡北斗", "Heaven's Dipper", {"Heavenly Dipper", "Big Dipper", "Seven Stars Smite"}},
      {"架势", "posture", {"poise"}},
  };
  for (const auto& term : terms) {
    SCOPED_TRACE(term.chinese);
    std::vector<std::regex> old;
    for (const char* word : term.not_words) old.emplace_back(std::string("\\b") + word + "\\b", std::regex::icase);
    const std::regex one(term.english, std::regex::icase);
    for (const auto& [id, text] : zh.items()) {
      const std::string english = json::as_str(en.contains(id) ? en[id] : Json());
      if (english.empty()) continue;
      if (json::as_str(text).find(term.chinese) != std::string::npos) {
        EXPECT_TRUE(std::regex_search(english, one)) << id << ": " << english;
      }
      for (const std::regex& word : old) EXPECT_FALSE(std::regex_search(english, word)) << id << ": " << english;
    }
  }
}

// A person's short name on a crowded plate is the given name, never the surname or a courtesy
// name: the three Ruan brothers stay apart, and every plate shortens the same way. (A person is a
// hero whose English name, run together in lower case, is the hero's id.)
TEST(EnglishTerms, APersonsShortNameIsTheGivenName) {
  const Json en = strings_of("en.json");
  const std::regex short_id("D:heroes:([a-z_]+):short");
  int people = 0;
  for (const auto& [id, text] : en.items()) {
    std::smatch m;
    if (!std::regex_match(id, m, short_id)) continue;
    const std::string key = "D:heroes:" + m[1].str() + ":name";
    const std::string name = en.contains(key) ? json::as_str(en[key]) : "";
    std::string together;
    for (char c : name)
      if (c != ' ') together.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (together != m[1].str() || name.find(' ') == std::string::npos) continue;
    ++people;
    EXPECT_EQ(json::as_str(text), name.substr(name.rfind(' ') + 1)) << id << " of " << name;
  }
  EXPECT_GT(people, 10);
}

}  // namespace
