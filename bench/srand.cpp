// Draw speed of the room's seeded generator: a room build makes thousands of draws, the generator
// tool millions. The baseline is the bare subtractive step written here (the 55-entry lagged
// subtraction, branch-free), which gives the same raw values; "ratio" is next(0, 1000) over it.
// Goal: at most 1.3x the bare step.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

#include "bench/paired_rounds.h"
#include "room/srand.h"

using CorvelUtils::Srand;

namespace {

constexpr int DRAWS = 10'000'000;

// The generator's raw step with nothing around it.
struct BareStep {
  std::array<std::int32_t, 56> a;
  std::int32_t inext;
  std::int32_t inextp;

  explicit BareStep(const Srand& s) : a(s.seedArray), inext(s.inext), inextp(s.inextp) {}

  std::int32_t next() {
    inext = inext == 55 ? 1 : inext + 1;
    inextp = inextp == 55 ? 1 : inextp + 1;
    auto r = static_cast<std::uint32_t>(a[inext]) - static_cast<std::uint32_t>(a[inextp]);
    r -= r == 2147483647u;
    r += (0u - (r >> 31)) & 2147483647u;
    a[inext] = static_cast<std::int32_t>(r);
    return static_cast<std::int32_t>(r);
  }
};

Srand seeded(int seed) {
  Srand s;
  Srand::init(s, seed);
  return s;
}

}  // namespace

static void BM_RangedDrawsBesideTheBareStep(benchmark::State& state) {
  {
    // The baseline only counts if it is the same generator.
    Srand s = seeded(42);
    BareStep bare(s);
    for (int i = 0; i < 1'000'000; ++i) {
      if (Srand::next(s) != bare.next()) {
        state.SkipWithError("the bare step gives other values");
        return;
      }
    }
  }
  Srand srand = seeded(42);
  BareStep bare(seeded(42));
  bench_support::pairedRounds(
      state,
      [&srand] {
        std::int64_t sum = 0;
        for (int i = 0; i < DRAWS; ++i) sum += Srand::next(srand, 0, 1000);
        benchmark::DoNotOptimize(sum);
      },
      [&bare] {
        std::int64_t sum = 0;
        for (int i = 0; i < DRAWS; ++i) sum += bare.next();
        benchmark::DoNotOptimize(sum);
      },
      1e9, DRAWS, "ns");
}
BENCHMARK(BM_RangedDrawsBesideTheBareStep)->Iterations(21)->Unit(benchmark::kMillisecond);

static void BM_ShuffleThousandElements(benchmark::State& state) {
  Srand srand = seeded(42);
  const RandomRange randomRange = [&srand](int min, int max) { return Srand::next(srand, min, max); };
  std::vector<int> list(1000);
  std::iota(list.begin(), list.end(), 0);
  for (auto _ : state) {
    GenUtils::shuffle(randomRange, list);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_ShuffleThousandElements)->Unit(benchmark::kMicrosecond);
