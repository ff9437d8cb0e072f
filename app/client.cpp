#include "app/client.h"

#include "app/client_game.h"
#include "app/menu_economy_walk.h"
#include "app/menu_clock_report.h"
#include "app/menu_character_walk.h"
#include "app/menu_hand_report.h"
#include "app/menu_friendly_walk.h"
#include "app/menu_settings_walk.h"
#include "app/menu_tab_walk.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "backend/analytics.h"
#include "backend/globals.h"
#include "backend/init.h"
#include "backend/net/net_client.h"
#include "backend/scene_components.h"
#include "backend/services/backend_host.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "match/room.h"
#include "menu/menu.h"
#include "platform/game_sign_in.h"
#include "platform/share.h"
// The theme scenes the game loads name every puzzle kind: registered with the game itself.
#include "puzzles/puzzle_kinds.h"
#include "room/room_hash.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/init_ui.h"
#include "versus/match_start.h"

namespace {

bool isDeviceId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

void say(const std::string& line) { std::cout << line << std::endl; }

std::string joined(const std::vector<int32_t>& ids) {
  std::string text;
  for (int32_t id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
  return "[" + text + "]";
}

std::string described(const PlayerDataPackage& look) {
  return std::string(look.characterIsFemale ? "female" : "male") + ", items " + joined(look.itemsEquiped) +
         ", colours " + joined(look.colorIds);
}

// The opponent's look as the room has it: the bot's drawn one, else the one the match server relayed.
std::string opponentLook() {
  if (Room::roomParams.botItems) return "the server's bot, " + described(*Room::roomParams.botItems);
  if (!NetClient::instance || !NetClient::instance->connections) return "none";
  for (const std::optional<NetConnection>& connection : *NetClient::instance->connections) {
    if (!connection || connection->isLocal || !connection->cc) continue;
    const NetCharacterCustomization& cc = *connection->cc;
    return described({cc.itemsEquiped.value_or(std::vector<int32_t>{}), cc.colorIds.value_or(std::vector<int32_t>{}),
                      cc.characterIsFemale});
  }
  return "none";
}

// What the player's own icon on the room's HUD shows.
std::string ownIcon(const Room& room) {
  std::string text;
  if (!room.playerFrame || !room.playerFrame->Icon_Character) return text;
  auto icon = std::dynamic_pointer_cast<engine::RenderTexture>(room.playerFrame->Icon_Character->texture);
  if (!icon) return text;
  for (const engine::DrawnRenderer& drawn : icon->lastDrawn()) text += (text.empty() ? "" : ", ") + drawn.object;
  return text;
}

// Watches the game frame by frame: presses the buttons a player would, prints the steps and
// decides when the run is over.
class Bot {
 public:
  explicit Bot(const ClientOptions& options) : options_(options) {
    game_.friendly = options.friendly;
    game_.tutorialOnly = options.tutorialOnly;
  }

  std::optional<int> result;

  void frame() {
    if (result) return;
    // First: an outdated client is logged out, and the start-up scene reloads in the same frame.
    if (Init::initParams().outdated) return fail("the backend reports this client out of date", CLIENT_OUTDATED);
    const float now = engine::Time::realtimeSinceStartup();
    if (now > options_.timeLimitSeconds) return fail("time limit of " + std::to_string(options_.timeLimitSeconds) + " s reached");
    if (engine::Scene* init = engine::SceneManager::getSceneByName("Init")) {
      if (!initScene_) initScene_ = init;
      if (init != initScene_) return fail("the start-up scene reloaded");
    }
    answerStartUp(now);
    if (options_.wholeGame) {
      reportSignIn();
      if (game_.frame()) return;
      if (!game_.failure().empty()) return fail(game_.failure());
      return finish(0);
    }
    if (playMenu(now)) return;
    report();
  }

 private:
  void fail(const std::string& why, int code = 1) {
    std::cerr << "quorvia client: " << why << std::endl;
    finish(code);
  }
  void finish(int code) {
    result = code;
    engine::Host::quit();
  }

  // The prompts and the sign-in dialog are answered with the device account, once a second.
  void answerStartUp(float now) {
    if (!InitUI::SafeArea_Prompt || now - lastClick_ < 1.0f) return;
    engine::Button* press = nullptr;
    if (InitUI::SafeArea_Prompt->gameObject()->activeInHierarchy() &&
        InitUI::SafeArea_Prompt_Option2->gameObject()->activeInHierarchy()) {
      press = InitUI::SafeArea_Prompt_Option2.get();
    } else if (InitUI::SafeArea_SignInDialog->gameObject()->activeInHierarchy()) {
      press = InitUI::SafeArea_SignInDialog_Cancel.get();
    }
    if (!press) return;
    lastClick_ = now;
    say("answering the start-up prompt with the device account");
    press->onClick.invoke();
  }

  // The account, its match token and the match connection, each told once.
  void reportSignIn() {
    Services* services = Services::instance.get();
    if (!services) return;
    if (!signedIn_ && services->isAuthenticated()) {
      signedIn_ = true;
      say("signed in as " + services->backendUserId);
      // The menu reads the launch link when it starts; until the menu arrives, the bot has it
      // read once signed in, where the menu would start.
      if (!options_.inviteLink.empty()) {
        services->checkForInvite();
        say(services->acceptedInvite ? "invite from the launch link: " + services->acceptedInvite->code
                                     : std::string("the launch link holds no invite"));
      }
    }
    if (!token_ && services->token) {
      token_ = true;  // the token itself never reaches a log
      say("match token received for " + services->matchmakingHost + ":" + services->matchmakingPort);
    }
    if (!connected_ && NetClient::instance && NetClient::instance->status == NetStatus::Connected) {
      connected_ = true;
      say("connected to the match server");
    }
  }

  void report() {
    reportSignIn();
    Services* services = Services::instance.get();
    if (!services) return;
    const MatchStartParams& match = MatchStart::matchStartParams;
    if (!found_ && !match.playTheme.empty()) {
      found_ = true;
      say("match found: theme " + match.playTheme + ", seed " + std::to_string(match.seed) +
          (match.tutorial ? " (tutorial)" : ""));
    }
    if (found_ && !roomActive_) {
      engine::Scene* active = engine::SceneManager::activeScene();
      if (active && active->isLoaded() && active->name() == match.playTheme) {
        roomActive_ = true;
        say("room active: " + match.playTheme);
      }
    }
    if (roomActive_ && !looksShown_) {
      if (Room* room = engine::findObjectOfType<Room>(); room && room->twPlayer) {
        looksShown_ = true;
        say("opponent look: " + opponentLook());
        say("own icon: " + ownIcon(*room));
      }
    }
    if (roomActive_ && !playing_) {
      const std::string phase = roomPhase();
      if (phase != phase_) {
        phase_ = phase;
        say("room " + phase);
      }
      if (phase == "ending") return fail("the match ended before it was played");
      if (phase != "playing") return;
      playing_ = true;
      if (!options_.link) return finish(0);
      services->platformConnect();
      linkRequest_ = services->request;
    }
    if (linkRequest_ && linkRequest_->result != RequestResult::InProgress) {
      if (linkRequest_->result != RequestResult::Succeded) return fail("the platform account could not be linked");
      say("platform account linked");
      finish(0);
    }
  }

  // On the menu's battle tab: Play, then, once searching, Cancel; after the cancel Play again
  // until a match is found, and done once the match start loads. True once the menu was reached.
  bool playMenu(float now) {
    engine::Scene* active = engine::SceneManager::activeScene();
    if (!active || !active->isLoaded()) return menuReached_;
    if (menuReached_ && active->name() == "MatchStart") {
      reportFoundMatch();
      if (const std::string line = MenuFriendlyWalk::foundLine(); !line.empty()) say(line);
      say("match start loaded");
      finish(0);
      return true;
    }
    Menu* menu = active->name() == "Menu" ? engine::findObjectOfType<Menu>() : nullptr;
    if (!menu || !menu->startedUp()) return menuReached_;
    menuReached_ = true;
    if (!cardsReported_ && menu->customiseItemsRenderFrame == -1) {
      cardsReported_ = true;
      say("customise cards: done at frame " + std::to_string(engine::Time::frameCount()));
    }
    report();
    reportFoundMatch();
    clockReport_.step(*menu);
    handReport_.step(*menu);
    // With an invite the menu joins its lobby by itself; the bot only waits.
    if (!options_.inviteLink.empty()) return true;
    const bool idle = menu->mainMenu.isDirty == 0 && Services::instance && !Services::instance->request;
    const bool searching = BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->activeSelf();
    if (!announcedBattle_ && idle && menu->activeTab.value == MenuTab::Battle) {
      announcedBattle_ = true;
      say("menu: Battle");
      reportCustomise(*menu);
    }
    if (searching) playPressedAt_.reset();
    if (announcedBattle_ && !tabWalk_.step(*menu)) return true;
    if (announcedBattle_ && !economyWalk_.step(*menu)) return true;
    if (announcedBattle_ && !characterWalk_.step(*menu)) return true;
    if (announcedBattle_ && !settingsWalk_.step(*menu)) return true;
    if (announcedBattle_ && options_.friendly) {
      friendlyWalk_.step(*menu);
      return true;
    }
    if (!announcedBattle_ || !idle) return true;
    // A press waits for the search panel (a press the menu dropped is made again after a while).
    const bool pressed = playPressedAt_ && now - *playPressedAt_ < 3.0f;
    if (!searching && !menu->battleTab.cancellingMatchMaking && !pressed) {
      say("menu: Play");
      searchAnnounced_ = false;
      playPressedAt_ = now;
      BattleMenuUI::TogglePoint_Battle_Elements_PlayButton->onClick.invoke();
    } else if (searching && menu->joinLobbyRequestSent && !searchAnnounced_) {
      searchAnnounced_ = true;
      say("menu: searching");
      if (!cancelled_) {
        cancelled_ = true;
        say("menu: Cancel");
        BattleMenuUI::TogglePoint_LookingForMatch_Cancel_Image_Button->onClick.invoke();
      }
    }
    return true;
  }

  // What the customise tab offers per category (the shown body's items) and marks new, and the
  // navigation bar's badge.
  static void reportCustomise(Menu& menu) {
    if (!menu.characterData) return;
    for (CC_Category& category : menu.characterData->ccCategories) {
      const std::size_t items = menu.getGenderItems(category).size();
      const auto marked = std::count_if(menu.newItems.begin(), menu.newItems.end(), [&](const ItemNotification& mark) {
        return mark.item && mark.item->category == category.inListIndex;
      });
      say("customise: " + category.name + " " + std::to_string(items) + " items, " + std::to_string(marked) + " new");
    }
    const std::string& count = MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC_Notification_Text->text;
    const bool badge = MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC_Notification->gameObject()->activeSelf();
    say("customise badge: " + (badge && !count.empty() ? count : std::string("none")));
  }

  // Both players of a found match, as the menu handed them on: the other's id, the room's hash
  // and seed must be the same on both sides.
  void reportFoundMatch() {
    const MatchStartParams& match = MatchStart::matchStartParams;
    if (foundReported_ || !match.roomTree || !NetClient::instance || !NetClient::instance->connections) return;
    foundReported_ = true;
    std::string self;
    std::string other;
    for (const std::optional<NetConnection>& player : *NetClient::instance->connections) {
      if (player) (player->isLocal ? self : other) = player->mmId;
    }
    say("menu: match " + self + " against " + other + ", room hash " +
        std::to_string(calculateRoomHash(*match.roomTree)) + ", seed " + std::to_string(match.seed));
  }

  // The room's phase as its state tells it.
  static std::string roomPhase() {
    Room* room = engine::findObjectOfType<Room>();
    if (!room || !room->twPlayer) return "starting";
    if (room->exitProcess) return "ending";
    if (room->roomFadeIn) return "fading in";
    if (room->countdown) return "counting down";
    if (room->isInputBlocked(Room::BLOCK_SCENE, "client")) return "waiting for the server";
    return "playing";
  }

  const ClientOptions& options_;
  engine::Scene* initScene_ = nullptr;
  std::string phase_;
  bool playing_ = false;
  float lastClick_ = -10.0f;
  bool signedIn_ = false;
  bool token_ = false;
  bool connected_ = false;
  bool found_ = false;
  bool roomActive_ = false;
  bool looksShown_ = false;
  std::shared_ptr<Request> linkRequest_;
  // The menu's road (playMenu).
  bool menuReached_ = false;
  bool cardsReported_ = false;
  bool announcedBattle_ = false;
  bool searchAnnounced_ = false;
  bool cancelled_ = false;
  bool foundReported_ = false;
  std::optional<float> playPressedAt_;
  MenuTabWalk tabWalk_{say};
  MenuEconomyWalk economyWalk_{say};
  MenuClockReport clockReport_{say};
  MenuCharacterWalk characterWalk_{say};
  MenuHandReport handReport_{say};
  MenuSettingsWalk settingsWalk_{say};
  MenuFriendlyWalk friendlyWalk_{say};
  WholeGame game_;
};

bool prepareDevice(const ClientOptions& options) {
  if (!options.dataDir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    engine::Storage::setDataDirectory(options.dataDir);
  }
  const std::filesystem::path directory = engine::Storage::dataDirectory();
  if (!options.deviceId.empty()) {
    if (!isDeviceId(options.deviceId)) {
      std::cerr << "quorvia client: --device-id wants 32 lower-case hex digits" << std::endl;
      return false;
    }
    if (!engine::Storage::writeFile(directory / BackendHost::DEVICE_ID_FILE_NAME, options.deviceId + "\n")) return false;
  }
  if (options.link) {
    const std::string device = BackendHost::deviceId();
    nlohmann::json account = {{"playerId", "platform-" + device}, {"displayName", "Bot " + device.substr(0, 6)}};
    if (!engine::Storage::writeFile(directory / engine::GameSignIn::ACCOUNT_FILE_NAME, account.dump())) return false;
  }
  return true;
}

}  // namespace

int runClient(const ClientOptions& options) {
  if (!options.bot) {
    std::cerr << "quorvia client: only the bot plays headless (--bot)" << std::endl;
    return 2;
  }
  if (!options.backendUrl.empty()) ::setenv("QUORVIA_BACKEND_URL", options.backendUrl.c_str(), 1);
  // The link the device opened the game with, read where a device's launch link is.
  if (!options.inviteLink.empty()) engine::Share::setLaunchLink(options.inviteLink);
  if (!prepareDevice(options)) return 2;

  registerSceneComponents();
  Analytics::onLoad();
  Bot bot(options);
  engine::Host::addBeforeUpdate([&bot] { bot.frame(); });
  if (!engine::SceneManager::loadScene("Init")) {
    std::cerr << "quorvia client: the start-up scene cannot be read" << std::endl;
    return 1;
  }
  engine::Host::runRealTime(60);
  Globals::destroy();
  return bot.result.value_or(1);
}
