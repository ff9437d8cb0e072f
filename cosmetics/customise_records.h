#pragma once
// The customise tab's records: the grid's item slots and the colour row's swatches, the new-item
// marks, the thumbnail queue and the pool of released render textures, the neutral colours of
// card pictures, and the badge a category or general button carries.
#include <cstdint>
#include <memory>
#include <string>

#include "backend/save/player_data.h"
#include "cosmetics/character_data.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/game_object.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

// One slot of the item grid.
struct CC_UI_Item {
  engine::Ref<engine::Button> root;
  engine::Ref<engine::GameObject> mainImageGO;  // the thumbnail's object
  engine::Ref<engine::RawImage> mainImage;
  engine::Ref<engine::Image> mask;
  engine::Ref<engine::Image> frame;  // the rarity frame
  engine::Ref<engine::Image> selectionGlow;
  engine::Ref<engine::GameObject> notificationGO;  // the "new" marker
  CC_ID itemID;
};

// One swatch of the colour row.
struct CC_UI_Color {
  engine::Ref<engine::Button> root;
  engine::Ref<engine::Image> colorImage;
  engine::Ref<engine::Image> selectionImage;
  engine::Ref<engine::GameObject> notificationGO;
};

// A cosmetic or colour the player owns and has not looked at yet: an item or a colour.
struct ItemNotification {
  int32_t generalCategoryButtonIndex = 0;
  int32_t categoryIndex = 0;  // items only
  engine::Ref<CC_Item> item;
  const ColorData* color = nullptr;  // palettes hold their colours for the scene's life
  engine::Ref<CC_ColorCollection> colorCollection;
  int32_t colorCollectionIndex = 0;  // not filled
  int32_t colorIndex = 0;
};

// One queued thumbnail.
struct RenderItem {
  engine::Ref<CC_Item> item;
  bool isNew = false;
  bool isSetItem = false;  // recorded, not read
};

// A released render texture and the real time it was released at.
struct TemporaryTexture {
  std::shared_ptr<engine::RenderTexture> texture;
  float unusedSince = 0.0f;
};

// The colour a card picture gives a palette.
struct renderDefaultColors {
  std::string colorName;  // the palette's name
  int32_t colorId = 0;

  template <class V>
  void fields(V& v) {
    v("colorName", colorName);
    v("colorId", colorId);
  }
};

// The badge of a category or general button.
class CustomiseCategoryButton : public engine::Component {
 public:
  engine::Ref<engine::Image> notification;
  engine::Ref<engine::Text> notificationText;

  template <class V>
  void fields(V& v) {
    v("notification", notification);
    v("notificationText", notificationText);
  }
};
ENGINE_DECLARE_COMPONENT(CustomiseCategoryButton)
