// The walker's jigsaw adapter: each loose piece in turn, pressed on its holder, held there until
// its pick-up turn has ended, then carried to its place's screen point and let go there. A piece
// still flying back, or hidden while the puzzle is out of focus, is waited for.
#include "match/walker_adapters.h"

#include <algorithm>

#include "match/room_walker.h"
#include "puzzles/picture/jigsaw.h"

std::optional<PuzzleMove> jigsawMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<Jigsaw&>(scriptable);
  if (puzzle.tiles.empty() || puzzle.boardStates.size() != puzzle.tiles.size()) return std::nullopt;
  const auto loose = [](const JigsawTile& tile) { return !tile.assigned; };
  const int remaining = static_cast<int>(std::count_if(puzzle.tiles.begin(), puzzle.tiles.end(), loose));
  if (remaining == 0) return std::nullopt;
  if (puzzle.activeTile >= 0) return PuzzleMove{nullptr, remaining};
  const auto next = std::find_if(puzzle.tiles.begin(), puzzle.tiles.end(), loose);
  const JigsawTile& tile = *next;
  if (!tile.gameObject->activeInHierarchy() || tile.posTween || tile.rotTween || tile.scaTween) {
    return PuzzleMove{nullptr, remaining};
  }
  const auto index = static_cast<std::size_t>(next - puzzle.tiles.begin());
  const std::optional<engine::Vector2> press = walker_adapters::screenPointOf(*tile.gameObject);
  const std::optional<engine::Vector2> home = walker_adapters::screenPoint(puzzle.empties[index]->transform()->position());
  if (!press || !home) return std::nullopt;
  PuzzleMove move{tile.gameObject.get(), remaining};
  move.pressAt = *press;
  // Two legs on the spot outlast the pick-up turn (0.2 s).
  move.path = {*press, *press, *home};
  return move;
}
