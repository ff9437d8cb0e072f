#pragma once
// Reads of the puzzle statistics that broken data could take out of bounds, checked: a table's
// entry for a room difficulty, and a float count truncated to int (beyond int the conversion is
// undefined). Either failure is a GeneratorError naming what was read.
#include <cstddef>
#include <string>
#include <vector>

#include "generator/generator_error.h"

// Entry d - 1 of a table per room difficulty.
template <class Entry>
const Entry& difficultyEntry(const std::vector<Entry>& table, int difficulty, const std::string& field) {
  if (difficulty < 1 || static_cast<std::size_t>(difficulty) > table.size()) {
    throw GeneratorError("PuzzleStats." + field + " has no entry for room difficulty " + std::to_string(difficulty));
  }
  return table[static_cast<std::size_t>(difficulty) - 1];
}

// The value truncated toward zero.
inline int truncatedToInt(float value, const std::string& what) {
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
    throw GeneratorError(what + " is beyond int");
  }
  return static_cast<int>(value);
}
