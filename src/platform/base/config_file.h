// An INI-style store of sections, keys and typed values (bool, int, real, string), as the
// settings and language files use it. Loading tolerates a malformed file: it keeps what it
// can read and reports an error code; saving writes the whole file atomically.
#pragma once

#include <cstdint>
#include <filesystem>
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

  [[nodiscard]] FileError load(const std::filesystem::path& path);
  [[nodiscard]] FileError parse(std::string_view text);
  [[nodiscard]] FileError save(const std::filesystem::path& path) const;
  std::string to_text() const;

  void set_value(std::string_view section, std::string_view key, Value value);
  std::optional<Value> value(std::string_view section, std::string_view key) const;
  bool has(std::string_view section, std::string_view key) const;
  void erase_section(std::string_view section);
  void clear() { sections_.clear(); }

  // Typed reads: the default when the key is missing or holds another type
  // (an integer reads as a real, nothing else converts).
  bool get_bool(std::string_view section, std::string_view key, bool def) const;
  int64_t get_int(std::string_view section, std::string_view key, int64_t def) const;
  double get_real(std::string_view section, std::string_view key, double def) const;
  std::string get_string(std::string_view section, std::string_view key, std::string_view def) const;

  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, Value>> entries;
  };
  Section* _section(std::string_view name);
  const Section* _section(std::string_view name) const;
  std::vector<Section> sections_;
};
