// The walker's laser adapter: the board's fewest mirror steps from the mirrors' cells, the first
// one played as a drag of its mirror by the share of the screen that slides it one cell (the
// puzzle's drag turned round), then a wait while the mirror snaps onto its cell.
#include "match/walker_adapters.h"

#include "puzzles/place/reflection.h"

std::optional<PuzzleMove> reflectionMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<Reflection&>(scriptable);
  if (puzzle.placedMirrors.empty()) return std::nullopt;
  const std::optional<std::vector<ReflectionBoard::Move>> moves = puzzle.board().solve();
  if (!moves || moves->empty()) return std::nullopt;
  const int remaining = static_cast<int>(moves->size());
  if (puzzle.activeMirrorIsSelected || puzzle.snapping) return PuzzleMove{nullptr, remaining};
  const ReflectionBoard::Move& move = moves->front();
  engine::GameObject* mirror = puzzle.gridSpotsLocations[static_cast<std::size_t>(move.from)];
  const engine::Vector3 by = puzzle.gridSpotsGOs[static_cast<std::size_t>(move.to)]->transform()->position() -
                             mirror->transform()->position();
  return PuzzleMove{mirror, remaining,
                    walker_adapters::fingerShareFor(by, puzzle.transform()->right(), puzzle.transform()->forward(),
                                                    Reflection::DRAG_SCALE, Reflection::DRAG_UP_SCALE)};
}
