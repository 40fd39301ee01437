// The renderer's glyph atlas: every glyph drawn (per font, code point, scale and outline width)
// is rasterised once into one GPU texture and reused by every later frame. Plain glyphs are
// stored at the font's own size and scaled when drawn; outlined ones are stored scaled and grown
// by the outline, since an outline is measured in screen pixels. When the atlas fills up it
// starts over (the caller flushes what it has queued first).
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/gfx/font.h"
#include "platform/gfx/image.h"

class GlGlyphAtlas {
 public:
  static constexpr int SIZE = 1024;

  struct Entry {
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels
    int offset = 0;                  // how far the cell extends left of and above the pen point
  };

  GlGlyphAtlas();
  ~GlGlyphAtlas();
  GlGlyphAtlas(const GlGlyphAtlas&) = delete;
  GlGlyphAtlas& operator=(const GlGlyphAtlas&) = delete;

  // The cell of a glyph; null for a glyph without ink or one that does not fit even in an empty
  // atlas. When the atlas must be cleared to make room, `before_clear` runs first (the caller
  // draws what it has queued, since its cells are about to go).
  const Entry* find_or_add(const Font& font, char32_t cp, int scale, int outline,
                           const std::function<void()>& before_clear);
  // Uploads what changed since the last call and answers the GL texture name.
  unsigned sync();
  int entries() const { return static_cast<int>(_entries.size()); }

 private:
  struct Key {
    uint64_t font;
    char32_t cp;
    int scale, outline;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<uint64_t>()(k.font * 1000003u ^ (uint64_t(k.cp) << 12) ^ (uint64_t(k.scale) << 6) ^
                                   uint64_t(k.outline));
    }
  };
  bool _place(int w, int h, int& x, int& y);
  void _reset();

  Image _pixels;
  std::unordered_map<Key, Entry, KeyHash> _entries;
  int _shelf_x = 0, _shelf_y = 0, _shelf_h = 0;
  int _dirty_top = SIZE, _dirty_bottom = 0;
  unsigned _gl_name = 0;
  uint64_t _gl_generation = 0;
};
