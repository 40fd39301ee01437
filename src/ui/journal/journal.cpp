/*
 * Turns a running battle into lines of JSON on disk. Writer::open claims an unused file name,
 * writes the head line and trims the folder; step, refused and close then build records and pass
 * them to _append. An empty path_ turns those three into no-ops, and written_ marks how far the
 * engine's command list has been consumed.
 */
#include "ui/journal/journal.h"

#include <algorithm>
#include <system_error>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text_util.h"

namespace Journal {

fs::path default_folder() { return files::user_dir() / FOLDER; }

// The test is on plain ASCII bytes, so a two-byte UTF-8 letter becomes two underscores, and a cut
// at MAX_ID in the middle of a character leaves no broken text.
std::string safe_id(std::string_view encounter_id) {
  std::string out;
  for (char c : encounter_id.substr(0, MAX_ID)) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    out.push_back(plain ? c : '_');
  }
  return out.empty() ? "battle" : out;
}

std::string when_text(const LocalDateTime& at) {
  return format_text("%04d-%02d-%02d %02d:%02d:%02d", {int64_t{at.year}, int64_t{at.month}, int64_t{at.day},
                                                       int64_t{at.hour}, int64_t{at.minute}, int64_t{at.second}});
}

// Colons and the space are replaced: 2024-03-05 07:08:09 with the id "a/b" gives
// 2024-03-05T07.08.09-a_b.jsonl. The zero-padded fields make name order follow time order.
std::string file_name(const LocalDateTime& at, std::string_view encounter_id) {
  std::string stamp = when_text(at);
  std::replace(stamp.begin(), stamp.end(), ':', '.');
  std::replace(stamp.begin(), stamp.end(), ' ', 'T');
  return stamp + "-" + safe_id(encounter_id) + ".jsonl";
}

std::string line_text(const Json& record) { return json::canonical_dump(record) + "\n"; }

// Deletes from the front of what list_dir returns, without sorting here, so which files go first
// rests on that order.
void trim(const fs::path& folder, const fs::path& keep) {
  std::vector<std::string> journals;
  for (const std::string& name : files::list_dir(folder)) {
    std::error_code ec;
    // symlink_status does not follow links, so a link named like a journal is neither counted nor
    // deleted.
    if (name.ends_with(".jsonl") && fs::is_regular_file(fs::symlink_status(folder / name, ec)))
      journals.push_back(name);
  }
  // The count includes the kept file: with 62 journals and KEEP at 60, two successful deletes end
  // the loop.
  size_t left = journals.size();
  const std::string kept = keep.filename().string();
  for (const std::string& name : journals) {
    if (left <= static_cast<size_t>(KEEP)) break;
    if (name == kept) continue;
    if (files::remove(folder / name)) --left;
  }
}

bool Writer::open(const fs::path& folder, const Battle& battle, std::string_view name, std::string_view version) {
  // Cleared first, so that a failed open leaves has_file() false even if an earlier battle had a
  // file.
  path_.clear();
  written_ = 0;
  std::error_code ec;
  if (!files::make_dirs(folder) && !fs::is_directory(folder, ec)) {
    _failed("cannot make the folder " + folder.string());
    return false;
  }
  Json record = to_json(battle.record());
  // The commands are left to step: written_ starts at 0, so commands recorded before this call go
  // out with the first step.
  record.erase("commands");
  record.erase("at");
  const LocalDateTime now = Clock::local_now();
  const Json head = {{"v", VERSION},
                     {"game", std::string(version)},
                     {"when", when_text(now)},
                     {"name", std::string(name)},
                     {"record", std::move(record)}};
  const std::string text = line_text(head);
  const std::string base = file_name(now, battle.record().encounter);
  const std::string stem = base.substr(0, base.size() - std::string_view(".jsonl").size());
  // The first try has no number; a second battle in the same second gets "-2". A failed create
  // moves on to the next number only if the candidate exists.
  for (int n = 1; n <= MAX_SUFFIX; ++n) {
    const fs::path candidate = folder / (n == 1 ? base : stem + "-" + std::to_string(n) + ".jsonl");
    if (files::create_new(candidate, text)) {
      path_ = candidate;
      trim(folder, path_);
      return true;
    }
    if (!files::exists(candidate)) break;  // not a clash: the file cannot be written here
  }
  _failed("cannot create a journal in " + folder.string());
  return false;
}

bool Writer::step(const Battle& battle, const std::vector<Json>& events, const ContextOf& context) {
  if (!has_file()) return false;
  const BattleRecord& record = battle.record();
  // The shorter list sets the limit, so a command waits until its matching `at` entry exists.
  const size_t recorded = std::min(record.commands.size(), record.at.size());
  if (written_ >= recorded) return false;
  std::vector<Json> lines;
  for (size_t n = written_; n < recorded; ++n) {
    const Json& at = record.at[n];
    const int64_t turn = json::integer(at, "0");
    Json line = {{"n", n},
                 {"turn", turn},
                 {"round", (std::max<int64_t>(0, turn) + 1) / 2},
                 {"side", json::integer(at, "1")},
                 {"phase", json::str(at, "2")},
                 {"context", context ? context(record.commands[n]) : Json::object()},
                 {"cmd", record.commands[n]}};
    if (n + 1 == recorded) line["events"] = Json(events);
    lines.push_back(std::move(line));
  }
  // Moved on before the append, so a failed write is not repeated later.
  written_ = recorded;
  _append(lines);
  return true;
}

void Writer::refused(const Battle& battle, const Json& reason) {
  if (!has_file() || reason.is_null() || (reason.is_string() && reason.get_ref<const std::string&>().empty())) return;
  _append({Json{{"refused", reason}, {"turn", battle.state().turn}, {"side", battle.state().active}}});
}

void Writer::close(const Battle& battle, const BattleReward& reward) {
  if (!has_file()) return;
  // Held in a local because items() only refers to the Json it walks.
  const Json written = reward.to_json();
  Json plain = Json::object();
  for (const auto& [key, value] : written.items())
    if (key != "loot" && !value.is_null() && !value.is_binary() && !value.is_discarded()) plain[key] = value;
  Json reviews = Json::array();
  // The array index is the side, so a side without a review gets an empty object to keep the
  // positions.
  for (int side = 0; side < 2; ++side) {
    const auto review = battle.review(side);
    reviews.push_back(review ? to_json(*review) : Json::object());
  }
  _append({Json{{"over", true},
                {"winner", battle.state().winner},
                {"turn", battle.state().turn},
                {"reward", std::move(plain)},
                {"review", std::move(reviews)}}});
}

// Joins the batch into one text, so that it goes out in a single append.
void Writer::_append(const std::vector<Json>& lines) {
  std::string text;
  for (const Json& line : lines) text += line_text(line);
  if (!files::append_existing(path_, text)) _failed("cannot append to " + path_.string());
}

// Logs the first failure only; open does not reset complained_, so this holds for the Writer's
// whole life.
void Writer::_failed(std::string_view what) {
  if (complained_) return;
  complained_ = true;
  Log::error("Battle journal: " + std::string(what));
}

}  // namespace Journal
