#pragma once
// The bot's turn of the display character on the Battle tab: a drag of 200 pixels across it, the
// spin's start speed and the yaw it comes to rest at printed, then a tap on it, which shows the
// customise tab (printed), and the back key to Battle again.
#include <functional>
#include <string>

#include "engine/math/vector2.h"

class Menu;

class MenuCharacterWalk {
 public:
  explicit MenuCharacterWalk(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  // One frame of the walk while the menu is idle on the Battle tab; true once it is over.
  bool step(Menu& menu);

 private:
  std::function<void(const std::string&)> say_;
  int stage_ = 0;
  int frame_ = 0;  // frames into this stage
  engine::Vector2 at_;
};
