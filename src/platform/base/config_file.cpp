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

std::string_view trim_ws(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::optional<ConfigFile::Value> parse_value(std::string_view raw) {
  if (raw == "true") return ConfigFile::Value{true};
  if (raw == "false") return ConfigFile::Value{false};
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
    std::string out;
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
      char c = raw[i];
      if (c == '\\' && i + 2 < raw.size()) {
        char n = raw[++i];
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
  if (iec == std::errc{} && iend == raw.data() + raw.size()) return ConfigFile::Value{i};
  double d = 0;
  auto [dend, dec] = std::from_chars(raw.data(), raw.data() + raw.size(), d);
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
    if (s.find_first_of(".en") == std::string::npos) s += ".0";  // keep it a real on reload
    return s;
  }
  std::string out = "\"";
  for (char c : std::get<std::string>(v)) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

ConfigFile::Section* ConfigFile::_section(std::string_view name) {
  for (auto& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

const ConfigFile::Section* ConfigFile::_section(std::string_view name) const {
  for (const auto& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

FileError ConfigFile::load(const std::filesystem::path& path) {
  auto text = files::read(path);
  if (!text) return FileError::not_found;
  return parse(*text);
}

FileError ConfigFile::parse(std::string_view text) {
  FileError result = FileError::ok;
  std::string current;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = trim_ws(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || line.size() < 3) {
        result = FileError::parse_error;
        current.clear();
        continue;
      }
      current = std::string(trim_ws(line.substr(1, line.size() - 2)));
      if (!_section(current)) sections_.push_back({current, {}});
      continue;
    }
    size_t eq = line.find('=');
    std::string_view key = eq == std::string_view::npos ? std::string_view{} : trim_ws(line.substr(0, eq));
    if (key.empty() || current.empty()) {
      result = FileError::parse_error;
      continue;
    }
    auto value = parse_value(trim_ws(line.substr(eq + 1)));
    if (!value) {
      result = FileError::parse_error;
      continue;
    }
    set_value(current, key, *value);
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

void ConfigFile::set_value(std::string_view section, std::string_view key, Value value) {
  Section* s = _section(section);
  if (!s) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  for (auto& [k, v] : s->entries) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  s->entries.emplace_back(std::string(key), std::move(value));
}

std::optional<ConfigFile::Value> ConfigFile::value(std::string_view section, std::string_view key) const {
  const Section* s = _section(section);
  if (!s) return std::nullopt;
  for (const auto& [k, v] : s->entries)
    if (k == key) return v;
  return std::nullopt;
}

bool ConfigFile::has(std::string_view section, std::string_view key) const { return value(section, key).has_value(); }

void ConfigFile::erase_section(std::string_view section) {
  std::erase_if(sections_, [&](const Section& s) { return s.name == section; });
}

bool ConfigFile::get_bool(std::string_view section, std::string_view key, bool def) const {
  auto v = value(section, key);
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
