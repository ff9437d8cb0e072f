#pragma once
// The progress tab's records: one powerup of a colour row, the scene component of a room button,
// and the tab's state with its combine offers.
#include <memory>
#include <string>
#include <vector>

#include "backend/services/tables.h"
#include "cosmetics/shop_records.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/tween/tween.h"
#include "ui/screens/powerup_puzzle_prefab_ui.h"

namespace engine {
class RectTransform;
}  // namespace engine

// One powerup on the tab.
struct PowerupElement {
  std::string id;  // the powerup's lower-case set name (freezepowerup, greenshield)
  engine::Ref<PowerupPuzzlePrefabUI> ui;
  std::string displayName;
  std::string description;
  bool canLevelUp = false;
  const ShopItem* levelUpShopItem = nullptr;  // the next level's combine offer, a good of the server's table
  std::vector<engine::Ref<engine::Image>> blinkingIndicators;  // pulse on the tab
};

// A room's button on the tab.
class PuzzleButton : public engine::Component {
 public:
  std::string puzzleName;  // the room's name, title of its info bubble
  std::string puzzleDescription;
  int32_t combinePrice = 0;  // gold
  std::string roomNameIdKeyword;  // the room set's lower-case name (room3)
  engine::Ref<engine::Text> roomName;
  engine::Ref<engine::Image> grayImage;
  engine::Ref<engine::Image> fullImage;
  std::vector<engine::Ref<engine::Image>> puzzlePieces;
  engine::Ref<engine::Button> infoButton;
  engine::Ref<engine::RectTransform> combineRoot;
  engine::Ref<engine::Button> combineButton;
  engine::Ref<engine::Image> combineFront;
  engine::Ref<engine::Image> combineBack;
  engine::Ref<engine::Text> combinePriceText;
  engine::Ref<engine::Text> combineButtonText;
  engine::Ref<engine::GameObject> notificationGO;  // its first child carries the count

  template <class V>
  void fields(V& v) {
    v("roomName", roomName);
    v("grayImage", grayImage);
    v("fullImage", fullImage);
    v("puzzlePieces", puzzlePieces);
    v("infoButton", infoButton);
    v("combineRoot", combineRoot);
    v("combineButton", combineButton);
    v("combineFront", combineFront);
    v("combineBack", combineBack);
    v("combinePriceText", combinePriceText);
    v("combineButtonText", combineButtonText);
    v("notificationGO", notificationGO);
  }
};
ENGINE_DECLARE_COMPONENT(PuzzleButton)

struct ProgressTab {
  std::shared_ptr<std::vector<engine::Ref<engine::RectTransform>>> toggleBars;
  bool firstEnter = true;  // the first opening scrolls to the start
  std::vector<TabCategory> categories;  // 0 Powerups, 1 Rooms
  int selectedCategoryIndex = 0;
  std::vector<std::vector<PowerupElement>> powerupPuzzles;  // rows: 0 purple, 1 green, 2 red
  std::vector<engine::Ref<PuzzleButton>> roomPuzzles;  // by the room's slot position
  std::vector<MenuUIItem> combinationItems;  // level-ups and room combines
  int selectedCombinationIndex = -1;  // the offer of the open dialog
  std::shared_ptr<CorvelTween::TweenFloat> scrollAreaCenteringTween;
};
