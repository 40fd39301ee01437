/*
 * Stores a canvas as a PNG and loads one back through libpng's simplified image interface, and
 * counts a picture's colours. The writer and the counter share one colour key, so a picture gets a
 * palette exactly when its count is 256 or less. The writer tries the palette first and turns to
 * plain RGBA only when the pixels run past it.
 */
#include "png_io.h"

#include <png.h>

#include <cstring>
#include <map>
#include <system_error>
#include <vector>

namespace artgen {

namespace {

uint32_t _key(Rgba c) {
  // Transparent pixels share key 0 whatever colour hides in them. No other pixel can get 0, as its
  // alpha fills the low byte.
  if (c.a == 0) return 0;
  return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

}  // namespace

int colour_count(const Canvas& picture) {
  std::map<uint32_t, int> seen;
  for (Rgba c : picture.pixels()) seen[_key(c)] = 1;
  return int(seen.size());
}

bool write_png(const std::filesystem::path& path, const Canvas& picture) {
  if (picture.width() <= 0 || picture.height() <= 0) return false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(picture.width());
  image.height = png_uint_32(picture.height());

  // Palette in order of first appearance, so the same picture always gives the same file.
  std::map<uint32_t, int> index;
  std::vector<uint8_t> colormap;
  std::vector<uint8_t> indexed;
  indexed.reserve(picture.pixels().size());
  bool fits = true;
  for (Rgba c : picture.pixels()) {
    uint32_t k = _key(c);
    auto it = index.find(k);
    if (it == index.end()) {
      // Tested before adding, so the 257th distinct colour ends the attempt and the stored indices
      // stay within 0 to 255, which fits a byte.
      if (index.size() == 256) {
        fits = false;
        break;
      }
      it = index.emplace(k, int(index.size())).first;
      // This entry stands for every transparent pixel, so the first one's hidden colour is not
      // carried into the file.
      Rgba s = c.a == 0 ? CLEAR : c;
      colormap.insert(colormap.end(), {s.r, s.g, s.b, s.a});
    }
    indexed.push_back(uint8_t(it->second));
  }

  int ok = 0;
  if (fits) {
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = png_uint_32(index.size());
    ok = png_image_write_to_file(&image, path.c_str(), 0, indexed.data(), 0, colormap.data());
  } else {
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba;
    rgba.reserve(picture.pixels().size() * 4);
    for (Rgba c : picture.pixels()) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
  }
  png_image_free(&image);
  return ok != 0;
}

std::optional<Canvas> read_png(const std::filesystem::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  // The size macro works from the format, so the format has to be set first; RGBA takes four bytes
  // a pixel.
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Canvas out(int(image.width), int(image.height));
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const uint8_t* p = &rgba[(size_t(y) * out.width() + x) * 4];
      out.set(x, y, Rgba{p[0], p[1], p[2], p[3]});
    }
  png_image_free(&image);
  return out;
}

}  // namespace artgen
