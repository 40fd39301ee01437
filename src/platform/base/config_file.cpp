/*
 * Reads INI text into sections and entries and writes them back. `load` bounds the file and passes
 * its text to `parse`, which sends each entry through `set_value`, so loaded and set values meet
 * the same checks. Sections and entries sit in vectors in the order they were first added, and the
 * indexes map names to positions there. Additions go only at the end, so the positions hold until
 * `clear` empties both.
 */
#include "platform/base/config_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/base/files.h"

std::string_view file_error_text(FileError error) {
  switch (error) {
    case FileError::ok:
      return "ok";
    case FileError::not_found:
      return "file not found";
    case FileError::parse_error:
      return "parse error";
    case FileError::cant_write:
      return "can't write file";
  }
  return "unknown error";
}

namespace {

// Includes "\r", so a file with CRLF line ends reads the same as one with LF.
std::string_view trim_ws(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Tries bool, quoted string, integer and real in turn. The integer comes before the real because
// "5" would parse as either; unquoted text that fits none gives nullopt.
std::optional<ConfigFile::Value> parse_value(std::string_view raw) {
  if (raw == "true") return ConfigFile::Value{true};
  if (raw == "false") return ConfigFile::Value{false};
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
    std::string out;
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
      char c = raw[i];
      // The bound keeps the closing quote from being taken as the escaped character; a backslash
      // just before that quote stands for itself.
      if (c == '\\' && i + 2 < raw.size()) {
        char n = raw[++i];
        // Besides "\n" and "\t", an escaped character stands for itself, which covers the quote
        // and the backslash.
        out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
      } else if (c == '"') {
        return std::nullopt;
      } else {
        out += c;
      }
    }
    return ConfigFile::Value{out};
  }
  int64_t i = 0;
  auto [iend, iec] = std::from_chars(raw.data(), raw.data() + raw.size(), i);
  // The whole text must be used up: "1.5" stops at the point and goes on to the real, "12ab" fails
  // both. Digits too many for int64_t also go on and read as a real.
  if (iec == std::errc{} && iend == raw.data() + raw.size()) return ConfigFile::Value{i};
  double d = 0;
  auto [dend, dec] = std::from_chars(raw.data(), raw.data() + raw.size(), d);
  // from_chars accepts "inf" and "nan", hence the finite check.
  if (dec == std::errc{} && dend == raw.data() + raw.size() && std::isfinite(d)) return ConfigFile::Value{d};
  return std::nullopt;
}

std::string write_value(const ConfigFile::Value& v) {
  if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v)) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    std::string s(buf, ec == std::errc{} ? end : buf);
    // to_chars writes 3.0 as "3", which would come back as an integer; 1e+30 is already marked by
    // its "e".
    if (s.find_first_of(".en") == std::string::npos) s += ".0";  // keep it a real on reload
    return s;
  }
  std::string out = "\"";
  for (char c : std::get<std::string>(v)) {
    // The backslash is escaped too, or a text holding a backslash and an "n" would read back as a
    // line break.
    if (c == '"' || c == '\\') out += '\\';
    // A raw line break would end the entry's line in `parse` and cut the string in two.
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

bool _blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A name the text reads back as itself: not empty, no line break, nothing the reader trims.
bool _writable_name(std::string_view name) {
  return !name.empty() && name.find('\n') == std::string_view::npos && !_blank(name.front()) && !_blank(name.back());
}

// `parse` cuts the line at the first "=", and takes a line starting with one of these characters
// for a header or a comment.
bool _writable_key(std::string_view key) {
  return _writable_name(key) && key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';' &&
         key.front() != '#';
}

}  // namespace

ConfigFile::Section* ConfigFile::_section(std::string_view name) {
  auto it = section_index_.find(name);
  return it == section_index_.end() ? nullptr : &sections_[it->second];
}

const ConfigFile::Section* ConfigFile::_section(std::string_view name) const {
  auto it = section_index_.find(name);
  return it == section_index_.end() ? nullptr : &sections_[it->second];
}

// The reference holds until the next section is added, since the vector may then move its
// elements.
ConfigFile::Section& ConfigFile::_add_section(std::string_view name) {
  // A header that appears twice continues the first section instead of making a second.
  if (Section* s = _section(name)) return *s;
  // The size before emplace_back is the position the new section gets.
  section_index_.emplace(std::string(name), sections_.size());
  Section& s = sections_.emplace_back();
  s.name = std::string(name);
  return s;
}

FileError ConfigFile::load(const std::filesystem::path& path) {
  files::Bounded read = files::read_at_most(path, MAX_FILE_BYTES);
  if (read.too_large) return FileError::parse_error;
  if (!read.text) return FileError::not_found;
  return parse(*read.text);
}

// A bad line is skipped and noted in `result`, and reading goes on, so a parse_error can come with
// entries loaded. It adds to what the store already holds; nothing is cleared first.
FileError ConfigFile::parse(std::string_view text) {
  FileError result = FileError::ok;
  std::string current;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = trim_ws(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // Cleared before the name is checked, so entries under a malformed header are refused
      // instead of landing in the section above it.
      current.clear();
      const std::string_view name =
          line.size() >= 2 && line.back() == ']' ? trim_ws(line.substr(1, line.size() - 2)) : "";
      // "[]" and "[ ]" name no section.
      if (name.empty()) {
        result = FileError::parse_error;
        continue;
      }
      current = std::string(name);
      _add_section(current);
      continue;
    }
    size_t eq = line.find('=');
    std::string_view key = eq == std::string_view::npos ? std::string_view{} : trim_ws(line.substr(0, eq));
    // A line without "=" has an empty key and stops here, so `eq` is a real position below.
    if (key.empty() || current.empty()) {
      result = FileError::parse_error;
      continue;
    }
    auto value = parse_value(trim_ws(line.substr(eq + 1)));
    if (!value || !set_value(current, key, *value)) {
      result = FileError::parse_error;
      continue;
    }
  }
  return result;
}

std::string ConfigFile::to_text() const {
  std::string out;
  for (const auto& s : sections_) {
    if (!out.empty()) out += '\n';
    out += "[" + s.name + "]\n\n";
    for (const auto& [k, v] : s.entries) out += k + "=" + write_value(v) + "\n";
  }
  return out;
}

FileError ConfigFile::save(const std::filesystem::path& path) const {
  return files::replace(path, to_text()) ? FileError::ok : FileError::cant_write;
}

bool ConfigFile::set_value(std::string_view section, std::string_view key, Value value) {
  // The checks come before _add_section, so a refused entry leaves no empty section behind.
  if (!_writable_name(section) || !_writable_key(key)) return false;
  if (const double* d = std::get_if<double>(&value); d && !std::isfinite(*d)) return false;
  Section& s = _add_section(section);
  // A key set again takes the new value but keeps its first place in the order.
  if (auto it = s.index.find(key); it != s.index.end()) {
    s.entries[it->second].second = std::move(value);
    return true;
  }
  s.index.emplace(std::string(key), s.entries.size());
  s.entries.emplace_back(std::string(key), std::move(value));
  return true;
}

std::optional<ConfigFile::Value> ConfigFile::value(std::string_view section, std::string_view key) const {
  const Section* s = _section(section);
  if (!s) return std::nullopt;
  auto it = s->index.find(key);
  if (it == s->index.end()) return std::nullopt;
  return s->entries[it->second].second;
}

bool ConfigFile::has(std::string_view section, std::string_view key) const { return value(section, key).has_value(); }

bool ConfigFile::get_bool(std::string_view section, std::string_view key, bool def) const {
  auto v = value(section, key);
  // The pointer looks into the local copy `v`, so the result is returned by value.
  auto b = v ? std::get_if<bool>(&*v) : nullptr;
  return b ? *b : def;
}

int64_t ConfigFile::get_int(std::string_view section, std::string_view key, int64_t def) const {
  auto v = value(section, key);
  auto i = v ? std::get_if<int64_t>(&*v) : nullptr;
  return i ? *i : def;
}

double ConfigFile::get_real(std::string_view section, std::string_view key, double def) const {
  auto v = value(section, key);
  if (!v) return def;
  if (auto d = std::get_if<double>(&*v)) return *d;
  // An integer is converted because a hand-written "2" parses as int64_t even where a real is
  // wanted.
  if (auto i = std::get_if<int64_t>(&*v)) return double(*i);
  return def;
}

std::string ConfigFile::get_string(std::string_view section, std::string_view key, std::string_view def) const {
  auto v = value(section, key);
  auto s = v ? std::get_if<std::string>(&*v) : nullptr;
  return s ? *s : std::string(def);
}

std::vector<std::string> ConfigFile::sections() const {
  std::vector<std::string> out;
  for (const auto& s : sections_) out.push_back(s.name);
  return out;
}

std::vector<std::string> ConfigFile::keys(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = _section(section))
    for (const auto& [k, v] : s->entries) out.push_back(k);
  return out;
}
