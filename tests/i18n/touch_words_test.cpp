// The project's catalogues in touch mode: every text that names a mouse button, a click, a key or
// the wheel has a touch variant (listed in input_variants.json, or a data field's "_mobile" form),
// and what touch mode shows in its place names none of them, in Chinese and in English.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "i18n/game_text.h"
#include "text_fixture.h"

namespace {

// Key names, in either language.
bool names_a_key(const std::string& text) {
  static const std::regex keys(R"(\b(Esc|Escape|Ctrl|F[0-9]{1,2})\b)");
  return std::regex_search(text, keys);
}

bool english_names_input(const std::string& text) {
  static const std::regex words(
      R"(click|\b(left|right)[- ](drag|button|mouse)|\bmouse\b|\bwheel\b|\bkeyboard\b|\bhover|\bpointer\b|\bcursor\b)",
      std::regex::icase);
  return std::regex_search(text, words) || names_a_key(text);
}

// 点 alone is a tap as well as a click, and a finger drags (拖) too.
bool chinese_names_input(const std::string& text) {
  for (const char* word : {"右键", "左键", "点击", "单击", "鼠标", "滚轮", "悬停", "键盘", "按键"})
    if (text.find(word) != std::string::npos) return true;
  return names_a_key(text);
}

TEST(TouchWordFinder, NamesTheMouseAndTheKeysOnly) {
  struct Case {
    std::string text;
    bool english;
    bool named;
  };
  const std::vector<Case> cases = {
      {"Right-click an enemy to attack", true, true},
      {"Click to skip", true, true},
      {"double-click to use on itself", true, true},
      {"move or help allies with the left button", true, true},
      {"right-drag your piece onto it", true, true},
      {"rest the pointer on a face", true, true},
      {"press Esc to cancel", true, true},
      {"F8 · zh-CN / English", true, true},
      {"Tap an enemy to attack", true, false},
      {"a mount may shift twice before acting", true, false},
      {"a thinner deck brings the key cards sooner", true, false},
      {"drag onto an enemy to attack", true, false},
      {"右键点一名敌人交锋", false, true},
      {"调动、帮队友用左键", false, true},
      {"点击出战", false, true},
      {"悬停头像查看星级", false, true},
      {"右键空处或 Esc 取消", false, true},
      {"F8 · 中文 / English", false, true},
      {"轻点一名好汉，再点对方", false, false},
      {"把他拖到空着的一排", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.english ? english_names_input(c.text) : chinese_names_input(c.text), c.named);
  }
}

// The project's own catalogues in the package; the language and the device mode set per check.
class TouchWords : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    std::filesystem::remove_all(root_ / "package" / "i18n");
    std::filesystem::create_directory_symlink(test_paths::source_root() / "i18n", root_ / "package" / "i18n");
    zh = strings("zh_CN.json");
    en = strings("en.json");
    const auto variants = json::parse(*files::read(test_paths::source_root() / "i18n/input_variants.json"));
    ASSERT_TRUE(variants.has_value());
    by_id = json::obj(*variants, "by_id");
    ASSERT_FALSE(zh.empty());
    ASSERT_FALSE(en.empty());
  }
  static Json strings(const std::string& file) {
    const auto text = files::read(test_paths::source_root() / "i18n" / file);
    const auto parsed = text ? json::parse(*text) : std::nullopt;
    return parsed ? json::obj(*parsed, "strings") : Json::object();
  }
  void touch_mode(bool english) {
    features(english ? std::vector<std::string>{"intl_demo"} : std::vector<std::string>{});
    args({"--mobile-controls"});
    forget();
    ASSERT_EQ(GameText::is_english(), english);
  }
  std::string chinese(const std::string& id) const { return json::as_str(zh.value(id, Json())); }
  std::string english(const std::string& id) const { return json::as_str(en.value(id, Json())); }
  // The data field id "D:...<key>" and its touch form "D:...<key>_mobile", when the catalogue has one.
  std::string mobile_form(const std::string& id) const {
    const std::string form = id + "_mobile";
    return id.starts_with("D:") && zh.contains(form) ? form : std::string();
  }
  // What touch mode shows for the id, in the current language.
  std::string shown(const std::string& id) const {
    if (by_id.contains(id)) return GameText::input_text(id, chinese(id));
    const std::string form = mobile_form(id);
    if (form.empty()) return GameText::input_text(id, chinese(id));
    const std::string key = id.substr(id.find_last_of(".:") + 1);
    const Json record = {{key, chinese(id)}, {key + "_mobile", chinese(form)}};
    return GameText::device_field(record, key, id);
  }

  Json zh, en, by_id;
};

TEST_F(TouchWords, EveryMouseOrKeyTextHasATouchVariant) {
  std::vector<std::string> named;
  for (const auto& [id, text] : zh.items()) {
    if (id.ends_with(":touch") || id.ends_with("_mobile")) continue;
    if (!chinese_names_input(json::as_str(text)) && !english_names_input(english(id))) continue;
    named.push_back(id);
    EXPECT_TRUE(by_id.contains(id) || !mobile_form(id).empty())
        << id << " names the mouse or a key and has no touch variant: " << json::as_str(text) << " / " << english(id);
  }
  // The finder sees the texts it is for.
  EXPECT_GT(named.size(), 20u);
}

TEST_F(TouchWords, TouchModeShowsNoMouseOrKeyWordsInEitherLanguage) {
  std::vector<std::string> shown_ids;
  for (const auto& [id, text] : zh.items()) {
    if (id.ends_with(":touch") || id.ends_with("_mobile")) continue;
    if (by_id.contains(id) || !mobile_form(id).empty() || chinese_names_input(json::as_str(text)) ||
        english_names_input(english(id)))
      shown_ids.push_back(id);
  }
  for (const bool in_english : {false, true}) {
    SCOPED_TRACE(in_english ? "English" : "Chinese");
    touch_mode(in_english);
    for (const std::string& id : shown_ids) {
      const std::string text = shown(id);
      EXPECT_FALSE(text.empty()) << id;
      EXPECT_FALSE(in_english ? english_names_input(text) : chinese_names_input(text)) << id << ": " << text;
      // English comes from the catalogue, not the Chinese fallback.
      if (in_english) {
        EXPECT_FALSE(text == chinese(id) && text != english(id)) << id << " has no English";
      }
    }
  }
}

}  // namespace
