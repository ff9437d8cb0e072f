#pragma once
// The build's version asset "GameVersion" (data/resources/GameVersion.json): the number sent with
// every backend call, the backend environment and the bundle code of the version text.
#include <cstdint>
#include <optional>
#include <string>

struct GameVersion {
  int32_t version = 0;
  std::string serverInstance;
  std::string bundleCode;

  // Nothing (and an error naming the asset or its broken entry) when it is missing or malformed.
  static std::optional<GameVersion> load();
};
