#include "puzzles/grid/dots_boards.h"

#include "engine/log.h"
#include "engine/resources.h"

std::optional<DotsBoards::Table> DotsBoards::parse(const nlohmann::json& data, std::string& error) {
  if (!data.is_object() || !data.contains("levels") || !data["levels"].is_array() ||
      data["levels"].size() != LEVEL_COUNT) {
    error = "expected \"levels\" with " + std::to_string(LEVEL_COUNT) + " levels";
    return std::nullopt;
  }
  Table table;
  for (const nlohmann::json& level : data["levels"]) {
    const std::string where = "level " + std::to_string(table.size());
    if (!level.is_array() || level.size() != BOARDS_PER_LEVEL) {
      error = where + " does not hold " + std::to_string(BOARDS_PER_LEVEL) + " boards";
      return std::nullopt;
    }
    std::vector<DotsBoard>& boards = table.emplace_back();
    for (const nlohmann::json& entry : level) {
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
  static const std::optional<Table> table = []() -> std::optional<Table> {
    const auto data = engine::Resources::loadData(ASSET);
    if (!data) {
      engine::logError(std::string("Dots: the board table \"") + ASSET + "\" is missing");
      return std::nullopt;
    }
    std::string error;
    auto parsed = parse(*data, error);
    if (!parsed) engine::logError(std::string("Dots: the board table \"") + ASSET + "\": " + error);
    return parsed;
  }();
  return table;
}

nlohmann::ordered_json DotsBoards::toJson(const Table& table, int seed) {
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const std::vector<DotsBoard>& boards : table) {
    nlohmann::ordered_json level = nlohmann::ordered_json::array();
    for (const DotsBoard& board : boards) level.push_back(board.digits());
    levels.push_back(std::move(level));
  }
  return nlohmann::ordered_json{{"seed", seed}, {"levels", std::move(levels)}};
}
