// An INI-style store of sections, keys and typed values (bool, int, real, string), as the
// settings and language files use it. Loading tolerates a malformed file: it keeps what it
// can read and reports an error code; saving writes the whole file atomically. What the store
// holds is exactly what its text reads back as: a name or value the text could not carry is
// refused when set. Sections and keys are found through an index, so a file of many keys
// loads in n log n; a file over MAX_FILE_BYTES is not read at all (a parse error).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

enum class FileError { ok, not_found, parse_error, cant_write };

// The error's name as the log prints it ("ok", "file not found", ...).
std::string_view file_error_text(FileError error);

class ConfigFile {
 public:
  using Value = std::variant<bool, int64_t, double, std::string>;
  // Our files hold a few lines; a file this large is no file of ours.
  static constexpr size_t MAX_FILE_BYTES = size_t(1) << 20;

  [[nodiscard]] FileError load(const std::filesystem::path& path);
  [[nodiscard]] FileError parse(std::string_view text);
  [[nodiscard]] FileError save(const std::filesystem::path& path) const;
  std::string to_text() const;

  // False, and nothing changed, for a name the text cannot carry (empty, blank at either end,
  // a line break; a key with "=" or starting with "[", ";" or "#") or a real that is not finite.
  bool set_value(std::string_view section, std::string_view key, Value value);
  std::optional<Value> value(std::string_view section, std::string_view key) const;
  bool has(std::string_view section, std::string_view key) const;
  void clear() {
    sections_.clear();
    section_index_.clear();
  }

  // Typed reads: the default when the key is missing or holds another type
  // (an integer reads as a real, nothing else converts).
  bool get_bool(std::string_view section, std::string_view key, bool def) const;
  int64_t get_int(std::string_view section, std::string_view key, int64_t def) const;
  double get_real(std::string_view section, std::string_view key, double def) const;
  std::string get_string(std::string_view section, std::string_view key, std::string_view def) const;

  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

 private:
  using Index = std::map<std::string, size_t, std::less<>>;
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, Value>> entries;  // in file order
    Index index;                                         // key to its entry
  };
  Section* _section(std::string_view name);
  const Section* _section(std::string_view name) const;
  Section& _add_section(std::string_view name);
  std::vector<Section> sections_;  // in file order
  Index section_index_;
};
