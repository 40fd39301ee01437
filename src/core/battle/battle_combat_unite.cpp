// Joint attacks: two or three heroes of one field row strike one target together; the lead
// strikes, each helper adds its dice, and the pairing of elements names the attack and gives
// it one extra effect.
#include <algorithm>

#include "core/ailments.h"
#include "core/battle/battle.h"
#include "core/battle/battle_combat.h"
#include "core/content/content.h"
#include "core/elements.h"

using combat::contains;

const Json& Battle::unite_rules() { return Content::elements().unite; }

// Lists the joint attacks a side can order now: heroes off the camp row who can act, with one or
// two helpers from the lead's row. A negative budget means the side's current command points.
std::vector<Command> Battle::unite_options(int i, int budget) const {
  std::vector<Command> out;
  if (budget < 0) budget = side(i).command;
  const int per = static_cast<int>(json::integer(unite_rules(), "cost_per_helper", 1));
  std::vector<const UnitRecord*> candidates;
  for (const UnitRecord* unit : units(i))
    if (unit->kind == "hero" && unit->row != "camp" && can_act(*unit) && !unit->has_status("paralyzed"))
      candidates.push_back(unit);
  // Reach is worked out once per candidate, because the loops below ask for it again for many
  // groups.
  std::map<int, std::vector<int>> reach;
  for (const UnitRecord* unit : candidates) reach[unit->uid] = attack_targets(*unit);
  auto reaches = [&](int uid, int target) {
    const auto& list = reach[uid];
    return std::find(list.begin(), list.end(), target) != list.end();
  };
  // Any candidate may lead, so the same heroes can appear several times with different leads;
  // unite_plan pairs the elements from the lead's side.
  for (const UnitRecord* lead : candidates) {
    std::vector<int> mates;
    for (const UnitRecord* other : candidates)
      if (other != lead && other->row == lead->row) mates.push_back(other->uid);
    std::sort(mates.begin(), mates.end());
    std::vector<std::vector<int>> groups;
    for (int mate : mates) groups.push_back({mate});
    // Sorting makes the choice of pair stable: only the two mates with the lowest uids form a
    // group of two.
    if (mates.size() >= 2) groups.push_back({mates[0], mates[1]});
    for (const auto& group : groups) {
      // At a cost of 1 per helper, a budget of 1 leaves the single helpers and drops the pair.
      if (static_cast<int>(group.size()) * per > budget) continue;
      for (int target : reach[lead->uid]) {
        // The targets come from the lead's reach, and the helpers must be able to reach them on
        // their own.
        if (!std::all_of(group.begin(), group.end(), [&](int uid) { return reaches(uid, target); })) continue;
        out.push_back(Json{{"kind", "unite"}, {"unit", lead->uid}, {"with", group}, {"target", target}});
      }
    }
  }
  return out;
}

// Sorts two elements into one of four pairings, the same whichever of them leads. A listed link
// wins over the others, so two elements where one beats the other still give "link" if the table
// names them.
std::string Battle::unite_pairing(std::string_view lead_kind, std::string_view helper_kind) const {
  for (const auto& link : json::arr(unite_rules(), "links")) {
    if (!link.is_array() || link.size() < 3) continue;
    const std::string a = json::as_str(link[0]);
    const std::string b = json::as_str(link[1]);
    if ((a == lead_kind && b == helper_kind) || (a == helper_kind && b == lead_kind)) return "link";
  }
  if (lead_kind == helper_kind) return "same";
  if (Elements::beats(lead_kind) == helper_kind || Elements::beats(helper_kind) == lead_kind) return "clash";
  return "join";
}

// Gives the first ailment of this element, or an empty string when there is none.
std::string Battle::ailment_of(std::string_view kind) const {
  for (const AilmentDef& ailment : Content::statuses().ailments)
    if (ailment.element == kind) return ailment.id;
  return "";
}

// Turns the lead and helpers into the numbers and extras of a joint blow. It only reads, so it can
// run for the announcement and again for the blow itself.
UnitePlan Battle::unite_plan(const UnitRecord& lead, const std::vector<const UnitRecord*>& helpers) const {
  const Json& rules = unite_rules();
  const Json& pairs = json::obj(rules, "pairs");
  // A hero without an element counts as metal in the pairing.
  auto kind_of = [](const UnitRecord& unit) { return unit.element.empty() ? std::string("metal") : unit.element; };
  const std::string lead_kind = kind_of(lead);
  UnitePlan plan;
  plan.kinds.push_back(lead_kind);
  // The share is looked up by the number of strikers: two helpers read the entry "3". A missing
  // entry leaves the pooled dice unscaled.
  plan.share = json::num(json::obj(rules, "share"), std::to_string(helpers.size() + 1), 1.0);
  plan.damage = 1.0;
  plan.posture = static_cast<int>(json::integer(rules, "posture_per_helper", 1) * static_cast<int64_t>(helpers.size()));
  for (const UnitRecord* helper : helpers) {
    const std::string kind = kind_of(*helper);
    plan.kinds.push_back(kind);
    const std::string pairing = unite_pairing(lead_kind, kind);
    const Json& record = json::obj(pairs, pairing);
    std::string name = json::str(record, "name");
    if (pairing == "link") {
      for (const auto& link : json::arr(rules, "links")) {
        if (!link.is_array() || link.size() < 3) continue;
        const std::string a = json::as_str(link[0]);
        const std::string b = json::as_str(link[1]);
        if (!((a == lead_kind && b == kind) || (a == kind && b == lead_kind))) continue;
        const std::string mark = json::as_str(link[2]);
        name = Content::elements().marks.get(mark).combo;
        // The first linking helper sets the mark; a later link can add its name but not replace
        // the mark.
        if (plan.link.empty()) plan.link = mark;
      }
    } else if (pairing == "same") {
      // Set, not multiplied, so two helpers of the lead's element give the bonus once, while clash
      // posture adds up per helper.
      plan.damage = json::num(record, "damage", 1.0);
    } else if (pairing == "clash") {
      plan.posture += static_cast<int>(json::integer(record, "posture"));
    }
    if (json::boolean(record, "ailment")) {
      const std::string ailment = ailment_of(kind);
      if (!ailment.empty()) {
        const Json& saves = json::obj(rules, "saves");
        auto save = saves.find(ailment);
        const AilmentDef& spec = Ailments::spec(ailment);
        // The order is helper uid, ailment, turns, save, and _unite_command reads the entries by
        // position. An ailment without its own turns lasts 1, and a missing save falls back to
        // con.
        plan.ailments.push_back(Json::array({helper->uid, ailment, spec.raw.contains("turns") ? spec.turns : 1,
                                             save != saves.end() ? json::as_str(*save, "con") : std::string("con")}));
      }
    }
    // Two helpers with the same pairing name show it once in the joined name.
    if (!contains(plan.names, name)) plan.names.push_back(name);
  }
  for (size_t k = 0; k < plan.names.size(); ++k) plan.name += (k ? "·" : "") + plan.names[k];
  return plan;
}

// Carries out a joint attack: pays, announces, lets an ambush go off, strikes with those still in
// place, then brings the ailments and the counter. False means no blow fell; command points and
// actions are not given back.
bool Battle::_unite_command(int lead_uid, const Command& command) {
  const UnitRecord* lead = find_unit(lead_uid);
  if (!lead) return false;
  const int index = lead->side;
  std::vector<int> helpers;
  // Helpers that no longer exist are dropped before the cost is worked out, so only those found
  // are paid for.
  for (const auto& uid : json::arr(command, "with"))
    if (find_unit(static_cast<int>(json::as_int(uid)))) helpers.push_back(static_cast<int>(json::as_int(uid)));
  const int target_uid = static_cast<int>(json::integer(command, "target"));
  const int paid =
      static_cast<int>(helpers.size()) * static_cast<int>(json::integer(unite_rules(), "cost_per_helper", 1));
  state_.sides[static_cast<size_t>(index)].command -= paid;
  _used_action(lead_uid);
  for (int uid : helpers) _used_action(uid);

  std::vector<const UnitRecord*> members;
  for (int uid : helpers) members.push_back(find_unit(uid));
  // This plan serves the announcement only and counts the helpers as they stand before the ambush.
  const UnitePlan announced = unite_plan(*find_unit(lead_uid), members);
  _emit(make_event("unite", {{"unit", lead_uid},
                             {"with", helpers},
                             {"target", target_uid},
                             {"name", announced.name},
                             {"kinds", announced.kinds},
                             {"cost", paid}}));
  _note("unites", index);

  // Squares are kept as values, so that a helper's place can be compared after the ambush.
  std::map<int, std::pair<std::string, int>> squares;
  for (int uid : helpers) squares[uid] = {find_unit(uid)->row, find_unit(uid)->col};
  const UnitRecord* target = find_unit(target_uid);
  const std::pair<std::string, int> lead_at{lead->row, lead->col};
  const std::pair<std::string, int> target_at =
      target ? std::pair{target->row, target->col} : std::pair{std::string(), -1};
  if (_spring_ambush(combat::foe(index), "enemy_attack", lead_uid)) return false;
  lead = find_unit(lead_uid);
  if (!lead || !combat::on_square(*this, lead_uid) || std::pair{lead->row, lead->col} != lead_at) return false;
  target = find_unit(target_uid);
  if (!target || !combat::on_square(*this, target_uid) || std::pair{target->row, target->col} != target_at)
    return false;
  // Helpers that the ambush removed or moved away stay out of the blow.
  std::vector<int> striking;
  for (int uid : helpers) {
    const UnitRecord* helper = find_unit(uid);
    if (helper && combat::on_square(*this, uid) && std::pair{helper->row, helper->col} == squares[uid])
      striking.push_back(uid);
  }

  const int struck = _redirected(target_uid, lead_uid);
  lead = find_unit(lead_uid);
  const double blunt = counter_strength(*lead, *find_unit(struck)).blunt;
  members.clear();
  for (int uid : striking) members.push_back(find_unit(uid));
  // Planned again with those who really strike. If one of two helpers was moved, the share comes
  // from entry "2" instead of "3", and that helper's link, posture and ailment fall away.
  const UnitePlan plan = unite_plan(*lead, members);
  const std::string tier =
      _strike(lead_uid, struck, damage_dice(*lead), "unite", "", -1, blunt, UniteBlow{striking, &plan});
  if (tier != "dodge" && tier != "reflect" && !_over()) {
    for (int uid : striking) _gain(uid, "hit");
    for (const auto& entry : plan.ailments) {
      // Checked before each ailment, since an earlier one may have taken the struck unit off the
      // field or ended the battle.
      if (!combat::on_square(*this, struck) || _over()) break;
      const int helper = static_cast<int>(json::as_int(entry[0]));
      OpContext context;
      context.side = index;
      // Owner 0 stands in when the helper is no longer found; the ailment is still tried.
      context.owner = find_unit(helper) ? helper : 0;
      context.target = struck;
      const Json op = {{"op", "status"}, {"to", "target"}, {"name", entry[1]}, {"turns", entry[2]}, {"save", entry[3]}};
      _run_unit_op(op, struck, context);
    }
  }
  // Only the lead is answered; the helpers draw no counter.
  if (tier != "reflect" && !_over()) _counter(struck, lead_uid);
  // Runs over the helpers who were ordered, not only those who struck, so one pushed off its
  // square still bleeds for the action it spent.
  for (int uid : helpers)
    if (!_over() && combat::on_square(*this, uid)) _bleed(uid);
  return true;
}
