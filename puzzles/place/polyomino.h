#pragma once
// The polyomino packing bench, an authors' tool: when its scene starts it defines the seven
// tetrominoes with their distinct turns, lists every placement of nine of them (two I, two J,
// two L, three O) on an empty 6 x 6 board, turns the placements into an exact-cover problem and
// logs every cover the solver finds: the column count first, then per cover "Solution: " with
// its number and the cover's row indices in ascending order, one line each.
//
// The shapes and placements are here and in polyomino.cpp, the run and the engine hooks in
// packing_bench.cpp.
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "engine/math/vector2int.h"
#include "engine/object/component_type.h"
#include "puzzles/place/sets_creation.h"

class PolyominoGeneration : public engine::Component {
 public:
  // A board cell: x the column (0 at the left), y the row (0 at the top). The order of the cells
  // of a shape or a placement carries no meaning.
  using Cell = engine::Vector2Int;
  using Cells = std::vector<Cell>;

  struct Polyomino {
    std::string name;
    Cells baseCoordinates;              // the shape as defined
    std::vector<Cells> allCoordinates;  // its distinct orientations, the defined cells first
  };

  // The placements of a polyomino on a board, read lazily: orientation by orientation, then by
  // row shift, the column shift running fastest; a candidate off the board or over an obstacle
  // is skipped. The board's width and height are taken when the range is made and its tiles are
  // read as the placements are, so obstacles set between two reads are seen. Each begin() starts
  // over from the first placement. The range refers to the polyomino, which must outlive it.
  class Placements {
   public:
    class Iterator {
     public:
      using value_type = Cells;
      using difference_type = std::ptrdiff_t;

      Iterator() = default;
      // The placement reached, valid until the iterator moves on.
      const Cells& operator*() const { return placement_; }
      const Cells* operator->() const { return &placement_; }
      Iterator& operator++() {
        advance();
        return *this;
      }
      void operator++(int) { advance(); }
      friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.range_ == nullptr; }

     private:
      friend class Placements;
      explicit Iterator(const Placements& range);
      // Moves to the next candidate that fits, or to the end.
      void advance();

      const Placements* range_ = nullptr;
      std::size_t orientation_ = 0;
      int dy_ = 0;
      int dx_ = -1;
      Cells placement_;
    };

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

   private:
    friend class PolyominoGeneration;
    Placements(const Polyomino& polyomino, const SetsCreation::Board& board)
        : polyomino_(&polyomino), board_(board) {}

    const Polyomino* polyomino_;
    SetsCreation::Board board_;
  };

  // The orientations: the given cells first, unchanged, then each of their turns by 90, 180 and
  // 270 degrees that no orientation before it already holds.
  static Polyomino createNewPolyomino(const std::string& name, const Cells& coordinates);
  // Each cell (x, y) turned about the origin by the angle (taken in single precision) and
  // rounded to whole cells, then moved so that no coordinate is negative; exact for multiples of
  // 90 degrees.
  static Cells getRotatedCoordinates(const Cells& coordinates, int rotationDegrees);
  // Moved by minus the smallest x and minus the smallest y where these are negative: an array
  // without negative coordinates comes back unchanged.
  static Cells getMinimalNonNegativeCoordinates(const Cells& coordinates);
  // True when some entry, in list order, holds every cell of the array (lengths not compared).
  static bool checkIfCoordinateArrayInList(const std::vector<Cells>& coordinateList, const Cells& coordinateArray);
  static Cells getTranslatedCoordinates(const Cells& coordinates, int distanceX, int distanceY);
  // True when some cell lies outside the bounds, which are inside themselves; false for no cells.
  static bool checkIfCoordinatesOutOfBounds(const Cells& coordinates, int minX, int minY, int maxX, int maxY);
  // True when the tile of some cell is an obstacle; every cell must lie on the board.
  static bool checkIfCoordinatesOverObstacle(const Cells& coordinates, const SetsCreation::Board& board);
  // Does no work until the range is read.
  static Placements generateAllPossibleConfigurations(const Polyomino& polyomino, const SetsCreation::Board& board);

  // The bench's run, step by step.
  // The seven tetrominoes I, J, L, O, S, T, Z in this order, with their orientations.
  static std::vector<Polyomino> createTetrominoes();
  // The nine pieces packed, as shapes of the tetrominoes: I, I, J, J, L, L, O, O, O.
  static std::vector<const Polyomino*> createPieceList(const std::vector<Polyomino>& tetrominoes);
  // One row per placement of each piece in turn, with one column per piece and then one per
  // board cell (the cell (x, y) at pieces + y * width + x): 1 where the row covers it, else 0.
  static std::vector<std::vector<int>> createPackingMatrix(const std::vector<const Polyomino*>& pieces,
                                                           const SetsCreation::Board& board);

  // Filled when the scene starts; the only thing of the run that stays.
  const std::vector<Polyomino>& shapes() const { return tetrominoes; }

  template <class V>
  void fields(V&) {}

 protected:
  // Runs the whole bench; its per-frame hook does nothing, so it has none.
  void start() override;

 private:
  std::vector<Polyomino> tetrominoes;
};
ENGINE_DECLARE_COMPONENT(PolyominoGeneration)
