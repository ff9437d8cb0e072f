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
  const int remaining = static_cast<int>(swaps.size()) * 2;
  if (swaps.empty()) return std::nullopt;
  if (puzzle.freezeInput || SwapTileMotion::anyMoving(puzzle.tiles)) return PuzzleMove{nullptr, remaining};
  std::vector<int> lifted;
  for (const SwapTilePair& pair : puzzle.activePairs) {
    const int count = (pair[0] != SwapTileMotion::NO_TILE) + (pair[1] != SwapTileMotion::NO_TILE);
    if (count == 2) return PuzzleMove{nullptr, remaining};
    for (int cell : pair) {
      if (cell != SwapTileMotion::NO_TILE) lifted.push_back(cell);
    }
  }
  auto tileObject = [&](int cell) { return puzzle.tiles[static_cast<std::size_t>(cell)].gameObject; };
  const auto [a, b] = swaps.front();
  if (lifted.empty()) return PuzzleMove{tileObject(a), remaining};
  const int up = lifted.front();
  if (up == a) return PuzzleMove{tileObject(b), remaining - 1};
  if (up == b) return PuzzleMove{tileObject(a), remaining - 1};
  return PuzzleMove{tileObject(up), remaining};
}
