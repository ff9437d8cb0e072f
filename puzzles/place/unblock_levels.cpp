#include "puzzles/place/unblock_levels.h"

#include "puzzles/built_in_table.h"

namespace {

constexpr const char* kUnblockAsset = "Puzzles/UnblockPuzzleLevels";

}  // namespace

std::optional<UnblockLevels::Table> UnblockLevels::parse(const nlohmann::json& data, std::string& error) {
  const nlohmann::json* levels = built_in_table::levels(data, LEVEL_COUNT, error);
  if (!levels) return std::nullopt;
  Table table;
  for (const nlohmann::json& level : *levels) {
    const std::string where = "level " + std::to_string(table.size());
    if (!level.is_array() || level.size() != LAYOUTS_PER_LEVEL) {
      error = where + " does not hold " + std::to_string(LAYOUTS_PER_LEVEL) + " layouts";
      return std::nullopt;
    }
    std::vector<UnblockLayout>& layouts = table.emplace_back();
    for (const nlohmann::json& entry : level) {
      const std::string at = where + ", entry " + std::to_string(layouts.size());
      UnblockLayout& layout = layouts.emplace_back();
      if (!entry.is_array()) {
        error = at + " is not a list of numbers";
        return std::nullopt;
      }
      for (const nlohmann::json& value : entry) {
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 255) {
          error = at + " holds a value that is not a byte";
          return std::nullopt;
        }
        layout.push_back(static_cast<std::uint8_t>(value.get<int>()));
      }
      std::string reason;
      if (!UnblockBoard::checkLayout(layout, reason)) {
        error = at + ": " + reason;
        return std::nullopt;
      }
    }
  }
  return table;
}

const std::optional<UnblockLevels::Table>& UnblockLevels::builtIn() {
  static const std::optional<Table> table = built_in_table::load("UnblockPuzzle", "level table", kUnblockAsset, parse);
  return table;
}
