// The battle engine's hot paths: listing the legal commands, applying one, and copying a whole
// state (the AI's what-if engines copy it for every move it weighs).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/battle/battle.h"
#include "core/content/content.h"
#include "platform/base/rng.h"

namespace {

// A battle some turns in, with heroes and troops on both boards and cards in hand: of the
// first turns of a scripted game, the moment that offers the most options.
Battle mid_battle() {
  Content::set_data_dir(std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/fixtures/battle/data");
  Battle battle;
  if (!battle.start("skirmish", {"lin", "hua", "lu"}, 12, Json::object(), Json{{"cards", {"banner", "rally"}}})) {
    return battle;
  }
  Rng rng(3);
  Battle busiest = battle;
  size_t most = 0;
  for (int k = 0; k < 60; ++k) {
    const auto options = battle.legal_commands();
    if (options.empty()) break;
    if (options.size() > most) {
      most = options.size();
      busiest = battle;
    }
    // Prefer what fills the board, so the lists are long.
    size_t pick = static_cast<size_t>(rng.range(0, static_cast<int64_t>(options.size()) - 1));
    for (size_t i = 0; i < options.size(); ++i) {
      const std::string kind = json::str(options[i], "kind");
      if (kind == "deploy" || kind == "play") {
        pick = i;
        break;
      }
    }
    // A retreat would end the battle before it gets going.
    if (json::str(options[pick], "kind") == "retreat") continue;
    if (!battle.apply(options[pick]).ok) break;
  }
  return busiest;
}

void BM_LegalCommands(benchmark::State& state) {
  const Battle battle = mid_battle();
  state.counters["options"] = static_cast<double>(battle.legal_commands().size());
  state.counters["units"] = static_cast<double>(battle.state().units.size());
  for (auto _ : state) benchmark::DoNotOptimize(battle.legal_commands());
}
BENCHMARK(BM_LegalCommands);

void BM_ApplyOnACopy(benchmark::State& state) {
  const Battle battle = mid_battle();
  const auto options = battle.legal_commands();
  const Command& command = options.empty() ? Json::object() : options.back();
  for (auto _ : state) {
    Battle copy = battle;
    benchmark::DoNotOptimize(copy.apply(command));
  }
}
BENCHMARK(BM_ApplyOnACopy);

void BM_CopyState(benchmark::State& state) {
  const Battle battle = mid_battle();
  for (auto _ : state) {
    BattleState copy = battle.state();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyState);

}  // namespace
