// The status bar between the two front rows: where the battle stands, and what the player
// should know or do now (the hint, the newest dice line, or a reminder from the state).
#include <cmath>

#include "core/content/content.h"
#include "i18n/game_text.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/ui_kit.h"

namespace {

constexpr Color LEAVING_RED = UiKit::rgb(0xff7a6a);
constexpr Color CAMP_BARE = UiKit::rgb(0xff8a7a);
constexpr Color CAMP_THIN = UiKit::rgb(0xffb07a);

// Works on its own copy, so the caller's string stays as it was. Only the space byte goes, and no
// multi-byte UTF-8 character contains that byte, so Chinese text survives.
std::string _without_spaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

// Writes a default line first, then lets stronger news replace it whole: morale replaces the
// default, and a leader about to leave replaces both.
BattleScreen::BarLine BattleScreen::_bar_first() const {
  const BattleState& st = battle.state();
  // Two turns make one round: turns 1 and 2 give round 1, turns 3 and 4 give round 2. Turn 0 would
  // give 0, so the result is held at 1 or more.
  const int round = std::max(1, (st.turn + 1) / 2);
  std::string standing;
  if (st.phase == "mulligan")
    standing = GameText::lookup("G:src/ui/battle_screen:1500:0", "换牌");
  else if (st.phase == "over")
    standing = GameText::lookup("G:src/ui/battle_screen:1500:1", "战斗结束");
  else if (st.phase == "parley")
    standing = GameText::lookup("G:src/ui/battle_screen:1500:2", "阵前");
  else if (st.active == 0)
    standing = GameText::lookup("G:src/ui/battle_screen:1500:3", "我方行动");
  else
    standing = GameText::lookup("G:src/ui/battle_screen:1500:4", "对方行动");
  const int held = static_cast<int>(battle.side(0).captured.size());
  // Carries its own leading separator and stays empty at zero captives, so both formats below can
  // append it unconditionally.
  std::string taken = held > 0 ? GameText::format_id("G:src/ui/battle_screen:1501:0", " · 擒 %d", {int64_t{held}}) : "";
  BarLine line{GameText::format_id("G:src/ui/battle_screen:1502:0", "%s · 第 %d 回合 · %s%s",
                                   {encounter_name, int64_t{round}, standing, taken}),
               UiKit::DIM};
  // Morale on either side brightens the line from DIM to TEXT and drops the encounter's name.
  const int ours = battle.morale(0), theirs = battle.morale(1);
  if (ours != 0 || theirs != 0) {
    // The Chinese morale format is set without spaces, so " · 擒 2" is closed up to "·擒2" to match
    // it.
    if (!GameText::is_english()) taken = _without_spaces(taken);
    line = {GameText::format_id("G:src/ui/battle_screen:1503:0", "第%d回合·%s%s·士气 我%+d 敌%+d",
                                {int64_t{round}, standing, taken, int64_t{ours}, int64_t{theirs}}),
            UiKit::TEXT};
  }
  if (st.phase != "over") {
    // The foe is looked at first and the loop stops at the first countdown found, so when both
    // leaders are leaving the bar shows the foe's.
    for (int side : {1, 0}) {
      const int left = battle.side(side).retreat;
      if (left <= 0) continue;
      const std::string who = side == 1 ? GameText::lookup("G:src/ui/battle_screen:1504:1", "对方")
                                        : GameText::lookup("G:src/ui/battle_screen:1504:0", "我方");
      line = {GameText::format_id("G:src/ui/battle_screen:1505:0", "%s%s准备逃走：还剩 %d 回合",
                                  {who, battle.side(side).leader.name, int64_t{left}}),
              LEAVING_RED};
      break;
    }
  }
  // Appended after the line has been chosen, so it follows whichever of the three won.
  if (GameText::is_english() && st.hard)
    line.text += GameText::format_id("G:src/ui/battle_screen:1302:0:fmt", " · %s", {Content::hard_rules().name});
  return line;
}

// The first condition that holds returns, so the order of the tests is the priority: hint, dice
// line, offers of a free turn, the camp, then the reminders of the main phase. Moving a test
// changes what hides what.
BattleScreen::BarLine BattleScreen::_bar_second(const BoardOffers& offers) const {
  const BattleState& st = battle.state();
  if (const std::string hint = hint_text(); !hint.empty()) return {hint, UiKit::GOLD};
  if (!dice_text.empty()) return {dice_text, UiKit::TEXT};
  const bool free = offers.free_turn && pending.empty();
  if (free && battle.seven_ready(0))
    return {GameText::input_text("G:src/ui/battle_screen:1506:0", "七星全亮：点晁盖，发「天罡北斗·诛邪」"),
            UiKit::GOLD};
  if (free && !battle.unite_options(0).empty())
    return {GameText::input_text("G:src/ui/battle_screen:1506:1", "同排两人能合击：点一位好汉，再点「合击」"),
            UiKit::TEXT};
  if (_camp_bare()) {
    const int ward = battle.camp_ward(0);
    // The ink grades the danger: a ward of 0 or less is CAMP_BARE, 1 to 29 is CAMP_THIN, 30 and up
    // is gold.
    const Color ink = ward <= 0 ? CAMP_BARE : ward < 30 ? CAMP_THIN : UiKit::GOLD;
    // The all-out prompt also needs an empty front or back row. Otherwise camp_words() is shown in
    // the same ink.
    if (_can_all_out() && (battle._row_empty(0, "front") || battle._row_empty(0, "back"))) {
      return {battle.side(0).all_out == "ready"
                  ? GameText::lookup("G:src/ui/battle_screen:1506:2", "中列空虚：把晁盖拖到空着的一排，和亲卫出帐")
                  : GameText::input_text("G:src/ui/battle_screen:1506:3", "中列空虚：点晁盖可全军出击"),
              ink};
    }
    return {camp_words(), ink};
  }
  if (st.phase == "main" && battle.side(0).fated)
    return {GameText::lookup("G:src/ui/battle_screen:1506:4", "天命在身：我方下一次交锋掷两次取高"), UiKit::GOLD};
  if (st.phase == "main" && _in_grace()) {
    // The first round after the grace: with grace_rounds at 2 the text names round 3.
    const int from = battle.camp_rule("grace_rounds") + 1;
    const UnitRecord* foe = battle.leader_unit(1);
    if (foe && foe->row != "camp" && Content::encounters().get(encounter_id).leader_at)
      return {GameText::format_id("G:src/ui/battle_screen:1507:1", "%s就在阵前；第 %d 回合起才打得到我方帅帐",
                                  {foe->name, int64_t{from}}),
              UiKit::DIM};
    return {GameText::format_id("G:src/ui/battle_screen:1507:0", "列阵：第 %d 回合起才打得到帅帐", {int64_t{from}}),
            UiKit::DIM};
  }
  if (st.phase == "main" && st.active == 0 && battle.line_broken(1))
    return {GameText::lookup("G:src/ui/battle_screen:1506:5", "对方阵脚大乱：帅帐敞开，可以直取"), UiKit::GOLD};
  if (order_waiting())
    return {GameText::format_id("G:src/ui/battle_screen:1508:0", "%s还没发令：点他，每回合一道",
                                {battle.side(0).leader.name}, true),
            UiKit::GOLD};
  return {"", UiKit::TEXT};
}
