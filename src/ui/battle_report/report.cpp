#include "ui/battle_report/report.h"

#include "core/content/content.h"
#include "i18n/game_text.h"

namespace Report {

namespace {

// A hero's name in the current language, "?" when the data has none.
std::string _hero_name(std::string_view hero_id) {
  std::string name = Content::hero_text(hero_id, "name");
  return name.empty() ? "?" : name;
}

}  // namespace

const Word* find_word(std::span<const Word> table, std::string_view key) {
  for (const Word& row : table)
    if (row.key == key) return &row;
  return nullptr;
}

std::string source_word(std::span<const Word> table, std::string_view key) {
  const Word* row = find_word(table, key);
  return std::string(row ? row->word : key);
}

std::string word_text(std::span<const Word> table, std::string_view key) {
  const Word* row = find_word(table, key);
  return row ? GameText::lookup(row->id, row->word) : std::string(key);
}

std::string relation_text(int relation) {
  if (relation == 0) return "";
  return word_text(RELATION_NAMES, relation > 0 ? "1" : "-1");
}

std::string won_phrase(bool captured, std::string_view name) {
  std::string verb = captured ? GameText::lookup("G:src/ui/battle_screen:6005:1", "活捉")
                              : GameText::lookup("G:src/ui/battle_screen:6005:2", "打倒");
  return GameText::format_id("G:src/ui/battle_screen:6005:0:fmt", "%s%s", {verb, std::string(name)});
}

std::string aim_words(const EncounterDef& encounter) {
  const std::string& target = encounter.win_on_defeat;
  if (target.empty()) {
    const LeaderDef& leader = Content::leaders().get(encounter.leader);
    std::string name = leader.name.empty() ? "?" : leader.name;
    if (leader.beast) return GameText::format_id("G:src/ui/battle_screen:6006:0", "打倒%s即胜", {name});
    return GameText::format_id("G:src/ui/battle_screen:6007:0", "打倒敌方主帅%s即胜", {name});
  }
  if (encounter.recruit == target)
    return GameText::format_id("G:src/ui/battle_screen:6008:0", "打倒%s即胜；斗将拿下他，可招降", {_hero_name(target)});
  return GameText::format_id("G:src/ui/battle_screen:6009:0", "打倒%s即胜", {_hero_name(target)});
}

}  // namespace Report
