// Journal: one file of JSON lines per campaign battle, in logs/battles of the user's data
// folder: a head line with the battle's starting record, a step line for every accepted
// command with the worded entries of its events, a line for every refused command and an end
// line with the reward and both sides' tallies. Written as the battle runs, each write a short
// create or append, so a battle left half-way still leaves a usable file; the newest KEEP files
// are kept. A writer whose open failed does nothing after; a batch whose append fails is lost
// alone and the next one tries again. No display: the battle screen owns one writer.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/battle/battle.h"
#include "core/rewards.h"
#include "platform/base/clock.h"
#include "platform/base/json.h"

namespace Journal {

namespace fs = std::filesystem;

// Journal files kept in the folder.
inline constexpr int KEEP = 60;
// The folder under the user's data folder.
inline constexpr std::string_view FOLDER = "logs/battles";
// The head line's format version.
inline constexpr int VERSION = 2;
// Names tried after a clash: "-2" ... "-99" before ".jsonl".
inline constexpr int MAX_SUFFIX = 99;
// The longest encounter id part of a file name, in bytes.
inline constexpr size_t MAX_ID = 64;

// The default journal folder: FOLDER in the user's data folder.
fs::path default_folder();
// An encounter id as it may stand in a file name: every byte outside [A-Za-z0-9_-] becomes
// "_", at most MAX_ID bytes; "battle" for an empty id.
std::string safe_id(std::string_view encounter_id);
// "YYYY-MM-DD HH:MM:SS".
std::string when_text(const LocalDateTime& at);
// "<YYYY-MM-DD>T<HH.MM.SS>-<safe id>.jsonl".
std::string file_name(const LocalDateTime& at, std::string_view encounter_id);
// One line as written: the record with sorted keys, invalid UTF-8 replaced, and a line break.
std::string line_text(const Json& record);
// Deletes the oldest ".jsonl" files of the folder (regular files only) while more than KEEP
// remain, in one pass: a delete that fails is skipped, and `keep` (the file just made) never
// goes.
void trim(const fs::path& folder, const fs::path& keep = {});

// The commands' words as the screen gives them: a command to its context.
using ContextOf = std::function<Json(const Command&)>;

class Writer {
 public:
  // Makes the folder and the battle's file with its head line, then trims the folder. False,
  // and no file, when the folder or the file cannot be made or the head cannot be written.
  bool open(const fs::path& folder, const Battle& battle, std::string_view name, std::string_view version);
  // Writes a step line for every command the engine recorded since the last call, the pending
  // entries on the last of them. True when it took new commands (even if their append was
  // lost); false with no file or no new command, so the entries wait.
  bool step(const Battle& battle, const std::vector<Json>& events, const ContextOf& context);
  // A refused command's line: the reason as given (a text or a text record), with the turn and
  // active side now. Nothing for an empty text.
  void refused(const Battle& battle, const Json& reason);
  // The end line: winner, turn, the reward's plain values (never its loot) and both reviews.
  void close(const Battle& battle, const BattleReward& reward);

  // The file being written; empty with none.
  const fs::path& path() const { return path_; }
  bool has_file() const { return !path_.empty(); }
  // Commands of the engine's record already written.
  size_t written() const { return written_; }

 private:
  void _append(const std::vector<Json>& lines);
  void _failed(std::string_view what);

  fs::path path_;
  size_t written_ = 0;
  bool complained_ = false;
};

}  // namespace Journal
