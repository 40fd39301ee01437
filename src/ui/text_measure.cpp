#include "ui/text_measure.h"

#include <cmath>

#include "platform/gfx/label.h"

namespace UiKit {

float measured_width(std::string_view words) { return ::text_width(default_font(), words, FONT_SIZE); }

int text_width(std::string_view words) { return static_cast<int>(std::ceil(measured_width(words))); }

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
