// UiKit, foundations: the fixed canvas and the one font, the named palette, the asset paths and
// their loaders, the frame kinds and the styles made from them, the pixel icons built from
// character grids, and the twenty-sided die. A module of functions, never instanced; its caches
// (theme, pictures by path, icons, frame styles) live for the whole run and are never emptied,
// so screens that are rebuilt whole may ask for the same things again and again for nothing. A
// missing picture is remembered as missing and answers null; a missing frame picture gives the
// flat fallback frame and a missing die the drawn one. Cached styles are shared: copy before
// changing one. The widget builders are in widgets.h, the game plates in game_plates.h, text
// widths in text_measure.h and the text layout in text_layout.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gfx/control.h"
#include "platform/gfx/font.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/panel.h"
#include "platform/gfx/texture.h"

namespace UiKit {

// An opaque colour from 0xRRGGBB.
constexpr Color rgb(uint32_t hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// --- canvas and font ---
inline constexpr int CANVAS_WIDTH = 640;
inline constexpr int CANVAS_HEIGHT = 360;
inline constexpr std::string_view FONT_PATH = Font::GAME_FONT_PATH;
inline constexpr int FONT_SIZE = 12;
// Empty rows between a label's top and its glyphs, the glyph box, and the pitch of lines. The
// pixel font draws its Chinese glyphs on rows 2 to 12 of its 15-pixel line box.
inline constexpr int GLYPH_TOP = 2;
inline constexpr int GLYPH_HEIGHT = 11;
inline constexpr int LINE_HEIGHT = 17;

// --- palette ---
inline constexpr Color INK = rgb(0x3a2a22);
inline constexpr Color INK_SOFT = rgb(0x806a54);
inline constexpr Color CINNABAR = rgb(0xa8352e);
inline constexpr Color JADE_INK = rgb(0x2e6650);
inline constexpr Color GOLD_INK = rgb(0x93681a);
inline constexpr Color PLUM_INK = rgb(0x6c3f86);
inline constexpr Color XP_GREEN = rgb(0x2fb24c);
inline constexpr Color TEXT = rgb(0xf4e8c8);
inline constexpr Color DIM = rgb(0xc4b596);
inline constexpr Color FAINT = rgb(0x8f8168);
inline constexpr Color GOLD = rgb(0xf0c860);
inline constexpr Color RED = rgb(0xf0604f);
inline constexpr Color GREEN = rgb(0x8fdc78);
inline constexpr Color CYAN = rgb(0x7fd6cc);
inline constexpr Color PURPLE = rgb(0xc79cf0);
inline constexpr Color SHADE = rgb(0x2b2024);
inline constexpr Color GROUND = rgb(0xf1e7cf);
inline constexpr Color GROUND_OURS = rgb(0xd9e8d2);
inline constexpr Color GROUND_THEIRS = rgb(0xf2d9cf);
inline constexpr Color GROUND_OUT = rgb(0xcfc7b8);
inline constexpr Color SLIP = rgb(0xf6efdc);
inline constexpr Color SLIP_EDGE = rgb(0xcdb98a);
inline constexpr Color HOVER = rgb(0xffe08a);
inline constexpr Color NAME_PLATE = rgb(0x3a2a22);
inline constexpr Color NAME_EDGE = rgb(0xb79458);
inline constexpr Color RAISED = rgb(0x1a7f37);
inline constexpr Color RAISED_WASH = rgb(0xcdeccb);
inline constexpr Color LOWERED = rgb(0xa8352e);
inline constexpr Color LOWERED_WASH = rgb(0xf6d2c9);
inline constexpr Color BACKDROP = rgb(0x1d1a1e);
inline constexpr Color LINE = rgb(0xb79458);
inline constexpr Color LINE_DIM = rgb(0x6b563c);

// The ink of a card type's caption.
inline constexpr std::array<std::pair<std::string_view, Color>, 6> TYPE_INK = {{
    {"troop", INK_SOFT},
    {"stratagem", JADE_INK},
    {"equipment", GOLD_INK},
    {"ambush", PLUM_INK},
    {"food", CINNABAR},
    {"treasure", GOLD_INK},
}};
// TYPE_INK of a card type; INK for a type outside the table.
Color type_ink(std::string_view card_type);

// --- asset paths (relative to the package; %s is the name) ---
inline constexpr std::string_view PORTRAITS = "assets/art/portraits/%s.png";
inline constexpr std::string_view FIGURES = "assets/art/figures/fig_%s.png";
inline constexpr std::string_view UI = "assets/ui/%s.png";
inline constexpr std::string_view DIE_PATH = "assets/art/ui/die.png";
inline constexpr Vec2 FIGURE_SIZE{128, 224};

// Portrait crops (x, y, width, height of the portrait picture).
inline constexpr Rect2 FACE{10, 1, 44, 44};
inline constexpr Rect2 FACE_TALL{10, 1, 44, 46};
inline constexpr Rect2 FACE_WIDE{5, 1, 54, 45};

// --- frames ---
struct FrameKind {
  std::string_view kind;
  std::string_view picture;      // under assets/ui
  int left, top, right, bottom;  // nine-patch margins, picture pixels
};
inline constexpr std::array<FrameKind, 22> FRAMES = {{
    {"paper", "panel_paper", 20, 20, 20, 20},
    {"paper_fret", "frame_paper_fret", 22, 22, 22, 22},
    {"paper_plain", "frame_paper", 7, 7, 7, 7},
    {"wood", "frame_wood", 7, 7, 7, 7},
    {"jade", "frame_jade", 7, 7, 7, 7},
    {"red", "frame_red", 7, 7, 7, 7},
    {"gold", "frame_gold", 7, 7, 7, 7},
    {"grey", "frame_grey", 7, 7, 7, 7},
    {"teal", "frame_teal", 7, 7, 7, 7},
    {"card", "card_paper", 3, 3, 3, 3},
    {"lacquer_jade", "button_jade", 30, 6, 10, 6},
    {"lacquer_red", "button_red", 30, 6, 10, 6},
    {"lacquer_gold", "button_gold", 30, 6, 10, 6},
    {"lacquer_grey", "button_grey", 30, 6, 10, 6},
    {"jade_thin", "thin_jade", 2, 2, 2, 2},
    {"red_thin", "thin_red", 2, 2, 2, 2},
    {"paper_thin", "thin_paper", 2, 2, 2, 2},
    {"wood_thin", "thin_wood", 2, 2, 2, 2},
    {"gold_thin", "thin_gold", 2, 2, 2, 2},
    {"grey_thin", "thin_grey", 2, 2, 2, 2},
    {"teal_thin", "thin_teal", 2, 2, 2, 2},
    {"slot", "slot", 5, 5, 5, 5},
}};
// The row of FRAMES for a kind, or null.
const FrameKind* frame_kind(std::string_view kind);

// The one button height at which a button takes its ornate lacquer form.
inline constexpr int LACQUER_HEIGHT = 26;
// The caption margins of the lacquer buttons: the knot and its divider end 27 px in from the
// left, the far divider begins 8 px from the right end; a caption keeps a pixel clear of both.
inline constexpr float LACQUER_KNOT = 28;
inline constexpr float LACQUER_END = 10;

// The flat fallback of a frame whose picture is missing.
inline constexpr Color FALLBACK_FILL = rgb(0x3a2a22);

// --- icons ---
// A pixel icon: equal-length rows, top first; '.' is clear, every other character a key of
// the icon's colour table.
struct IconKey {
  char key;
  uint32_t hex;
};
struct IconSpec {
  std::string_view name;
  int width, height;
  std::array<IconKey, 5> keys;            // unused entries have key 0
  std::array<std::string_view, 11> rows;  // the first `height` rows
};
extern const std::array<IconSpec, 17> ICONS;
// The row of ICONS for a name, or null.
const IconSpec* icon_spec(std::string_view name);
// The seven element icons, by element id.
inline constexpr std::array<std::string_view, 7> ELEMENT_ICONS = {"water", "fire", "thunder", "poison",
                                                                  "metal", "wind", "earth"};

// The die: its packaged size and the cache key of the drawn fallback.
inline constexpr int DIE_SIZE = 32;
inline constexpr std::string_view DIE_FALLBACK = "die_fallback";

// --- interfaces ---
// The game's one theme (made once): the pixel font at size 12, 17-pixel lines, TEXT.
Theme& theme();
// A packaged picture, or null; the first call for a path decides and is remembered.
TextureHandle texture(std::string_view path);
// The portrait path of a leader or hero: its "face", else the id itself.
std::string portrait_path(std::string_view id);
TextureHandle portrait(std::string_view id);
TextureHandle figure(std::string_view hero_id);
TextureHandle ui(std::string_view name);
// An icon of ICONS as a picture of its grid's size, made once per name and dim flag; null for a
// name outside the table.
TextureHandle icon(std::string_view name, bool dim = false);
// The icon's picture itself (what `icon` uploads).
Image icon_image(std::string_view name, bool dim = false);
// The die picture, or the drawn fallback when it is missing.
TextureHandle die();
// The drawn die (32 × 32).
Image die_fallback_image();

// A flat style: the fill, a border of `width` pixels in the edge colour, content margins of 1.
// A new style on every call.
std::shared_ptr<Style> _flat(const Color& fill, const Color& edge, int width = 1);
// The cached nine-patch style of a frame kind multiplied by a tint; the flat fallback when the
// frame's picture is missing (whatever the tint). An unknown kind gives the fallback too.
StyleHandle _textured(std::string_view kind, const Color& tint = WHITE);

// Channels moved the fraction `amount` of the way to 1 / multiplied by 1 − amount.
Color lightened(const Color& c, float amount);
Color darkened(const Color& c, float amount);

}  // namespace UiKit
