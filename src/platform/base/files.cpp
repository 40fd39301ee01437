/*
 * Finds the package and user folders and does the program's plain file reading and writing. Three
 * globals hold the paths set at start or by an override; the folder functions consult them at each
 * call, so a change takes effect at once. Failures come back as false, nullopt or an empty result,
 * with the filesystem calls given an error_code so that they do not throw for a file error. The
 * write functions differ in what they do about a file that is already there or missing.
 */
#include "platform/base/files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace files {

namespace {

fs::path g_package_override;
fs::path g_user_override;
fs::path g_executable;

fs::path env_path(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to "" counts as unset.
  return v && *v ? fs::path(v) : fs::path();
}

fs::path executable_dir() {
  // The path given at start wins; otherwise Linux's link to the running program is followed. An
  // empty path means the folder is unknown.
  if (!g_executable.empty()) return g_executable.parent_path();
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

}  // namespace

void set_executable_path(const fs::path& exe) { g_executable = exe; }
void set_package_root(const fs::path& root) { g_package_override = root; }
void set_user_dir(const fs::path& dir) { g_user_override = dir; }

fs::path package_root() {
  if (!g_package_override.empty()) return g_package_override;
  if (fs::path env = env_path("CORVALEN_PACKAGE_ROOT"); !env.empty()) return env;
  std::error_code ec;
  fs::path exe_dir = executable_dir();
  // The data folder is what marks an installed package; without it the source tree is used.
  if (!exe_dir.empty() && fs::is_directory(exe_dir / "data", ec)) return exe_dir;
  return fs::path(CORVALEN_SOURCE_ROOT);
}

fs::path package_path(std::string_view relative) {
  fs::path rel(relative);
  if (rel.empty() || rel.is_absolute()) return {};
  // Any ".." part is refused, even in "a/../b", which would stay inside the package.
  for (const auto& part : rel) {
    if (part == "..") return {};
  }
  return package_root() / rel;
}

std::optional<std::string> read_packaged(std::string_view relative) {
  fs::path p = package_path(relative);
  if (p.empty()) return std::nullopt;
  return read(p);
}

bool packaged_exists(std::string_view relative) {
  fs::path p = package_path(relative);
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

fs::path user_dir() {
  if (!g_user_override.empty()) return g_user_override;
  if (fs::path env = env_path("CORVALEN_USER_DIR"); !env.empty()) return env;
  // A relative XDG_DATA_HOME is passed over and HOME is tried next.
  if (fs::path xdg = env_path("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) return xdg / "corvalen";
  if (fs::path home = env_path("HOME"); !home.empty()) return home / ".local" / "share" / "corvalen";
  return fs::path(".local") / "share" / "corvalen";
}

std::optional<std::string> read(const fs::path& path) {
  std::error_code ec;
  // Opening a folder as a stream can succeed, so what is not a regular file is turned away first.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

Bounded read_at_most(const fs::path& path, size_t limit) {
  Bounded out;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  std::string text;
  std::vector<char> chunk(size_t(1) << 16);
  // One byte past the limit tells a file over it.
  while (text.size() <= limit) {
    // With a limit of 10, at most 11 bytes are read: 11 means too large, while a file of exactly
    // 10 ends on an empty read.
    const size_t want = std::min(chunk.size(), limit + 1 - text.size());
    in.read(chunk.data(), std::streamsize(want));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    text.append(chunk.data(), size_t(got));
  }
  // Both fields stay unset on a read error, so it looks like a missing file and not like a large
  // one.
  if (in.bad()) return out;
  if (text.size() > limit) {
    out.too_large = true;
    return out;
  }
  out.text = std::move(text);
  return out;
}

std::vector<std::string> read_lines(const fs::path& path) {
  std::vector<std::string> lines;
  auto text = read(path);
  if (!text) return lines;
  std::string_view rest = *text;
  // "a\n\nb\n" gives "a", "" and "b": blank lines are kept, but the last line break adds no empty
  // line.
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return lines;
}

namespace {

bool write_mode(const fs::path& path, std::string_view content, const char* mode, bool sync) {
  FILE* f = std::fopen(path.c_str(), mode);
  if (!f) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  // The call stands before `&& ok` here and below, so it runs even after a failure and the file is
  // closed on every path. Buffered data may fail only at this point, so its result counts as well.
  ok = std::fflush(f) == 0 && ok;
  // fsync asks the system to put the data on disk; `replace` needs that before its rename.
  if (sync) ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

bool write(const fs::path& path, std::string_view content) { return write_mode(path, content, "wb", false); }

bool append(const fs::path& path, std::string_view content) { return write_mode(path, content, "ab", false); }

bool create_new(const fs::path& path, std::string_view content) {
  FILE* f = std::fopen(path.c_str(), "wbx");  // "x": refuses a file that is there
  if (!f) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::error_code ec;
    fs::remove(path, ec);
  }
  return ok;
}

bool append_existing(const fs::path& path, std::string_view content) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  // "r+b" opens without creating or emptying, so a file removed since the check above is not made
  // anew, as "ab" would do.
  FILE* f = std::fopen(path.c_str(), "r+b");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  ok = ok && std::fwrite(content.data(), 1, content.size(), f) == content.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool replace(const fs::path& path, std::string_view content) {
  // The temporary file is a sibling of the target because a rename works only within one
  // filesystem.
  fs::path tmp = path;
  tmp += ".tmp";
  if (!write_mode(tmp, content, "wb", true)) {
    std::error_code ec;
    // Only a regular file is removed: the open may have failed because something else, such as a
    // folder, has that name.
    if (fs::is_regular_file(tmp, ec)) fs::remove(tmp, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool make_dirs(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Judged by the end state, so a folder that was already there counts as success.
  return fs::is_directory(dir, ec);
}

bool exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::vector<std::string> list_dir(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // The increment takes `ec` too; an error partway ends the loop, and the names found so far are
  // returned.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool remove(const fs::path& path) {
  std::error_code ec;
  // False also when nothing was there to remove.
  return fs::remove(path, ec) && !ec;
}

}  // namespace files
