// Small text helpers shared by the result and spoils panels.
#pragma once

#include <string>

#include "platform/base/text_util.h"

namespace result_text {

// The text without its "**" accent marks.
inline std::string unaccented(std::string text) {
  for (size_t at = text.find("**"); at != std::string::npos; at = text.find("**")) text.erase(at, 2);
  return text;
}

// How many lines the text takes (none when empty).
inline int lines_of(const std::string& text) { return text.empty() ? 0 : line_count(text); }

}  // namespace result_text
