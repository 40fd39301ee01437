// UiKit, text layout: breaking Chinese and English text into lines of a pixel width (measured
// by text_measure.h), breaking lists of items, and paragraphs whose "**" runs are overdrawn in
// the colours of their roles. Everything works on code points, never bytes. Line breaking
// follows Chinese punctuation: a closing mark never starts a line and may hang HANG pixels into
// the margin, an opening mark never ends a line (it moves down with what follows). The first
// token of a line is always placed, so a token wider than the width overflows and never loops.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/label.h"
#include "platform/gfx/scroll_box.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"

namespace UiKit {

// How far a closing mark may pass the wrap width; boxes of wrapped text are this much wider.
inline constexpr int HANG = 12;
inline constexpr std::array<char32_t, 12> NO_LINE_START = {U'，', U'。', U'、', U'；', U'：', U'！',
                                                           U'？', U'）', U'」', U'』', U'》', U'…'};
inline constexpr std::array<char32_t, 5> NO_LINE_END = {U'「', U'『', U'（', U'《', U'“'};
// The group of scroll boxes that the touch layer scrolls by dragging.
inline constexpr std::string_view SCROLLABLE_GROUP = "scrollable_paragraph";

// `wrap_lines(text, width)`: what screens use.
std::string wrap(std::string_view text, int width);
// The text broken into lines joined by "\n". Chinese source is shown in the current language
// first; with `as_stored` the text is taken as it is and English words are never split.
std::string wrap_lines(std::string_view text, int width, bool as_stored = false);
// A prefix followed by items, broken only between items; "、" reads ", " in English.
std::string wrap_items(std::string_view prefix, const std::vector<std::string>& items, std::string_view separator,
                       int width);
// The accent spans of a text: [start, end) positions in code points of its plain form.
std::vector<std::pair<int, int>> marks_of(std::string_view text);
// The colour of an accent role.
Color accent(std::string_view role);
// A paragraph wrapped at `width` in `color`, its accent runs overdrawn in their role colours
// (labels tagged `accent`); answers the base label. The rectangle should be HANG wider than
// the width and tall enough for the lines.
Label* marked(Node& parent, const Rect2& rect, std::string_view text, int width, const Color& color = INK,
              const std::vector<std::string>& roles = {});
// A vertical scroll box (group "scrollable_paragraph") holding a marked paragraph in INK.
ScrollBox* scroll_paragraph(Node& parent, const Rect2& area, std::string_view text,
                            const std::vector<std::string>& roles = {});

}  // namespace UiKit
