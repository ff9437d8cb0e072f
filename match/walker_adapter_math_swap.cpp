// The walker's arithmetic-grid adapter: the fewest swaps from the numbers the cells show now,
// tapped as the tile-swap's are (a lifted tile is joined by its partner, a tile lifted by mistake
// is put down). Nothing is tapped while a tile moves or a pair waits to swap, nor once the coming
// swap solves the grid (the grid then takes no touch).
#include "match/walker_adapters.h"

#include "puzzles/picture/math_swap.h"

std::optional<PuzzleMove> mathSwapMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<MathSwap&>(scriptable);
  if (puzzle.currentSet.empty() || puzzle.finished) return std::nullopt;
  const std::vector<std::pair<int, int>> swaps = MathSwapBoard::solve(puzzle.currentSet, puzzle.cellValues());
  if (swaps.empty()) return std::nullopt;
  return swapTilesMove(puzzle.tiles, puzzle.activePairs, swaps, puzzle.freezeInput);
}
