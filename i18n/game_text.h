// GameText: the one place where a visible text is turned into the current language. Every
// text is written in Chinese (in the code with its text id, or in a data record) and looked up
// at the last moment; English comes from i18n/en.json when the build offers it and both
// catalogues pass their checks. The language is decided once per run, lazily, and changes only
// through `remember`. Nothing here throws, draws or writes a catalogue; a missing English entry
// always falls back to the caller's Chinese text.
//
// Writing a text in the code. The catalogue check (tools/i18n_check, run as a test) finds the
// texts of src/ and i18n/ by one pattern: a string literal holding a text id that begins with
// "G:" or "UI:", then a comma, then the Chinese text as a string literal (adjacent literals
// "a" "b" are joined; escapes \n \t \r \" \' \\ are understood). Only white space may stand
// between them, so these forms are all found:
//
//   GameText::lookup("G:src/core/battle:1060:0", "现在不能这样做")
//   GameText::format_id("G:src/core/growth:125:0:fmt", "%+d", {gain})
//   GameText::input_text("G:src/ui/battle_screen:88:0", "拖动卡牌到战场")
//   {"G:src/core/loot:40:0", "战利品"},        // a row of a table
//
// A lone id literal (such as TextEntry::message("G:...", ...)) must already be in the
// catalogue; comments and raw strings are skipped. A new id is "G:<source path without
// extension>:<number>:<index>", the number never reused or renumbered; it ends in ":fmt"
// exactly when its text holds no Han character ("%s：%s", "%+d"). After writing a text, run
//
//   build/test/tools/i18n_check/i18n-check --write
//
// (or `i18n-check --write` from any build folder), which adds every missing id to
// i18n/zh_CN.json and an untranslated "" entry to i18n/en.json; then write its English into
// en.json by hand ("" passes the check but shows Chinese in English). Data texts get their
// "D:" ids the same way. The tool never invents texts: an id used alone (a message record's
// id) goes into both catalogues by hand, and a changed Chinese text is reported, not rewritten.
// A Chinese text handed over without an id (to `display`, `data_value`) reads in English only
// when some catalogue entry carries exactly that text.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"
#include "platform/base/text_util.h"

// Why `GameText::remember` refused; each value has a readable text for the log.
enum class LanguageError { ok, invalid_parameter, invalid_data, file_corrupt, cant_write, cant_rename };

std::string_view language_error_text(LanguageError error);

// Info-panel text: the body and one accent role word for each "**" pair in it, in order.
struct RichParagraphs {
  std::string body;
  std::vector<std::string> roles;
};

namespace GameText {

inline constexpr std::string_view CHINESE = "zh_CN";
inline constexpr std::string_view ENGLISH = "en";
inline constexpr std::string_view PREFERENCE_FILE = "language.cfg";

// True when English can be offered: the build has the feature "editor" or "intl_demo" and
// i18n/en.json exists.
[[nodiscard]] bool available();
// Decides the locale once; every lookup calls it first.
void initialize();
// The current language code, "zh_CN" or "en" (decided on first use).
const std::string& locale();
[[nodiscard]] bool is_english();

// Stores the choice in language.cfg (through a checked temporary file) and switches to it.
// On any failure the current language and the stored file stay as they were.
[[nodiscard]] LanguageError remember(std::string_view code);

// The text of `id` in the current language; `chinese_source` in Chinese and as the fallback.
std::string lookup(std::string_view id, std::string_view chinese_source);
// The template of `id` in the current language (its touch variant with `device` in touch
// mode), filled with the arguments; in English text arguments are reverse-translated first.
std::string format_id(std::string_view id, std::string_view chinese_template, const FmtArgs& args = {},
                      bool device = false);
// A Chinese text that arrives without an id, as shown in the current language.
std::string display(std::string_view value);
// The English of a Chinese text by reverse lookup over the catalogue, or the text itself.
std::string data_value(std::string_view value);
// The values joined in the current language: by `separator` in Chinese, ", " in English.
std::string list_text(const std::vector<std::string>& values, std::string_view separator = "、");
// Like `lookup`, but takes the id's touch variant in touch mode.
std::string input_text(std::string_view id, std::string_view chinese_fallback);
// The text id listed for a data field key ("tip/<id>", "drill/<encounter>/steps/<n>/say"), or "".
std::string field_id(std::string_view key);
// A text field of a data record in the current language and device mode.
std::string device_field(const Json& record, std::string_view key, std::string_view id = "");
// The accent role words of the "**" spans of `id`, or none.
std::vector<std::string> roles_for(std::string_view id);
// Info-panel paragraphs: each part a text or an object {"text", "roles"}.
RichParagraphs paragraphs(const Json& parts);
// The English of `id` in English, else "" (English-only captions).
std::string optional_text(std::string_view id);
// The English short caption of a card face, "" for a nameplate-only card or in Chinese.
std::string card_face_short(std::string_view id);
// The Chinese source text of `id`, or the id itself when the catalogue lacks it.
std::string source(std::string_view id);
// Whether the Chinese catalogue holds `id`.
[[nodiscard]] bool has_source(std::string_view id);

// The language-change announcement: called with the new code after `remember` switched it.
// The screens hook it; the text service itself never draws.
int add_locale_listener(std::function<void(const std::string&)> listener);
void remove_locale_listener(int handle);

// Diagnostics: the checks' messages, the ids shown without English and why, and the
// pseudo-English composed by `display` under "--i18n-trace".
const std::vector<std::string>& errors();
const std::map<std::string, std::string, std::less<>>& missing();
const std::map<std::string, std::string, std::less<>>& composed_preview_text();

// Forgets every table and the chosen locale, so that the next call decides again (tests).
void reset();

}  // namespace GameText
