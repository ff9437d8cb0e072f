#pragma once
// The character model every scene's characters are: a `CharacterData` on the model's root with
// its customisation categories in one order shared by every model (a look's lists are indexed by
// category position), the palettes (components of their own, which categories refer to, never
// copy), and a `CC_Item` on every wearable object. The fields are scene data, in the order the
// model is authored; the run-time state below each record's fields is rebuilt from looks when a
// scene starts and never written. `CharacterRoom` sits on a character base that renders icons.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/save/player_data.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

// An item or colour id in scene data: a plain number, -1 for None.
namespace engine {
template <>
struct FieldTraits<CC_ID> {
  static void write(nlohmann::json& out, CC_ID& value, FieldWriteContext&) { out = value.value; }
  static void read(const nlohmann::json& in, CC_ID& value, FieldReadContext&) { value.value = in.get<int32_t>(); }
  static void remap(CC_ID&, const ObjectRemap&) {}
};
}  // namespace engine

// One palette colour.
struct ColorData {
  int32_t id = 0;            // same id space as items; saved in looks, owned like items
  int32_t defaultIndex = 0;  // the colour's band in the palette texture
  engine::Color color;       // the swatch
  // Run-time: the menu randomiser's weight.
  int32_t rngUnusedCount = 0;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("defaultIndex", defaultIndex);
    v("color", color);
  }
};

// A palette; the one named "skin" is the skin palette.
class CC_ColorCollection : public engine::Component {
 public:
  std::string name;
  std::vector<std::shared_ptr<engine::Material>> usedByMaterials;  // authored, not read
  std::vector<ColorData> colors;
  // Bands of the palette texture without a selectable colour; they count in the band size.
  int32_t emptyPixels = 0;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("usedByMaterials", usedByMaterials);
    v("colors", colors);
    v("emptyPixels", emptyPixels);
  }
};

// One material slot of an item's renderer.
struct CC_ItemMat {
  std::string name;  // compared with the categories' materialNames
  bool isPaletteMaterial = false;  // authored, not read

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("isPaletteMaterial", isPaletteMaterial);
  }
};

// Two items worn together. A cancelling one hides its first item while the second is worn.
struct CC_ItemCombination {
  CC_ID firstItemID;
  CC_ID secondItemID;
  bool canceling = false;
  engine::Vector3 positionOffset;  // authored, not read
  engine::Vector3 rotationOffset;  // authored, not read

  template <class V>
  void fields(V& v) {
    v("firstItemID", firstItemID);
    v("secondItemID", secondItemID);
    v("canceling", canceling);
    v("positionOffset", positionOffset);
    v("rotationOffset", rotationOffset);
  }
};

// A wearable; the shop sells it as "ITM_" + its id.
class CC_Item : public engine::Component {
 public:
  CC_ID ID;
  int32_t category = 0;  // position of its category in the model
  CC_ID oppositeGenderID;  // the same item made for the other body, or None
  std::optional<std::vector<CC_ItemCombination>> combinations;
  engine::Vector3 originalPos;  // authored, not read
  engine::Vector3 originalRot;  // authored, not read
  engine::Ref<engine::Renderer> renderer;  // its material instances take the palette offsets
  std::vector<CC_ItemMat> materials;       // one per slot of the renderer, in slot order
  // Run-time: the menu randomiser's weight.
  int32_t rngUnusedCount = 0;

  template <class V>
  void fields(V& v) {
    v("ID", ID);
    v("category", category);
    v("oppositeGenderID", oppositeGenderID);
    v("combinations", combinations);
    v("originalPos", originalPos);
    v("originalRot", originalRot);
    v("renderer", renderer);
    v("materials", materials);
  }
};

// One customisation category.
struct CC_Category {
  std::string name;  // lower case; matched against button and camera names
  // Shared materials: two categories listing the same one are colour-linked.
  std::vector<std::shared_ptr<engine::Material>> materials;
  engine::Ref<CC_ColorCollection> colorCollection;
  std::vector<engine::Ref<CC_Item>> maleItems;
  std::vector<engine::Ref<CC_Item>> femaleItems;
  bool firstItemEmpty = false;  // authored, not read
  std::vector<std::string> materialNames;  // the item slots that take this category's colour
  engine::Ref<engine::Camera> renderCamera;      // the render character's thumbnail camera
  engine::Ref<engine::Camera> renderCardCamera;  // and its card camera
  // Run-time.
  CC_ID activeItemID;          // the worn item
  int32_t activeColorIndex = 0;  // position of the chosen colour in the palette
  int32_t inListIndex = 0;
  int32_t buttonIndex = 0;
  int32_t generalButtonIndex = 0;

  // Whether the category has this name, in any ASCII case (names are authored in lower case).
  bool isNamed(std::string_view other) const {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return name.size() == other.size() &&
           std::equal(name.begin(), name.end(), other.begin(), [&](char a, char b) { return lower(a) == lower(b); });
  }

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("materials", materials);
    v("colorCollection", colorCollection);
    v("maleItems", maleItems);
    v("femaleItems", femaleItems);
    v("firstItemEmpty", firstItemEmpty);
    v("materialNames", materialNames);
    v("renderCamera", renderCamera);
    v("renderCardCamera", renderCardCamera);
  }
};

class CharacterData : public engine::Component {
 public:
  static constexpr const char* BEARD_CATEGORY_NAME = "beard";
  static constexpr const char* BANNER_CATEGORY_NAME = "banner";

  std::vector<engine::Ref<CC_ColorCollection>> ccColorCollections;
  std::vector<CC_Category> ccCategories;
  // The wearables of both bodies whose materials take palette colours, in colouring order.
  std::vector<engine::Ref<CC_Item>> ccItems;

  template <class V>
  void fields(V& v) {
    v("ccColorCollections", ccColorCollections);
    v("ccCategories", ccCategories);
    v("ccItems", ccItems);
  }
};

// A character base that renders icons: the dressable model below it and the camera that
// photographs it.
class CharacterRoom : public engine::Component {
 public:
  engine::Ref<engine::GameObject> characterGO;
  engine::Ref<engine::Camera> renderCamera;

  template <class V>
  void fields(V& v) {
    v("characterGO", characterGO);
    v("renderCamera", renderCamera);
  }
};

ENGINE_DECLARE_COMPONENT(CC_ColorCollection)
ENGINE_DECLARE_COMPONENT(CC_Item)
ENGINE_DECLARE_COMPONENT(CharacterData)
ENGINE_DECLARE_COMPONENT(CharacterRoom)
