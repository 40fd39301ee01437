/*
 * Loads a font at its base size, turns glyphs into ink masks on first use and measures text from
 * their advances. width() and the atlas both go through glyph(), which fills the cache, so
 * measuring and drawing share one set of advances. Sizes enter only as a whole multiplier from
 * scale_for(), applied after the unscaled numbers are summed.
 */
#include "platform/gfx/font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/base/files.h"
#include "platform/base/text_util.h"

namespace {

bool _ttf_ready() {
  static bool ready = TTF_Init() == 0;
  return ready;
}

FontHandle& _game_font_slot() {
  static FontHandle font;
  return font;
}
// Kept apart from the slot because a null slot alone cannot tell a failed load from one not yet
// tried.
bool& _game_font_tried() {
  static bool tried = false;
  return tried;
}

}  // namespace

Font::Font(_TTF_Font* font) : _font(font) {
  static uint64_t next_id = 0;
  // Ids count up from 1 and are not reused, unlike addresses, so a cache key of a destroyed font
  // cannot match a later one.
  _id = ++next_id;
  _height = TTF_FontHeight(_font);
  _ascent = TTF_FontAscent(_font);
}

Font::~Font() { TTF_CloseFont(_font); }

FontHandle Font::load(const std::filesystem::path& path) {
  if (path.empty() || !_ttf_ready()) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.string().c_str(), BASE_SIZE);
  if (!f) return nullptr;
  TTF_SetFontHinting(f, TTF_HINTING_MONO);
  TTF_SetFontKerning(f, 0);
  return FontHandle(new Font(f));
}

FontHandle Font::game_font() {
  if (!_game_font_tried()) {
    _game_font_tried() = true;
    _game_font_slot() = load(files::package_path(GAME_FONT_PATH));
  }
  return _game_font_slot();
}

void Font::reset_game_font() {
  // Handles held elsewhere keep the old font alive; the next load makes a new one with a new id.
  _game_font_slot().reset();
  _game_font_tried() = false;
}

// Halves round up: 17 gives 1, 18 gives 2, and 5 would round to 0 but is held at 1.
int Font::scale_for(int size) { return std::max(1, static_cast<int>(std::lround(size / double(BASE_SIZE)))); }

int Font::width(std::string_view text, int size) const {
  int widest = 0, line = 0;
  for (char32_t cp : utf8_text::decode(text)) {
    if (cp == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += glyph(cp).advance;
  }
  // The last line has no '\n' to close it, so it is compared here. With advances of 6, "ab\nc"
  // measures 12, or 24 at size 24.
  return std::max(widest, line) * scale_for(size);
}

int Font::line_height(int size) const { return _height * scale_for(size); }

int Font::ascent(int size) const { return _ascent * scale_for(size); }

const Font::Glyph& Font::glyph(char32_t code_point) const {
  if (auto it = _glyphs.find(code_point); it != _glyphs.end()) return it->second;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(_font, static_cast<Uint32>(code_point), &minx, &maxx, &miny, &maxy, &advance) == 0)
    g.advance = advance;
  // Control characters and spaces have no ink; only ask SDL_ttf to draw what can show.
  if (code_point >= 0x20 && code_point != 0x7f) {
    if (SDL_Surface* s =
            TTF_RenderGlyph32_Solid(_font, static_cast<Uint32>(code_point), SDL_Color{255, 255, 255, 255})) {
      g.width = s->w;
      g.height = s->h;
      g.mask.assign(static_cast<size_t>(s->w) * s->h, 0);
      SDL_LockSurface(s);
      // Rows in the surface are pitch bytes apart, which may exceed its width, while the mask is
      // packed at exactly the width.
      const auto* px = static_cast<const uint8_t*>(s->pixels);
      // A solid render is 8-bit palettised: index 0 is the background, anything else ink.
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
          if (px[static_cast<size_t>(y) * s->pitch + x] != 0) {
            g.mask[static_cast<size_t>(y) * s->w + x] = 255;
            g.has_ink = true;
          }
      SDL_UnlockSurface(s);
      SDL_FreeSurface(s);
    }
  }
  // The pixel font's middle dot is one pixel in a two-pixel cell: between two words it reads as
  // no separator at all. It is drawn as a 2 x 2 dot in a 6-pixel cell, on the row of its own ink.
  if (code_point == U'\u00B7' && g.has_ink && g.height > 1) {
    int row = 0;
    while (row < g.height && std::find(g.mask.begin() + row * g.width, g.mask.begin() + (row + 1) * g.width, 255) ==
                                 g.mask.begin() + (row + 1) * g.width)
      ++row;
    // Keeps both dot rows inside the cell: in a 16-row cell, ink first found on row 15 moves the
    // dot to rows 14 and 15.
    row = std::min(row, g.height - 2);
    Glyph dot;
    dot.advance = 6;
    dot.width = 6;
    dot.height = g.height;
    dot.mask.assign(static_cast<size_t>(dot.width * dot.height), 0);
    for (int y = row; y < row + 2; ++y)
      for (int x = 2; x < 4; ++x) dot.mask[static_cast<size_t>(y * dot.width + x)] = 255;
    dot.has_ink = true;
    g = std::move(dot);
  }
  // Map nodes do not move on rehash, so returned references last as long as the font.
  return _glyphs.emplace(code_point, std::move(g)).first->second;
}
