// The walker's block-sliding adapter: the board's fewest moves from the blocks' first cells, the
// first one played as a drag of its block by the share of the screen that slides it onto its
// target cell (the puzzle's drag turned round). It waits while a block settles or the main block
// leaves; a drag that falls short or long is corrected by the next step.
#include "match/walker_adapters.h"

#include "puzzles/place/unblock_puzzle.h"

std::optional<PuzzleMove> unblockPuzzleMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<UnblockPuzzle&>(scriptable);
  if (puzzle.tiles.empty()) return std::nullopt;
  UnblockLayout layout;
  for (const UnblockPuzzle::UnblockTile& tile : puzzle.tiles) {
    const bool vertical = tile.orientation == UnblockPuzzle::VERTICAL;
    const int kind = tile.mainPiece    ? UnblockBoard::MAIN
                     : tile.size == 2 ? (vertical ? UnblockBoard::COLUMN2 : UnblockBoard::ROW2)
                                      : (vertical ? UnblockBoard::COLUMN3 : UnblockBoard::ROW3);
    layout.push_back(static_cast<std::uint8_t>(tile.index));
    layout.push_back(static_cast<std::uint8_t>(kind));
  }
  const std::optional<UnblockBoard> board = UnblockBoard::fromLayout(layout);
  const std::optional<std::vector<UnblockBoard::Move>> moves = board ? board->solve() : std::nullopt;
  if (!moves || moves->empty()) return std::nullopt;
  const int remaining = static_cast<int>(moves->size());
  if (puzzle.activeTile >= 0 || puzzle.snappingPoint || puzzle.finishAnimation) return PuzzleMove{nullptr, remaining};
  const UnblockBoard::Move& move = moves->front();
  engine::GameObject* block = puzzle.tiles[static_cast<std::size_t>(move.block)].gameObject;
  const engine::Vector3 by = puzzle.cellCentre(move.firstCell) - block->transform()->position();
  const float right = engine::Vector3::dot(by, puzzle.transform()->right());
  const float forward = engine::Vector3::dot(by, puzzle.transform()->forward());
  return PuzzleMove{block, remaining,
                    engine::Vector2(-right / UnblockPuzzle::DRAG_SCALE,
                                    forward / (UnblockPuzzle::DRAG_SCALE * UnblockPuzzle::DRAG_UP_SCALE))};
}
