// The root screen's numbers that more than one of its files, or its tests, read: the shell's
// backgrounds, the title menu, the settings rows and the sizes the tests check. Each file's own
// numbers live at the top of that file.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/gfx/geometry.h"

class Sound;

namespace main_layout {

// shell
inline constexpr std::string_view BACKGROUNDS = "assets/art/backgrounds/%s.png";
inline constexpr float TIP_GAP = 3;

// title and settings
struct MenuRow {
  std::string_view id, caption;
  std::string_view gloss_id, gloss;
  bool needs_save;
};
inline constexpr std::array<MenuRow, 5> MENU = {{
    {"G:src/ui/main:102:0", "初上梁山", "G:src/ui/main:103:0", "开始游戏", false},
    {"G:src/ui/main:102:1", "再聚好汉", "G:src/ui/main:103:1", "载入进度", true},
    {"G:src/ui/main:102:2", "聚义厅上", "G:src/ui/main:103:2", "聚义厅：入伙的好汉", true},
    {"G:src/ui/main:102:3", "校定军令", "G:src/ui/main:103:3", "设置", false},
    {"G:src/ui/main:102:4", "归隐江湖", "G:src/ui/main:103:4", "退出", false},
}};
inline constexpr std::string_view MOVIE = "assets/video/title.ogv";
// A settings row: the sound service's member, its caption, its words on and off and the line
// that explains it.
struct SettingRow {
  std::string_view key;
  bool Sound::*member;
  std::string_view caption_id, caption;
  std::string_view on_id, on;
  std::string_view off_id, off;
  std::string_view text_id, text;
};
extern const std::array<SettingRow, 6> SETTINGS;
inline constexpr int SETTING_WRAP_EN = 396;

// draw show
inline constexpr Vec2 DRAW_AT{252, 44};  // the token's resting top-left
inline constexpr Color DRAW_SILVER{0xdf / 255.0f, 0xe3 / 255.0f, 0xea / 255.0f, 1};
inline constexpr double DRAW_JOINED_STEP = 0.14, DRAW_STAR_STEP = 0.35;

// wares and pack
inline constexpr float WARES_WIDE = 444, WARES_WIDE_EN = 600, WARES_WIDE_MAX = 632;
inline constexpr float WARE_FACE_WIDE = 66, WARE_FACE_TALL = 74, WARE_GAP = 6;
inline constexpr size_t PACK_ITEMS = 4;  // items listed
inline constexpr double USE_ARM = 0.4;   // real seconds before a fresh "Use_" takes presses

// hall
inline constexpr int HALL_SEATS = 9;
inline constexpr float HALL_PORTRAIT = 64;
inline constexpr Rect2 HALL_INFO{394, 60, 222, 228};

// seven-star outlook
inline constexpr float STAR_PLATE_RIGHT = 632.0f;
inline constexpr float STAR_CHIP_STEP = 11.0f;
inline constexpr Color STAR_DIM{0.45f, 0.45f, 0.45f, 1};

}  // namespace main_layout
