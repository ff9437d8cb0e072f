/*
 * Holds the parts of the table loader that do not depend on the table's type: reading the asset,
 * checking its "levels" array and logging a refusal.
 */
#include "puzzles/built_in_table.h"

#include "engine/log.h"
#include "engine/resources.h"

namespace built_in_table {

// The result points into `data`, so it is valid only as long as the caller keeps that document
// alive and unchanged.
const nlohmann::json* levels(const nlohmann::json& data, std::size_t count, std::string& error) {
  if (!data.is_object() || !data.contains("levels") || !data["levels"].is_array() || data["levels"].size() != count) {
    error = "expected \"levels\" with " + std::to_string(count) + " levels";
    return nullptr;
  }
  return &data["levels"];
}

std::optional<nlohmann::json> loadAsset(std::string_view owner, std::string_view what, const char* asset) {
  auto data = engine::Resources::loadData(asset);
  // The error is logged only when the asset cannot be found, so an asset that exists but fails to
  // load is not reported as missing.
  if (!data && !engine::Resources::find(asset)) {
    engine::logError(std::string(owner) + ": the " + std::string(what) + " \"" + asset + "\" is missing");
  }
  return data;
}

void logRefused(std::string_view owner, std::string_view what, const char* asset, const std::string& error) {
  engine::logError(std::string(owner) + ": the " + std::string(what) + " \"" + asset + "\": " + error);
}

}  // namespace built_in_table
