#pragma once
// The bot's walk through what the menu sells, after its walk through the tabs: the tutorial chest
// started, opened when ready and revealed card by card; the shop's categories, a coin pack bought
// with gems and the cheapest deal cosmetic the gold pays for; the progress tab's two categories,
// a room's bubble and a powerup's level-up when the gold suffices; the vault's first reward
// collected (or its dialog closed when the level is not reached); then back to Battle. Every
// dialog, request and result is printed.
#include <functional>
#include <string>

class Menu;
namespace engine {
class Button;
}

class MenuEconomyWalk {
 public:
  explicit MenuEconomyWalk(std::function<void(const std::string&)> say) : say_(std::move(say)) {}

  // One frame of the walk; true once it is over.
  bool step(Menu& menu);

 private:
  enum class Next { Wait, Done };
  // The stage's move, made when the menu takes clicks; Done moves on to the next stage.
  Next stage(Menu& menu);
  void click(engine::Button* button, const std::string& what);
  // The request a click sent, told when it shows and when it is answered.
  bool requestAnswered(Menu& menu);
  void followReveal(Menu& menu);
  void skipTo(int stage);
  bool waitedTooLong(double seconds) const;

  std::function<void(const std::string&)> say_;
  int stage_ = 0;
  int sub_ = 0;             // the move within the stage
  double stageStart_ = 0;   // when the stage began, on the UTC clock, in seconds
  int chestSlot_ = -1;      // the chest the walk opens
  std::string pending_;     // the request the walk waits for
  bool requestSeen_ = false;
  bool lastSucceeded_ = false;
  std::size_t cardsTold_ = 0;
  bool revealSeen_ = false;
  int lastTap_ = 0;
  int category_ = 0;
  std::string bought_;       // what the last purchase was, for its line
  std::string shownDialog_;  // the dialog last told
};
