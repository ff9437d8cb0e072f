/*
 * Converts the board table between JSON and records, and keeps the loaded one for the whole run.
 * builtIn hands parse to the loader, and a single malformed level or board refuses the whole
 * table, so callers get either every board or nothing.
 */
#include "puzzles/grid/dots_boards.h"

#include "puzzles/built_in_table.h"

std::optional<DotsBoards::Table> DotsBoards::parse(const nlohmann::json& data, std::string& error) {
  const nlohmann::json* levels = built_in_table::levels(data, LEVEL_COUNT, error);
  if (!levels) return std::nullopt;
  Table table;
  for (const nlohmann::json& level : *levels) {
    const std::string where = "level " + std::to_string(table.size());
    if (!level.is_array() || level.size() != BOARDS_PER_LEVEL) {
      error = where + " does not hold " + std::to_string(BOARDS_PER_LEVEL) + " boards";
      return std::nullopt;
    }
    std::vector<DotsBoard>& boards = table.emplace_back();
    for (const nlohmann::json& entry : level) {
      // The type is tested first because get_ref throws on a value that is not a string.
      const std::optional<DotsBoard> board =
          entry.is_string() ? DotsBoard::fromDigits(entry.get_ref<const std::string&>()) : std::nullopt;
      if (!board) {
        error = where + ", board " + std::to_string(boards.size()) + " is not 25 digits 1 to 5";
        return std::nullopt;
      }
      boards.push_back(*board);
    }
  }
  return table;
}

const std::optional<DotsBoards::Table>& DotsBoards::builtIn() {
  // Loaded on the first call only; a failed load is kept as well, so later calls return nothing
  // without trying again.
  static const std::optional<Table> table = built_in_table::load("Dots", "board table", ASSET, parse);
  return table;
}

nlohmann::ordered_json DotsBoards::toJson(const Table& table, int seed) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const std::vector<DotsBoard>& boards : table) {
    nlohmann::ordered_json level = nlohmann::ordered_json::array();
    // Boards are written in table order, which must be kept because a board is chosen by its
    // place.
    for (const DotsBoard& board : boards) level.push_back(board.digits());
    levels.push_back(std::move(level));
  }
  return nlohmann::ordered_json{{"seed", seed}, {"levels", std::move(levels)}};
}
