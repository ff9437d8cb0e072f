#pragma once
// The rules half of the connect-the-colours puzzle: its level generator. An attempt tiles the
// board with dominoes (a maximum flow on the grid), joins the holes to them as trominoes, covers
// the pieces with snakes (chains one colour's path can run through), splits snakes until there is
// one per colour and keeps the level when its count and segmentation suit the difficulty. Every
// draw goes through the room's seeded RandomRange in a fixed order, so both players get the same
// level from one seed; the order of draws is part of the level.
//
// The records point at each other (arrow twins, connections shared by two pieces, snakes holding
// pieces), so an attempt keeps them in arenas with stable addresses that the next attempt clears
// and reuses: nothing dangles, and after the first attempt nothing is allocated.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/vector2int.h"
#include "room/srand.h"

namespace color_conn_detail {

// A list with room for N entries inline: the records are copied and reused, never on the heap.
// Overrunning the room is a broken invariant of the generator and ends the process.
template <class T, std::size_t N>
class InlineList {
 public:
  using value_type = T;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return items_[i]; }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }
  T& back() { return items_[size_ - 1]; }
  const T& back() const { return items_[size_ - 1]; }

  void push_back(const T& item) {
    if (size_ == N) std::abort();
    items_[size_++] = item;
  }
  void pop_back() { --size_; }
  // Removes one entry; the rest keep their order.
  void erase(std::size_t index) {
    for (std::size_t i = index + 1; i < size_; ++i) items_[i - 1] = items_[i];
    --size_;
  }
  void clear() { size_ = 0; }
  // Keeps the first `count` entries.
  void truncate(std::size_t count) {
    if (count < size_) size_ = count;
  }
  bool contains(const T& item) const {
    for (const T& entry : *this) {
      if (entry == item) return true;
    }
    return false;
  }

 private:
  std::array<T, N> items_{};
  std::size_t size_ = 0;
};

}  // namespace color_conn_detail

class ColorConnBoard {
 public:
  using Cell = engine::Vector2Int;
  // Seven pairs of cell numbers (x + y * height); pairs not in play hold -1 twice.
  using Level = std::array<int, 14>;

  static constexpr float MAX_SEGMENTATION_FOR_TRIVIAL = 0.85f;
  static constexpr float MIN_SEGMENTATION = 0.85f;

  // The largest board the records have room for (the 7 x 7 board).
  static constexpr int kMaxSide = 7;
  static constexpr int kMaxCells = kMaxSide * kMaxSide;
  static constexpr int kMaxPieces = kMaxCells / 2 + 1;

  struct Polyomino;

  struct Connection {
    Cell position1;
    Cell position2;
    Polyomino* polyomino1 = nullptr;
    Polyomino* polyomino2 = nullptr;
  };

  struct Polyomino {
    // Two cells for a domino; a hole that joins it appends the third.
    color_conn_detail::InlineList<Cell, 3> positions;
    // A cell has at most three neighbours outside its piece and a piece two end cells.
    color_conn_detail::InlineList<Connection*, 8> connections;
    Connection* nextConnection = nullptr;
    // Place in the attempt's piece list, for lookups by piece.
    int index = 0;
  };

  // The pieces one colour's path runs through, in order.
  struct Snake : color_conn_detail::InlineList<Polyomino*, kMaxPieces> {
    Cell startingPosition;
    Cell endingPosition;

    Snake() = default;
    explicit Snake(std::span<Polyomino* const> pieces) {
      for (Polyomino* piece : pieces) push_back(piece);
    }
  };

  struct SnakeStep {
    Cell position;
    Connection* connection = nullptr;
  };

  struct Node;

  struct Arrow {
    int capacity = 1;
    int flow = 0;
    Node* from = nullptr;
    Node* to = nullptr;
    bool isRev = false;
    Arrow* rev = nullptr;
  };

  struct Node {
    Cell gridPosition;
    std::vector<Arrow*> outArrows;
    std::vector<Arrow*> inArrows;
    // Place in the attempt's node list, for lookups by node.
    int index = 0;
  };

  static constexpr Cell kSourcePosition{-10000, -10000};
  static constexpr Cell kSinkPosition{10000, 10000};

  // Every cell of the board to the piece that holds it (null off the board and where none does).
  class PolyominoMap {
   public:
    void reset(int width, int height);
    Polyomino* at(Cell cell) const;
    void set(Cell cell, Polyomino* piece);

   private:
    int width_ = 0;
    int height_ = 0;
    std::array<Polyomino*, kMaxCells> pieces_{};
  };

  // The pieces a snake search has taken; one bit per piece.
  class Explored {
   public:
    bool contains(const Polyomino& piece) const { return (bits_ >> piece.index) & 1u; }
    void add(const Polyomino& piece) { bits_ |= std::uint64_t{1} << piece.index; }
    void clear() { bits_ = 0; }
    int count() const;

   private:
    std::uint64_t bits_ = 0;
  };
  static_assert(kMaxPieces <= 64);

  using SnakeStack = color_conn_detail::InlineList<SnakeStep, 4 * kMaxPieces>;
  using SnakeList = color_conn_detail::InlineList<Snake, kMaxPieces>;

  int width = 0;
  int height = 0;
  int difficulty = 0;

  ColorConnBoard();
  // The records point into the arenas: a copy would point into the original's. A move keeps the
  // arenas' memory, so it keeps them valid.
  ColorConnBoard(const ColorConnBoard&) = delete;
  ColorConnBoard& operator=(const ColorConnBoard&) = delete;
  ColorConnBoard(ColorConnBoard&&) = default;
  ColorConnBoard& operator=(ColorConnBoard&&) = default;

  // The level of a square board of 5, 6 or 7 cells a side (3, 4 and 7 colours) at a difficulty:
  // attempts until one gives a level, each going on along the same stream of draws. Any other size
  // is refused with an error line and no draws.
  std::optional<Level> generate(const RandomRange& randomRange, int size, int difficulty);
  // Attempts the last `generate` made.
  int attempts() const { return attempts_; }

  // One attempt on a board of `width` x `height` (at most kMaxSide a side): a level, or none.
  std::optional<Level> levelGeneration(const RandomRange& randomRange, int colors);

  // Count and segmentation tests of a covered board (the attempt's last step).
  bool acceptsLevel(int snakeCount, int colors, float segmentation) const;

  // What the last attempt left: its pieces, their map and its snakes (read by tests).
  std::span<Polyomino> polyominos() { return pieces_; }
  const PolyominoMap& polyominoMap() const { return polyominoMap_; }
  const SnakeList& snakes() const { return snakes_; }

  // The cells of a snake's path in order, from its starting to its ending position; an empty list
  // with `error` set when its pieces and connections do not make such a path.
  static std::vector<Cell> snakePath(const Snake& snake, std::string& error);
  // The last level's solution: per snake (in the level's pair order) its path as cell numbers
  // (x + y * height), first endpoint to second; empty when a snake does not make a path.
  std::vector<std::vector<int>> cellPaths() const;

  // --- Steps of an attempt, open so tests can drive them on hand-built graphs. ---

  // Pieces and connections: arenas cleared by clearPieces (and by each attempt).
  void clearPieces();
  Polyomino* newPolyomino();
  // Appends the connection to the first piece's list and then to the second's.
  Connection* newConnection(Cell position1, Cell position2, Polyomino* polyomino1,
                            Polyomino* polyomino2);
  PolyominoMap& editPolyominoMap() { return polyominoMap_; }

  static bool isTrominoMiddle(const Polyomino& tromino, Cell pos);
  static Cell oppositePoint(const Polyomino& polyomino, Cell pos);

  bool dfsFindSnake(Cell startPoint, int minLength, int maxLength, const PolyominoMap& map,
                    SnakeStack& stack, Explored& explored, Snake& snake) const;
  // Covers every piece with at most `colors` snakes; false when this try fails.
  bool findSnakes(const RandomRange& randomRange, const PolyominoMap& map,
                  std::span<Polyomino> polyominos, int colors, int requiredFlow, SnakeList& result);
  float calculateSegmentation(const SnakeList& snakes, const PolyominoMap& map) const;

  // The flow network: arenas cleared by clearNetwork (and by each attempt).
  void clearNetwork();
  Node* newNode(Cell gridPosition);
  // A forward arrow with its reverse twin; the forward one joins from's out and to's in list.
  Arrow* newArrow(Node* from, Node* to);
  // The paths of the flow, one per unit in the order they are extracted. A path is the single
  // arrow that brought its unit into the node before the sink, so it is kept as that arrow.
  using FlowPaths = std::vector<Arrow*>;
  bool edmondsKarp(Node* source, Node* sink, int desiredFlow, FlowPaths& paths);

  void shuffleRandomDirection(const RandomRange& randomRange);
  Cell cycleRandomDirection();

 private:
  bool onBoard(Cell cell) const;
  bool isHole(Cell cell) const;
  Node* flowNode(Cell cell) const;
  void pointToNeighbour(Node* from, Cell neighbour);
  void tryMakingConnection(Cell a, Polyomino* piece, Cell b);
  void splitSnakes(const RandomRange& randomRange, int colors);
  Level encodeLevel() const;

  std::vector<Polyomino> pieces_;
  std::vector<Connection> connections_;
  std::vector<Node> nodes_;
  std::size_t nodeCount_ = 0;
  std::vector<Arrow> arrows_;
  std::vector<Arrow*> prev_;  // by node index: the arrow by which a search reached the node
  std::vector<Node*> queue_;
  FlowPaths paths_;

  std::array<Cell, 4> randomDir_{};
  int randomDirN_ = 0;
  color_conn_detail::InlineList<Cell, 2> gridHoles_;
  std::array<Node*, kMaxCells> flowGrid_{};
  PolyominoMap polyominoMap_;
  SnakeList snakes_;
  int attempts_ = 0;
};
