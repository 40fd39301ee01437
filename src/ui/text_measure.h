// UiKit, text measure: the width of a text in the 12-pixel font and the plain form of a text
// with accent marks ("**"), which the widgets, the game plates and the text layout all need.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "ui/ui_kit.h"

namespace UiKit {

// The width of a text in the font at size 12, rounded up.
int text_width(std::string_view words);
// The same, not rounded.
float measured_width(std::string_view words);
// The first and the last row of a line's box (from its top) that the text inks; {0, -1} for no ink.
std::pair<int, int> ink_rows(std::string_view words);
// The top of a one-line label whose ink sits in the middle of a band `height` high from `top`,
// the spare row, if any, below: what plates use to centre a caption of any script exactly.
float ink_centred_top(std::string_view words, float top, float height);
// The text with every "**" removed, paired or not.
std::string plain(std::string_view text);

}  // namespace UiKit
