// Friendly games in the menu, against the real scene: the match server's code shown as plain
// text, the attempt a code starts (null and empty ask for a new code, others join in lower case),
// an invite acted on once and only while idle, sharing before and after a code, the name
// badge; the play-with-friends dialog (its opening, making a code, joining a typed one), the share
// button and the name button of the battle tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/localization/localization.h"
#include "platform/share.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"

namespace {

class MenuFriendlyGamesTest : public testing_support::MenuSceneTest {
 protected:
  Menu* settled() {
    Menu* m = start();
    endFade();
    log.clear();
    return m;
  }
  static void receiveCode(const std::optional<std::string>& code) {
    std::shared_ptr<NetFriendlyCode> data;
    if (code) {
      data = std::make_shared<NetFriendlyCode>();
      data->code = *code;
    }
    NetClient::instance->packets.push_back(NetPacket{NetMessage::FRIENDLY_CODE, data});
  }
  std::vector<std::string> shares() const {
    std::vector<std::string> lines;
    std::ifstream in(dir.path() / engine::Share::FILE_NAME);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static bool tokenAsked() {
    const std::shared_ptr<Request>& request = Services::instance->request;
    return request && request->job == RequestJob::GetToken;
  }
};

// The code is shown as it stands, markup included; it waits in the queue until connected.
TEST_F(MenuFriendlyGamesTest, TheServersCodeIsShownAsPlainText) {
  Menu* m = settled();
  for (const std::string code : {"ab12z", "<b>x</b>"}) {
    SCOPED_TRACE(code);
    NetClient::instance->status = NetStatus::Connecting;
    receiveCode(code);
    engine::Host::step();
    EXPECT_EQ(NetClient::instance->packets.size(), 1u) << "not connected: left queued";
    NetClient::instance->status = NetStatus::Connected;
    engine::Host::step();
    EXPECT_TRUE(NetClient::instance->packets.empty());
    EXPECT_EQ(m->joinFriendlyCode, code);
    EXPECT_TRUE(log.contains("Friendly code: " + code));
    engine::Text* shown = BattleMenuUI::TogglePoint_LookingForMatch_PlayWithFriends_Background_CodeValue.get();
    EXPECT_EQ(shown->text, code);
    EXPECT_EQ(shown->parsedText(), code);
  }
  EXPECT_FALSE(log.contains("Unhandled message 14", engine::LogLevel::Error));
  receiveCode(std::nullopt);
  engine::Host::step();
  EXPECT_TRUE(log.contains("A friendly code without its code was dropped", engine::LogLevel::Error));
  EXPECT_EQ(m->joinFriendlyCode, "<b>x</b>");
}

// Null and empty ask for a new code, others join their lobby in lower case; the connection opens
// at once only with a host known from an earlier token.
TEST_F(MenuFriendlyGamesTest, ACodeStartsAFriendlyAttemptAndJoinsItsLobbyInLowerCase) {
  struct Case {
    std::optional<std::string> code;
    const char* lobby;
    bool hostKnown;
  };
  for (const Case& c : {Case{std::nullopt, "codereq", false}, Case{"", "codereq", false}, Case{"AbCdE", "abcde", false},
                        Case{"", "codereq", true}, Case{"AbCdE", "abcde", true}}) {
    SCOPED_TRACE(std::string(c.lobby) + (c.hostKnown ? " host known" : " no host"));
    if (Services::instance) Services::instance->request = nullptr;
    Menu* m = settled();
    sent.clear();
    Services& services = *Services::instance;
    services.matchmakingHost = c.hostKnown ? "127.0.0.1" : "";
    services.matchmakingPort = "9";
    m->joinLobbyRequestSent = true;
    m->playFriendly(c.code);
    EXPECT_FALSE(m->joinLobbyRequestSent);
    EXPECT_TRUE(m->joinFriendlyLobby);
    EXPECT_EQ(m->joinFriendlyCode, c.lobby);
    EXPECT_TRUE(tokenAsked());
    EXPECT_EQ(m->battleTab.initNewMatch, c.hostKnown);
    if (c.hostKnown) {
      EXPECT_EQ(NetClient::instance->status, NetStatus::Connecting);
      NetClient::disconnect();
      continue;
    }
    // Once connected with the token, the shell's match request names the lobby.
    services.request = nullptr;
    services.token = "token";
    NetClient::instance->status = NetStatus::Connected;
    engine::Host::step();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, NetMessage::CLIENT_REQUEST_MATCH);
    EXPECT_EQ(dynamic_cast<NetRequestMatchData*>(sent[0].data.get())->lobbyId, c.lobby);
    NetClient::instance->status = NetStatus::Disconnected;
  }
}

// An invite waits while a request pends, while a match request is out or while connected, then
// starts its friendly game once.
TEST_F(MenuFriendlyGamesTest, AnInviteIsActedOnOnceAndOnlyWhileIdle) {
  Menu* m = settled();
  Services& services = *Services::instance;
  services.acceptedInvite = Invite{"XY9zq", false};
  struct Busy {
    const char* name;
    void (*set)(Menu&, bool);
  };
  const Busy busy[] = {
      {"request pending",
       [](Menu&, bool on) {
         if (on) putRequest(RequestJob::GetToken, RequestResult::InProgress);
         else Services::instance->request = nullptr;
       }},
      {"match request sent", [](Menu& menu, bool on) { menu.joinLobbyRequestSent = on; }},
      {"connecting",
       [](Menu&, bool on) { NetClient::instance->status = on ? NetStatus::Connecting : NetStatus::Disconnected; }},
  };
  for (const Busy& b : busy) {
    SCOPED_TRACE(b.name);
    b.set(*m, true);
    engine::Host::step();
    EXPECT_FALSE(services.acceptedInvite->processed);
    EXPECT_FALSE(m->joinFriendlyLobby);
    b.set(*m, false);
  }
  m->checkAndJoinFriendlyGames();
  EXPECT_TRUE(services.acceptedInvite->processed);
  EXPECT_TRUE(m->joinFriendlyLobby);
  EXPECT_EQ(m->joinFriendlyCode, "xy9zq");
  ASSERT_TRUE(tokenAsked());
  // Once processed, an idle menu leaves it be.
  services.request = nullptr;
  m->joinFriendlyCode.clear();
  engine::Host::step();
  EXPECT_FALSE(services.request);
  EXPECT_EQ(m->joinFriendlyCode, "");
}

TEST_F(MenuFriendlyGamesTest, SharingNeedsTheServersCode) {
  Menu* m = settled();
  for (const char* before : {"", "codereq"}) {
    SCOPED_TRACE(before);
    m->joinFriendlyCode = before;
    m->shareCode();
    EXPECT_TRUE(log.contains("Called share code without having a generated code", engine::LogLevel::Warning));
    EXPECT_TRUE(shares().empty());
  }
  NetClient::instance->status = NetStatus::Connected;
  receiveCode("k3w9a");
  engine::Host::step();
  m->shareCode();
  const std::vector<std::string> lines = shares();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Invite\ttext/plain\t" + Localization::lookupInDictionary("inviteSubject") + "\t" +
                          Services::getShareMessage(Localization::lookupInDictionary("inviteText"), "k3w9a"));
}

// The badge shows the vault level (keys / keys per level); premium tints the name and shines;
// a vault level size of 0 is reported and counts the usual 10.
TEST_F(MenuFriendlyGamesTest, TheNameBadgeShowsTheVaultLevelAndPremium) {
  struct Case {
    int keys;
    bool premium;
    int keysCount;
    const char* level;
  };
  Menu* m = settled();
  const engine::Color gold(1.0f, 0.68f, 0.062f, 1.0f);
  for (const Case c : {Case{25, false, 10, "2"}, Case{25, true, 10, "2"}, Case{9, true, 10, "0"}, Case{25, false, 0, "2"}}) {
    SCOPED_TRACE(std::to_string(c.keys) + (c.premium ? " premium" : "") + " per level " + std::to_string(c.keysCount));
    log.clear();
    PlayerData::instance->keys = c.keys;
    PlayerData::instance->vaultPremiumAccess = c.premium;
    m->vaultTab.keysCount = c.keysCount;
    m->refreshBattleTabBadgeAndName();
    engine::Image* badge = BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Badge.get();
    EXPECT_EQ(badge->sprite, m->graphicsLib->getBadge(c.keys, c.premium));
    ASSERT_NE(badge->getComponent<engine::ShineEffect>(), nullptr);
    EXPECT_EQ(badge->getComponent<engine::ShineEffect>()->enabled(), c.premium);
    EXPECT_EQ(BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Badge_Text->text, c.level);
    EXPECT_EQ(BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Text->color,
              c.premium ? gold : engine::Color::white);
    EXPECT_EQ(log.contains("keys per level is 0", engine::LogLevel::Error), c.keysCount == 0);
  }
}

}  // namespace

namespace {

using D = DialogsUI;

class MenuFriendsDialogTest : public MenuFriendlyGamesTest {
 protected:
  Menu* dialogOpen() {
    Menu* m = settled();
    m->onButtonClick(BattleMenuUI::TogglePoint_Battle_Elements_FriendsButton.get());
    capture.clear();
    return m;
  }
  static bool shown(const engine::Component* component) { return component->gameObject()->activeSelf(); }
  testing_support::SoundCapture capture;
};

TEST_F(MenuFriendsDialogTest, TheFriendsButtonOpensTheDialogOverTheBlur) {
  Menu* m = settled();
  testing_support::SoundCapture sounds;
  m->onButtonClick(BattleMenuUI::TogglePoint_Battle_Elements_FriendsButton.get());
  EXPECT_TRUE(shown(D::root.get()));
  EXPECT_TRUE(shown(D::SafeArea_PlayWithFriends.get()));
  EXPECT_EQ(m->mainMenu.windowTweeningRectTransform.get(), D::SafeArea_PlayWithFriends.get());
  EXPECT_NE(std::find(sounds.played().begin(), sounds.played().end(), "MainNavigationButtonClick"), sounds.played().end());
  engine::Host::step(12);
  EXPECT_TRUE(shown(D::Blur.get()));
}

// The search panel waits for the server's code: no timer, no chest warning; the dialog closes.
TEST_F(MenuFriendsDialogTest, GenerateAsksForACodeAndShowsTheWaitingPanel) {
  Menu* m = dialogOpen();
  using B = BattleMenuUI;
  m->battleTab.cancellingMatchMaking = true;
  B::TogglePoint_LookingForMatch_Cancel_Timer->gameObject()->setActive(true);
  B::TogglePoint_LookingForMatch_LootboxWarning->gameObject()->setActive(true);
  m->onButtonClick(D::SafeArea_PlayWithFriends_Background_GenerateButton_Background.get());
  EXPECT_FALSE(m->battleTab.cancellingMatchMaking);
  EXPECT_EQ(m->joinFriendlyCode, "codereq");
  EXPECT_TRUE(tokenAsked());
  EXPECT_TRUE(shown(B::TogglePoint_LookingForMatch.get()));
  EXPECT_TRUE(shown(B::TogglePoint_LookingForMatch_PlayWithFriends.get()));
  EXPECT_EQ(B::TogglePoint_LookingForMatch_PlayWithFriends_Background_CodeValue->text, "-----");
  EXPECT_TRUE(shown(B::TogglePoint_LookingForMatch_Status.get()));
  EXPECT_EQ(B::TogglePoint_LookingForMatch_Status_Text->text, Localization::lookupInDictionary("friendlyInfo"));
  EXPECT_TRUE(shown(B::TogglePoint_LookingForMatch_Cancel.get()));
  EXPECT_FALSE(shown(B::TogglePoint_LookingForMatch_Cancel_Timer.get()));
  EXPECT_FALSE(shown(B::TogglePoint_LookingForMatch_LootboxWarning.get()));
  EXPECT_EQ(m->mainMenu.windowTweeningRectTransform.get(), D::SafeArea_PlayWithFriends.get());
  EXPECT_EQ(m->mainMenu.windowAlphaTween->end, 0.0f) << "closing";
  EXPECT_NE(std::find(capture.played().begin(), capture.played().end(), "StartBattleButtonClick"), capture.played().end());
}

// A typed code of one to five ASCII letters or digits joins its lobby in lower case; any other
// text does nothing at all, the panel and the sound included.
TEST_F(MenuFriendsDialogTest, ConnectJoinsOnlyAFiveCharacterCodeOfLettersAndDigits) {
  struct Case {
    const char* typed;
    const char* lobby;
  };
  for (const Case c : {Case{"AbCdE", "abcde"}, Case{"x1", "x1"}, Case{"", nullptr}, Case{"abcdef", nullptr},
                       Case{"ab-cd", nullptr}, Case{"ab cd", nullptr}, Case{"\xc3\xa4" "bc", nullptr}}) {
    SCOPED_TRACE(c.typed);
    if (Services::instance) Services::instance->request = nullptr;
    Menu* m = dialogOpen();
    D::SafeArea_PlayWithFriends_Background_EnterText_Text->text = c.typed;
    m->joinFriendlyCode.clear();
    m->mainMenu.windowTweeningRectTransform = nullptr;
    m->onButtonClick(D::SafeArea_PlayWithFriends_Background_ConnectButton_Background.get());
    EXPECT_EQ(m->joinFriendlyLobby, c.lobby != nullptr);
    EXPECT_EQ(m->joinFriendlyCode, c.lobby ? c.lobby : "");
    EXPECT_EQ(tokenAsked(), c.lobby != nullptr);
    EXPECT_TRUE(shown(D::SafeArea_PlayWithFriends.get()));
    EXPECT_FALSE(m->mainMenu.windowTweeningRectTransform);
    EXPECT_FALSE(shown(BattleMenuUI::TogglePoint_LookingForMatch_PlayWithFriends.get()));
    EXPECT_TRUE(capture.played().empty());
  }
}

TEST_F(MenuFriendsDialogTest, ShareActsOnlyWhileNoCancelPends) {
  Menu* m = settled();
  NetClient::instance->status = NetStatus::Connected;
  receiveCode("k3w9a");
  engine::Host::step();
  engine::Button* share = BattleMenuUI::TogglePoint_LookingForMatch_PlayWithFriends_Background_ShareButton_Background.get();
  m->battleTab.cancellingMatchMaking = true;
  m->onButtonClick(share);
  EXPECT_TRUE(shares().empty());
  m->battleTab.cancellingMatchMaking = false;
  m->onButtonClick(share);
  EXPECT_EQ(shares().size(), 1u);
}

// The name badge opens the change-name dialog with its close button, but not while a search starts.
TEST_F(MenuFriendsDialogTest, TheNameBadgeOpensTheNameDialogUnlessASearchStarts) {
  for (const bool starting : {true, false}) {
    SCOPED_TRACE(starting ? "starting" : "idle");
    Menu* m = settled();
    m->battleTab.initNewMatch = starting;
    m->onButtonClick(BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton.get());
    EXPECT_EQ(shown(D::SafeArea_ChangeNameDialog.get()), !starting);
    if (!starting) {
      EXPECT_TRUE(shown(D::SafeArea_ChangeNameDialog_CloseButton.get()));
    }
  }
}

}  // namespace
