/*
 * Puzzle weights and interaction shares go through addCap into one map, and any GeneratorError on
 * the way abandons the partly filled map, so a caller gets the full set of caps or none.
 */
#include "generator/puzzle_counts.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/math/mathf.h"
#include "generator/stats_checks.h"

namespace {

void addCap(PuzzleCounts& caps, const PuzzleKey& key, float cap) {
  if (caps.contains(key)) throw GeneratorError("getMaxPuzzlesCount: the key " + puzzleKeyText(key) + " occurs twice");
  caps[key] = truncatedToInt(cap, "getMaxPuzzlesCount: the cap of " + puzzleKeyText(key));
}

}  // namespace

std::optional<PuzzleCounts> getMaxPuzzlesCount(const PuzzleStats& puzzleStats, int difficulty, int totalCount) {
  try {
    const PuzzleProbabilities& puzzles = difficultyEntry(puzzleStats.probabilities, difficulty, "probabilities");
    const InteractionProbabilities& interactions =
        difficultyEntry(puzzleStats.interactionProbabilities, difficulty, "interactionProbabilities");
    const float total = static_cast<float>(totalCount);
    PuzzleCounts caps;
    for (const PuzzleProbability& p : puzzles.list) {
      // Weights are percentages, and rounding up keeps a small one usable: 12.5 for 10 rooms gives
      // 1.25, so a cap of 2.
      addCap(caps, PuzzleKey{PID(p.id), p.difficulty}, std::ceil((p.value / 100.0f) * total));
    }
    for (const InteractionProbability& i : interactions.list) {
      // Shares are fractions, not percentages, and a small one can round to a cap of 0: 0.25 of 10
      // rooms is 2.5, which gives 2, while 0.05 gives 0.
      addCap(caps, PuzzleKey{PID(i.id), 0}, engine::Mathf::roundHalfEven(total * i.value));
    }
    return caps;
  } catch (const GeneratorError& error) {
    engine::logError(error.what());
    return std::nullopt;
  }
}
