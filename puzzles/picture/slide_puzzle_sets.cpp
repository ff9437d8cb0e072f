/*
 * Turns the authored JSON into a table whose sets have the right shape, and writes generated sets
 * back out in the same bracketed form. Loading hands parse to the shared table loader; parse sends
 * each entry through cellsOnBoard and only then counts its values. Generation runs the other way,
 * from the board's currentSet through formatSet to the output stream.
 */
#include "puzzles/picture/slide_puzzle_sets.h"

#include "puzzles/built_in_table.h"
#include "room/srand.h"

namespace {

constexpr const char* kAsset = "Puzzles/SlidePuzzleSets";

// The value is compared while still 64 bits wide: 4294967296 narrowed to int first would become 0
// and pass. An empty entry passes here and is caught by the size checks in parse.
bool cellsOnBoard(const nlohmann::json& entry, std::vector<int>& values) {
  if (!entry.is_array()) return false;
  for (const nlohmann::json& value : entry) {
    if (!value.is_number_integer()) return false;
    const auto cell = value.get<long long>();
    if (cell < 0 || cell >= SlidePuzzleSets::BOARD_SIDE * SlidePuzzleSets::BOARD_SIDE) return false;
    values.push_back(static_cast<int>(cell));
  }
  return true;
}

}  // namespace

std::optional<SlidePuzzleSets::Table> SlidePuzzleSets::parse(const nlohmann::json& data, std::string& error) {
  const nlohmann::json* levels = built_in_table::levels(data, LEVEL_COUNT, error);
  if (!levels) return std::nullopt;
  Table table;
  for (const nlohmann::json& level : *levels) {
    // The size is read before the level is appended, so messages count from 0: "level 0, set 2" is
    // the third set of the first level.
    const std::string where = "level " + std::to_string(table.size());
    if (!level.is_array() || level.empty()) {
      error = where + " has no sets";
      return std::nullopt;
    }
    std::vector<SlideSet>& sets = table.emplace_back();
    for (const nlohmann::json& set : level) {
      const std::string at = where + ", set " + std::to_string(sets.size());
      if (!set.is_array() || set.empty()) {
        error = at + " is not a list of entries";
        return std::nullopt;
      }
      SlideSet& entries = sets.emplace_back();
      for (const nlohmann::json& entry : set) {
        std::vector<int>& values = entries.emplace_back();
        if (!cellsOnBoard(entry, values)) {
          error = at + " holds a value that is not a cell of the board";
          return std::nullopt;
        }
      }
      // Stops short of the last entry, which holds the tokens; a set with that entry alone has no
      // walls to check.
      for (std::size_t w = 0; w + 1 < entries.size(); ++w) {
        if (entries[w].size() != 2) {
          error = at + ": a wall is not two cells";
          return std::nullopt;
        }
      }
      const std::size_t tokenValues = entries.back().size();
      if (tokenValues != 4 && tokenValues != 2 * SlidePuzzleBoard::TOKEN_COUNT) {
        error = at + ": the last entry is not two or three tokens";
        return std::nullopt;
      }
    }
  }
  return table;
}

const std::optional<SlidePuzzleSets::Table>& SlidePuzzleSets::builtIn() {
  // A failed load is kept as well: the empty result stays for the rest of the run.
  static const std::optional<Table> table = built_in_table::load("SlidePuzzle", "set table", kAsset, parse);
  return table;
}

std::string SlidePuzzleSets::formatSet(const SlideSet& set) {
  std::string row = "[";
  for (std::size_t e = 0; e < set.size(); ++e) {
    if (e > 0) row += ", ";
    row += "[";
    for (std::size_t v = 0; v < set[e].size(); ++v) {
      if (v > 0) row += ", ";
      row += std::to_string(set[e][v]);
    }
    row += "]";
  }
  return row + "]";
}

void SlidePuzzleSets::printGeneratedSets(std::ostream& rows, std::ostream& notes, int seed, int count,
                                         int segments) {
  CorvelUtils::Srand srand;
  CorvelUtils::Srand::init(srand, seed);
  ScriptableInitInfo info;
  // All runs draw from this one source, so a row depends on the draws of the runs before it and
  // cannot be remade alone from the seed.
  info.randomRange = [&srand](int min, int max) { return CorvelUtils::Srand::next(srand, min, max); };
  SlidePuzzleBoard board;
  board.width = board.height = BOARD_SIDE;
  for (int run = 0; run < count; ++run) {
    // After a failed run currentSet still holds the previous set, so printing it regardless would
    // repeat a row.
    if (board.levelGenerator(info, segments)) {
      rows << formatSet(board.currentSet) << '\n';
    } else {
      notes << "run " << run << ": no set after " << SlidePuzzleBoard::MAX_ATTEMPTS << " attempts\n";
    }
  }
}
