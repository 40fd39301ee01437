// The info box and its records: pieces, posts, cards, skills and reserve heroes, and the words on
// statuses, buffs and the camp that the unit panel and the status bar share.
#include <algorithm>
#include <cmath>

#include "core/ailments.h"
#include "core/content/content.h"
#include "core/stars.h"
#include "core/words.h"
#include "i18n/game_text.h"
#include "platform/base/num.h"
#include "platform/base/text_util.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/game_plates.h"
#include "ui/hero_sheet.h"
#include "ui/sound.h"
#include "ui/text_layout.h"
#include "ui/text_measure.h"
#include "ui/ui_kit.h"
#include "ui/widgets.h"

using namespace battle_layout;

namespace {

// The step of one element chip in the info box.
constexpr float KIND_STEP = 25;

std::string say(std::string_view id, std::string_view chinese) { return GameText::lookup(id, chinese); }
std::string say(std::string_view id, std::string_view chinese, const FmtArgs& args) {
  return GameText::format_id(id, chinese, args);
}

// Two texts one after the other (a plain append, which GCC's overlap check accepts).
std::string joined(std::string_view first, std::string_view second) {
  std::string out(first);
  out.append(second);
  return out;
}

// The sign is written for zero too: 3 gives "+3" and 0 gives "+0".
std::string signed_number(int value) { return format_text("%+d", {int64_t{value}}); }

// Two dice of six with a bonus of 1 read "2d6+1"; without a bonus the text ends in "+0".
std::string dice_words(const DiceSpec& dice) {
  return format_text("%dd%d%+d", {int64_t{dice.count}, int64_t{dice.sides}, int64_t{dice.bonus}});
}

// A status's word from the report's table, the id itself without an entry.
std::string status_word(std::string_view status) {
  if (const Words::Word* row = Words::find(Report::STATUS_WORDS, status)) return say(row->id, row->word);
  return std::string(status);
}

// The armour whose fracture cut leaves `armour`.
int armour_before_cut(int armour) {
  // The cut depends on the armour before it, so it cannot be worked out from the result directly.
  // The search tries values upward and takes the first that fits: if the cut of 12 is 2 and
  // neither 10 nor 11 fits, armour 10 leads back to 12. With no match in 100 steps the armour
  // itself is returned.
  for (int before = armour; before < armour + 100; ++before)
    if (before - Ailments::defence_cut(before) == armour) return before;
  return armour;
}

// A branch that is not listed, or is listed with an empty name, gets the common word for a foot
// soldier.
std::string branch_name(std::string_view branch) {
  const std::string* name = Content::formation().branches.find(branch);
  return name && !name->empty() ? *name : say("G:src/ui/battle_screen:4200:0", "喽啰");
}

bool targets_all_out(const std::vector<SkillDef>& orders) {
  return std::any_of(orders.begin(), orders.end(), [](const SkillDef& order) { return order.target == "all_out"; });
}

}  // namespace

// ---- unit info ----------------------------------------------------------------------------------

InfoRecord BattleScreen::_unit_info(const UnitRecord& unit) const {
  const int index = unit.side;
  const SideRecord& mine = battle.side(index);
  const HeroDef* hero = unit.kind == "hero" ? Content::heroes().find(unit.id) : nullptr;
  // For a leader this is its own definition, for others that of their side's leader, which the
  // guard lines below need. It may be null, so each use tests it.
  const LeaderDef* leader_def =
      unit.kind == "leader" ? Content::leaders().find(unit.id) : Content::leaders().find(mine.leader.id);
  const EncounterDef* encounter = Content::encounters().find(encounter_id);
  // The parts are either plain strings or objects with a text and its roles, as `_skill_line`
  // returns them. `GameText::paragraphs` turns the list into one body with matching roles at the
  // end, so nothing here joins the text by hand.
  Json body = Json::array();
  auto append = [&](Json part) { body.push_back(std::move(part)); };
  // Each call goes above the earlier ones, so the last one made stands on top. Read from above the
  // order is: the reason the piece cannot be reached, a leader's retreat, the duel odds, the aim
  // of the battle.
  auto first = [&](Json part) { body.insert(body.begin(), std::move(part)); };

  // 1-2. The branch line, or the two ranges of a unit that fights near and far.
  const std::vector<std::string> words = battle.keywords(unit);
  const bool dual = std::find(words.begin(), words.end(), "dual") != words.end();
  // Both dice are shown only when the unit has a missile die as well as the keyword; otherwise the
  // ordinary branch line serves.
  if (dual && unit.missile) {
    append(say("G:src/ui/battle_screen:4200:1", "%s·近战远射：站前军贴身%dd%d，站后军远射%dd%d",
               {branch_name(unit.branch), unit.dmg.count, unit.dmg.sides, unit.missile->count, unit.missile->sides}));
  } else {
    append(_branch_line(unit.branch, battle.weapon_range_kind(unit), battle.on_post(unit)));
  }
  // 3. Mount.
  if (battle.column_cover() && unit.worn("mount") && Content::formation().column_rules.mount_moves > 0) {
    const int remaining = battle.mount_moves_left(unit);
    append(remaining > 0
               ? say("G:src/ui/battle_screen:4200:2", "坐骑：本回合出手前还能调动 %d 次，不占行动。", {remaining})
               : say("G:src/ui/battle_screen:4200:3", "坐骑：本回合不能再调动了。"));
  }
  // 4. A middle post that counts for the camp.
  if ((unit.row == "front" || unit.row == "back") && unit.col == 1 && !middle_role(unit).empty() &&
      battle.camp_ward(index) > 0) {
    static constexpr std::array<Words::Word, 5> NUMERALS = {{
        {"0", "G:src/ui/battle_screen:4201:0", "零"},
        {"1", "G:src/ui/battle_screen:4201:1", "一"},
        {"2", "G:src/ui/battle_screen:4201:2", "两"},
        {"3", "G:src/ui/battle_screen:4201:3", "三"},
        {"4", "G:src/ui/battle_screen:4201:4", "四"},
    }};
    // The clamp keeps the index inside the table: a worth of 6 is worded as four and a negative
    // one as zero.
    const Words::Word& numeral = NUMERALS[static_cast<size_t>(std::clamp(battle.middle_worth(&unit), 0, 4))];
    const std::string post = unit.row == "front" ? say("G:src/ui/battle_screen:4201:5", "中坚")
                                                 : say("G:src/ui/battle_screen:4201:6", "中军");
    append(say("G:src/ui/battle_screen:4201:7", "%s守%s，算%s人：打进本方帅帐的伤害 -%d%%。",
               {middle_role_name(middle_role(unit)), post, say(numeral.id, numeral.word), battle.camp_ward(index)}));
  }
  // 5. The aim of the battle.
  if (_is_aim(unit)) {
    // A target whom the encounter also offers as a recruit gets the hint about winning him by duel
    // instead of the note on the enemy leader.
    const bool recruit = encounter && encounter->recruit == unit.id;
    first(say("G:src/ui/battle_screen:4202:0", "这一阵的目标：**打倒他即胜**%s",
              {recruit ? say("G:src/ui/battle_screen:4202:1", "；斗将拿下他，可招降。")
                       : say("G:src/ui/battle_screen:4202:2", "，不必打到主帅。")}));
  }
  // 6. The odds of a duel the selection would call.
  if (pending.kind == "unit" && pending.mode == "duel" && unit.kind == "hero") {
    const UnitRecord* challenger = battle.find_unit(pending.unit);
    // The odds are worked out from the selected unit's view, so they are shown only on a hero of
    // the other side.
    if (challenger && challenger->side != unit.side) {
      const DuelOdds odds = battle.duel_odds(*challenger, unit);
      // Each share is rounded by itself, halves away from zero: 0.125 becomes 13. The three
      // numbers may therefore add up to 101, as with 0.125, 0.125 and 0.75.
      auto percent = [](double p) { return static_cast<int64_t>(num::round_half_away(p * 100.0)); };
      first(say("G:src/ui/battle_screen:4202:3", "%s向他叫阵：胜 %d%%，败 %d%%，平 %d%%",
                {challenger->name, percent(odds.win), percent(odds.lose), percent(odds.draw)}));
    }
  }
  // 7. Traits.
  const std::vector<std::string> traits = _unit_traits(unit, words);
  if (!traits.empty()) append(GameText::list_text(traits));
  // 8. Equipment.
  std::vector<std::string> worn;
  // Only the card matters here; the slot is not shown.
  for (const auto& [slot, card] : unit.equip) worn.push_back(Content::card_text(card.id, "name"));
  if (!worn.empty()) append(say("G:src/ui/battle_screen:4204:0", "装备：") + GameText::list_text(worn));
  // 9. Skills and orders.
  if (Json line = _skills_line(unit, leader_def); !line.is_null()) append(std::move(line));
  // 10-11. Last stand and wrath.
  if (battle.stands_fast(unit))
    append(say("G:src/ui/battle_screen:4205:0",
               "死战：每人每阵一次。到本方下回合开始前**打不倒**"
               "，趁机治疗、调往有人遮挡的后军或再出一手；之后再中一击即倒。"));
  const int wrath_atk = battle.wrath_bonus(unit, "atk"), wrath_dmg = battle.wrath_bonus(unit, "dmg");
  // One positive bonus is enough for the line, and both are then written, so an attack of +2 may
  // stand beside a damage of +0.
  if (wrath_atk > 0 || wrath_dmg > 0)
    append(say("G:src/ui/battle_screen:4205:1", "义愤：弟兄折了，攻击 %+d、伤害 %+d，到这一阵结束。",
               {wrath_atk, wrath_dmg}));
  // 12-15. The kind line and the words of leaders and guards.
  std::string sub = say("G:src/ui/battle_screen:4206:0", "好汉");
  if (unit.kind == "leader") {
    // This call does two things: it returns the kind line and adds the leader's paragraphs to
    // `body`, some of them at the top.
    sub = _leader_lines(unit, leader_def, body);
  } else if (unit.kind == "guard") {
    sub = say("G:src/ui/battle_screen:4208:0", "亲卫 势%d/%d", {unit.posture, unit.max_posture});
    // Without a definition that says where the guards come from, the general word for a guard is
    // used.
    const std::string of = leader_def && leader_def->guards ? leader_def->guards->of : std::string("亲兵");
    append(say("G:src/ui/battle_screen:4208:1", "%s的亲卫，原是%s。", {mine.leader.name, of}));
    // A guard out on the field shares the leader's damage, while one in the camp takes blows in
    // his place. Only in the camp does it matter whether the leader has an order that can bring
    // them out.
    if (battle.out_to_fight(unit)) {
      append(say("G:src/ui/battle_screen:4208:2",
                 "全军出击，和主帅占着一排：打到主帅的伤害**由亲卫分担一半**。随主帅一起调动，倒下就回不来。"));
    } else {
      const bool may_order = leader_def && targets_all_out(leader_def->orders);
      append(say("G:src/ui/battle_screen:4208:3",
                 "替主帅挡下交锋与计策，冰冻、麻痹、乱阵时挡不了。在帅帐不还手。两名亲卫都倒下，全军士气 -1。") +
             (may_order ? say("G:src/ui/battle_screen:4208:4", "主帅下令「全军出击」，他们和主帅一齐出帐上阵。")
                        : say("G:src/ui/battle_screen:4208:5", "自身不行动。")));
    }
  } else if (unit.kind == "troop") {
    sub = say("G:src/ui/battle_screen:4208:6", "喽啰 势%d/%d", {unit.posture, unit.max_posture});
  } else if (hero) {
    sub = _nick_and_role(*hero);
  }
  // 16. Why the selection cannot reach it, on top.
  if (const std::string reason = _hover_block_reason(unit); !reason.empty()) first("**" + reason + "**");

  // A leader whose piece goes by another name (a nickname or a title) is named once here by its
  // full name too, so that the player ties the two.
  if (unit.kind == "leader" && leader_def && !leader_def->name.empty() && leader_def->name != unit.name)
    sub = say("G:src/ui/battle_screen:4239:0:fmt", "%s · %s", {sub, leader_def->name});

  InfoRecord record;
  record.name = unit.name;
  record.sub = sub;
  // A face set on the unit wins over the picture that goes by its id; an empty one counts as not
  // set.
  record.art = UiKit::portrait_path(unit.face && !unit.face->empty() ? *unit.face : unit.id);
  // These are the values in force now. Each is compared with the unit's own base value to choose
  // its ink: armour 14 over a base of 12 passes +2 and an unchanged value passes 0. For the dice
  // only the bonus is compared, not their number or sides.
  const int armour = battle.armor(unit), bonus = battle.attack_bonus(unit);
  const DiceSpec dice = battle.damage_dice(unit);
  record.stats = {
      {"heart", format_text("%d/%d", {int64_t{unit.hp}, int64_t{unit.max_hp}}),
       unit.hp > unit.max_hp ? UiKit::RAISED : UiKit::INK},
      {"shield", std::to_string(armour), UiKit::shift_ink(armour - unit.ac)},
      {"sword", signed_number(bonus), UiKit::shift_ink(bonus - unit.atk)},
      {"伤", dice_words(dice), UiKit::shift_ink(dice.bonus - unit.dmg.bonus)},
  };
  const RichParagraphs shown = GameText::paragraphs(body);
  record.body = shown.body;
  record.roles = shown.roles;
  // A unit without a level gets 0, for which the box draws no level bar.
  record.level = unit.level.value_or(0);
  record.kinds = _kinds_row(blow_element(unit.element), _moves_of(unit), unit.guard, unit.weak);
  // Only heroes have a sheet to open, and the box draws the details button only when this is set.
  if (hero) record.sheet = SheetRef{unit.id, unit.side};
  // Built again from the unit as it stands then; one that has left the board is shown fallen.
  record.refresh_text = [this, unit] {
    if (const UnitRecord* now = battle.find_unit(unit.uid)) return _unit_info(*now);
    // The copy held by the callback keeps what the piece had when the record was built. Only its
    // health is lowered: 5 becomes 0, while a value of zero or less stays as it is.
    UnitRecord fallen = unit;
    fallen.hp = std::min(fallen.hp, 0);
    return _unit_info(fallen);
  };
  return record;
}

// The traits line's parts: keywords, statuses, posture, guard, held and running effects, morale.
std::vector<std::string> BattleScreen::_unit_traits(const UnitRecord& unit,
                                                    const std::vector<std::string>& words) const {
  const int index = unit.side;
  std::vector<std::string> traits;
  // The three range words are left out because the first line of the body already tells how the
  // unit fights.
  for (const std::string& word : words)
    if (word != "ranged" && word != "reach" && word != "dual") traits.push_back(Words::keyword_text(word));
  std::vector<std::string> statuses;
  // Statuses in `MARK_ORDER` come first and in that order; what the table does not list follows in
  // the order of the unit's own map, without repeats.
  for (std::string_view status : MARK_ORDER)
    if (unit.has_status(status)) statuses.emplace_back(status);
  for (const auto& [status, turns] : unit.status)
    if (std::find(statuses.begin(), statuses.end(), status) == statuses.end()) statuses.push_back(status);
  // The more statuses, the shorter the words. One alone gets its full details, up to four get a
  // word each and ailments their remaining turns, and beyond that only the first few are named and
  // the total is given.
  if (statuses.size() == 1) {
    traits.push_back(_status_words(unit, statuses.front()));
  } else if (statuses.size() <= 4) {
    for (const std::string& status : statuses) {
      std::string word = status_word(status);
      if (Ailments::is_ailment(status)) word += say("G:src/ui/battle_screen:4203:0", "余%d", {unit.status.at(status)});
      traits.push_back(word);
    }
  } else {
    // The limit of three counts the keywords already in the list: with one keyword and five
    // statuses, two statuses are named and the second carries the total of 5. If no keyword came
    // before, this loop fills the list, so `back()` has an element.
    for (const std::string& status : statuses)
      if (traits.size() < 3) traits.push_back(status_word(status));
    traits.back() += say("G:src/ui/battle_screen:4203:1", "等%d种", {static_cast<int64_t>(statuses.size())});
  }
  // A broken posture hides a steady one; only one of the two words is shown.
  if (unit.broken > 0)
    traits.push_back(say("G:src/ui/battle_screen:4203:2", "破势"));
  else if (unit.steady > 0)
    traits.push_back(say("G:src/ui/battle_screen:4203:3", "稳势"));
  if (unit.guarded_by)
    traits.push_back(say("G:src/ui/battle_screen:4203:4", "受%s护卫", {_name(unit.guarded_by->uid)}));
  // Held effects wait for an occasion, which `_held_words` names; one without a name is listed
  // under a general word.
  const auto held = battle.held(unit);
  const std::string unnamed = say("G:src/ui/battle_screen:4203:5", "加成");
  for (const auto& [name, stats] : held)
    traits.push_back(
        say("G:src/ui/battle_screen:4203:6:fmt", "%s(%s)", {name.empty() ? unnamed : name, _held_words(stats)}));
  // An effect that is both held and running is listed once, in its held form.
  for (const auto& [name, stats] : battle.running(unit))
    if (!held.contains(name)) traits.push_back(say("G:src/ui/battle_screen:4203:7", "%s(到下回合)", {name}));
  // A leader is left out because `_leader_lines` gives the side's morale a sentence of its own.
  if (battle.morale(index) != 0 && unit.kind != "leader")
    traits.push_back(say("G:src/ui/battle_screen:4203:8", "士气%+d", {battle.morale(index)}));
  return traits;
}

// The skills line: a unit's orders with their prices, else its skill; null when it has neither.
Json BattleScreen::_skills_line(const UnitRecord& unit, const LeaderDef* leader_def) const {
  const int index = unit.side;
  const SideRecord& mine = battle.side(index);
  Json line;
  // Orders take precedence: a unit that has them gets the list of orders, and its single skill is
  // not shown in this line.
  if (unit.orders && !unit.orders->empty()) {
    std::vector<std::string> listed;
    for (const SkillRecord& order : *unit.orders) {
      const int cost = battle.skill_cost(index, order);
      const std::string price = cost == 0 ? say("G:src/ui/battle_screen:4204:1", "不花令")
                                          : say("G:src/ui/battle_screen:4204:2", "%d 令", {cost});
      std::string once;
      if (order.def().once) {
        // An order usable once is spent when the battle says it is not ready. One that targets a
        // wounded hero is also spent as soon as the side has used its mending, whichever way that
        // happened.
        const bool spent = !battle.order_ready(index, order) || (order.target() == "wounded_hero" && mine.mend_used);
        once =
            spent ? say("G:src/ui/battle_screen:4204:3", "，已用") : say("G:src/ui/battle_screen:4204:4", "，每阵一次");
      }
      listed.push_back(say("G:src/ui/battle_screen:4204:5:fmt", "%s（%s%s）", {order.name(), price, once}));
    }
    std::string prefix = say("G:src/ui/battle_screen:4204:6", "技能：");
    if (unit.kind == "leader")
      prefix = leader_def && leader_def->beast ? say("G:src/ui/battle_screen:4204:7", "招式：")
                                               : say("G:src/ui/battle_screen:4204:8", "将令，每回合一道：");
    // The orders become a plain string, the single skill below an object with text and roles. The
    // body takes both, and a null result tells the caller to add no line.
    line = prefix + GameText::list_text(listed);
  } else if (unit.skill) {
    line = _skill_line(unit.skill->json(), _skill_id(unit), index);
  }
  return line;
}

// The kind line of a leader, with its words added to the body: how it fights and falls, the camp,
// its morale and fate, and the other side's points and cards.
std::string BattleScreen::_leader_lines(const UnitRecord& unit, const LeaderDef* leader_def, Json& body) const {
  const int index = unit.side;
  const SideRecord& mine = battle.side(index);
  const EncounterDef* encounter = Content::encounters().find(encounter_id);
  // `body` belongs to `_unit_info` and already holds the unit's earlier paragraphs; the lines here
  // are added to it in place.
  auto append = [&](Json part) { body.push_back(std::move(part)); };
  auto first = [&](Json part) { body.insert(body.begin(), std::move(part)); };
  std::string sub =
      index == 0 ? say("G:src/ui/battle_screen:4206:1", "我方主帅") : say("G:src/ui/battle_screen:4206:2", "对方主帅");
  if (mine.retreat > 0)
    first(say("G:src/ui/battle_screen:4206:3", "准备逃走，还剩 %d 回合；期间不能行动，撤出前被打倒则逃不掉。",
              {mine.retreat}));
  // The cases below are tested from the narrowest to the widest, so their order matters. An enemy
  // leader placed on the field comes first, with beasts before the others; then leaders with
  // guards still standing, in the camp or out of it; then one who shares a row with his guards;
  // last, one who has none.
  const int standing = battle.guards_left(index);
  // Only side 1 can start on the field this way, through a place given in the encounter.
  const bool afield = index == 1 && encounter && encounter->leader_at.has_value();
  const bool beast = leader_def && leader_def->beast;
  if (afield && beast) {
    sub = say("G:src/ui/battle_screen:4206:4", "猛兽");
    append(
        say("G:src/ui/battle_screen:4206:5",
            "没有帅帐，就在阵前，**打倒它即胜**。一回合动%s次（一扑、一掀、一剪）；第一次被打得破势，气性先自没了一半，"
            "此后每回合只动一次。",
            {_action_count(unit.actions > 1 ? 3 : 1)}));
  } else if (afield && leader_def && leader_def->actions > 1) {
    append(say("G:src/ui/battle_screen:4206:6",
               "不坐帐，亲自在阵前厮打，**打倒他即胜**。一回合动%s次；第一次被打得破势，%s，此后每回合只动一次。",
               {_action_count(unit.actions), _tamed_words(unit.uid)}));
  } else if (afield) {
    append(
        say("G:src/ui/battle_screen:4206:7", "不坐帐，亲自在阵前厮打，**打倒他即胜**。像好汉一样交锋、调动、还手。"));
  } else if (standing > 0 && unit.row == "camp") {
    // Once the order is given the line explains how to carry it out; before that it only says when
    // the order can be given, and only if the leader has one.
    if (mine.all_out == "ready") {
      append(GameText::input_text(
          "G:src/ui/battle_screen:4206:8",
          "坐镇帅帐，**倒下即败**。已下令全军出击：把他左键拖到一整排空着的前军或后军，和亲卫一齐出帐。"));
    } else {
      const bool may_order = unit.orders && std::any_of(unit.orders->begin(), unit.orders->end(),
                                                        [](const SkillRecord& o) { return o.target() == "all_out"; });
      // The camp opens the round after the grace rounds: with 2 of them the text names round 3.
      append(say("G:src/ui/battle_screen:4206:9", "坐镇帅帐，**倒下即败**。不交锋、不还手，由 %d 名亲卫代挡。%s",
                 {standing, may_order ? say("G:src/ui/battle_screen:4206:10",
                                            "第 %d 回合起可下令「全军出击」，再和亲卫一齐出帐。",
                                            {battle.camp_rule("grace_rounds") + 1})
                                      : std::string()}));
    }
  } else if (standing > 0) {
    append(say("G:src/ui/battle_screen:4206:11",
               "亲征在外，**倒下即败**。像好汉一样交锋、调动、还手，亲卫留守帅帐不再代挡；可调回帅位坐镇。"));
  } else if (const auto along = battle.formation_guards(unit); !along.empty()) {
    append(
        say("G:src/ui/battle_screen:4206:12",
            "全军出击，和 %d 名亲卫占着一排，**倒下即败**。打到他身上的伤害**一半由亲卫分担**，异常只落在他本人身上；"
            "三人一起调动。",
            {static_cast<int64_t>(along.size())}));
  } else {
    append(say("G:src/ui/battle_screen:4206:13", "亲卫尽没，亲自上阵，**倒下即败**。像好汉一样交锋、调动、还手。"));
  }
  // A side whose line is broken gets its own sentence further down, which says that the camp lost
  // its cover; the two are never shown together.
  if (unit.row == "camp" && !battle.line_broken(index)) append(camp_state_words(index));
  // A specialist never duels in person, so the bar left by an earlier battle is not mentioned for
  // him.
  if (unit.branch == "specialist")
    append(say("G:src/ui/battle_screen:4207:0", "不亲自单挑，阵前单挑由手下最强的好汉代战。"));
  else if (mine.duel_barred)
    append(say("G:src/ui/battle_screen:4207:1", "上一阵骄兵必败：这一阵不出马单挑。"));
  // Morale is added to the attack point for point, which is why the same number is passed twice.
  if (mine.morale != 0)
    append(say("G:src/ui/battle_screen:4207:2", "士气 %+d：全军攻击 %+d。", {mine.morale, mine.morale}));
  if (mine.fated)
    append(
        say("G:src/ui/battle_screen:4207:3", "**天命在身**：我方下一次出手掷两次取高。没用上就一直留着，还手不算。"));
  if (battle.line_broken(index))
    append(say("G:src/ui/battle_screen:4207:4", "阵脚大乱：好汉尽没，帅帐不再受遮挡，前军交锋就能直取。"));
  if (index == 1 && !beast) {
    // Of the other side's hand and ambushes only the numbers are told, not the cards. With 7
    // points under a cap of 5 the line names 7, the cap, and the 2 that this turn adds.
    const int64_t cards = static_cast<int64_t>(mine.hand.size()), ambushes = static_cast<int64_t>(mine.ambush.size());
    // A bonus of the turn (the stage's, the hard setting's) may lift the points above the cap.
    append(mine.command > mine.command_max
               ? say("G:src/ui/battle_screen:4260:0", "对方：令%d（上限%d，本回合多%d） 手牌%d 埋伏%d",
                     {mine.command, mine.command_max, mine.command - mine.command_max, cards, ambushes})
               : say("G:src/ui/battle_screen:4207:5", "对方：令%d 手牌%d 埋伏%d", {mine.command, cards, ambushes}));
  }
  return sub;
}

// The long form of a status, used when it is the unit's only one. Scars and marks have sentences
// of their own and return early, other statuses that are not ailments give just their word, and
// ailments get a list of details in brackets.
std::string BattleScreen::_status_words(const UnitRecord& unit, const std::string& status) const {
  std::string words = status_word(status);
  // Several layers of poison are written into the name; a single one is not worth a number.
  if (status == "poisoned" && unit.poison > 1) words += say("G:src/ui/battle_screen:4210:0:fmt", "×%d", {unit.poison});
  const auto left = unit.status.find(status);
  // A status without an entry in the map counts as 0 turns left. A negative count is possible too,
  // and then the remaining time is not written.
  const int turns = left == unit.status.end() ? 0 : left->second;
  if (status == "scarred")
    return say("G:src/ui/battle_screen:4210:1", "带伤(攻击%+d)", {Content::formation().mend_atk});
  if (const MarkDef* mark = Content::elements().marks.find(status))
    return say("G:src/ui/battle_screen:4210:2", "%s(余%d,遇%s联动)", {words, turns, Content::element_text(mark->with)});
  if (!Ailments::is_ailment(status)) return words;
  // A missing dose reads as 0, so the lines on damage below can be built without a test.
  auto dose = [&unit, &status] {
    const auto found = unit.dose.find(status);
    return found == unit.dose.end() ? 0 : found->second;
  };
  std::vector<std::string> details;
  if (turns >= 0) details.push_back(say("G:src/ui/battle_screen:4203:0", "余%d", {turns}));
  if (status == "poisoned")
    details.push_back(say("G:src/ui/battle_screen:4210:3", "每回合-%d", {dose() * std::max(1, unit.poison)}));
  else if (status == "burning")
    details.push_back(say("G:src/ui/battle_screen:4210:3", "每回合-%d", {dose()}));
  else if (status == "bleeding")
    details.push_back(say("G:src/ui/battle_screen:4210:4", "每动-%d", {dose()}));
  else if (status == "fractured")
    details.push_back(
        say("G:src/ui/battle_screen:4210:5", "防-%d", {Ailments::defence_cut(armour_before_cut(battle.armor(unit)))}));
  else if (status == "frozen")
    details.push_back(say("G:src/ui/battle_screen:4210:6", "行动作废"));
  else if (status == "paralyzed")
    details.push_back(say("G:src/ui/battle_screen:4210:7", "只能交锋"));
  else if (status == "disarrayed")
    details.push_back(say("G:src/ui/battle_screen:4210:8", "不能护卫援护"));
  if (const std::string cure = Ailments::cure_of(status); !cure.empty())
    details.push_back(say("G:src/ui/battle_screen:4210:9", "%s解", {Content::element_text(cure)}));
  // In this function the name stands for the text being built and hides the helper `joined` from
  // the top of the file.
  std::string joined;
  const bool english = GameText::is_english();
  // Each detail is taken by value because the English text is trimmed before it is put behind its
  // comma and space.
  for (std::string detail : details) {
    if (english) detail = utf8_text::trim(detail);
    joined += (joined.empty() ? "" : english ? ", " : ",") + detail;
  }
  return say("G:src/ui/battle_screen:4210:10:fmt", "%s(%s)", {words, joined});
}

// Tells when a held bonus is used up: attack or damage at the next blow, armour at the next hit
// taken, and both kinds together whenever either applies. Stats with none of the three names are
// worded as waiting for a blow.
std::string BattleScreen::_held_words(const std::map<std::string, int>& stats) {
  const bool blow = stats.contains("atk") || stats.contains("dmg");
  const bool struck = stats.contains("ac");
  if (blow && struck) return say("G:src/ui/battle_screen:4211:0", "留到用上");
  if (struck) return say("G:src/ui/battle_screen:4211:1", "留到挨打");
  return say("G:src/ui/battle_screen:4211:2", "留到出手");
}

std::string BattleScreen::_action_count(int actions) {
  // Keeps the count within the four words of the table, so 0 reads as one and 6 as four. English
  // uses digits but shares the same limits.
  const int count = std::clamp(actions, 1, 4);
  if (GameText::is_english()) return std::to_string(count);
  static constexpr std::array<std::string_view, 4> HAN = {"一", "两", "三", "四"};
  return std::string(HAN[static_cast<size_t>(count - 1)]);
}

// ---- the camp -----------------------------------------------------------------------------------

std::string BattleScreen::middle_role(const UnitRecord& unit) const {
  // A unit that is worth no more than the ordinary middle value has no role, and callers read the
  // empty string as "does not count". The answer is therefore about the post's worth and not only
  // about the unit's class.
  if (battle.middle_worth(&unit) <= Content::formation().camp_rules.middle_worth_other) return "";
  if (unit.kind == "hero") {
    const HeroDef* hero = Content::heroes().find(unit.id);
    // The definition's role decides; the role stored on the unit is used only when the hero is not
    // in the content. A hero who is no tank is worded as a guard, like every other unit that
    // counts.
    if ((hero ? hero->role : unit.role) == "tank") return "tank";
  }
  return "guard";
}

std::string BattleScreen::middle_role_name(std::string_view role) {
  // Anything but "tank", the empty role included, gets the word for a guard, so callers check for
  // a role first.
  return role == "tank" ? say("G:src/ui/battle_screen:4212:0", "铁壁") : say("G:src/ui/battle_screen:4212:1", "护卫");
}

std::string BattleScreen::middles_words(int index) const {
  // `held` lists the middle posts with anybody on them, `counting` those whose unit has a role,
  // and `roles` runs parallel to `counting`. With people present but none that count, the text
  // only says that the posts are manned.
  std::vector<std::string> held, counting, roles;
  for (const auto& [row, word] :
       {std::pair<std::string_view, std::string>{"front", say("G:src/ui/battle_screen:4201:5", "中坚")},
        {"back", say("G:src/ui/battle_screen:4201:6", "中军")}}) {
    // Column 1 is the middle one of the three, the column that covers the leader.
    const UnitRecord* unit = battle.unit_at(index, row, 1);
    if (!unit) continue;
    held.push_back(word);
    if (const std::string role = middle_role(*unit); !role.empty()) {
      counting.push_back(word);
      roles.push_back(role);
    }
  }
  if (held.empty()) return "";
  if (counting.empty()) return GameText::list_text(held) + say("G:src/ui/battle_screen:4212:2", "有人");
  // One word has to serve for both posts. If their roles differ, the tank's word stands for the
  // pair; `counting` is not empty here, so `front()` has an element.
  const bool same = std::all_of(roles.begin(), roles.end(), [&](const std::string& r) { return r == roles.front(); });
  return GameText::list_text(counting) + say("G:src/ui/battle_screen:4212:3", "有") +
         middle_role_name(same ? roles.front() : "tank");
}

std::string BattleScreen::camp_words() const {
  // A ward of zero means that nobody in the middle column counts, and the words then suggest
  // filling it instead of naming a reduction.
  const int ward = battle.camp_ward(0);
  if (ward == 0) return say("G:src/ui/battle_screen:4212:4", "中列空虚：主帅无遮挡，在中坚或中军补人可挡");
  return say("G:src/ui/battle_screen:4212:5", "帅帐敞开：%s守，伤害 -%d%%", {middles_words(0), ward});
}

std::string BattleScreen::camp_state_words(int index) const {
  // The grace period goes before everything else, since the camp cannot be hit then whatever
  // stands in the columns. Two grace rounds give round 3 as the first possible one.
  if (_in_grace())
    return say("G:src/ui/battle_screen:4213:0", "两军列阵：第 %d 回合起才打得到帅帐。",
               {battle.camp_rule("grace_rounds") + 1});
  if (battle.camp_shut(index)) {
    // A flank is open only if a guard is there and exposed. An empty guard square is not open,
    // because there is nobody to hit.
    auto open = [&](int col) {
      const UnitRecord* unit = battle.unit_at(index, "camp", col);
      return unit && battle.exposed(*unit);
    };
    const bool left = open(0), right = open(2);
    if (left || right) {
      const std::string flanks = left && right ? say("G:src/ui/battle_screen:4213:1", "左右两列")
                                 : left        ? say("G:src/ui/battle_screen:4213:2", "左列")
                                               : say("G:src/ui/battle_screen:4213:3", "右列");
      return say("G:src/ui/battle_screen:4213:4", "中列有人，主帅打不到；%s空着，对应亲卫打得到。", {flanks});
    }
    // That all three columns are blocked is said only when the two flanks really have a blocker
    // each. A flank may also be quiet because its guard is gone, and then the sentence speaks of
    // the middle alone.
    if (battle.column_blocker(index, "camp", 0) && battle.column_blocker(index, "camp", 2))
      return say("G:src/ui/battle_screen:4213:5", "三列都有人挡着，帅帐打不到。");
    return say("G:src/ui/battle_screen:4213:6", "中列有人，主帅打不到。");
  }
  return say("G:src/ui/battle_screen:4213:7", "中列空虚，主帅打得到；在中坚或中军补人就能挡住。");
}

// The side's number is not needed: the words depend on the grace period and on whether the wall is
// the opponent's.
std::string BattleScreen::wall_words(int /*index*/, bool opposing) const {
  if (_in_grace()) return GameText::lookup("G:src/ui/battle_screen:4012:0", "两军列阵未毕");
  return opposing ? GameText::lookup("G:src/ui/battle_screen:4100:0", "对方中列有人挡着")
                  : GameText::lookup("G:src/ui/battle_screen:4100:1", "中列有人挡着");
}

bool BattleScreen::_camp_bare() const {
  const BattleState& state = battle.state();
  if (state.phase != "main" || state.active != 0 || busy) return false;
  const UnitRecord* leader = battle.leader_unit(0);
  // Looks one turn ahead, at the turn that follows the player's own. With 4 grace turns this holds
  // from turn 4 on, as 4 + 1 > 4, while turn 3 still gives false.
  return leader && leader->row == "camp" && !battle.camp_shut(0) && state.turn + 1 > battle.grace_turns();
}

// ---- shared lines of the records ----------------------------------------------------------------

std::string BattleScreen::_branch_line(const std::string& branch, const std::string& weapon, bool placed) {
  static constexpr std::array<Words::Word, 3> RANGE_WORDS = {{
      {"melee", "G:src/ui/battle_screen:4220:0", "近战·站前军"},
      {"reach", "G:src/ui/battle_screen:4220:1", "长兵·前后皆可"},
      {"ranged", "G:src/ui/battle_screen:4220:2", "远射·前后皆可"},
  }};
  // A range that is not in the table is shown by its raw word instead of being dropped.
  const Words::Word* range = Words::find(RANGE_WORDS, weapon);
  std::string line = say("G:src/ui/battle_screen:4220:3:fmt", "%s·%s",
                         {branch_name(branch), range ? say(range->id, range->word) : weapon});
  // A branch without a home post has no such part. `placed` chooses between saying that the unit
  // stands on its post and naming where that post is.
  if (const std::string* home = Content::formation().home.find(branch); home && !home->empty())
    line += placed ? say("G:src/ui/battle_screen:4220:4", "·%s就位", {*home})
                   : say("G:src/ui/battle_screen:4220:5", "·本位%s", {*home});
  return line;
}

// Builds the key under which a move's text is stored. Leaders number their orders, so order 1 of
// leader "x" is "D:heroes:leaders.x.orders.1.text". A hero has the text of the skill at 0 and that
// of the fifth star for any order above it.
std::string BattleScreen::_skill_id(const UnitRecord& unit, int order) {
  if (unit.kind == "leader") return "D:heroes:leaders." + unit.id + ".orders." + std::to_string(order) + ".text";
  return "D:heroes:" + unit.id + ":" + (order > 0 ? "stars.5.text" : "skill.text");
}

std::string BattleScreen::_nick_and_role(const HeroDef& hero) {
  const std::string role = Words::role_text(hero.role);
  const std::string nick = hero.nick.empty() ? "" : GameText::display(hero.nick);
  if (role.empty()) return nick;
  if (nick.empty()) return role;
  std::string both = nick + " · " + role;
  // A Chinese line wider than 88 pixels loses the spaces around its dot, since it has to fit
  // beside the face. An English one is left as it is and wraps in the box.
  if (!GameText::is_english() && UiKit::text_width(both) > 88) both = nick + "·" + role;
  return both;
}

std::vector<Json> BattleScreen::_moves_of(const UnitRecord& unit) {
  std::vector<Json> moves;
  // Moves are compared by their whole content, so one that is both the skill and an order is
  // counted once. The order of the calls is the order in which `_kinds_row` meets the elements.
  auto add = [&moves](const Json& move) {
    if (std::find(moves.begin(), moves.end(), move) == moves.end()) moves.push_back(move);
  };
  if (unit.skill) add(unit.skill->json());
  if (unit.orders)
    for (const SkillRecord& order : *unit.orders) add(order.json());
  if (unit.ultimate) add(unit.ultimate->json());
  return moves;
}

// The same list from a definition, for a reserve hero who has no unit on the board yet.
std::vector<Json> BattleScreen::_moves_of(const HeroDef& hero) {
  std::vector<Json> moves;
  auto add = [&moves](const Json& move) {
    if (std::find(moves.begin(), moves.end(), move) == moves.end()) moves.push_back(move);
  };
  if (hero.skill) add(hero.skill->raw);
  for (const SkillDef& order : hero.orders) add(order.raw);
  if (hero.ultimate) add(hero.ultimate->raw);
  return moves;
}

std::vector<InfoKinds> BattleScreen::_kinds_row(const std::string& blow, const std::vector<Json>& moves,
                                                const std::string& guard, const std::vector<std::string>& weak) {
  const std::string own = blow_element(blow);
  // The element of the plain blow always leads; those the moves name follow in order of first
  // appearance, each once.
  std::vector<std::string> deals{own};
  for (const Json& move : moves)
    for (const std::string& kind : Battle::kinds_named(move, own))
      if (std::find(deals.begin(), deals.end(), kind) == deals.end()) deals.push_back(kind);
  std::vector<InfoKinds> rows;
  rows.push_back({say("G:src/ui/battle_screen:4221:0", "属性"), deals});
  // This row is kept without a guard as well: an empty list is drawn with the word for none. The
  // row of weaknesses, in contrast, is left out when there are none.
  rows.push_back({say("G:src/ui/battle_screen:4221:1", "护势"),
                  guard.empty() ? std::vector<std::string>{} : std::vector<std::string>{guard}});
  if (!weak.empty()) {
    std::vector<std::string> ordered;
    // Going through the content's element order gives each piece the same sequence, however its
    // own list is sorted. A weakness that this order does not contain is not shown.
    for (const std::string& kind : Content::elements().order)
      if (std::find(weak.begin(), weak.end(), kind) != weak.end()) ordered.push_back(kind);
    rows.push_back({say("G:src/ui/battle_screen:4221:2", "弱点"), ordered});
  }
  return rows;
}

// ---- the info box -------------------------------------------------------------------------------

namespace {

constexpr float BOX_WIDE = 156;
constexpr float BOX_LINE = UiKit::LINE_HEIGHT;
// The lower edge of the box stays here; longer texts move the upper edge.
constexpr float BOX_BOTTOM = 358;
constexpr Color SHEET_EDGE = UiKit::rgb(0xa0783a);

void clear_layer(const NodeRef<Control>& layer) {
  if (!layer.alive()) return;
  // Children already waiting for removal stay in the list for a while, so they are skipped rather
  // than queued again.
  for (const auto& child : layer->children())
    if (!child->is_queued_for_deletion()) child->queue_free();
}

// A picture of the box loads only through the kit and only by a plain file name ([a-z0-9_]+ and
// its extension, no way up the tree); any other name counts as missing and leaves the frame empty.
TextureHandle box_picture(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cuts at the last dot only: "hero_1.png" gives "hero_1" and passes, while "a.b.png" gives "a.b"
  // and fails on its remaining dot. Capitals fail as well.
  const std::string name = file.substr(0, file.rfind('.'));
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  return plain && path.find("..") == std::string::npos ? UiKit::texture(path) : nullptr;
}

// An empty text counts as one line, so the height of a label never comes out as zero.
int line_count(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

float BattleScreen::_kind_step(const std::string& kind) {
  if (!GameText::is_english()) return KIND_STEP;
  // The word starts 12 pixels after the chip's place, which leaves 2 pixels of air before the next
  // one. `_info_kinds` advances by the same step, so measuring and drawing agree.
  return 14.0f + static_cast<float>(UiKit::text_width(Content::element_text(kind)));
}

// Fills lines from the left and never splits an entry. In a width of 156, entries of 60, 70 and 50
// start at 0 and 68; the third would start at 146 and end past the edge, so it opens a new line.
// An entry that is too wide by itself still gets a line of its own.
std::vector<std::vector<BattleScreen::KindPlace>> BattleScreen::_kinds_flow(const std::vector<InfoKinds>& entries,
                                                                            float wide) {
  std::vector<std::vector<KindPlace>> lines;
  std::vector<KindPlace> line;
  float x = 0;
  const float none =
      GameText::is_english()
          ? std::max(25.0f, static_cast<float>(UiKit::text_width(say("G:src/ui/battle_screen:4240:0", "无"))) + 3)
          : 25.0f;
  for (const InfoKinds& entry : entries) {
    float need = static_cast<float>(UiKit::text_width(entry.label));
    if (entry.kinds.empty()) need += none;
    for (const std::string& kind : entry.kinds) need += _kind_step(kind);
    if (!line.empty() && x + need > wide) {
      lines.push_back(std::move(line));
      // A vector that was moved from has unspecified content, so it is emptied before it is filled
      // again.
      line.clear();
      x = 0;
    }
    line.push_back({x, entry.label, entry.kinds});
    x += need + 8;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void BattleScreen::_show_info(const InfoRecord& what) {
  // Stored before the layer is tested, so the chosen record is kept even when there is no layer to
  // draw it on.
  info = what;
  if (!_info_layer.alive()) return;
  clear_layer(_info_layer);
  Control& layer = *_info_layer.get();
  const Rect2 normal = LAYOUT.info;
  const float left = normal.x + 10;
  if (what.empty()) {
    _show_how_to(layer);
    return;
  }
  const bool english = GameText::is_english();
  // 2. The body as shown, wrapped.
  const std::string body = GameText::data_value(what.body);
  // This copy without marks is used for counting lines only. The body is drawn from `body`, whose
  // marks carry the colours that `what.roles` assigns.
  const std::string flat = UiKit::plain(GameText::display(body));
  std::vector<std::string> lines = body.empty() ? std::vector<std::string>{} : split_lines(UiKit::wrap(flat, 156));
  // 3. Head fitting, in either language: a head too wide beside the face goes above it, and
  // what is still too wide wraps (a Chinese head rarely needs it, a leader named in full may).
  const std::string name = UiKit::plain(GameText::display(what.name));
  const std::string sub = UiKit::plain(GameText::display(what.sub));
  // A card's wide picture takes precedence: if both are set, the face is not drawn.
  const bool pictured = !what.card_art.empty();
  const bool faced = !what.art.empty() && !pictured;
  const bool lifted = faced && (UiKit::text_width(name) > 90 || UiKit::text_width(sub) > 90);
  // The width has to match the room the name gets below: the whole box under a picture or above a
  // face, 160 with no picture at all, and 90 in the narrow column beside a face.
  const int name_wrap = pictured || lifted ? 156 : what.art.empty() ? 160 : 90;
  const std::string name_lines = UiKit::wrap(name, name_wrap);
  const std::string sub_lines = UiKit::wrap(sub, name_wrap);
  // The fixed heights below include one line for the name and one for the sub line; only further
  // lines are added here.
  const float name_extra = BOX_LINE * static_cast<float>(line_count(name_lines) - 1);
  const float sub_extra = sub.empty() ? 0 : BOX_LINE * static_cast<float>(line_count(sub_lines) - 1);
  // 4. The head's height.
  const std::vector<std::vector<KindPlace>> flow =
      what.kinds.empty() ? std::vector<std::vector<KindPlace>>{} : _kinds_flow(what.kinds, BOX_WIDE);
  // These heights mirror the positions used when drawing: a lifted head takes 98 because name and
  // sub line put 31 pixels on top of the 67 for the face. A change to the drawing has to be made
  // here as well, or the body starts at the wrong place.
  float head = pictured ? 120 : faced ? (lifted ? 98 : 67) : what.stats.empty() ? 34 : 66;
  head += BOX_LINE * static_cast<float>(flow.size()) + name_extra + sub_extra;
  // 5. Room for the body: whole, or scrolled in either language (never cut: the player reads it
  // all).
  const int room = std::max(1, static_cast<int>(std::floor((BOX_BOTTOM - 2 - 20 - head) / BOX_LINE)));
  const bool scrolls = static_cast<int>(lines.size()) > room;
  const int counted = scrolls ? room : static_cast<int>(lines.size());
  // 6. The box grows upward over the log.
  const float height = std::max(normal.h, 10 + head + BOX_LINE * static_cast<float>(counted) + 10);
  // The lower edge is fixed, so a taller box starts higher. The log above is told at once, before
  // anything is drawn over its old place.
  const float top = BOX_BOTTOM - height;
  _fit_log(top);
  // 7. The paper.
  UiKit::frame(layer, {normal.x, top, normal.w, height}, "paper_plain")->set_name("InfoBox");
  const Vec2 inner{left, top + 10};
  // 8. The head.
  auto name_label = [&](Rect2 rect) {
    // The sub line starts 15 pixels below the name plus whatever extra lines the name took. The
    // rectangle is a copy, so moving it does not touch the caller's.
    UiKit::shown_label(layer, rect, name_lines, UiKit::CINNABAR)->set_name("InfoName");
    rect.y += 15 + name_extra;
    rect.h = BOX_LINE * static_cast<float>(line_count(sub_lines));
    if (!sub.empty()) UiKit::shown_label(layer, rect, sub_lines, UiKit::INK_SOFT)->set_name("InfoSub");
  };
  float kinds_top = inner.y + (what.stats.empty() ? 34 : 66);
  if (pictured) {
    const Rect2 art{normal.x + (normal.w - 112) / 2, inner.y, 112, 80};
    UiKit::panel(layer, art.grown(1), UiKit::SLIP, UiKit::SLIP_EDGE)->set_name("InfoArtFrame");
    UiKit::picture(layer, art, box_picture(what.card_art))->set_name("InfoArt");
    name_label({inner.x, inner.y + 86, BOX_WIDE + UiKit::HANG, BOX_LINE * static_cast<float>(line_count(name_lines))});
    kinds_top = inner.y + 120 + name_extra + sub_extra;
  } else {
    float y = inner.y;
    if (lifted) {
      name_label({inner.x, y, BOX_WIDE + UiKit::HANG, BOX_LINE * static_cast<float>(line_count(name_lines))});
      // Everything after this moves down by the lifted name and sub line, the face included.
      y += 31 + name_extra + sub_extra;
    }
    float column = inner.x, column_wide = BOX_WIDE;
    if (faced) {
      const Rect2 face{inner.x, y, 64, 64};
      UiKit::panel(layer, face.grown(1), UiKit::GROUND, UiKit::FACE_EDGE)->set_name("InfoFaceFrame");
      UiKit::picture(layer, face, box_picture(what.art))->set_name("InfoFace");
      if (what.level > 0) {
        const std::string words = say("G:src/ui/battle_screen:4240:3", "%d级", {what.level});
        // At least 26 pixels wide and aligned to the right edge of the face, so longer words grow
        // to the left.
        const float w = std::max(26.0f, static_cast<float>(UiKit::text_width(words)) + 2 + (english ? 6 : 0));
        UiKit::name_bar(layer, {face.x + face.w - w, face.y + face.h - 12, w, 12}, words)->set_name("InfoLevel");
      }
      if (what.sheet) {
        Button* open =
            UiKit::box(layer, {face.x, face.y + face.h - 13, 28, 13}, say("G:src/ui/battle_screen:4240:4", "详情"),
                       UiKit::SLIP, SHEET_EDGE, UiKit::CINNABAR);
        open->set_name("SheetButton");
        // The sheet's id and side are copied into the handler, because `what` is only a reference
        // and may be gone when the button is pressed.
        open->pressed.connect(*this, [this, sheet = *what.sheet] { _open_sheet(sheet.id, sheet.side); });
      }
      column = inner.x + 70;
      column_wide = BOX_WIDE - 70;
      kinds_top = y + 67;
    }
    float stats_top = inner.y + 32 + name_extra + sub_extra;
    // Beside a face, or without one, the stats follow under the name. A lifted name is already
    // above the face, so the stats start almost level with the face's top.
    if (!lifted) {
      name_label({column, inner.y, static_cast<float>((faced ? 90 : 160) + UiKit::HANG),
                  BOX_LINE * static_cast<float>(line_count(name_lines))});
    } else {
      stats_top = y + 2;
    }
    _info_stats(layer, what.stats, column, column_wide, stats_top);
    if (!faced && lifted) kinds_top = y + (what.stats.empty() ? 34 : 66) - 31 - name_extra - sub_extra;
  }
  _info_kinds(layer, flow, inner.x, kinds_top);
  // 9. The body.
  if (lines.empty()) return;
  const float body_top = inner.y + head;
  // Ends 8 pixels above the lower edge of the box and is never lower than one line, even under a
  // very tall head.
  const Rect2 area{inner.x, body_top, BOX_WIDE + UiKit::HANG, std::max(BOX_LINE, BOX_BOTTOM - 8 - body_top)};
  if (scrolls) {
    // Gets the marked text and its roles like the plain variant below, so a long body scrolls with
    // the same colours.
    ScrollBox* box = UiKit::scroll_paragraph(layer, area, body, what.roles);
    box->set_name("InfoScroll");
  } else {
    UiKit::marked(layer, area, body, 156, UiKit::INK, what.roles)->set_name("InfoBody");
  }
}

// The box with nothing picked: how to play.
void BattleScreen::_show_how_to(Control& layer) {
  const Rect2 normal = LAYOUT.info;
  const float left = normal.x + 10;
  UiKit::frame(layer, normal, "paper_plain")->set_name("InfoBox");
  UiKit::label(layer, {left, normal.y + 10, BOX_WIDE, 17}, say("G:src/ui/battle_screen:4240:1", "怎么操作"),
               UiKit::CINNABAR)
      ->set_name("InfoName");
  const std::string help =
      GameText::input_text("G:src/ui/battle_screen:4240:2",
                           "拖手牌出牌，拖好汉上阵。右键拖敌交锋，左键拖空位调动、拖友施助，双击自用。点棋子选行动，"
                           "右键空处或 Esc 取消。\n"
                           "按列遮挡，中列有人挡主帅；交锋打帅帐须站前军；坐骑出手前可调动两次，不占行动");
  // Wrapped first to learn the number of lines. The scrolling variant gets the unwrapped text, the
  // label the wrapped one.
  const std::string wrapped = UiKit::wrap(help, static_cast<int>(BOX_WIDE));
  // The help keeps the normal box; what does not fit in it scrolls (a longer English help).
  const Rect2 area{left, normal.y + 28, BOX_WIDE + UiKit::HANG, normal.bottom() - 8 - (normal.y + 28)};
  if (BOX_LINE * static_cast<float>(line_count(wrapped)) > area.h)
    UiKit::scroll_paragraph(layer, area, help)->set_name("InfoScroll");
  else
    UiKit::shown_label(layer, {area.x, area.y, area.w, BOX_LINE * line_count(wrapped)}, wrapped, UiKit::INK)
        ->set_name("InfoBody");
  // Gives the log its normal room back after a taller box.
  _fit_log(normal.y);
}

// The head's stats in two columns from `top`: an icon or a letter, then the value.
void BattleScreen::_info_stats(Control& layer, const std::vector<InfoStat>& stats, float column, float column_wide,
                               float top) {
  const bool english = GameText::is_english();
  const float half = std::floor(column_wide / 2);
  for (size_t i = 0; i < stats.size(); ++i) {
    const InfoStat& stat = stats[i];
    // Even entries go left, odd ones right, and each pair is 15 pixels lower: entry 3 stands in
    // the right column of the second row.
    const Vec2 at{column + half * static_cast<float>(i % 2), top + 15 * static_cast<float>(i / 2)};
    const Color ink = stat.ink.value_or(UiKit::INK);
    // A name that has an icon is drawn as a picture; any other is taken as a letter to be written.
    if (UiKit::icon_spec(stat.icon)) {
      UiKit::picture(layer, {at.x, at.y + 4, 9, 9}, UiKit::icon(stat.icon));
      UiKit::shown_label(layer, {at.x + 11, at.y, half - 11, 14}, stat.text, ink)
          ->set_name(joined("InfoStat", std::to_string(i)));
      continue;
    }
    const std::string word = stat.icon == "伤" ? say("G:src/ui/battle_screen:4240:5", "伤") : stat.icon;
    Label* mark =
        UiKit::shown_label(layer, {at.x, at.y, 13, 15}, english && stat.icon == "伤" ? "D" : word, UiKit::INK_SOFT);
    // The English letter alone says little, so the full word is put in a tooltip. The label has to
    // take the mouse for that, or the tooltip would never show.
    if (english && stat.icon == "伤") {
      mark->set_tooltip(word);
      mark->set_mouse_filter(MouseFilter::stop);
    }
    UiKit::shown_label(layer, {at.x + 13, at.y, column + column_wide + UiKit::HANG - at.x - 13, 15}, stat.text, ink)
        ->set_name(joined("InfoStat", std::to_string(i)));
  }
}

// The rows of element chips under the head, from `top`.
void BattleScreen::_info_kinds(Control& layer, const std::vector<std::vector<KindPlace>>& flow, float left, float top) {
  for (size_t row = 0; row < flow.size(); ++row) {
    const float y = top + BOX_LINE * static_cast<float>(row);
    for (const KindPlace& entry : flow[row]) {
      // The places come from `_kinds_flow` relative to the line's start, so the left edge is added
      // here.
      float x = left + entry.x;
      const float label_w = static_cast<float>(UiKit::text_width(entry.label));
      UiKit::shown_label(layer, {x, y, label_w + 2, 15}, entry.label, UiKit::INK_SOFT);
      x += label_w;
      // An entry without elements shows the word for none, for which the flow has already reserved
      // the width.
      if (entry.kinds.empty()) {
        UiKit::shown_label(layer, {x + 2, y, 40, 15}, say("G:src/ui/battle_screen:4240:0", "无"), UiKit::INK_SOFT);
        continue;
      }
      for (const std::string& kind : entry.kinds) {
        UiKit::element_chip(layer, {x + 1, y + 4}, kind)->set_name("Kind_" + entry.label + "_" + kind);
        UiKit::shown_label(layer, {x + 12, y, _kind_step(kind), 15}, Content::element_text(kind),
                           UiKit::element_rim(kind));
        x += _kind_step(kind);
      }
    }
  }
}

// ---- records of cards, posts, skills and reserve heroes ----------------------------------------

InfoRecord BattleScreen::_card_info(const std::string& card_id) const {
  InfoRecord record;
  const CardDef* def = Content::cards().find(card_id);
  // An unknown card gives the empty record, with no callback to build it again.
  if (!def) return record;
  std::string sub;
  for (const TextRow& row : TYPE_NAMES)
    if (row.key == def->type) sub = say(row.id, row.zh);
  // Treasures are the one type shown without a price; the others get it in front of the type's
  // name.
  if (def->type != "treasure") sub = say("G:src/ui/battle_screen:4250:0", "费 %d · %s", {def->cost, sub});
  if (!def->hero.empty()) sub += say("G:src/ui/battle_screen:4250:1", " · %s加倍", {_hero_name(def->hero)});
  const std::string text_id = "D:cards:" + card_id + ":text";
  const std::string text = Content::card_text(card_id, "text");
  record.name = Content::card_text(card_id, "name");
  record.sub = sub;
  record.roles = GameText::roles_for(text_id);
  if (def->type == "troop" && def->unit) {
    const UnitDef& troop = *def->unit;
    record.art = UiKit::portrait_path(card_id);
    record.stats = {{"heart", std::to_string(troop.hp), std::nullopt},
                    {"shield", std::to_string(troop.ac), std::nullopt},
                    {"sword", signed_number(troop.atk), std::nullopt},
                    {"伤", dice_words(troop.dmg), std::nullopt}};
    // A card in the hand stands nowhere yet, so the line names the branch's home post instead of
    // saying that it is taken.
    record.body = text + "\n" + _branch_line(troop.branch, Battle::range_kind(troop.keywords), false);
    record.kinds = _kinds_row(blow_element(troop.attack_element), {}, troop.guard, troop.weak);
  } else {
    std::string body = text;
    if (!def->kind.empty()) {
      std::string head = _kind_name(def->kind);
      // Reach and element are optional and bring their own separator, so a card without them
      // leaves no stray dot.
      if (const std::string reach = _reach_words(def->raw); !reach.empty()) head += " · " + reach;
      if (const std::string element = _move_element(def->raw); !element.empty())
        head += joined(" · ", Content::element_text(element));
      body = head + "\n" + text;
    }
    for (const std::string& note : _ailment_notes(def->raw)) body += "\n" + note;
    // The star hint appears only during a battle with the seven star rule in force for side 0, and
    // only for stars the card would newly light.
    if (def->type != "treasure" && battle.state().phase != "" && !battle.seven_rule(0).empty()) {
      const std::vector<std::string> dark = card_stars(CardInstance{0, card_id, false});
      if (!dark.empty()) {
        // Roles are matched to marked spans by position, so the list must be exactly as long as
        // the spans before the hint. With 3 spans and 1 role, two "normal" entries are added, and
        // the elements of the hint then take places 3 and 4.
        const size_t spans = UiKit::marks_of(body).size();
        while (record.roles.size() < spans) record.roles.emplace_back("normal");
        record.roles.resize(spans);
        std::vector<std::string> listed;
        for (const std::string& kind : dark) {
          record.roles.push_back("element/" + kind);
          listed.push_back(joined(joined("**", Content::element_text(kind)), "**"));
        }
        body += joined(
            "\n", say("G:src/ui/battle_screen:4250:2", "七星盘：打出去，%s星就亮。", {GameText::list_text(listed)}));
      }
    }
    record.body = body;
    record.card_art = format_text(CARD_ART, {card_id});
  }
  // The text depends on the state of the battle, such as the stars still dark, so it is made anew
  // from the id rather than kept.
  record.refresh_text = [this, card_id] { return _card_info(card_id); };
  return record;
}

InfoRecord BattleScreen::_post_info(int index, const std::string& row, int col) const {
  InfoRecord record;
  const PostRecord& post = battle.post(row, col);
  record.name = GameText::display(post.name);
  const std::string side =
      index == 0 ? say("G:src/ui/battle_screen:4251:0", "我方") : say("G:src/ui/battle_screen:4251:1", "对方");
  const std::string front_words =
      say("G:src/ui/battle_screen:4251:4",
          "前军：近战站在这里才能交锋，交锋攻打对方帅帐也要站这里；同时挡住同列后军与帅帐。");
  const std::string back_words =
      say("G:src/ui/battle_screen:4251:5",
          "后军：同列前军有人时受其遮挡，空了就会暴露。近战站这里打不到人；长兵、远射可打对方每列最前一人，"
          "但交锋打帅帐须先调到前军。");
  // A post may have words of its own; they go above the general words for its row, and an empty
  // text leaves no blank line.
  const std::string text = json::str(post.raw, "text");
  const std::string own = text.empty() ? std::string() : GameText::display(text) + "\n";
  if (row == "front") {
    record.sub =
        say("G:src/ui/battle_screen:4251:6", "%s%s的阵位", {side, say("G:src/ui/battle_screen:4251:2", "前军")});
    record.body = own + front_words;
  } else if (row == "back") {
    record.sub =
        say("G:src/ui/battle_screen:4251:6", "%s%s的阵位", {side, say("G:src/ui/battle_screen:4251:3", "后军")});
    record.body = own + back_words;
  } else {
    // An empty camp square: a fallen guard's post or the seat the leader left.
    record.sub =
        say("G:src/ui/battle_screen:4251:6", "%s%s的阵位", {side, say("G:src/ui/battle_screen:4251:7", "帅帐")});
    record.body = own + back_words + "\n" +
                  say("G:src/ui/battle_screen:4251:8",
                      "帅帐：主帅坐镇之处，左右两格是亲卫的位置；人不在了，这一格就空着，亲卫与主帅都回不来补。");
  }
  // A post without a name is titled by its row: the camp by its own word, the others by the sub
  // line built above. This has to come after the branches that set that line.
  if (record.name.empty()) record.name = row == "camp" ? say("G:src/ui/battle_screen:4251:7", "帅帐") : record.sub;
  record.refresh_text = [this, index, row, col] { return _post_info(index, row, col); };
  return record;
}

// Wraps the raw definition in a fresh record so that the battle can price it for this side, which
// may differ from the printed cost.
int BattleScreen::_next_cost(const Json& skill, int side) const {
  return battle.skill_cost(side, SkillRecord(SkillDef::from_json(skill)));
}

InfoRecord BattleScreen::_skill_info(const Json& skill, const std::string& text_id, int side) const {
  InfoRecord record;
  record.name = json::str(skill, "name");
  record.roles = GameText::roles_for(text_id);
  std::string element;
  if (const std::string kind = _move_element(skill); !kind.empty())
    element = say("G:src/ui/battle_screen:4252:0:fmt", " · %s", {Content::element_text(kind)});
  record.sub = say("G:src/ui/battle_screen:4252:1", "%s技能 · 费 %d 令%s",
                   {_kind_name(json::str(skill, "kind")), int64_t{_next_cost(skill, side)}, element});
  std::string notes;
  // Each note ends its own line, so the closing sentence of the body always starts on a new one,
  // with or without notes.
  for (const std::string& note : _ailment_notes(skill)) notes += note + "\n";
  record.body = say("G:src/ui/battle_screen:4252:2", "%s\n%s\n%s用了技能，这回合就不能再交锋。",
                    {_reach_words(skill), GameText::device_field(skill, "text", text_id), notes});
  if (record.body.starts_with("\n")) record.body.erase(0, 1);  // a move without reach words
  record.refresh_text = [this, skill, text_id, side] { return _skill_info(skill, text_id, side); };
  return record;
}

InfoRecord BattleScreen::_hero_info(const std::string& hero_id) const {
  InfoRecord record;
  if (!Content::heroes().find(hero_id)) return record;
  // The hero is read as side 0 would field him now, not straight from the content, which is used
  // only to test that the id exists.
  const HeroDef hero = battle.hero_source(0, hero_id);
  const SideRecord& ours = battle.side(0);
  Json body = Json::array();
  body.push_back(_branch_line(hero.branch, Battle::range_kind(hero.keywords), false));
  if (hero.skill) body.push_back(_skill_line(hero.skill->raw, "D:heroes:" + hero_id + ":skill.text"));
  std::vector<std::string> own, other;
  for (const std::string& card : hero.cards) {
    // A card goes with the hero's own only if its definition names him; an unknown card is counted
    // with the carried ones.
    const CardDef* def = Content::cards().find(card);
    (def && def->hero == hero_id ? own : other).push_back(Content::card_text(card, "name"));
  }
  // Wrapped here item by item at the width of the box's body, so that a card's name is not broken
  // across two lines.
  if (!own.empty()) body.push_back(UiKit::wrap_items(say("G:src/ui/battle_screen:4253:0", "本命牌："), own, "、", 156));
  if (!other.empty())
    body.push_back(UiKit::wrap_items(say("G:src/ui/battle_screen:4253:1", "随身牌："), other, "、", 156));
  if (std::find(ours.mended.begin(), ours.mended.end(), hero_id) != ours.mended.end()) {
    const Json& rules = battle.mend_rules();
    // The share of health is told in tenths: 0.5 gives 5 and 0.25 gives 3, as halves are rounded
    // up. A rule without a usable number counts as one half.
    const double part = rules.contains("hp") && rules["hp"].is_number() ? rules["hp"].get<double>() : 0.5;
    // Goes to the top as an object, because the word for health is marked and needs the role "hp"
    // for its colour.
    body.insert(
        body.begin(),
        Json{{"roles", Json::array({"hp"})},
             {"text", say("G:src/ui/battle_screen:4253:2",
                          "裹伤再战：上阵只有 %d 成**体力**，攻击 %+d；再倒下这一阵就不能上了。",
                          {static_cast<int64_t>(num::round_half_away(part * 10)), json::integer(rules, "atk")})}});
  }
  const RichParagraphs shown = GameText::paragraphs(body);
  const bool in_party = std::find(party.begin(), party.end(), hero_id) != party.end();
  record.name = say("G:src/ui/battle_screen:4253:4", "%s · %d 令", {hero.name, battle.hero_cost(0, hero_id)});
  record.sub = _nick_and_role(hero);
  record.art = UiKit::portrait_path(hero.face.empty() ? hero_id : hero.face);
  record.stats = {{"heart", std::to_string(hero.hp), std::nullopt},
                  {"shield", std::to_string(hero.ac), std::nullopt},
                  {"sword", signed_number(hero.atk), std::nullopt},
                  {"伤", dice_words(hero.dmg), std::nullopt}};
  record.body = shown.body;
  record.roles = shown.roles;
  const auto level = battle.state().levels.find(hero_id);
  // A party member without a stored level is at level 1. A hero from outside the party gets 0,
  // which hides the level bar, and his sheet is opened as the other side's.
  record.level = in_party ? (level == battle.state().levels.end() ? 1 : level->second) : 0;
  record.sheet = SheetRef{hero_id, in_party ? 0 : 1};
  record.kinds = _kinds_row(blow_element(hero.attack_element), _moves_of(hero), hero.guard, hero.weak);
  record.refresh_text = [this, hero_id] { return _hero_info(hero_id); };
  return record;
}

void BattleScreen::_open_sheet(const std::string& hero_id, int whose) {
  Sound::play("click");
  _show_hero_sheet(hero_id, whose);
}

void BattleScreen::_show_hero_sheet(const std::string& hero_id, int whose) {
  // A sheet is opened on top of this screen, so there is nothing to do once the screen has left
  // the tree.
  if (!is_inside_tree()) return;
  HeroSheetOptions options;
  options.enemy = whose != 0;
  // The player's heroes take level and stars from the battle, with level 1 as the fallback. Those
  // of the other side take the encounter's level and leave the stars at their default.
  if (whose == 0) {
    const auto level = battle.state().levels.find(hero_id);
    options.level = level == battle.state().levels.end() ? 1 : level->second;
    options.star = Stars::of(battle.state().pack.stars, hero_id);
  } else {
    const EncounterDef* encounter = Content::encounters().find(encounter_id);
    options.level = encounter ? encounter->level : 1;
  }
  options.xp = json::integer(xp, hero_id);
  options.boon = StatMods::from_json(json::obj(json::obj(pack, "boons"), hero_id));
  // Clears the record of the open sheet when it closes, so that `_open_hero` does not go on naming
  // a sheet that is gone. It is set below only if the sheet was really opened.
  options.closed = [this] { _open_hero = {}; };
  Control* sheet = HeroSheet::open(*this, hero_id, options);
  if (sheet) _open_hero = OpenHero{hero_id, whose, sheet};
}

Json BattleScreen::_skill_line(const Json& skill, const std::string& text_id, int side) const {
  const std::string text = GameText::device_field(skill, "text", text_id);
  // A skill that names no reach has no reach part: it drops with its separator.
  const std::string reach = _reach_words(skill);
  const int64_t cost = _next_cost(skill, side);
  const std::string line =
      reach.empty() ? say("G:src/ui/battle_screen:4238:0", "「%s」%s · 费 %d：%s",
                          {json::str(skill, "name"), _kind_name(json::str(skill, "kind")), cost, text})
                    : say("G:src/ui/battle_screen:4230:0", "「%s」%s · %s · 费 %d：%s",
                          {json::str(skill, "name"), _kind_name(json::str(skill, "kind")), reach, cost, text});
  // Returned with its roles and not as bare text, so that the marks inside keep their colours once
  // the line stands among others in a body.
  return Json{{"text", line}, {"roles", GameText::roles_for(text_id)}};
}

std::string BattleScreen::_kind_name(std::string_view kind) {
  static constexpr std::array<Words::Word, 6> KIND_NAMES = {{
      {"melee", "G:src/ui/battle_screen:4231:0", "近战"},
      {"ranged", "G:src/ui/battle_screen:4231:1", "远程"},
      {"guard", "G:src/ui/battle_screen:4231:2", "防御"},
      {"control", "G:src/ui/battle_screen:4231:3", "控制"},
      {"heal", "G:src/ui/battle_screen:4231:4", "治疗"},
      {"support", "G:src/ui/battle_screen:4231:5", "辅助"},
  }};
  const Words::Word* row = Words::find(KIND_NAMES, kind);
  // An unlisted kind is shown by its raw word.
  return row ? say(row->id, row->word) : std::string(kind);
}

std::string BattleScreen::_reach_words(const Json& definition) {
  const Json ops = definition.contains("ops") && definition["ops"].is_array() ? definition["ops"] : Json::array();
  // The ops are asked before the target, since a move aimed at one unit may still run through a
  // column or cover a row. The first op with such a reach decides, and only without one does the
  // target's own word apply.
  for (const Json& op : ops) {
    const std::string to = json::str(op, "to");
    if (to == "column") return say("G:src/ui/battle_screen:4232:0", "贯穿一列");
    if (to == "ally_row") return say("G:src/ui/battle_screen:4232:1", "我方一排");
  }
  const std::string target = json::str(definition, "target");
  if (target == "enemy_row") return say("G:src/ui/battle_screen:4232:2", "敌方一排");
  if (target == "enemy_all") return say("G:src/ui/battle_screen:4232:3", "敌方全体");
  if (target == "enemy_field") return say("G:src/ui/battle_screen:4232:4", "敌方两排");
  if (target == "enemy_unit" || target == "enemy_front_unit" || target == "attack_target" || target == "attack_unit")
    return say("G:src/ui/battle_screen:4232:5", "敌方单体");
  if (target == "friendly_actor") return say("G:src/ui/battle_screen:4232:6", "可行动友军");
  if (target == "friendly_unit" || target == "friendly_other_unit")
    return say("G:src/ui/battle_screen:4232:7", "友军单体");
  if (target == "self") return say("G:src/ui/battle_screen:4232:8", "自己");
  // Empty for a target that has no words; callers then leave out the reach and its separator.
  return "";
}

// The element of the move itself wins over those of its ops, of which the first one named is
// taken.
std::string BattleScreen::_move_element(const Json& definition) {
  if (const std::string own = json::str(definition, "element"); !own.empty()) return own;
  if (definition.contains("ops") && definition["ops"].is_array())
    for (const Json& op : definition["ops"])
      if (const std::string element = json::str(op, "element"); !element.empty()) return element;
  return "";
}

std::vector<std::string> BattleScreen::_ailment_notes(const Json& definition) {
  std::vector<std::string> notes;
  static constexpr std::array<Words::Word, 7> AILMENT_SHORT = {{
      {"poisoned", "G:src/ui/battle_screen:4233:0", "回合末受毒伤"},
      {"burning", "G:src/ui/battle_screen:4233:1", "回合末受火伤"},
      {"frozen", "G:src/ui/battle_screen:4233:2", "下次行动作废"},
      {"paralyzed", "G:src/ui/battle_screen:4233:3", "下次只能交锋"},
      {"bleeding", "G:src/ui/battle_screen:4233:4", "每行动一次受伤"},
      {"fractured", "G:src/ui/battle_screen:4233:5", "防降、易破势"},
      {"disarrayed", "G:src/ui/battle_screen:4233:6", "挤开、断护卫"},
  }};
  // A missing key or one that is no list gives an empty list, so the loops below need no tests.
  auto ops_of = [&definition](std::string_view key) {
    return definition.contains(key) && definition[std::string(key)].is_array() ? definition[std::string(key)]
                                                                               : Json::array();
  };
  auto add = [&notes](std::string note) {
    // Two ops that apply the same ailment would give the same sentence, so equal notes are kept
    // once, in order of first appearance.
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(std::move(note));
  };
  for (const Json& op : ops_of("ops")) {
    const std::string name = json::str(op, "name");
    if (json::str(op, "op") != "status" || !Ailments::is_ailment(name)) continue;
    const Words::Word* row = Words::find(AILMENT_SHORT, name);
    add(say("G:src/ui/battle_screen:4233:7", "%s：%s，%s解",
            {status_word(name), row ? say(row->id, row->word) : std::string(),
             Content::element_text(Ailments::cure_of(name))}));
  }
  // Marks are also looked for in the boosted ops, while the ailments above come from the ordinary
  // ones only. A mark the content does not know is passed over.
  for (std::string_view key : {"ops", "boost_ops"})
    for (const Json& op : ops_of(key)) {
      if (json::str(op, "op") != "mark") continue;
      const MarkDef* mark = Content::elements().marks.find(json::str(op, "name"));
      if (!mark) continue;
      add(say("G:src/ui/battle_screen:4233:8", "%s：遇%s成%s，%s",
              {mark->name, Content::element_text(mark->with), mark->combo, mark->gain}));
    }
  return notes;
}
