/*
 * Measures text in the default font, finds the rows it inks and strips accent marks; centring
 * builds on the ink scan, and the rounded width on the exact one.
 */
#include "ui/text_measure.h"

#include <algorithm>
#include <cmath>

#include "platform/base/text_util.h"
#include "platform/gfx/font.h"
#include "platform/gfx/label.h"

namespace UiKit {

float measured_width(std::string_view words) { return ::text_width(default_font(), words, FONT_SIZE); }

int text_width(std::string_view words) { return static_cast<int>(std::ceil(measured_width(words))); }

std::pair<int, int> ink_rows(std::string_view words) {
  const FontHandle font = default_font();
  if (!font) return {0, -1};
  // `top` starts above any real row so that the first inked pixel replaces it; a `bottom` still at
  // -1 means no ink.
  int top = 1 << 20, bottom = -1;
  for (char32_t cp : utf8_text::decode(words)) {
    const Font::Glyph& g = font->glyph(cp);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.mask[static_cast<size_t>(y * g.width + x)]) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
  }
  return bottom < 0 ? std::pair{0, -1} : std::pair{top, bottom};
}

float ink_centred_top(std::string_view words, float top, float height) {
  const auto [first, last] = ink_rows(words);
  if (last < first) return top;
  // With height 16 and ink in rows 3 to 11, floor((16 - 9) / 2) - 3 = 0: three rows stay free
  // above the ink and four below.
  return top + std::floor((height - static_cast<float>(last - first + 1)) / 2) - static_cast<float>(first);
}

// Comparing bytes is enough, since '*' never occurs inside a multi-byte UTF-8 character. "***"
// leaves one "*".
std::string plain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '*') {
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace UiKit
