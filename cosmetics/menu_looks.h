#pragma once
// The menu controller's look operations, which every scene uses through `Menu` (the controller
// derives from this part of it): export the player's look, dress a character model from a look,
// colour its items from the palettes, show banners, make a bot's random look and render a
// character icon; and the instance operations of the customise tab over the menu's display and
// render characters. Dressing is in cosmetics/dressing.cpp, the queries in look_queries.cpp, the
// bot look in bot_look.cpp and the icon in character_icon.cpp.
//
// A look (PlayerDataPackage) comes from the network or a file: a package shorter than the model
// dresses the categories it has and keeps the model's item and colour for the rest (warned once),
// longer ones are read only as far as the model goes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "cosmetics/character_data.h"
#include "engine/object/game_object.h"
#include "engine/render/texture.h"

class MenuLooks {
 public:
  // The folder of the resources under which banner pictures are found by name.
  static constexpr const char* BANNER_TEXTURE_FOLDER = "Banners/";

  // The customise tab's two characters (the one the player sees and turns, and its hidden copy
  // that photographs items), the shown body and the banner pictures both characters show.
  engine::Ref<CharacterData> characterData;
  engine::Ref<CharacterData> renderCharacterData;
  bool characterIsFemale = false;
  std::vector<std::string> activeBannerTextures;

  // The player's look as the match scenes and the lobby join take it.
  static PlayerDataPackage exportPlayerItems(const PlayerData& save);

  // Dresses the object's CharacterData from the look; the swap flag shows the other body in the
  // items made for it.
  static void applyPlayerItems(engine::GameObject* character, const PlayerDataPackage& playerData,
                               bool tutorialGenderSwap);
  // A bot's random look for the model, its goods limited by the level and the local player's
  // wins; draws from the engine's global random source.
  static PlayerDataPackage getRandomizedItems(CharacterData& characterData, int32_t level, bool forceFemale,
                                              bool forceMale);
  // Every category's chosen colour as the palette offset of the item slots it names.
  static void updateColorOffset(CharacterData& characterData);
  // The same on two models with the same items in the same order, with the colours of a.
  static void updateColorOffset2x(CharacterData& a, CharacterData& b);
  // The base dressed in the look, rendered once into a new texture that the caller owns.
  static std::shared_ptr<engine::RenderTexture> renderCharacterIcon(engine::GameObject* base,
                                                                    const PlayerDataPackage& playerData, int width,
                                                                    int height, bool tutorialGenderSwap);

  // Shows the worn item of every category; the banners keep their pictures' names in the list
  // when one is given.
  static void updateItems(std::vector<CC_Category>& categories, bool isFemale,
                          std::vector<std::string>* activeBannerTextures);
  void updateItems(std::vector<CC_Category>& categories, std::vector<std::string>* activeBannerTextures);
  static void setItemActive(CC_Item& item, bool active, bool isBanner, std::vector<std::string>* activeBannerTextures);
  static void setBannerActive(CC_Item& banner, bool active, std::vector<std::string>* activeBannerTextures);

  // The position of the first colour with the id; 0, logged, when there is none.
  static int32_t getIndexOfColor(const CC_ColorCollection& collection, int32_t colorId);
  static CC_Item* getItemFromID(const std::vector<engine::Ref<CC_Item>>& items, CC_ID id);
  // Categories in order, in each the male list before the female one.
  static CC_Item* getItemFromID(const std::vector<CC_Category>& categories, CC_ID id);
  static std::vector<engine::Ref<CC_Item>>& getGenderItems(CC_Category& category, bool isFemale);
  std::vector<engine::Ref<CC_Item>>& getGenderItems(CC_Category& category) const;

  // Over the display character: the other body's variant of the item (None when unknown),
  // whether the item is made for the female body, and what the player owns.
  CC_ID getOppositeGenderItemId(CC_ID id) const;
  bool isItemFemaleGender(CC_ID id) const;
  bool isItemUnlocked(CC_ID id) const;
  bool isItemUnlocked(const CC_Item& item) const { return isItemUnlocked(item.ID); }
  bool isItemUnlocked(int32_t id) const { return isItemUnlocked(CC_ID{id}); }
  bool isColorUnlocked(int32_t colorId) const;
  // The display character's worn items and colours onto the render character.
  void syncRenderDataWithCharacter();
};
