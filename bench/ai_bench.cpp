// One AI decision in a mid-battle state, and a whole greedy-against-greedy battle.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/ai/ai.h"
#include "core/battle/battle.h"
#include "core/content/content.h"

namespace {

// One fixture folder for both benchmarks, found from the source root the build defines, so the
// working directory does not matter.
const std::filesystem::path FIXTURES = std::filesystem::path(CORVALEN_BENCH_SOURCE_ROOT) / "tests/fixtures/battle/data";

Battle mid_battle() {
  Content::set_data_dir(FIXTURES);
  Battle battle;
  (void)battle.start("skirmish", {"lin", "hua", "lu"}, 7);
  Rng rng(7);
  // Up to 25 greedy commands from fixed seeds bring the battle to its middle; the loop stops early
  // if the battle ends first.
  for (int step = 0; step < 25 && battle.state().phase != "over"; ++step)
    (void)battle.apply(Ai::choose(battle, "greedy", rng));
  return battle;
}

void bm_ai_decision(benchmark::State& state) {
  Battle battle = mid_battle();
  // The generator carries on from one iteration to the next, while no command is applied here to
  // the battle built before timing.
  Rng rng(1);
  for (auto _ : state) benchmark::DoNotOptimize(Ai::choose(battle, "greedy", rng));
}
BENCHMARK(bm_ai_decision)->Unit(benchmark::kMillisecond);

void bm_greedy_battle(benchmark::State& state) {
  Content::set_data_dir(FIXTURES);
  int64_t seed = 1;
  for (auto _ : state) {
    Battle battle;
    (void)battle.start("skirmish", {"lin", "hua", "lu"}, seed++);
    // The start call has already raised seed, so the first battle starts with 1 and b with 2,
    // while a draws from seed 1 in each battle.
    Rng a{1}, b{uint64_t(seed)};
    // The cap of 3000 commands ends a battle that never reaches "over".
    for (int step = 0; step < 3000 && battle.state().phase != "over"; ++step)
      (void)battle.apply(Ai::choose(battle, "greedy", battle.state().active == 0 ? a : b));
  }
}
BENCHMARK(bm_greedy_battle)->Unit(benchmark::kMillisecond);

}  // namespace
