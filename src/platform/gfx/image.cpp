/*
 * Keeps a picture as one row-major byte vector, four bytes a pixel, and builds, converts and cuts
 * pictures on that buffer. Float colours pass through one clamping helper on their way to bytes,
 * and files pass through SDL surfaces. Width, height and buffer are set together or stay empty;
 * the code indexes the buffer by width and height alone, so whoever edits it through rgba() must
 * keep its size. Packaged pictures are shared from a single map that holds failures as null.
 */
#include "platform/gfx/image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/base/files.h"

namespace {

// The two early returns keep the product between 0 and 255, so the cast cannot wrap. For example
// 0.5 gives 127.5, which rounds to 128.
uint8_t _to_byte(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

Color gradient_color(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) return TRANSPARENT;
  if (t <= stops.front().offset) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    const GradientStop& lo = stops[i - 1];
    const GradientStop& hi = stops[i];
    // With two stops at the same offset, a t exactly there takes the first one's colour and any
    // larger t starts from the second, which makes a hard edge. A NaN t fails each comparison and
    // ends at the last colour.
    if (t <= hi.offset) {
      float span = hi.offset - lo.offset;
      if (span <= 0) return hi.color;
      // With stops at 0.2 and 0.6, t = 0.3 gives a weight of 0.1 / 0.4 = 0.25.
      return lo.color.lerp(hi.color, (t - lo.offset) / span);
    }
  }
  return stops.back().color;
}

Image::Image(int width, int height, const Color& fill) {
  // A refused size leaves both dimensions 0 and the buffer empty, so loops over the picture simply
  // do not run.
  if (width <= 0 || height <= 0) return;
  _width = width;
  _height = height;
  _rgba.resize(static_cast<size_t>(width) * height * 4);
  // The parameter hides the method of the same name, hence `this->`.
  this->fill(fill);
}

Image Image::from_rgba(int width, int height, std::vector<uint8_t> rgba) {
  Image img;
  // Widening the first factor to size_t keeps the whole product out of int arithmetic.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return img;
  img._width = width;
  img._height = height;
  img._rgba = std::move(rgba);
  return img;
}

std::optional<Image> Image::load(const std::filesystem::path& path) {
  if (path.empty()) return std::nullopt;
  SurfacePtr raw(IMG_Load(path.string().c_str()));
  if (!raw) return std::nullopt;
  // SDL names this format by its packed 32-bit value; on a little-endian machine the bytes lie in
  // memory as R, G, B, A, the order the buffer uses.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ABGR8888, 0));
  if (!rgba) return std::nullopt;
  Image img(rgba->w, rgba->h);
  if (img.empty()) return std::nullopt;
  SDL_LockSurface(rgba.get());
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // SDL may pad its rows, so the source advances by pitch and the destination by width × 4; one
  // copy of the whole block would skew a padded picture.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(rgba->w) * 4,
                img._rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
  SDL_UnlockSurface(rgba.get());
  return img;
}

// The surface borrows the pixel buffer instead of copying it, and freeing the surface leaves the
// pixels alone.
bool Image::save_png(const std::filesystem::path& path) const {
  if (empty()) return false;
  // SDL only reads the buffer; the cast does not let it write.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_rgba.data()), _width, _height, 32, _width * 4,
                                                  SDL_PIXELFORMAT_ABGR8888));
  if (!s) return false;
  return IMG_SavePNG(s.get(), path.string().c_str()) == 0;
}

Image Image::horizontal_gradient(int width, int height, const std::vector<GradientStop>& stops) {
  Image img(width, height);
  // The bound is the image's own width, which is 0 when the size was refused, so the division by
  // `width` is never reached with zero. A width of 4 samples at 0.125, 0.375, 0.625 and 0.875.
  for (int x = 0; x < img._width; ++x) {
    Color c = gradient_color(stops, (x + 0.5f) / static_cast<float>(width));
    for (int y = 0; y < img._height; ++y) img.set_pixel(x, y, c);
  }
  return img;
}

Image Image::radial_gradient(int width, int height, const std::vector<GradientStop>& stops, Vec2 center, float radius) {
  Image img(width, height);
  for (int y = 0; y < img._height; ++y)
    for (int x = 0; x < img._width; ++x) {
      float dx = x + 0.5f - center.x, dy = y + 0.5f - center.y;
      // A radius of zero or less would break the division, so the whole picture is then coloured
      // as if at offset 1.
      float t = radius > 0 ? std::sqrt(dx * dx + dy * dy) / radius : 1.0f;
      img.set_pixel(x, y, gradient_color(stops, t));
    }
  return img;
}

Color Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return TRANSPARENT;
  // In a picture 10 wide, pixel (3, 2) starts at byte (2 × 10 + 3) × 4 = 92.
  const uint8_t* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::set_pixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* p = &_rgba[(static_cast<size_t>(y) * _width + x) * 4];
  p[0] = _to_byte(color.r);
  p[1] = _to_byte(color.g);
  p[2] = _to_byte(color.b);
  p[3] = _to_byte(color.a);
}

void Image::fill(const Color& color) {
  const uint8_t px[4] = {_to_byte(color.r), _to_byte(color.g), _to_byte(color.b), _to_byte(color.a)};
  for (size_t i = 0; i < _rgba.size(); i += 4) std::copy_n(px, 4, _rgba.begin() + static_cast<ptrdiff_t>(i));
}

// The rectangle is cut at the edges, not shifted: x = -10 with w = 30 on a picture 100 wide gives
// columns 0 to 19, so the result can be smaller than asked.
Image Image::crop(int x, int y, int w, int h) const {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, _width), y1 = std::min(y + h, _height);
  if (x1 <= x0 || y1 <= y0) return Image();
  Image out(x1 - x0, y1 - y0);
  for (int row = y0; row < y1; ++row)
    std::copy_n(_rgba.begin() + (static_cast<ptrdiff_t>(row) * _width + x0) * 4, static_cast<size_t>(out._width) * 4,
                out._rgba.begin() + static_cast<ptrdiff_t>(row - y0) * out._width * 4);
  return out;
}

void Image::flip_vertical() {
  const size_t stride = static_cast<size_t>(_width) * 4;
  // Rows are swapped in pairs from the outside in. With height 5, rows 0 and 4 then 1 and 3 change
  // places and row 2 stays; an empty picture starts with bottom = -1 and does nothing.
  for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(_rgba.begin() + static_cast<ptrdiff_t>(top * stride),
                     _rgba.begin() + static_cast<ptrdiff_t>((top + 1) * stride),
                     _rgba.begin() + static_cast<ptrdiff_t>(bottom * stride));
}

namespace {
// The map is created on the first call. `std::less<>` lets it be searched with a string_view
// without building a string.
std::map<std::string, std::shared_ptr<const Image>, std::less<>>& _image_cache() {
  static std::map<std::string, std::shared_ptr<const Image>, std::less<>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const Image> load_packaged_image(std::string_view relative) {
  auto& cache = _image_cache();
  if (auto it = cache.find(relative); it != cache.end()) return it->second;
  std::shared_ptr<const Image> img;
  std::filesystem::path path = files::package_path(relative);
  if (!path.empty())
    if (auto loaded = Image::load(path)) img = std::make_shared<const Image>(std::move(*loaded));
  // The key is the text as given, so two spellings of one path are loaded and kept separately.
  cache.emplace(std::string(relative), img);  // a miss is cached as null
  return img;
}

// Pictures already handed out live on through their shared pointers; a later load makes a new
// object.
void clear_image_cache() { _image_cache().clear(); }
