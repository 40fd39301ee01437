// The muster's seats: who is offered, who must fight, the seats lent to bound heroes and given
// back when the road moves on, and the treasure carried.
#include <algorithm>

#include "core/campaign/campaign.h"
#include "core/campaign/campaign_reads.h"
#include "core/content/content.h"
#include "core/muster.h"
#include "i18n/game_text.h"

using campaign_read::has;

namespace {

// Chinese cards stand 4 by 2, English ones 2 by 2.
constexpr int PAGE_CHINESE = 8;
constexpr int PAGE_ENGLISH = 4;

}  // namespace

std::vector<std::string> Campaign::bound_ahead() const {
  const std::string stage = fight_ahead();
  return stage.empty() ? std::vector<std::string>{} : Muster::bound(stage);
}

std::vector<std::string> Campaign::guests_ahead() const {
  const std::string stage = fight_ahead();
  return stage.empty() ? std::vector<std::string>{} : Muster::guests(stage, company());
}

// Guests come first, then the company; a hero who is in both is listed once.
std::vector<std::string> Campaign::muster_heroes() const {
  std::vector<std::string> out = guests_ahead();
  for (const auto& id : company())
    if (!has(out, id)) out.push_back(id);
  return out;
}

int Campaign::muster_page_size() { return GameText::is_english() ? PAGE_ENGLISH : PAGE_CHINESE; }

// Rounds up: 9 heroes at 4 a page give (9 + 3) / 4 = 3 pages. An empty list still has one page.
int Campaign::muster_pages() const {
  const int heroes = int(muster_heroes().size());
  const int size = muster_page_size();
  return std::max(1, (heroes + size - 1) / size);
}

// A guest is shown with the higher of the hero's own xp and the guest level. The stored xp does
// not change.
int64_t Campaign::xp_shown(std::string_view hero_id) const {
  auto it = xp.find(std::string(hero_id));
  const int64_t own = it == xp.end() ? 0 : it->second;
  if (!has(guests_ahead(), hero_id)) return own;
  return std::max(own, Muster::guest_xp(fight_ahead()));
}

// Loans are settled only when the stage ahead differs from lent_for, so calling this again for the
// same stage gives nothing back. Old guests leave before the new bound heroes are seated.
void Campaign::_seat_the_bound() {
  const std::string ahead = fight_ahead();
  if (ahead != lent_for) {
    _give_back_seats(ahead.empty() ? std::vector<std::string>{} : Muster::bound(ahead));
    lent_for = ahead;
  }
  // No hero sits twice; one who is neither of the company nor bound ahead (an old or edited
  // save) leaves like a guest whose stages are over.
  const std::vector<std::string> members = company();
  const std::vector<std::string> bound = ahead.empty() ? std::vector<std::string>{} : Muster::bound(ahead);
  std::vector<std::string> seated;
  for (const auto& id : party) {
    if (has(seated, id)) continue;
    if (has(members, id) || has(bound, id)) {
      seated.push_back(id);
      continue;
    }
    auto free = std::find_if(members.begin(), members.end(),
                             [&](const std::string& m) { return !has(party, m) && !has(seated, m); });
    if (free != members.end()) seated.push_back(*free);
  }
  party = seated;
  if (ahead.empty()) return;
  Muster::Seating seating = Muster::seated(party, ahead);
  party = seating.party;
  for (auto& swap : seating.swaps) lent.push_back(std::move(swap));
}

// Ends each loan whose hero is not staying. The one who stood down returns if still in the company
// and not seated. Failing that, a hero of the company keeps the seat, while a guest makes way for
// the first free member or leaves the seat empty. Loans of heroes no longer in the party are
// forgotten.
void Campaign::_give_back_seats(const std::vector<std::string>& staying) {
  const std::vector<std::string> members = company();
  std::vector<std::pair<std::string, std::string>> kept;
  for (const auto& [came, stood] : lent) {
    auto seat = std::find(party.begin(), party.end(), came);
    if (seat == party.end()) continue;
    if (has(staying, came)) {
      kept.emplace_back(came, stood);
      continue;
    }
    std::string back = !stood.empty() && has(members, stood) && !has(party, stood) ? stood : "";
    if (has(members, came) && back.empty()) continue;
    if (back.empty()) {
      auto free = std::find_if(members.begin(), members.end(), [&](const std::string& m) { return !has(party, m); });
      if (free != members.end()) back = *free;
    }
    if (back.empty())
      party.erase(seat);
    else
      *seat = back;
  }
  lent = kept;
  _stood_down.clear();
}

Toggle Campaign::_toggle_hero(const std::string& hero_id) {
  if (has(party, hero_id)) {
    // A bound hero can't be taken out, as the stage ahead requires them.
    if (has(bound_ahead(), hero_id)) return Toggle::held;
    party.erase(std::find(party.begin(), party.end(), hero_id));
    _stood_down = hero_id;
    return Toggle::out;
  }
  if (party.size() >= 3 || !has(muster_heroes(), hero_id)) return Toggle::refused;
  party.push_back(hero_id);
  // If the hero just seated was due to return from a loan, the one who stood down last takes that
  // claim. Say G sits for A: taking B out and putting A in turns the loan into G for B. If the
  // last to stand down is this same hero or sits again, the claim is emptied.
  for (auto& [came, stood] : lent) {
    if (stood != hero_id) continue;
    stood = _stood_down == hero_id || has(party, _stood_down) ? "" : _stood_down;
  }
  return Toggle::in;
}

// An empty id is accepted and means carrying nothing.
bool Campaign::_carry_treasure(const std::string& card_id) {
  if (!card_id.empty() && !has(treasures, card_id)) return false;
  carried_treasure = card_id;
  return true;
}

// Walks on from the target while each next stage still binds the hero: bound at stages 3, 4 and 5
// with target 3, the answer is stage 5. A gap ends the walk. A replay is a single battle, so its
// own stage is the answer.
std::string Campaign::bound_until(std::string_view hero_id) const {
  const std::string ahead = fight_ahead();
  if (ahead.empty() || replay_picked()) return ahead;
  int index = target_index();
  for (std::string next = next_stage(index); !next.empty() && has(Muster::bound(next), hero_id);
       next = next_stage(index))
    ++index;
  return stage_at(index);
}
