#pragma once
// The bot's friendly game from the battle tab, in place of Play: the friends button, Generate,
// the server's code awaited and printed, then the share button, whose link the host hands to
// the friend. Its found match is printed as both sides print it ("friendly match: ...").
#include <functional>
#include <string>

class Menu;

class MenuFriendlyWalk {
 public:
  explicit MenuFriendlyWalk(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  // One frame on the menu; true once the code is shared (then the friend is awaited).
  bool step(Menu& menu);

  // "friendly match: <own id> against <other id>, seed <seed>" once the menu has handed a
  // friendly match to the match start; empty before.
  static std::string foundLine();

 private:
  std::function<void(const std::string&)> say_;
  int stage_ = 0;
  bool asked_ = false;
  int waited_ = 0;
};
