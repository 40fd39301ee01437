/*
 * Plays an encounter's scripted steps on a battle. Each step holds a command pattern, which is
 * compared with the battle's legal commands; the first that fits is applied, so the script cannot
 * issue a command the battle does not offer. Patterns name units and cards by text while commands
 * carry uids, so the matching helpers look names up in the current battle state.
 */
#include "core/drill.h"

#include <algorithm>
#include <string>

#include "core/content/content.h"

namespace Drill {

namespace {

// Non-text reads as a static empty string, so the returned reference stays valid in either case.
const std::string& text_of(const Json& value) {
  static const std::string none;
  return value.is_string() ? value.get_ref<const std::string&>() : none;
}

// A key of a command as text, `def` when absent or not text.
std::string command_text(const Command& option, std::string_view key, std::string_view def = "") {
  return json::str(option, key, def);
}

bool unit_key_matches(const Battle& battle, const Command& option, std::string_view key, const Json& ref) {
  const UnitRecord* unit = unit_ref(battle, ref);
  const Json* given = json::find(option, key);
  return unit && given && json::is_number(*given) && json::as_int(*given) == unit->uid;
}

bool with_matches(const Battle& battle, const Command& option, const Json& refs) {
  std::vector<int64_t> wanted;
  // A lone reference is treated as a list of one.
  for (const auto& ref : refs.is_array() ? refs : Json::array({refs})) {
    const UnitRecord* unit = unit_ref(battle, ref);
    if (!unit) return false;
    wanted.push_back(unit->uid);
  }
  // Only the wanted uids are sorted: units 7 and 3 become [3, 7], which equals a command listing
  // [3, 7] but not [7, 3].
  std::sort(wanted.begin(), wanted.end());
  std::vector<int64_t> given;
  for (const auto& uid : json::arr(option, "with")) given.push_back(json::as_int(uid, -1));
  return wanted == given;
}

bool card_matches(const Battle& battle, const Command& option, const Json& card_id) {
  const Json* given = json::find(option, "card");
  if (!given || !json::is_number(*given)) return false;
  const int64_t uid = json::as_int(*given);
  // The uid is looked up in the active side's hand, then that card's id is compared, so any copy
  // of the named card fits.
  for (const auto& card : battle.side(battle.state().active == 1 ? 1 : 0).hand) {
    if (card.uid == uid) return card.id == text_of(card_id);
  }
  return false;
}

}  // namespace

const Json& script_for(std::string_view encounter_id) { return json::obj(Content::drill(), encounter_id); }

const Json& steps(std::string_view encounter_id) { return json::arr(script_for(encounter_id), "steps"); }

const UnitRecord* unit_ref(const Battle& battle, const Json& ref) {
  const std::string& text = text_of(ref);
  if (text.empty()) return nullptr;
  if (text.rfind("at:", 0) == 0) {
    // at:<side>:<row>:<col>
    const size_t a = text.find(':', 3);
    // A missing first colon carries npos into b, so one test covers both. For "at:1:R:2", a is 4
    // and b is 6, giving side 1, row "R", column 2.
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    if (b == std::string::npos) return nullptr;
    const std::string side = text.substr(3, a - 3);
    const std::string row = text.substr(a + 1, b - a - 1);
    const std::string col = text.substr(b + 1);
    if ((side != "0" && side != "1") || col.size() != 1 || col[0] < '0' || col[0] > '2') return nullptr;
    return battle.unit_at(side == "1" ? 1 : 0, row, col[0] - '0');
  }
  // Side 0 is searched first, so a hero present on both sides resolves to side 0's piece.
  if (const UnitRecord* own = battle.hero_unit(0, text)) return own;
  return battle.hero_unit(1, text);
}

bool _matches(const Battle& battle, const Command& option, const Json& pattern) {
  if (!pattern.is_object() || !option.is_object()) return false;
  const Json* kind = json::find(pattern, "kind");
  if (!kind || text_of(*kind).empty() || command_text(option, "kind") != text_of(*kind)) return false;
  const Json* star = json::find(pattern, "star");
  const Json* option_star = json::find(option, "star");
  // Unlike the other optional keys, "star" must be in both or in neither: a pattern without it
  // rejects an option that has one.
  if ((star != nullptr) != (option_star != nullptr)) return false;
  if (star && json::as_str(*star) != json::as_str(*option_star)) return false;
  // Keys the pattern omits are not compared, and a key with no branch here passes.
  for (const auto& [key, value] : pattern.items()) {
    bool ok = true;
    if (key == "hero" || key == "row") {
      ok = command_text(option, key) == json::as_str(value);
    } else if (key == "col") {
      // The two fallbacks differ, so a command without a column cannot equal a pattern whose
      // column is not a number.
      ok = json::integer(option, "col", -1) == json::as_int(value, -2);
    } else if (key == "order") {
      // A command without "order" counts as order 0, so a pattern asking for 0 accepts it.
      ok = json::integer(option, "order", 0) == json::as_int(value, -1);
    } else if (key == "card") {
      ok = card_matches(battle, option, value);
    } else if (key == "with") {
      ok = with_matches(battle, option, value);
    } else if (key == "unit" || key == "target") {
      ok = unit_key_matches(battle, option, key, value);
    }
    if (!ok) return false;
  }
  return true;
}

Command resolve(const Battle& battle, const Json& pattern) {
  for (const auto& option : battle.legal_commands()) {
    if (_matches(battle, option, pattern)) return option;
  }
  return Json::object();
}

std::vector<Json> play_through(Battle& battle, std::string_view encounter_id) {
  std::vector<Json> out;
  const Json& list = steps(encounter_id);
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& step = list[i];
    const Json* pattern = json::find(step, "do");
    if (!pattern || !pattern->is_object()) pattern = json::find(step, "enemy");
    // Skipped steps add no entry to the result, which is why each entry carries its own step
    // index.
    if (!pattern || !pattern->is_object() || battle.state().phase == "over") continue;
    const Command command = resolve(battle, *pattern);
    // An empty object means no legal command fitted; the failure is recorded and the remaining
    // steps are not tried.
    if (command.empty()) {
      out.push_back(Json{{"step", i}, {"ok", false}, {"events", Json::array()}});
      break;
    }
    // Handed over after the match and before apply, so the command's own d20 rolls can use them
    // and an unmatched step queues nothing.
    if (const Json* rolls = json::find(step, "rolls")) battle.force_rolls(*rolls);
    const ApplyResult result = battle.apply(command);
    Json events = Json::array();
    for (const auto& e : result.events) events.push_back(e);
    // A command that apply refuses is recorded with its "ok" false, but the loop goes on to the
    // next step.
    out.push_back(Json{{"step", i}, {"ok", result.ok}, {"events", std::move(events)}});
  }
  return out;
}

}  // namespace Drill
