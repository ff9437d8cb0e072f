// The piece graph of the connect-the-colours generator: the snake search over its pieces, the
// cover of the whole board with snakes, and how much the snakes interlock.
#include <bit>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "puzzles/grid/color_conn_board.h"

namespace {

using Cell = ColorConnBoard::Cell;
using CellList = color_conn_detail::InlineList<Cell, ColorConnBoard::kMaxCells>;

// What oppositePoint answers for a piece it cannot walk through.
constexpr Cell kNoCell{1000, 1000};

bool isMiddleCell(const ColorConnBoard::PolyominoMap& map, Cell cell) {
  const ColorConnBoard::Polyomino* piece = map.at(cell);
  return piece != nullptr && ColorConnBoard::isTrominoMiddle(*piece, cell);
}

void removeCell(CellList& cells, Cell cell) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] == cell) {
      cells.erase(i);
      return;
    }
  }
}

// The pieces the snakes found so far hold: they are taken for the next search.
void markTaken(const ColorConnBoard::SnakeList& snakes, ColorConnBoard::Explored& explored) {
  // Clearing first also drops the marks that a failed search left behind.
  explored.clear();
  for (const ColorConnBoard::Snake& snake : snakes) {
    for (const ColorConnBoard::Polyomino* piece : snake) explored.add(*piece);
  }
}

}  // namespace

void ColorConnBoard::PolyominoMap::reset(int width, int height) {
  width_ = width;
  height_ = height;
  pieces_.fill(nullptr);
}

ColorConnBoard::Polyomino* ColorConnBoard::PolyominoMap::at(Cell cell) const {
  // Off-board cells answer null, so callers can probe past an edge without testing first.
  if (cell.x < 0 || cell.y < 0 || cell.x >= width_ || cell.y >= height_) return nullptr;
  // Cells are stored column by column: on a board 4 high, (2, 1) is at 9. set must use the same
  // formula.
  return pieces_[static_cast<std::size_t>(cell.x * height_ + cell.y)];
}

void ColorConnBoard::PolyominoMap::set(Cell cell, Polyomino* piece) {
  if (cell.x < 0 || cell.y < 0 || cell.x >= width_ || cell.y >= height_) return;
  pieces_[static_cast<std::size_t>(cell.x * height_ + cell.y)] = piece;
}

int ColorConnBoard::Explored::count() const { return std::popcount(bits_); }

// Adds the distances from pos to the three cells. The middle gives 0 + 1 + 1 = 2 and an end 0 + 1
// + 2 = 3, for straight and bent pieces alike.
bool ColorConnBoard::isTrominoMiddle(const Polyomino& tromino, Cell pos) {
  if (tromino.positions.size() != 3) return false;
  int sum = 0;
  for (Cell cell : tromino.positions) sum += GenUtils::manhattanDist(pos, cell);
  return sum == 2;
}

// Gives the cell where a path that enters at pos leaves the piece. In a tromino the two ends are 2
// apart, so the middle has no opposite and yields kNoCell.
ColorConnBoard::Cell ColorConnBoard::oppositePoint(const Polyomino& polyomino, Cell pos) {
  if (polyomino.positions.size() == 2) {
    for (Cell cell : polyomino.positions) {
      if (cell != pos) return cell;
    }
    return kNoCell;
  }
  if (polyomino.positions.size() == 3) {
    for (Cell cell : polyomino.positions) {
      if (cell != pos && GenUtils::manhattanDist(cell, pos) == 2) return cell;
    }
    return kNoCell;
  }
  engine::logError(
      "Unkown shape in polyomino list (size: " + std::to_string(polyomino.positions.size()) + ")");
  return kNoCell;
}

// Depth-first search with its own stack; snake holds the current branch. The caller passes an
// empty stack and snake, and explored with the taken pieces marked. Visited pieces stay marked
// after back-tracking, so a search enters a piece at most once and may miss a snake that another
// order would find. After a failure explored must be rebuilt.
bool ColorConnBoard::dfsFindSnake(Cell startPoint, int minLength, int maxLength,
                                  const PolyominoMap& map, SnakeStack& stack, Explored& explored,
                                  Snake& snake) const {
  stack.push_back(SnakeStep{startPoint, nullptr});
  snake.startingPosition = startPoint;
  // In 64 bits: maxLength may be the largest int.
  const long long limit = static_cast<long long>(maxLength) - 1;
  while (!stack.empty()) {
    const SnakeStep step = stack.back();
    stack.pop_back();
    Polyomino* piece = map.at(step.position);
    // Two branches can push the same piece; the step popped later is dropped here.
    if (piece == nullptr || explored.contains(*piece)) continue;
    const Cell exit = oppositePoint(*piece, step.position);

    if (!snake.empty() && step.connection != nullptr) {
      Connection* via = step.connection;
      // A step that enters at position1 comes from polyomino2, and the other way round. That piece
      // is still in the snake, because pieces are popped only when they pushed no steps.
      const Polyomino* from = via->position1 == step.position ? via->polyomino2 : via->polyomino1;
      // Back-tracking: the pieces after the one this step leaves from were a branch that ended.
      for (std::size_t i = 0; i < snake.size(); ++i) {
        if (snake[i] == from) {
          // With A, B, C in the snake and a step that leaves from A, this cuts back to A before
          // the new piece is added.
          snake.truncate(i + 1);
          break;
        }
      }
      // The link is kept on the piece itself, where snakePath reads it. Taken pieces count as
      // explored in later searches, so their links are not overwritten.
      snake.back()->nextConnection = via;
    }
    explored.add(*piece);
    snake.push_back(piece);

    // At the limit the branch stops growing and skips the minimum-length test. A maxLength of 9
    // stops it at 8 pieces; INT_MAX in effect lets it run to a dead end.
    if (static_cast<long long>(snake.size()) != limit) {
      bool pushed = false;
      for (Connection* connection : piece->connections) {
        if (connection->polyomino1 == piece) {
          // Links at other cells are ignored, so the path always crosses the whole piece before it
          // leaves.
          if (connection->position1 == exit && !explored.contains(*connection->polyomino2)) {
            stack.push_back(SnakeStep{connection->position2, connection});
            pushed = true;
          }
        } else if (connection->polyomino2 == piece) {
          if (connection->position2 == exit && !explored.contains(*connection->polyomino1)) {
            stack.push_back(SnakeStep{connection->position1, connection});
            pushed = true;
          }
        }
      }
      // A branch that can still grow is not accepted yet: below the limit, a snake ends only at a
      // dead end.
      if (pushed) continue;
      if (static_cast<int>(snake.size()) < minLength) {
        snake.pop_back();
        continue;
      }
    }
    // The two ends of a path must not be neighbours, or the pair would already touch.
    if (GenUtils::manhattanDist(snake.startingPosition, exit) > 1) {
      snake.endingPosition = exit;
      return true;
    }
    // A lone domino is refused this way, as its two cells are neighbours, while a lone tromino
    // passes with its ends 2 apart.
    snake.pop_back();
  }
  return false;
}

// Takes snakes one by one from the free part of the board. The map must hold a piece for each
// cell, since pieces are used without a null test. Returns true when the snakes together hold
// requiredFlow pieces; on false, result may contain a partial cover.
bool ColorConnBoard::findSnakes(const RandomRange& randomRange, const PolyominoMap& map,
                                std::span<Polyomino> polyominos, int colors, int requiredFlow,
                                SnakeList& result) {
  result.clear();
  CellList freeCells;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) freeCells.push_back(Cell(x, y));
  }
  SnakeStack stack;
  Explored explored;
  Snake snake;
  const auto takeSnake = [&] {
    result.push_back(snake);
    for (const Polyomino* piece : snake) {
      for (Cell cell : piece->positions) removeCell(freeCells, cell);
    }
  };

  // The first snake starts anywhere and runs long.
  bool found = false;
  for (int attempt = 0; attempt < 32 && !found; ++attempt) {
    explored.clear();
    Cell start;
    do {
      start.x = randomRange(0, width);
      start.y = randomRange(0, height);
    } while (isMiddleCell(map, start));
    // At width 7 this accepts 4 to 8 pieces. The start must not be a tromino's middle, which has
    // no opposite end to leave by.
    found = dfsFindSnake(start, 4, width + 2, map, stack, explored, snake);
    if (found) takeSnake();
    // The next search needs both empty, whether this one succeeded or not; takeSnake has already
    // stored the result.
    snake.clear();
    stack.clear();
  }
  if (!found) return false;

  CellList candidates;
  // A repetition takes at most one snake. One that finds none is not fatal: the next tries again
  // with newly shuffled cells and links.
  for (int repetition = 0; repetition < 128 && !freeCells.empty(); ++repetition) {
    GenUtils::shuffle(randomRange, freeCells);
    markTaken(result, explored);

    // Free ends of pieces that hang at the edge of the free region.
    candidates.clear();
    for (Cell cell : freeCells) {
      if (isMiddleCell(map, cell)) continue;
      Polyomino* piece = map.at(cell);
      // Counts the links whose two pieces are both free. Exactly one means the piece is a dead end
      // of the free region.
      int open = 0;
      const Connection* only = nullptr;
      for (const Connection* connection : piece->connections) {
        if (!explored.contains(*connection->polyomino1) &&
            !explored.contains(*connection->polyomino2)) {
          ++open;
          only = connection;
        }
      }
      if (open == 1) {
        // The start is the end away from the single link, so the snake crosses the piece and
        // leaves through that link. Both end cells of such a piece lead here, so the same
        // candidate can be listed twice.
        candidates.push_back(
            oppositePoint(*piece, only->polyomino1 == piece ? only->position1 : only->position2));
      }
    }
    if (candidates.empty()) {
      // No piece hangs at an edge, so one free cell is taken from the back of the shuffled list,
      // skipping tromino middles.
      for (std::size_t i = freeCells.size(); i-- > 0;) {
        if (!isMiddleCell(map, freeCells[i])) {
          candidates.push_back(freeCells[i]);
          break;
        }
      }
      if (candidates.empty()) return false;
    }

    if (repetition >= 1) {
      // The search follows links in list order, so a new order opens other branches. The lists
      // hold pointers, so the nextConnection links of taken snakes stay valid.
      for (Polyomino& piece : polyominos) GenUtils::shuffle(randomRange, piece.connections);
    }

    // Correct only while explored holds just the taken pieces, so it must come before the searches
    // below add their marks.
    const int remaining = static_cast<int>(polyominos.size()) - explored.count();
    int minLength = 2;
    int maxLength = INT_MAX;
    if (static_cast<int>(result.size()) == colors - 1) {
      // The last snake must take every piece left.
      minLength = remaining;
    } else if (remaining > width + 1) {
      // At width 7 with more than 8 pieces left, the snake stops at 5 pieces, which leaves some
      // for the snakes to come.
      maxLength = width - 1;
    }

    for (Cell candidate : candidates) {
      markTaken(result, explored);
      snake.clear();
      stack.clear();
      if (!dfsFindSnake(candidate, minLength, maxLength, map, stack, explored, snake)) continue;
      // A lone tromino starts at the first end in its own cell list, whichever end the search
      // entered by.
      if (snake.size() == 1 && snake[0]->positions.size() == 3) {
        const Polyomino& tromino = *snake[0];
        for (Cell cell : tromino.positions) {
          if (!isTrominoMiddle(tromino, cell)) {
            snake.startingPosition = cell;
            snake.endingPosition = oppositePoint(tromino, cell);
            break;
          }
        }
      }
      takeSnake();
      // The free region has changed, so the remaining candidates are stale and must be worked out
      // again.
      break;
    }
  }

  if (static_cast<int>(result.size()) > colors) {
    engine::logError("Too many snakes, how did this happen?!?");
    return false;
  }
  int covered = 0;
  for (const Snake& taken : result) covered += static_cast<int>(taken.size());
  return covered == requiredFlow;
}

// Averages, over the cells that are not snake ends, how many of their four sides touch another
// snake. A higher value means the snakes interlock more.
float ColorConnBoard::calculateSegmentation(const SnakeList& snakes,
                                            const PolyominoMap& map) const {
  // The first snake that holds each piece.
  std::array<int, kMaxPieces> snakeOf;
  snakeOf.fill(-1);
  for (std::size_t s = 0; s < snakes.size(); ++s) {
    for (const Polyomino* piece : snakes[s]) {
      int& owner = snakeOf[static_cast<std::size_t>(piece->index)];
      if (owner < 0) owner = static_cast<int>(s);
    }
  }
  const auto snakeAt = [&](const Polyomino* piece) {
    return piece == nullptr ? -1 : snakeOf[static_cast<std::size_t>(piece->index)];
  };

  static constexpr Cell kDirections[] = {engine::Vector2Int::up, engine::Vector2Int::down,
                                         engine::Vector2Int::right, engine::Vector2Int::left};
  int sum = 0;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const Cell cell(x, y);
      const Polyomino* piece = map.at(cell);
      const int own = snakeAt(piece);
      if (own < 0) continue;
      const Snake& snake = snakes[static_cast<std::size_t>(own)];
      // Ends are left out here to match the two cells per snake subtracted from the divisor.
      if (cell == snake.startingPosition || cell == snake.endingPosition) continue;
      for (Cell direction : kDirections) {
        const Polyomino* neighbour = map.at(cell + direction);
        if (neighbour == nullptr || neighbour == piece) continue;
        const int other = snakeAt(neighbour);
        if (other >= 0 && other != own) ++sum;
      }
    }
  }
  // On a 7 x 7 board with 6 snakes the divisor is 49 - 12 = 37. Snakes from findSnakes have at
  // least one cell between their ends, so it stays above zero when they do not overlap.
  return static_cast<float>(sum) /
         static_cast<float>(width * height - 2 * static_cast<int>(snakes.size()));
}

// Turns the pieces into the ordered list of cells and checks the links on the way. A broken snake
// gives an empty list and a message in error; on success error is left as it was.
std::vector<ColorConnBoard::Cell> ColorConnBoard::snakePath(const Snake& snake, std::string& error) {
  const auto text = [](Cell cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
  };
  std::vector<Cell> path;
  Cell entry = snake.startingPosition;
  for (std::size_t i = 0; i < snake.size(); ++i) {
    const Polyomino& piece = *snake[i];
    if (!piece.positions.contains(entry)) {
      error = "piece " + std::to_string(i) + " is entered at " + text(entry) + ", not its cell";
      return {};
    }
    // Through the piece: entry, the middle of a tromino, the opposite end.
    path.push_back(entry);
    for (Cell cell : piece.positions) {
      if (isTrominoMiddle(piece, cell)) path.push_back(cell);
    }
    const Cell exit = oppositePoint(piece, entry);
    path.push_back(exit);
    // The last piece may still carry a link from an abandoned branch, so its nextConnection must
    // not be read.
    if (i + 1 == snake.size()) break;
    const Connection* next = piece.nextConnection;
    // A link can be stored in either direction, so both are tested: it must join this piece to the
    // next one in the snake and start at the exit cell.
    const bool forward = next != nullptr && next->polyomino1 == &piece &&
                         next->polyomino2 == snake[i + 1] && next->position1 == exit;
    const bool backward = next != nullptr && next->polyomino2 == &piece &&
                          next->polyomino1 == snake[i + 1] && next->position2 == exit;
    if (!forward && !backward) {
      error = "piece " + std::to_string(i) + " does not leave at " + text(exit) + " for the next";
      return {};
    }
    entry = forward ? next->position2 : next->position1;
  }
  if (path.empty() || path.back() != snake.endingPosition) {
    error = "the path does not end at the snake's end";
    return {};
  }
  // The links were checked by piece; this checks the cells themselves, so two linked positions
  // that are not side by side are caught here.
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (std::abs(path[i - 1].x - path[i].x) + std::abs(path[i - 1].y - path[i].y) != 1) {
      error = "the path jumps from " + text(path[i - 1]) + " to " + text(path[i]);
      return {};
    }
  }
  return path;
}

// Gives one list per snake, in the order of snakes_. A snake that fails snakePath keeps its place
// with an empty list, and its message is dropped.
std::vector<std::vector<int>> ColorConnBoard::cellPaths() const {
  std::vector<std::vector<int>> paths;
  for (const Snake& snake : snakes_) {
    std::string error;
    std::vector<int>& cells = paths.emplace_back();
    for (Cell cell : snakePath(snake, error)) cells.push_back(cell.x + cell.y * height);
  }
  return paths;
}
