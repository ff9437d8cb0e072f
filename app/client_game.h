#pragma once
// The bot's whole game (`quorvia client --bot --whole-game`): the first match, the tutorial,
// walked past its throw to the door against the server's bot; its match end, settled and left by
// Back; the menu, where the bot reads that the backend recorded the tutorial, unlocks one powerup
// of each colour set with the account's gold and presses Play; its match against whoever the
// server pairs it with, played by the walker to the door (or to the end the server names); and
// that match's end with its awards. One line per notable event; the scenes are driven by the
// clicks a player would make.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_clock_report.h"
#include "match/room_digest.h"

class MenuFriendlyWalk;
class Room;
class RoomWalker;
struct Request;

class WholeGame {
 public:
  // The powerups unlocked before Play: the first combination of one powerup of each colour set.
  static const std::vector<std::string>& UNLOCKS;
  // Seconds the menu waits for the sync that reads the tutorial as solved.
  static constexpr float SOLVED_WAIT = 15.0f;

  WholeGame();
  ~WholeGame();

  // After the tutorial, a friendly game instead of the unlocks and Play (menu_friendly_walk.h);
  // the game ends once the match start loads.
  bool friendly = false;
  // The game ends in the menu once the backend has the tutorial recorded.
  bool tutorialOnly = false;

  // One frame, before the game's own: false once the game is over (see `failure`).
  bool frame();
  // Empty when the game went to its end; else why not.
  const std::string& failure() const { return failure_; }

 private:
  enum class Stage { Tutorial, TutorialEnd, Menu, Match, MatchEnd, Done };

  void fail(const std::string& why);
  void roomFrame();
  void matchEndFrame();
  void menuFrame();
  // The room's digest once its build is done, with the draws seen while it built.
  void noteRoomBuild(Room* room);

  Stage stage_ = Stage::Tutorial;
  std::string failure_;
  std::unique_ptr<RoomWalker> walker_;
  bool stepped_ = false;
  bool walked_ = false;
  bool found_ = false;
  bool roomLine_ = false;
  Room* watched_ = nullptr;  // the room whose build draws are recorded
  std::vector<RoomDraw> draws_;
  bool endTold_ = false;
  float solvedWaitStart_ = -1.0f;
  bool solvedTold_ = false;
  std::size_t bought_ = 0;
  std::shared_ptr<Request> buyRequest_;  // the unlock under way
  bool levelsTold_ = false;
  bool playPressed_ = false;
  float playPressedAt_ = 0.0f;
  float stageStart_ = 0.0f;
  MenuClockReport clockReport_;
  std::unique_ptr<MenuFriendlyWalk> friendlyWalk_;
};
