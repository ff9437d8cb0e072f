#pragma once
// The rules of the fill-the-grid puzzle, apart from its scene objects: the level generator (a
// start, an end and two or three further cells lit, drawn from the room's seeded source until the
// dark cells form one path from the start to the end), the stroke that lights adjacent dark cells,
// the return to the starting board after a stroke that left dark cells, the win test, and a
// stroke that lights every cell (what a bot draws).
#include <array>
#include <cstdint>
#include <vector>

#include "room/srand.h"

enum class FillGridTileState { Lit = 0, Dark = 1, Blocker = 2 };

struct FillGridBoard {
  static constexpr int MAX_ATTEMPTS = 1001;
  // Rejected draws in a row for one further cell before the generator stops.
  static constexpr int MAX_REJECTIONS = 100;
  static constexpr int kMaxCells = 25;

  enum class Outcome { Level, Stopped, NoPath };

  int n = 0;  // the board is n x n; cell c is (c mod n, c div n)
  // Entry 0 {further lit cells ascending, start, end}; entry 1 the blocked cells, always {-1}.
  std::array<std::vector<int>, 2> currentSet;
  std::vector<FillGridTileState> baseBoardStates;
  std::vector<FillGridTileState> boardStates;
  int activeIndex = -1;  // the stroke's head, -1 without a stroke
  bool boardReset = false;

  // Boards of 4 and 5 cells a side.
  static bool supports(int width, int height);
  static void logUnsupported(int width, int height);
  // The level laid out when the generator gives none: fixed per size, one path through the dark
  // cells.
  static std::array<std::vector<int>, 2> fallbackLevel(int n);

  // init's rules: the generator, then the starting states. When the generator stops or finds no
  // path in its attempts, an error line and the fixed level (the draws stay as they were made).
  // A size the puzzle does not support is refused with an error line and no draws.
  bool generate(const RandomRange& randomRange, int width, int height);
  // The attempts; `currentSet` holds the last attempt's cells (empty after a stop).
  Outcome levelGenerator(const RandomRange& randomRange);
  // Attempts and path-search nodes of the last levelGenerator.
  int attempts() const { return attempts_; }
  std::int64_t nodes() const { return nodes_; }

  // Whether the cells not cut from the board (`length` of them) form one path from start to end.
  // `graph[c]` holds c's neighbours as bits. The plain depth-first search, candidates ascending;
  // `nodes` counts the cells it places.
  static bool isSetValidSearch(const std::array<std::uint32_t, kMaxCells>& graph, int cells,
                               int start, int end, int length, std::int64_t* nodes = nullptr);
  // The same answer, first refused by the chequerboard count where no path can exist.
  static bool isSetValid(const std::array<std::uint32_t, kMaxCells>& graph, int n, int start,
                         int end, int length, std::int64_t* nodes = nullptr);
  // The neighbour rows of an n x n board (bit d set in row c: d is next to c).
  static std::array<std::uint32_t, kMaxCells> adjacentGridPoints(int n);

  // Starting states from the record: its cells lit, the others dark, and a stroke-free board.
  void layOut();

  // The stroke. Each returns true when it lit a cell (the open-close sound plays).
  bool touchDown(int cell);
  bool touchMove(int cell);
  void endStroke() { activeIndex = -1; }
  // After a stroke that left dark cells: the starting states again (true: the sound plays).
  bool returnToStart();
  // Same row and numbers one apart, or same column and numbers n apart.
  bool adjacent(int a, int b) const;
  bool hasDark() const;

  // A stroke (its first cell, then the dark cells it lights) that leaves no dark cell, from the
  // current states; empty when none exists. It may begin on any cell, tried in ascending order.
  std::vector<int> solve() const;

 private:
  int attempts_ = 0;
  std::int64_t nodes_ = 0;
};
