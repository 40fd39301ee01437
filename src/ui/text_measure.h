// UiKit, text measure: the width of a text in the 12-pixel font and the plain form of a text
// with accent marks ("**"), which the widgets, the game plates and the text layout all need.
#pragma once

#include <string>
#include <string_view>

#include "ui/ui_kit.h"

namespace UiKit {

// The width of a text in the font at size 12, rounded up.
int text_width(std::string_view words);
// The same, not rounded.
float measured_width(std::string_view words);
// The text with every "**" removed, paired or not.
std::string plain(std::string_view text);

}  // namespace UiKit
