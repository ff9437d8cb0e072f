#pragma once
// The bot's walk through the settings and its name, after the tab walk and before it plays: the
// settings button, the account section printed, music and sounds each switched twice (printed
// as the dialog shows them), the credits opened and closed, the dialog closed; then the name
// badge, a name of its own typed and confirmed, and the name button printed once the backend has
// answered.
#include <functional>
#include <string>

class Menu;

class MenuSettingsWalk {
 public:
  explicit MenuSettingsWalk(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  // One frame of the walk; true once it is over.
  bool step(Menu& menu);

 private:
  std::function<void(const std::string&)> say_;
  int stage_ = 0;
  bool asked_ = false;  // this stage's click went out
  int waited_ = 0;      // frames since it went out
  std::string name_;    // the name the bot gives itself
};
