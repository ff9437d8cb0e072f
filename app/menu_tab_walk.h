#pragma once
// The bot's walk through the menu's tabs before it plays: the navigation bar's Vault, Customise,
// Progress and Shop, then back to Battle by the back key, each tab printed when it becomes the
// shown one and when the menu takes clicks again; on Battle the keys timer's bubble, opened (its
// side printed) and closed by a press.
#include <functional>
#include <string>

#include "menu/menu_records.h"

class Menu;
namespace engine {
class Button;
}

// The navigation bar's button of a tab.
engine::Button* navigationButton(MenuTab tab);

class MenuTabWalk {
 public:
  explicit MenuTabWalk(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  // One frame of the walk while the menu is idle between the bot's moves; true once it is over.
  bool step(Menu& menu);

 private:
  std::function<void(const std::string&)> say_;
  int stage_ = 0;
  bool asked_ = false;   // this stage's click or key went out
  bool shown_ = false;   // its tab became the shown one
  int waited_ = 0;       // frames since this stage's move
};
