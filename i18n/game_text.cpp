/*
 * Turns Chinese text into the current language, keeping the locale and its tables in one shared
 * State. initialize() settles the locale first and loads English when the build offers it; the
 * Chinese source, touch variants and accent roles are built on first use behind their own flags.
 * Text with an id is worded by lookup(), while text without one goes through the reverse index of
 * data_value(), on which display(), list_text() and format_id() build. remember() stores a new
 * language, switches the locale and then tells the listeners.
 */
#include "i18n/game_text.h"

#include <optional>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "i18n/catalog.h"
#include "i18n/mobile_mode.h"
#include "platform/base/config_file.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process.h"

std::string_view language_error_text(LanguageError error) {
  switch (error) {
    case LanguageError::ok:
      return "ok";
    case LanguageError::invalid_parameter:
      return "invalid parameter";
    case LanguageError::invalid_data:
      return "invalid data";
    case LanguageError::file_corrupt:
      return "file corrupt";
    case LanguageError::cant_write:
      return "can't write";
    case LanguageError::cant_rename:
      return "can't rename";
  }
  return "unknown error";
}

namespace GameText {

namespace {

constexpr std::string_view ZH_FILE = "i18n/zh_CN.json";
constexpr std::string_view EN_FILE = "i18n/en.json";
constexpr std::string_view VARIANTS_FILE = "i18n/input_variants.json";
constexpr std::string_view ROLES_FILE = "i18n/accent_roles.json";

using TextMap = std::unordered_map<std::string, std::string>;
using Diagnostics = std::map<std::string, std::string, std::less<>>;

// reset() replaces the whole object by a default one, so the default of a new field must mean "not
// built yet".
struct State {
  bool initialized = false;
  std::string locale;

  // The English side, filled by the first load of both catalogues.
  std::optional<bool> loaded;
  TextMap english;
  std::set<std::string, std::less<>> nameplate_only;
  bool preview = false;
  std::vector<std::string> errors;
  std::unordered_map<std::string, std::string> preview_map;
  bool logged = false;

  // The Chinese source and its reverse index, in catalogue order.
  bool source_built = false;
  TextMap source;
  // One Chinese text can carry several ids with different English, hence a list; data_value()
  // settles which wins.
  std::unordered_map<std::string, std::vector<std::string>> ids_by_text;

  bool variants_built = false;
  // Text id to the id of its touch variant, not to a text.
  TextMap by_id;
  TextMap fields;

  bool roles_built = false;
  std::unordered_map<std::string, std::vector<std::string>> roles;

  Diagnostics missing;
  Diagnostics composed_preview_text;

  // Ordered by handle, and handles count up, so listeners are called in the order they were added.
  std::map<int, std::function<void(const std::string&)>> listeners;
  int next_listener = 1;
};

State& _state() {
  static State state;
  return state;
}

std::string _join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

void _log_errors(const std::vector<std::string>& errors) {
  State& s = _state();
  if (errors.empty() || s.logged) return;
  s.logged = true;
  Log::error("Localization catalog: " + _join(errors, "; "));
}

// The key is copied because these maps hash std::string and cannot search by string_view. Null
// means absent, while a pointer to an empty string means listed but untranslated; lookup() tells
// the two apart. The pointer holds until the map is replaced, as by reset().
const std::string* _find(const TextMap& map, std::string_view key) {
  auto it = map.find(std::string(key));
  return it == map.end() ? nullptr : &it->second;
}

TextMap _string_map(const Json& object) {
  TextMap out;
  if (!object.is_object()) return out;
  for (const auto& [key, value] : object.items())
    if (value.is_string()) out.emplace(key, value.get<std::string>());
  return out;
}

bool _load_catalogs();

// A packaged catalogue parsed strictly; its problems are added to `errors` under its name.
Json _parse_file(std::string_view relative, std::vector<std::string>& errors) {
  // Collected apart from `errors` so that each new message gets the file name in front while
  // earlier ones stay untouched.
  std::vector<std::string> found;
  Json value = Catalog::parse(files::read_packaged(relative).value_or(""), found);
  for (const std::string& problem : found) errors.push_back(std::string(relative) + ": " + problem);
  return value;
}

// A broken source catalogue is logged once: with the checks of both catalogues when English
// is on offer, else alone.
void _report_source_errors(const std::vector<std::string>& errors) {
  if (errors.empty()) return;
  if (available()) {
    _load_catalogs();
  } else {
    _log_errors(errors);
  }
}

void _build_source() {
  State& s = _state();
  if (s.source_built) return;
  // Set before the work, so a catalogue that fails to parse is not read again on every call.
  s.source_built = true;
  std::vector<std::string> errors;
  Json zh = _parse_file(ZH_FILE, errors);
  _report_source_errors(errors);
  for (const auto& [id, value] : json::obj(zh, "strings").items()) {
    if (!value.is_string()) continue;
    s.source.emplace(id, value.get<std::string>());
    s.ids_by_text[value.get<std::string>()].push_back(id);
  }
}

void _build_variants() {
  State& s = _state();
  if (s.variants_built) return;
  s.variants_built = true;
  std::vector<std::string> errors;
  Json variants = Catalog::parse(files::read_packaged(VARIANTS_FILE).value_or(""), errors);
  s.by_id = _string_map(json::obj(variants, "by_id"));
  s.fields = _string_map(json::obj(variants, "fields"));
}

void _build_roles() {
  State& s = _state();
  if (s.roles_built) return;
  s.roles_built = true;
  std::vector<std::string> errors;
  Json roles = Catalog::parse(files::read_packaged(ROLES_FILE).value_or(""), errors);
  for (const auto& [id, list] : roles.items()) {
    if (!list.is_array()) continue;
    auto& words = s.roles[id];
    // One word per list item, whatever its type, so a word's position keeps matching its "**"
    // span.
    for (const auto& word : list) words.push_back(json::as_str(word));
  }
}

// Loads and checks both catalogues once; later calls answer the first result.
bool _load_catalogs() {
  State& s = _state();
  if (s.loaded) return *s.loaded;
  s.errors.clear();
  Json zh = _parse_file(ZH_FILE, s.errors);
  Json en = _parse_file(EN_FILE, s.errors);
  // The cross-check needs two parsed files, so it runs when neither parse reported a problem.
  // Entries it reports as absent go to `missing` and do not count as errors: they fall back to
  // Chinese one by one, while a single error turns English off as a whole.
  if (s.errors.empty()) {
    Diagnostics absent;
    s.errors = Catalog::validate(zh, en, absent);
    for (auto& [id, why] : absent) s.missing[id] = why;
  }
  if (!s.errors.empty()) {
    _log_errors(s.errors);
    s.loaded = false;
    return false;
  }
  const Json& en_strings = json::obj(en, "strings");
  s.preview = json::str(en, "stage") == "pseudo";
  if (!s.preview && process::has_switch("--pseudo-en")) {
    s.english = _string_map(Catalog::preview_strings(json::obj(zh, "strings"), en_strings));
    s.preview = true;
  } else {
    s.english = _string_map(en_strings);
  }
  for (const auto& id : json::arr(en, "nameplate_only_cards"))
    if (id.is_string()) s.nameplate_only.insert(id.get<std::string>());
  if (s.preview) {
    const Json& zh_strings = json::obj(zh, "strings");
    for (const auto& id : json::arr(zh, "demo_ids")) {
      std::string key = json::as_str(id);
      const std::string* english = _find(s.english, key);
      if (english && !english->empty() && zh_strings.contains(key))
        s.preview_map[json::as_str(zh_strings[key])] = *english;
    }
  }
  s.loaded = true;
  return true;
}

bool _english_now() { return _state().locale == ENGLISH; }

std::string _field_text(const Json& record, std::string_view key) {
  if (!record.is_object()) return "";
  auto it = record.find(std::string(key));
  if (it == record.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : json::dump(*it);
}

// Empty lines are kept, so joining with "\n" gives the same text back: "a\n\nb" splits into "a",
// "" and "b", and an empty text into one empty line.
std::vector<std::string> _lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t pos = text.find('\n', start);
    lines.emplace_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return lines;
}

}  // namespace

bool available() {
  return (process::has_feature("editor") || process::has_feature("intl_demo")) && files::packaged_exists(EN_FILE);
}

void initialize() {
  State& s = _state();
  if (s.initialized) return;
  s.initialized = true;
  s.locale = CHINESE;
  const bool offered = process::has_feature("editor") || process::has_feature("intl_demo");
  if (offered && !files::packaged_exists(EN_FILE))
    Log::error("Localization catalog: " + std::string(EN_FILE) + " is missing; English is off");
  if (!available()) return;
  // Checked at once, so that a broken catalogue is told at start, not at the first switch.
  const bool loaded = _load_catalogs();
  // Later sources override earlier ones: the build's default, the stored code, then the switch. An
  // intl_demo build with a stored "zh_CN" starts in Chinese, but with "--pseudo-en" it starts in
  // English, provided the catalogues loaded.
  std::string preferred(process::has_feature("intl_demo") ? ENGLISH : CHINESE);
  ConfigFile preference;
  if (preference.load(files::user_dir() / PREFERENCE_FILE) == FileError::ok) {
    std::string code = preference.get_string("language", "code", "");
    if (code == CHINESE || code == ENGLISH) preferred = code;
  }
  if (process::has_switch("--pseudo-en")) preferred = ENGLISH;
  if (preferred == ENGLISH && loaded) s.locale = ENGLISH;
}

// The reference is to the live field: a holder sees the next switch, so copy it to keep the old
// code.
const std::string& locale() {
  initialize();
  return _state().locale;
}

bool is_english() { return locale() == ENGLISH; }

// The order matters: write a temporary file, read it back, rename it over the old one, and switch
// the locale last. Each failure returns before the locale is touched.
LanguageError remember(std::string_view code) {
  initialize();
  if (!available() || (code != CHINESE && code != ENGLISH)) return LanguageError::invalid_parameter;
  if (code == ENGLISH && !_load_catalogs()) return LanguageError::invalid_data;

  namespace fs = std::filesystem;
  fs::path dir = files::user_dir();
  if (!files::exists(dir) && !files::make_dirs(dir)) return LanguageError::cant_write;
  fs::path target = dir / PREFERENCE_FILE;
  // The same folder keeps the rename within one file system, and the process id keeps two running
  // copies from writing the same temporary file.
  fs::path temp = dir / (std::string(PREFERENCE_FILE) + "." + std::to_string(process::pid()) + ".tmp");

  // Starts from an empty config, so the stored file holds this one key and nothing from its
  // earlier contents.
  ConfigFile fresh;
  fresh.set_value("language", "code", std::string(code));
  if (!files::write(temp, fresh.to_text())) {
    files::remove(temp);
    return LanguageError::cant_write;
  }
  ConfigFile back;
  if (back.load(temp) != FileError::ok || back.get_string("language", "code", "") != code) {
    files::remove(temp);
    return LanguageError::file_corrupt;
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    files::remove(temp);
    return LanguageError::cant_rename;
  }

  State& s = _state();
  s.locale = std::string(code);
  // Listeners may add or remove listeners while they run.
  auto listeners = s.listeners;
  // Runs even when the code equals the current one. A listener removed during the round is still
  // called in it, and one added waits for the next switch.
  for (auto& [handle, listener] : listeners)
    if (listener) listener(s.locale);
  return LanguageError::ok;
}

std::string lookup(std::string_view id, std::string_view chinese_source) {
  initialize();
  State& s = _state();
  if (!_english_now()) return std::string(chinese_source);
  const std::string* english = _find(s.english, id);
  if (english && !english->empty()) return *english;
  s.missing[std::string(id)] = english ? "empty at runtime" : "absent at runtime";
  return std::string(chinese_source);
}

std::string format_id(std::string_view id, std::string_view chinese_template, const FmtArgs& args, bool device) {
  std::string tpl = device ? input_text(id, chinese_template) : lookup(id, chinese_template);
  if (!_english_now()) return format_text(tpl, args);
  FmtArgs translated = args;
  // Text arguments are replaced in a copy; numbers keep their type for formats such as "%d".
  for (auto& arg : translated)
    if (auto* text = std::get_if<std::string>(&arg)) *text = data_value(*text);
  return format_text(tpl, translated);
}

// Gathers the ids that carry exactly this text and counts their distinct English wordings. With
// ids worded "Strike", "Hit" and "Hit" the counts are 1 and 2, so "Hit" wins; a tie goes to the
// wording met first.
std::string data_value(std::string_view value) {
  initialize();
  State& s = _state();
  if (!_english_now() || value.empty()) return std::string(value);
  _build_source();
  std::vector<std::pair<std::string, int>> counts;  // distinct English, in the order first met
  if (auto it = s.ids_by_text.find(std::string(value)); it != s.ids_by_text.end()) {
    for (const auto& id : it->second) {
      const std::string* english = _find(s.english, id);
      if (!english || english->empty()) continue;
      bool counted = false;
      for (auto& [text, n] : counts)
        if (text == *english) {
          ++n;
          counted = true;
          break;
        }
      if (!counted) counts.emplace_back(*english, 1);
    }
  }
  if (counts.size() == 1) return counts.front().first;
  // Under preview, no match or several competing wordings give pseudo-English instead of a vote.
  if (s.preview) return Catalog::pseudo(value);
  if (counts.empty()) return std::string(value);
  const auto* best = &counts.front();
  for (const auto& entry : counts)
    if (entry.second > best->second) best = &entry;
  return best->first;
}

std::string display(std::string_view value) {
  initialize();
  State& s = _state();
  if (_english_now() && s.preview) {
    if (auto it = s.preview_map.find(std::string(value)); it != s.preview_map.end()) return it->second;
    std::string composed = Catalog::pseudo(value);
    if (composed != value && process::has_switch("--i18n-trace"))
      s.composed_preview_text[std::string(value)] = composed;
    return composed;
  }
  if (!_english_now()) return std::string(value);
  std::string whole = data_value(value);
  // The whole text is tried first because a catalogue entry may itself span lines. An unchanged
  // text with a line break is then split, and a line without a match stays Chinese beside
  // translated ones.
  if (whole != value || value.find('\n') == std::string_view::npos) return whole;
  std::vector<std::string> lines;
  for (const auto& line : _lines(value)) lines.push_back(data_value(line));
  return _join(lines, "\n");
}

std::string list_text(const std::vector<std::string>& values, std::string_view separator) {
  initialize();
  if (!_english_now()) return _join(values, separator);
  std::vector<std::string> words;
  for (const auto& value : values) words.push_back(data_value(value));
  return _join(words, ", ");
}

std::string input_text(std::string_view id, std::string_view chinese_fallback) {
  if (MobileMode::enabled()) {
    _build_variants();
    // The fallback is the Chinese of the variant, not `chinese_fallback`, so a missing English
    // entry still shows the touch wording.
    if (const std::string* variant = _find(_state().by_id, id)) return lookup(*variant, source(*variant));
  }
  return lookup(id, chinese_fallback);
}

std::string field_id(std::string_view key) {
  _build_variants();
  const std::string* id = _find(_state().fields, key);
  return id ? *id : std::string();
}

std::string device_field(const Json& record, std::string_view key, std::string_view id) {
  _build_variants();
  std::string text = _field_text(record, key);
  // Precedence: a listed touch variant of the id, then the record's own touch field, then the id,
  // then the bare text. This test does not depend on the mode, because input_text() does a plain
  // lookup outside touch mode.
  if (!id.empty() && _find(_state().by_id, id)) return input_text(id, text);
  std::string touch_key = std::string(key) + "_mobile";
  // For key "say" this reads "say_mobile"; no id is at hand for that field, so it is translated by
  // its text.
  if (MobileMode::enabled() && record.is_object() && record.contains(touch_key))
    return data_value(_field_text(record, touch_key));
  if (!id.empty()) return lookup(id, text);
  return data_value(text);
}

std::vector<std::string> roles_for(std::string_view id) {
  _build_roles();
  const auto& roles = _state().roles;
  auto it = roles.find(std::string(id));
  return it == roles.end() ? std::vector<std::string>{} : it->second;
}

RichParagraphs paragraphs(const Json& parts) {
  RichParagraphs out;
  std::vector<std::string> lines;
  auto add = [&](const Json& part) {
    std::string line;
    const Json* roles = nullptr;
    if (part.is_object()) {
      line = json::str(part, "text");
      if (part.contains("roles") && part["roles"].is_array()) roles = &part["roles"];
    } else if (part.is_string()) {
      line = _english_now() ? display(part.get<std::string>()) : part.get<std::string>();
    } else if (!part.is_null()) {
      line = json::dump(part);
    }
    // Two markers make one span, so 5 markers give 5 / 2 = 2 roles and the odd one gets none. With
    // roles ["gold"] the result is "gold", "normal"; surplus role words are dropped.
    size_t stars = 0;
    for (const auto& marker : Catalog::marker_signature(line)) stars += marker == "**";
    for (size_t i = 0; i < stars / 2; ++i) {
      bool given = roles && i < roles->size() && (*roles)[i].is_string();
      out.roles.push_back(given ? (*roles)[i].get<std::string>() : "normal");
    }
    lines.push_back(std::move(line));
  };
  if (parts.is_array()) {
    for (const auto& part : parts) add(part);
  } else {
    add(parts);
  }
  out.body = _join(lines, "\n");
  return out;
}

// Unlike lookup(), records nothing in `missing`, so probing for a caption leaves the diagnostics
// alone.
std::string optional_text(std::string_view id) {
  initialize();
  if (!_english_now()) return "";
  const std::string* english = _find(_state().english, id);
  return english ? *english : std::string();
}

std::string card_face_short(std::string_view id) {
  initialize();
  if (_state().nameplate_only.count(id)) return "";
  return optional_text(id);
}

// An unknown id comes back as its own text; use has_source() to tell that from a real entry.
std::string source(std::string_view id) {
  _build_source();
  const std::string* text = _find(_state().source, id);
  return text ? *text : std::string(id);
}

bool has_source(std::string_view id) {
  _build_source();
  return _find(_state().source, id) != nullptr;
}

// Handles start at 1 and are not reused before reset(), so 0 can stand for "no listener".
int add_locale_listener(std::function<void(const std::string&)> listener) {
  State& s = _state();
  int handle = s.next_listener++;
  s.listeners.emplace(handle, std::move(listener));
  return handle;
}

void remove_locale_listener(int handle) { _state().listeners.erase(handle); }

const std::vector<std::string>& errors() { return _state().errors; }
const std::map<std::string, std::string, std::less<>>& missing() { return _state().missing; }
const std::map<std::string, std::string, std::less<>>& composed_preview_text() {
  return _state().composed_preview_text;
}

// Drops the listeners too and starts their handles at 1 again. MobileMode keeps its own flag,
// which MobileMode::reset() clears.
void reset() { _state() = State{}; }

}  // namespace GameText
