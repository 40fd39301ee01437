// The battle report's word tables: statuses, attack tiers, abilities, element relations and
// rows, in Chinese. The battle screen uses them as they stand for its floaters, forecasts and
// info panels; English comes from the catalogue's reverse lookup of each word.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace Report {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 27> STATUS_WORDS = {{
    {"asleep", "昏睡"},     {"bound", "被缚"},      {"routed", "败走"},      {"frightened", "惊惧"},
    {"poisoned", "中毒"},   {"burning", "燃烧"},    {"drunk", "醉了"},       {"drugged", "迷药"},
    {"poised", "蓄势"},     {"braced", "隐忍"},     {"shielded", "护身"},    {"feint", "得势"},
    {"stealth", "潜行"},    {"wet", "潮湿"},        {"gust", "风势"},        {"loose", "松动"},
    {"frozen", "冰冻"},     {"paralyzed", "麻痹"},  {"bleeding", "流血"},    {"fractured", "震裂"},
    {"disarrayed", "乱阵"}, {"ward", "抗冻"},       {"reflect", "反弹"},     {"reloading", "上弦"},
    {"scarred", "带伤"},    {"last_stand", "死战"}, {"untouchable", "护佑"},
}};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> TIER_NAMES = {{
    {"dodge", "闪开"},
    {"graze", "擦伤"},
    {"hit", "命中"},
    {"crit", "暴击"},
}};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> ABILITY_NAMES = {{
    {"str", "力"},
    {"dex", "敏"},
    {"con", "体"},
    {"int", "智"},
    {"wis", "胆"},
    {"cha", "义"},
}};

inline constexpr std::array<std::pair<int, std::string_view>, 2> RELATION_NAMES = {{
    {1, "克制"},
    {-1, "受制"},
}};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> ROW_WORDS = {{
    {"front", "前军"},
    {"back", "后军"},
    {"camp", "帅帐"},
}};

}  // namespace Report
