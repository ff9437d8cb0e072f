#pragma once
// The project's layers: 32 numbered slots, some with names. Objects sit on one layer; cameras
// draw and casts see the layers whose bits are set in their masks.
//
//   0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI",
//   8 "Item", 9 "Volumes", 10 "ModalCam", 11 "QuestRender", 12 "Floor", 13 "ItemSlot",
//   14 "Character" (the character models, which icon cameras draw alone).
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class LayerMask {
 public:
  // The layer of that name, or -1.
  static int nameToLayer(std::string_view name);
  // The name of the layer, empty for an unnamed or invalid one.
  static std::string layerToName(int layer);
  // The mask with the bits of the named layers; unknown names add nothing.
  static int getMask(std::initializer_list<std::string_view> names);
};

// Puts the object and all its descendants (inactive ones too) on the layer.
void setLayerRecursively(GameObject& object, int layer);

}  // namespace engine
