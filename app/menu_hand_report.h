#pragma once
// The bot's report of the menu's tutorial hand: its rule and target, printed whenever either
// changes.
#include <functional>
#include <string>

class Menu;

class MenuHandReport {
 public:
  explicit MenuHandReport(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  void step(const Menu& menu);

 private:
  std::function<void(const std::string&)> say_;
  std::string last_;
};
