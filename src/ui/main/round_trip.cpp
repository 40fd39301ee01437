// A battle of the road: its start from the campaign on a new battle screen, and its outcome
// taken back in once when the screen finishes, then the map and whoever came.
#include "core/campaign/campaign.h"
#include "platform/base/log.h"
#include "platform/base/process.h"
#include "platform/base/rng.h"
#include "ui/battle_screen/battle_screen.h"
#include "ui/main/main.h"
#include "ui/sound.h"

// Guards a battle's start, builds the battle screen off to the side, and swaps it in only once it
// has accepted the plan. The campaign supplies the plan and is told that the battle has begun
// before the screen shows. From then on the screen reports back through signals: learned tips go
// to the campaign, a closed coach goes to the saved settings, and the finish goes to
// _battle_finished, which turns it into an outcome and picks the next screen.
void Main::start_battle(int64_t seed_value) {
  if (!Campaign::on_road(campaign.target_index())) {
    Log::error("no battle: the road has no stage at " + std::to_string(campaign.target_index()));
    return;
  }
  if (!campaign.party_ready()) {
    Log::error("no battle: the party is not three known heroes; the party change opens");
    show_party(true);
    return;
  }
  std::optional<BattlePlan> plan = campaign.battle_plan(seed_value);
  if (!plan) return;
  auto board = std::make_unique<BattleScreen>();
  board->driven = process::has_switch("--smoke");
  board->guests = plan->guests;
  Json experience = Json::object();
  for (const auto& [hero, amount] : plan->experience) experience[hero] = amount;
  if (!board->setup(plan->stage, plan->party, plan->seed, experience, plan->pack)) {
    Log::error("no battle: the battle screen refused " + plan->stage + "; back to the map");
    show_map();
    return;
  }
  if (!campaign.save_path.empty()) board->journal_folder = journal_folder;
  // Without a sound service there is no stored preference, so the coach defaults to on.
  board->coach_on = sound ? sound->coach : true;
  board->teach(campaign.tips_seen);
  campaign._battle_begun(*plan);

  Control* screen = _fresh("");
  screen->set_name("Battle");
  // Ownership moves into the tree here, so board is empty afterwards and only the raw pointer may
  // be used.
  BattleScreen* battle = screen->add_child(std::move(board));
  battle->tip_learned.connect(*this, [this](const std::string& id) { _tip_learned(id); });
  battle->coach_closed.connect(*this, [this] { _coach_off(); });
  _finished_link = battle->finished.connect(
      *this,
      [this](bool won, std::vector<std::string> captured, Json reward) { _battle_finished(won, captured, reward); },
      true);
}

void Main::_battle_finished(bool won, const std::vector<std::string>& captured, const Json& reward) {
  if (BattleScreen* battle = _battle_screen()) battle->finished.disconnect(_finished_link);
  _finished_link = {};
  const int roll = static_cast<int>(cosmetic_rng().range(1, 20));
  // An empty outcome ends the hand-back here, with no screen change.
  const std::optional<Outcome> outcome = campaign.take_outcome(won, captured, reward, roll);
  if (!outcome) return;
  _map_chapter = -1;
  show_map();
  if (!outcome->won) return;
  // The ending opens directly only when nobody came; otherwise the arrivals are shown first, even
  // if the ending is due.
  if (outcome->demo_end_due && outcome->came.empty()) {
    show_demo_end();
  } else {
    _show_came(outcome->came);
  }
}

void Main::_tip_learned(const std::string& id) { campaign._tip_learned(id); }

// Closing the coach in battle switches off the same setting that the settings screen toggles; if
// it is already off, nothing is written.
void Main::_coach_off() {
  if (!sound || !sound->coach) return;
  sound->coach = false;
  sound->save();
}
