#pragma once
// Lootbox: the chest reward reveal's frame and clicks (spins, card flips, duplicates), which the
// menu steps and forwards to. The reveal itself comes with the chests' own work; until then no
// reveal runs and both answer false (menu_chests.cpp).
#include "menu/menu_records.h"

namespace engine {
class Button;
}
namespace CorvelTween {
struct Autoplayer;
}
class FinalMenuAudioLib;
class FinalMenuGraphicLib;

class Lootbox {
 public:
  // One frame of the reveal; true only on the frame its chest's closing scale tween ends.
  static bool update(LootBoxRevelation& reveal, FinalMenuGraphicLib* graphics, FinalMenuAudioLib* audio,
                     CorvelTween::Autoplayer& player);
  // A click during the reveal (the next card opens); true when the reveal has ended.
  static bool handleButtonClick(engine::Button* button, LootBoxRevelation& reveal, FinalMenuAudioLib* audioLib,
                                CorvelTween::Autoplayer& twPlayer);
};
