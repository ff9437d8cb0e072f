#pragma once
// Lootbox: the chest reveal's frame, taps and dealing (cosmetics/lootbox_frame.cpp), which the menu
// steps and forwards to; Menu::showLootBox starts a reveal (cosmetics/lootbox_reveal.cpp).
#include "menu/menu_records.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
namespace CorvelTween {
struct Autoplayer;
}
class FinalMenuAudioLib;
class FinalMenuGraphicLib;
class LootBoxAnimate;

class Lootbox {
 public:
  // One frame of the reveal; true exactly once, on the first call after a tap closed it.
  static bool update(LootBoxRevelation& dialog, FinalMenuGraphicLib* graphicsLib, FinalMenuAudioLib* audioLib,
                     LootBoxAnimate* animation, const engine::GameObject* duplicateCardEffect,
                     CorvelTween::Autoplayer& twPlayer);
  // A tap during the reveal: the next card, or the close once every card is dealt; true when it
  // closed the reveal.
  static bool handleButtonClick(engine::Button* button, LootBoxRevelation& dialog, LootBoxAnimate* animation,
                                FinalMenuAudioLib* audioLib, CorvelTween::Autoplayer& twPlayer);
  // Deals the card of slot `index`: it flies out of the chest face down and flips.
  static void revealCard(LootBoxRevelation& dialog, LootBoxAnimate* animation, FinalMenuAudioLib* audioLib, int index,
                         CorvelTween::Autoplayer& twPlayer);
};
