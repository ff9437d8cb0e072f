#pragma once
// MenuUIItem: the record behind a shop card, a vault reward and the item a menu dialog shows.
// The dialogs read the fields here; the shop and the vault fill them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cosmetics/item_category.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

struct MenuUIItem {
  std::string id;  // the shop item's short code
  std::string name;
  std::string description;
  ItemCategoryId shopCategory = ItemCategoryId::None;
  std::shared_ptr<engine::Sprite> image;
  std::shared_ptr<engine::Texture> rawImage;
  std::vector<std::shared_ptr<engine::Sprite>> spritePieces;  // a room's four pieces
  int pieceIndex = 0;
  int level = 0;
  int priceCategory = 0;  // the card's tier
  bool isVaultItem = false;
  bool buyable = false;  // the player can afford it
  int64_t priceAmount = 0;
  std::string price;  // the amount as shown
};
