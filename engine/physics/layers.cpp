#include "engine/physics/layers.h"

#include <array>

#include "engine/object/game_object.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 32> kLayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Item", "Volumes", "ModalCam", "QuestRender", "Floor", "ItemSlot", "Character"};

}  // namespace

int LayerMask::nameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (size_t i = 0; i < kLayerNames.size(); ++i) {
    if (kLayerNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string LayerMask::layerToName(int layer) {
  if (layer < 0 || layer >= static_cast<int>(kLayerNames.size())) return "";
  return std::string(kLayerNames[static_cast<size_t>(layer)]);
}

int LayerMask::getMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    int layer = nameToLayer(name);
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

void setLayerRecursively(GameObject& object, int layer) {
  object.setLayer(layer);
  Transform* transform = object.transform();
  for (int i = 0; i < transform->childCount(); ++i) {
    setLayerRecursively(*transform->getChild(i)->gameObject(), layer);
  }
}

}  // namespace engine
