// Words: the game's one vocabulary of roles, troop branches, abilities and keywords, and the
// sentence that says what a hero's fate does for its role. The hero sheet, the battle screen
// and the campaign screens all show these words; the campaign's headless logic reads them here.
// Every word is Chinese source with its text id and is worded in the current language when asked.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Words {

// One word of a table: the key the data uses, the word's text id and its Chinese text.
struct Word {
  std::string_view key;
  std::string_view id;
  std::string_view word;
};

inline constexpr std::array<Word, 4> ROLE_NAMES = {{
    {"tank", "G:src/core/words:20:0", "铁壁"},
    {"damage", "G:src/core/words:20:1", "输出"},
    {"healer", "G:src/ui/hero_sheet:21:2", "治疗"},
    {"control", "G:src/core/words:20:3", "控制"},
}};

inline constexpr std::array<Word, 6> BRANCH_NAMES = {{
    {"infantry", "G:src/core/words:30:0", "步军"},
    {"cavalry", "G:src/core/words:30:1", "马军"},
    {"specialist", "G:src/core/words:30:2", "专才"},
    {"scout", "G:src/core/words:30:3", "探事"},
    {"archer", "G:src/core/words:30:4", "弓手"},
    {"instructor", "G:src/core/words:30:5", "教头"},
}};

// The six abilities in their fixed order; every list of abilities follows it.
inline constexpr std::array<Word, 6> ABILITIES = {{
    {"str", "G:src/core/words:40:0", "力"},
    {"dex", "G:src/core/words:40:1", "敏"},
    {"con", "G:src/core/words:40:2", "体"},
    {"int", "G:src/core/words:40:3", "智"},
    {"wis", "G:src/core/words:40:4", "胆"},
    {"cha", "G:src/core/words:40:5", "义"},
}};

inline constexpr std::array<Word, 9> KEYWORD_NAMES = {{
    {"charge", "G:src/core/words:50:0", "冲阵"},
    {"guard", "G:src/core/words:50:1", "护卫"},
    {"ranged", "G:src/core/words:50:2", "远射"},
    {"reach", "G:src/core/words:50:3", "长兵"},
    {"scout", "G:src/core/words:50:4", "侦察"},
    {"stealth", "G:src/core/words:50:5", "潜行"},
    {"capture", "G:src/core/words:50:6", "活捉"},
    {"riposte", "G:src/core/words:50:7", "还射"},
    {"crossbow", "G:src/core/words:50:8", "硬弩"},
}};

// The labels of the rows of what a level changes (Growth::changes), in their order.
inline constexpr std::array<Word, 5> GROWTH_LABELS = {{
    {"hp", "G:src/core/words:60:0", "体力"},
    {"ac", "G:src/core/words:60:1", "防"},
    {"atk", "G:src/core/words:60:2", "攻击"},
    {"dmg", "G:src/core/words:60:3", "伤害"},
    {"heal", "G:src/core/words:60:4", "治疗量"},
}};

// The row of a table for a key, or null.
template <size_t N>
constexpr const Word* find(const std::array<Word, N>& table, std::string_view key) {
  for (const Word& w : table)
    if (w.key == key) return &w;
  return nullptr;
}

// The role's word in the current language; "" for a role outside ROLE_NAMES.
std::string role_text(std::string_view role);
// The branch's word; "" for a branch outside BRANCH_NAMES.
std::string branch_text(std::string_view branch);
// The ability's word; "" for a key outside ABILITIES.
std::string ability_text(std::string_view ability);
// The keyword's word; a keyword outside KEYWORD_NAMES is given back unchanged.
std::string keyword_text(std::string_view keyword);

// What a fate of that size does for the role, as one sentence in the current language:
// "没有天命。" for a fate of 0 or less, "" for a role the rules give no fate to.
std::string fate_words(std::string_view role, int fate);

}  // namespace Words
