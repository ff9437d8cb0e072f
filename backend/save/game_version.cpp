#include "backend/save/game_version.h"

#include <limits>

#include "engine/log.h"
#include "engine/resources.h"

std::optional<GameVersion> GameVersion::load() {
  std::optional<nlohmann::json> data = engine::Resources::loadData("GameVersion");
  if (!data) {
    engine::logError("The version asset \"GameVersion\" is missing");
    return std::nullopt;
  }
  const auto text = [&](const char* key) -> const nlohmann::json* {
    auto found = data->find(key);
    return found != data->end() && found->is_string() ? &*found : nullptr;
  };
  auto version = data->is_object() ? data->find("version") : data->end();
  if (!data->is_object() || version == data->end() || !version->is_number_integer() ||
      version->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
      version->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
    engine::logError("The version asset \"GameVersion\" has no whole number \"version\"");
    return std::nullopt;
  }
  const nlohmann::json* serverInstance = text("serverInstance");
  const nlohmann::json* bundleCode = text("bundleCode");
  if (!serverInstance || !bundleCode) {
    engine::logError("The version asset \"GameVersion\" lacks \"serverInstance\" or \"bundleCode\"");
    return std::nullopt;
  }
  return GameVersion{static_cast<int32_t>(version->get<int64_t>()), serverInstance->get<std::string>(),
                     bundleCode->get<std::string>()};
}
