/*
 * Turns the keys used by the game data into words in the current language: a lookup finds the
 * key's row in a constexpr table and hands its id and Chinese text to GameText. A key without a
 * row gives "", except a keyword, which comes back as it is. fate_words instead picks a sentence
 * by role and derives its numbers from the fate.
 */
#include "core/words.h"

#include <cstdint>
#include <vector>

#include "i18n/game_text.h"

namespace Words {

namespace {

template <size_t N>
std::string _word(const std::array<Word, N>& table, std::string_view key) {
  const Word* w = find(table, key);
  return w ? GameText::lookup(w->id, w->word) : std::string();
}

}  // namespace

std::string role_text(std::string_view role) { return _word(ROLE_NAMES, role); }

std::string branch_text(std::string_view branch) { return _word(BRANCH_NAMES, branch); }

std::string ability_text(std::string_view ability) { return _word(ABILITIES, ability); }

std::string keyword_text(std::string_view keyword) {
  // Not done through _word, whose "" for a miss would hide a keyword that has no row.
  const Word* w = find(KEYWORD_NAMES, keyword);
  return w ? GameText::lookup(w->id, w->word) : std::string(keyword);
}

std::string fate_words(std::string_view role, int fate) {
  if (fate <= 0) return GameText::lookup("G:src/ui/hero_sheet:900:0", "没有天命。");
  // Widened first so that the products below cannot overflow an int.
  const int64_t f = fate;
  // Fate 2 gives 18 to 20: three faces of twenty, 15%.
  if (role == "damage")
    return GameText::format_id("G:src/ui/hero_sheet:33:0",
                               "输出：交锋掷出 %d 到 20 即暴击（%d%%），额外伤害看所持装备。", {20 - f, (f + 1) * 5});
  // Fate 3 gives 1 to 3, 15%; fate 1 shows a lone "1" instead of a range.
  if (role == "tank") {
    const std::string rolls =
        fate == 1 ? std::string("1") : GameText::format_id("G:src/ui/hero_sheet:35:1", "1 到 %d", {f});
    return GameText::format_id("G:src/ui/hero_sheet:35:0", "铁壁：对方交锋掷出 %s 时完全闪开，不受擦伤（%d%%）。",
                               {rolls, f * 5});
  }
  if (role == "control") {
    // Fate 3 splits into 2 and 1; fate 1 into 1 and 0, which leaves out both parts below.
    const int64_t harder = (f + 1) / 2, longer = f / 2;
    std::vector<std::string> parts = {GameText::format_id("G:src/ui/hero_sheet:39:0", "减益的豁免难度 +%d", {harder})};
    if (longer > 0) {
      parts.push_back(GameText::format_id("G:src/ui/hero_sheet:41:0", "持续回合 +%d（至多三回合）", {longer}));
      parts.push_back(GameText::format_id("G:src/ui/hero_sheet:42:0", "给友军加的数值 +%d", {longer}));
    }
    return GameText::format_id("G:src/ui/hero_sheet:43:0", "控制：%s。", {GameText::list_text(parts, "，")});
  }
  // Fate 3 gives 6 or less, 30%.
  if (role == "healer")
    return GameText::format_id("G:src/ui/hero_sheet:45:0",
                               "治疗：掷 d20 不超过 %d（%d%%）时，回复可超出**体力上限**，最多超出一半。",
                               {f * 2, f * 10});
  return "";
}

}  // namespace Words
