#pragma once
// What the bot prints of the menu's clocks and currency: on each timer pass of its first three
// seconds in the menu, the daily keys with the next key's countdown and every chest slot's timer;
// for every change of the player's gems, gold or keys, the counters setting off from the shown to
// the new amount and how many icons flew, and the amounts the counters ended on.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "framework/tween/tween.h"

class Menu;

class MenuClockReport {
 public:
  explicit MenuClockReport(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  // One frame of a started menu.
  void step(const Menu& menu);

 private:
  void reportPass(const Menu& menu) const;
  void reportCurrency(const Menu& menu);

  std::function<void(const std::string&)> say_;
  const Menu* menu_ = nullptr;  // the menu being watched; another one starts the report afresh
  float menuStart_ = 0.0f;      // game time
  float lastPass_ = 0.0f;       // the timer pass last seen
  std::shared_ptr<CorvelTween::TweenFloat> gems_;
  std::shared_ptr<CorvelTween::TweenFloat> gold_;
  std::array<std::size_t, 3> flying_{};
  bool counting_ = false;
};
