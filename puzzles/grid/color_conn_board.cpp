// One attempt of the connect-the-colours generator from holes to the encoded level, and the
// loop that repeats attempts until one gives a level.
#include "puzzles/grid/color_conn_board.h"

#include <algorithm>

#include "engine/log.h"

namespace {

using Cell = ColorConnBoard::Cell;

// Each cell tries the cell below and the one to its right.
constexpr int kMaxConnections = 2 * ColorConnBoard::kMaxCells;
// An odd cell has an arrow from the source and up to four to its neighbours, an even cell one to
// the sink; every arrow has a twin.
constexpr int kMaxArrows = 2 * 5 * ColorConnBoard::kMaxCells;

constexpr int kFindSnakesCalls = 100;
constexpr int kSplitPasses = 16;
constexpr int kSplitTries = 32;

int colorsForSize(int size) {
  if (size == 5) return 3;
  if (size == 7) return 7;
  return 4;
}

}  // namespace

// The arenas get their full size here, because raw pointers run between their records and a later
// reallocation would leave those dangling. The two extra nodes are the source and the sink.
ColorConnBoard::ColorConnBoard() : nodes_(kMaxCells + 2), prev_(kMaxCells + 2) {
  pieces_.reserve(kMaxPieces);
  connections_.reserve(kMaxConnections);
  arrows_.reserve(kMaxArrows);
  queue_.reserve(kMaxCells + 2);
  paths_.reserve(kMaxPieces);
  polyominoMap_.reset(0, 0);
}

std::optional<ColorConnBoard::Level> ColorConnBoard::generate(const RandomRange& randomRange,
                                                              int size, int levelDifficulty) {
  attempts_ = 0;
  // Attempts have no limit, so a board that could never give a level must not start them.
  if (size != 5 && size != 6 && size != 7) {
    engine::logError("Unsupported colorconn size");
    return std::nullopt;
  }
  width = size;
  height = size;
  difficulty = levelDifficulty;
  const int colors = colorsForSize(size);
  for (;;) {
    ++attempts_;
    if (std::optional<Level> level = levelGeneration(randomRange, colors)) return level;
  }
}

void ColorConnBoard::clearPieces() {
  pieces_.clear();
  connections_.clear();
}

ColorConnBoard::Polyomino* ColorConnBoard::newPolyomino() {
  // The arena never grows, so pieces keep their addresses.
  if (pieces_.size() == pieces_.capacity()) std::abort();
  Polyomino& piece = pieces_.emplace_back();
  piece.index = static_cast<int>(pieces_.size() - 1);
  return &piece;
}

// Both pieces store the same pointer. position1 must lie in polyomino1 and position2 in
// polyomino2; splitSnakes relies on that to find its new endpoints.
ColorConnBoard::Connection* ColorConnBoard::newConnection(Cell position1, Cell position2,
                                                          Polyomino* polyomino1,
                                                          Polyomino* polyomino2) {
  if (connections_.size() == connections_.capacity()) std::abort();
  Connection* connection =
      &connections_.emplace_back(Connection{position1, position2, polyomino1, polyomino2});
  polyomino1->connections.push_back(connection);
  polyomino2->connections.push_back(connection);
  return connection;
}

void ColorConnBoard::shuffleRandomDirection(const RandomRange& randomRange) {
  GenUtils::shuffle(randomRange, randomDir_);
  randomDirN_ = 0;
}

ColorConnBoard::Cell ColorConnBoard::cycleRandomDirection() {
  if (randomDirN_ >= 4) randomDirN_ = 0;
  return randomDir_[static_cast<std::size_t>(randomDirN_++)];
}

bool ColorConnBoard::onBoard(Cell cell) const {
  return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height;
}

bool ColorConnBoard::isHole(Cell cell) const { return gridHoles_.contains(cell); }

// The index is x * height + y, unlike the x + y * height of an encoded level: on a 5 x 5 board
// cell (2, 3) is 13 here and 17 there. Nothing checks bounds, so the cell must be on the board.
ColorConnBoard::Node* ColorConnBoard::flowNode(Cell cell) const {
  return flowGrid_[static_cast<std::size_t>(cell.x * height + cell.y)];
}

void ColorConnBoard::tryMakingConnection(Cell a, Polyomino* piece, Cell b) {
  Polyomino* other = polyominoMap_.at(b);
  if (other == nullptr || other == piece || isTrominoMiddle(*other, b)) return;
  newConnection(a, b, piece, other);
}

bool ColorConnBoard::acceptsLevel(int snakeCount, int colors, float segmentation) const {
  // Seven colours also accept six snakes, whose seventh pair then stays -1; the smaller boards
  // need the exact count.
  if (colors == 7 ? snakeCount < 6 : snakeCount != colors) return false;
  // The lowest difficulty wants compact colour regions, the higher ones interlocking colours.
  if (difficulty == 3) return !(segmentation > MAX_SEGMENTATION_FOR_TRIVIAL);
  // Both tests let exactly 0.85 through, and a difficulty below 3 skips segmentation altogether.
  if (difficulty > 3) return !(segmentation < MIN_SEGMENTATION);
  return true;
}

// Cuts at most one snake in two per pass, trying the longest first. It may stop short of `colors`;
// acceptsLevel then judges the count.
void ColorConnBoard::splitSnakes(const RandomRange& randomRange, int colors) {
  for (int pass = 0; pass < kSplitPasses && static_cast<int>(snakes_.size()) < colors; ++pass) {
    // Stable, so that snakes of equal length keep their order. An unspecified order could pick
    // different snakes on two machines, and the same draws would give different boards.
    std::stable_sort(snakes_.begin(), snakes_.end(),
                     [](const Snake& a, const Snake& b) { return a.size() > b.size(); });
    bool split = false;
    for (std::size_t s = 0; s < snakes_.size() && !split; ++s) {
      const Snake& snake = snakes_[s];
      const int n = static_cast<int>(snake.size());
      if (n < 2) continue;
      for (int attempt = 0; attempt < kSplitTries && !split; ++attempt) {
        // Two or three pieces are cut at k = 1 without a draw. From four on the cut moves off the
        // middle: with an exclusive upper bound, n = 4 gives k from 1 to 3 and n = 10 from 2 to 8,
        // so neither half is empty.
        int k = n / 2;
        if (n >= 4) {
          const int sign = randomRange(0, 2) == 0 ? -1 : 1;
          k += sign * randomRange(0, n >= 10 ? 4 : 2);
        }
        const std::span<Polyomino* const> pieces(snake.begin(), snake.size());
        Snake first(pieces.first(static_cast<std::size_t>(k)));
        Snake second(pieces.subspan(static_cast<std::size_t>(k)));
        first.startingPosition = snake.startingPosition;
        second.endingPosition = snake.endingPosition;
        const Polyomino* last = first.back();
        // The connection that led from the first half into the second becomes the cut, and its two
        // cells the new endpoints. Either side may have made it, so the test finds which position
        // belongs to `last`.
        const Connection* joint = last->nextConnection;
        if (joint->polyomino1 == last) {
          first.endingPosition = joint->position1;
          second.startingPosition = joint->position2;
        } else {
          first.endingPosition = joint->position2;
          second.startingPosition = joint->position1;
        }
        // Endpoints of one colour may not touch or coincide: (1, 1) and (1, 2) are at distance 1,
        // so such a cut is refused.
        if (GenUtils::manhattanDist(first.startingPosition, first.endingPosition) >= 2 &&
            GenUtils::manhattanDist(second.startingPosition, second.endingPosition) >= 2) {
          // After this `snake` no longer names the snake that was cut. Both halves are copies
          // already, and `split` ends the two loops before the reference is read again.
          snakes_.erase(s);
          snakes_.push_back(first);
          snakes_.push_back(second);
          split = true;
        }
      }
    }
  }
}

ColorConnBoard::Level ColorConnBoard::encodeLevel() const {
  Level level;
  level.fill(-1);
  for (std::size_t i = 0; i < snakes_.size() && 2 * i + 1 < level.size(); ++i) {
    const Snake& snake = snakes_[i];
    level[2 * i] = snake.startingPosition.x + snake.startingPosition.y * height;
    level[2 * i + 1] = snake.endingPosition.x + snake.endingPosition.y * height;
  }
  return level;
}

// A failed step returns none but the draws it took stay spent, so the next attempt starts further
// along the stream. Pieces, map and snakes stay in place for their readers until then.
std::optional<ColorConnBoard::Level> ColorConnBoard::levelGeneration(const RandomRange& randomRange,
                                                                     int colors) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    engine::logError("Unsupported colorconn size");
    return std::nullopt;
  }
  clearPieces();
  clearNetwork();
  snakes_.clear();
  gridHoles_.clear();
  polyominoMap_.reset(width, height);

  // Holes: one on an odd board; none or two far apart on an even one.
  color_conn_detail::InlineList<Cell, kMaxCells> cells;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) cells.push_back(Cell(x, y));
  }
  GenUtils::shuffle(randomRange, cells);
  // Put back in a fixed order first, because the shuffle permutes in place: the result then
  // depends on the draws alone, not on earlier attempts.
  randomDir_ = {engine::Vector2Int::up, engine::Vector2Int::right, engine::Vector2Int::down,
                engine::Vector2Int::left};
  shuffleRandomDirection(randomRange);
  int holeCount = 1;
  if (width % 2 == 0) holeCount = randomRange(0, 3) == 0 ? 0 : 2;
  while (static_cast<int>(gridHoles_.size()) < holeCount) {
    if (cells.empty()) return std::nullopt;
    const Cell cell = cells.back();
    // Removed before the distance test, so a rejected cell is not met again and the loop ends even
    // when no second hole fits.
    cells.pop_back();
    // Two holes never touch the same domino.
    if (gridHoles_.size() == 1 && GenUtils::manhattanDist(gridHoles_[0], cell) <= 3) continue;
    gridHoles_.push_back(cell);
  }

  // Dominoes: a maximum matching of odd and even cells.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      // The grid must be full before arrows are made: (0, 1) points to (1, 1), whose node comes in
      // a later column.
      flowGrid_[static_cast<std::size_t>(x * height + y)] = newNode(Cell(x, y));
    }
  }
  Node* source = newNode(kSourcePosition);
  Node* sink = newNode(kSinkPosition);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const Cell cell(x, y);
      if (isHole(cell)) continue;
      Node* node = flowNode(cell);
      // Neighbours differ in the parity of x + y, so a unit of flow passes one odd and one even
      // cell, which make a domino.
      if ((x + y) % 2 == 1) {
        newArrow(source, node);
        pointToNeighbour(node, Cell(x + 1, y));
        pointToNeighbour(node, Cell(x - 1, y));
        pointToNeighbour(node, Cell(x, y + 1));
        pointToNeighbour(node, Cell(x, y - 1));
      } else {
        newArrow(node, sink);
      }
    }
  }
  GenUtils::shuffle(randomRange, source->outArrows);
  // One unit per domino: 12 - 0 = 12 on a 5 x 5 board with one hole, 18 - 1 = 17 on a 6 x 6 board
  // with two. A hole on an odd cell of the 5 x 5 board leaves 11 odd cells, too few for 12
  // dominoes.
  const int desiredFlow = width * height / 2 - holeCount / 2;
  if (!edmondsKarp(source, sink, desiredFlow, paths_)) return std::nullopt;
  for (const Arrow* arrow : paths_) {
    Polyomino* piece = newPolyomino();
    if (arrow->from != source && arrow->to != sink) {
      for (Cell cell : {arrow->from->gridPosition, arrow->to->gridPosition}) {
        if (!piece->positions.contains(cell)) piece->positions.push_back(cell);
      }
    }
    for (Cell cell : piece->positions) polyominoMap_.set(cell, piece);
  }

  // Trominoes: each hole joins a neighbouring domino.
  for (Cell hole : gridHoles_) {
    shuffleRandomDirection(randomRange);
    bool joined = false;
    for (int i = 0; i < 4 && !joined; ++i) {
      Polyomino* piece = polyominoMap_.at(hole + cycleRandomDirection());
      if (piece == nullptr) continue;
      // A piece has room for three cells. A domino touching both holes would put them at most 3
      // apart, which the choice of holes refuses, so no piece gets a fourth.
      piece->positions.push_back(hole);
      polyominoMap_.set(hole, piece);
      joined = true;
    }
    if (!joined) {
      engine::logError("Unable to find neighbouring polyomino");
      return std::nullopt;
    }
  }

  // Connections between end cells, each adjacent pair tried once (below and to the right).
  for (Polyomino& piece : pieces_) {
    for (Cell cell : piece.positions) {
      if (isTrominoMiddle(piece, cell)) continue;
      // Drawn for each end cell, even one that gets no connection. It decides only which neighbour
      // enters the connection lists first.
      if (randomRange(0, 2) != 0) {
        tryMakingConnection(cell, &piece, cell + engine::Vector2Int::down);
        tryMakingConnection(cell, &piece, cell + engine::Vector2Int::right);
      } else {
        tryMakingConnection(cell, &piece, cell + engine::Vector2Int::right);
        tryMakingConnection(cell, &piece, cell + engine::Vector2Int::down);
      }
    }
  }

  bool covered = false;
  for (int call = 0; call < kFindSnakesCalls && !covered; ++call) {
    covered = findSnakes(randomRange, polyominoMap_, pieces_, colors, desiredFlow, snakes_);
  }
  if (!covered) return std::nullopt;
  splitSnakes(randomRange, colors);

  const int snakeCount = static_cast<int>(snakes_.size());
  if (!acceptsLevel(snakeCount, colors, calculateSegmentation(snakes_, polyominoMap_))) {
    return std::nullopt;
  }
  return encodeLevel();
}
