// The menu's road over both real servers on loopback, frames paced in real time: a player past
// the tutorial signs in and reaches the menu; Play sends one match request, and with a second
// player in the lobby the found match loads "MatchStart"; Cancel instead ends in the server's
// cancel, the search panel hidden and clicks free again.
#include <gtest/gtest.h>

#include <memory>

#include "backend/init.h"
#include "menu/menu.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/past_tutorial_goods.h"
#include "tests/support/room_harness.h"
#include "tests/support/startup_harness.h"
#include "ui/screens/battle_menu_ui.h"
#include "versus/match_start.h"

namespace {

using testing_support::StartupHarness;

class MenuServersTest : public testing::Test {
 protected:
  MenuServersTest() {
    options.matchServer = true;
    options.goodsFile = testing_support::writeGoodsPastTutorial(goods);
  }

  // The menu, once it has started and accepts clicks.
  static Menu* idleMenu() {
    engine::Scene* active = engine::SceneManager::activeScene();
    if (!active || active->name() != "Menu") return nullptr;
    Menu* menu = engine::findObjectOfType<Menu>();
    if (!menu || !menu->startedUp() || menu->mainMenu.isDirty != 0 || Services::instance->request) return nullptr;
    return menu;
  }

  // Counts the match requests the game sends on each connection it opens.
  void countRequests() {
    NetSendPacketDelegate& send = NetClient::instance->sendPacket;
    if (!send || wrapped_ == &send.target_type()) return;
    NetSendPacketDelegate inner = send;
    send = [this, inner](std::uint8_t message, std::shared_ptr<NetPacketData> data) {
      if (static_cast<NetMessage>(message) == NetMessage::CLIENT_REQUEST_MATCH) ++matchRequests;
      inner(message, std::move(data));
    };
    wrapped_ = &send.target_type();
  }

  testing_support::TempDir goods{"quorvia-menu-goods"};
  testing_support::StartupOptions options;
  int matchRequests = 0;

 private:
  const std::type_info* wrapped_ = nullptr;
};

TEST_F(MenuServersTest, PlaySendsOneMatchRequestAndTheFoundMatchLoadsTheMatchStart) {
  StartupHarness harness(options);
  auto random = std::make_unique<testing_support::ScriptedGlobalRandom>(std::vector<int>{42}, std::vector<float>{});
  engine::Random::setGenerator(std::move(random));
  ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
  bool pressed = false;
  std::unique_ptr<match_testing::ProtocolPlayer> opponent;
  bool matchStart = false;
  const float deadline = engine::Time::realtimeSinceStartup() + 40.0f;
  engine::Host::addBeforeUpdate([&] {
    if (NetClient::instance) countRequests();
    Menu* menu = idleMenu();
    if (menu && !pressed) {
      pressed = true;
      BattleMenuUI::TogglePoint_Battle_Elements_PlayButton->onClick.invoke();
    }
    // Once the game is in the lobby, another player joins it.
    Menu* searching = engine::findObjectOfType<Menu>();
    if (searching && searching->joinLobbyRequestSent && !opponent) {
      opponent = std::make_unique<match_testing::ProtocolPlayer>(harness.matchPort());
      opponent->request("", "other-player");
    }
    engine::Scene* active = engine::SceneManager::activeScene();
    matchStart = active && active->name() == "MatchStart";
    if (matchStart || engine::Time::realtimeSinceStartup() > deadline) engine::Host::quit();
  });
  engine::Host::runRealTime(60);
  engine::Random::setGenerator(nullptr);

  ASSERT_TRUE(matchStart);
  EXPECT_EQ(matchRequests, 1);
  EXPECT_TRUE(harness.log.contains("Found match"));
  EXPECT_FALSE(MatchStart::matchStartParams.tutorial);
  EXPECT_FALSE(MatchStart::matchStartParams.friendly);
  EXPECT_TRUE(MatchStart::matchStartParams.roomTree.has_value());
  ASSERT_TRUE(opponent);
  const NetPacket found = opponent->expect(NetMessage::SERVER_MATCH_FOUND);
  ASSERT_NE(found.payload<NetMatchFoundData>(), nullptr);
  EXPECT_EQ(found.payload<NetMatchFoundData>()->seed, MatchStart::matchStartParams.seed);
  // The new player's provisional name, from the scripted draw.
  EXPECT_EQ(PlayerData::instance->displayName, "Player #042");
}

TEST_F(MenuServersTest, CancelEndsTheSearchWithTheServersAnswer) {
  StartupHarness harness(options);
  ASSERT_TRUE(engine::SceneManager::loadScene("Init"));
  enum class Phase { Menu, Searching, Cancelled } phase = Phase::Menu;
  bool done = false;
  const float deadline = engine::Time::realtimeSinceStartup() + 40.0f;
  engine::Host::addBeforeUpdate([&] {
    Menu* menu = engine::findObjectOfType<Menu>();
    switch (phase) {
      case Phase::Menu:
        if (idleMenu()) {
          BattleMenuUI::TogglePoint_Battle_Elements_PlayButton->onClick.invoke();
          phase = Phase::Searching;
        }
        break;
      case Phase::Searching:
        if (menu && menu->joinLobbyRequestSent && idleMenu()) {
          BattleMenuUI::TogglePoint_LookingForMatch_Cancel_Image_Button->onClick.invoke();
          phase = Phase::Cancelled;
        }
        break;
      case Phase::Cancelled:
        done = harness.log.contains("Matchmaking chanceled") && idleMenu() &&
               !BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->activeSelf();
        break;
    }
    if (done || engine::Time::realtimeSinceStartup() > deadline) engine::Host::quit();
  });
  engine::Host::runRealTime(60);

  ASSERT_TRUE(done);
  Menu* menu = engine::findObjectOfType<Menu>();
  EXPECT_FALSE(menu->battleTab.cancellingMatchMaking);
  EXPECT_FALSE(menu->battleTab.initNewMatch);
  EXPECT_EQ(menu->mainMenu.isDirty, 0);
}

}  // namespace
