/*
 * Chooses a command for one side of a battle: choose() filters the legal commands, hands a parley
 * to _parley_choice(), and otherwise picks at random or by _score(). The answer is "end" when no
 * option remains or none scores high enough. Draws come from the caller's Rng, so adding or moving
 * one changes the later choices of a seed.
 */
#include "core/ai/ai.h"

#include <algorithm>
#include <cmath>

namespace Ai {

namespace {

Command _end() { return Json{{"kind", "end"}}; }

std::string _kind(const Command& c) { return json::str(c, "kind"); }

const Command& _pick(const std::vector<Command>& options, Rng& rng) {
  return options[size_t(rng.range(0, int64_t(options.size()) - 1))];
}

}  // namespace

Command choose(const Battle& battle, std::string_view policy, Rng& rng, const std::vector<std::string>& barred) {
  std::vector<Command> options;
  for (Command& c : battle.legal_commands()) {
    if (std::find(barred.begin(), barred.end(), _kind(c)) == barred.end()) options.push_back(std::move(c));
  }
  if (battle.state().phase == "parley") {
    if (options.empty()) return _end();
    return _parley_choice(battle, policy, rng, options);
  }
  if (options.empty()) return _end();
  if (options.size() == 1 || policy == "random") return _pick(options, rng);
  if (policy == "casual") return _casual_choice(battle, rng, options);
  if (policy == "novice") {
    if (rng.real() < NOVICE_GIVES_UP) return _end();
    // May empty the list; then no score is kept and the turn ends.
    std::erase_if(options, [](const Command& c) { return _kind(c) == "duel"; });
  }
  std::vector<double> scores;
  for (const Command& option : options) scores.push_back(_score(battle, option, policy));
  const std::vector<size_t> kept = _kept(scores);
  if (kept.empty()) return _end();
  return options[kept[size_t(rng.range(0, int64_t(kept.size()) - 1))]];
}

// Returns the indexes of the options tied for best. Since `best` starts at 0, a score must exceed
// TIE to count. Scores 0, 2, 5, 5, with TIE well below 1, keep {1}, then {2}, then {2, 3}.
std::vector<size_t> _kept(const std::vector<double>& scores) {
  std::vector<size_t> kept;
  double best = 0.0;
  for (size_t k = 0; k < scores.size(); ++k) {
    const double score = scores[k];
    if (score > best + TIE) {
      best = score;
      kept = {k};
    } else if (std::fabs(score - best) <= TIE && best > 0) {
      kept.push_back(k);
    }
  }
  return kept;
}

Command choose_in_turn(const Battle& battle, std::string_view policy, Rng& rng, int given_this_turn) {
  // The cap holds in the main phase alone, so a parley can still be answered after it.
  if (given_this_turn >= MAX_TURN_COMMANDS && battle.state().phase == "main") return _end();
  return choose(battle, policy, rng);
}

Command _casual_choice(const Battle& battle, Rng& rng, const std::vector<Command>& options) {
  std::vector<std::pair<const Command*, double>> scored;
  double best = 0.0;
  for (const Command& option : options) {
    if (_kind(option) == "duel") continue;
    double score = _score(battle, option, "greedy");
    scored.emplace_back(&option, score);
    best = std::max(best, score);
  }
  if (best <= TIE) return _end();
  if (rng.real() < CASUAL_GIVES_UP) return _end();
  std::vector<const Command*> pool;
  for (auto [option, score] : scored) {
    // The best score is above TIE here, so with CASUAL_KEEPS at most 1 the best option itself
    // passes and the pool is not empty for the draw below.
    if (score >= CASUAL_KEEPS * best && score > TIE) pool.push_back(option);
  }
  return *pool[size_t(rng.range(0, int64_t(pool.size()) - 1))];
}

Command _parley_choice(const Battle& battle, std::string_view policy, Rng& rng, const std::vector<Command>& options) {
  if (options.size() <= 1 || policy == "random") return _pick(options, rng);
  int active = battle.state().active;
  double edge = 0.0;
  std::optional<UnitRecord> mine = battle.duelist(active);
  std::optional<UnitRecord> theirs = battle.duelist(1 - active);
  if (mine && theirs) {
    DuelOdds odds = battle.duel_odds(*mine, *theirs);
    edge = odds.win - odds.lose;
  }
  std::string step = battle.state().parley ? battle.state().parley->step : "call";
  auto find = [&](std::string_view kind) -> Command {
    for (const Command& c : options)
      if (_kind(c) == kind) return c;
    return Json{{"kind", std::string(kind)}};
  };
  // An edge is win minus lose, or 0 when a duelist is missing. Odds of 0.2 to 0.6 give -0.4 and
  // accept; 0.1 to 0.7 give -0.6 and decline.
  if (step == "answer") return edge > -0.5 ? find("accept") : find("decline");
  double boldness = policy == "duelist" ? -0.05 : 0.12;
  return edge >= boldness && policy != "novice" ? find("challenge") : find("pass");
}

}  // namespace Ai
