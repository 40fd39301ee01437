// The battle screen's numbers and look tables that several of its files (or the tests) share: its
// geometry, paces, status marks and show looks. Only the files that use them include this; a
// number or table that one file alone uses is kept in that file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/gfx/geometry.h"
#include "ui/battle_report/report.h"

namespace battle_layout {

// The battle screen's geometry: every rectangle of the board, its panels and plates, in the
// 640 × 360 canvas.
struct BattleLayout {
  struct RowY {
    std::string_view key;  // side digit and row name, "1camp" … "0camp"
    float y;
  };
  std::array<float, 3> cols{186, 276, 366};
  Vec2 slot{88, 50};
  std::array<RowY, 6> rows{
      {{"1camp", 2}, {"1back", 54}, {"1front", 106}, {"0front", 194}, {"0back", 246}, {"0camp", 298}}};
  Rect2 dice{186, 158, 268, 34};
  Rect2 log{4, 2, 180, 150};
  Rect2 info{4, 156, 180, 202};
  Rect2 hand{456, 6, 180, 250};
  Vec2 card{66, 74};
  float card_gap = 8;
  Rect2 reserve{456, 262, 58, 62};
  float reserve_step = 61;
  Rect2 command{456, 328, 80, 28};
  Rect2 end{538, 328, 98, 28};
  Rect2 result{150, 46, 340, 266};
  // The board itself, and the x left of which an untargeted card plays when dropped.
  Rect2 board{186, 2, 268, 346};
  float hand_edge = 455;
  Rect2 seven_strip{279, 349, 82, 9};
  Rect2 relic_ours{366, 348, 88, 12};
  Rect2 relic_theirs{455, 4, 20, 22};

  // The y of a side's row, 0 for a name that is not a row.
  constexpr float row_y(int side, std::string_view row) const {
    for (const RowY& r : rows)
      if (r.key.substr(0, 1) == (side == 0 ? "0" : "1") && r.key.substr(1) == row) return r.y;
    return 0;
  }
  // Square (side, row, col): (cols[col], row y, 88, 50).
  constexpr Rect2 square(int side, std::string_view row, int col) const {
    return {cols[static_cast<size_t>(col < 0 ? 0 : col > 2 ? 2 : col)], row_y(side, row), slot.x, slot.y};
  }
  // A whole row of a side, x 186 to 454.
  constexpr Rect2 row_rect(int side, std::string_view row) const { return {cols[0], row_y(side, row), 268, slot.y}; }
};

// Rows of the look tables.
struct StatusLight {
  std::string_view status;
  Color light;
  std::string_view strip;  // "" for none
  Vec2 point;              // where the strip stands on the portrait
};
struct TextRow {
  std::string_view key;
  std::string_view id;
  std::string_view zh;
};

// One row of the look tables of the shows: a strip (or an own look), a ring strip, a burst, a
// colour, a sound, the strip's lift from the foot (or its drop) and the board shake after it.
struct LookRow {
  std::string_view key, strip, ring, burst;
  uint32_t colour;
  std::string_view sound;
  float foot = 0;
  float shake = 0;
  bool own = false;  // `strip` names an own look (a shader effect)
};

inline constexpr BattleLayout LAYOUT{};
inline constexpr double ENEMY_GAP_SECONDS = 0.35;
inline constexpr double HIT_STOP = 0.07;
inline constexpr double STOP_SCALE = 0.02;
inline constexpr int LOG_LINES = 7;

// The 27 statuses in the order the mark chip considers them, their marks and English badges.
inline constexpr std::array<std::string_view, 27> MARK_ORDER = {
    "last_stand", "untouchable", "asleep",    "bound",      "frozen",   "routed", "paralyzed", "disarrayed", "burning",
    "poisoned",   "bleeding",    "fractured", "frightened", "drugged",  "drunk",  "wet",       "gust",       "loose",
    "reloading",  "scarred",     "reflect",   "ward",       "shielded", "poised", "braced",    "feint",      "stealth"};
inline constexpr std::array<std::string_view, 9> GOOD_STATUS = {
    "last_stand", "untouchable", "reflect", "ward", "shielded", "poised", "braced", "feint", "stealth"};
inline constexpr Color POSTURE_INK{0x5f / 255.0f, 0xa8 / 255.0f, 0xd8 / 255.0f, 1};
inline constexpr std::string_view CARD_ART = "assets/art/cards/%s.png";
inline constexpr std::array<TextRow, 6> TYPE_NAMES = {{
    {"troop", "G:src/ui/battle_screen:1100:0", "喽啰"},
    {"stratagem", "G:src/ui/battle_screen:1100:1", "计策"},
    {"equipment", "G:src/ui/battle_screen:1100:2", "装备"},
    {"ambush", "G:src/ui/battle_screen:1100:3", "埋伏"},
    {"food", "G:src/ui/battle_screen:1100:4", "补给"},
    {"treasure", "G:src/ui/battle_screen:1100:5", "宝物"},
}};
// The battle report's word tables, used as they stand.
inline constexpr const auto& STATUS_WORDS = Report::STATUS_WORDS;
inline constexpr const auto& TIER_NAMES = Report::TIER_NAMES;
inline constexpr const auto& RELATION_NAMES = Report::RELATION_NAMES;
// The reach frames' colours, hostile and friendly.
inline constexpr Color AREA_HOSTILE{0x2f / 255.0f, 0x9b / 255.0f, 1.0f, 1};
inline constexpr Color AREA_FRIENDLY{0x35 / 255.0f, 0xf0 / 255.0f, 0x8f / 255.0f, 1};
// The rows of the action menu in their order: mode, caption, and the help the info box shows.
struct ActionRow {
  std::string_view mode;
  std::string_view caption_id;
  std::string_view caption;
  std::string_view help_id;
  std::string_view help;
};
// The guide's look-here word.
inline constexpr std::string_view LOOK_WORD = "看这里";
// The looks of the move kinds; `foot` is the strip's drop.
inline constexpr std::array<LookRow, 7> KIND_FX = {{
    {"melee", "px_slash", "", "chips", 0xffd97a, "slash"},
    {"ranged", "px_spark", "", "streaks", 0x9fe4ff, "arrow_hit"},
    {"guard", "px_guard", "", "motes", 0xffcf5a, "shield", 23},
    {"control", "px_smoke", "", "swirl", 0xc08cff, "hex", 20},
    {"heal", "mend", "", "motes", 0x86f08a, "heal", 0, 0, true},
    {"support", "px_rally", "", "motes", 0xffe08a, "drums"},
    {"poison", "drips", "", "drops", 0x7be05a, "poison", 0, 0, true},
}};
// Uids of substitute duellists start here.
inline constexpr int STAND_IN_UID = 900000;

}  // namespace battle_layout
