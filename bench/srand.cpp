// Draw speed of the room's seeded generator: a room build makes thousands of draws, the generator
// tool millions.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "room/srand.h"

using CorvelUtils::Srand;

static void BM_TenMillionRangedDraws(benchmark::State& state) {
  Srand srand;
  Srand::init(srand, 42);
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < 10'000'000; ++i) sum += Srand::next(srand, 0, 1000);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TenMillionRangedDraws)->Unit(benchmark::kMillisecond);

static void BM_ShuffleThousandElements(benchmark::State& state) {
  Srand srand;
  Srand::init(srand, 42);
  const RandomRange randomRange = [&srand](int min, int max) { return Srand::next(srand, min, max); };
  std::vector<int> list(1000);
  std::iota(list.begin(), list.end(), 0);
  for (auto _ : state) {
    GenUtils::shuffle(randomRange, list);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_ShuffleThousandElements)->Unit(benchmark::kMicrosecond);
