// The course of a battle after the opening hands: mulligan and treasures, the parley, turn
// starts and ends, drawing, the retreat, falls, the end of the battle and the tallies.
#include <algorithm>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "platform/base/num.h"

namespace {

bool contains(const std::vector<std::string>& values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// Works for side 0 alone. A uid that is not in the hand, or is listed twice, is skipped, and an
// empty list still runs the rest: treasures are placed and the parley opens.
void Battle::_mulligan(const std::vector<int>& uids) {
  SideRecord& player = state_.sides[0];
  std::vector<CardInstance> taken;
  for (int uid : uids) {
    auto it =
        std::find_if(player.hand.begin(), player.hand.end(), [uid](const CardInstance& c) { return c.uid == uid; });
    if (it == player.hand.end()) continue;
    taken.push_back(*it);
    player.hand.erase(it);
  }
  // The replacements are drawn while the returned cards are out of the deck, so none of them can
  // come straight back. Give back 2 with 1 card left in the deck and the hand ends one short.
  _draw(0, static_cast<int>(taken.size()));
  // The front of the vector is the far end from the card _draw falls back to, which is the last
  // one.
  for (const auto& card : taken) player.deck.insert(player.deck.begin(), card);
  _emit(make_event("mulligan", {{"count", taken.size()}}));

  // A carried treasure becomes the side's relic once; the reset empties the slot so it cannot be
  // placed again.
  for (int i = 0; i < 2; ++i) {
    SideRecord& s = state_.sides[static_cast<size_t>(i)];
    if (!s.carried_treasure) continue;
    s.relic = RelicState{*s.carried_treasure, false, 0, 0};
    _emit(make_event("relic", {{"side", i}, {"card", *s.carried_treasure}}));
    s.carried_treasure.reset();
  }
  // A second loop, so that both sides' relics are in place before either one lights its element or
  // starts its effect.
  for (int i = 0; i < 2; ++i) {
    const SideRecord& s = side(i);
    if (s.relic.empty()) continue;
    const std::string element = Content::cards().get(s.relic.id).element;
    if (!element.empty()) _light(i, element);
    _relic_start(i);
  }
  _open_parley();
}

// The parley state is set before parley_possible() is asked and dropped again on a no, in which
// case the first turn starts at once.
void Battle::_open_parley() {
  state_.parley = ParleyState{};
  if (!parley_possible()) {
    state_.parley.reset();
    _start_fight();
    return;
  }
  state_.phase = "parley";
  state_.active = 0;
  _emit(make_event("parley", {{"side", 0}, {"step", "call"}}));
}

// Side 0 speaks first. A challenge turns the floor over to the other side for its answer; accept,
// decline or a second pass ends in _close_parley. Without an open parley the word is ignored.
void Battle::_parley(const std::string& word) {
  if (!state_.parley) return;
  const int who = state_.parley->side;
  auto duelist_of = [this](int i) {
    std::optional<UnitRecord> found = duelist(i);
    if (found && found->stand_in && state_.parley && !state_.parley->stand_ins.count(i)) {
      state_.parley->stand_ins[i] = *found;
    }
    return found;
  };
  if (word == "challenge") {
    const auto champion = duelist_of(who);
    const auto foe = duelist_of(1 - who);
    _emit(make_event("challenge", {{"side", who},
                                   {"champion", champion ? champion->uid : 0},
                                   {"foe", foe ? foe->uid : 0},
                                   {"names", Json::array({champion ? champion->name : "", foe ? foe->name : ""})}}));
    state_.parley->step = "answer";
    state_.parley->caller = who;
    state_.parley->side = 1 - who;
    state_.active = 1 - who;
  } else if (word == "pass") {
    _emit(make_event("pass", {{"side", who}}));
    // A pass by side 0 gives side 1 its chance to challenge; a pass by side 1 closes the parley.
    if (who == 0) {
      state_.parley->side = 1;
      state_.active = 1;
    } else {
      _close_parley();
    }
  } else if (word == "accept") {
    const auto mine = duelist_of(who);
    _emit(make_event("accept", {{"side", who}, {"name", mine ? mine->name : ""}}));
    // No side is active while the duel is resolved; _begin_turn sets the active side again when
    // the fight starts.
    state_.active = -1;
    _parley_duel();
    _close_parley();
  } else if (word == "decline") {
    const auto mine = duelist_of(who);
    _emit(make_event("decline", {{"side", who}, {"name", mine ? mine->name : ""}}));
    SideRecord& s = state_.sides[static_cast<size_t>(who)];
    const int before = s.morale;
    // Declining costs one morale. At -MAX_MORALE the clamp leaves the value as it was, and no
    // morale event is sent.
    s.morale = static_cast<int>(num::clamp(s.morale - 1, -MAX_MORALE, MAX_MORALE));
    if (s.morale != before) _emit(make_event("morale", {{"side", who}, {"change", -1}, {"value", s.morale}}));
    _close_parley();
  }
}

void Battle::_close_parley() {
  if (state_.parley) {
    for (const auto& [i, stand_in] : state_.parley->stand_ins) {
      if (stand_in.hp > 0 && stand_in.hp < stand_in.max_hp) {
        state_.sides[static_cast<size_t>(i & 1)].hurt[stand_in.id] = stand_in.max_hp - stand_in.hp;
      }
    }
  }
  state_.parley.reset();
  // The duel may already have ended the battle, and _start_fight would overwrite the phase "over"
  // with "main".
  if (!_over()) _start_fight();
}

void Battle::_start_fight() {
  state_.phase = "main";
  _begin_turn(state_.first);
}

// Takes cards one by one and stops quietly when the deck runs out. The hand limit is tested for
// each card: with one place free, a draw of 2 puts the first in hand and burns the second into the
// discard.
void Battle::_draw(int i, int count) {
  SideRecord& s = state_.sides[static_cast<size_t>(i & 1)];
  for (int k = 0; k < count; ++k) {
    if (s.deck.empty()) return;
    int at = _draw_at(i);
    // An index from _draw_at outside the deck means the last card: in a deck of 20, both -1 and 20
    // become 19.
    if (at < 0 || at >= static_cast<int>(s.deck.size())) at = static_cast<int>(s.deck.size()) - 1;
    CardInstance card = s.deck[static_cast<size_t>(at)];
    s.deck.erase(s.deck.begin() + at);
    if (static_cast<int>(s.hand.size()) >= HAND_LIMIT) {
      _emit(make_event("burn", {{"side", i}, {"card", card.id}}));
      s.discard.push_back(std::move(card));
    } else {
      _emit(make_event("draw", {{"side", i}, {"uid", card.uid}, {"card", card.id}}));
      s.hand.push_back(std::move(card));
    }
  }
}

// The turn number counts both sides' turns together. The endings by turn limit and by retreat are
// settled first, so a turn that ends the battle here brings no command, no card and no "turns"
// count.
void Battle::_begin_turn(int i) {
  state_.active = i;
  state_.turn += 1;
  // Tested after the increment, so turn MAX_TURNS itself is still played; the one after it gives
  // side 1 the win.
  if (state_.turn > MAX_TURNS) {
    _finish(1, "turn_limit");
    return;
  }
  SideRecord& s = state_.sides[static_cast<size_t>(i)];
  // The countdown moves at the start of the retreating side's own turns. With 2 left, this start
  // announces 1 and the next one reaches 0, which hands the win to the other side.
  if (s.retreat > 0) {
    s.retreat -= 1;
    if (s.retreat == 0) {
      const UnitRecord* leader = leader_unit(i);
      _emit(make_event("fled", {{"side", i}, {"unit", leader ? leader->uid : 0}}));
      _finish(1 - i, "fled");
      return;
    }
    _emit(make_event("retreat_tick", {{"side", i}, {"turns", s.retreat}}));
  }
  _note("turns", i);
  if (camp_open(1 - i)) _note("bare", 1 - i);

  // The ceiling grows by one each own turn up to MAX_COMMAND, and the refill replaces what was
  // left over. The extra points below go on top of the ceiling and are gone at the next refill.
  s.command_max = std::min(MAX_COMMAND, s.command_max + 1);
  s.command = s.command_max;
  if (state_.turn == 2) s.command += 1;
  if (i == 1) {
    s.command += static_cast<int>(hard_rule("command")) + static_cast<int>(_encounter().command);
  }
  s.discount = 0;
  _relic_turn_start(i);

  // Both boards are swept because a buff ends at the turn start of the side it names, whichever
  // side its bearer is on; held buffs stay. A guard given by side i has lasted through the
  // opponent's turn and lapses now.
  for (int board_side = 0; board_side < 2; ++board_side) {
    for (const UnitRecord* seen : units(board_side)) {
      UnitRecord& unit = *_unit(seen->uid);
      unit.buffs.erase(std::remove_if(unit.buffs.begin(), unit.buffs.end(),
                                      [i](const Buff& b) { return b.expire_side == i && !b.held; }),
                       unit.buffs.end());
      if (unit.guarded_by && unit.guarded_by->side == i) unit.guarded_by.reset();
    }
  }
  for (const UnitRecord* seen : units(i)) {
    UnitRecord& unit = *_unit(seen->uid);
    unit.acted = false;
    unit.movement_locked = false;
    unit.moves_this_turn.reset();
    unit.fresh = false;
    unit.rescued = false;
    // Actions beyond the first: 2 gives 1 extra, while 1 or 0 gives none.
    unit.extra = std::max(0, unit.actions - 1);
    for (const char* name : {"shielded", "reflect", "reloading"}) unit.status.erase(name);
    // The erase answers how many entries it removed, so the event is sent only when the status was
    // there.
    if (unit.status.erase("last_stand")) {
      _emit(make_event("status_end", {{"unit", unit.uid}, {"name", "last_stand"}}));
    }
    unit.status.erase("untouchable");
  }
  _emit(make_event("turn_start", {{"side", i}, {"turn", state_.turn}, {"command", s.command}}));
  if (s.stalled) _emit(make_event("stalled", {{"side", i}}));
  _draw(i, 1);
}

// Ailments tick on the whole side before any countdown, so a status in its last turn still does
// its damage. The other side's turn then starts from here, unless a tick ended the battle.
void Battle::_end_turn(int i) {
  SideRecord& s = state_.sides[static_cast<size_t>(i)];
  _note("unspent", i, s.command);
  s.stalled = false;

  // A tick can defeat a unit and take it off the board, so the loops below go by copied uids and
  // look each unit up afresh.
  std::vector<int> uids;
  for (const UnitRecord* unit : units(i)) uids.push_back(unit->uid);
  const StatusTable& statuses = Content::statuses();
  for (int uid : uids) {
    for (const auto& ailment : statuses.order) {
      if (statuses.ailments.get(ailment).tick != "turn_end") continue;
      _tick(uid, ailment, 1 - i);
    }
  }

  for (int uid : uids) {
    if (!find_unit(uid)) continue;
    _unit(uid)->status.erase("feint");
    // Read before the countdown, which erases the entry: a value of 1 means the freeze runs out on
    // this very turn.
    const bool frozen_last = [&] {
      auto it = _unit(uid)->status.find("frozen");
      return it != _unit(uid)->status.end() && it->second == 1;
    }();
    for (auto name : TIMED) {
      UnitRecord* unit = _unit(uid);
      auto it = unit->status.find(std::string(name));
      if (it == unit->status.end() || it->second < 0) continue;  // -1 lasts until something removes it
      it->second -= 1;
      if (it->second <= 0) {
        _clear_status(uid, std::string(name));
        _emit(make_event("status_end", {{"unit", uid}, {"name", std::string(name)}}));
      }
    }
    UnitRecord* unit = _unit(uid);
    if (!unit) continue;
    // The ward follows a freeze that ran its full time. It is set after the countdown loop, so it
    // does not lose a turn at once.
    if (frozen_last && _warded_kind(*unit)) {
      const int turns = statuses.ward_turns;
      unit->status["ward"] = turns;
      _emit(make_event("status", {{"unit", uid}, {"name", "ward"}, {"turns", turns}}));
    }
    if (unit->steady > 0) {
      unit->steady -= 1;
      if (unit->steady == 0) _emit(make_event("status_end", {{"unit", uid}, {"name", "steady"}}));
    }
    // Comes after the steady countdown on purpose. A unit whose broken goes from 1 to 0 gets its
    // full posture and a steady of 1, which then holds until the end of its next own turn.
    if (unit->broken > 0) {
      unit->broken -= 1;
      if (unit->broken == 0) {
        unit->posture = unit->max_posture;
        unit->steady = 1;
        _emit(make_event("recover", {{"unit", uid}, {"posture", unit->posture}}));
      }
    }
  }
  _emit(make_event("turn_end", {{"side", i}}));
  if (!_over()) _begin_turn(1 - i);
}

// Uses the dose recorded for the ailment, or the plain one when none was. Poison is multiplied by
// its stacks: a dose of 2 at 3 stacks does 6, and a stack count of 0 counts as 1.
void Battle::_tick(int uid, const std::string& name, int source_side) {
  const UnitRecord* unit = find_unit(uid);
  if (!unit || !unit->has_status(name)) return;
  auto dose = unit->dose.find(name);
  int amount = dose != unit->dose.end() ? dose->second : _plain_dose(*unit, name);
  if (name == "poisoned") amount *= std::max(1, unit->poison);
  DamageContext context;
  context.source_side = source_side;
  context.no_rescue = true;
  context.why = name;
  context.element = Content::statuses().ailments.get(name).element;
  context.tick = true;
  _damage(uid, amount, context);
}

void Battle::_bleed(int uid) {
  const UnitRecord* unit = find_unit(uid);
  if (unit && unit->has_status("bleeding")) _tick(uid, "bleeding", 1 - unit->side);
}

bool Battle::can_retreat(int i) const {
  if (_encounter().no_retreat || side(i).retreat > 0) return false;
  const UnitRecord* leader = leader_unit(i);
  return leader && can_act(*leader);
}

void Battle::_retreat(int leader_uid) {
  const UnitRecord* leader = find_unit(leader_uid);
  if (!leader) return;
  const int i = leader->side;
  _used_action(leader_uid);
  state_.sides[static_cast<size_t>(i)].retreat = RETREAT_TURNS;
  _emit(make_event("retreat", {{"side", i}, {"unit", leader_uid}, {"turns", RETREAT_TURNS}}));
}

// Takes the fallen unit off the board, sorts its cards and its fate, reports the fall, and tests
// for victory last, so that the defeat event comes before "over". A uid no longer on the board is
// ignored.
void Battle::_defeat(int uid, const DamageContext& context) {
  const UnitRecord* found = find_unit(uid);
  if (!found) return;
  // A copy, because the record is still needed for the events, the reward and the victory tests
  // after the unit has left the board.
  const UnitRecord unit = *found;
  const int i = unit.side;
  SideRecord& own = state_.sides[static_cast<size_t>(i)];
  SideRecord& other = state_.sides[static_cast<size_t>(1 - i)];
  _remove_from_board(uid);
  for (const auto& [slot, card] : unit.equip) own.discard.push_back(card);
  for (auto& [other_uid, mate] : state_.units) {
    if (mate.guarded_by && mate.guarded_by->uid == uid) mate.guarded_by.reset();
  }
  const bool hero = unit.kind == "hero";
  // A hero felled in a duel or by a capturing blow goes to the other side's captives, otherwise to
  // his own side's wounded. Either way his side's wrath grows, before wrath(i) is read for the
  // event.
  const bool captured = hero && (context.duel || context.capture);
  if (hero && !unit.did) state_.tally.unblooded[static_cast<size_t>(i)].push_back(unit.id);
  if (hero) {
    if (captured) {
      other.captured.push_back(unit.id);
    } else {
      own.wounded.push_back(unit.id);
      if (!contains(own.fell, unit.id)) own.fell.push_back(unit.id);
    }
    own.wrath += 1;
  } else if (unit.kind == "troop" && unit.card) {
    own.discard.push_back(*unit.card);
  }
  _emit(make_event("defeat", {{"unit", uid},
                              {"side", i},
                              {"id", unit.id},
                              {"captured", captured},
                              {"kind", unit.kind},
                              {"why", context.why}}));
  _kill_reward(unit, context);

  // Looked up after the removal, so a fallen leader is not found here.
  const UnitRecord* leader = leader_unit(i);
  if (hero) {
    const int atk = Content::formation().wrath_atk;
    const int dmg = Content::formation().wrath_dmg;
    if (!_spared("wrath") && (atk != 0 || dmg != 0)) {
      _emit(make_event("wrath", {{"side", i}, {"value", wrath(i)}, {"atk", atk}, {"dmg", dmg}}));
    }
    const bool objective = i == 1 && !state_.win_on_defeat.empty() && unit.id == state_.win_on_defeat;
    if (leader && line_broken(i) && !objective) _emit(make_event("line_broken", {{"side", i}}));
  }
  if (unit.kind == "leader") {
    // With defer_victory the battle stays open at this point; _check_leaders can reach the same
    // result from the board later.
    if (!context.defer_victory) _finish(1 - i, "leader");
    return;
  }
  if (unit.kind == "guard" && leader) {
    // The leader is announced free when the last camp guard falls, while the morale loss below
    // waits until the side has no guard left in any row.
    if (!unit.out && unit.row == "camp" && guards_left(i) == 0) {
      _emit(make_event("leader_free", {{"side", i}, {"unit", leader->uid}}));
    }
    bool any_guard = false;
    for (const UnitRecord* u : units(i)) any_guard = any_guard || u->kind == "guard";
    if (!any_guard) _guards_lost(i);
  }
  if (i == 1 && hero && !state_.win_on_defeat.empty() && unit.id == state_.win_on_defeat && !context.defer_victory) {
    _finish(0, "target_defeated");
  }
}

// Counts once per side; the flag is set even when the loss turns out to be 0. The event gives the
// change after clamping: one point above the floor, a loss of 2 is reported as -1.
void Battle::_guards_lost(int i) {
  SideRecord& s = state_.sides[static_cast<size_t>(i)];
  if (s.guards_lost) return;
  s.guards_lost = true;
  // Read from the data itself: in a drill that keeps this rule live it still counts.
  const int loss = _spared("guards_morale") ? 0 : Content::formation().camp_rules.guards_morale;
  if (loss <= 0) return;
  const int before = s.morale;
  s.morale = static_cast<int>(num::clamp(s.morale - loss, -MAX_MORALE, MAX_MORALE));
  _emit(make_event("guards_lost", {{"side", i}, {"morale", s.morale}, {"change", s.morale - before}}));
}

// The first ending stands: later calls change nothing and send no second event.
void Battle::_finish(int winner, const std::string& reason) {
  if (_over()) return;
  state_.phase = "over";
  state_.winner = winner;
  state_.reason = reason;
  _emit(make_event("over", {{"winner", winner}, {"reason", reason}}));
}

// Side 1's leader is tested first, so if both are gone side 0 wins.
void Battle::_check_leaders() {
  if (state_.phase != "main") return;
  if (!leader_unit(1)) {
    _finish(0, "leader");
  } else if (!leader_unit(0)) {
    _finish(1, "leader");
  }
}

void Battle::_note(const std::string& key, int i, int64_t amount) {
  if (!state_.started()) return;
  auto& counter = state_.tally.counters[key];
  counter[static_cast<size_t>(i & 1)] += amount;
}

// Keeps the sum and the number of rolls; review() makes the mean from them, so 12 and 7 give 9.5.
void Battle::_rolled(int i, const D20Roll& roll) {
  auto& pair = state_.tally.rolls[static_cast<size_t>(i & 1)];
  pair[0] += roll.value;
  pair[1] += 1;
}

// None before the battle has started. A counter never noted reads as 0, and dividing by at least 1
// makes the mean 0 when nothing was rolled.
std::optional<BattleReview> Battle::review(int i) const {
  if (!state_.started()) return std::nullopt;
  const size_t s = static_cast<size_t>(i & 1);
  auto count = [&](const char* key) {
    auto it = state_.tally.counters.find(key);
    return it == state_.tally.counters.end() ? 0 : static_cast<int>(it->second[s]);
  };
  BattleReview review;
  review.turns = count("turns");
  review.bare = count("bare");
  review.orders = count("orders");
  review.unspent = count("unspent");
  review.links = count("links");
  review.unblooded = state_.tally.unblooded[s];
  review.rolls = static_cast<int>(state_.tally.rolls[s][1]);
  review.roll_mean = static_cast<double>(state_.tally.rolls[s][0]) /
                     static_cast<double>(std::max<int64_t>(1, state_.tally.rolls[s][1]));
  return review;
}

Json to_json(const BattleReview& review) {
  return Json{{"turns", review.turns},     {"bare", review.bare},          {"orders", review.orders},
              {"unspent", review.unspent}, {"links", review.links},        {"unblooded", review.unblooded},
              {"rolls", review.rolls},     {"roll_mean", review.roll_mean}};
}

// Anything but an object gives an empty review, and entries of "unblooded" that are not strings
// are dropped.
BattleReview review_from_json(const Json& value) {
  BattleReview review;
  if (!value.is_object()) return review;
  auto count = [&](const char* key) { return static_cast<int>(json::integer(value, key)); };
  review.turns = count("turns");
  review.bare = count("bare");
  review.orders = count("orders");
  review.unspent = count("unspent");
  review.links = count("links");
  for (const Json& id : json::arr(value, "unblooded"))
    if (id.is_string()) review.unblooded.push_back(id.get<std::string>());
  review.rolls = count("rolls");
  review.roll_mean = json::num(value, "roll_mean");
  return review;
}
