// Image: a picture in main memory, RGBA with straight alpha, 8 bits a channel. Built pixel by
// pixel, loaded from or saved to PNG, cropped, or made as a gradient. Reading or writing outside
// the picture is harmless (reads give transparent, writes are dropped). Loading never throws: a
// missing or unreadable file answers nullopt, and the packaged-picture cache remembers it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gfx/geometry.h"

// One colour of a gradient at `offset` (0 to 1 along it).
struct GradientStop {
  float offset = 0;
  Color color;
};

// The colour of a gradient at `t`: linear between the stops around it, the end colours beyond
// them; transparent for an empty list. Stops must be in rising offset order.
Color gradient_color(const std::vector<GradientStop>& stops, float t);

class Image {
 public:
  Image() = default;
  Image(int width, int height, const Color& fill = TRANSPARENT);

  // PNG (or any format SDL_image reads) from a file; nullopt when unreadable.
  static std::optional<Image> load(const std::filesystem::path& path);
  [[nodiscard]] bool save_png(const std::filesystem::path& path) const;
  // From tightly packed RGBA bytes (width × height × 4); an empty image when the size is wrong.
  static Image from_rgba(int width, int height, std::vector<uint8_t> rgba);

  // Colour left to right across the width, sampled at pixel centres.
  static Image horizontal_gradient(int width, int height, const std::vector<GradientStop>& stops);
  // Colour by distance from `center` (pixels), offset 1 at `radius`; past it the last stop.
  static Image radial_gradient(int width, int height, const std::vector<GradientStop>& stops, Vec2 center,
                               float radius);

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width <= 0 || _height <= 0; }

  Color pixel(int x, int y) const;
  // Channels are clamped to 0..1 and rounded to the nearest 8-bit step.
  void set_pixel(int x, int y, const Color& color);
  void fill(const Color& color);
  // The part inside the picture of the rectangle (x, y, w, h); empty when they do not meet.
  Image crop(int x, int y, int w, int h) const;
  // Mirrors rows top to bottom (GL reads frames bottom row first).
  void flip_vertical();

  const std::vector<uint8_t>& rgba() const { return _rgba; }
  std::vector<uint8_t>& rgba() { return _rgba; }

  bool operator==(const Image&) const = default;

 private:
  int _width = 0, _height = 0;
  std::vector<uint8_t> _rgba;
};

// A packaged picture by its relative path ("assets/ui/frame.png"), loaded once for the run and
// shared. A missing or unreadable file answers null and is never tried again.
std::shared_ptr<const Image> load_packaged_image(std::string_view relative);
// Forgets every cached picture and every remembered miss (tests, or a package root change).
void clear_image_cache();
