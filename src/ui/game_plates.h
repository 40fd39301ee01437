// UiKit, game plates: the widgets that show the game's own quantities, on the basic widgets and
// with their builder convention: the star plaque and its shimmer, the level plate with its
// experience bar, rising arrows, icon-and-value stats with the marks of raised and lowered
// values, element colours, chips, cards and trims, and name plates that fit English names.
// All are click-through except the element card, a plate button. The animated pieces (shimmer,
// arrows) tick only while in a tree and end with their widgets.
#pragma once

#include <optional>
#include <string_view>

#include "platform/gfx/button.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"
#include "ui/ui_kit.h"

namespace UiKit {

inline constexpr float STAR = 12.0f;
inline constexpr float STAR_PLAQUE_HEIGHT = 13.0f;
inline constexpr float XP_BAR = 22.0f;
inline constexpr int NAMEPLATE_MAX = 60;
// The least height of a name plate: a caption's ink (11 rows for Chinese, 10 for a name with
// capitals and descenders) keeps a row clear of a 1-pixel edge only from 14 pixels up; lower
// plates grow to it.
inline constexpr float NAME_PLATE_TALL = 14;
inline constexpr Color STAR_PLAQUE_FILL = rgb(0x3a2a1c);
inline constexpr Color STAR_PLAQUE_EDGE = rgb(0xb79458);
inline constexpr Color NO_ELEMENT = rgb(0x9a8a62);
// Seconds of the shimmer over five stars and more, and of one rise of the arrows.
inline constexpr double GLEAM_SWEEP = 0.7, GLEAM_REST = 1.5;
inline constexpr double GLINT_IN = 0.18, GLINT_OUT = 0.3, GLINT_REST = 0.35;
inline constexpr double ARROW_RISE = 0.9;

// The width of a star plaque: 12 × max(1, count) + 5.
int star_width(int count);
// A star plaque "StarPlaque" centred on `centre_x`, holding the row "Stars" of "Star_<i>".
Panel* star_plaque(Node& parent, float centre_x, float top, int count);
// The moving light over a row of five stars or more ("Gleam" and "Glint").
void _shimmer(Control& row, int count);
// The level plate; answers the experience bar's fill (callers animate its width).
ColorRect* level_plate(Node& parent, const Rect2& rect, int level, double part);
// Small arrows rising over the area; answers their holder (tagged `arrows`).
Control* rising_arrows(Node& parent, const Rect2& area, const Color& color = XP_GREEN, int count = 5,
                       bool moving = true);
// An icon and a value label to its right; answers the value label.
Label* stat(Node& parent, Vec2 at, std::string_view icon_name, std::string_view value, const Color& color,
            bool dim_icon = false);
Color shift_ink(int delta);
std::optional<Color> shift_wash(int delta);
// A stat whose value is washed and inked by the sign of its change.
Label* shifted_stat(Node& parent, Vec2 at, std::string_view icon_name, std::string_view value, int delta);
// A 7 × 4 triangle, up for a positive change, down otherwise.
Control* shift_mark(Node& parent, Vec2 at, int delta);
// The element's colour from the elements data; 9a8a62 when it has none.
Color element_colour(std::string_view element);
Color element_plate(std::string_view element);
Color element_rim(std::string_view element);
Color element_wash(std::string_view element);
// A 9 × 9 parchment chip holding the element's icon.
Panel* element_chip(Node& parent, Vec2 at, std::string_view element);
// A paper plate tinted toward the element, with an element trim.
Button* element_card(Node& parent, const Rect2& rect, std::string_view element);
// An inset stripe ("ElementStripe") and four corner chips.
void element_trim(Control& surface, std::string_view element);
// A name plate; answers its caption label. English names fit the plate when a short id is given.
Label* name_bar(Node& parent, const Rect2& rect, std::string_view text, const Color& color = TEXT,
                HAlign horizontal = HAlign::center, std::string_view element = "", std::string_view short_id = "");
// The full name when it fits min(available, NAMEPLATE_MAX), else the English short name of the
// id when there is one, else the full name.
std::string fitted_name(std::string_view full, std::string_view short_id, float available);
// A centred caption carrying the full name as tag and tooltip.
Label* name_label(Node& parent, const Rect2& rect, std::string_view full, std::string_view caption, const Color& ink);

}  // namespace UiKit
