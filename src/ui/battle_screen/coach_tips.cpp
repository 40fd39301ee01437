// The adviser's tips: which one shows, its words and the command it guides, and learning it.
#include <algorithm>

#include "core/ailments.h"
#include "core/content/content.h"
#include "core/drill.h"
#include "i18n/game_text.h"
#include "i18n/mobile_mode.h"
#include "platform/base/log.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/sound.h"

namespace {

// Threshold for the stars_short condition: with two kinds lit the tip stays back, and from three
// on it can show if the other tests there pass as well.
constexpr int STARS_TOLD = 3;

// An explicit null counts as absent, so an option carrying a null target is treated like one with
// no target at all.
bool _has(const Json& option, const char* key) { return option.contains(key) && !option[key].is_null(); }

int _int(const Json& option, const char* key) { return static_cast<int>(json::integer(option, key)); }

// Anything but a JSON boolean true reads as false, so a missing value, a number or a string leaves
// the flag off.
bool _flag(const Json& value) { return value.is_boolean() && value.get<bool>(); }

// Tips with this flag are spaced out by _tip_pick, which holds them back for the rest of a turn in
// which one was finished, and are left out of the progress count in _tip_draw.
bool _any(const TipRecord& tip) { return _flag(tip.any); }

// Lifts that once-a-turn spacing for a tip that has to show at once.
bool _now(const TipRecord& tip) { return json::boolean(tip.raw, "now"); }

bool _kind_is(const Command& option, std::string_view kind) { return json::str(option, "kind") == kind; }

// The conditions that name a unit list, and the list.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> LIST_WHEN = {{
    {"can_move", "movers"},
    {"can_help", "helpers"},
    {"can_self", "selfers"},
    {"posture_hit", "worn"},
    {"has_mark", "marked"},
    {"has_ailment", "ailing"},
    {"last_stand", "standing"},
    {"sworn_pair", "sworn"},
    {"has_hero", "heroes"},
    {"has_aim", "aim"},
}};

// The conditions that ask for a legal option of one kind.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> KIND_WHEN = {{
    {"can_deploy", "deploy"},
    {"can_attack", "attack"},
    {"can_skill", "skill"},
    {"can_unite", "unite"},
    {"can_guard", "guard"},
    {"can_duel", "duel"},
    {"can_ultimate", "ultimate"},
    {"can_fate", "fate"},
}};

}  // namespace

// ---- conditions ---------------------------------------------------------------------------------

std::vector<int> BattleScreen::_tip_units(std::string_view list, const std::vector<Command>& legal) const {
  // Uids are kept once each, in the order found. A unit with three legal moves gives three options
  // but one entry, and uid 0 is never added.
  std::vector<int> out;
  auto add = [&](int uid) {
    if (uid != 0 && std::find(out.begin(), out.end(), uid) == out.end()) out.push_back(uid);
  };
  // Gives null for a unit that is not found or stands on the other side, which lets the loop below
  // drop such options with one test.
  auto own_unit = [&](int uid) -> const UnitRecord* {
    const UnitRecord* unit = battle.find_unit(uid);
    return unit && unit->side == 0 ? unit : nullptr;
  };
  // These lists come from the legal options, so a unit is in them only while it has such a command
  // now. The lists further down are read from the board instead.
  if (list == "movers" || list == "helpers" || list == "selfers" || list == "guards" || list == "duelists" ||
      list == "ready") {
    for (const Command& option : legal) {
      const std::string kind = json::str(option, "kind");
      const UnitRecord* unit = own_unit(_int(option, "unit"));
      if (!unit) continue;
      if (list == "movers" && kind == "move" && unit->kind != "leader") add(unit->uid);
      if ((list == "helpers" || list == "selfers") && (kind == "skill" || kind == "guard") && unit->kind != "leader" &&
          _has(option, "target")) {
        const UnitRecord* target = own_unit(_int(option, "target"));
        // Comparing the two booleans serves both lists: unit 5 targeting itself goes to selfers,
        // unit 5 targeting unit 8 goes to helpers. Targets on the enemy side were already turned
        // into null.
        if (target && (list == "selfers") == (target->uid == unit->uid)) add(unit->uid);
      }
      if (list == "guards" && kind == "guard") add(unit->uid);
      if (list == "duelists" && kind == "duel") add(unit->uid);
      if (list == "ready" && (kind == "guard" || kind == "duel" || kind == "ultimate")) add(unit->uid);
    }
    return out;
  }
  if (list == "mounted") {
    for (const UnitRecord* unit : battle.units(0))
      if (unit->row != "camp" && battle.can_act(*unit) && battle.mount_moves_left(*unit) > 0) add(unit->uid);
    return out;
  }
  // With no aim set this is empty, and the aim list then stays empty too.
  const std::string aim = aim_id();
  for (int side = 0; side < 2; ++side) {
    for (const UnitRecord* unit : battle.units(side)) {
      // Most tests below pin the side, but ailing has no side test, so an ailment on either side's
      // unit puts it in the list.
      bool in = false;
      if (list == "worn")
        in = side == 1 && (unit->broken > 0 || unit->posture < unit->max_posture);
      else if (list == "marked")
        in = side == 1 && std::any_of(unit->status.begin(), unit->status.end(), [](const auto& status) {
               return Content::elements().marks.find(status.first) != nullptr;
             });
      else if (list == "ailing")
        in = std::any_of(unit->status.begin(), unit->status.end(),
                         [](const auto& status) { return Ailments::is_ailment(status.first); });
      else if (list == "standing")
        in = side == 0 && unit->kind == "hero" && unit->has_status("last_stand") && unit->hp <= 1;
      else if (list == "heroes")
        in = side == 0 && unit->kind == "hero";
      else if (list == "aim")
        in = side == 1 && !aim.empty() && unit->kind == "hero" && unit->id == aim;
      else if (list == "sworn")
        in = side == 0 && unit->kind == "hero" && std::any_of(unit->bonds.begin(), unit->bonds.end(), [&](auto& b) {
               // The mate is looked up on side 0, so a bond counts once both heroes are on the
               // board there. The uid test keeps a hero from pairing with itself.
               const UnitRecord* mate = battle.hero_unit(0, b);
               return mate && mate->uid != unit->uid;
             });
      if (in) add(unit->uid);
    }
  }
  return out;
}

// Matches the tip's condition name against a chain of tests and returns at the first name that
// fits. The early tests may hold outside the player's free turn, while everything from the unit
// lists on requires it.
bool BattleScreen::_tip_when(const TipRecord& tip, const std::vector<Command>& legal) {
  const std::string& when = tip.when;
  const BattleState& st = battle.state();
  const bool free_turn = _my_turn();
  auto legal_kind = [&](std::string_view kind) {
    return std::any_of(legal.begin(), legal.end(), [&](const Command& option) { return _kind_is(option, kind); });
  };
  auto card_of = [&](const Command& option) -> const CardDef* {
    // The option carries a hand card's number, not its definition, so the card is found in the
    // hand first. Null comes back if it is no longer there or its id has no definition.
    const std::optional<CardInstance> card = _hand_card(_int(option, "card"));
    return card ? Content::cards().find(card->id) : nullptr;
  };
  auto legal_play = [&](const std::function<bool(const CardDef&)>& fits) {
    return std::any_of(legal.begin(), legal.end(), [&](const Command& option) {
      const CardDef* def = _kind_is(option, "play") ? card_of(option) : nullptr;
      return def && fits(*def);
    });
  };
  const UnitRecord* my_leader = battle.leader_unit(0);
  const UnitRecord* their_leader = battle.leader_unit(1);
  // An empty target accepts any legal skill of the player's leader. Otherwise the option is
  // resolved to its skill record and that record's target must match, as all_out and wounded_hero
  // do below.
  auto leader_skill = [&](std::string_view target) {
    return my_leader && std::any_of(legal.begin(), legal.end(), [&](const Command& option) {
             if (!_kind_is(option, "skill") || _int(option, "unit") != my_leader->uid) return false;
             if (target.empty()) return true;
             const SkillRecord* skill = battle.skill_of(*my_leader, option);
             return skill && skill->target() == target;
           });
  };
  // At any time.
  if (when == "mobile_menu_open") return MobileMode::enabled() && pending.kind == "unit" && pending.menu;
  if (when == "mulligan") return st.phase == "mulligan";
  if (when == "my_turn") return free_turn;
  if (when == "can_play_troop") return legal_play([](const CardDef& def) { return def.type == "troop"; });
  if (when == "can_play_other") return legal_play([](const CardDef& def) { return def.type != "troop"; });
  if (when == "parley") return st.phase == "parley" && st.active == 0;
  if (when == "can_leader_skill") return leader_skill("");
  if (when == "can_leader_duel")
    return my_leader && std::any_of(legal.begin(), legal.end(), [&](const Command& option) {
             return _kind_is(option, "duel") && _int(option, "unit") == my_leader->uid;
           });
  if (when == "has_fresh") {
    const std::vector<const UnitRecord*> mine = battle.units(0);
    return free_turn && std::any_of(mine.begin(), mine.end(), [](const UnitRecord* u) { return u->fresh; });
  }
  if (when == "enemy_front") return free_turn && !battle._row_empty(1, "front");
  if (when == "leader_open")
    return their_leader && their_leader->row == "camp" &&
           std::any_of(legal.begin(), legal.end(), [&](const Command& option) {
             return _kind_is(option, "attack") && _int(option, "target") == their_leader->uid;
           });
  // Holds when ending the turn and moving are all that remains. Any other legal kind, even a
  // single guard, makes it false.
  if (when == "nothing_left")
    return free_turn && std::all_of(legal.begin(), legal.end(), [](const Command& option) {
             return _kind_is(option, "end") || _kind_is(option, "move");
           });
  // Deploy, attack, skill and unite need just a legal option, even when _my_turn is false. Guard,
  // duel, ultimate and fate also need the free turn.
  for (const auto& [name, kind] : KIND_WHEN)
    if (when == name)
      return (free_turn || kind == "deploy" || kind == "attack" || kind == "skill" || kind == "unite") &&
             legal_kind(kind);
  // Only on the player's free turn.
  for (const auto& [name, list] : LIST_WHEN)
    if (when == name) return free_turn && !_tip_units(list, legal).empty();
  // Encounter and leader data are fetched this late because the conditions above do not use them.
  const EncounterDef& encounter = Content::encounters().get(encounter_id);
  auto out_of_camp = [&](const UnitRecord* leader) { return leader && leader->row != "camp"; };
  const LeaderDef& their_def = Content::leaders().get(encounter.leader);
  if (when == "has_mount")
    return free_turn && (legal_play([](const CardDef& def) { return def.slot == "mount"; }) ||
                         !_tip_units("mounted", legal).empty());
  if (when == "can_ambush") return free_turn && legal_play([](const CardDef& def) { return def.type == "ambush"; });
  if (when == "can_all_out") return free_turn && leader_skill("all_out");
  if (when == "can_mend") return free_turn && leader_skill("wounded_hero");
  if (when == "wrath") return free_turn && (battle.side(0).wrath > 0 || battle.side(1).wrath > 0);
  if (when == "camp_bare") return free_turn && _camp_bare();
  if (when == "guards_lost") return free_turn && (battle.side(0).guards_lost || battle.side(1).guards_lost);
  if (when == "stars_lit") return free_turn && !battle.kinds_lit(0).empty();
  // Needs a rule in force that has not been used up, at least STARS_TOLD kinds lit, and something
  // still obtainable in stars_ahead.
  if (when == "stars_short") {
    const Json rule = battle.seven_rule(0);
    return free_turn && rule.is_object() && !rule.empty() && !battle.side(0).seven_used &&
           static_cast<int>(battle.kinds_lit(0).size()) >= STARS_TOLD && !battle.stars_ahead(0).can.empty();
  }
  if (when == "seven_ready") return free_turn && battle.seven_ready(0);
  if (when == "enemy_flees") return free_turn && battle.side(1).retreat > 0;
  if (when == "line_broken") return free_turn && battle.line_broken(1);
  // This and chief_afield need an encounter that sets leader_at; chief_hasty does not. A non-beast
  // leader out of camp with two actions can satisfy both chief conditions, and the order of _tips
  // then decides which tip comes first.
  if (when == "beast_afield")
    return free_turn && encounter.leader_at && out_of_camp(their_leader) && their_def.beast &&
           their_leader->actions > 1;
  if (when == "chief_afield") return free_turn && encounter.leader_at && out_of_camp(their_leader) && !their_def.beast;
  if (when == "chief_hasty")
    return free_turn && out_of_camp(their_leader) && !their_def.beast && their_leader->actions > 1;
  if (when == "ambush_laid") return free_turn && encounter.opening_ambush > 0 && !battle.side(1).ambush.empty();
  if (when == "bound_waiting")
    return free_turn && !tutorial && std::any_of(legal.begin(), legal.end(), [&](const Command& option) {
             const std::string hero = json::str(option, "hero");
             return _kind_is(option, "deploy") &&
                    std::find(encounter.bound.begin(), encounter.bound.end(), hero) != encounter.bound.end();
           });
  // A guest counts here unless the encounter lists that hero among its joins.
  if (when == "guest_here")
    return free_turn && std::any_of(party.begin(), party.end(), [&](const std::string& hero) {
             return std::find(guests.begin(), guests.end(), hero) != guests.end() &&
                    std::find(encounter.joins.begin(), encounter.joins.end(), hero) == encounter.joins.end();
           });
  if (when == "enemy_asleep") {
    // Limited to the first two turns, after which a sleeping enemy no longer brings up the tip.
    if (!free_turn || st.turn > 2) return false;
    for (const StartPiece& piece : encounter.start_board) {
      if (piece.side != 1 || !piece.status.is_object() || !piece.status.contains("asleep")) continue;
      // Looks at the starting square as it is now: a piece that has woken, or a square that is now
      // empty, does not count.
      const UnitRecord* unit = battle.unit_at(1, piece.row, piece.col);
      if (unit && unit->has_status("asleep")) return true;
    }
    return false;
  }
  // Both names share one path. The encounter must give the status to the party at the start, and
  // at least one hero on side 0 must still have it.
  if (when == "party_asleep" || when == "party_hidden") {
    const std::string status = when == "party_asleep" ? "asleep" : "stealth";
    if (!free_turn || !encounter.party_start_status.is_object() || !encounter.party_start_status.contains(status))
      return false;
    const std::vector<const UnitRecord*> mine = battle.units(0);
    return std::any_of(mine.begin(), mine.end(),
                       [&](const UnitRecord* u) { return u->kind == "hero" && u->has_status(status); });
  }
  // Conditions are tested again and again, so the set of tip ids keeps this to one log entry per
  // tip. Returning false means a tip with an unknown condition is never chosen by its condition.
  if (_when_logged.insert(tip.id).second)
    Log::error("battle screen: the tip " + tip.id + " waits for an unknown condition \"" + when + "\"");
  return false;
}

// ---- choosing and learning ----------------------------------------------------------------------

void BattleScreen::_tip_pick(const std::vector<Command>& legal) {
  // Keeps the current tip while its condition holds, and otherwise takes the first tip in list
  // order that is not learned and whose condition is met. The order of _tips is therefore their
  // priority.
  const BattleState& st = battle.state();
  // A drill has its own guidance, so a running drill clears the tip just as a finished battle or a
  // dismissed adviser does.
  if (_tips.empty() || !coach_on || st.phase == "over" || drill_step >= 0) {
    _tip_index = -1;
    return;
  }
  auto learned = [this](const TipRecord& tip) {
    // Uses find so that asking does not add an entry, and an entry stored as false still counts as
    // not learned.
    auto it = _tips_seen.find(tip.id);
    return it != _tips_seen.end() && it->second;
  };
  if (MobileMode::enabled() && !busy) {
    // The rfind call is a starts-with test, and the loop ends at the first tip without the prefix.
    // Mobile tips must therefore stand together at the front of _tips to get this precedence over
    // a tip already showing.
    for (size_t i = 0; i < _tips.size() && _tips[i].when.rfind("mobile_", 0) == 0; ++i) {
      const TipRecord& tip = _tips[i];
      if (learned(tip) || !_tip_when(tip, legal)) continue;
      _tip_index = static_cast<int>(i);
      // A mobile tip is learned as soon as it is chosen, not when it is finished. It still stays
      // up, because the check on the current tip below looks at its condition and not at whether
      // it is learned.
      _tips_seen[tip.id] = true;
      tip_learned.emit(tip.id);
      return;
    }
  }
  // The list may have become shorter since the index was set.
  if (_tip_index >= static_cast<int>(_tips.size())) _tip_index = -1;
  if (_tip_index >= 0) {
    // While the screen is busy the tip is kept without testing its condition, so a passing state
    // does not drop it. _tip_draw shows nothing during that time.
    if (busy || _tip_when(_tips[static_cast<size_t>(_tip_index)], legal)) return;
    _tip_index = -1;
  }
  if (busy) return;
  for (size_t i = 0; i < _tips.size(); ++i) {
    const TipRecord& tip = _tips[i];
    if (learned(tip)) continue;
    // This tip waits until the seven notice has been seen, even if its condition already holds.
    if (tip.id == "seven_full" && !_seven_notice_seen) continue;
    // If such a tip was finished on turn 4, the others of its sort wait until the turn number
    // changes, unless they are marked now.
    if (_any(tip) && !_now(tip) && _tip_turn == st.turn) continue;
    if (!_tip_when(tip, legal)) continue;
    _tip_index = static_cast<int>(i);
    return;
  }
}

void BattleScreen::_tip_finish() {
  if (_tip_index < 0 || _tip_index >= static_cast<int>(_tips.size())) return;
  // A copy, so the id stays valid for the listeners below whatever they do to _tips.
  const TipRecord tip = _tips[static_cast<size_t>(_tip_index)];
  // False for a mobile tip, which was marked and announced when it was picked, so tip_learned is
  // not emitted a second time for it.
  const bool first = !_tips_seen[tip.id];
  _tips_seen[tip.id] = true;
  if (_any(tip)) _tip_turn = battle.state().turn;
  _tip_index = -1;
  // Emitted last, when the tip is marked and the index cleared, so listeners see the finished
  // state.
  if (first) tip_learned.emit(tip.id);
}

// Translates a battle event into the vocabulary of a tip's done field and finishes the current tip
// if the two agree. Events that match nothing leave the tip standing.
void BattleScreen::_tip_event(const BattleEvent& event) {
  if (_tip_index < 0 || _tip_index >= static_cast<int>(_tips.size())) return;
  const std::string& done = _tips[static_cast<size_t>(_tip_index)].done;
  const std::string e = json::str(event, "e");
  // An event without a side is not taken as the player's.
  const bool ours = _has(event, "side") && json::integer(event, "side") == 0;
  std::string met;
  if (e == "mulligan") {
    met = "mulligan";
  } else if (e == "play" && ours) {
    const CardDef* def = Content::cards().find(json::str(event, "card"));
    // A card whose definition is not found counts as play_other.
    met = def && def->type == "troop" ? "play_troop" : "play_other";
  } else if (e == "deploy" && ours && !json::str(event, "hero").empty()) {
    met = "deploy";
  } else if ((e == "attack" || e == "unite") && battle.state().active == 0) {
    met = e;
  } else if (e == "turn_end" && ours) {
    met = "end";
  } else if ((e == "challenge" || e == "pass") && ours) {
    met = "parley";
  }
  if (!met.empty() && met == done) _tip_finish();
}

void BattleScreen::_tip_pressed() {
  Sound::play("click");
  // Both labels of the button, the one for understood and the one for skip, come through here, so
  // a skipped tip also counts as learned.
  _tip_finish();
  _refresh();
}

void BattleScreen::_coach_stop() {
  Sound::play("click");
  coach_on = false;
  // The tip is dropped without going through _tip_finish, so it is not marked as learned.
  _tip_index = -1;
  _refresh();
  coach_closed.emit();
}

// ---- words ----------------------------------------------------------------------------------------

std::string BattleScreen::_tip_field_id(const TipRecord& tip, std::string_view key) {
  // Builds the text id from the tip's position in the tutorial data, not in _tips. The second
  // entry of tips with key text gives D:tutorial:tips.1.text. An id found in neither list gives an
  // empty string.
  const TutorialDef& lessons = Content::tutorial();
  for (const auto& [list, tips] : {std::pair{"tips", &lessons.tips}, std::pair{"mobile_tips", &lessons.mobile_tips}})
    for (size_t i = 0; i < tips->size(); ++i)
      if ((*tips)[i].id == tip.id)
        return "D:tutorial:" + std::string(list) + "." + std::to_string(i) + "." + std::string(key);
  return "";
}

std::string BattleScreen::_fill_names(std::string words) const {
  // Replaces every occurrence and resumes the search behind the inserted value, so a name that
  // itself contained the mark could not cause an endless loop.
  auto put = [&words](std::string_view mark, const std::string& value) {
    for (size_t at = words.find(mark); at != std::string::npos; at = words.find(mark, at + value.size()))
      words.replace(at, mark.size(), value);
  };
  if (words.find('{') == std::string::npos) return words;
  const std::string aim = aim_id();
  put("{aim}", aim.empty() ? std::string() : Content::hero_text(aim, "name"));
  const EncounterDef& encounter = Content::encounters().get(encounter_id);
  std::vector<std::string> bound, visiting;
  for (const std::string& hero : party) {
    // The two tests are independent: a hero who is both bound and a guest is named in both lists.
    if (std::find(encounter.bound.begin(), encounter.bound.end(), hero) != encounter.bound.end())
      bound.push_back(Content::hero_text(hero, "name"));
    if (std::find(guests.begin(), guests.end(), hero) != guests.end())
      visiting.push_back(Content::hero_text(hero, "name"));
  }
  put("{bound}", GameText::list_text(bound));
  put("{guest}", GameText::list_text(visiting));
  return words;
}

std::string BattleScreen::tip_words(const TipRecord& tip) const {
  return _fill_names(GameText::device_field(tip.raw, "text", _tip_field_id(tip, "text")));
}

// Gives the words for what follows the guided command, so without such a command, or without a
// then text, there is nothing to say.
std::string BattleScreen::_then_words(const TipRecord& tip, const Json& command) const {
  if (!tip.then.is_string() || tip.then.get<std::string>().empty() || !command.is_object() || command.empty())
    return "";
  std::string words = _fill_names(GameText::device_field(tip.raw, "then", _tip_field_id(tip, "then")));
  // The {post} mark passes through _fill_names untouched because its wording depends on the
  // command. One occurrence is replaced.
  const size_t at = words.find("{post}");
  if (at == std::string::npos) return words;
  // Stays empty when the command names no square, in which case the mark is simply removed from
  // the sentence.
  std::string post_words;
  const std::string kind = json::str(command, "kind");
  if ((kind == "deploy" || kind == "play" || kind == "move") && _has(command, "row") && _has(command, "col")) {
    const std::string row = json::str(command, "row");
    const int col = _int(command, "col");
    const PostRecord& post = battle.post(row, col);
    std::string branch;
    if (kind == "deploy") {
      branch = Content::heroes().get(json::str(command, "hero")).branch;
    } else if (kind == "play") {
      const std::optional<CardInstance> card = _hand_card(_int(command, "card"));
      if (const CardDef* def = card ? Content::cards().find(card->id) : nullptr; def && def->unit)
        branch = def->unit->branch;
    } else if (const UnitRecord* unit = battle.find_unit(_int(command, "unit"))) {
      branch = unit->branch;
    }
    const std::string row_word = row == "front" ? GameText::lookup("G:src/ui/battle_screen:8001:0", "前军")
                                                : GameText::lookup("G:src/ui/battle_screen:8001:1", "后军");
    // An unknown branch counts as not at home, so the piece gets the neutral sentence instead of
    // the one promising a bonus.
    const bool home = !branch.empty() && std::find(post.branch.begin(), post.branch.end(), branch) != post.branch.end();
    post_words = home ? GameText::format_id("G:src/ui/battle_screen:8001:2", "%s%s正是本位，站在这里另有加成。",
                                            {row_word, post.name})
                      : GameText::format_id("G:src/ui/battle_screen:8001:3", "这里是%s%s，不是本位，照样能站。",
                                            {row_word, post.name});
  }
  // Six is the length of the {post} mark.
  words.replace(at, 6, post_words);
  return words;
}

// Chooses the one command the guide points at, or null if none fits. It narrows in steps: options
// that would satisfy done, then those of a single card, hero or unit, then the one on the best
// square.
Json BattleScreen::_tip_command(const TipRecord& tip, const std::vector<Command>& legal) const {
  const std::string& done = tip.done;
  const BattleState& st = battle.state();
  if (done == "mulligan") return st.phase == "mulligan" ? Json{{"kind", "mulligan"}} : Json();
  if (done == "end") return _my_turn() ? Json{{"kind", "end"}} : Json();
  if (done == "parley") return _parley_rect("challenge") ? Json{{"kind", "challenge"}} : Json();
  std::vector<Command> fitting;
  for (const Command& option : legal) {
    const std::string kind = json::str(option, "kind");
    if (done == "play_troop" || done == "play_other") {
      if (kind != "play") continue;
      const std::optional<CardInstance> card = _hand_card(_int(option, "card"));
      const CardDef* def = card ? Content::cards().find(card->id) : nullptr;
      if (!def || (def->type == "troop") != (done == "play_troop")) continue;
    } else if (done != "deploy" && done != "attack" && done != "unite") {
      // Any other done value, such as ok, has no command to guide.
      return Json();
    } else if (kind != done) {
      continue;
    }
    fitting.push_back(option);
  }
  if (fitting.empty()) return Json();
  // Whose option: the selection's, else the first fitting card, hero or piece.
  auto whose = [](const Command& option) {
    if (_has(option, "card")) return "card:" + std::to_string(_int(option, "card"));
    if (_has(option, "hero") && _kind_is(option, "deploy")) return "hero:" + json::str(option, "hero");
    return "unit:" + std::to_string(_int(option, "unit"));
  };
  // With no selection this stays empty and matches no option. If card 12 is selected and cards 9
  // and 12 both fit, 12 is kept; if 12 does not fit, the first fitting option's owner is used.
  std::string picked;
  if (pending.kind == "play") picked = "card:" + std::to_string(pending.card);
  if (pending.kind == "deploy") picked = "hero:" + pending.hero;
  if (pending.kind == "unit") picked = "unit:" + std::to_string(pending.unit);
  std::vector<Command> kept;
  for (const Command& option : fitting)
    if (whose(option) == picked) kept.push_back(option);
  if (kept.empty())
    for (const Command& option : fitting)
      if (whose(option) == whose(fitting.front())) kept.push_back(option);
  for (const Command& option : kept) {
    if (!_has(option, "row") || !_has(option, "col")) continue;
    std::string branch;
    if (_kind_is(option, "deploy")) {
      branch = Content::heroes().get(json::str(option, "hero")).branch;
    } else if (const std::optional<CardInstance> card = _hand_card(_int(option, "card"))) {
      if (const CardDef* def = Content::cards().find(card->id); def && def->unit) branch = def->unit->branch;
    }
    const PostRecord& post = battle.post(json::str(option, "row"), _int(option, "col"));
    // Prefers the first square whose post lists the piece's own branch, which is also the case
    // _then_words describes as the home post.
    if (!branch.empty() && std::find(post.branch.begin(), post.branch.end(), branch) != post.branch.end())
      return option;
  }
  // Never empty here: if the selection matched nothing, the first fitting option matched its own
  // key.
  return kept.front();
}

// Returns the adviser's id and name. A drill script that gives either of them takes precedence,
// and otherwise the tutorial data is used.
std::pair<std::string, std::string> BattleScreen::_coach() {
  if (drill_step >= 0) {
    const Json& script = Drill::script_for(encounter_id);
    const Json& coach = json::obj(script, "coach");
    if (!json::str(coach, "id").empty() || !json::str(coach, "name").empty()) {
      const std::string id = json::str(coach, "id", "wuyong");
      const std::string name = GameText::lookup("D:drill:" + encounter_id + ".coach.name", json::str(coach, "name"));
      // The flag is shared with the tutorial branch below, so a missing name is logged once for
      // this screen, not on every redraw.
      if (json::str(coach, "name").empty() && !_coach_logged) {
        _coach_logged = true;
        Log::error("battle screen: the adviser of the drill " + encounter_id + " has no name");
      }
      return {id, name};
    }
  }
  const TutorialDef& lessons = Content::tutorial();
  if (lessons.coach_name.empty() && !_coach_logged) {
    _coach_logged = true;
    Log::error("battle screen: the tutorial data's adviser has no name");
  }
  return {lessons.coach_id.empty() ? std::string("wuyong") : lessons.coach_id,
          GameText::lookup("D:tutorial:coach.name", lessons.coach_name)};
}

// ---- drawing --------------------------------------------------------------------------------------

void BattleScreen::_tip_draw(const std::vector<Command>& legal) {
  // Rebuilds the adviser's layer from scratch on each call and hands a filled GuideSpec to
  // _guide_show. During a drill, _drill_draw takes over instead.
  if (!_coach_layer.exists()) return;
  Control& layer = *_coach_layer.get();
  for (const auto& child : layer.children())
    if (!child->is_queued_for_deletion()) child->queue_free();
  // Cleared before the early returns, so no guide from the previous drawing survives when nothing
  // is shown now.
  guide = {};
  if (_seven_notice.alive() && _seven_notice->visible()) {
    layer.hide();
    return;
  }
  layer.show();
  if (drill_step >= 0) {
    _drill_draw(legal);
    return;
  }
  if (_tip_index < 0 || _tip_index >= static_cast<int>(_tips.size()) || busy) return;
  const TipRecord& tip = _tips[static_cast<size_t>(_tip_index)];
  GuideSpec spec;
  std::tie(spec.coach_id, spec.coach_name) = _coach();
  spec.words = tip_words(tip);
  if (!_any(tip)) {
    // The number shown is the tip's place among the counted ones: with 3 of 10 learned it reads
    // 4/10. The min holds it at 10/10 when all ten are already learned.
    int counted = 0, known = 0;
    for (const TipRecord& t : _tips) {
      if (_any(t)) continue;
      ++counted;
      if (_tips_seen.count(t.id) && _tips_seen.at(t.id)) ++known;
    }
    spec.count =
        GameText::format_id("G:src/ui/battle_screen:8000:0:fmt", "%d/%d", {std::min(counted, known + 1), counted});
  }
  // Must come before the then words, which are worked out from this command.
  spec.command = _tip_command(tip, legal);
  spec.then = _then_words(tip, spec.command);
  for (const Json& name : json::arr(tip.raw, "focus"))
    if (name.is_string()) spec.look.push_back(name.get<std::string>());
  // The command points at the challenge, but passing also finishes this tip in _tip_event, so its
  // button is marked too.
  if (tip.done == "parley")
    if (std::optional<Rect2> pass = _parley_rect("pass")) spec.also.push_back(*pass);
  // No battle event yields ok in _tip_event, so a tip of this sort is finished with the button,
  // which is worded as understood and not as skip.
  spec.told = tip.done == "ok";
  spec.next = spec.told ? GameText::lookup("G:src/ui/battle_screen:8000:1", "明白")
                        : GameText::lookup("G:src/ui/battle_screen:8000:2", "跳过");
  spec.next_call = [this] { _tip_pressed(); };
  spec.next_name = "TipNext";
  spec.stop = GameText::lookup("G:src/ui/battle_screen:8000:3", "不用教了");
  spec.stop_call = [this] { _coach_stop(); };
  _guide_show(spec, legal);
}
