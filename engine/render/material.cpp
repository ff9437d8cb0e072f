#include "engine/render/material.h"

#include <algorithm>
#include <map>
#include <utility>

namespace engine {

namespace {

template <class Entry>
Entry* findEntry(std::vector<Entry>& entries, std::string_view name) {
  for (auto& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

template <class Entry>
const Entry* findEntry(const std::vector<Entry>& entries, std::string_view name) {
  for (const auto& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

template <class Entry, class Value>
void setEntry(std::vector<Entry>& entries, std::string_view name, const Value& value) {
  if (Entry* entry = findEntry(entries, name)) {
    entry->value = value;
    return;
  }
  Entry entry;
  entry.name = std::string(name);
  entry.value = value;
  entries.push_back(std::move(entry));
}

struct PropertyNames {
  std::map<std::string, PropertyId, std::less<>> ids;
  std::vector<std::string> names;  // by number
};

PropertyNames& propertyNames() {
  static PropertyNames table;
  return table;
}

const std::string& propertyName(PropertyId id) {
  return propertyNames().names.at(static_cast<std::size_t>(id));
}

// The first colour entry of the property; each entry learns its name's number on first use.
template <class Entries>
auto findColorById(Entries& entries, PropertyId id) -> decltype(entries.data()) {
  for (auto& entry : entries) {
    if (entry.id < 0) entry.id = Material::propertyToId(entry.name);
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

struct GlobalProperties {
  std::vector<MaterialFloat> floats;
  std::vector<MaterialVector> vectors;
};

GlobalProperties& globals() {
  static GlobalProperties properties;
  return properties;
}

}  // namespace

std::shared_ptr<Shader> Shader::find(std::string_view name) {
  return AssetLibrary<Shader>::getOrCreate(name);
}

void Shader::setGlobalFloat(std::string_view name, float value) {
  setEntry(globals().floats, name, value);
}

float Shader::getGlobalFloat(std::string_view name) {
  const MaterialFloat* entry = findEntry(std::as_const(globals().floats), name);
  return entry ? entry->value : 0.0f;
}

void Shader::setGlobalVector(std::string_view name, const Vector4& value) {
  setEntry(globals().vectors, name, value);
}

Vector4 Shader::getGlobalVector(std::string_view name) {
  const MaterialVector* entry = findEntry(std::as_const(globals().vectors), name);
  return entry ? entry->value : Vector4();
}

PropertyId Material::propertyToId(std::string_view name) {
  PropertyNames& table = propertyNames();
  if (auto found = table.ids.find(name); found != table.ids.end()) return found->second;
  const auto id = static_cast<PropertyId>(table.names.size());
  table.names.emplace_back(name);
  table.ids.emplace(std::string(name), id);
  return id;
}

Color Material::getColor(PropertyId id) const {
  const MaterialColor* entry = findColorById(colors_, id);
  return entry ? entry->value : Color();
}

void Material::setColor(PropertyId id, const Color& color) {
  if (MaterialColor* entry = findColorById(colors_, id)) {
    entry->value = color;
    return;
  }
  MaterialColor entry;
  entry.name = propertyName(id);
  entry.value = color;
  entry.id = id;
  colors_.push_back(std::move(entry));
}

bool Material::hasProperty(std::string_view name) const {
  return findEntry(colors_, name) || findEntry(floats_, name) || findEntry(vectors_, name) ||
         findEntry(textures_, name);
}

Color Material::getColor(std::string_view name) const {
  const MaterialColor* entry = findEntry(colors_, name);
  return entry ? entry->value : Color();
}

void Material::setColor(std::string_view name, const Color& color) {
  setEntry(colors_, name, color);
}

float Material::getFloat(std::string_view name) const {
  const MaterialFloat* entry = findEntry(floats_, name);
  return entry ? entry->value : 0.0f;
}

void Material::setFloat(std::string_view name, float value) { setEntry(floats_, name, value); }

Vector4 Material::getVector(std::string_view name) const {
  const MaterialVector* entry = findEntry(vectors_, name);
  return entry ? entry->value : Vector4();
}

void Material::setVector(std::string_view name, const Vector4& value) {
  setEntry(vectors_, name, value);
}

MaterialTexture* Material::findTexture(std::string_view name) {
  return findEntry(textures_, name);
}

const MaterialTexture* Material::findTexture(std::string_view name) const {
  return findEntry(textures_, name);
}

MaterialTexture& Material::textureSlot(std::string_view name) {
  if (MaterialTexture* slot = findTexture(name)) return *slot;
  MaterialTexture slot;
  slot.name = std::string(name);
  textures_.push_back(std::move(slot));
  return textures_.back();
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
  const MaterialTexture* slot = findTexture(name);
  return slot ? slot->texture : nullptr;
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  textureSlot(name).texture = std::move(texture);
}

Vector2 Material::getTextureOffset(std::string_view name) const {
  const MaterialTexture* slot = findTexture(name);
  return slot ? slot->offset : Vector2();
}

void Material::setTextureOffset(std::string_view name, const Vector2& offset) {
  textureSlot(name).offset = offset;
}

Vector2 Material::getTextureScale(std::string_view name) const {
  const MaterialTexture* slot = findTexture(name);
  return slot ? slot->scale : Vector2::one;
}

void Material::setTextureScale(std::string_view name, const Vector2& scale) {
  textureSlot(name).scale = scale;
}

void Material::enableKeyword(std::string_view keyword) {
  if (!isKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
  std::erase(keywords_, keyword);
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace engine
