// The hooks every scene calls: what init sets up once and what it renews on every call, the
// per-frame step with and without the UI events, and what pause, unpause and quit keep.
#include "backend/globals.h"

#include <gtest/gtest.h>

#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/serialization/serialized.h"
#include "backend/services/init_params.h"
#include "backend/services/services.h"
#include "engine/device.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/debug/screen_logger.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween.h"
#include "tests/support/temp_dir.h"
#include "ui/corvel_ui.h"

namespace {

struct GlobalsTest : testing::Test {
  GlobalsTest() {
    engine::Storage::setDataDirectory(dir.path());
    ::setenv("QUORVIA_BACKEND_URL", "ws://127.0.0.1:9", 1);
    // A scene to start in (its controller never starts: no frame is stepped before the hooks).
    EXPECT_TRUE(engine::SceneManager::loadScene("Init"));
  }
  ~GlobalsTest() override {
    // The backend host's connection thread ends here, while the world stands, not at exit.
    if (Services::instance) engine::destroyImmediate(Services::instance->backendGO.get());
    Services::instance.reset();
    PlayerData::instance.reset();
    engine::Storage::setDataDirectory({});
    ::unsetenv("QUORVIA_BACKEND_URL");
  }
  testing_support::TempDir dir{"quorvia-globals"};
};

TEST_F(GlobalsTest, InitSetsUpOnceAndRenewsTheSceneState) {
  SaveData::init();
  PlayerData::instance->disk->settings->qualityLevel = 2;
  ScreenLogger::enabled = true;
  engine::Time::setTimeScale(0.25f);
  CorvelTween::tweenDefaults().loop = CorvelTween::Loop::Repeat;

  Globals::init(nullptr);
  ASSERT_TRUE(NetClient::instance && Services::instance && PlayerData::instance);
  EXPECT_EQ(engine::Device::qualityLevel(), 2);
  EXPECT_EQ(engine::Device::targetFrameRate(), 60);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(ScreenLogger::enabled);
  EXPECT_EQ(CorvelTween::tweenDefaults().loop, CorvelTween::Loop::Once);
  EXPECT_EQ(CorvelTween::tweenDefaults().easeCurve, CorvelTween::EaseCurve::EaseInOut());

  NetClient* net = NetClient::instance.get();
  Services* services = Services::instance.get();
  PlayerData* player = PlayerData::instance.get();
  int clicks = 0;
  CorvelUI::addButtonClickDelegate([&](engine::Button*) { ++clicks; });
  // A text of the scene, with its key.
  engine::GameObject* label = engine::GameObject::create("Label");
  label->addComponent<engine::Text>()->text = "%skip%";
  engine::Button* button = engine::GameObject::create("Button")->addComponent<engine::Button>();

  Globals::init(nullptr);
  EXPECT_EQ(NetClient::instance.get(), net);
  EXPECT_EQ(Services::instance.get(), services);
  EXPECT_EQ(PlayerData::instance.get(), player);
  EXPECT_EQ(label->getComponent<engine::Text>()->text, "Skip");
  CorvelUI::buttonClick(button);
  Globals::update(false);
  EXPECT_EQ(clicks, 0) << "the previous scene's delegate is gone";
}

TEST_F(GlobalsTest, TheRoomsUpdateLeavesTheUIEventsToIt) {
  Globals::init(nullptr);
  int clicks = 0;
  CorvelUI::addButtonClickDelegate([&](engine::Button*) { ++clicks; });
  engine::Button* button = engine::GameObject::create("Button")->addComponent<engine::Button>();
  CorvelUI::buttonClick(button);
  Globals::update(true);
  EXPECT_EQ(clicks, 0);
  Globals::update(false);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GlobalsTest, PauseAndQuitWriteTheSaveAndAFocusWithoutPauseCountsFromTheStart) {
  Globals::init(nullptr);
  PlayerData::instance->disk->lastVaultLevel = 7;
  engine::Host::stepSeconds(3.0f);
  Globals::pause();
  EXPECT_FLOAT_EQ(Globals::pausedTime, engine::Time::realtimeSinceStartup());
  EXPECT_EQ(Serialized<SaveData>::readFile(SaveData::savePath())->lastVaultLevel, 7);

  PlayerData::instance->disk->lastVaultLevel = 8;
  Globals::destroy();
  EXPECT_EQ(Serialized<SaveData>::readFile(SaveData::savePath())->lastVaultLevel, 8);
  EXPECT_EQ(NetClient::instance->status, NetStatus::Disconnected);

  // Signed out: an absence of 10 s or more reloads the start-up scene with a fresh record.
  InitParams::current().initialized = true;
  engine::Host::stepSeconds(8.0f);
  Globals::pausedTime = engine::Time::realtimeSinceStartup() - 9.9f;
  Globals::unpause();
  EXPECT_TRUE(InitParams::current().initialized) << "9.9 s is no absence";
  EXPECT_FLOAT_EQ(Globals::pausedTime, engine::Time::realtimeSinceStartup());
  Globals::pausedTime = 0.0f;
  Globals::unpause();
  EXPECT_FALSE(InitParams::current().initialized);
}

}  // namespace
