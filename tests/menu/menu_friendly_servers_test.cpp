// Friendly games over both real servers on loopback, frames paced in real time: the menu asks for
// a code and a friend joins its lobby with it; a friend's code typed in capitals, and the same
// code in the link the game was opened with, join the friend's lobby. Both sides get the found
// match, and the menu hands it to the match start as a friendly one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "menu/menu.h"
#include "platform/share.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/past_tutorial_goods.h"
#include "tests/support/startup_harness.h"
#include "versus/match_start.h"

namespace {

using testing_support::StartupHarness;

class MenuFriendlyServersTest : public testing::Test {
 public:
  MenuFriendlyServersTest() {
    options.matchServer = true;
    options.goodsFile = testing_support::writeGoodsPastTutorial(goods);
  }
  ~MenuFriendlyServersTest() override { engine::Share::setLaunchLink(std::nullopt); }

  // The menu, once it has started and accepts clicks.
  static Menu* idleMenu() {
    engine::Scene* active = engine::SceneManager::activeScene();
    if (!active || active->name() != "Menu") return nullptr;
    Menu* menu = engine::findObjectOfType<Menu>();
    if (!menu || !menu->startedUp() || menu->mainMenu.isDirty != 0 || Services::instance->request) return nullptr;
    return menu;
  }
  static bool inMatchStart() {
    engine::Scene* active = engine::SceneManager::activeScene();
    return active && active->name() == "MatchStart";
  }
  // Runs the game from its first scene until the match start loads (or 40 s pass), with `each`
  // called before every frame.
  static bool runToMatchStart(const std::function<void()>& each) {
    EXPECT_TRUE(engine::SceneManager::loadScene("Init"));
    bool reached = false;
    const float deadline = engine::Time::realtimeSinceStartup() + 40.0f;
    engine::Host::addBeforeUpdate([&] {
      each();
      reached = inMatchStart();
      if (reached || engine::Time::realtimeSinceStartup() > deadline) engine::Host::quit();
    });
    engine::Host::runRealTime(60);
    return reached;
  }
  testing_support::TempDir goods{"quorvia-menu-goods"};
  testing_support::StartupOptions options;
};

TEST_F(MenuFriendlyServersTest, AFriendJoinsTheCodeTheMenuAskedFor) {
  StartupHarness harness(options);
  bool asked = false;
  std::string code;
  std::unique_ptr<match_testing::ProtocolPlayer> joiner;
  const bool reached = runToMatchStart([&] {
    Menu* menu = idleMenu();
    if (menu && !asked) {
      asked = true;
      menu->playFriendly(std::nullopt);
    }
    Menu* waiting = engine::findObjectOfType<Menu>();
    if (waiting && asked && !joiner && waiting->joinFriendlyCode != "codereq" && !waiting->joinFriendlyCode.empty()) {
      code = waiting->joinFriendlyCode;
      joiner = std::make_unique<match_testing::ProtocolPlayer>(harness.matchPort());
      joiner->request(code, "friend");
    }
  });
  ASSERT_TRUE(reached);
  EXPECT_TRUE(harness.log.contains("Friendly code: " + code));
  EXPECT_EQ(code.size(), static_cast<std::size_t>(Services::CODE_LENGTH));
  EXPECT_TRUE(MatchStart::matchStartParams.friendly);
  ASSERT_TRUE(joiner);
  const NetPacket found = joiner->expect(NetMessage::SERVER_MATCH_FOUND);
  ASSERT_NE(found.payload<NetMatchFoundData>(), nullptr);
  EXPECT_EQ(found.payload<NetMatchFoundData>()->seed, MatchStart::matchStartParams.seed);
}

// A friend's lobby, joined with its code in capitals typed or in the launch link: the menu
// joins it in lower case. Both sides get the found match.
void joinFriendsLobby(testing_support::StartupOptions options, bool fromLink) {
  StartupHarness harness(options);
  match_testing::ProtocolPlayer host(harness.matchPort());
  host.request("codereq", "friend");
  const NetPacket answer = host.expect(NetMessage::FRIENDLY_CODE);
  ASSERT_NE(answer.payload<NetFriendlyCode>(), nullptr);
  const std::string code = answer.payload<NetFriendlyCode>()->code;
  std::string capitals = code;
  std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (fromLink) engine::Share::setLaunchLink(Services::PATHS[0] + capitals);
  bool typed = false;
  const bool reached = MenuFriendlyServersTest::runToMatchStart([&] {
    Menu* menu = MenuFriendlyServersTest::idleMenu();
    if (menu && !fromLink && !typed) {
      typed = true;
      menu->playFriendly(capitals);
    }
  });
  ASSERT_TRUE(reached);
  EXPECT_TRUE(MatchStart::matchStartParams.friendly);
  if (fromLink) {
    ASSERT_TRUE(Services::instance->acceptedInvite);
    EXPECT_TRUE(Services::instance->acceptedInvite->processed);
  }
  const NetPacket found = host.expect(NetMessage::SERVER_MATCH_FOUND);
  ASSERT_NE(found.payload<NetMatchFoundData>(), nullptr);
  EXPECT_EQ(found.payload<NetMatchFoundData>()->seed, MatchStart::matchStartParams.seed);
}

TEST_F(MenuFriendlyServersTest, AFriendsCodeTypedInCapitalsJoinsTheirLobby) { joinFriendsLobby(options, false); }

TEST_F(MenuFriendlyServersTest, AFriendsCodeInTheInviteLinkJoinsTheirLobby) { joinFriendsLobby(options, true); }

}  // namespace
