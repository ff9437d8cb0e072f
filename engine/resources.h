#pragma once
// The game's authored resources, found by name under <data root>/resources/. A resource name is
// a path without its file extension ("Languages/English" is resources/Languages/English.txt);
// text, binary and data resources are found the same way. Texture resources are records (a data
// resource with the texture's fields); a loaded texture is kept until its asset is unloaded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"

namespace engine {

// The folder of the authored content (scenes, resources, tables): the build's data folder unless
// set otherwise.
std::filesystem::path dataRoot();
// Points the game at another data folder; an empty path returns to the build's.
void setDataRoot(std::filesystem::path root);

class Resources {
 public:
  // The resource's text (a leading UTF-8 byte order mark dropped), or nothing when it is missing.
  static std::optional<std::string> loadText(std::string_view name);
  // The resource's bytes as stored, or nothing when it is missing.
  static std::optional<std::vector<std::uint8_t>> loadBytes(std::string_view name);
  // A data asset: the resource parsed as JSON; nothing when it is missing, nothing and an error
  // in the log when it is not valid JSON.
  static std::optional<nlohmann::json> loadData(std::string_view name);
  // The file a name stands for, or nothing when there is none. Names that would leave the
  // resource folder ("..", absolute paths) stand for nothing.
  static std::optional<std::filesystem::path> find(std::string_view name);

  // The texture of that name ({"width", "height", "filterMode"}, named by the resource name): the
  // loaded one while it is kept, else read now. Nothing, and a warning, when there is no record.
  static std::shared_ptr<Texture> loadTexture(std::string_view name);
  // Forgets a loaded texture: the next load of its name reads it again. Holders keep their copy.
  static void unloadAsset(const std::shared_ptr<Texture>& texture);
  // For tests: the loads asked for under a name so far, and whether it is loaded now.
  static int textureLoadCount(std::string_view name);
  static bool isTextureLoaded(std::string_view name);
};

}  // namespace engine
