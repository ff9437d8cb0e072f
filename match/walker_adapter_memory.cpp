// The walker's memory adapter: the board's touches block by block, one at a time once every flip
// rests (a tile turning edge-on could let the touch pass it by).
#include "match/walker_adapters.h"

#include <algorithm>

#include "puzzles/picture/memory.h"

std::optional<PuzzleMove> memoryMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<Memory&>(scriptable);
  if (puzzle.memoryTiles.empty()) return std::nullopt;
  const std::vector<int> touches = puzzle.solve();
  if (touches.empty()) return std::nullopt;
  const int remaining = static_cast<int>(touches.size());
  const bool flipping = std::any_of(puzzle.memoryTiles.begin(), puzzle.memoryTiles.end(), [&](const Memory::MemoryTile& tile) {
    const auto t = static_cast<std::size_t>(tile.index);
    const float rest = puzzle.board.flipped[t] || puzzle.board.matched[t] ? Memory::FACE_UP : 0.0f;
    return tile.anim->current != rest;
  });
  if (flipping) return PuzzleMove{nullptr, remaining};
  return PuzzleMove{puzzle.tiles[static_cast<std::size_t>(touches.front())]->gameObject(), remaining};
}
