#pragma once
// The picture library of the menu, match-start and match-end scenes: pictures that code picks at
// run time (chests, currencies, badges, powerups, frames), filled as scene data, with the badge
// and powerup look-ups. Library data is file input: a look-up that finds too short a list logs an
// error and gives no picture.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

// A picture meant for amounts from `minSpanValue` up.
struct MenuGraphic {
  std::string name;
  float minSpanValue = 0.0f;
  std::shared_ptr<engine::Sprite> image;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("minSpanValue", minSpanValue);
    v("image", image);
  }

  // The last entry whose `minSpanValue` is at most the amount, else the first; null (logged) for
  // an empty list.
  static const MenuGraphic* pick(const std::vector<MenuGraphic>& list, float amount);
};

// The puzzle pieces of one powerup or one room.
struct PuzzleSet {
  std::string name;  // the lower-case powerup or room id
  int slotPosition = 0;
  int rarity = 0;
  std::shared_ptr<engine::Sprite> fullImage;
  std::shared_ptr<engine::Sprite> grayImage;
  std::vector<std::shared_ptr<engine::Sprite>> pieces;
  std::vector<std::shared_ptr<engine::Texture>> texturePieces;
  std::shared_ptr<engine::Sprite> additionalImage;

  template <class V>
  void fields(V& v) {
    v("name", name);
    v("slotPosition", slotPosition);
    v("rarity", rarity);
    v("fullImage", fullImage);
    v("grayImage", grayImage);
    v("pieces", pieces);
    v("texturePieces", texturePieces);
    v("additionalImage", additionalImage);
  }
};

class FinalMenuGraphicLib : public engine::Component {
 public:
  using SpriteRef = std::shared_ptr<engine::Sprite>;

  std::vector<MenuGraphic> chestsClose;  // by chest rarity
  std::vector<MenuGraphic> chestsOpen;   // by rarity or price category
  SpriteRef lootBoxUnlockedBackground;
  std::vector<MenuGraphic> gems;
  std::vector<MenuGraphic> coins;
  std::vector<MenuGraphic> keys;
  std::vector<MenuGraphic> futureKeys;
  std::vector<SpriteRef> currencyAnimSprites;  // entries 0 to 2
  MenuGraphic lootBoxSpeedup;
  std::vector<SpriteRef> customiseIcons;  // [0] rare, [1] other
  std::vector<SpriteRef> puzzlesIcons;    // [0] rare, [1] epic
  engine::Color enoughCurrencyTextColor;
  engine::Color enoughCurrencyTextOutlineColor;
  engine::Color notEnoughCurrencyTextColor;
  engine::Color notEnoughCurrencyTextOutlineColor;
  std::vector<SpriteRef> basicBadges;    // three or more
  std::vector<SpriteRef> premiumBadges;  // three or more
  std::vector<SpriteRef> menuCardTiers;
  std::vector<SpriteRef> lootBoxCardTiers;
  SpriteRef dialogLootBoxBackground;
  std::vector<SpriteRef> categoryBars;  // [0] male, [1] female
  SpriteRef itemButton;
  std::vector<SpriteRef> itemFramesByRarity;  // rarity - 1
  std::vector<SpriteRef> selectionGlows;
  std::vector<PuzzleSet> powerupsGreen;
  std::vector<PuzzleSet> powerupPurple;
  std::vector<PuzzleSet> powerupRed;
  SpriteRef powerupGreenColor;
  SpriteRef powerupPurpleColor;
  SpriteRef powerupRedColor;
  std::vector<SpriteRef> powerupFramesByRarity;  // rarity - 2
  std::vector<PuzzleSet> rooms;
  std::vector<engine::Color> powerupColors;  // by the match's powerup colour index
  engine::AnimationCurve unlockAnimation;
  SpriteRef powerupSwordIcon;
  SpriteRef powerupShieldIcon;

  template <class V>
  void fields(V& v) {
    v("chestsClose", chestsClose);
    v("chestsOpen", chestsOpen);
    v("lootBoxUnlockedBackground", lootBoxUnlockedBackground);
    v("gems", gems);
    v("coins", coins);
    v("keys", keys);
    v("futureKeys", futureKeys);
    v("currencyAnimSprites", currencyAnimSprites);
    v("lootBoxSpeedup", lootBoxSpeedup);
    v("customiseIcons", customiseIcons);
    v("puzzlesIcons", puzzlesIcons);
    v("enoughCurrencyTextColor", enoughCurrencyTextColor);
    v("enoughCurrencyTextOutlineColor", enoughCurrencyTextOutlineColor);
    v("notEnoughCurrencyTextColor", notEnoughCurrencyTextColor);
    v("notEnoughCurrencyTextOutlineColor", notEnoughCurrencyTextOutlineColor);
    v("basicBadges", basicBadges);
    v("premiumBadges", premiumBadges);
    v("menuCardTiers", menuCardTiers);
    v("lootBoxCardTiers", lootBoxCardTiers);
    v("dialogLootBoxBackground", dialogLootBoxBackground);
    v("categoryBars", categoryBars);
    v("itemButton", itemButton);
    v("itemFramesByRarity", itemFramesByRarity);
    v("selectionGlows", selectionGlows);
    v("powerupsGreen", powerupsGreen);
    v("powerupPurple", powerupPurple);
    v("powerupRed", powerupRed);
    v("powerupGreenColor", powerupGreenColor);
    v("powerupPurpleColor", powerupPurpleColor);
    v("powerupRedColor", powerupRedColor);
    v("powerupFramesByRarity", powerupFramesByRarity);
    v("rooms", rooms);
    v("powerupColors", powerupColors);
    v("unlockAnimation", unlockAnimation);
    v("powerupSwordIcon", powerupSwordIcon);
    v("powerupShieldIcon", powerupShieldIcon);
  }

  // The badge for a key count: keys / 500, capped at 2, into the premium or the basic badges.
  // Null (logged) when the list is too short.
  SpriteRef getBadge(int keys, bool premium) const;
  // The full picture of the first set named exactly as the lower-cased name, searching green,
  // purple, then red; null and "Unable to find powerup sprite for <name>" logged when none is.
  SpriteRef getPowerup(std::string_view powerupName) const;
};
ENGINE_DECLARE_COMPONENT(FinalMenuGraphicLib)
