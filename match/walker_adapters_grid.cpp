// The room walker's adapters of the grid boards: the maze, the knight-move board, fill-the-grid
// and connect-the-colours.
#include <algorithm>

#include "match/walker_adapters.h"
#include "puzzles/grid/color_conn.h"
#include "puzzles/grid/fill_grid.h"
#include "puzzles/grid/knight_move.h"
#include "puzzles/grid/maze.h"

namespace {

// The maze turns a finger's move (dx, dy) into 0.75 * (-dx * right + 0.77 * dy * up).
constexpr float kTokenDragScale = 0.75f;
constexpr float kTokenDragUpScale = 0.77f;
// Closer than this to a point, the token stands on it.
constexpr float kOnPoint = 0.0005f;

}  // namespace

// One drag of the token from where it stands through the network points of the way to the goal,
// the finger moving as far on the screen as the token must go. Nothing is touched while the token
// settles into a turn.
std::optional<PuzzleMove> mazeMove(SegScriptable& scriptable) {
  auto& maze = dynamic_cast<Maze&>(scriptable);
  if (maze.finished) return std::nullopt;
  const int points = static_cast<int>(maze.empties.size());
  if (maze.board.currentSet.empty() || !maze.rawToken || maze.iClosest < 0 || maze.iClosest >= points) {
    return std::nullopt;
  }
  engine::Transform* token = maze.rawToken->transform();
  const engine::Vector3 closest = maze.empties[static_cast<std::size_t>(maze.iClosest)]->transform()->position();
  const float off = engine::Vector3::distance(token->position(), closest);
  if (maze.tokenActive || (off > 0.0f && off < Maze::TOKEN_FINISH_DISTANCE && maze.board.isTurn(maze.iClosest))) {
    return PuzzleMove{nullptr, 1};
  }
  // The way from the point the token is at (or nearest to) as the board's own search finds it.
  MazeBoard from = maze.board;
  from.currentSet.back()[0] = maze.iClosest;
  std::vector<int> way = from.solve();
  if (way.empty()) return std::nullopt;
  if (off < kOnPoint) way.erase(way.begin());
  if (way.empty()) return std::nullopt;
  const std::optional<engine::Vector2> pressed = walker_adapters::screenPointOf(*maze.rawToken);
  if (!pressed) return std::nullopt;
  const engine::Transform& frame = *maze.transform();
  PuzzleMove move{maze.rawToken, 1};
  engine::Vector2 finger = *pressed;
  engine::Vector3 at = token->position();
  for (int point : way) {
    if (point < 0 || point >= points) return std::nullopt;
    const engine::Vector3 next = maze.empties[static_cast<std::size_t>(point)]->transform()->position();
    finger = finger + walker_adapters::fingerPixelsFor(next - at, frame.right(), frame.up(), kTokenDragScale,
                                                       kTokenDragUpScale);
    move.path.push_back(finger);
    at = next;
  }
  return move;
}

// A tap on each marker of the board's taps, once the knight stands and its markers show.
std::optional<PuzzleMove> knightMoveMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<KnightMove&>(scriptable);
  if (puzzle.finished) return std::nullopt;
  if (puzzle.tiles.empty() || puzzle.board.finished) return std::nullopt;
  const std::vector<int> taps = puzzle.board.solve();
  if (taps.empty()) return std::nullopt;
  const int remaining = static_cast<int>(taps.size());
  if (puzzle.activeHitTile || !puzzle.clickablesShown) return PuzzleMove{nullptr, remaining};
  const engine::Vector2Int cell = puzzle.board.coordinates(taps.front());
  for (const KnightMoveTile& tile : puzzle.tiles) {
    if (tile.type == KnightTileType::Clickable && tile.coordinates == cell && tile.gameObject) {
      return PuzzleMove{tile.gameObject, remaining};
    }
  }
  return std::nullopt;
}

// One stroke: pressed on the solution's first cell, moved through each next cell's touch box.
// Nothing is touched while a tile flips or a stroke is under way.
std::optional<PuzzleMove> fillGridMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<FillGrid&>(scriptable);
  if (puzzle.finished) return std::nullopt;
  if (puzzle.board.boardStates.empty() || !puzzle.board.hasDark()) return std::nullopt;
  if (puzzle.board.activeIndex != -1) return PuzzleMove{nullptr, 1};
  for (const engine::Ref<AnimatedTransform>& tile : puzzle.rawTiles) {
    if (tile && tile->current != 0.0f && tile->current != FillGrid::FLIP_LIT) return PuzzleMove{nullptr, 1};
  }
  const std::vector<int> stroke = puzzle.board.solve();
  const int cells = static_cast<int>(puzzle.rawColliderObjects.size());
  if (stroke.empty()) return std::nullopt;
  for (int cell : stroke) {
    if (cell < 0 || cell >= cells || !puzzle.rawColliderObjects[static_cast<std::size_t>(cell)]) return std::nullopt;
  }
  PuzzleMove move{puzzle.rawColliderObjects[static_cast<std::size_t>(stroke.front())], 1};
  for (std::size_t i = 1; i < stroke.size(); ++i) {
    const std::optional<engine::Vector2> at =
        walker_adapters::screenPointOf(*puzzle.rawColliderObjects[static_cast<std::size_t>(stroke[i])]);
    if (!at) return std::nullopt;
    move.path.push_back(*at);
  }
  return move;
}

// Per pair of the solution not yet joined along its path, one drag: down on its first endpoint,
// hopping onto each next cell's touch box, up on the last. Nothing is touched while a tile flips.
std::optional<PuzzleMove> colorConnMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<ColorConn&>(scriptable);
  if (puzzle.finished) return std::nullopt;
  const std::vector<ColorConnMove> touches = puzzle.solveMoves();
  const int tiles = static_cast<int>(puzzle.board.size());
  const auto tileAt = [&](int id) -> const CC_Tile* {
    return id >= 0 && id < tiles ? &puzzle.board[static_cast<std::size_t>(id)] : nullptr;
  };
  // The pairs' strokes, first to last, each with whether its path already shows its colour.
  std::vector<std::vector<int>> strokes;
  std::vector<int> open;
  for (const ColorConnMove& touch : touches) {
    if (touch.event == ScriptableEvent::TouchDown) strokes.emplace_back();
    if (strokes.empty() || !tileAt(touch.tile)) return std::nullopt;
    if (touch.event != ScriptableEvent::TouchUp) strokes.back().push_back(touch.tile);
  }
  for (std::size_t s = 0; s < strokes.size(); ++s) {
    const CC_TileColor color = tileAt(strokes[s].front())->color;
    const bool joined = std::all_of(strokes[s].begin(), strokes[s].end(), [&](int id) { return tileAt(id)->color == color; });
    if (!joined) open.push_back(static_cast<int>(s));
  }
  if (open.empty()) return std::nullopt;
  const int remaining = static_cast<int>(open.size());
  if (puzzle.play.lastDragTile != ColorConnPlay::NO_TILE) return PuzzleMove{nullptr, remaining};
  for (const CC_Tile& tile : puzzle.board) {
    if (tile.anim && tile.anim->current != tile.targetCurrent) return PuzzleMove{nullptr, remaining};
  }
  const std::vector<int>& stroke = strokes[static_cast<std::size_t>(open.front())];
  const CC_Tile& first = *tileAt(stroke.front());
  if (!first.colliderObject) return std::nullopt;
  PuzzleMove move{first.colliderObject, remaining};
  move.hop = true;
  for (std::size_t i = 1; i < stroke.size(); ++i) {
    const CC_Tile& tile = *tileAt(stroke[i]);
    const std::optional<engine::Vector2> at = tile.colliderObject ? walker_adapters::screenPointOf(*tile.colliderObject)
                                                                  : std::nullopt;
    if (!at) return std::nullopt;
    move.path.push_back(*at);
  }
  return move;
}
