#pragma once
// The built-in table of token-sliding sets that the game plays: three levels (one per difficulty
// of the puzzle's range) of sets on the 6 x 6 board, in the set format of slide_puzzle_board.h.
// The table is authored data, the asset "Puzzles/SlidePuzzleSets"; it is read once and checked
// before use, since a value read from a file is not trusted to lie on the board. New rows come
// from the authoring command `quorvia slide-sets`, which prints them in the table's own form.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "puzzles/picture/slide_puzzle_board.h"

struct SlidePuzzleSets {
  static constexpr int LEVEL_COUNT = 3;
  static constexpr int BOARD_SIDE = 6;

  // level -> set
  using Table = std::vector<std::vector<SlideSet>>;

  // The table, or nothing (with an error in the log, once) when the asset is missing or a set does
  // not fit the board.
  static const std::optional<Table>& builtIn();

  // The table held by the data: {"levels": [[set, ...], ...]}. Every level has a set; every wall
  // is two cells and the last entry two or three {start, goal} pairs, all cells on the board.
  // Nothing, and `error` says why, otherwise.
  static std::optional<Table> parse(const nlohmann::json& data, std::string& error);

  // One set as a row of the table: [[a, b], ..., [t0, g0, t1, g1]].
  static std::string formatSet(const SlideSet& set);

  // Authoring: `count` generator runs on one seeded source, each with `segments` rounds, one
  // table row per set made; a run that gives up prints nothing and a note on `notes`.
  static void printGeneratedSets(std::ostream& rows, std::ostream& notes, int seed, int count, int segments);
};
