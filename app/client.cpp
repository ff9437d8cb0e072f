#include "app/client.h"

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
#include "platform/game_sign_in.h"
#include "platform/share.h"
// The theme scenes the game loads name every puzzle kind: registered with the game itself.
#include "puzzles/puzzle_kinds.h"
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

// Watches the game frame by frame: presses the buttons a player would, prints the steps and
// decides when the run is over.
class Bot {
 public:
  explicit Bot(const ClientOptions& options) : options_(options) {}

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

  void report() {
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
  std::shared_ptr<Request> linkRequest_;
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
