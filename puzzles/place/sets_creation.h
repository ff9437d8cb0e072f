#pragma once
// The obstacle board bench, an authors' tool: a board of width x height tiles gets obstacles
// drawn from a seeded shuffle of its tiles, in groups closed under the mirrors that are switched
// on, and a group is kept only while every free tile stays reachable from every other through
// edge-sharing neighbours. The board is drawn as coloured squares under one holder object; the
// R key draws a new board from a fresh seed. The same settings always give the same board.
//
// Its Board is also the board of the packing bench. The rules (board, shuffle, generation,
// connectivity) are in sets_creation.cpp, the drawing and the engine hooks in
// sets_creation_drawing.cpp.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/component_type.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "room/utility.h"

class SetsCreation : public engine::Component {
 public:
  // A tile of a board: x the column (0 at the left), y the row (0 at the top), index its place
  // row by row (y * width + x; -1 for tiles made by the mirrors). Tiles are the same tile when
  // they stand at the same place, whatever their index and mark.
  struct Tile {
    int x = 0;
    int y = 0;
    int index = 0;
    bool obstacle = false;

    friend bool operator==(const Tile& a, const Tile& b) { return a.x == b.x && a.y == b.y; }
  };

  // The tiles of a board, indexed [x][y] (the first index the column). Copies share one grid, so
  // a mark set through one copy shows through all; a Tile taken out of it is a copy of its own.
  class TileGrid {
   public:
    TileGrid() = default;
    // A negative length counts as 0.
    TileGrid(int columns, int rows)
        : columns_(std::make_shared<std::vector<std::vector<Tile>>>(
              static_cast<std::size_t>(std::max(columns, 0)),
              std::vector<Tile>(static_cast<std::size_t>(std::max(rows, 0))))) {}

    std::vector<Tile>& operator[](int x) const { return (*columns_)[static_cast<std::size_t>(x)]; }
    // The length of a dimension: 0 the columns, 1 the rows.
    int getLength(int dimension) const;
    const std::vector<std::vector<Tile>>& columns() const { return *columns_; }

   private:
    std::shared_ptr<std::vector<std::vector<Tile>>> columns_ =
        std::make_shared<std::vector<std::vector<Tile>>>();
  };

  struct Board {
    int width = 0;
    int height = 0;
    TileGrid tiles;
  };

  // Scene data, in the scene's order.
  std::shared_ptr<engine::Material> mainMaterial;  // of every drawn square
  int width = 6;
  int height = 6;
  int seed = 10;  // replaced by the R key
  int obstacleCount = 8;
  bool verticalSymmetry = false;    // every obstacle gets its partner at (x, height - 1 - y)
  bool horizontalSymmetry = false;  // every obstacle gets its partner at (width - 1 - x, y)

  template <class V>
  void fields(V& v) {
    v("mainMaterial", mainMaterial);
    v("width", width);
    v("height", height);
    v("seed", seed);
    v("obstacleCount", obstacleCount);
    v("verticalSymmetry", verticalSymmetry);
    v("horizontalSymmetry", horizontalSymmetry);
  }

  // A board of free tiles: tile [x][y] is (x, y, y * width + x).
  static Board createNewBoard(int width, int height);

  // A new board from the settings, drawn. Settings no board can have (a side below 1, or no free
  // tile left) are logged as an error and nothing is drawn.
  void generateBoard();

  // The queue's head, moved to its tail: the queue cycles through its tiles in order.
  static Tile getRandomTile(std::deque<Tile>& tileQueue);
  // The partners of a tile across the board's centre lines, by the bench's own width and height.
  Tile getVerticalMirroredTile(const Tile& tile) const;
  Tile getHorizontalMirroredTile(const Tile& tile) const;

  // Element [i][j] goes to i + j * L0 (L0 the first dimension's length): for a board's tiles,
  // position k holds the tile whose index is k.
  template <class T>
  static std::vector<T> flattenArray(const std::vector<std::vector<T>>& array) {
    const std::size_t length0 = array.size();
    const std::size_t length1 = length0 == 0 ? 0 : array[0].size();
    std::vector<T> flat(length0 * length1);
    for (std::size_t i = 0; i < length0; ++i) {
      for (std::size_t j = 0; j < length1; ++j) flat[i + j * length0] = array[i][j];
    }
    return flat;
  }

  // In place from a fresh generator seeded with `seed`, the room's seeded shuffle.
  template <class Array>
  static Array& shuffleArray(Array& array, int seed) {
    return Utility::shuffleArray(array, seed);
  }

  // The parent of the drawn squares, made by the first drawing.
  engine::GameObject* holder() const { return elementHolder.get(); }

  static constexpr engine::Color BACKGROUND_COLOR{1.0f, 0.75f, 0.1f, 1.0f};
  static constexpr engine::Color WALL_COLOR{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr engine::Color EMPTY_TILE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

  // The most attempts with a group too large for the count, and with a tested group, that one
  // generation makes; both kinds raise one counter.
  static constexpr int MAX_ATTEMPTS = 100;
  static constexpr int MAX_TESTED_ATTEMPTS = 12;

 protected:
  void start() override;
  void update() override;

 private:
  // The tests reach the private steps through it.
  friend struct SetsCreationAccess;

  static Tile createNewTile(int x, int y, int index);
  // The next tile of the shuffled queue that is free on the board.
  Tile takeFreeTile(const Board& board);
  // Every free tile reached from a free tile of the queue, through edge neighbours only.
  bool boardIsFullyConnected(const Board& board, int obstacleCount);
  void createBoardVisualization(const Board& board);

  engine::Ref<engine::GameObject> elementHolder;
  std::deque<Tile> shuffledTiles;
};
ENGINE_DECLARE_COMPONENT(SetsCreation)
