#pragma once
// Assets: records that scenes, templates and code share by name (materials, textures, sprites,
// meshes, audio clips, mixers). Each asset type keeps one library of named assets; a scene field
// holding an asset is written either as the asset's name (the library's asset of that name, made
// empty on first mention) or as an object with the asset's fields (with a "name", it defines or
// updates the library's asset of that name; without one, it makes an asset of its own).
// Copies of objects share their assets, as the objects they were copied from did.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/field.h"

namespace engine {

class Asset {
 public:
  Asset() = default;
  explicit Asset(std::string name) : name_(std::move(name)) {}
  virtual ~Asset() = default;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 protected:
  Asset(const Asset&) = default;
  Asset& operator=(const Asset&) = default;
  std::string name_;
};

template <class T>
class AssetLibrary {
 public:
  // The asset of that name, or null.
  static std::shared_ptr<T> find(std::string_view name) {
    for (const auto& asset : assets()) {
      if (asset->name() == name) return asset;
    }
    return nullptr;
  }
  // The asset of that name, made with its defaults when the library has none.
  static std::shared_ptr<T> getOrCreate(std::string_view name) {
    if (auto found = find(name)) return found;
    auto asset = std::make_shared<T>();
    asset->setName(std::string(name));
    assets().push_back(asset);
    return asset;
  }
  // Adds (or replaces) the asset under its name.
  static void add(std::shared_ptr<T> asset) {
    for (auto& existing : assets()) {
      if (existing->name() == asset->name()) {
        existing = std::move(asset);
        return;
      }
    }
    assets().push_back(std::move(asset));
  }

 private:
  static std::vector<std::shared_ptr<T>>& assets() {
    static std::vector<std::shared_ptr<T>> library;
    return library;
  }
};

template <class T>
  requires std::is_base_of_v<Asset, T> && HasFields<T>
struct FieldTraits<std::shared_ptr<T>> {
  static void write(nlohmann::json& out, std::shared_ptr<T>& value, FieldWriteContext& context) {
    if (!value) {
      out = nullptr;
      return;
    }
    out = nlohmann::json::object();
    out["name"] = value->name();
    FieldWriter writer{out, context};
    value->fields(writer);
  }
  static void read(const nlohmann::json& in, std::shared_ptr<T>& value, FieldReadContext& context) {
    if (in.is_null()) {
      value = nullptr;
    } else if (in.is_string()) {
      value = AssetLibrary<T>::getOrCreate(in.get<std::string>());
    } else {
      auto name = in.find("name");
      if (name != in.end() && name->is_string()) {
        value = AssetLibrary<T>::getOrCreate(name->get<std::string>());
      } else {
        value = std::make_shared<T>();
      }
      FieldReader reader{in, context};
      value->fields(reader);
    }
  }
  static void remap(std::shared_ptr<T>&, const ObjectRemap&) {}
};

}  // namespace engine
