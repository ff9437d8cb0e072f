// The walker's tetromino adapter: a packing of the free cells by the pieces still on their holders
// (the pieces on the board stay where they stand), its first piece dragged from its holder until
// its anchor stands over its target cell, where the drop places it. When the pieces on the board
// leave no packing, one of them is dragged off the board, which sends it home. It waits while a
// piece is in hand or any tween runs.
#include <algorithm>

#include "engine/device.h"
#include "engine/render/camera.h"
#include "match/walker_adapters.h"
#include "puzzles/place/tetromino.h"

namespace {

// The share of the screen at each edge that a press keeps clear of.
constexpr float kEdge = 0.02f;

// Where the finger must be to hold the lifted piece with its anchor over `cell`: the piece
// follows the finger on its lifted plane, its anchor offset by its first child (at full size).
engine::Vector3 tetrominoDropPoint(const Tetris& puzzle, const Tetromino& piece, int cell) {
  engine::Transform* t = piece.gameObject->transform();
  const float scale = t->localScale().x != 0.0f ? t->localScale().x : 1.0f;
  const engine::Vector3 anchorOffset =
      t->childCount() > 0 ? (t->getChild(0)->position() - t->position()) * (1.0f / scale) : engine::Vector3::zero;
  return puzzle.empties[static_cast<std::size_t>(cell)]->transform()->position() - anchorOffset +
         engine::Vector3::forward * Tetris::TETROMINO_LIFT_DISTANCE;
}

}  // namespace

std::optional<PuzzleMove> tetrominoMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<Tetris&>(scriptable);
  if (!puzzle.tetrominoSet || puzzle.finished) return std::nullopt;
  // The level's pieces in order are the pieces in play.
  std::vector<std::pair<int, int>> kinds;
  const std::vector<int>& level = *puzzle.tetrominoSet;
  for (std::size_t p = 0; p + 1 < level.size(); p += 2) {
    if (level[p] >= 0) kinds.emplace_back(level[p], level[p + 1]);
  }
  if (kinds.size() != puzzle.tetrominoes.size()) return std::nullopt;
  std::vector<int> left;
  std::vector<std::size_t> unplaced;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (puzzle.tetrominoes[i].assigned) continue;
    left.push_back(kinds[i].first);
    left.push_back(kinds[i].second);
    unplaced.push_back(i);
  }
  for (std::size_t c = 0; c < puzzle.boardStates.size(); ++c) {
    if (!puzzle.boardStates[c]) continue;
    left.push_back(-1);
    left.push_back(static_cast<int>(c));
  }
  if (unplaced.empty()) return std::nullopt;
  const int remaining = static_cast<int>(unplaced.size());
  bool moving = puzzle.activePiece != nullptr;
  for (const Tetromino& piece : puzzle.tetrominoes) moving = moving || piece.posTween || piece.scaTween;
  if (moving) return PuzzleMove{nullptr, remaining};

  const Room* room = engine::findObjectOfType<Room>();
  const engine::Camera* camera = room ? room->player.camera.get() : nullptr;
  if (!camera) return std::nullopt;
  const auto screen = [camera](const engine::Vector3& world) -> std::optional<engine::Vector2> {
    const engine::Vector3 at = camera->worldToScreenPoint(world);
    if (!(at.z > 0.0f)) return std::nullopt;
    return engine::Vector2(at.x, at.y);
  };
  const std::optional<std::vector<int>> packing = TetrominoBoard::solve(left, puzzle.width, puzzle.height);
  if (!packing || packing->empty()) {
    // No packing with the pieces on the board: the first of them goes home, dropped on its holder.
    for (std::size_t h = 0; h < puzzle.tetrominoes.size(); ++h) {
      const Tetromino& piece = puzzle.tetrominoes[h];
      if (!piece.assigned || h >= puzzle.holders.size()) continue;
      const std::optional<engine::Vector2> home = screen(puzzle.holders[h]->transform()->position());
      if (!home) return std::nullopt;
      PuzzleMove move{piece.gameObject, remaining};
      move.path.push_back(*home);
      return move;
    }
    return std::nullopt;
  }
  const Tetromino& piece = puzzle.tetrominoes[unplaced.front()];
  const std::optional<engine::Vector2> drop = screen(tetrominoDropPoint(puzzle, piece, packing->front()));
  if (!drop) return std::nullopt;
  // Small on their holders, pieces can reach over each other's and over the board's: pressed on
  // the cube of the piece, well inside the screen, farthest on screen from every other piece's
  // cubes, the touch picks this piece.
  const engine::Vector2 screenSize(static_cast<float>(engine::Device::screenWidth()),
                                   static_cast<float>(engine::Device::screenHeight()));
  engine::GameObject* grip = piece.gameObject;
  float clearest = -1.0f;
  engine::Transform* own = piece.gameObject->transform();
  for (int c = 0; c < own->childCount(); ++c) {
    const std::optional<engine::Vector2> at = screen(own->getChild(c)->position());
    if (!at || at->x < kEdge * screenSize.x || at->x > (1.0f - kEdge) * screenSize.x || at->y < kEdge * screenSize.y ||
        at->y > (1.0f - kEdge) * screenSize.y) {
      continue;
    }
    float nearest = 1e30f;
    for (const Tetromino& otherPiece : puzzle.tetrominoes) {
      engine::Transform* other = otherPiece.gameObject->transform();
      if (other == own) continue;
      for (int k = 0; k < other->childCount(); ++k) {
        if (const std::optional<engine::Vector2> there = screen(other->getChild(k)->position())) {
          nearest = std::min(nearest, (*there - *at).magnitude());
        }
      }
    }
    if (nearest > clearest) {
      clearest = nearest;
      grip = own->getChild(c)->gameObject();
    }
  }
  PuzzleMove move{grip, remaining};
  move.path.push_back(*drop);
  return move;
}
