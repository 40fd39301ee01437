// The battle screen's numbers and look tables: its geometry, colours, paces, status marks, menu rows
// and show looks. Only the files that draw or time with them include this, so a changed number
// rebuilds those alone.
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
inline constexpr std::string_view BACKGROUNDS = "assets/art/backgrounds/bg_%s.png";
inline constexpr Color BACKGROUND_VEIL{0.08f, 0.06f, 0.05f, 0.1f};
inline constexpr double ENEMY_GAP_SECONDS = 0.35;
inline constexpr double HIT_STOP = 0.07;
inline constexpr double HIT_STOP_BREAK = 0.1;
inline constexpr double STOP_SCALE = 0.02;
inline constexpr int LOG_LINES = 7;
// What the log calls the leader of a side (uid -1).
inline constexpr std::string_view LEADER_WORD = "主帅";
inline constexpr int MAX_PIPS = 10;

// The 27 statuses in the order the mark chip considers them, their marks and English badges.
inline constexpr std::array<std::string_view, 27> MARK_ORDER = {
    "last_stand", "untouchable", "asleep",    "bound",      "frozen",   "routed", "paralyzed", "disarrayed", "burning",
    "poisoned",   "bleeding",    "fractured", "frightened", "drugged",  "drunk",  "wet",       "gust",       "loose",
    "reloading",  "scarred",     "reflect",   "ward",       "shielded", "poised", "braced",    "feint",      "stealth"};
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 27> STATUS_NAMES = {{
    {"last_stand", "死"}, {"untouchable", "佑"}, {"asleep", "睡"},     {"bound", "缚"},     {"frozen", "冻"},
    {"routed", "退"},     {"paralyzed", "麻"},   {"disarrayed", "乱"}, {"burning", "燃"},   {"poisoned", "毒"},
    {"bleeding", "血"},   {"fractured", "裂"},   {"frightened", "惧"}, {"drugged", "迷"},   {"drunk", "醉"},
    {"wet", "湿"},        {"gust", "风"},        {"loose", "松"},      {"reloading", "弦"}, {"scarred", "伤"},
    {"reflect", "反"},    {"ward", "抗"},        {"shielded", "护"},   {"poised", "蓄"},    {"braced", "忍"},
    {"feint", "势"},      {"stealth", "潜"},
}};
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 27> STATUS_BADGES = {{
    {"last_stand", "LST"}, {"untouchable", "BLS"}, {"asleep", "SLP"},     {"bound", "BND"},     {"frozen", "FRZ"},
    {"routed", "RTD"},     {"paralyzed", "PAR"},   {"disarrayed", "DIS"}, {"burning", "BRN"},   {"poisoned", "PSN"},
    {"bleeding", "BLD"},   {"fractured", "FRC"},   {"frightened", "FRT"}, {"drugged", "DRG"},   {"drunk", "DRK"},
    {"wet", "WET"},        {"gust", "GST"},        {"loose", "LSE"},      {"reloading", "RLD"}, {"scarred", "WND"},
    {"reflect", "RFL"},    {"ward", "FWD"},        {"shielded", "SHD"},   {"poised", "PSD"},    {"braced", "BID"},
    {"feint", "SRG"},      {"stealth", "STL"},
}};
inline constexpr std::array<std::string_view, 9> GOOD_STATUS = {
    "last_stand", "untouchable", "reflect", "ward", "shielded", "poised", "braced", "feint", "stealth"};
// The statuses that light a portrait, first found first; the first six loop a strip on it.
inline constexpr std::array<StatusLight, 10> STATUS_LIGHT = {{
    {"frozen", {0x6f / 255.0f, 0xc8 / 255.0f, 1.0f, 1}, "px_frost_mark", {35, 17}},
    {"burning", {1.0f, 0x4a / 255.0f, 0x1e / 255.0f, 1}, "px_burn_mark", {9, 45}},
    {"poisoned", {0x4f / 255.0f, 0xe0 / 255.0f, 0x3a / 255.0f, 1}, "px_poison_mark", {35, 45}},
    {"paralyzed", {0xb4 / 255.0f, 0x8c / 255.0f, 1.0f, 1}, "px_shock_mark", {22, 10}},
    {"bleeding", {0xe0 / 255.0f, 0x30 / 255.0f, 0x3a / 255.0f, 1}, "px_bleed_mark", {34, 41}},
    {"disarrayed", {0x3f / 255.0f, 0xc0 / 255.0f, 0xb0 / 255.0f, 1}, "px_whirl_mark", {10, 30}},
    {"fractured", {0xc0 / 255.0f, 0x8a / 255.0f, 0x3a / 255.0f, 1}, "", {}},
    {"asleep", {0x7a / 255.0f, 0x6c / 255.0f, 1.0f, 1}, "", {}},
    {"bound", {0xd9 / 255.0f, 0xa4 / 255.0f, 0x41 / 255.0f, 1}, "", {}},
    {"drugged", {0xb0 / 255.0f, 0x70 / 255.0f, 0xe8 / 255.0f, 1}, "", {}},
}};
inline constexpr Color STEEL_DARK{0x3a / 255.0f, 0x44 / 255.0f, 0x4c / 255.0f, 1};
inline constexpr Color STEEL_LIGHT{0x9a / 255.0f, 0xa8 / 255.0f, 0xb2 / 255.0f, 1};
inline constexpr Color STEEL_PALE{0xdc / 255.0f, 0xe4 / 255.0f, 0xe8 / 255.0f, 1};
inline constexpr Color STEEL_INK{0x2a / 255.0f, 0x34 / 255.0f, 0x3c / 255.0f, 1};
inline constexpr Color PLAQUE_OURS{0x24 / 255.0f, 0x4a / 255.0f, 0x3a / 255.0f, 1};
inline constexpr Color PLAQUE_THEIRS{0x5a / 255.0f, 0x22 / 255.0f, 0x1e / 255.0f, 1};
inline constexpr Color GILT_SLIP{0xf8 / 255.0f, 0xe8 / 255.0f, 0xb8 / 255.0f, 1};
inline constexpr Color POSTURE_INK{0x5f / 255.0f, 0xa8 / 255.0f, 0xd8 / 255.0f, 1};
inline constexpr std::string_view CARD_ART = "assets/art/cards/%s.png";
inline constexpr Rect2 TROOP_ART{4, 3, 56, 40};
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
inline constexpr const auto& ABILITY_NAMES = Report::ABILITY_NAMES;
inline constexpr const auto& RELATION_NAMES = Report::RELATION_NAMES;
// Reach frames, the seven-star strip, the input and the coach.
inline constexpr Color AREA_HOSTILE{0x2f / 255.0f, 0x9b / 255.0f, 1.0f, 1};
inline constexpr Color AREA_FRIENDLY{0x35 / 255.0f, 0xf0 / 255.0f, 0x8f / 255.0f, 1};
inline constexpr Color AREA_RIM{0.02f, 0.05f, 0.14f, 0.92f};
inline constexpr double STAR_WAVE_STEP = 0.16;
inline constexpr double STAR_WAVE_REST = 1.5;
inline constexpr double DRAG_THRESHOLD = 5.0;
inline constexpr std::array<std::string_view, 6> DROP_ORDER = {"attack", "guard", "skill", "play", "deploy", "move"};
inline constexpr int STARS_TOLD = 3;
inline constexpr int SPOILS_WIDE = 292;
// The rows of the action menu in their order: mode, caption, and the help the info box shows.
struct ActionRow {
  std::string_view mode;
  std::string_view caption_id;
  std::string_view caption;
  std::string_view help_id;
  std::string_view help;
};
inline constexpr std::array<ActionRow, 10> ACTIONS = {{
    {"attack", "G:src/ui/battle_screen:3501:0", "交锋", "G:src/ui/battle_screen:3501:1",
     "右键点一名敌方单位（或右键按住自己拖过去），掷 d20 加攻击比拼其防。按列遮挡，每列只打最前一人；近战须站前军，"
     "长兵、远射前后军都能打；交锋打帅帐一律须站前军。"},
    {"seven", "G:src/ui/battle_screen:3502:0", "天罡北斗·诛邪", "G:src/ui/battle_screen:3502:1",
     "七星全亮才能发，每阵一次，不花令，不占将令。点选即发：攻打对方全体（列阵过后含帅帐），无视距离与遮挡，各受七种"
     "属性各一击并削架势 7；打向主帅的仍由亲卫代受。"},
    {"unite", "G:src/ui/battle_screen:3503:0", "合击", "G:src/ui/battle_screen:3503:1",
     "同一排的两三位好汉一起打一个目标。点同排的好汉加入，再右键点目标。主攻者掷一次 d20，每多一人加 2；伤害是各人"
     "相加再多两成（三人四成）；每多一人花 1 令，人人用掉行动，只有主攻者挨反击。两人的属性配对还另有效果：联动、"
     "同心、夹攻或并力。"},
    {"duel", "G:src/ui/battle_screen:3504:0", "斗将", "G:src/ui/battle_screen:3504:1",
     "花 1 令叫阵一名敌方好汉，最多三合，输的一方败走；斗将里打倒对方就是活捉。"},
    {"skill", "G:src/ui/battle_screen:3505:0", "技能", "G:src/ui/battle_screen:3505:1", "使用这名好汉的技能。"},
    {"ultimate", "G:src/ui/battle_screen:3506:0", "绝技", "G:src/ui/battle_screen:3506:1",
     "气势攒满可用，**不花令**；消耗全部气势与本回合行动。"},
    {"guard", "G:src/ui/battle_screen:3507:0", "护卫", "G:src/ui/battle_screen:3507:1",
     "护住同一排相邻或身后的友军，对它的交锋改由自己承受。"},
    {"move", "G:src/ui/battle_screen:3508:0", "调动", "G:src/ui/battle_screen:3508:1",
     "移到一个空阵位，用掉这回合的行动。装备坐骑的单位，每回合出手前可调动两次，不占行动。"},
    {"retreat", "G:src/ui/battle_screen:3509:0", "撤退", "G:src/ui/battle_screen:3509:1",
     "主帅准备 **2 回合**后撤出战场，我方算败但不算速败。准备期间不能行动，亲卫照常代挡；被打倒则撤退失败。"},
    {"fate", "G:src/ui/battle_screen:3509:2", "借天命", "G:src/ui/battle_screen:3509:3",
     "每阵一次，不花令、不占将令。我方下一次主动交锋**掷两次取高**，未出手前一直保留；对方回合的还手不算。同时借来一"
     "颗星：七星盘上还暗着的，你指定一颗点亮。"},
}};
// The unit lists the tips and the guide's focus names know.
inline constexpr std::array<std::string_view, 14> TIP_UNITS = {"movers",   "mounted", "helpers", "selfers", "guards",
                                                               "duelists", "ready",   "worn",    "marked",  "ailing",
                                                               "standing", "heroes",  "aim",     "sworn"};
inline constexpr std::string_view LOOK_WORD = "看这里";
// The step of one element chip in the info box.
inline constexpr float KIND_STEP = 25;
// The looks of the great moves' elements.
inline constexpr std::array<LookRow, 10> GREAT_FX = {{
    {"fire", "flames", "", "embers", 0xffb03a, "fire", 0, 0, true},
    {"water", "px_frost", "", "drops", 0x6fc8ff, "freeze"},
    {"thunder", "px_zap", "", "bolts", 0xd6c2ff, "zap"},
    {"wind", "px_gale", "", "swirl", 0x5fd8c6, "scatter"},
    {"poison", "drips", "", "drops", 0x7be05a, "poison", 0, 0, true},
    {"metal", "px_slash", "px_crit", "chips", 0xffe07a, "slash"},
    {"earth", "px_crack", "px_blunt", "chips", 0xe0a050, "crack", 13},
    {"heal", "mend", "", "motes", 0x86f08a, "heal", 0, 0, true},
    {"support", "px_rally", "", "motes", 0xffe08a, "drums"},
    {"guard", "px_guard", "", "motes", 0xffcf5a, "shield"},
}};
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
inline constexpr std::array<LookRow, 5> AILMENT_FX = {{
    {"frozen", "px_frost", "", "shards", 0xbfe8ff, "freeze"},
    {"paralyzed", "px_zap", "", "bolts", 0xd6c2ff, "zap", 0, 1.5f},
    {"bleeding", "px_claw", "", "drops", 0xe0303a, "bleed"},
    {"fractured", "px_crack", "", "chips", 0xc08a3a, "crack", 13, 2},
    {"disarrayed", "px_gale", "", "swirl", 0x5fd8c6, "scatter"},
}};
// The parley dialog's words on the stakes.
inline constexpr TextRow PARLEY_STAKES = {"stakes", "G:src/ui/battle_screen:5400:0",
                                          "三合两胜，主帅不会丢命。胜方全军攻击 +1、败方 -1，避战方 "
                                          "-1。单挑胜且得胜赏赐加一成，败却得胜加三成，胜却战败倒赔金银。"};
// Uids of substitute duellists start here.
inline constexpr int STAND_IN_UID = 900000;

}  // namespace battle_layout
