// Files: the packaged files beside the executable (read-only) and the user's data folder
// ($XDG_DATA_HOME/corvalen). Readers answer nullopt or an empty list instead of throwing;
// `replace` never leaves a half-written file: it writes a temporary file in the same folder
// and renames it over the old one, so a failed write keeps the old content.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

namespace fs = std::filesystem;

// The package root: $CORVALEN_PACKAGE_ROOT, an override, the executable's folder when it holds
// data/, else the source tree the build came from.
fs::path package_root();
void set_package_root(const fs::path& root);  // empty path: back to the default
void set_executable_path(const fs::path& exe);

// A packaged file by its relative path ("data/heroes.json"); empty when the path is absolute
// or climbs out of the package with "..".
fs::path package_path(std::string_view relative);
std::optional<std::string> read_packaged(std::string_view relative);
bool packaged_exists(std::string_view relative);

// The user's data folder: $CORVALEN_USER_DIR, an override, $XDG_DATA_HOME/corvalen, else
// ~/.local/share/corvalen. It is not created here.
fs::path user_dir();
void set_user_dir(const fs::path& dir);  // empty path: back to the default

std::optional<std::string> read(const fs::path& path);
// A file read whole when it holds at most `limit` bytes (the user's files: a file grown past
// any real size is damaged, and is never read into memory whole). `too_large` tells such a
// file from one that is missing or unreadable.
struct Bounded {
  std::optional<std::string> text;
  bool too_large = false;
};
Bounded read_at_most(const fs::path& path, size_t limit);
std::vector<std::string> read_lines(const fs::path& path);  // empty when unreadable
bool write(const fs::path& path, std::string_view content);
bool replace(const fs::path& path, std::string_view content);
bool append(const fs::path& path, std::string_view content);
// Creates the file and writes the content; false when the file already exists or cannot be
// made. A file it made but could not fill is removed again.
bool create_new(const fs::path& path, std::string_view content);
// Appends to a file that exists; false, and nothing made, when it is missing.
bool append_existing(const fs::path& path, std::string_view content);
bool make_dirs(const fs::path& dir);
bool exists(const fs::path& path);
// Names of the entries of a folder, sorted; empty when it cannot be listed.
std::vector<std::string> list_dir(const fs::path& dir);
bool remove(const fs::path& path);

}  // namespace files
