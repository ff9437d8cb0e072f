#pragma once
// The match server's one source of drawn decisions (seeds, room trees, friendly codes, shield
// frames). Seeded from the command line, so a run can be repeated draw for draw; the engine of
// std::mt19937_64 is fixed by the standard and the range reduction is our own, so the sequence
// is the same with every standard library.
#include <cstdint>
#include <random>

class MatchRandom {
 public:
  explicit MatchRandom(std::uint64_t seed) : engine_(seed) {}

  // An integer from min inclusive to max exclusive; min when the range is empty.
  std::int64_t range(std::int64_t min, std::int64_t max);

 private:
  std::mt19937_64 engine_;
};
