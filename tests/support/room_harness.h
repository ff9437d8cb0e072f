#pragma once
// A room scene under the headless host: the first theme scene loaded with a hand-over of the
// test's choosing, the save and the backend pointed at a temporary directory and a closed port,
// and the match connection replaced by a recorder whose status the test sets. `start()` steps
// the first frame, in which the room starts and runs its first frame step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <memory>
#include <vector>

#include "backend/globals.h"
#include "backend/serialization/serialized.h"
#include "backend/net/net_client.h"
#include "backend/net/socket_client.h"
#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "match/room.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/temp_dir.h"
#include "ui/corvel_ui.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

namespace testing_support {

// The engine's global random source, scripted: each draw takes the next value of its kind
// (integers and floats kept apart), the last one once the script runs out.
class ScriptedGlobalRandom : public engine::Random::Generator {
 public:
  ScriptedGlobalRandom(std::vector<int> ints, std::vector<float> floats)
      : ints_(std::move(ints)), floats_(std::move(floats)) {}
  int range(int min, int max) override {
    draws.push_back({min, max});
    if (ints_.empty()) return min;
    const int value = ints_[std::min(next_++, ints_.size() - 1)];
    return value;
  }
  float range(float min, float) override { return floats_.empty() ? min : floats_[std::min(nextF_++, floats_.size() - 1)]; }
  float value() override { return floats_.empty() ? 0.0f : floats_[std::min(nextF_++, floats_.size() - 1)]; }

  std::vector<std::pair<int, int>> draws;  // the integer draws asked for

 private:
  std::vector<int> ints_;
  std::vector<float> floats_;
  std::size_t next_ = 0;
  std::size_t nextF_ = 0;
};

class RoomSceneTest : public testing::Test {
 protected:
  struct Sent {
    NetMessage message;
    std::shared_ptr<NetPacketData> data;
  };

  RoomSceneTest() {
    engine::Storage::setDataDirectory(dir.path());
    ::setenv("QUORVIA_BACKEND_URL", "ws://127.0.0.1:9", 1);
    engine::Host::setFixedStep(engine::Host::kDefaultFixedStep);
    Room::roomParams = RoomParams();
    Room::roomParams.roomGenProcedure = RoomGenProcedure::SegTesting;
    Room::roomParams.seed = 1;
    Room::roomParams.difficulty = 1;
    MatchStart::isMultiplayer = false;
    MatchEnd::matchEndParams = MatchEndParams();
    MatchEnd::matchEndParams.loserDisconnected = true;  // the start-up resets both flags
    MatchEnd::matchEndParams.loserForfeited = true;
    NetClient::init();
    NetClient::instance->status = NetStatus::Disconnected;
    NetClient::instance->packets.clear();
    NetClient::instance->sendPacket = [this](std::uint8_t message, std::shared_ptr<NetPacketData> data) {
      sent.push_back({static_cast<NetMessage>(message), std::move(data)});
    };
  }

  ~RoomSceneTest() override {
    releaseMatchEnd();
    engine::Random::setGenerator(nullptr);
    MatchStart::isMultiplayer = false;
    if (NetClient::instance) {
      NetClient::instance->sendPacket = nullptr;
      NetClient::instance->packets.clear();
      NetClient::instance->status = NetStatus::Disconnected;
    }
    CorvelUI::disabled = false;
    engine::SceneManager::loadScene("Init");
    // The backend host's connection thread ends here, while the world stands, not at exit.
    if (Services::instance) engine::destroyImmediate(Services::instance->backendGO.get());
    Services::instance.reset();
    PlayerData::instance.reset();
    engine::Storage::setDataDirectory({});
    ::unsetenv("QUORVIA_BACKEND_URL");
  }

  // A match's hand-over of a tree of the game's data (a path under data/rooms): the room is built
  // from it with its door, at the seed set.
  static void handOverTree(const std::string& file) {
    Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
    Room::roomParams.roomTree =
        Serialized<RoomTree>::readFile(std::filesystem::path(QUORVIA_FIXTURES) / "../../data/rooms" / file);
    ASSERT_TRUE(Room::roomParams.roomTree) << file;
  }

  // A match-end load left held would hold every later scene load of this test program: it is let
  // through, and the match-end scene it loads replaces the room.
  static void releaseMatchEnd() {
    Room* current = engine::findObjectOfType<Room>();
    if (!current || !current->exitProcess || !current->exitProcess->matchEndLoading) return;
    const std::shared_ptr<engine::AsyncOperation> load = current->exitProcess->matchEndLoading;
    load->setAllowSceneActivation(true);
    for (int i = 0; i < 3 && !load->isDone(); ++i) engine::Host::step(1);
  }

  // Loads the theme scene and steps its first frame: the start-up, then the first frame step.
  Room* start(const std::string& scene = "DetectiveOffice") {
    if (!engine::SceneManager::loadScene(scene)) return nullptr;
    room = engine::findObjectOfType<Room>();
    if (!room) return nullptr;
    room->stepObserver = [this](int step, bool ran) {
      if (ran) ranSteps.push_back(step);
    };
    engine::Host::step(1);
    return room;
  }

  // The steps that ran in the next frame.
  std::vector<int> frame() {
    ranSteps.clear();
    engine::Host::step(1);
    return ranSteps;
  }

  static bool ran(const std::vector<int>& steps, int step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
  }

  int sentCount(NetMessage message) const {
    int count = 0;
    for (const Sent& entry : sent) count += entry.message == message ? 1 : 0;
    return count;
  }

  std::vector<std::string> blockSources() const {
    std::vector<std::string> sources;
    for (const CorvelUtils::InputBlock& block : room->inputBlocks) sources.push_back(block.source);
    return sources;
  }

  // The local player's condition of that powerup, or null.
  std::shared_ptr<Condition> held(const PID& id) const {
    for (const auto& c : room->player.conditions) {
      if (c && c->id == id) return c;
    }
    return nullptr;
  }
  // A powerup's task holds the input.
  bool blocked() const {
    const std::vector<std::string> sources = blockSources();
    return std::find(sources.begin(), sources.end(), "Powerup") != sources.end();
  }
  // Frames until the room's fade-in lets the input through (at most 600); whether it did.
  bool waitForFadeIn() {
    auto fading = [this] {
      const std::vector<std::string> sources = blockSources();
      return std::find(sources.begin(), sources.end(), "RoomFadeIn") != sources.end();
    };
    for (int i = 0; i < 600 && fading(); ++i) frame();
    return !fading();
  }

  TempDir dir{"quorvia-room"};
  Room* room = nullptr;
  std::vector<int> ranSteps;
  std::vector<Sent> sent;
};

// A two-player match in a theme room, the match connection's queue filled by the test as the server
// would fill it: the local player listed first, the opponent (when given) second, the room black
// until the server's start, as it waits for it.
class MatchRoomTest : public RoomSceneTest {
 protected:
  static std::optional<NetConnection> connection(bool local, const std::string& name, std::vector<std::int32_t> items,
                                                 std::vector<std::int32_t> colours, bool female = false, int keys = 0) {
    NetConnection c;
    c.isLocal = local;
    c.mmId = local ? "mm-me" : "mm-them";
    c.authenticatedName = name;
    NetCharacterCustomization look;
    look.itemsEquiped = std::move(items);
    look.colorIds = std::move(colours);
    look.characterIsFemale = female;
    look.keys = keys;
    c.cc = look;
    return c;
  }

  // The tree's room (a path under data/rooms; a tutorial tree makes a tutorial match) at its
  // folder's difficulty.
  Room* startMatch(std::optional<NetConnection> opponent, const std::string& tree = "DetectiveOffice/2/office.tree") {
    Room::roomParams = RoomParams();
    Room::roomParams.seed = 11;
    Room::roomParams.difficulty = std::stoi(std::filesystem::path(tree).parent_path().filename().string());
    handOverTree(tree);
    if (tree.rfind("Tutorial", 0) == 0) Room::roomParams.tutorial = true;
    MatchStart::isMultiplayer = true;
    NetClient::instance->status = NetStatus::Connecting;
    NetClient::instance->connections.emplace();
    NetClient::instance->connections->push_back(connection(true, "Me", {1}, {1}));
    if (opponent) NetClient::instance->connections->push_back(std::move(opponent));
    return start();
  }
  Room* startMatch() { return startMatch(connection(false, "Rival", {101, 102}, {3, 1})); }

  // The packet queued as the server relays it, then one frame.
  void deliver(NetMessage message, std::shared_ptr<NetPacketData> data) {
    NetClient::instance->packets.push_back(NetPacket{message, std::move(data)});
    frame();
  }
  void cast(bool owner, const std::string& id) {
    auto powerup = std::make_shared<NetPowerup>();
    powerup->owner = owner;
    powerup->id = id;
    deliver(NetMessage::CLIENT_CAST_POWERUP, powerup);
  }
  void move(bool owner, int fieldId, int shieldPositions = 0) {
    auto data = std::make_shared<NetBattleshipMove>();
    data->owner = owner;
    data->fieldId = fieldId;
    data->shieldPositions = shieldPositions;
    deliver(NetMessage::CLIENT_BATTLESHIP_MOVE, data);
  }
};

// A match against the local match server on loopback: the room's side over the real match
// connection, the opponent a bare protocol player. The hand-over is the match start's: the found
// match stored, the room's parameters set, the theme scene loaded.
class LoopbackMatch {
 public:
  static constexpr std::chrono::seconds kLimit{5};

  LoopbackMatch() : LoopbackMatch(match_testing::testSettings()) {}
  explicit LoopbackMatch(MatchServerSettings settings) : server(match_testing::startServer(std::move(settings))) {}
  ~LoopbackMatch() {
    NetClient::disconnect();
    if (server) server->stop();
    SocketClient::forget();  // the ended connection would set the status of the next test's room
  }

  // Runs `frame` (with a short real pause) until `done` holds or the real-time limit passes.
  template <class Frame, class Done>
  static bool until(Frame frame, Done done) {
    const auto end = std::chrono::steady_clock::now() + kLimit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // Connects, asks for a match with the opponent and hands the found match over; true when the
  // theme scene is loaded (its room not yet started).
  bool handOver() {
    if (!connected()) return false;
    NetClient::joinLobby("", "room-user", match_testing::tokenFor("room-user"));
    opponent = std::make_unique<match_testing::ProtocolPlayer>(server->port());
    opponent->request("", "opponent-user");
    const std::optional<NetPacket> found = matchFound();
    if (!found) return false;
    opponent->expect(NetMessage::SERVER_MATCH_FOUND);
    MatchStart::setMatchStartParams(*found->payload<NetMatchFoundData>(), std::nullopt, false);
    auto levels = std::make_shared<PowerupLevels>();
    MatchStart::setRoomParams(levels, levels);
    MatchStart::isMultiplayer = true;
    return engine::SceneManager::loadScene(MatchStart::matchStartParams.playTheme);
  }

  // The first match's tutorial against the server's bot, handed over as the start-up does: the
  // found match stored, the tutorial's own levels, the theme scene loaded.
  bool handOverTutorial() {
    if (!connected()) return false;
    NetClient::joinLobby("", "room-user", match_testing::tokenFor("room-user", MatchType::Tutorial));
    const std::optional<NetPacket> found = matchFound();
    if (!found) return false;
    MatchStart::setMatchStartParams(*found->payload<NetMatchFoundData>(), std::nullopt, false);
    MatchStart::setRoomParamsForTutorial();
    return engine::SceneManager::loadScene(MatchStart::matchStartParams.playTheme);
  }

  std::unique_ptr<MatchServer> server;
  std::unique_ptr<match_testing::ProtocolPlayer> opponent;

 private:
  bool connected() {
    NetClient::init();
    NetClient::instance->sendPacket = nullptr;
    NetClient::connect("127.0.0.1", std::to_string(server->port()));
    return until([] { Globals::update(true); }, [] { return NetClient::instance->status == NetStatus::Connected; });
  }
  // Waits for SERVER_MATCH_FOUND, dropping what comes before it.
  static std::optional<NetPacket> matchFound() {
    std::optional<NetPacket> found;
    const bool arrived = until([] { Globals::update(true); }, [&] {
      std::deque<NetPacket>& packets = NetClient::instance->packets;
      while (!packets.empty() && !found) {
        if (packets.front().message == NetMessage::SERVER_MATCH_FOUND) found = packets.front();
        packets.pop_front();
      }
      return found.has_value();
    });
    if (!arrived || !found->payload<NetMatchFoundData>()) return std::nullopt;
    return found;
  }
};

}  // namespace testing_support
