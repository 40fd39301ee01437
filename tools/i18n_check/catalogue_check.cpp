/*
 * Compares the texts used by a package's code and data with the entries of its catalogues. Both
 * public functions first call _load for the two language files, then _gather, which merges the
 * results of scan_source and data_texts into one list of Found records. check_package only reads,
 * and turns each mismatch into a line of its report; write_missing adds absent entries in memory
 * and then replaces the files. The `readable` flag decides how far each goes: without it the check
 * skips comparisons that need the catalogue, and the writer refuses to start.
 */
#include "catalogue_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "data_texts.h"
#include "i18n/catalog.h"
#include "platform/base/files.h"
#include "source_scan.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* ZH_FILE = "i18n/zh_CN.json";
constexpr const char* EN_FILE = "i18n/en.json";
constexpr const char* VARIANTS_FILE = "i18n/input_variants.json";
constexpr const char* ROLES_FILE = "i18n/accent_roles.json";

// One use of an id. `chinese` is empty where the code names an id without giving its text, so only
// the id's existence can be checked. `data` marks ids built by data_texts, which start with "D:"
// and would fail is_text_id.
struct Found {
  std::string id;
  std::optional<std::string> chinese;
  std::string where;
  bool data = false;
};

// A file that cannot be read or parsed adds a problem and gathering goes on, so one bad file does
// not hide the texts of the others.
struct Gathered {
  std::vector<Found> texts;
  std::vector<std::string> problems;
};

// A missing folder is skipped without a problem. The error_code overloads make a failed walk end
// the loop for that folder instead of throwing.
std::vector<fs::path> _source_files(const fs::path& root) {
  std::vector<fs::path> found;
  for (const char* dir : {"src", "i18n"}) {
    std::error_code ec;
    if (!fs::is_directory(root / dir, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root / dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      auto ext = it->path().extension();
      if (it->is_regular_file(ec) && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc"))
        found.push_back(it->path());
    }
  }
  // Directory iteration has no specified order. Sorting keeps the report stable and settles which
  // source file counts as the first holder of an id.
  std::sort(found.begin(), found.end());
  return found;
}

Gathered _gather(const fs::path& root) {
  Gathered all;
  for (const auto& path : _source_files(root)) {
    std::string rel = path.lexically_relative(root).generic_string();
    auto code = files::read(path);
    if (!code) {
      all.problems.push_back("Unreadable source file: " + rel);
      continue;
    }
    auto scan = scan_source(*code);
    for (auto& use : scan.uses) all.texts.push_back({use.id, use.chinese, rel + ":" + std::to_string(use.line)});
    for (auto& problem : scan.problems) all.problems.push_back(rel + ": " + problem);
  }
  for (const auto& name : files::list_dir(root / "data")) {
    if (!name.ends_with(".json")) continue;
    std::string rel = "data/" + name;
    auto text = files::read(root / rel);
    // An unreadable file and a failed parse both leave `parsed` empty, so one message covers them.
    auto parsed = text ? json::parse(*text) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
      all.problems.push_back(rel + " is missing or not valid JSON");
      continue;
    }
    // Dropping the five characters of ".json" turns "cards.json" into "cards", the name data_texts
    // chooses its id scheme by.
    for (auto& item : data_texts(name.substr(0, name.size() - 5), *parsed))
      all.texts.push_back({item.id, item.chinese, rel, true});
  }
  return all;
}

// Whether the id's ":fmt" suffix matches its text; empty when it does.
std::string _fmt_problem(const std::string& id, const std::string& chinese, const std::string& where) {
  // Only "G:" ids follow the rule, and for them exactly one of the two must hold: Han characters
  // in the text or the suffix on the id. A text "%d/%d" is refused under "G:a.cpp:1:2" and
  // accepted under "G:a.cpp:1:2:fmt".
  if (!id.starts_with("G:")) return "";
  bool han = Catalog::has_han(chinese);
  if (han && has_fmt_suffix(id)) return "Text with Han characters under a :fmt id: " + id + " (" + where + ")";
  if (!han && !has_fmt_suffix(id)) return "Text without Han characters needs a :fmt id: " + id + " (" + where + ")";
  return "";
}

// `readable` says that both files were found and parsed without errors. It stays true when
// validation later finds faults, so check_package can still compare texts then.
struct Catalogues {
  std::vector<std::string> errors;
  Json zh = Json::object();
  Json en = Json::object();
  bool readable = true;
};

Catalogues _load(const fs::path& root) {
  Catalogues c;
  auto zh_text = files::read(root / ZH_FILE);
  auto en_text = files::read(root / EN_FILE);
  if (!zh_text) c.errors.push_back(std::string(ZH_FILE) + " is missing");
  if (!en_text) c.errors.push_back(std::string(EN_FILE) + " is missing");
  // Both files are tested before returning so that two missing files are reported together.
  // Parsing would dereference an empty optional here.
  if (!c.errors.empty()) {
    c.readable = false;
    return c;
  }
  // Both parses append to one error list, so an error in either file makes the pair unreadable.
  c.zh = Catalog::parse(*zh_text, c.errors);
  c.en = Catalog::parse(*en_text, c.errors);
  c.readable = c.errors.empty();
  return c;
}

// Checks that the ids named by the two side files exist among the Chinese strings. It needs a
// parsed catalogue, as every id would look unknown against an empty one.
void _check_side_files(const fs::path& root, const Json& zh_strings, std::vector<std::string>& problems) {
  // The type test must come first, because get<std::string>() throws on any other JSON type.
  auto known = [&](const Json& id) { return id.is_string() && zh_strings.contains(id.get<std::string>()); };
  auto read_strict = [&](const char* rel) -> std::optional<Json> {
    auto text = files::read(root / rel);
    if (!text) {
      problems.push_back(std::string(rel) + " is missing");
      return std::nullopt;
    }
    std::vector<std::string> errors;
    Json value = Catalog::parse(*text, errors);
    for (auto& e : errors) problems.push_back(std::string(rel) + ": " + e);
    // With any parse error the file's content is not looked at, so the errors are not followed by
    // further lines about a half-read value.
    if (!errors.empty()) return std::nullopt;
    return value;
  };

  if (auto variants = read_strict(VARIANTS_FILE)) {
    // Both sides of an entry are ids here: the key and the variant that stands in for it.
    for (const auto& [id, variant] : json::obj(*variants, "by_id").items()) {
      if (!zh_strings.contains(id)) problems.push_back("Touch variant of an unknown ID: " + id);
      if (!known(variant))
        problems.push_back("Unknown touch variant ID: " + json::as_str(variant, json::dump(variant)));
    }
    for (const auto& [key, id] : json::obj(*variants, "fields").items())
      if (!known(id)) problems.push_back("Unknown ID for field " + key + ": " + json::as_str(id, json::dump(id)));
  }
  if (auto roles = read_strict(ROLES_FILE)) {
    for (const auto& [id, words] : roles->items()) {
      if (!zh_strings.contains(id)) {
        problems.push_back("Accent roles for an unknown ID: " + id);
        // The lookup below needs an existing key, since operator[] on a const Json cannot add one.
        continue;
      }
      size_t stars = 0;
      for (const auto& m : Catalog::marker_signature(json::as_str(zh_strings[id]))) stars += m == "**";
      // Two "**" markers make one span, and each span takes one string. Four markers need an array
      // of two strings; a text without markers needs an empty array.
      bool words_ok = words.is_array() && words.size() == stars / 2;
      for (const auto& w : json::arr(words, "")) words_ok = words_ok && w.is_string();
      if (!words_ok) problems.push_back("Accent roles do not match the ** spans: " + id);
    }
  }
}

}  // namespace

CheckReport check_package(const fs::path& root) {
  CheckReport report;
  Catalogues c = _load(root);
  std::map<std::string, std::string, std::less<>> absent;
  if (c.readable) {
    c.errors = Catalog::validate(c.zh, c.en, absent);
  }
  report.problems = c.errors;
  const Json& zh_strings = json::obj(c.zh, "strings");
  const Json& en_strings = json::obj(c.en, "strings");
  if (c.readable) _check_side_files(root, zh_strings, report.problems);

  // This pass also covers entries that no scanned text uses, which the loop over gathered texts
  // does not reach.
  for (const auto& [id, text] : zh_strings.items())
    if (text.is_string())
      if (auto p = _fmt_problem(id, text.get<std::string>(), ZH_FILE); !p.empty()) report.problems.push_back(p);

  // Gathering runs even with unreadable catalogues, so malformed ids and conflicting texts still
  // show up.
  Gathered all = _gather(root);
  report.problems.insert(report.problems.end(), all.problems.begin(), all.problems.end());
  // The pointers refer to elements of all.texts, which must not grow or be reordered while this
  // map is in use.
  std::map<std::string, const Found*> first_text;
  for (const auto& found : all.texts) {
    const std::string& id = found.id;
    if (!found.chinese) {
      if (c.readable && !zh_strings.contains(id))
        report.problems.push_back("Unknown text id: " + id + " (" + found.where + ")");
      continue;
    }
    const std::string& chinese = *found.chinese;
    if (!found.data && !is_text_id(id)) {
      report.problems.push_back("Malformed text id: " + id + " (" + found.where + ")");
      continue;
    }
    if (auto p = _fmt_problem(id, chinese, found.where); !p.empty()) report.problems.push_back(p);
    // emplace keeps the first text seen for an id, and later ones are compared with that. For
    // texts A, B, A under one id only the second is reported, along with both places.
    auto [it, fresh] = first_text.emplace(id, &found);
    if (!fresh && *it->second->chinese != chinese) {
      report.problems.push_back("Two texts for one id: " + id + " (" + it->second->where + ", " + found.where + ")");
      continue;
    }
    // A repeated text has already been compared with the catalogue once, so one missing entry
    // gives one line however often it is used.
    if (!fresh || !c.readable) continue;
    if (!zh_strings.contains(id)) {
      report.problems.push_back(std::string(found.data ? "Missing data text: " : "Missing source text: ") + id + " (" +
                                found.where + ")");
    } else if (json::as_str(zh_strings[id]) != chinese) {
      report.problems.push_back(std::string(found.data ? "Data text differs from " : "Source text differs from ") +
                                ZH_FILE + ": " + id + " (" + found.where + ")");
    }
  }

  std::vector<std::string> untranslated;
  for (const auto& [id, text] : zh_strings.items()) {
    // An absent entry and an empty one both count as untranslated. They go into the notes, which
    // do not make the check fail.
    const Json* english = en_strings.contains(id) ? &en_strings[id] : nullptr;
    if (!english || (english->is_string() && english->get<std::string>().empty())) untranslated.push_back(id);
  }
  if (!untranslated.empty()) {
    std::string list;
    // Nine ids print the first eight and ", ...", while the count in the note stays nine.
    for (size_t i = 0; i < untranslated.size() && i < 8; ++i) list += (i ? ", " : "") + untranslated[i];
    if (untranslated.size() > 8) list += ", ...";
    report.notes.push_back("note: " + std::to_string(untranslated.size()) + " ids have no English yet in " + EN_FILE +
                           ": " + list);
  }
  return report;
}

// Only adds entries: an existing text is neither changed nor removed, even when the source differs
// from it.
WriteReport write_missing(const fs::path& root) {
  WriteReport report;
  Catalogues c = _load(root);
  if (!c.readable) {
    report.refused.push_back("the catalogues do not parse, nothing written: fix these first");
    for (auto& e : c.errors) report.refused.push_back(e);
    return report;
  }
  // operator[] on a missing key adds a null, which fails these type tests, so the function returns
  // before anything is written.
  if (!c.zh["strings"].is_object() || !c.en["strings"].is_object() || !c.zh["demo_ids"].is_array()) {
    report.refused.push_back("Expected strings objects and a demo_ids array; nothing written");
    return report;
  }
  // References into `c`, so the additions below end up in the documents dumped at the end.
  Json& zh_strings = c.zh["strings"];
  Json& en_strings = c.en["strings"];

  Gathered all = _gather(root);
  // All texts are collected before the first is added. Otherwise an id with two texts would get
  // whichever came first.
  std::map<std::string, std::set<std::string>> texts_by_id;
  for (const auto& found : all.texts)
    if (found.chinese) texts_by_id[found.id].insert(*found.chinese);
  for (const auto& found : all.texts) {
    if (!found.chinese || zh_strings.contains(found.id)) continue;
    // Adds only what the check would accept: a well-formed id, a matching suffix and a single
    // text. Once added, the id is contained in zh_strings, so its further uses are skipped and it
    // counts once.
    bool sound = (found.data || is_text_id(found.id)) && _fmt_problem(found.id, *found.chinese, "").empty() &&
                 texts_by_id[found.id].size() == 1;
    if (!sound) continue;  // the check names the fault; it needs a person
    zh_strings[found.id] = *found.chinese;
    ++report.chinese_added;
  }
  std::set<std::string> demo;
  for (const auto& id : c.zh["demo_ids"])
    if (id.is_string()) demo.insert(id.get<std::string>());
  // Must follow the loop above, so that ids just added get their English entry in the same run.
  // Ids in demo_ids get none.
  for (const auto& [id, text] : zh_strings.items()) {
    if (en_strings.contains(id) || demo.count(id)) continue;
    en_strings[id] = "";
    ++report.english_added;
  }
  // A file without additions is not rewritten and keeps its formatting. A failed write of one file
  // does not stop the other.
  if (report.chinese_added && !files::replace(root / ZH_FILE, json::dump_pretty(c.zh) + "\n"))
    report.refused.push_back(std::string("cannot write ") + ZH_FILE);
  if (report.english_added && !files::replace(root / EN_FILE, json::dump_pretty(c.en) + "\n"))
    report.refused.push_back(std::string("cannot write ") + EN_FILE);
  return report;
}
