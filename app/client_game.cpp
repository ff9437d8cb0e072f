// The bot's whole game (client_game.h): the rooms walked, the match ends settled and left, the
// menu's unlocks and Play.
#include "app/client_game.h"

#include "app/menu_friendly_walk.h"

#include <iostream>

#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/services/currency_type.h"
#include "backend/services/request.h"
#include "backend/services/services.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "match/room.h"
#include "match/room_walker.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/match_end_ui.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

namespace {

void tell(const std::string& line) { std::cout << line << std::endl; }

// The players of the match connection: the local one and the other.
std::pair<const NetConnection*, const NetConnection*> players() {
  // Either pointer is null until its player is known. Both point into NetClient's own list, so use
  // them within the frame and do not keep them.
  const NetClient* net = NetClient::instance.get();
  if (!net || !net->connections) return {nullptr, nullptr};
  const NetConnection* self = nullptr;
  const NetConnection* other = nullptr;
  for (const std::optional<NetConnection>& player : *net->connections) {
    if (player) (player->isLocal ? self : other) = &*player;
  }
  return {self, other};
}

// Needs both the end's grabbed flag and the awards held by Services; with either one absent the
// line reads "an empty record" and nothing is dereferenced.
std::string awardsText(const MatchEnd& end) {
  const Services* services = Services::instance.get();
  if (!end.grabbedAwards || !services || !services->matchAwards) return "an empty record";
  const MatchAwards& a = *services->matchAwards;
  return std::string(a.won ? "won" : "lost") + ", win keys " + std::to_string(a.winKeys) + ", daily keys " +
         std::to_string(a.dailyKeys) + ", keys to gold " + std::to_string(a.keysToGold) + ", gold " +
         std::to_string(a.keysGold) + ", chest " + std::to_string(a.lootbox) +
         (a.firstWinOfTheDay ? ", the day's first win" : "");
}

engine::Scene* loadedActive() {
  engine::Scene* active = engine::SceneManager::activeScene();
  return active && active->isLoaded() ? active : nullptr;
}

}  // namespace

// Held by reference to a heap vector that is never deleted, so no exit-time destructor can run
// before a last reader. The order is the buying order, indexed by `bought_`.
const std::vector<std::string>& WholeGame::UNLOCKS = *new std::vector<std::string>{
    "COMBINE_DazePowerup_1", "COMBINE_FreezePowerup_1", "COMBINE_DreamPowerup_1"};

WholeGame::WholeGame() : clockReport_(tell) {}
// Defined here because the header only forward-declares the walker types, and unique_ptr needs
// them complete to delete them.
WholeGame::~WholeGame() = default;

// The first reason wins; a later call cannot overwrite it. Moving to Done makes `frame` return
// false in the same frame.
void WholeGame::fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
  stage_ = Stage::Done;
}

bool WholeGame::frame() {
  switch (stage_) {
    case Stage::Tutorial:
    case Stage::Match: roomFrame(); break;
    case Stage::TutorialEnd:
    case Stage::MatchEnd: matchEndFrame(); break;
    case Stage::Menu: menuFrame(); break;
    case Stage::Done: break;
  }
  return stage_ != Stage::Done;
}

// Runs each frame from `roomFrame` until the digest line is out: while the room has no twPlayer it
// records draws, and once it has one it prints them as a digest.
void WholeGame::noteRoomBuild(Room* room) {
  if (!room || roomLine_) return;
  if (!room->twPlayer) {
    // Not started yet: its build's draws are recorded from here.
    if (watched_ != room) {
      // A room not seen before starts the recording over, so draws of an earlier room never mix
      // into this digest.
      watched_ = room;
      draws_.clear();
      room->drawObserver = [this](int min, int max, int result) { draws_.push_back(RoomDraw{min, max, result}); };
    }
    return;
  }
  roomLine_ = true;
  // The observer captures `this`, and draws made after the build must not reach `draws_`, so it is
  // taken off before the digest is computed.
  room->drawObserver = nullptr;
  const std::string text = RoomDigest::text(*room, draws_);
  tell(std::string(stage_ == Stage::Tutorial ? "tutorial" : "match") + ": room hash " + std::to_string(Room::roomParams.hash) + ", digest " + RoomDigest::hashText(RoomDigest::fnv1a64(text)) +
      (watched_ == room ? "" : " (its build's draws unseen)"));
}

// Serves the tutorial and the later match alike, in three steps over many frames: wait for the
// match, wait for the built room, then walk it. `found_`, `walker_` and `walked_` remember how far
// it got.
void WholeGame::roomFrame() {
  const MatchStartParams& match = MatchStart::matchStartParams;
  const char* what = stage_ == Stage::Tutorial ? "tutorial" : "match";
  if (!found_ && !match.playTheme.empty()) {
    const auto [self, other] = players();
    // The theme can be set before both connections are listed; `found_` stays false and the next
    // frame tries again.
    if (!self || !other) return;
    found_ = true;
    std::string levels;
    if (self->cc && self->cc->powerups) {
      const NetOwnedPowerups& p = *self->cc->powerups;
      levels = ", levels Daze " + std::to_string(p.dazePowerup) + " Freeze " + std::to_string(p.freezePowerup) +
               " Dream " + std::to_string(p.dreamPowerup);
    }
    tell(std::string(what) + " found: theme " + match.playTheme + ", seed " + std::to_string(match.seed) + ", colour " +
        std::to_string(match.powerupIndex) + ", as " + self->mmId + " against " + other->mmId + " (" + other->authenticatedName + ")" + levels);
  }
  if (!found_) return;
  noteRoomBuild(engine::findObjectOfType<Room>(true));
  engine::Scene* active = loadedActive();
  if (!walker_ && !walked_) {
    Room* room = active && active->name() == match.playTheme ? engine::findObjectOfType<Room>() : nullptr;
    if (!room || !room->twPlayer) return;
    tell(std::string(what) + ": room built, walking");
    walker_ = std::make_unique<RoomWalker>(*room);
    walker_->playVersus();
    // `what` is captured by value and points to a string literal, so the callback may outlive this
    // call.
    walker_->onEvent = [what](const std::string& line) { tell(std::string(what) + ": " + line); };
    stepped_ = false;
  }
  if (!walker_) return;
  bool going = true;
  // A step taken in one frame is concluded by `advance` in the next, after the game's own frame
  // has run. The first frame of a walk has no step to conclude. When `advance` returns false, no
  // new step is taken and the checks below decide why.
  if (stepped_) going = walker_->advance();
  stepped_ = going && walker_->step();
  if (stepped_) return;
  if (!walker_->error().empty()) {
    std::string last;
    const std::vector<std::string>& lines = walker_->lines();
    // Keeps at most the last eight lines: with 11 lines it starts at index 3, with 5 at index 0.
    // The size test keeps the unsigned subtraction from wrapping.
    for (std::size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) last += "\n  " + lines[i];
    return fail(std::string("the ") + what + "'s walk failed: " + walker_->error() + "; its last steps:" + last);
  }
  if (!walker_->done()) return;
  tell(std::string(what) + ": " +
      (walker_->endedByServer() ? std::string("the room ended by the server's word") : walker_->proof().text()));
  walker_.reset();
  // Stops the block above from building a second walker for the same room.
  walked_ = true;
  endTold_ = false;
  stage_ = stage_ == Stage::Tutorial ? Stage::TutorialEnd : Stage::MatchEnd;
  stageStart_ = engine::Time::realtimeSinceStartup();
}

void WholeGame::matchEndFrame() {
  engine::Scene* active = loadedActive();
  MatchEnd* end = active && active->name() == "MatchEnd" ? engine::findObjectOfType<MatchEnd>() : nullptr;
  // Waits until the awards are settled, so the line below does not report them too early.
  if (!end || !end->awardsSettled()) return;
  const bool tutorial = stage_ == Stage::TutorialEnd;
  if (!endTold_) {
    endTold_ = true;
    tell(std::string(tutorial ? "tutorial end" : "match end") + ": winner " + MatchEnd::matchEndParams.winnerId +
        ", awards " + awardsText(*end));
    // The match's end finishes the run here, without Back; only the tutorial's end goes on to the
    // menu.
    if (!tutorial) {
      stage_ = Stage::Done;
      return;
    }
    tell("MatchEnd: Back");
  }
  // Back, until the menu's load has begun (a click before the scene is ready is dropped).
  if (!end->sceneLoadingAO && MatchEndUI::Back) MatchEndUI::Back->onClick.invoke();
  // Tested again after the click, since the click itself may have started the load.
  if (end->sceneLoadingAO) {
    stage_ = Stage::Menu;
    stageStart_ = engine::Time::realtimeSinceStartup();
  }
}

// Called every frame; each part returns while its condition is pending, so the order is solved
// tutorial, unlocks, levels, Play. A friendly game branches off before the unlocks.
void WholeGame::menuFrame() {
  engine::Scene* active = loadedActive();
  if (friendly && friendlyWalk_ && active && active->name() == "MatchStart") {
    tell(MenuFriendlyWalk::foundLine());
    tell("match start loaded");
    stage_ = Stage::Done;
    return;
  }
  if (playPressed_ && active && active->name() == "MatchStart") {
    stage_ = Stage::Match;
    // Clears what the tutorial left so `roomFrame` starts afresh. Without the null `watched_`, a
    // new room at the old address would be taken for the one already recorded.
    found_ = false;
    walked_ = false;
    roomLine_ = false;
    watched_ = nullptr;
    return;
  }
  Menu* menu = active && active->name() == "Menu" ? engine::findObjectOfType<Menu>() : nullptr;
  Services* services = Services::instance.get();
  if (!menu || !menu->startedUp() || !services || !PlayerData::instance) return;
  clockReport_.step(*menu);
  const float now = engine::Time::realtimeSinceStartup();
  // The match end's awards came with a player sync; the backend recorded the tutorial by then.
  if (!solvedTold_) {
    // Negative means not started. The wait counts from the first frame the menu is ready, so
    // loading time is not charged: started at 40 s, it fails after 55 s.
    if (solvedWaitStart_ < 0.0f) {
      tell("Menu");
      solvedWaitStart_ = now;
    }
    if (!PlayerData::instance->solvedTutorial) {
      if (now - solvedWaitStart_ > SOLVED_WAIT) fail("the backend has not recorded the tutorial: solvedTutorial false");
      return;
    }
    solvedTold_ = true;
    tell("solvedTutorial true");
    if (tutorialOnly) {
      stage_ = Stage::Done;
      return;
    }
  }
  // The unlocks, one at a time, through the economy's own operation.
  if (buyRequest_) {
    if (buyRequest_->result == RequestResult::InProgress) return;
    const bool ok = buyRequest_->result == RequestResult::Succeded;
    buyRequest_.reset();
    if (!ok) return fail("the unlock of " + UNLOCKS[bought_] + " failed");
    tell("bought " + UNLOCKS[bought_] + ", gold left " + std::to_string(PlayerData::instance->gold));
    // Advances only after a success, so the messages above name the right unlock. The next
    // purchase waits for a later, idle frame.
    ++bought_;
    return;
  }
  const bool idle = menu->mainMenu.isDirty == 0 && !services->request;
  if (friendly) {
    if (!friendlyWalk_) friendlyWalk_ = std::make_unique<MenuFriendlyWalk>(tell);
    if (menu->activeTab.value == MenuTab::Battle) friendlyWalk_->step(*menu);
    return;
  }
  if (!idle) return;
  if (bought_ < UNLOCKS.size()) {
    services->buy(UNLOCKS[bought_], CurrencyType::Gold);
    // Keeps its own share of the request, so the result stays readable even if Services lets go of
    // it. Null right after `buy` means nothing was sent.
    buyRequest_ = services->request;
    if (!buyRequest_) fail("the unlock of " + UNLOCKS[bought_] + " was refused before it was sent");
    return;
  }
  if (!levelsTold_) {
    levelsTold_ = true;
    std::string levels;
    // An account without a level map is read as an empty one and prints "none"; powerups at level
    // 0 are skipped.
    for (const auto& [name, level] : PlayerData::instance->powerupsLevel.value_or(PowerupMap{})) {
      if (level > 0) levels += (levels.empty() ? "" : ", ") + name + " " + std::to_string(level);
    }
    tell("powerup levels: " + (levels.empty() ? std::string("none") : levels));
  }
  if (menu->activeTab.value != MenuTab::Battle) return;
  const bool searching = BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->activeSelf();
  if (searching) return;
  // A press waits for the search panel; a press the menu dropped is made again after a while.
  if (playPressed_ && now - playPressedAt_ < 3.0f) return;
  // Stays set from the first press on, and it is also what lets the MatchStart scene above count
  // as this match. A press at 20 s may be repeated from 23 s.
  playPressed_ = true;
  playPressedAt_ = now;
  tell("menu: Play");
  BattleMenuUI::TogglePoint_Battle_Elements_PlayButton->onClick.invoke();
}
