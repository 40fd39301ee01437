/*
 * Reads catalogue files, checks the Chinese and English sets against each other and derives
 * preview text from the Chinese. Parsing is followed by a second scan of the raw text, because
 * repeated keys can no longer be seen in the parsed object. The checks compare ordered lists of
 * placeholders and markers, not the wording, and the short-id tests decide which ids English may
 * hold alone. Problems are gathered as messages, so one run can report many; nothing is kept
 * between calls.
 */
#include "i18n/catalog.h"

#include <cmath>
#include <set>

#include "platform/base/text_util.h"

namespace Catalog {

namespace {

constexpr char32_t HAN_FIRST = 0x3400;
constexpr char32_t HAN_LAST = 0x9FFF;

bool _is_han(char32_t cp) { return cp >= HAN_FIRST && cp <= HAN_LAST; }

int _line_of(std::string_view text, size_t byte) {
  if (byte > text.size()) byte = text.size();
  int line = 1;
  for (size_t i = 0; i < byte; ++i)
    if (text[i] == '\n') ++line;
  return line;
}

std::string _unescape_key(std::string_view literal) {
  if (literal.find('\\') == std::string_view::npos) return std::string(literal.substr(1, literal.size() - 2));
  auto parsed = json::parse(literal);
  if (parsed && parsed->is_string()) return parsed->get<std::string>();
  return std::string(literal);
}

// Keys repeated within one object; the JSON reader itself keeps one of them silently.
void _duplicate_keys(std::string_view text, std::vector<std::string>& errors) {
  // A stack with one key set for each object still open. The same key in a nested or neighbouring
  // object is therefore no duplicate.
  std::vector<std::set<std::string>> open;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '{') {
      open.emplace_back();
      ++i;
    } else if (c == '}') {
      if (!open.empty()) open.pop_back();
      ++i;
    } else if (c == '"') {
      // Strings are skipped whole, so braces inside them do not touch the stack. A backslash skips
      // two bytes, which keeps an escaped quote from ending the string.
      size_t start = i++;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (i >= text.size()) return;
      ++i;
      std::string_view literal = text.substr(start, i - start);
      // Only a string followed by a colon, with optional whitespace between, is a key; other
      // strings are values.
      size_t j = i;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
      if (j < text.size() && text[j] == ':' && !open.empty()) {
        std::string key = _unescape_key(literal);
        if (!open.back().insert(key).second) errors.push_back("Duplicate key: " + key);
      }
    } else {
      ++i;
    }
  }
}

// Brackets may nest but must not close before they open: "【【】】" passes, "】【" fails at once. The
// "**" markers must come in an even number.
bool _markup_balanced(std::string_view text) {
  int depth = 0;
  int stars = 0;
  for (const auto& marker : marker_signature(text)) {
    if (marker == "【") {
      ++depth;
    } else if (marker == "】") {
      if (depth == 0) return false;
      --depth;
    } else {
      ++stars;
    }
  }
  return depth == 0 && stars % 2 == 0;
}

bool _has_lone_percent(const std::vector<std::string>& signature) {
  for (const auto& s : signature)
    if (s == "%") return true;
  return false;
}

std::string _value_text(const Json& value) { return value.is_string() ? value.get<std::string>() : json::dump(value); }

// Keeps empty parts: "a::b" gives three and an empty text gives one, so the callers' test for
// exactly four parts also counts blank ones.
std::vector<std::string> _split(std::string_view text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(sep, start);
    parts.emplace_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return parts;
}

bool _holds(const Json& strings, const std::string& id) { return strings.is_object() && strings.contains(id); }

}  // namespace

Json parse(std::string_view text, std::vector<std::string>& errors) {
  json::ParseError error;
  std::optional<Json> parsed = json::parse(text, &error);
  if (!parsed) {
    errors.push_back("Invalid JSON object at line " + std::to_string(_line_of(text, error.byte)));
    return Json::object();
  }
  Json value = std::move(*parsed);
  if (!value.is_object()) {
    errors.push_back("Invalid JSON object at line 1");
    return Json::object();
  }
  // Runs only on text that has already parsed, so the simple scan can rely on well-formed strings
  // and braces.
  _duplicate_keys(text, errors);
  if (!errors.empty()) return Json::object();
  return value;
}

std::vector<std::string> format_signature(std::string_view text) {
  static constexpr std::string_view CONVERSIONS = "sdioxXfceEgGv";
  static constexpr std::string_view FLAGS = "-+0123456789.*";
  std::vector<std::string> found;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      ++i;
      continue;
    }
    // Tested before the flags, so an escaped percent is taken as a pair and not as two lone signs.
    if (i + 1 < text.size() && text[i + 1] == '%') {
      found.emplace_back("%%");
      i += 2;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && FLAGS.find(text[j]) != std::string_view::npos) ++j;
    // The whole placeholder is kept, so "%5d" and "%d" differ. In "50% more" the space is neither
    // flag nor conversion, which leaves a lone "%".
    if (j < text.size() && CONVERSIONS.find(text[j]) != std::string_view::npos) {
      found.emplace_back(text.substr(i, j + 1 - i));
      i = j + 1;
    } else {
      found.emplace_back("%");
      ++i;
    }
  }
  return found;
}

std::vector<std::string> marker_signature(std::string_view text) {
  static constexpr std::string_view OPEN = "【";
  static constexpr std::string_view CLOSE = "】";
  std::vector<std::string> found;
  size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, 2) == "**") {
      found.emplace_back("**");
      i += 2;
    } else if (text.substr(i, OPEN.size()) == OPEN) {
      found.emplace_back(OPEN);
      i += OPEN.size();
    } else if (text.substr(i, CLOSE.size()) == CLOSE) {
      found.emplace_back(CLOSE);
      i += CLOSE.size();
    } else {
      // Moving byte by byte cannot find a bracket inside another character, since in valid UTF-8 a
      // lead byte never occurs mid-character.
      ++i;
    }
  }
  return found;
}

bool has_han(std::string_view text) {
  for (char32_t cp : utf8_text::decode(text))
    if (_is_han(cp)) return true;
  return false;
}

bool is_card_short(std::string_view id, const Json& zh_strings) {
  auto parts = _split(id, ':');
  if (parts.size() != 4 || parts[0] != "D" || parts[1] != "cards" || parts[2].empty() || parts[3] != "short")
    return false;
  return _holds(zh_strings, "D:cards:" + parts[2] + ":name");
}

bool is_nameplate_short(std::string_view id, const Json& zh_strings) {
  if (is_card_short(id, zh_strings)) return true;
  auto parts = _split(id, ':');
  if (parts.size() == 4 && parts[0] == "D" && parts[1] == "heroes" && !parts[2].empty() && parts[3] == "short")
    return _holds(zh_strings, "D:heroes:" + parts[2] + ":name");
  static constexpr std::string_view PREFIX = "D:heroes:leaders.";
  static constexpr std::string_view SUFFIX = ".short";
  // The length test demands something between prefix and suffix and keeps the subtraction below
  // from wrapping around.
  if (id.size() <= PREFIX.size() + SUFFIX.size() || !id.starts_with(PREFIX) || !id.ends_with(SUFFIX)) return false;
  std::string_view middle = id.substr(PREFIX.size(), id.size() - PREFIX.size() - SUFFIX.size());
  if (middle.ends_with(".guards")) middle.remove_suffix(std::string_view(".guards").size());
  if (middle.empty() || middle.find_first_of(".:") != std::string_view::npos) return false;
  // Only ".short" is cut here, so "D:heroes:leaders.x.guards.short" needs
  // "D:heroes:leaders.x.guards.name", not the name of x itself.
  std::string name_id(id.substr(0, id.size() - SUFFIX.size()));
  return _holds(zh_strings, name_id + ".name");
}

std::vector<std::string> validate(const Json& zh, const Json& en,
                                  std::map<std::string, std::string, std::less<>>& absent) {
  std::vector<std::string> errors;
  absent.clear();
  std::string zh_stage = json::str(zh, "stage");
  std::string en_stage = json::str(en, "stage");
  if (zh_stage != "source" || (en_stage != "pseudo" && en_stage != "reviewed"))
    errors.emplace_back("Unknown catalog stage");

  // Each key is tested before the lookup, as [] on a const Json expects it to exist. A wrong shape
  // ends the checks below, whereas a wrong stage only adds a message.
  const Json* zh_strings = zh.is_object() && zh.contains("strings") ? &zh["strings"] : nullptr;
  const Json* en_strings = en.is_object() && en.contains("strings") ? &en["strings"] : nullptr;
  const Json* demo_ids = zh.is_object() && zh.contains("demo_ids") ? &zh["demo_ids"] : nullptr;
  if (!zh_strings || !zh_strings->is_object() || !en_strings || !en_strings->is_object() || !demo_ids ||
      !demo_ids->is_array()) {
    errors.emplace_back("Expected strings objects and a demo_ids array");
    return errors;
  }

  std::set<std::string> seen;
  std::set<std::string> demo;
  for (const auto& value : *demo_ids) {
    // The prefix byte keeps other JSON values apart from strings, so the number 5 is not taken for
    // a repeat of the ID "5".
    std::string key = value.is_string() ? value.get<std::string>() : "\x01" + json::dump(value);
    bool repeated = !seen.insert(key).second;
    if (!value.is_string() || !zh_strings->contains(value.get<std::string>()) || repeated) {
      errors.push_back("Invalid or repeated demo ID: " + _value_text(value));
      continue;
    }
    demo.insert(key);
  }

  // An ID that only English holds must be a known short form, and its caption a non-blank single
  // line without percent signs or markers.
  for (const auto& [id, text] : en_strings->items()) {
    if (zh_strings->contains(id)) continue;
    if (!is_nameplate_short(id, *zh_strings)) {
      errors.push_back("Unknown ID: " + id);
      continue;
    }
    bool bad = !text.is_string();
    if (!bad) {
      std::string caption = text.get<std::string>();
      bad = utf8_text::trim(caption).empty() || caption.find('\n') != std::string::npos ||
            caption.find('%') != std::string::npos || !marker_signature(caption).empty();
    }
    if (bad) errors.push_back("Invalid short caption: " + id);
  }

  for (const auto& [id, text] : zh_strings->items()) {
    if (!text.is_string() || text.get<std::string>().empty()) {
      errors.push_back("Expected Chinese text: " + id);
      continue;
    }
    const std::string chinese = text.get<std::string>();
    if (!_markup_balanced(chinese)) errors.push_back("Unbalanced source markup: " + id);
    auto zh_formats = format_signature(chinese);
    if (_has_lone_percent(zh_formats)) errors.push_back("Unescaped source percent: " + id);

    bool has_english = en_strings->contains(id);
    const Json* english = has_english ? &(*en_strings)[id] : nullptr;
    // A demo ID without English goes into absent and is no error. For other IDs a missing key is
    // an error, while an empty string passes without a message.
    if (!english || (english->is_string() && english->get<std::string>().empty())) {
      if (demo.count(id)) {
        absent[id] = english ? "empty" : "absent";
      } else if (!english) {
        errors.push_back("Missing catalog key: " + id);
      }
      continue;
    }
    if (!english->is_string()) {
      errors.push_back("Expected English string: " + id);
      continue;
    }
    const std::string translated = english->get<std::string>();
    auto en_formats = format_signature(translated);
    // When the Chinese has no placeholders, lone percent signs in the English are forgiven, as in
    // "50% more". One "%d" or "%%" among them keeps the whole list, and the comparison fails.
    if (zh_formats.empty()) {
      bool only_lone = true;
      for (const auto& s : en_formats) only_lone = only_lone && s == "%";
      if (only_lone) en_formats.clear();
    }
    // Order counts too: "%s %d" does not match "%d %s".
    if (zh_formats != en_formats) errors.push_back("Format arguments: " + id);
    if (marker_signature(chinese) != marker_signature(translated)) errors.push_back("Bonus/emphasis markers: " + id);
  }
  return errors;
}

std::string pseudo(std::string_view text) {
  std::u32string cps = utf8_text::decode(text);
  std::u32string out;
  size_t i = 0;
  while (i < cps.size()) {
    // Characters outside the Han range are copied unchanged, so placeholders, "**" and the
    // brackets "【" and "】" (U+3010 and U+3011) survive.
    if (!_is_han(cps[i])) {
      out.push_back(cps[i++]);
      continue;
    }
    size_t start = i;
    while (i < cps.size() && _is_han(cps[i])) ++i;
    size_t n = i - start;
    // A run of 5 characters gives 8 letters, with a space after the seventh; a single character
    // gives 2.
    auto count = static_cast<size_t>(std::lround(static_cast<double>(n) * 1.6));
    for (size_t k = 0; k < count; ++k) {
      if (k > 0 && k % 7 == 0) out.push_back(U' ');
      // Spreads the letters evenly over the run: with n = 5 and count = 8, k = 7 reads character
      // 35 / 8 = 4, the last. As k stays below count, the index stays inside the run.
      char32_t cp = cps[start + k * n / count];
      // Depends only on character and position, so equal runs give equal text. U+4E00 alone sums
      // to 21216, letter 0, then 21221, letter 5: "ba".
      out.push_back(static_cast<char32_t>(LETTERS[(cp + cp / 16 + 5 * k) % LETTERS.size()]));
    }
  }
  return utf8_text::encode(out);
}

Json preview_strings(const Json& zh_strings, const Json& en_strings) {
  Json out = Json::object();
  if (!en_strings.is_object()) return out;
  for (const auto& [id, text] : en_strings.items()) {
    if (!_holds(zh_strings, id)) continue;
    const Json& chinese = zh_strings[id];
    // An empty entry stays empty instead of being filled from the Chinese.
    if (text.is_string() && text.get<std::string>().empty()) {
      out[id] = "";
    } else {
      out[id] = pseudo(chinese.is_string() ? chinese.get<std::string>() : std::string());
    }
  }
  return out;
}

}  // namespace Catalog
