// The start-up scene's whole road on a fresh install, with the real local backend and match
// server on loopback and the host pacing frames in real time: device sign-in, the tutorial token,
// the match connection, one match request, the match against the server's bot and its room scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "backend/init.h"
#include "match/room.h"
#include "tests/support/startup_harness.h"
#include "ui/screens/init_ui.h"
#include "versus/match_start.h"

namespace {

using testing_support::StartupHarness;

TEST(InitMilestone, AFreshInstallReachesTheRoomOfItsTutorialMatch) {
  testing_support::StartupOptions options;
  options.matchServer = true;
  StartupHarness harness(options);
  ASSERT_TRUE(engine::SceneManager::loadScene("Init"));

  float shownMost = 0.0f;
  bool activationBeforeFull = false;
  bool reachedRoom = false;
  bool gameStarted = false;
  const float deadline = engine::Time::realtimeSinceStartup() + 40.0f;
  engine::Host::addBeforeUpdate([&] {
    if (Init* init = StartupHarness::init()) {
      if (InitUI::SafeArea_QuorviaDrimmel_LoadingBar_LoadingTop) {
        shownMost = std::max(shownMost, InitUI::SafeArea_QuorviaDrimmel_LoadingBar_LoadingTop->transform()->localScale().x);
      }
      if (init->loadNewSceneAO && init->loadNewSceneAO->allowSceneActivation() && init->loadProgress < 1.0f) {
        activationBeforeFull = true;
      }
    }
    engine::Scene* active = engine::SceneManager::activeScene();
    if (active && active->name() == "DetectiveOffice") reachedRoom = true;
    // In its room the client tells the server it has loaded; with the bot's word the match starts.
    if (reachedRoom) gameStarted = harness.log.contains("readNetPackets: SERVER_GAME_START");
    if (gameStarted || engine::Time::realtimeSinceStartup() > deadline) engine::Host::quit();
  });
  engine::Host::runRealTime(60);

  ASSERT_TRUE(reachedRoom);
  EXPECT_TRUE(gameStarted);
  EXPECT_TRUE(harness.log.contains("Init: platformAuthResult first login fail, device id login"));
  EXPECT_TRUE(harness.log.contains("Init: handle token success"));
  EXPECT_TRUE(harness.log.contains("Init: updateNetClient found match"));
  int joins = 0;
  for (const auto& entry : harness.log.entries()) joins += entry.message == "Init: updateNetClient joinLobby";
  EXPECT_EQ(joins, 1);
  EXPECT_FALSE(activationBeforeFull);
  EXPECT_LE(shownMost, 1.0f);
  EXPECT_GT(shownMost, 0.0f);

  // The match against the server's bot, handed to the room.
  EXPECT_TRUE(MatchStart::matchStartParams.tutorial);
  EXPECT_EQ(MatchStart::matchStartParams.playTheme, "DetectiveOffice");
  ASSERT_TRUE(NetClient::instance->connections && NetClient::instance->connections->size() == 2u);
  EXPECT_TRUE(Room::roomParams.tutorial);
  EXPECT_TRUE(Room::roomParams.roomTree.has_value());
  EXPECT_EQ(Room::roomParams.seed, MatchStart::matchStartParams.seed);
  EXPECT_FALSE(Services::instance->token.has_value());
  EXPECT_TRUE(Services::instance->isAuthenticatedWith(AuthenticationProvider::DeviceId));
}

}  // namespace
