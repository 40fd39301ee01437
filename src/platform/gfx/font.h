// Font: the game's bitmap pixel font through SDL_ttf, never anti-aliased. Measuring works with no
// display (it needs only the font file). Glyphs are rasterised once per code point and kept as
// ink masks for the renderer's atlas. Sizes other than the font's own 12 pixels are drawn
// by whole-pixel scaling of the same glyphs, so every size stays crisp; measurements scale alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class Font;
using FontHandle = std::shared_ptr<Font>;

struct _TTF_Font;

class Font {
 public:
  // The packaged pixel font, copied into the package by the build.
  static constexpr std::string_view GAME_FONT_PATH = "assets/fonts/wenquanyi_9pt.pcf";
  // The font's own pixel size: size 12 draws the glyphs one to one.
  static constexpr int BASE_SIZE = 12;

  // One glyph at the font's own size. Its mask is a cell of `width` × `height` (the line box's
  // height) with its top left at the pen position on the line's top; 255 = ink, 0 = none.
  struct Glyph {
    int advance = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> mask;
    bool has_ink = false;
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A font file; null when it cannot be opened.
  static FontHandle load(const std::filesystem::path& path);
  // The packaged game font, loaded once; null (remembered) when the package lacks it.
  static FontHandle game_font();
  // Forgets the game font so the next call loads it again (a package root change in tests).
  static void reset_game_font();

  // The whole multiple the glyphs are drawn at for a size: size / 12 to the nearest whole, at least 1.
  static int scale_for(int size);

  // Width in pixels of the widest line of a UTF-8 text ('\n' breaks lines).
  int width(std::string_view text, int size = BASE_SIZE) const;
  // Height of one line box (ascent + descent) at a size.
  int line_height(int size = BASE_SIZE) const;
  int ascent(int size = BASE_SIZE) const;
  // Glyph of a code point (a missing one gives the font's replacement glyph), cached.
  const Glyph& glyph(char32_t code_point) const;
  // A number no other font of the run shares (caches key glyphs by it).
  uint64_t id() const { return _id; }

 private:
  explicit Font(_TTF_Font* font);

  _TTF_Font* _font;
  uint64_t _id;
  int _height = 0, _ascent = 0;
  mutable std::unordered_map<char32_t, Glyph> _glyphs;
};
