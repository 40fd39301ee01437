/*
 * Packs glyph masks into a CPU image shelf by shelf and copies changed rows to a GL texture.
 * find_or_add() touches only the CPU side, so sync() must run before new cells can be drawn. Since
 * the image holds every cell, a texture lost with its context is rebuilt from it. Entry pointers
 * survive later additions but not a clear.
 */
#include "platform/gfx/gl_glyph_atlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/gl_context.h"

namespace {
constexpr int PAD = 1;  // empty texels between cells so neighbours never bleed in
}

GlGlyphAtlas::GlGlyphAtlas() : _pixels(SIZE, SIZE, Color(1, 1, 1, 0)) {}

GlGlyphAtlas::~GlGlyphAtlas() {
  if (_gl_name && _gl_generation == gl_context::generation()) {
    GLuint n = _gl_name;
    glDeleteTextures(1, &n);
  }
}

void GlGlyphAtlas::_reset() {
  _entries.clear();
  _pixels.fill(Color(1, 1, 1, 0));
  _shelf_x = _shelf_y = _shelf_h = 0;
  // Marks every row changed, so the next sync() also wipes the old cells from the texture.
  _dirty_top = 0;
  _dirty_bottom = SIZE;
}

bool GlGlyphAtlas::_place(int w, int h, int& x, int& y) {
  if (w + PAD > SIZE || h + PAD > SIZE) return false;
  if (_shelf_x + w + PAD > SIZE) {
    // A full row closes the shelf, and the next starts below its tallest cell. A 10 x 16 cell
    // takes 11 x 17 with padding, so its neighbour starts at x 11 and the next shelf at least 17
    // lower.
    _shelf_y += _shelf_h;
    _shelf_x = 0;
    _shelf_h = 0;
  }
  if (_shelf_y + h + PAD > SIZE) return false;
  x = _shelf_x;
  y = _shelf_y;
  _shelf_x += w + PAD;
  _shelf_h = std::max(_shelf_h, h + PAD);
  return true;
}

const GlGlyphAtlas::Entry* GlGlyphAtlas::find_or_add(const Font& font, char32_t cp, int scale, int outline,
                                                     const std::function<void()>& before_clear) {
  scale = std::max(1, scale);
  outline = std::max(0, outline);
  // This must precede the key, so one plain cell serves every scale.
  if (outline == 0) scale = 1;  // plain glyphs are stored at their own size and scaled when drawn
  Key key{font.id(), cp, scale, outline};
  if (auto it = _entries.find(key); it != _entries.end()) return &it->second;

  const Font::Glyph& g = font.glyph(cp);
  if (!g.has_ink) return nullptr;
  // An 8 x 16 glyph at scale 2 with outline 1 needs 18 x 34: the outline adds a margin on both
  // sides.
  const int w = g.width * scale + 2 * outline, h = g.height * scale + 2 * outline;
  if (w <= 0 || h <= 0) return nullptr;
  int x = 0, y = 0;
  if (!_place(w, h, x, y)) {
    // Must come before _reset(), while queued cells still hold their glyphs.
    if (before_clear) before_clear();
    _reset();
    if (!_place(w, h, x, y)) return nullptr;
  }

  // The ink at this scale, then grown by a round pen of the outline's radius.
  std::vector<uint8_t> ink(static_cast<size_t>(w) * h, 0);
  for (int gy = 0; gy < g.height; ++gy)
    for (int gx = 0; gx < g.width; ++gx) {
      if (!g.mask[static_cast<size_t>(gy) * g.width + gx]) continue;
      for (int sy = 0; sy < scale; ++sy)
        for (int sx = 0; sx < scale; ++sx)
          ink[static_cast<size_t>(outline + gy * scale + sy) * w + outline + gx * scale + sx] = 255;
    }
  // Growth reads ink and writes cell; growing in place would spread the new pixels again.
  std::vector<uint8_t> cell = ink;
  if (outline > 0) {
    // Close to a radius of outline + 0.5. Outline 1 gives 2, so diagonals count and the pen is a
    // full 3 x 3; outline 2 gives 6, which takes (2, 1) but drops the corner (2, 2).
    const int reach = outline * (outline + 1);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        if (!ink[static_cast<size_t>(py) * w + px]) continue;
        for (int dy = -outline; dy <= outline; ++dy)
          for (int dx = -outline; dx <= outline; ++dx) {
            if (dx * dx + dy * dy > reach) continue;
            int qx = px + dx, qy = py + dy;
            if (qx >= 0 && qy >= 0 && qx < w && qy < h) cell[static_cast<size_t>(qy) * w + qx] = 255;
          }
      }
  }
  // Only alpha is written; the colour stays white from the fill.
  std::vector<uint8_t>& rgba = _pixels.rgba();
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px)
      rgba[(static_cast<size_t>(y + py) * SIZE + x + px) * 4 + 3] = cell[static_cast<size_t>(py) * w + px];
  _dirty_top = std::min(_dirty_top, y);
  _dirty_bottom = std::max(_dirty_bottom, y + h);
  return &_entries.emplace(key, Entry{x, y, w, h, outline}).first->second;
}

unsigned GlGlyphAtlas::sync() {
  if (!gl_context::active()) return 0;
  // The old name is dropped without deleting it, as in the new context that number may belong to
  // another texture.
  if (_gl_name && _gl_generation != gl_context::generation()) _gl_name = 0;
  if (!_gl_name) {
    GLuint n = 0;
    glGenTextures(1, &n);
    _gl_name = n;
    _gl_generation = gl_context::generation();
    glBindTexture(GL_TEXTURE_2D, n);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.rgba().data());
    // The whole image has just been uploaded, so the range becomes empty (top above bottom) and
    // the partial upload is skipped.
    _dirty_top = SIZE;
    _dirty_bottom = 0;
  }
  if (_dirty_top < _dirty_bottom) {
    glBindTexture(GL_TEXTURE_2D, _gl_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Whole rows go up, so the source needs only a row offset: a cell at y 17 with height 16 sends
    // rows 17 to 32.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _dirty_top, SIZE, _dirty_bottom - _dirty_top, GL_RGBA, GL_UNSIGNED_BYTE,
                    _pixels.rgba().data() + static_cast<size_t>(_dirty_top) * SIZE * 4);
    _dirty_top = SIZE;
    _dirty_bottom = 0;
  }
  return _gl_name;
}
