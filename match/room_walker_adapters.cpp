// The room walker's puzzle adapters: per puzzle id, the rules board's solving moves from the board
// as it stands, one at a time, as touches on the puzzle's own touch targets. The picture puzzles'
// adapters are here with the registry and what the others share; the other families' are in
// their own files (walker_adapters.h).
#include <algorithm>

#include "engine/device.h"
#include "engine/physics/collider.h"
#include "framework/animation/animated_transform.h"
#include "match/room_walker.h"
#include "match/walker_adapters.h"
#include "puzzles/picture/tile_rot.h"
#include "puzzles/picture/tile_rot_board.h"
#include "puzzles/picture/tile_swap.h"
#include "puzzles/picture/tile_turn.h"

// Two tiles of a swap board are tapped per swap, first to last: a lifted tile is joined by its
// partner, a tile lifted by mistake is put down. Nothing is tapped while a tile moves or a pair
// waits to swap, nor while the board holds its input (`frozen`).
std::optional<PuzzleMove> swapTilesMove(const std::vector<SwapTile>& tiles, const std::vector<SwapTilePair>& activePairs,
                                        const std::vector<std::pair<int, int>>& swaps, bool frozen) {
  const int remaining = static_cast<int>(swaps.size()) * 2;
  if (frozen || SwapTileMotion::anyMoving(tiles)) return PuzzleMove{nullptr, remaining};
  std::vector<int> lifted;
  for (const SwapTilePair& pair : activePairs) {
    const int count = (pair[0] != SwapTileMotion::NO_TILE) + (pair[1] != SwapTileMotion::NO_TILE);
    if (count == 2) return PuzzleMove{nullptr, remaining};
    for (int tile : pair) {
      if (tile != SwapTileMotion::NO_TILE) lifted.push_back(tile);
    }
  }
  auto tileObject = [&](int tile) { return tiles[static_cast<std::size_t>(tile)].gameObject; };
  const auto [a, b] = swaps.front();
  if (lifted.empty()) return PuzzleMove{tileObject(a), remaining};
  const int up = lifted.front();
  if (up == a) return PuzzleMove{tileObject(b), remaining - 1};
  if (up == b) return PuzzleMove{tileObject(a), remaining - 1};
  return PuzzleMove{tileObject(up), remaining};
}

namespace {

// Tile-swap: the board's swaps, first to last; a lifted tile is joined by its partner, a tile
// lifted by mistake is put down. Nothing is tapped while a tile moves or a pair waits to swap.
std::optional<PuzzleMove> tileSwapMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<TileSwap&>(scriptable);
  const std::vector<std::pair<int, int>> swaps = puzzle.board.solve();
  if (swaps.empty()) return std::nullopt;
  return swapTilesMove(puzzle.tiles, puzzle.activePairs, swaps, false);
}

// Tile-rotation: each tile tapped round to its authored quarter, lowest tile first, one tap at a
// time once every tile rests.
std::optional<PuzzleMove> tileRotMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<TileRot&>(scriptable);
  if (puzzle.tiles.empty() || puzzle.initialHotspots.size() != puzzle.tiles.size() ||
      puzzle.targetCurrents.size() != puzzle.tiles.size()) {
    return std::nullopt;
  }
  TileRotBoard board;
  board.initialHotspots = puzzle.initialHotspots;
  for (const auto& tile : puzzle.tiles) board.hotspots.push_back(tile->currentHotspot);
  const std::vector<int> taps = board.solve();
  int remaining = 0;
  for (int n : taps) remaining += n;
  if (remaining == 0) return std::nullopt;
  for (std::size_t i = 0; i < puzzle.tiles.size(); ++i) {
    if (!TileTurn::atRest(*puzzle.tiles[i], *puzzle.empties[i], puzzle.targetCurrents[i])) {
      return PuzzleMove{nullptr, remaining};
    }
  }
  for (std::size_t i = 0; i < taps.size(); ++i) {
    if (taps[i] > 0) return PuzzleMove{puzzle.tiles[i]->gameObject(), remaining};
  }
  return std::nullopt;
}

}  // namespace

namespace walker_adapters {

std::optional<engine::Vector2> screenPoint(const engine::Vector3& world) {
  const Room* room = engine::findObjectOfType<Room>();
  const engine::Camera* camera = room ? room->player.camera.get() : nullptr;
  if (!camera) return std::nullopt;
  const engine::Vector3 screen = camera->worldToScreenPoint(world);
  if (!(screen.z > 0.0f)) return std::nullopt;
  return engine::Vector2(screen.x, screen.y);
}

engine::Vector3 colliderCentre(const engine::GameObject& object) {
  const engine::Collider* col = object.getComponent<engine::Collider>();
  return col ? col->bounds().center : object.transform()->position();
}

std::optional<engine::Vector2> screenPointOf(const engine::GameObject& object) { return screenPoint(colliderCentre(object)); }

engine::Vector2 fingerShareFor(const engine::Vector3& world, const engine::Vector3& right, const engine::Vector3& up,
                               float scale, float upScale) {
  return {-engine::Vector3::dot(world, right) / scale, engine::Vector3::dot(world, up) / (scale * upScale)};
}

engine::Vector2 fingerPixelsFor(const engine::Vector3& world, const engine::Vector3& right, const engine::Vector3& up,
                                float scale, float upScale) {
  const engine::Vector2 share = fingerShareFor(world, right, up, scale, upScale);
  return {share.x * static_cast<float>(engine::Device::screenWidth()),
          share.y * static_cast<float>(engine::Device::screenHeight())};
}

}  // namespace walker_adapters

PuzzleAdapters::PuzzleAdapters() {
  adapters_["TileSwap"] = tileSwapMove;
  adapters_["TileRot"] = tileRotMove;
  adapters_["CombLock"] = combLockMove;
  adapters_["ArrowLock"] = arrowLockMove;
  adapters_["SeqLock"] = seqLockMove;
  adapters_["ConnButtons"] = connButtonsMove;
  adapters_["Maze"] = mazeMove;
  adapters_["KnightMove"] = knightMoveMove;
  adapters_["FillGrid"] = fillGridMove;
  adapters_["SlidePuzzle"] = slidePuzzleMove;
  adapters_["TileSlide"] = tileSlideMove;
  adapters_["ColorConn5"] = colorConnMove;
  adapters_["ColorConn6"] = colorConnMove;
  adapters_["ColorConn7"] = colorConnMove;
  adapters_["UnblockPuzzle"] = unblockPuzzleMove;
  adapters_["Dots"] = dotsWalkerMove;
  adapters_["MultiMove"] = multiMoveMove;
  adapters_["Tetromino"] = tetrominoMove;
  adapters_["Reflection"] = reflectionMove;
  adapters_["MathSwap"] = mathSwapMove;
  adapters_["DiskRot"] = diskRotMove;
  adapters_["Memory"] = memoryMove;
  adapters_["Simon"] = simonMove;
  adapters_["Jigsaw"] = jigsawMove;
  adapters_["CircleRot"] = circleRotMove;
}

PuzzleAdapters& PuzzleAdapters::instance() {
  static PuzzleAdapters adapters;
  return adapters;
}

void PuzzleAdapters::add(const PID& puzzleId, PuzzleAdapter adapter) { adapters_[puzzleId.value()] = std::move(adapter); }

const PuzzleAdapter* PuzzleAdapters::find(const PID& puzzleId) const {
  const auto at = adapters_.find(puzzleId.value());
  return at == adapters_.end() ? nullptr : &at->second;
}

std::vector<std::string> missingAdapters(const RoomCollection& collection) {
  std::vector<std::string> ids;
  for (const std::vector<PID>* list : {&collection.puzzlesIds.all, &collection.interactionsIds.all}) {
    for (const PID& id : *list) {
      if (!PuzzleAdapters::instance().find(id) && std::find(ids.begin(), ids.end(), id.value()) == ids.end()) {
        ids.push_back(id.value());
      }
    }
  }
  return ids;
}
