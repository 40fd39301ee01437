/*
 * Every question about a stage's party starts from the cleaned list that `bound` reads from the
 * encounter record. `guests` filters that list against the company, `seated` works it into a given
 * party, `allowed` checks a party against it, and `parties` builds the possible parties around it.
 * The list is read afresh on each call, so the calls need no order among them.
 */
#include "core/muster.h"

#include <algorithm>

#include "core/content/content.h"
#include "core/growth.h"
#include "platform/base/num.h"

namespace Muster {

namespace {

constexpr size_t PARTY_SIZE = 3;

bool _has(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

Json Seating::to_json() const {
  Json out_swaps = Json::array();
  for (const auto& [came, stood] : swaps) out_swaps.push_back(Json::array({came, stood}));
  return Json{{"party", party}, {"swaps", out_swaps}};
}

std::vector<std::string> bound(std::string_view encounter_id) {
  std::vector<std::string> out;
  const EncounterDef* stage = Content::encounters().find(encounter_id);
  // An unknown encounter binds nobody, so `seated` then returns the party as given and `allowed`
  // checks only its size.
  if (!stage) return out;
  for (const std::string& id : stage->bound) {
    if (Content::heroes().contains(id) && !_has(out, id)) out.push_back(id);
  }
  return out;
}

std::vector<std::string> guests(std::string_view encounter_id, const std::vector<std::string>& company) {
  std::vector<std::string> out;
  for (const std::string& id : bound(encounter_id)) {
    if (!_has(company, id)) out.push_back(id);
  }
  return out;
}

Seating seated(const std::vector<std::string>& party, std::string_view encounter_id) {
  Seating out;
  out.party = party;
  const std::vector<std::string> held = bound(encounter_id);
  for (const std::string& hero : held) {
    if (_has(out.party, hero)) continue;
    if (out.party.size() < PARTY_SIZE) {
      out.party.push_back(hero);
      out.swaps.emplace_back(hero, "");
      continue;
    }
    // Seats are tried from the back, passing over bound heroes. With party a, b, c and bound x, y,
    // x takes c's seat, then y skips x and takes b's, giving a, y, x. When bound heroes hold all
    // seats, the hero is left out and no swap is recorded.
    for (size_t seat = out.party.size(); seat-- > 0;) {
      if (_has(held, out.party[seat])) continue;
      out.swaps.emplace_back(hero, out.party[seat]);
      out.party[seat] = hero;
      break;
    }
  }
  return out;
}

int64_t guest_xp(std::string_view encounter_id) {
  const EncounterDef* stage = Content::encounters().find(encounter_id);
  int level = stage ? stage->level : 1;
  // Level 1 reads index 0, so the clamp keeps the index from going below the table.
  level = int(num::clamp(level, 1, Growth::max_level()));
  const auto& thresholds = Growth::thresholds();
  return size_t(level - 1) < thresholds.size() ? thresholds[size_t(level - 1)] : 0;
}

bool allowed(const std::vector<std::string>& party, std::string_view encounter_id) {
  if (party.size() != PARTY_SIZE) return false;
  for (const std::string& hero : bound(encounter_id)) {
    if (!_has(party, hero)) return false;
  }
  return true;
}

std::vector<std::vector<std::string>> parties(const std::vector<std::string>& roster, std::string_view encounter_id) {
  std::vector<std::string> fixed = bound(encounter_id);
  // Without this cut the unsigned subtraction for the free seats would wrap around.
  if (fixed.size() > PARTY_SIZE) fixed.resize(PARTY_SIZE);
  std::vector<std::string> others;
  for (const std::string& id : roster) {
    if (!_has(fixed, id) && !_has(others, id)) others.push_back(id);
  }
  const size_t free_seats = PARTY_SIZE - fixed.size();
  std::vector<std::vector<std::string>> out;
  if (others.size() < free_seats) return out;
  // Combinations of the other heroes in roster order, by a moving index per free seat.
  std::vector<size_t> pick(free_seats);
  for (size_t i = 0; i < free_seats; ++i) pick[i] = i;
  while (true) {
    std::vector<std::string> party = fixed;
    for (size_t i : pick) party.push_back(others[i]);
    out.push_back(std::move(party));
    // Finds the rightmost index that can still move, then resets those after it to follow on. Four
    // others and two seats give 01, 02, 03, 12, 13, 23. With no free seat the loop ends after the
    // one fixed party.
    size_t i = free_seats;
    while (i > 0 && pick[i - 1] == others.size() - free_seats + (i - 1)) --i;
    if (i == 0) break;
    ++pick[i - 1];
    for (size_t j = i; j < free_seats; ++j) pick[j] = pick[j - 1] + 1;
  }
  return out;
}

}  // namespace Muster
