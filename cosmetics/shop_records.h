#pragma once
// The shop's records: the entry behind every shop card (also the progress tab's combine offers,
// the dialogs' items and the vault's rewards), a category row of the shop or the progress tab, the
// scene components of a card, of a row header and of a "new" badge, and the shop tab's state.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/services/currency_type.h"
#include "backend/services/tables.h"
#include "cosmetics/item_category.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/tween/tween.h"
#include "ui/screens/shop_category_element_prefab_ui.h"

namespace engine {
class RectTransform;
}  // namespace engine

// The progress tab's categories.
enum class PuzzleCategoryId { None = -1, Powerups = 0, Rooms = 1, Count = 2 };

// A shop card, also a card of the chest reveal. The first four fields serve the reveal only; the
// pictures by body (0 female, 1 male) are rendered by the card job.
class ShopItemButton : public engine::Component {
 public:
  bool lootBoxCardIsDuplicate = false;
  int32_t duplicateGoldValue = 0;
  std::array<std::shared_ptr<engine::Texture>, 2> itemTexturesByGender;
  bool legendary = false;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> cardGO;  // the framed card
  engine::Ref<engine::Text> buttonName;
  engine::Ref<engine::Image> image;  // the tier background
  engine::Ref<engine::Image> background;
  engine::Ref<engine::Image> buyWith;
  engine::Ref<engine::Text> header;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::RawImage> rawItemImage;
  engine::Ref<engine::GameObject> room;  // holds the room pieces
  std::vector<engine::Ref<engine::Image>> roomPieces;
  engine::Ref<engine::GameObject> priceTagGems;
  engine::Ref<engine::GameObject> priceTagCoins;
  engine::Ref<engine::Image> notification;
  engine::Ref<engine::Image> powerupLevel;
  engine::Ref<engine::Text> powerupLevelText;
  engine::Ref<engine::Image> plainImage;  // the picture without the card frame

  template <class V>
  void fields(V& v) {
    v("lootBoxCardIsDuplicate", lootBoxCardIsDuplicate);
    v("duplicateGoldValue", duplicateGoldValue);
    v("legendary", legendary);
    v("button", button);
    v("cardGO", cardGO);
    v("buttonName", buttonName);
    v("image", image);
    v("background", background);
    v("buyWith", buyWith);
    v("header", header);
    v("price", price);
    v("itemImage", itemImage);
    v("rawItemImage", rawItemImage);
    v("room", room);
    v("roomPieces", roomPieces);
    v("priceTagGems", priceTagGems);
    v("priceTagCoins", priceTagCoins);
    v("notification", notification);
    v("powerupLevel", powerupLevel);
    v("powerupLevelText", powerupLevelText);
    v("plainImage", plainImage);
  }
};
ENGINE_DECLARE_COMPONENT(ShopItemButton)

// The header of a category row: its title, the daily deal's countdown and the row's background.
class CategoryDivider : public engine::Component {
 public:
  engine::Ref<engine::Text> categoryName;
  engine::Ref<engine::Text> dealTimer;
  engine::Ref<engine::Image> background;

  template <class V>
  void fields(V& v) {
    v("categoryName", categoryName);
    v("dealTimer", dealTimer);
    v("background", background);
  }
};
ENGINE_DECLARE_COMPONENT(CategoryDivider)

// A "new" badge; a badge with a text says so in the player's language once it starts.
class Notification : public engine::Component {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;

  template <class V>
  void fields(V& v) {
    v("image", image);
    v("text", text);
  }

 protected:
  void start() override;
};
ENGINE_DECLARE_COMPONENT(Notification)

// One entry of the shop (or a combine offer, a dialog item, a vault reward).
struct MenuUIItem {
  engine::Ref<ShopItemButton> elements;
  std::string id;  // the good's short code, or a pack's conversion name
  int32_t customiseId = 0;  // cosmetic id, or chest rarity
  int32_t pieceIndex = 0;   // 1-based piece number of a puzzle piece
  bool isColor = false;
  ItemCategoryId shopCategory = ItemCategoryId::None;
  std::string name;
  std::string description;
  int32_t amount = 0;
  std::shared_ptr<engine::Sprite> image;
  std::shared_ptr<engine::Texture> rawImage;
  std::vector<std::shared_ptr<engine::Sprite>> spritePieces;  // a room piece's room
  int32_t level = 0;  // the piece count a powerup piece card shows
  bool isVaultItem = false;
  int64_t priceAmount = 0;
  std::string price;
  int32_t priceCategory = 0;  // index into the card tiers
  std::optional<ShopItem> shopItem;
  CurrencyType currency = static_cast<CurrencyType>(0);
  bool buyable = false;
  bool owned = false;
};

// One category row of the shop or the progress tab.
struct TabCategory {
  ItemCategoryId itemId = ItemCategoryId::None;
  PuzzleCategoryId puzzleId = PuzzleCategoryId::None;
  int32_t index = 0;
  engine::Ref<ShopCategoryElementPrefabUI> uiElement;
  engine::Ref<CategoryDivider> divider;
  std::vector<MenuUIItem> items;
};

struct ShopTab {
  std::shared_ptr<std::vector<engine::Ref<engine::RectTransform>>> toggleBars;
  std::vector<TabCategory> categories;  // in ItemCategoryId order
  int selectedCategoryIndex = 0;
  std::vector<std::shared_ptr<CorvelTween::TweenImgCol>> buttonIconTween;  // one per category
  std::shared_ptr<CorvelTween::TweenFloat> scrollAreaCenteringTween;
  int64_t newDailyDealTime = 0;  // UTC ticks at which the daily deal ends; 0 until computed
};
