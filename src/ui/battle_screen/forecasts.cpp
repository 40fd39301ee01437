// Forecasts and refusal words: what an option would do, why a target or post cannot take the
// selection, the hints of a drag, and the relation word floated during playback. Everything is
// worded on demand from the engine's queries in the current language; nothing is stored.
#include <algorithm>
#include <cmath>

#include "core/ailments.h"
#include "core/content/content.h"
#include "core/elements.h"
#include "i18n/game_text.h"
#include "platform/base/num.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/battle_screen/layout.h"
#include "ui/ui_kit.h"

using namespace battle_layout;

namespace {

// A roll's least and most.
int least(const DiceSpec& d) { return d.count + d.bonus; }
// For count 2, sides 6 and bonus 3 this gives 15, while least gives 5 because each die shows at
// least 1.
int most(const DiceSpec& d) { return d.count * d.sides + d.bonus; }

// The chance of one d20 against armour with a bonus, in the roll's mode (1 best of two,
// -1 worst of two), in whole percent.
int chance_percent(int armour, int bonus, int mode) {
  // The die must reach armour minus bonus. Armour 18 against bonus 6 needs 12 or more, which is 9
  // faces of 20, or 0.45. The lower clamp leaves one face in twenty however high the armour is:
  // armour 30 with bonus 2 still gives 5 percent.
  double single = num::clamp_real((21.0 - (armour - bonus)) / 20.0, 0.05, 1.0);
  // Best of two misses only when both dice miss: 0.45 becomes 1 - 0.55 * 0.55 = 0.6975, shown as
  // 70. Worst of two needs both to hit: 0.45 * 0.45 = 0.2025, shown as 20.
  if (mode > 0) single = 1.0 - (1.0 - single) * (1.0 - single);
  if (mode < 0) single = single * single;
  return static_cast<int>(num::round_half_away(single * 100.0));
}

// Rounds down after scaling, so 7 at 0.5 gives 3. A small amount can fall to 0 here, and callers
// that need at least 1 add their own max.
int floor_times(int amount, double factor) { return static_cast<int>(num::floor_real(amount * factor)); }

// An empty element is treated as metal, so relation and linkage queries get a named element.
std::string element_or_metal(std::string_view element) {
  return element.empty() ? std::string("metal") : std::string(element);
}

// The skill or order a selection in mode "skill" aims with.
Json selected_skill(const Selection& pending, const UnitRecord& unit) {
  // Order 0, a negative order and one past the end of the list all fall through to the unit's own
  // skill. A unit without a skill yields an empty object, whose target then reads as missing.
  if (pending.order > 0 && unit.orders && pending.order < static_cast<int>(unit.orders->size()))
    return (*unit.orders)[static_cast<size_t>(pending.order)].json();
  return unit.skill ? unit.skill->json() : Json::object();
}

}  // namespace

// ---- forecasts ----------------------------------------------------------------------------------

// The unit a blow of `attacker` at `target` lands on, and the words naming who takes it for the
// target ("" when the target takes it itself).
std::pair<const UnitRecord*, std::string> BattleScreen::_struck_words(const UnitRecord& attacker,
                                                                      const UnitRecord& target) const {
  // The returned pointer belongs to the battle state, so it is good only until that state changes.
  // When nobody else steps in, or the uid finds no unit, the target itself is returned with no
  // words.
  const UnitRecord* struck = battle.find_unit(battle.struck_by(target.uid, attacker.uid));
  if (!struck || struck == &target || struck->uid == target.uid) return {&target, ""};
  if (battle.cover_for(target, &attacker))
    return {struck, GameText::lookup("G:src/ui/battle_screen:4000:0", "亲卫代受 ")};
  return {struck, GameText::format_id("G:src/ui/battle_screen:4000:1", "%s代受 ", {std::string(struck->name)})};
}

// Finds the command's kind in the table, then either returns the fixed text or looks up unit and
// target and calls the row's method. A kind that is not in the table gives an empty string.
std::string BattleScreen::_preview(const Command& option) const {
  // Each kind of command with its wording, or with a fixed text.
  struct PreviewRow {
    std::string_view kind;
    // A null pointer marks a row with fixed text, and then id and chinese must be filled.
    // Otherwise the method words the option and both stay empty.
    PreviewWords words = nullptr;
    std::string_view id = {}, chinese = {};
  };
  // Each kind should appear once, because the search below takes the first match.
  static constexpr std::array<PreviewRow, 9> ROWS = {{
      {"attack", &BattleScreen::_attack_preview},
      {"skill", &BattleScreen::_skill_preview},
      {"ultimate", &BattleScreen::_ultimate_preview},
      {"unite", &BattleScreen::_unite_preview},
      {"seven", nullptr, "G:src/ui/battle_screen:4001:2", "天罡北斗·诛邪 对方全体各受七种属性各一击 削架势7"},
      {"guard", nullptr, "G:src/ui/battle_screen:4001:3", "护卫它"},
      {"retreat", nullptr, "G:src/ui/battle_screen:4001:4", "撤退"},
      {"move", &BattleScreen::_move_preview},
      {"play", &BattleScreen::_play_preview},
  }};
  const std::string kind = json::str(option, "kind");
  const auto row = std::find_if(ROWS.begin(), ROWS.end(), [&kind](const PreviewRow& one) { return one.kind == kind; });
  if (row == ROWS.end()) return "";
  if (!row->words) return GameText::lookup(row->id, row->chinese);
  // Either lookup may give null, for example when the command has no target. The pointers are
  // passed on unchecked, so each wording method must test those it uses.
  const UnitRecord* unit = battle.find_unit(static_cast<int>(json::integer(option, "unit")));
  const UnitRecord* target = battle.find_unit(static_cast<int>(json::integer(option, "target")));
  return (this->*row->words)(option, unit, target);
}

// Follows the blow step by step to a damage range: dice, relation, blunting, linked mark, broken
// posture, camp ward. The order matters because these steps round as they go, so moving one can
// shift the shown numbers.
std::string BattleScreen::_attack_preview(const Command&, const UnitRecord* unit, const UnitRecord* target) const {
  if (!unit || !target) return "";
  const auto [struck, covered] = _struck_words(*unit, *target);
  target = struck;
  const int chance =
      chance_percent(battle.armor(*target), battle.attack_bonus(*unit), battle._attack_mode(*unit, *target));
  const DiceSpec dice = battle.blow_dice(*unit, *target);
  const std::string element = element_or_metal(unit->element);
  const int rel = battle.relation(target, element);
  // The relation is applied to each end of the dice range separately, after the bonus is included.
  int low = Elements::scaled_damage(least(dice), rel);
  int high = Elements::scaled_damage(most(dice), rel);
  const double blunt = battle.counter_strength(*unit, *target).blunt;
  // A blunted blow still does at least 1: a range of 1 to 9 at 0.5 becomes 1 to 4, where plain
  // rounding down would show 0.
  if (blunt < 1.0) {
    low = std::max(1, floor_times(low, blunt));
    high = std::max(1, floor_times(high, blunt));
  }
  // Stays null when the element links with nothing on the target or the link has no mark record.
  // Both the damage factor and the posture of a mark are optional, so each is tested before use.
  const MarkDef* mark = nullptr;
  if (const std::string linked = battle.linkage(*target, element); !linked.empty())
    mark = Content::elements().marks.find(linked);
  if (mark && mark->damage) {
    low = floor_times(low, *mark->damage);
    high = floor_times(high, *mark->damage);
  }
  std::string tail;
  // Three exclusive states: a broken target takes the broken damage and loses no more posture, a
  // steady one only gets its word, and any other shows the posture it would lose.
  if (target->broken > 0) {
    low = Elements::broken_damage(low);
    high = Elements::broken_damage(high);
    tail = GameText::lookup("G:src/ui/battle_screen:4000:2", " 已破势");
  } else if (target->steady > 0) {
    tail = GameText::lookup("G:src/ui/battle_screen:4000:3", " 稳势");
  } else {
    // Only the base posture hit is scaled by the relation. The mark's own posture is added
    // afterwards, unscaled.
    const int takes =
        Elements::scaled_posture(Content::elements().posture_hit, rel) + (mark && mark->posture ? *mark->posture : 0);
    tail = GameText::format_id("G:src/ui/battle_screen:4000:4", " 削架势%d", {int64_t{takes}});
  }
  if (mark) tail += " " + GameText::display(mark->combo);
  // Compared on the high end, where a percentage is least likely to vanish in rounding. If the
  // ward changes that end, both ends are reduced and the percentage is named.
  if (battle.warded(*target, high) < high) {
    tail +=
        GameText::format_id("G:src/ui/battle_screen:4000:5", " 护帐-%d%%", {int64_t{battle.camp_ward(target->side)}});
    low = battle.warded(*target, low);
    high = battle.warded(*target, high);
  }
  const std::string relation = rel != 0 ? " " + Report::relation_text(rel) : "";
  // The branch relation only adds words here; it is not applied to the range shown.
  const int branch = battle.branch_relation(unit, target);
  const std::string branch_words = branch > 0   ? GameText::lookup("G:src/ui/battle_screen:4000:6", " 兵种克制")
                                   : branch < 0 ? GameText::lookup("G:src/ui/battle_screen:4000:7", " 兵种被克")
                                                : std::string();
  return GameText::format_id("G:src/ui/battle_screen:4000:8", "%s交锋 命中 %d%% 伤 %d~%d%s%s%s%s",
                             {covered, int64_t{chance}, int64_t{low}, int64_t{high}, relation, branch_words, tail,
                              _answer_words(*unit, *target)});
}

// A skill preview shows cost, healing and the notes for the aimed unit. Only the unit and its
// skill are required: without a target the notes are simply empty.
std::string BattleScreen::_skill_preview(const Command& option, const UnitRecord* unit,
                                         const UnitRecord* target) const {
  if (!unit) return "";
  const SkillRecord* skill = battle.skill_of(*unit, option);
  if (!skill) return "";
  const Json& ops = skill->def().ops;
  // The skill's own element comes first, then the unit's, then metal.
  const std::string element = element_or_metal(!skill->def().element.empty() ? skill->def().element : unit->element);
  return GameText::format_id("G:src/ui/battle_screen:4001:0", "%s 费 %d%s%s",
                             {skill->name(), int64_t{battle.skill_cost(unit->side, *skill)},
                              _heal_words(ops, unit, false), _aim_notes(ops, target, element)});
}

// Needs an ultimate on the unit and names it; no numbers are worked out.
std::string BattleScreen::_ultimate_preview(const Command&, const UnitRecord* unit, const UnitRecord*) const {
  if (!unit || !unit->ultimate) return "";
  return GameText::format_id("G:src/ui/battle_screen:4001:1", "绝技 %s", {unit->ultimate->name()});
}

std::string BattleScreen::_unite_preview(const Command& option, const UnitRecord*, const UnitRecord*) const {
  return unite_words(option);
}

std::string BattleScreen::_move_preview(const Command& option, const UnitRecord* unit, const UnitRecord*) const {
  const std::string row = json::str(option, "row");
  // A move made together with the guard is worded by row alone, front or back. A seated unit is
  // described as leaving the tent, any other as being shifted.
  if (_moves_together(option)) {
    const bool seated = unit && battle.seated(*unit);
    return GameText::format_id("G:src/ui/battle_screen:4001:5:fmt", "%s%s",
                               {seated ? GameText::lookup("G:src/ui/battle_screen:4001:6", "和亲卫出帐，占")
                                       : GameText::lookup("G:src/ui/battle_screen:4001:7", "和亲卫一起调到"),
                                row == "front" ? GameText::lookup("G:src/ui/battle_screen:4001:8", "前军")
                                               : GameText::lookup("G:src/ui/battle_screen:4001:9", "后军")});
  }
  // A move to a single post names that post, and adds the home note when the unit's branch is
  // among the branches listed for it.
  const PostRecord& post = battle.post(row, static_cast<int>(json::integer(option, "col")));
  std::string home;
  if (unit && std::find(post.branch.begin(), post.branch.end(), unit->branch) != post.branch.end())
    home = GameText::format_id("G:src/ui/battle_screen:4001:10", " 本位 %s", {post.short_name});
  return GameText::format_id("G:src/ui/battle_screen:4001:11", "调动到%s%s", {post.name, home});
}

// The signature is asked with the aimed target, so the owner and the boost shown are those for
// this aim. An owner of 0 means the card has none, and the healing is then worded without an
// owner.
std::string BattleScreen::_play_preview(const Command& option, const UnitRecord*, const UnitRecord* target) const {
  const std::optional<CardInstance> card = _hand_card(static_cast<int>(json::integer(option, "card")));
  const CardDef* def = card ? Content::cards().find(card->id) : nullptr;
  if (!def) return "";
  const CardSignature signed_by = battle.signature(0, def->raw, target);
  const UnitRecord* owner = signed_by.owner ? battle.find_unit(signed_by.owner) : nullptr;
  std::string covered;
  // Cover is mentioned only for an enemy target. No attacker is passed, since a card is played
  // here and not a unit's blow.
  if (target && target->side != 0 && battle.cover_for(*target))
    covered = GameText::lookup("G:src/ui/battle_screen:4001:12", " 亲卫代受");
  // A "row" in the option marks a card played on a whole row, whatever the row's value is.
  return GameText::format_id(
      "G:src/ui/battle_screen:4001:13:fmt", "%s%s%s%s%s%s",
      {def->name, option.contains("row") ? GameText::lookup("G:src/ui/battle_screen:4001:14", " 一排") : std::string(),
       signed_by.boosted ? GameText::lookup("G:src/ui/battle_screen:4001:15", " 加倍") : std::string(),
       _heal_words(def->ops, owner, signed_by.boosted), _aim_notes(def->ops, target, element_or_metal(def->element)),
       covered});
}

std::string BattleScreen::unite_words(const Command& option, bool short_form) const {
  const UnitRecord* lead = battle.find_unit(static_cast<int>(json::integer(option, "unit")));
  const UnitRecord* aimed = battle.find_unit(static_cast<int>(json::integer(option, "target")));
  if (!lead || !aimed) return "";
  std::vector<const UnitRecord*> partners;
  // Uids that find no unit are dropped, and the bonus and cost below count only the partners that
  // were found.
  for (const Json& uid : json::arr(option, "with"))
    if (const UnitRecord* mate = battle.find_unit(static_cast<int>(json::as_int(uid)))) partners.push_back(mate);
  const auto [target, covered] = _struck_words(*lead, *aimed);
  const UnitePlan plan = battle.unite_plan(*lead, partners);
  const Json& rules = Battle::unite_rules();
  const int helpers = static_cast<int>(partners.size());
  // Each helper adds the same bonus on top of the lead's own: with a rule of 2 per helper, two
  // partners add 4. The roll is always a plain one, mode 0.
  const int bonus = battle.attack_bonus(*lead) + helpers * static_cast<int>(json::integer(rules, "bonus_per_helper"));
  const int chance = chance_percent(battle.armor(*target), bonus, 0);
  // Both ends are summed over the lead and the partners before any factor is applied, so the total
  // is rounded once and not per fighter.
  int low = least(battle.damage_dice(*lead));
  int high = most(battle.damage_dice(*lead));
  for (const UnitRecord* mate : partners) {
    low += least(battle.damage_dice(*mate));
    high += most(battle.damage_dice(*mate));
  }
  const int rel = battle.relation(target, element_or_metal(lead->element));
  // Share and damage factor are multiplied first, then the total is floored, scaled by relation
  // and reduced by the ward. A total of 10 with share 0.5 and damage 1.5 gives 7.5, so 7 goes into
  // the relation step. The relation uses the lead's element alone.
  low = battle.warded(*target, Elements::scaled_damage(floor_times(low, plan.share * plan.damage), rel));
  high = battle.warded(*target, Elements::scaled_damage(floor_times(high, plan.share * plan.damage), rel));
  // The lead costs nothing extra; each helper costs the rule's amount, or 1 when the rule is
  // absent.
  const int cost = helpers * static_cast<int>(json::integer(rules, "cost_per_helper", 1));
  if (short_form)
    return GameText::format_id("G:src/ui/battle_screen:4002:0", "%s 命中%d%% 伤%d~%d 花%d令",
                               {plan.name, int64_t{chance}, int64_t{low}, int64_t{high}, int64_t{cost}});
  std::vector<std::string> ailments;
  // The second entry of each laid ailment is the status name, so shorter entries are passed over.
  for (const Json& laid : plan.ailments)
    if (laid.is_array() && laid.size() > 1) ailments.push_back(Report::word_text(STATUS_WORDS, json::as_str(laid[1])));
  const std::string ailment_words = ailments.empty() ? "" : " " + GameText::list_text(ailments);
  // As in a plain blow, the relation scales only the base hit, and the plan's posture is added
  // whole.
  const int posture = Elements::scaled_posture(Content::elements().posture_hit, rel) + plan.posture;
  return GameText::format_id("G:src/ui/battle_screen:4002:1", "%s合击·%s 命中 %d%% 伤 %d~%d 削势 %d%s 花 %d 令%s",
                             {covered, plan.name, int64_t{chance}, int64_t{low}, int64_t{high}, int64_t{posture},
                              ailment_words, int64_t{cost}, _answer_words(*lead, *target)});
}

// Words what the target does in return. The cases are ordered: no answer to a screened shot, then
// reflection, then no answer at all, then a counter too weak to happen, and last the range of the
// counter.
std::string BattleScreen::_answer_words(const UnitRecord& unit, const UnitRecord& target) const {
  const bool screened = battle.screened(unit, target);
  const bool answers = battle.can_counter(target, unit);
  const bool reloading = target.has_status("reloading");
  const std::string reload_words = GameText::lookup("G:src/ui/battle_screen:4003:0", " 上弦中不还手");
  if (screened && !answers)
    return reloading ? reload_words : GameText::lookup("G:src/ui/battle_screen:4003:1", " 隔人远射无反击");
  // Tested before the plain "no answer" case, because a target that cannot counter still reflects
  // an unscreened blow.
  if (target.has_status("reflect") && !screened) return GameText::lookup("G:src/ui/battle_screen:4003:2", " 会被反弹");
  // An unscreened target that does not answer gets words only when it is reloading; otherwise the
  // preview stays silent.
  if (!answers) return reloading ? reload_words : "";
  const double share = battle.counter_strength(unit, target).share;
  if (share <= 0) return GameText::lookup("G:src/ui/battle_screen:4003:3", " 不敢还手");
  // The roles are swapped from here on: the target strikes and the unit receives, so the dice and
  // element are the target's and the relation is read on the unit.
  const DiceSpec dice = battle.blow_dice(target, unit);
  const int rel = battle.relation(&unit, element_or_metal(target.element));
  // The low end starts from half the least roll, never under 1: a least roll of 5 gives 2 by
  // integer division. With share 0.5 that becomes 1, while a greatest roll of 12 becomes 6, both
  // before the relation.
  const int graze = std::max(1, least(dice) / 2);
  const int low = Elements::scaled_damage(std::max(1, floor_times(graze, share)), rel);
  const int high = Elements::scaled_damage(std::max(1, floor_times(most(dice), share)), rel);
  return GameText::format_id("G:src/ui/battle_screen:4003:4:fmt", " %s %d~%d",
                             {screened ? GameText::lookup("G:src/ui/battle_screen:4003:5", "还射")
                                       : GameText::lookup("G:src/ui/battle_screen:4003:6", "反击"),
                              int64_t{low}, int64_t{high}});
}

// Only the first heal among the ops is worded, since the loop returns there. Ops without a heal,
// or that are not an array, give an empty string.
std::string BattleScreen::_heal_words(const Json& ops, const UnitRecord* owner, bool doubled) const {
  if (!ops.is_array()) return "";
  for (const Json& op : ops) {
    if (json::str(op, "op") != "heal") continue;
    const Json* boost = json::find(op, "boost");
    // Doubling does not multiply the result: it swaps in the op's boost dice, and an op without
    // boost dice keeps its normal ones.
    const DiceSpec dice = DiceSpec::from_json(doubled && boost ? *boost : json::arr(op, "dice"));
    // The post's modifier is added after heal_amount, so it shifts both ends by the same number.
    // Without an owner it is 0.
    const int post = owner ? battle._post_mod(owner, "heal") : 0;
    return GameText::format_id("G:src/ui/battle_screen:4004:0", " 回复 %d~%d",
                               {int64_t{battle.heal_amount(owner, least(dice)) + post},
                                int64_t{battle.heal_amount(owner, most(dice)) + post}});
  }
  return "";
}

// Collects, in the order of the ops, what each would add or remove on this target. Damage, marks
// and ailments count only against the other side, cleansing and healing only on the player's own,
// so an op aimed the wrong way adds nothing.
std::string BattleScreen::_aim_notes(const Json& ops, const UnitRecord* target, std::string_view kind_of) const {
  if (!target || !ops.is_array()) return "";
  const bool theirs = target->side != 0;
  const auto& marks = Content::elements().marks;
  std::string notes;
  // Only the first damage op can name a linkage, so a move with several hits does not repeat the
  // combo word.
  bool damage_seen = false;
  for (const Json& op : ops) {
    const std::string name = json::str(op, "op");
    if (name == "damage" && theirs && !damage_seen) {
      damage_seen = true;
      // An op may carry its own element; otherwise the move's element, passed in as kind_of, is
      // used.
      const std::string element = json::str(op, "element", kind_of);
      if (const std::string linked = battle.linkage(*target, element); !linked.empty())
        if (const MarkDef* mark = marks.find(linked)) notes += " " + GameText::display(mark->combo);
    } else if (name == "mark" && theirs) {
      const std::string mark = json::str(op, "name");
      const MarkDef* record = marks.find(mark);
      // A mark that the target already carries is not announced again.
      if (record && !target->has_status(mark))
        notes += GameText::format_id("G:src/ui/battle_screen:4005:0", " 留%s", {record->name});
    } else if (name == "cleanse" && !theirs) {
      // Lists only the statuses the target has now. A cleanse of three names on a target with one
      // of them shows that one.
      std::vector<std::string> words;
      for (const Json& status : json::arr(op, "names"))
        if (target->has_status(json::as_str(status)))
          words.push_back(Report::word_text(STATUS_WORDS, json::as_str(status)));
      if (!words.empty())
        notes += GameText::format_id("G:src/ui/battle_screen:4005:1", " 解%s", {GameText::list_text(words)});
    } else if ((name == "heal" || name == "cure") && !theirs) {
      // Healing also lifts the ailment tied to the op's element, if there is one and the target
      // has it.
      const std::string ailment = Ailments::cured_by(json::str(op, "element"));
      if (!ailment.empty() && target->has_status(ailment))
        notes +=
            GameText::format_id("G:src/ui/battle_screen:4005:1", " 解%s", {Report::word_text(STATUS_WORDS, ailment)});
    } else if (name == "status" && theirs) {
      const std::string status = json::str(op, "name");
      if (!Ailments::is_ailment(status)) continue;
      // Frozen against a warded target is shown as resisted instead of as a status that would be
      // laid.
      if (status == "frozen" && target->has_status("ward"))
        notes += GameText::lookup("G:src/ui/battle_screen:4005:2", " 抗冻");
      else
        notes += " " + Report::word_text(STATUS_WORDS, status);
    }
  }
  return notes;
}

// A neutral relation floats nothing. A positive one gets an exclamation mark, a negative one only
// its word.
void BattleScreen::_relation_words(const Rect2& where, const BattleEvent& event) {
  const int rel = static_cast<int>(json::integer(event, "relation"));
  if (rel == 0) return;
  std::string word = Report::relation_text(rel);
  if (rel > 0) word = GameText::format_id("G:src/ui/battle_screen:4006:0:fmt", "%s！", {word});
  // The element's colour is lightened for the floating word, and an event without an element uses
  // the colour of metal.
  const Color ink = UiKit::lightened(Color::hex(Elements::color(json::str(event, "element", "metal"))), 0.35f);
  _floater(where, word, ink, 1, 30);
}

// ---- refusal words ------------------------------------------------------------------------------

std::string BattleScreen::_why_not(const HitZone& zone) const { return _why_not(zone, pending, drag); }

// Takes the selection and the drag as arguments, so a reason can be worded for a state other than
// the current one. The shorter overload passes pending and drag. Checks run from the most specific
// cause to the general one, and the first that fits is returned.
std::string BattleScreen::_why_not(const HitZone& zone, const Selection& picked, const DragRecord& held) const {
  const std::string anywhere = GameText::lookup("G:src/ui/battle_screen:4007:0", "不能选它作目标");
  if (zone.empty()) return GameText::lookup("G:src/ui/battle_screen:4007:1", "不能放在那里");
  // True only for a unit or a post of the other side, so other zones count as not theirs, also for
  // the hand checks below.
  const bool theirs = (zone.kind == "unit" || zone.kind == "slot") && zone.side != 0;
  if (picked.kind == "unit") {
    const UnitRecord* unit = battle.find_unit(picked.unit);
    if (!unit) return anywhere;
    // The wrong mouse button is reported before the mode is looked at, because no choice of target
    // would help there: left moves and helps, right attacks.
    if (held.kind == "unit" && held.hand == "left" && theirs)
      return GameText::format_id("G:src/ui/battle_screen:4007:2", "交锋用右键：右键按住%s拖到敌人身上",
                                 {std::string(unit->name)}, true);
    if (held.kind == "unit" && held.hand == "right" && !theirs)
      return GameText::input_text("G:src/ui/battle_screen:4007:3", "右键只管打；调动、治疗、护卫用左键拖");
    const std::string& mode = picked.mode;
    // Skills and ultimates share the target rules of _target_words, with the acting unit as owner.
    if (mode == "skill") return _target_words(selected_skill(picked, *unit), zone, unit);
    if (mode == "ultimate") return unit->ultimate ? _target_words(unit->ultimate->json(), zone, unit) : anywhere;
    if (mode == "duel")
      return GameText::lookup("G:src/ui/battle_screen:4007:4", "斗将只能叫阵对方阵上的好汉，专才除外");
    if (mode == "guard") return GameText::lookup("G:src/ui/battle_screen:4007:5", "护卫只能护住同一排相邻或身后的友军");
    if (mode == "move") return GameText::lookup("G:src/ui/battle_screen:4007:6", "调动要选一个空阵位");
    // Asked only while no partner has joined. With partners chosen, a joint attack falls through
    // to the same reasons as a plain one.
    if (mode == "unite" && picked.with.empty())
      return GameText::lookup("G:src/ui/battle_screen:4030:0", "合击要先点同一排的好汉加入");
    if (theirs && zone.kind == "unit")
      if (const UnitRecord* foe = battle.find_unit(zone.uid)) {
        // The engine may find nothing against this attack; the general words are used then, so the
        // hint is not blank.
        const std::string reason = battle.attack_block_reason(*unit, *foe);
        return reason.empty() ? anywhere : reason;
      }
    return GameText::lookup("G:src/ui/battle_screen:4007:7", "交锋要选对方的人");
  }
  if (picked.kind == "play")
    if (const std::optional<CardInstance> card = _hand_card(picked.card))
      if (const CardDef* def = Content::cards().find(card->id)) {
        // The signature is asked without a target, because the zone has just been refused as one.
        const CardSignature signed_by = battle.signature(0, def->raw, nullptr);
        return _target_words(_card_move(*def), zone, signed_by.owner ? battle.find_unit(signed_by.owner) : nullptr);
      }
  return anywhere;
}

// Gives a card the same shape as a skill, so _target_words can read "name" and "target" from
// either. The two fields are written from the definition over whatever the raw record holds.
Json BattleScreen::_card_move(const CardDef& def) {
  Json move = def.raw.is_object() ? def.raw : Json::object();
  move["name"] = def.name;
  move["target"] = def.target;
  return move;
}

// Explains a refusal by the target kind of the move. Within a kind, the wrong side comes first,
// then causes tied to the unit itself. The zone is taken as already refused, so the words state
// the rule without proving each condition again.
std::string BattleScreen::_target_words(const Json& move, const HitZone& zone, const UnitRecord* owner) const {
  const std::string title =
      GameText::format_id("G:src/ui/battle_screen:4008:0:fmt", "「%s」", {json::str(move, "name")});
  const std::string target = json::str(move, "target", "none");
  const bool theirs = zone.side != 0;
  // Null for an empty post, so checks that concern a unit are skipped there and a general rule is
  // worded instead.
  const UnitRecord* piece = zone.kind == "unit" ? battle.find_unit(zone.uid) : nullptr;
  const auto words = [&](std::string_view id, std::string_view chinese) {
    return GameText::format_id(id, chinese, {title});
  };
  if (target == "friendly_unit" || target == "friendly_other_unit" || target == "friendly_actor" ||
      target == "friendly_spent") {
    if (theirs) return words("G:src/ui/battle_screen:4008:1", "%s只能用在友军身上");
    // Only the owner itself gets this reason. Any other friendly unit falls to the general words
    // at the end.
    if (target == "friendly_other_unit" && piece && owner && piece->uid == owner->uid)
      return words("G:src/ui/battle_screen:4008:2", "%s要用在别的友军身上");
    if (target == "friendly_actor") return words("G:src/ui/battle_screen:4008:3", "%s要选一名这回合还能行动的友军");
    if (target == "friendly_spent") return words("G:src/ui/battle_screen:4008:4", "%s要选一名这回合已经行动过的友军");
  } else if (target == "enemy_unit" || target == "enemy_front_unit") {
    if (!theirs) return words("G:src/ui/battle_screen:4008:5", "%s只能用在敌方身上");
    // Stealth is named before the front row rule and before cover, so a hidden unit gets this
    // reason whichever row it stands in.
    if (piece) {
      const std::vector<std::string> keywords = battle.keywords(*piece);
      if (std::find(keywords.begin(), keywords.end(), "stealth") != keywords.end())
        return GameText::format_id("G:src/ui/battle_screen:4008:6", "%s潜行着，看不见", {std::string(piece->name)});
    }
    if (target == "enemy_front_unit") return words("G:src/ui/battle_screen:4008:7", "%s只能打对方前军");
    // A unit in the camp during the opening rounds is shielded by the grace rule, which is worded
    // first. Otherwise the units blocking the way are named.
    if (piece && !battle.exposed(*piece)) {
      if (piece->row == "camp" && battle.grace_left() > 0)
        return words("G:src/ui/battle_screen:4008:8", "两军列阵未毕，%s打不到帅帐");
      return GameText::format_id("G:src/ui/battle_screen:4008:9", "%s，%s打不到",
                                 {battle.blocker_words(*piece), title});
    }
  } else if (target == "enemy_row") {
    if (!theirs) return words("G:src/ui/battle_screen:4008:10", "%s打的是对方的一排人");
    // The row comes from the unit when one is under the pointer, otherwise from the zone. Only a
    // closed camp has its own reason here.
    const std::string row = piece ? piece->row : zone.row;
    if (row == "camp" && !battle.camp_open(1))
      return GameText::format_id("G:src/ui/battle_screen:4008:11", "%s，%s打不到帅帐", {wall_words(1, true), title});
  } else if (target == "attack_unit" || target == "attack_target") {
    if (!theirs) return words("G:src/ui/battle_screen:4008:5", "%s只能用在敌方身上");
    if (piece && owner) return battle.attack_block_reason(*owner, *piece);
  } else if (target == "slot") {
    return GameText::lookup("G:src/ui/battle_screen:4008:12", "要放在我方的空阵位上");
  } else if (target == "none" || target == "self") {
    return words("G:src/ui/battle_screen:4008:13", "%s不用选目标");
  }
  return GameText::lookup("G:src/ui/battle_screen:4007:0", "不能选它作目标");
}

// Uses the current selection and drag; the longer overload does the work.
std::string BattleScreen::_slot_why(int side, const std::string& row, int col) const {
  return _slot_why(side, row, col, pending, drag);
}

// First finds the name and branch of whoever is to be placed, from a unit, a hero or a troop card,
// then applies the post rules common to all three. Reasons that concern the unit's own state come
// before those about the post.
std::string BattleScreen::_slot_why(int side, const std::string& row, int col, const Selection& picked,
                                    const DragRecord& held) const {
  const std::string nowhere = GameText::lookup("G:src/ui/battle_screen:4007:1", "不能放在那里");
  std::string name;
  std::string branch;
  if (picked.kind == "unit") {
    const UnitRecord* unit = battle.find_unit(picked.unit);
    if (!unit) return nowhere;
    // Paralysis is tested first, because it forbids every move whatever the post.
    if (unit->has_status("paralyzed"))
      return GameText::format_id("G:src/ui/battle_screen:4009:0", "%s麻痹了：这一回合只能交锋，不能调动",
                                 {std::string(unit->name)});
    // The round shown is the first one after the grace: with 2 grace rounds the leader may leave
    // in round 3.
    if (unit->kind == "leader" && battle.seated(*unit) && !battle.may_sortie(unit->side))
      return GameText::format_id("G:src/ui/battle_screen:4009:1", "两军列阵未毕：%s第 %d 回合起才能离开帅位亲征",
                                 {std::string(unit->name), int64_t{battle.camp_rule("grace_rounds") + 1}});
    // Must precede the general camp refusal below, which says that nobody can be placed there; a
    // leader may return, but only to the central seat.
    if (unit->kind == "leader" && row == "camp")
      return GameText::lookup("G:src/ui/battle_screen:4009:2", "只能调回正中的帅位");
    name = unit->name;
    branch = unit->branch;
  } else if (picked.kind == "deploy") {
    const HeroDef* hero = Content::heroes().find(picked.hero);
    if (!hero) return nowhere;
    name = hero->name;
    branch = hero->branch;
  } else if (picked.kind == "play") {
    const std::optional<CardInstance> card = _hand_card(picked.card);
    const CardDef* def = card ? Content::cards().find(card->id) : nullptr;
    // A card that is not a troop is not placed on a post. The post is wrapped in a HitZone and
    // _why_not words it as a target, with the same selection and drag passed along.
    if (!def || def->type != "troop") {
      HitZone post;
      post.kind = "slot";
      post.side = side;
      post.row = row;
      post.col = col;
      return _why_not(post, picked, held);
    }
    name = def->name;
    // A troop card without a unit record or branch is checked as branch "troop".
    branch = def->unit && !def->unit->branch.empty() ? def->unit->branch : "troop";
  } else {
    return nowhere;
  }
  // From here the rules no longer depend on who is placed, except for the branch: own side first,
  // then the camp, then back-only branches.
  if (side != 0) return GameText::lookup("G:src/ui/battle_screen:4008:12", "要放在我方的空阵位上");
  if (row == "camp") return GameText::lookup("G:src/ui/battle_screen:4009:3", "帅帐只有主帅和亲卫，不能放人");
  const FormationRules& formation = Content::formation();
  if (row == "front" &&
      std::find(formation.back_only.begin(), formation.back_only.end(), branch) != formation.back_only.end()) {
    // The branch's display word is used when the formation has one, otherwise the raw key.
    const std::string* word = formation.branches.find(branch);
    return GameText::format_id("G:src/ui/battle_screen:4009:4", "%s是%s，只能站后军", {name, word ? *word : branch});
  }
  return nowhere;
}

// Tells a drag released over the unit it started from, so that it is not taken for a target.
bool BattleScreen::_onto_itself(const HitZone& zone) const {
  return zone.kind == "unit" && drag.kind == "unit" && drag.uid == zone.uid;
}

// Touch has one drag for all purposes and gets one fixed sentence. The right button depends only
// on whether a joint attack is being built. The left button is worded from the options really
// open.
std::string BattleScreen::_drag_words(int uid) const {
  const UnitRecord* unit = battle.find_unit(uid);
  const std::string name = unit ? unit->name : "";
  if (drag.hand == "touch")
    return GameText::lookup("G:src/ui/battle_screen:4010:0", "拖向敌人交锋，拖到空位调动，拖到队友帮他");
  if (drag.hand == "right")
    return pending.mode == "unite"
               ? GameText::format_id("G:src/ui/battle_screen:4010:1", "%s合击：拖到目标身上松手", {name})
               : GameText::format_id("G:src/ui/battle_screen:4010:2", "%s：拖到敌方身上松手，交锋", {name});
  bool moves = false;
  bool helps = false;
  // Several options of one kind still give one phrase, since only two flags are kept.
  for (const Command& option : _candidates()) {
    const std::string kind = json::str(option, "kind");
    moves = moves || kind == "move";
    helps = helps || kind == "skill" || kind == "guard";
  }
  std::vector<std::string> verbs;
  if (moves) verbs.push_back(GameText::lookup("G:src/ui/battle_screen:4010:3", "拖到空位调动"));
  if (helps) verbs.push_back(GameText::lookup("G:src/ui/battle_screen:4010:4", "拖到队友身上帮他"));
  // With neither a move nor help among the options, the hint explains how to cancel the drag.
  if (verbs.empty()) return GameText::format_id("G:src/ui/battle_screen:4010:5", "%s：拖回原位松手取消", {name});
  std::string joined = verbs[0];
  if (verbs.size() > 1)
    joined = GameText::format_id("G:src/ui/battle_screen:4010:6:fmt", "%s，%s", {verbs[0], verbs[1]});
  return GameText::format_id("G:src/ui/battle_screen:4010:7:fmt", "%s：%s", {name, joined});
}

// Narrows the reason step by step: no unit, a unit with no legal command at all, then one that can
// act but not with this hand. The last two point to the other button.
Json BattleScreen::_no_drag_words(const UnitRecord* unit, std::string_view hand) const {
  if (!unit) return _said("G:src/ui/battle_screen:4011:0", "它现在不能行动");
  const Json name = Json::array({unit->name});
  bool any = false;
  // One legal command of any kind is enough to show that the unit can still act.
  for (const Command& option : battle.legal_commands())
    if (json::integer(option, "unit") == unit->uid) any = true;
  if (!any) return _said("G:src/ui/battle_screen:4011:1", "%s现在不能行动", name);
  if (hand == "touch") return _said("G:src/ui/battle_screen:4011:2", "%s当前没有可拖到的目标", name);
  if (hand == "right") return _device_said("G:src/ui/battle_screen:4011:3", "%s够不着敌人；调动、帮队友用左键", name);
  return _device_said("G:src/ui/battle_screen:4011:4", "%s无处可去也帮不上人；交锋用右键", name);
}

// Gives the reason an enemy under the pointer cannot be reached by the current selection. An empty
// string means there is nothing to say: own units, no selection, no column cover in force, or a
// target that nothing blocks.
std::string BattleScreen::_hover_block_reason(const UnitRecord& target) const {
  if (target.side == 0 || pending.empty() || !battle.column_cover()) return "";
  std::string kind;
  const UnitRecord* actor = nullptr;
  if (pending.kind == "play") {
    const std::optional<CardInstance> card = _hand_card(pending.card);
    const CardDef* def = card ? Content::cards().find(card->id) : nullptr;
    if (!def) return "";
    // The card's target kind decides below whether cover matters, and the signature's owner stands
    // in as the one acting. That owner may be null.
    kind = def->target;
    const CardSignature signed_by = battle.signature(0, def->raw, nullptr);
    actor = signed_by.owner ? battle.find_unit(signed_by.owner) : nullptr;
  } else if (pending.kind == "unit") {
    actor = battle.find_unit(pending.unit);
    if (!actor) return "";
    const std::string& mode = pending.mode;
    // Attack, joint attack and "any" are treated alike as attacks. Modes not listed here, such as
    // move or guard, leave kind empty and end at the check below.
    if (mode == "attack" || mode == "unite" || mode == "any") kind = "attack_target";
    if (mode == "skill") kind = json::str(selected_skill(pending, *actor), "target");
    if (mode == "ultimate" && actor->ultimate) kind = actor->ultimate->target();
  }
  // Only moves aimed at a single enemy unit can be blocked this way; row, friendly and untargeted
  // ones stop here.
  if (kind != "enemy_unit" && kind != "enemy_front_unit" && kind != "attack_target" && kind != "attack_unit") return "";
  if (target.row == "camp" && battle.grace_left() > 0)
    return GameText::lookup("G:src/ui/battle_screen:4012:0", "两军列阵未毕");
  if (std::string words = battle.blocker_words(target); !words.empty()) return words;
  // Asked last, once neither the grace nor a blocker explains it, so limits of the attacker itself
  // are named only when the way is open. It needs an actor and applies to attacks only.
  if ((kind == "attack_target" || kind == "attack_unit") && actor) return battle.attack_block_reason(*actor, target);
  return "";
}
