// UiKit, widgets: the basic builders every screen is made of (framed panels, plates and
// buttons, flat boxes and panels, outlines, labels with pixel-exact vertical centring, pictures,
// doubled captions, the title scroll, the heading plaque, portrait faces, pip bars and their
// cracks). Every builder takes the parent and a rectangle in whole canvas pixels first (a few
// take a point, a centre x or a top y), adds the widget as the parent's last child and returns
// it. Builders keep no state and no widget refers to another. Widgets let the pointer through,
// except the buttons of `plate`, `button` and `box`; buttons never take keyboard focus. Texts
// are Chinese source (or already looked up) and are shown through `GameText::display`; labels
// also drop the accent marks "**".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/button.h"
#include "platform/gfx/color_rect.h"
#include "platform/gfx/label.h"
#include "platform/gfx/panel.h"
#include "platform/gfx/picture.h"
#include "ui/ui_kit.h"

namespace UiKit {

// Tints of a plate's states, multiplying its picture.
inline constexpr Color HOVER_TINT{1.12f, 1.12f, 1.12f, 1};
inline constexpr Color PRESSED_TINT{0.86f, 0.86f, 0.86f, 1};
inline constexpr Color DISABLED_TINT{0.7f, 0.7f, 0.7f, 1};
// The hover tint of a button that lights up.
inline constexpr Color LIT_TINT{1.28f, 1.28f, 1.22f, 1};
// Ornate buttons are exactly LACQUER_HEIGHT high and at least this wide.
inline constexpr int ORNATE_MIN_WIDTH = 96;
// A caption's room: a thin or flat button keeps this much air beside its caption inside its
// content margins, and is tall enough for the font's ink (11 rows for Chinese, 12 for a Latin
// line with descenders) between them.
inline constexpr float CAPTION_AIR = 2;
inline constexpr float CAPTION_INK_TALL = 12;
inline constexpr Color OUTLINE_INK = rgb(0x1a1416);
inline constexpr Color FACE_EDGE = rgb(0x8a6a3a);
inline constexpr Color PIP_GROUND = rgb(0x3a2a22);
inline constexpr Color PIP_OFF = rgb(0xcdb98a);
// The title scroll's picture and its paper area.
inline constexpr Vec2 SCROLL_SIZE{200, 74};
inline constexpr Rect2 SCROLL_PAPER{30, 14, 140, 44};

Panel* frame(Node& parent, const Rect2& rect, std::string_view kind);
// A captionless button in a frame kind: normal, hover, pressed and disabled tints.
Button* plate(Node& parent, const Rect2& rect, std::string_view kind);
// A captioned button: ornate (lacquer) at 26 pixels high and 96 wide or more, thin otherwise;
// "grey" when disabled. Connects no action and plays no sound. A rectangle too small for its
// caption grows about its centre until the caption fits with its air (an ornate one in width only).
Button* button(Node& parent, const Rect2& rect, std::string_view text, std::string_view kind = "jade",
               bool enabled = true, bool allow_ornament = true);
// Gives a button its hover frame ("HoverFrame") and brighter hover tint.
void light_up(Button& node);
// Balances an ornate button's caption margins against its knot.
void centre_caption(Button& node);
Panel* outline_box(Node& parent, const Rect2& rect, const Color& color, int width = 2);
// A flat button: hover lightens the fill by 0.1, pressed darkens it by 0.15, disabled by 0.3.
// Like `button`, it grows about its centre to hold its caption.
Button* box(Node& parent, const Rect2& rect, std::string_view text, const Color& fill, const Color& edge,
            const Color& text_color = TEXT, int width = 1);
// A clipped, click-through label. Vertical centring places the label so that the glyph box
// sits in the middle of the rectangle: top + round((h − 11) / 2) − 3, 16 high.
Label* label(Node& parent, const Rect2& rect, std::string_view text, const Color& color = TEXT,
             HAlign horizontal = HAlign::left, VAlign vertical = VAlign::top);
// The same for a text already in the current language, taken as it is.
Label* shown_label(Node& parent, const Rect2& rect, std::string text, const Color& color = TEXT,
                   HAlign horizontal = HAlign::left, VAlign vertical = VAlign::top);
Panel* panel(Node& parent, const Rect2& rect, const Color& fill, const Color& edge);
// A click-through rectangle of one colour.
ColorRect* fill_rect(Node& parent, const Rect2& rect, const Color& color, std::string name = {});
// A picture stretched to the rectangle, nearest-neighbour; a region shows that part only.
Picture* picture(Node& parent, const Rect2& rect, TextureHandle source, std::optional<Rect2> region = std::nullopt);
// A label drawn `times` as large, centred on the rectangle.
Label* big(Node& parent, const Rect2& rect, std::string_view text, const Color& color, int times = 2,
           HAlign horizontal = HAlign::center);
// The same label with a 2-pixel text outline.
Label& outline(Label& node, const Color& color = OUTLINE_INK);
// A portrait crop in a 1-pixel mount; answers the picture.
Picture* face(Node& parent, const Rect2& rect, std::string_view id, const Rect2& region = FACE,
              const Color& fill = GROUND);
// The title scroll at a point, with an optional subtitle.
void scroll(Node& parent, Vec2 at, std::string_view title, std::string_view under = "");
// The wooden heading plaque centred on `centre_x`, its top at `y`.
void plaque(Node& parent, float centre_x, float y, std::string_view text);
// A bar of `of` pips, the first `have` lit in `ink`.
ColorRect* pips(Node& parent, const Rect2& rect, int have, int of, const Color& ink);
// Two dotted crack lines across a bar; tags it `cracked`.
void cracks(Control& bar, const Color& ink);

// Where `label` puts a vertically centred label: its top and height.
float centred_label_top(float rect_top, float rect_height);
inline constexpr float CENTRED_LABEL_HEIGHT = 16;

}  // namespace UiKit
