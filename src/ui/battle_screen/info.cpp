// The info box and its records: pieces, posts, cards, skills and reserve heroes.
#include "i18n/game_text.h"
#include "ui/battle_screen/battle_screen.h"

InfoRecord BattleScreen::_unit_info(const UnitRecord& /*unit*/) const { return {}; }

std::string BattleScreen::camp_words() const { return ""; }

bool BattleScreen::_camp_bare() const {
  const UnitRecord* leader = battle.leader_unit(0);
  return _my_turn() && leader && leader->row == "camp" && battle.camp_open(0);
}

void BattleScreen::_show_info(const InfoRecord& what) { info = what; }

InfoRecord BattleScreen::_card_info(const std::string& /*card_id*/) const { return {}; }

InfoRecord BattleScreen::_post_info(int /*index*/, const std::string& /*row*/, int /*col*/) const { return {}; }

InfoRecord BattleScreen::_hero_info(const std::string& /*hero_id*/) const { return {}; }

void BattleScreen::_show_hero_sheet(const std::string& /*hero_id*/, int /*whose*/) {}

std::string BattleScreen::wall_words(int /*index*/, bool opposing) const {
  if (_in_grace()) return GameText::lookup("G:src/ui/battle_screen:4012:0", "两军列阵未毕");
  return opposing ? GameText::lookup("G:src/ui/battle_screen:4100:0", "对方中列有人挡着")
                  : GameText::lookup("G:src/ui/battle_screen:4100:1", "中列有人挡着");
}

// A plain stand-in until the skill info is written: the skill's name and its text.
InfoRecord BattleScreen::_skill_info(const Json& skill, const std::string& /*text_id*/) const {
  InfoRecord record;
  record.name = json::str(skill, "name");
  record.body = json::str(skill, "text");
  return record;
}
