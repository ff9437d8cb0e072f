#include "engine/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/log.h"

namespace engine {
namespace {

std::filesystem::path& dataRootOverride() {
  static std::filesystem::path root;
  return root;
}

struct LoadedTextures {
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> kept;
  std::map<std::string, int, std::less<>> loads;
};

LoadedTextures& loadedTextures() {
  static LoadedTextures textures;
  return textures;
}

std::optional<std::string> readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::filesystem::path dataRoot() {
  if (!dataRootOverride().empty()) return dataRootOverride();
  return QUORVIA_DATA_ROOT;
}

void setDataRoot(std::filesystem::path root) { dataRootOverride() = std::move(root); }

std::optional<std::filesystem::path> Resources::find(std::string_view name) {
  const std::filesystem::path relative{std::string(name)};
  if (name.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  for (const auto& part : relative) {
    if (part == ".." || part == ".") return std::nullopt;
  }
  const std::filesystem::path wanted = dataRoot() / "resources" / relative;
  const std::filesystem::path folder = wanted.parent_path();
  const std::filesystem::path stem = wanted.filename();

  // Several files may share the name with different extensions: the first in name order wins,
  // so the choice does not depend on the order the file system lists them in.
  std::vector<std::filesystem::path> matches;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().stem() == stem && it->is_regular_file(error)) matches.push_back(it->path());
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

std::optional<std::string> Resources::loadText(std::string_view name) {
  const auto path = find(name);
  if (!path) return std::nullopt;
  auto text = readWhole(*path);
  if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

std::optional<std::vector<std::uint8_t>> Resources::loadBytes(std::string_view name) {
  const auto path = find(name);
  if (!path) return std::nullopt;
  const auto bytes = readWhole(*path);
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::optional<nlohmann::json> Resources::loadData(std::string_view name) {
  const auto text = loadText(name);
  if (!text) return std::nullopt;
  auto data = nlohmann::json::parse(*text, nullptr, false);
  if (data.is_discarded()) {
    logError("Data asset '" + std::string(name) + "' is not valid JSON");
    return std::nullopt;
  }
  return data;
}

std::shared_ptr<Texture> Resources::loadTexture(std::string_view name) {
  LoadedTextures& textures = loadedTextures();
  ++textures.loads[std::string(name)];
  if (auto kept = textures.kept.find(name); kept != textures.kept.end()) return kept->second;
  const std::optional<nlohmann::json> record = loadData(name);
  if (!record || !record->is_object()) {
    logWarning("No texture resource '" + std::string(name) + "'");
    return nullptr;
  }
  const auto number = [&](const char* key) {
    auto found = record->find(key);
    return found != record->end() && found->is_number_integer() ? found->get<int>() : 0;
  };
  auto texture = std::make_shared<Texture>(number("width"), number("height"));
  texture->setName(std::string(name));
  const int filter = number("filterMode");
  if (filter >= 0 && filter <= 2) texture->setFilterMode(static_cast<FilterMode>(filter));
  textures.kept.emplace(std::string(name), texture);
  return texture;
}

void Resources::unloadAsset(const std::shared_ptr<Texture>& texture) {
  if (!texture) return;
  LoadedTextures& textures = loadedTextures();
  auto kept = textures.kept.find(texture->name());
  if (kept != textures.kept.end() && kept->second == texture) textures.kept.erase(kept);
}

int Resources::textureLoadCount(std::string_view name) {
  const LoadedTextures& textures = loadedTextures();
  auto found = textures.loads.find(name);
  return found == textures.loads.end() ? 0 : found->second;
}

bool Resources::isTextureLoaded(std::string_view name) {
  const LoadedTextures& textures = loadedTextures();
  return textures.kept.find(name) != textures.kept.end();
}

}  // namespace engine
