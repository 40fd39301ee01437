/*
 * Builds text records as JSON and turns them into text later. message(), join() and sentences()
 * just store ids, arguments and parts; render() hands the record to _render(), which chooses
 * between _render_parts(), _render_message() and, for anything that is not an object, _plain().
 * Nested records come back to _render() with a higher depth, which bounds the recursion. The
 * wording of an id comes from GameText at that moment.
 */
#include "i18n/text_entry.h"

#include <array>
#include <vector>

#include "i18n/game_text.h"
#include "platform/base/text_util.h"

namespace TextEntry {

namespace {

// Campaign notes that string several sentences together with no separator of their own.
constexpr std::array<std::string_view, 3> SENTENCE_NOTES = {"G:src/ui/main:1752:0", "G:src/ui/main:2572:0:fmt",
                                                            "G:src/ui/main:1770:0"};

std::string _render(const Json& entry, bool chinese, int depth);

std::string _plain(const Json& value, bool chinese, int depth) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    // A list reads as its items one after another; a save cannot nest it without end.
    std::string out;
    if (depth >= MAX_DEPTH) return out;
    for (const auto& item : value) out += _render(item, chinese, depth + 1);
    return out;
  }
  if (value.is_null()) return "";
  // Tested before the general number case, which would also match integers and format them as
  // fractional values.
  if (value.is_number_integer() || value.is_number_unsigned()) return std::to_string(json::as_int(value));
  if (value.is_number()) return fmt_arg_text(json::as_num(value));
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // Objects end up here; the raised depth is what stops a deep chain of them.
  return _render(value, chinese, depth + 1);
}

// One argument or part: a record renders, a text is reverse-translated outside Chinese, a
// number stays a number so that "%d" still applies.
FmtArg _argument(const Json& value, bool chinese, int depth) {
  if (value.is_object()) return _render(value, chinese, depth + 1);
  if (value.is_string()) return chinese ? value.get<std::string>() : GameText::data_value(value.get<std::string>());
  if (value.is_number_integer() || value.is_number_unsigned()) return json::as_int(value);
  if (value.is_number()) return json::as_num(value);
  return _plain(value, chinese, depth);
}

// Null becomes an empty list and a single value a one-element list: "A" gives ["A"]. The result
// refers either to `value` or to `holder`, so both must outlive its use.
const Json& _as_list(const Json& value, Json& holder) {
  if (value.is_array()) return value;
  holder = Json::array();
  if (!value.is_null()) holder.push_back(value);
  return holder;
}

bool _is_sentence_note(const Json& part) {
  if (!part.is_object()) return false;
  std::string id = json::str(part, "id");
  for (auto note : SENTENCE_NOTES)
    if (id == note) return true;
  return false;
}

std::string _render_parts(const Json& entry, bool chinese, int depth) {
  Json holder;
  const Json& parts = _as_list(entry["parts"], holder);
  std::string separator = json::str(entry, "separator");
  std::vector<std::string> rendered;
  for (const auto& part : parts) rendered.push_back(fmt_arg_text(_argument(part, chinese, depth)));

  std::string out;
  // Separators are adapted in English alone; in Chinese, whether current or requested, the parts
  // are joined exactly as stored.
  if (!chinese && GameText::is_english()) {
    if (separator == "、") {
      separator = ", ";
    } else if (json::boolean(entry, "sentences") ||
               (separator.empty() && !parts.empty() && _is_sentence_note(parts.front()))) {
      // Each part is trimmed and blank ones are skipped, so " Won. ", "" and "Go on." give "Won.
      // Go on." with single spaces.
      for (const auto& text : rendered) {
        std::string sentence = utf8_text::trim(text);
        if (sentence.empty()) continue;
        if (!out.empty()) out += ' ';
        out += sentence;
      }
      return out;
    }
  }
  for (size_t i = 0; i < rendered.size(); ++i) {
    if (i) out += separator;
    out += rendered[i];
  }
  return out;
}

std::string _render_message(const Json& entry, bool chinese, int depth) {
  std::string id = json::str(entry, "id");
  // Without a known id the record's "fallback" is shown, and without that the id itself.
  if (id.empty() || !GameText::has_source(id))
    return entry.contains("fallback") ? _plain(entry["fallback"], chinese, depth)
                                      : (entry.contains("id") ? _plain(entry["id"], chinese, depth) : "");

  std::string chinese_text = GameText::source(id);
  std::string text;
  if (chinese) {
    text = chinese_text;
  } else if (json::boolean(entry, "device")) {
    text = GameText::input_text(id, chinese_text);
  } else {
    text = GameText::lookup(id, chinese_text);
  }

  Json holder;
  static const Json NO_ARGS = Json::array();
  const Json& args = entry.contains("args") ? _as_list(entry["args"], holder) : NO_ARGS;
  // With no arguments the formatter is skipped, so a "%" in the text stays as written.
  if (!args.empty()) {
    FmtArgs values;
    for (const auto& arg : args) values.push_back(_argument(arg, chinese, depth));
    text = format_text(text, values);
  }
  // Cuts after the arguments are filled in, from the first match on: "Gain 3 (bonus)" with cut "
  // (" leaves "Gain 3". An empty cut would match at position 0 and erase everything, so it counts
  // as not found.
  if (entry.contains("cut")) {
    std::string cut = _plain(entry["cut"], chinese, depth);
    if (auto pos = cut.empty() ? std::string::npos : text.find(cut); pos != std::string::npos) text.resize(pos);
  }
  return text;
}

std::string _render(const Json& entry, bool chinese, int depth) {
  if (depth > MAX_DEPTH) return "";
  if (!entry.is_object()) return _plain(entry, chinese, depth);
  if (entry.contains("parts")) return _render_parts(entry, chinese, depth);
  return _render_message(entry, chinese, depth);
}

}  // namespace

Json message(std::string_view id, const Json& args, bool device) {
  Json record = Json::object();
  record["id"] = std::string(id);
  Json holder;
  record["args"] = _as_list(args, holder);
  if (device) record["device"] = true;
  return record;
}

Json join(const Json& parts, std::string_view separator) {
  Json record = Json::object();
  Json holder;
  record["parts"] = _as_list(parts, holder);
  record["separator"] = std::string(separator);
  return record;
}

Json sentences(const Json& parts) {
  Json record = Json::object();
  Json holder;
  record["parts"] = _as_list(parts, holder);
  record["sentences"] = true;
  return record;
}

std::string render(const Json& entry, bool chinese) { return _render(entry, chinese, 0); }

}  // namespace TextEntry
