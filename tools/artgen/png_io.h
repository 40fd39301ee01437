// PNG files for the art tools and the asset tests. A picture of at most 256 distinct colours
// (alpha counted) is written indexed, with its transparency in the palette; any other as
// 8-bit RGBA. Reading gives 8-bit RGBA whatever the file's own format. Nothing throws: a
// failed read answers nullopt, a failed write false.
#pragma once

#include <filesystem>
#include <optional>

#include "canvas.h"

namespace artgen {

[[nodiscard]] bool write_png(const std::filesystem::path& path, const Canvas& picture);
std::optional<Canvas> read_png(const std::filesystem::path& path);

// Number of distinct RGBA values, fully transparent pixels counted as one.
int colour_count(const Canvas& picture);

}  // namespace artgen
