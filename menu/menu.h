#pragma once
// The main menu's controller. It arrives with the menu scene; until then this holds what the
// other scenes already use of it: the static state of the currency counters' animation, which a
// log-out that forgets the account resets, and the look operations (cosmetics/menu_looks.h).
#include <cstdint>

#include "cosmetics/menu_looks.h"

class Menu : public MenuLooks {
 public:
  // The counters' last values while tweening and their final values; -1 for none.
  static inline int32_t lastTweeningGold = -1;
  static inline int32_t lastTweeningGems = -1;
  static inline int32_t lastTweeningKeys = -1;
  static inline int32_t finalGold = -1;
  static inline int32_t finalGems = -1;
  static inline int32_t finalKeys = -1;

  static void clearStatic();
};
