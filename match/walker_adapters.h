#pragma once
// The room walker's puzzle adapters, one per puzzle id, each in the file of its family: the
// locks (walker_adapters_locks.cpp), the grid boards (walker_adapters_grid.cpp) and the sliding
// boards (walker_adapters_sliding.cpp); PuzzleAdapters (room_walker_adapters.cpp) registers them.
//
// An adapter reads the puzzle's board as it stands, asks its rules for the solution from there and
// names the first move as a touch on one of the puzzle's own touch targets, with the moves left;
// while the puzzle's pieces still move it names a move with no target (wait), and once the board
// is solved it names none.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/game_object.h"
#include "match/room_walker.h"
#include "puzzles/picture/swap_tile.h"

// The next tap of a swap board played by `swaps` (the tile-swap and the arithmetic grid).
std::optional<PuzzleMove> swapTilesMove(const std::vector<SwapTile>& tiles, const std::vector<SwapTilePair>& activePairs,
                                        const std::vector<std::pair<int, int>>& swaps, bool frozen);

// The ids of the theme's puzzles and interactions that have no adapter, in list order.
std::vector<std::string> missingAdapters(const RoomCollection& collection);

std::optional<PuzzleMove> arrowLockMove(SegScriptable& puzzle);
std::optional<PuzzleMove> seqLockMove(SegScriptable& puzzle);
std::optional<PuzzleMove> connButtonsMove(SegScriptable& puzzle);

std::optional<PuzzleMove> mazeMove(SegScriptable& puzzle);
std::optional<PuzzleMove> knightMoveMove(SegScriptable& puzzle);
std::optional<PuzzleMove> fillGridMove(SegScriptable& puzzle);
std::optional<PuzzleMove> colorConnMove(SegScriptable& puzzle);

std::optional<PuzzleMove> slidePuzzleMove(SegScriptable& puzzle);
std::optional<PuzzleMove> tileSlideMove(SegScriptable& puzzle);

// In files of their own: the block-sliding puzzle and the colour chains.
std::optional<PuzzleMove> unblockPuzzleMove(SegScriptable& puzzle);
std::optional<PuzzleMove> dotsWalkerMove(SegScriptable& puzzle);
std::optional<PuzzleMove> multiMoveMove(SegScriptable& puzzle);
std::optional<PuzzleMove> tetrominoMove(SegScriptable& puzzle);
std::optional<PuzzleMove> reflectionMove(SegScriptable& puzzle);
std::optional<PuzzleMove> mathSwapMove(SegScriptable& puzzle);
std::optional<PuzzleMove> diskRotMove(SegScriptable& puzzle);
std::optional<PuzzleMove> memoryMove(SegScriptable& puzzle);
std::optional<PuzzleMove> simonMove(SegScriptable& puzzle);
std::optional<PuzzleMove> jigsawMove(SegScriptable& puzzle);
std::optional<PuzzleMove> circleRotMove(SegScriptable& puzzle);
std::optional<PuzzleMove> combLockMove(SegScriptable& puzzle);

namespace walker_adapters {

// Where the room's camera shows a world point, in pixels; none behind the camera or without a
// room.
std::optional<engine::Vector2> screenPoint(const engine::Vector3& world);
// The middle of the object's collider (its position without one) as the room's camera shows it.
std::optional<engine::Vector2> screenPointOf(const engine::GameObject& object);
engine::Vector3 colliderCentre(const engine::GameObject& object);

// The finger's movement, as shares of the screen's width and height, that moves a piece by
// `world` on a puzzle that turns a finger's move (dx, dy) into `scale` * (-dx * right +
// `upScale` * dy * up) of world movement.
engine::Vector2 fingerShareFor(const engine::Vector3& world, const engine::Vector3& right, const engine::Vector3& up,
                               float scale, float upScale);
// The same in pixels.
engine::Vector2 fingerPixelsFor(const engine::Vector3& world, const engine::Vector3& right, const engine::Vector3& up,
                                float scale, float upScale);

}  // namespace walker_adapters
