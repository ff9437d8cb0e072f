#pragma once
// The built-in table of colour-chain boards: two levels (one per difficulty of the puzzle's
// range) of 500 boards each, in a fixed order, since both players' rooms take a board by its
// place. The table is authored data, the asset "Puzzles/DotsBoards", written by the command
// `quorvia colour-chain-boards`; it is read once and checked before use, since a value read from a
// file is not trusted to be a board.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "puzzles/grid/dots_board.h"

struct DotsBoards {
  static constexpr int LEVEL_COUNT = DotsBoard::LEVEL_COUNT;
  static constexpr int BOARDS_PER_LEVEL = 500;
  static constexpr const char* ASSET = "Puzzles/DotsBoards";

  // level -> board
  using Table = std::vector<std::vector<DotsBoard>>;

  // The table, or nothing (with one error in the log) when the asset is missing or refused.
  static const std::optional<Table>& builtIn();

  // The table the data holds: {"seed": S, "levels": [[board, ...], [...]]}, two levels of 500
  // boards, each 25 digits 1 to 5 in cell order. Nothing, and `error` names the first bad board,
  // otherwise.
  static std::optional<Table> parse(const nlohmann::json& data, std::string& error);
  // The file form of a table made from `seed`.
  static nlohmann::ordered_json toJson(const Table& table, int seed);
};
