#pragma once
// The main menu's controller. It arrives with the menu scene; until then this holds what the
// other scenes already use of it: the static state of the currency counters' animation, which a
// log-out that forgets the account resets, and the export of the player's look (its appearance
// operations live in cosmetics/).
#include <cstdint>
#include <memory>

#include "backend/save/player_data.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"

class Menu {
 public:
  // The counters' last values while tweening and their final values; -1 for none.
  static inline int32_t lastTweeningGold = -1;
  static inline int32_t lastTweeningGems = -1;
  static inline int32_t lastTweeningKeys = -1;
  static inline int32_t finalGold = -1;
  static inline int32_t finalGems = -1;
  static inline int32_t finalKeys = -1;

  static void clearStatic();

  // The player's look as the match scenes and the lobby join take it.
  static PlayerDataPackage exportPlayerItems(const PlayerData& save);
  // A bot opponent's look for its keys' level and gender, and the dressing of a character in a
  // look; until the item catalogue arrives a bot's look holds its gender only and nothing is
  // dressed (cosmetics/appearance.cpp).
  static PlayerDataPackage getRandomizedItems(const engine::GameObject* character, int level, bool forceFemale,
                                              bool forceMale);
  static void applyPlayerItems(engine::GameObject* character, const PlayerDataPackage& look, bool tutorialGenderSwap);
  // The character template, dressed in the look, rendered once into a new texture of width x
  // height that the caller owns (cosmetics/character_icon.cpp).
  static std::shared_ptr<engine::RenderTexture> renderCharacterIcon(const engine::TemplateRef& characterTemplate,
                                                                    const PlayerDataPackage& look, int width,
                                                                    int height, bool tutorialGenderSwap);
};
