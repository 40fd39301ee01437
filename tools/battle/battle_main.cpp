// The headless battle runner: plays battles with the AI on both sides and prints one summary
// line per encounter. Exits non-zero when any battle throws, is refused a command the AI chose,
// or fails to end.
//
//   battle --encounter ID --party A,B,C --seeds 1-200 [--level N] [--policy P] [--verbose]
//   battle --stage N [--seeds ...]      road stage N (from 0) with the party a player would bring
//   battle --road [--seeds ...]         every road stage, one line each headed by its id
//   --expect MIN-MAX                    also fail when a line's share of wins (in %) is outside
//   --hard                              every battle in the hard setting
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/ai/ai.h"
#include "core/battle/battle.h"
#include "core/content/content.h"
#include "core/growth.h"
#include "core/muster.h"
#include "platform/base/json.h"
#include "platform/base/rng.h"

namespace {

// Cap on commands from both sides together in one battle. It bounds a battle in which the policies
// never reach an end; play_one then reports it as a failure.
constexpr int MAX_STEPS = 3000;

// Settings for the whole run, filled by parse and only read afterwards. The defaults play seeds 1
// to 200 with the "greedy" policy.
struct Options {
  std::string encounter;
  std::vector<std::string> party;
  int64_t first_seed = 1, last_seed = 200;
  // Left empty when --level is absent, because the fallback depends on the mode: a road stage uses
  // its encounter's own level, a named encounter uses 1.
  std::optional<int> level;
  // Steers side 0 only; the other side plays by the policy named in its encounter.
  std::string policy = "greedy";
  std::optional<int> stage;
  bool road = false;
  bool verbose = false;
  bool hard = false;
  std::optional<std::pair<int64_t, int64_t>> expect;  // share of wins in percent
};

// Sums over the seeds of one output line. Since played grows only for battles that reached their
// end, played equals won plus lost, and errors are counted apart from it.
struct RunTally {
  int played = 0, won = 0, lost = 0, errors = 0;
  int64_t turns = 0;
  double ms = 0;
};

// Empty parts are dropped, so "A,,B," gives just A and B, which parse then turns down as a party
// because it wants three.
std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::string part;
  for (char c : text) {
    if (c == by) {
      if (!part.empty()) out.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out.push_back(part);
  return out;
}

// True only when the whole text is a number: "12x" stops after two of three characters and fails.
// std::stoll throws on empty or out-of-range text, and that becomes false too. The output may
// already be written on failure, so use it only after true.
bool parse_int(const std::string& text, int64_t& out) {
  try {
    size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as the option's value and moves the loop's own index past it, so the
    // value isn't read as an option in turn. The flags without a value must therefore be handled
    // before this is called.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (a == "--") continue;
    if (a == "--road") {
      o.road = true;
      continue;
    }
    if (a == "--verbose") {
      o.verbose = true;
      continue;
    }
    if (a == "--hard") {
      o.hard = true;
      continue;
    }
    auto v = value();
    if (!v) return std::nullopt;
    int64_t n = 0;
    // A number that fails to parse makes its branch condition false, so the chain runs on to the
    // final else and the whole command line is rejected, just as for an unknown option.
    if (a == "--encounter")
      o.encounter = *v;
    else if (a == "--party")
      o.party = split(*v, ',');
    else if (a == "--policy")
      o.policy = *v;
    else if (a == "--level" && parse_int(*v, n))
      o.level = int(n);
    else if (a == "--stage" && parse_int(*v, n))
      o.stage = int(n);
    else if (a == "--expect") {
      auto ends = split(*v, '-');
      int64_t lo = 0, hi = 0;
      if (ends.size() != 2 || !parse_int(ends[0], lo) || !parse_int(ends[1], hi)) return std::nullopt;
      o.expect = std::make_pair(lo, hi);
    } else if (a == "--seeds") {
      // A single number plays one seed: "7" sets both ends to 7, while "1-200" sets them
      // separately. Both ends are included.
      auto ends = split(*v, '-');
      if (ends.size() == 1 && parse_int(ends[0], n))
        o.first_seed = o.last_seed = n;
      else if (ends.size() != 2 || !parse_int(ends[0], o.first_seed) || !parse_int(ends[1], o.last_seed))
        return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Without --road or --stage, an encounter and exactly three party members are required. With
  // either of them, --encounter and --party are accepted but not used, since main picks both per
  // stage.
  if (!o.road && !o.stage && (o.encounter.empty() || o.party.size() != 3)) return std::nullopt;
  return o;
}

// The road's stages in order, over the whole road.
std::vector<std::string> road_stages() {
  // Chapters are flattened into one list, and --stage N is an index into it: if the first chapter
  // had three stages, 3 would be the first stage of the second.
  std::vector<std::string> out;
  for (const auto& chapter : Content::road())
    for (const auto& stage : chapter.stages) out.push_back(stage);
  return out;
}

// The party a player would bring: the roster's first heroes, with the stage's bound heroes seated.
std::vector<std::string> party_for(const std::string& encounter) {
  std::vector<std::string> first;
  for (const auto& id : Content::player_setup().roster) {
    if (first.size() == 3) break;
    first.push_back(id);
  }
  return Muster::seated(first, encounter).party;
}

Json levels_for(const std::vector<std::string>& party, int level) {
  Json levels = Json::object();
  for (const auto& id : party) levels[id] = level;
  return levels;
}

// One battle; false when it threw, was refused or did not end.
bool play_one(const std::string& encounter, const std::vector<std::string>& party, int64_t seed, int level,
              const Options& o, RunTally& tally) {
  auto started_at = std::chrono::steady_clock::now();
  try {
    Battle battle;
    const Json pack = o.hard ? Json{{"hard", true}} : Json::object();
    if (!battle.start(encounter, party, seed, levels_for(party, level), pack)) {
      std::fprintf(stderr, "%s seed %lld: the start was refused\n", encounter.c_str(), static_cast<long long>(seed));
      return false;
    }
    const std::string enemy_policy = Content::encounters().get(encounter).ai;
    // The enemy's generator follows the battle's seed, while the player's starts from 1 in every
    // battle. Both are created afresh here, so no battle depends on the draws of the one before.
    Rng player_rng(1), enemy_rng(static_cast<uint64_t>(seed));
    int given = 0, turn = battle.state().turn, active = battle.state().active;
    for (int step = 0; step < MAX_STEPS && battle.state().phase != "over"; ++step) {
      // The count of commands given restarts whenever the turn number or the active side changes.
      // This has to run before the choice below, which takes the count for the current side's
      // turn.
      if (battle.state().turn != turn || battle.state().active != active) {
        turn = battle.state().turn;
        active = battle.state().active;
        given = 0;
      }
      const bool player = battle.state().active == 0;
      Command command =
          Ai::choose_in_turn(battle, player ? o.policy : enemy_policy, player ? player_rng : enemy_rng, given);
      ApplyResult result = battle.apply(command);
      ++given;
      // Printed before the refusal check, so a refused command still shows up in the log, marked
      // "!" instead of ">".
      if (o.verbose) {
        std::printf("%s %s\n", result.ok ? ">" : "!", json::dump(command).c_str());
        for (const auto& event : result.events) std::printf("    %s\n", json::dump(event).c_str());
      }
      if (!result.ok) {
        std::fprintf(stderr, "%s seed %lld: refused %s: %s\n", encounter.c_str(), static_cast<long long>(seed),
                     json::dump(command).c_str(), result.error.c_str());
        return false;
      }
    }
    tally.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_at).count();
    // The loop also stops at the cap, so the phase tells the two exits apart. A battle that ends
    // on exactly the last allowed command still counts as played.
    if (battle.state().phase != "over") {
      std::fprintf(stderr, "%s seed %lld: no end after %d commands\n", encounter.c_str(), static_cast<long long>(seed),
                   MAX_STEPS);
      return false;
    }
    // Reached only by finished battles. Any winner other than side 0 is counted as lost.
    ++tally.played;
    tally.turns += battle.state().turn;
    (battle.state().winner == 0 ? tally.won : tally.lost) += 1;
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s seed %lld: %s\n", encounter.c_str(), static_cast<long long>(seed), e.what());
    return false;
  }
}

RunTally play_many(const std::string& encounter, const std::vector<std::string>& party, const Options& o, int level) {
  RunTally tally;
  for (int64_t seed = o.first_seed; seed <= o.last_seed; ++seed) {
    // A failed seed is counted and the remaining seeds are still played.
    if (!play_one(encounter, party, seed, level, o, tally)) ++tally.errors;
  }
  return tally;
}

// False (with a line on stderr) when the share of wins lies outside the expected range.
bool within(const RunTally& t, const Options& o, const std::string& what) {
  if (!o.expect) return true;
  // The share is taken over finished battles only, and is 0 when there are none. It is compared
  // unrounded with both ends included: 113 wins in 200 give 56.5, which passes 50-60 but fails
  // 57-60.
  double share = t.played ? 100.0 * t.won / t.played : 0.0;
  if (share >= double(o.expect->first) && share <= double(o.expect->second)) return true;
  std::fprintf(stderr, "%s: won %.1f%%, outside %lld-%lld%%\n", what.c_str(), share,
               static_cast<long long>(o.expect->first), static_cast<long long>(o.expect->second));
  return false;
}

void print(const RunTally& t) {
  int total = t.played + t.errors;
  std::printf("played %d, won %d, lost %d, errors %d, mean turns %.1f, ms per battle %.2f\n", t.played, t.won, t.lost,
              t.errors, t.played ? double(t.turns) / t.played : 0.0, total ? t.ms / total : 0.0);
}

}  // namespace

// Exit status is 2 for a bad command line or stage number, 1 when a battle failed or a share of
// wins was out of range, and 0 otherwise.
int main(int argc, char** argv) {
  auto options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: battle --encounter ID --party A,B,C [--seeds 1-200] [--level N] [--policy P] [--verbose]\n"
                 "       battle --stage N [--seeds 1-200] [--policy P]\n"
                 "       battle --road [--seeds 1-200] [--policy P]\n"
                 "       any of them with --expect MIN-MAX: fail when the share of wins (%%) is outside\n"
                 "       any of them with --hard: every battle in the hard setting\n");
    return 2;
  }
  const Options& o = *options;
  int errors = 0;
  if (o.road || o.stage) {
    std::vector<std::string> stages = road_stages();
    if (o.stage && (*o.stage < 0 || size_t(*o.stage) >= stages.size())) {
      std::fprintf(stderr, "no road stage %d (the road has %zu)\n", *o.stage, stages.size());
      return 2;
    }
    for (size_t i = 0; i < stages.size(); ++i) {
      // When --stage and --road are given together, only the chosen stage is played, with its line
      // still headed by the id.
      if (o.stage && size_t(*o.stage) != i) continue;
      const std::string& id = stages[i];
      int level = o.level.value_or(Content::encounters().get(id).level);
      RunTally t = play_many(id, party_for(id), o, level);
      errors += t.errors;
      // No line break here: print finishes the same line.
      if (o.road) std::printf("%s: ", id.c_str());
      print(t);
      // A missed range adds one to the errors, so it fails the run even when every battle was
      // played to its end.
      if (!within(t, o, id)) ++errors;
    }
  } else {
    RunTally t = play_many(o.encounter, o.party, o, o.level.value_or(1));
    errors += t.errors;
    print(t);
    if (!within(t, o, o.encounter)) ++errors;
  }
  return errors == 0 ? 0 : 1;
}
