#pragma once
// The built-in table of block-sliding layouts that the game plays: five levels (one per difficulty
// of the puzzle's range) of 500 layouts each, in the layout format of unblock_board.h. Both
// players pick a layout by its place in this table, so every client holds the same file: the
// asset "Puzzles/UnblockPuzzleLevels", written by the authoring command `quorvia unblock-levels`
// and committed. It is read once and every layout checked before use, since a value read from a
// file is not trusted to lie on the board (that each layout can be solved is the tests' concern).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "puzzles/place/unblock_board.h"

struct UnblockLevels {
  static constexpr int LEVEL_COUNT = 5;
  static constexpr int LAYOUTS_PER_LEVEL = 500;

  // level -> layouts
  using Table = std::vector<std::vector<UnblockLayout>>;

  // The table, or nothing (with one error in the log) when the asset is missing or does not hold
  // 500 good layouts in each of its five levels.
  static const std::optional<Table>& builtIn();

  // The table held by the data: {"levels": [[[first cell, kind, ...], ...], ...]}. Nothing, and
  // `error` names the first bad level or layout and why, otherwise.
  static std::optional<Table> parse(const nlohmann::json& data, std::string& error);
};
