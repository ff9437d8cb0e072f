/*
 * Builds the distinct orientations of a shape and walks their placements on a board.
 * createNewPolyomino turns the defined cells, shifts each result back to non-negative coordinates
 * and keeps those not yet listed. Placements then slides every orientation over the board, one
 * candidate per advance, reusing a single cell buffer. The bounds test has to come before the
 * obstacle test, which indexes the board's tiles directly.
 */
#include "puzzles/place/polyomino.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Single-precision sines and cosines leave small residues at right angles, and a plain cast would
// cut 0.9999 down to 0.
int nearestWhole(float value) { return static_cast<int>(std::nearbyint(value)); }

// The cells moved by (dx, dy) into `moved`, which keeps its storage.
void translateInto(const PolyominoGeneration::Cells& cells, int dx, int dy, PolyominoGeneration::Cells& moved) {
  moved.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) moved[i] = {cells[i].x + dx, cells[i].y + dy};
}

}  // namespace

PolyominoGeneration::Cells PolyominoGeneration::getRotatedCoordinates(const Cells& coordinates, int rotationDegrees) {
  const float angle = static_cast<float>(rotationDegrees) * kDegreesToRadians;
  const float cos = std::cos(angle);
  const float sin = std::sin(angle);
  Cells turned;
  turned.reserve(coordinates.size());
  for (const Cell& cell : coordinates) {
    const float x = static_cast<float>(cell.x);
    const float y = static_cast<float>(cell.y);
    turned.emplace_back(nearestWhole(cos * x - sin * y), nearestWhole(cos * y + sin * x));
  }
  return getMinimalNonNegativeCoordinates(turned);
}

PolyominoGeneration::Cells PolyominoGeneration::getMinimalNonNegativeCoordinates(const Cells& coordinates) {
  // Starting from 0 means cells are only ever shifted up: x from -3 to 0 moves by 3, while x from
  // 2 to 4 stays put.
  int minX = 0;
  int minY = 0;
  for (const Cell& cell : coordinates) {
    minX = std::min(minX, cell.x);
    minY = std::min(minY, cell.y);
  }
  return getTranslatedCoordinates(coordinates, -minX, -minY);
}

bool PolyominoGeneration::checkIfCoordinateArrayInList(const std::vector<Cells>& coordinateList,
                                                       const Cells& coordinateArray) {
  for (const Cells& entry : coordinateList) {
    // Containment is tested one way only. It amounts to equality here because a turned shape has
    // as many distinct cells as the entries it is compared with.
    const bool holdsAll = std::all_of(coordinateArray.begin(), coordinateArray.end(), [&entry](const Cell& cell) {
      return std::find(entry.begin(), entry.end(), cell) != entry.end();
    });
    if (holdsAll) return true;
  }
  return false;
}

PolyominoGeneration::Polyomino PolyominoGeneration::createNewPolyomino(const std::string& name,
                                                                      const Cells& coordinates) {
  std::vector<Cells> orientations{coordinates};
  for (const int degrees : {90, 180, 270}) {
    Cells turned = getRotatedCoordinates(coordinates, degrees);
    // For the upright I, 90 degrees is new, 180 repeats the original and 270 repeats the 90 turn,
    // leaving two orientations; O keeps one.
    if (!checkIfCoordinateArrayInList(orientations, turned)) orientations.push_back(std::move(turned));
  }
  Polyomino polyomino;
  polyomino.name = name;
  polyomino.baseCoordinates = coordinates;
  polyomino.allCoordinates = std::move(orientations);
  return polyomino;
}

PolyominoGeneration::Cells PolyominoGeneration::getTranslatedCoordinates(const Cells& coordinates, int distanceX,
                                                                        int distanceY) {
  Cells moved;
  translateInto(coordinates, distanceX, distanceY, moved);
  return moved;
}

bool PolyominoGeneration::checkIfCoordinatesOutOfBounds(const Cells& coordinates, int minX, int minY, int maxX,
                                                        int maxY) {
  return std::any_of(coordinates.begin(), coordinates.end(), [&](const Cell& cell) {
    return cell.x < minX || cell.y < minY || cell.x > maxX || cell.y > maxY;
  });
}

bool PolyominoGeneration::checkIfCoordinatesOverObstacle(const Cells& coordinates, const SetsCreation::Board& board) {
  return std::any_of(coordinates.begin(), coordinates.end(),
                     [&board](const Cell& cell) { return board.tiles[cell.x][static_cast<std::size_t>(cell.y)].obstacle; });
}

PolyominoGeneration::Placements PolyominoGeneration::generateAllPossibleConfigurations(
    const Polyomino& polyomino, const SetsCreation::Board& board) {
  return Placements(polyomino, board);
}

// The iterator keeps a pointer to the range, so the range must outlive it. The first advance takes
// dx_ from -1 to 0, making shift (0, 0) the first candidate.
PolyominoGeneration::Placements::Iterator::Iterator(const Placements& range) : range_(&range) { advance(); }

void PolyominoGeneration::Placements::Iterator::advance() {
  const std::vector<Cells>& orientations = range_->polyomino_->allCoordinates;
  const SetsCreation::Board& board = range_->board_;
  while (orientation_ < orientations.size()) {
    if (++dx_ >= board.width) {
      dx_ = 0;
      if (++dy_ >= board.height) {
        dy_ = 0;
        ++orientation_;
        // Stepping back to -1 and looping lets the while condition check the new orientation index
        // before it is used.
        dx_ = -1;
        continue;
      }
    }
    translateInto(orientations[orientation_], dx_, dy_, placement_);
    if (!checkIfCoordinatesOutOfBounds(placement_, 0, 0, board.width - 1, board.height - 1) &&
        !checkIfCoordinatesOverObstacle(placement_, board)) {
      return;
    }
  }
  // A null range is what the comparison with end() looks for; an iterator that got here must not
  // be advanced again.
  range_ = nullptr;
}
