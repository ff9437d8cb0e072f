/*
 * Draws obstacle groups from a shuffled queue of tiles and keeps those that leave the free tiles
 * connected. generateBoard marks a group, has boardIsFullyConnected flood the board, and clears
 * the marks if that fails. The test takes its starting tile from the same queue, so every test
 * also shifts which tile is drawn next. The Board is const throughout, yet its marks can be set
 * because copies share one grid.
 */
#include "puzzles/place/sets_creation.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/log.h"

ENGINE_DEFINE_COMPONENT(SetsCreation)

int SetsCreation::TileGrid::getLength(int dimension) const {
  if (dimension == 0) return static_cast<int>(columns_->size());
  return columns_->empty() ? 0 : static_cast<int>(columns_->front().size());
}

SetsCreation::Tile SetsCreation::createNewTile(int x, int y, int index) { return Tile{x, y, index, false}; }

SetsCreation::Board SetsCreation::createNewBoard(int width, int height) {
  Board board{width, height, TileGrid(width, height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) board.tiles[x][y] = createNewTile(x, y, y * width + x);
  }
  return board;
}

SetsCreation::Tile SetsCreation::getRandomTile(std::deque<Tile>& tileQueue) {
  const Tile tile = tileQueue.front();
  tileQueue.pop_front();
  tileQueue.push_back(tile);
  return tile;
}

// With height 6, row 1 maps to row 4. With an odd height the middle row maps to itself, which
// generateBoard has to notice.
SetsCreation::Tile SetsCreation::getVerticalMirroredTile(const Tile& tile) const {
  return createNewTile(tile.x, height - 1 - tile.y, -1);
}

SetsCreation::Tile SetsCreation::getHorizontalMirroredTile(const Tile& tile) const {
  return createNewTile(width - 1 - tile.x, tile.y, -1);
}

// Tiles passed over go to the tail like the one returned. The loop ends only if the queue holds a
// free tile.
SetsCreation::Tile SetsCreation::takeFreeTile(const Board& board) {
  Tile tile = getRandomTile(shuffledTiles);
  while (board.tiles[tile.x][tile.y].obstacle) tile = getRandomTile(shuffledTiles);
  return tile;
}

void SetsCreation::generateBoard() {
  // A negative count asks for no obstacles. With no free tile to start the connectivity test
  // from, the walk through the queue would never end: such settings make no board.
  const int wanted = std::max(obstacleCount, 0);
  // The product is taken in 64 bits so that large sides cannot overflow. A 6 x 6 board accepts at
  // most 35 obstacles.
  if (width < 1 || height < 1 ||
      wanted >= static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height)) {
    engine::logError("SetsCreation: no board of width " + std::to_string(width) + " and height " +
                     std::to_string(height) + " with " + std::to_string(obstacleCount) +
                     " obstacles: both sides must be at least 1 and a tile must stay free");
    return;
  }

  const Board board = createNewBoard(width, height);
  std::vector<Tile> tiles = flattenArray(board.tiles.columns());
  shuffleArray(tiles, seed);
  shuffledTiles = std::deque<Tile>(tiles.begin(), tiles.end());

  int placed = 0;
  int attempts = 0;
  // Both kinds of attempt raise the one counter, so each limit is read as "at least": groups too
  // large for the count may carry it past the limit of tested groups.
  while (placed < wanted) {
    // Kept groups are closed under the active mirrors, so the partners of a free tile are free as
    // well and candidateCount counts no tile twice.
    std::vector<Tile> group{takeFreeTile(board)};
    int candidateCount = placed + 1;
    if (verticalSymmetry) {
      const Tile mirror = getVerticalMirroredTile(group.front());
      if (mirror != group.front()) {
        group.push_back(mirror);
        candidateCount = placed + 2;
      }
    }
    if (horizontalSymmetry) {
      std::vector<Tile> mirrors;
      // Runs over the vertical partner too: on a 6 x 6 board with both mirrors, (1, 2) brings (1,
      // 3), (4, 2) and (4, 3). The partners are collected apart because growing group would
      // invalidate the loop.
      for (const Tile& tile : group) {
        const Tile mirror = getHorizontalMirroredTile(tile);
        if (mirror != tile) {
          mirrors.push_back(mirror);
          ++candidateCount;
        }
      }
      group.insert(group.end(), mirrors.begin(), mirrors.end());
    }

    if (candidateCount > wanted) {
      if (++attempts >= MAX_ATTEMPTS) break;
      continue;
    }
    for (const Tile& tile : group) board.tiles[tile.x][tile.y].obstacle = true;
    if (boardIsFullyConnected(board, candidateCount)) {
      placed = candidateCount;
    } else {
      for (const Tile& tile : group) board.tiles[tile.x][tile.y].obstacle = false;
    }
    // At most 12 groups are tested, so without symmetry a board gets at most 12 obstacles. A board
    // that falls short of the count is still drawn.
    if (++attempts >= MAX_TESTED_ATTEMPTS) break;
  }
  createBoardVisualization(board);
}

// Breadth-first flood from one free tile. obstacleCount must be the number of tiles marked now,
// including the group on trial.
bool SetsCreation::boardIsFullyConnected(const Board& board, int obstacleCount) {
  const Tile start = takeFreeTile(board);
  engine::log("Random tile: " + std::to_string(start.x) + ", " + std::to_string(start.y));

  const auto cell = [&](int x, int y) { return static_cast<std::size_t>(y) * board.width + x; };
  std::vector<bool> visited(static_cast<std::size_t>(board.width) * board.height, false);
  visited[cell(start.x, start.y)] = true;
  std::int64_t reached = 1;
  std::deque<std::pair<int, int>> queue{{start.x, start.y}};
  constexpr std::pair<int, int> NEIGHBOURS[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    for (const auto& [dx, dy] : NEIGHBOURS) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= board.width || ny >= board.height) continue;
      if (visited[cell(nx, ny)] || board.tiles[nx][ny].obstacle) continue;
      // Marked when queued, not when taken, so a tile with several reached neighbours is counted
      // once.
      visited[cell(nx, ny)] = true;
      queue.emplace_back(nx, ny);
      ++reached;
    }
  }
  // A 6 x 6 board with 8 obstacles passes only if 28 tiles were reached.
  return reached == static_cast<std::int64_t>(board.width) * board.height - obstacleCount;
}
