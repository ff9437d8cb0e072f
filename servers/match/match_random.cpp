#include "servers/match/match_random.h"

std::int64_t MatchRandom::range(std::int64_t min, std::int64_t max) {
  if (max <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
  // Draws above the largest multiple of the span are redrawn, so every value is equally likely.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + draw % span);
}
