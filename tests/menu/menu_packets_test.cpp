// The match server's answers in the menu, against the real scene: queued until connected, a
// cancel with and without one pending, a found match (random, friendly, tutorial) handed to the
// match start with the later packets left queued, found data that cannot start a match, two
// slides holding one click block, and the battle badge's count.
#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "versus/match_start.h"

namespace {

class MenuPacketsTest : public testing_support::MenuSceneTest {
 protected:
  Menu* settled() {
    Menu* m = start();
    endFade();
    NetClient::instance->status = NetStatus::Connected;
    log.clear();
    return m;
  }
  static void receive(NetMessage message, std::shared_ptr<NetPacketData> data = nullptr) {
    NetClient::instance->packets.push_back(NetPacket{message, std::move(data)});
  }
  static std::shared_ptr<NetMatchFoundData> found(int theme, bool tutorial = false, int players = 2) {
    auto data = std::make_shared<NetMatchFoundData>();
    data->connections = std::vector<std::optional<NetConnection>>();
    for (int i = 0; i < players; ++i) {
      NetConnection player;
      player.isLocal = i == 0;
      player.mmId = "mm-" + std::to_string(i);
      data->connections->push_back(player);
    }
    data->playThemeIndex = theme;
    data->seed = 99;
    data->tutorial = tutorial;
    return data;
  }
  static std::string loadingScene() {
    engine::Host::step(3);
    engine::Scene* active = engine::SceneManager::activeScene();
    return active ? active->name() : std::string();
  }
};

TEST_F(MenuPacketsTest, PacketsWaitUntilConnected) {
  settled();
  NetClient::instance->status = NetStatus::Connecting;
  receive(NetMessage::SERVER_MATCH_CANCELED);
  engine::Host::step(2);
  EXPECT_EQ(NetClient::instance->packets.size(), 1u);
}

// A cancel the menu waits for slides the panel out; one it does not wait for is unhandled.
TEST_F(MenuPacketsTest, ACancelSlidesThePanelOutOnlyWhenOneIsPending) {
  Menu* m = settled();
  receive(NetMessage::SERVER_MATCH_CANCELED);
  engine::Host::step();
  EXPECT_TRUE(log.contains("Unhandled message 10", engine::LogLevel::Error));
  EXPECT_TRUE(m->battleTab.toggleGame.empty());
  m->battleTab.cancellingMatchMaking = true;
  receive(NetMessage::SERVER_MATCH_CANCELED);
  engine::Host::step();
  EXPECT_TRUE(log.contains("Matchmaking chanceled"));
  EXPECT_FALSE(m->battleTab.cancellingMatchMaking);
  EXPECT_EQ(m->battleTab.toggleGame.size(), 8u);
}

// A found match goes to the match start with the music and the friendly flag, and "MatchStart"
// loads; the packets behind it are left for the match start and the room.
TEST_F(MenuPacketsTest, AFoundMatchLoadsTheMatchStartAndLeavesLaterPacketsQueued) {
  for (const bool friendly : {false, true}) {
    SCOPED_TRACE(friendly);
    Menu* m = settled();
    m->joinFriendlyLobby = friendly;
    receive(NetMessage::SERVER_MATCH_FOUND, found(1));
    receive(NetMessage::SERVER_GAME_START);
    engine::Host::step();
    EXPECT_TRUE(log.contains("Found match"));
    EXPECT_TRUE(log.contains("mm-1"));
    EXPECT_EQ(m->playTheme, "DetectiveOffice");
    EXPECT_EQ(MatchStart::matchStartParams.seed, 99);
    EXPECT_EQ(MatchStart::matchStartParams.friendly, friendly);
    EXPECT_TRUE(MatchStart::matchStartParams.soundtrack.has_value()) << "the menu's music plays on";
    ASSERT_EQ(NetClient::instance->packets.size(), 1u);
    EXPECT_EQ(NetClient::instance->packets.front().message, NetMessage::SERVER_GAME_START);
    EXPECT_EQ(loadingScene(), "MatchStart");
    NetClient::instance->packets.clear();
  }
}

TEST_F(MenuPacketsTest, AFoundTutorialMatchLoadsItsRoomDirectly) {
  settled();
  receive(NetMessage::SERVER_MATCH_FOUND, found(1, true));
  engine::Host::step();
  EXPECT_TRUE(MatchStart::matchStartParams.tutorial);
  EXPECT_EQ(loadingScene(), "DetectiveOffice");
}

// Found data without a payload, without two players or with an unknown theme starts nothing: it
// is logged and the search panel slides back.
TEST_F(MenuPacketsTest, FoundDataThatCannotStartAMatchSlidesTheSearchBack) {
  const std::pair<const char*, std::shared_ptr<NetMatchFoundData>> cases[] = {
      {"no payload", nullptr}, {"one player", found(1, false, 1)}, {"unknown theme", found(99)}};
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    Menu* m = settled();
    m->battleTab.initNewMatch = true;
    MatchStart::matchStartParams = MatchStartParams();
    receive(NetMessage::SERVER_MATCH_FOUND, data);
    engine::Host::step();
    EXPECT_TRUE(log.contains("A found match was dropped", engine::LogLevel::Error));
    EXPECT_FALSE(m->battleTab.initNewMatch);
    EXPECT_EQ(m->battleTab.toggleGame.size(), 8u);
    EXPECT_EQ(MatchStart::matchStartParams.seed, -1);
    EXPECT_EQ(loadingScene(), "Menu");
  }
}

// A second slide replaces the first and takes over its click block: one block is held, and it is
// released when the second ends.
TEST_F(MenuPacketsTest, TwoSlidesHoldOneClickBlock) {
  Menu* m = settled();
  m->toggleBattleTab(false);
  engine::Host::step(5);
  m->toggleBattleTab(true);
  EXPECT_EQ(m->mainMenu.isDirty, 1);
  EXPECT_EQ(m->battleTab.toggleGame.size(), 8u);
  engine::Host::step(40);
  EXPECT_EQ(m->mainMenu.isDirty, 0);
}

// A chest counts once when ready and once when unseen; the badge shows at most 99.
TEST_F(MenuPacketsTest, TheBattleBadgeCountsReadyAndUnseenChests) {
  const int64_t past = engine::Time::utcNowTicks() - engine::Time::kTicksPerSecond;
  struct Case {
    int chests;
    bool ready;
    bool seen;
    const char* shown;  // null: hidden
  };
  for (const Case c : {Case{2, true, false, "4"}, Case{2, false, true, nullptr}, Case{100, true, true, "99"}}) {
    SCOPED_TRACE(c.chests);
    std::vector<PlayerDataLootbox> chests;
    std::vector<int32_t> ids;
    for (int i = 0; i < c.chests; ++i) {
      chests.push_back(PlayerDataLootbox{i, 1, c.ready ? past : 0, false});
      ids.push_back(i);
    }
    PlayerData::instance->lootboxes = chests;
    PlayerData::instance->disk->lastRewardedLootBoxes = c.seen ? List<int32_t>(ids) : List<int32_t>(std::vector<int32_t>{});
    Menu* m = start();
    m->refreshNotificationsBattle();
    engine::Image* badge = MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle_Notification.get();
    EXPECT_EQ(badge->gameObject()->activeSelf(), c.shown != nullptr);
    if (c.shown) {
      EXPECT_EQ(MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle_Notification_Text->text, c.shown);
    }
  }
}

}  // namespace
