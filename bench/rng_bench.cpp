/*
 * Times two small helpers apart from the game: drawing a number with a fixed-seed generator, and
 * dumping a four-key command as canonical JSON.
 */
#include <benchmark/benchmark.h>

#include "platform/base/json.h"
#include "platform/base/rng.h"

static void bm_rng_range(benchmark::State& state) {
  Rng rng(42);
  for (auto _ : state) benchmark::DoNotOptimize(rng.range(1, 20));
}
BENCHMARK(bm_rng_range);

static void bm_canonical_dump(benchmark::State& state) {
  Json cmd = {{"kind", "attack"}, {"uid", 12}, {"target", 31}, {"side", 0}};
  for (auto _ : state) benchmark::DoNotOptimize(json::canonical_dump(cmd));
}
BENCHMARK(bm_canonical_dump);
