// The match-end scene against its real scene data: which results fetch awards, the awards
// panel's side, the rematch handshake, Back waiting for settled awards, the reveal's timing and
// sounds, the overlay before leaving, and the tutorial's restart after a dropped connection.
#include <gtest/gtest.h>

#include "engine/render/animator.h"
#include "match/room.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/match_end_ui.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

namespace {

class MatchEndSceneTest : public testing_support::MenuSceneTest {
 protected:
  // Ann is the local player and the first connection, Bob the opponent and the second. The tests
  // lean on this order: the first rematch flag is Ann's, and "mm-0" as the winner means the local
  // player won.
  MatchEndSceneTest() {
    NetClient::instance->connections = std::vector<std::optional<NetConnection>>{player("mm-0", "Ann", true, 25, false),
                                                                                 player("mm-1", "Bob", false, 1234, true)};
    NetClient::instance->status = NetStatus::Connected;
    Room::roomParams = RoomParams();
  }
  ~MatchEndSceneTest() override {
    // These parameters are static and outlive the scene, so they are reset lest a result, a
    // tutorial flag or a bot look reach the next test.
    MatchEnd::matchEndParams = MatchEndParams();
    Room::roomParams = RoomParams();
  }

  static NetConnection player(const std::string& mmId, const std::string& name, bool local, int keys, bool premium) {
    NetConnection connection;
    connection.mmId = mmId;
    connection.authenticatedName = name;
    connection.isLocal = local;
    NetCharacterCustomization cc;
    cc.keys = keys;
    cc.premium = premium;
    connection.cc = cc;
    return connection;
  }

  // The scene after its first frame, for the result.
  MatchEnd* open(bool won, bool friendly = false, bool forfeited = false, bool disconnected = false) {
    MatchEndParams& params = MatchEnd::matchEndParams;
    // A fresh record first, because a test may open the scene several times and flags from an
    // earlier result would otherwise remain. The room parameters are left alone, so a tutorial
    // flag set by a test survives this call.
    params = MatchEndParams();
    params.winnerId = won ? "mm-0" : "mm-1";
    params.friendly = friendly;
    params.loserForfeited = forfeited;
    params.loserDisconnected = disconnected;
    // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(engine::SceneManager::loadScene("MatchEnd"));
    engine::Host::step();
    return engine::findObjectOfType<MatchEnd>(true);
  }

  // The packet joins the client's incoming list and takes effect on the next step, so each use is
  // followed by one.
  static void receive(NetMessage message, std::shared_ptr<NetPacketData> data) {
    NetClient::instance->packets.push_back(NetPacket{message, std::move(data)});
  }
  // A null part counts as not shown. The object's own switch is read, so a part that is on below a
  // parent that is off still counts as shown.
  static bool shown(engine::Component* part) { return part && part->gameObject()->activeSelf(); }

  // The awards answer as the backend client leaves it in the slot.
  static void answerAwards(const MatchAwards& awards) {
    // The awards are put in place before the request is marked as succeeded, since that mark is
    // what tells the scene to read them.
    Services::instance->matchAwards = awards;
    putRequest(RequestJob::GetMatchAwards, RequestResult::Succeded);
  }
};

// Awards are fetched except in friendly matches and for a loser who gave up or dropped; the
// panel hangs on the winner's side.
TEST_F(MatchEndSceneTest, AwardsAreFetchedOnlyWhereTheyAreShown) {
  struct Case {
    bool won, friendly, forfeited, disconnected, ignored;
  };
  // Awards are ignored for a friendly match, or when the local player lost by giving up or
  // dropping. The last two rows have the same forfeit and disconnect with the local player
  // winning, and the awards are still fetched.
  for (const Case& c : {Case{true, false, false, false, false}, Case{false, false, false, false, false},
                        Case{true, true, false, false, true}, Case{false, true, false, false, true},
                        Case{false, false, true, false, true}, Case{false, false, false, true, true},
                        Case{true, false, true, false, false}, Case{true, false, false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.won << c.friendly << c.forfeited << c.disconnected);
    // An unretrieved award is pending in each row, so the missing fetch in the ignored rows comes
    // from the result and not from having nothing to collect.
    PlayerData::instance->hasUnretrievedMatchAwards = true;
    // A request left by the previous row would otherwise read as a fetch in this one.
    if (Services::instance) Services::instance->request = nullptr;
    MatchEnd* end = open(c.won, c.friendly, c.forfeited, c.disconnected);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->ignoreAwards, c.ignored);
    // The first frame, run by open, decides whether awards are ignored; after one more the request
    // must be under way.
    engine::Host::step();
    const bool fetching = Services::instance->request && Services::instance->request->job == RequestJob::GetMatchAwards;
    EXPECT_EQ(fetching, !c.ignored);
    EXPECT_EQ(shown(MatchEndUI::SafeArea_LoadingAwards.get()), !c.ignored);
    // The label under the loser depends on how the match ended, not on which side the local player
    // was.
    EXPECT_EQ(shown(MatchEndUI::SafeArea_Loser_Forfeited.get()), c.forfeited || c.disconnected);
    if (c.forfeited || c.disconnected) {
      EXPECT_EQ(MatchEndUI::SafeArea_Loser_Forfeited->text, c.forfeited ? "Forfeited" : "Disconnected");
    }
    engine::RectTransform* panel = MatchEndUI::SafeArea_Awards.get();
    // Pivot and anchor move together. At 1 the panel hangs on the right edge with an offset of -5,
    // at 0 on the left edge with +5, so it stands five units inside its parent either way.
    EXPECT_EQ(panel->pivot(), engine::Vector2(c.won ? 1.0f : 0.0f, 0.5f));
    EXPECT_EQ(panel->anchorMin(), engine::Vector2(c.won ? 1.0f : 0.0f, 0.0f));
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(c.won ? -5.0f : 5.0f, -38.7f));
    EXPECT_EQ(Menu::menuParams.lastMatchWon, c.won);
    // The scene has written the result into the menu's static parameters, so they are cleared
    // before the next row.
    Menu::menuParams = MenuParams();
  }
}

TEST_F(MatchEndSceneTest, NamesAndBadgesShowTheWinnerAndTheLoser) {
  // The local player loses here, so Bob's data must appear on the winner's side and Ann's on the
  // loser's.
  open(false);
  EXPECT_EQ(MatchEndUI::SafeArea_Winner_Name->text, "Bob");
  EXPECT_EQ(MatchEndUI::SafeArea_Winner_Name->color, engine::Color(1.0f, 0.68f, 0.062f, 1.0f));
  // The badge shows the key count divided by ten without the remainder: 1234 gives 123, and 25
  // gives 2 below.
  EXPECT_EQ(MatchEndUI::SafeArea_Winner_Badge_Text->text, "123");
  EXPECT_EQ(MatchEndUI::SafeArea_Loser_Name->text, "Ann");
  EXPECT_EQ(MatchEndUI::SafeArea_Loser_Name->color, engine::Color(1, 1, 1, 1));
  EXPECT_EQ(MatchEndUI::SafeArea_Loser_Badge_Text->text, "2");
  EXPECT_TRUE(MatchEndUI::SafeArea_Winner_Badge->getComponent<engine::ShineEffect>()->enabled()) << "premium";
  EXPECT_FALSE(MatchEndUI::SafeArea_Loser_Badge->getComponent<engine::ShineEffect>()->enabled());
  // The flag has to be set before open, as the names are written while the scene starts. In a
  // tutorial fixed names replace those of the connections.
  Room::roomParams.tutorial = true;
  open(true);
  EXPECT_EQ(MatchEndUI::SafeArea_Winner_Name->text, "Player");
  EXPECT_EQ(MatchEndUI::SafeArea_Loser_Name->text, "Opponent");
}

// The opponent wears the bot look the match start drew, the local player its own.
TEST_F(MatchEndSceneTest, TheLoserWearsTheBotsDrawnLook) {
  PlayerDataPackage bot;
  // Items and colours are lists of the same length, 14 entries each. The check below covers the
  // items, in order.
  bot.itemsEquiped = {109, 127, 143, 164, 175, 111, 195, 205, 215, 227, 245, 255, 285, 273};
  bot.colorIds = {534, 515, 535, 515, 503, 562, 515, 524, 503, 536, 553, 537, 503, 562};
  bot.characterIsFemale = false;
  // The look must be in place before the scene loads, since the characters are dressed during its
  // start.
  Room::roomParams.botItems = bot;
  // The local player wins, so the opponent with the bot look stands as the loser.
  MatchEnd* end = open(true);
  std::vector<int32_t> worn;
  for (const CC_Category& category : end->loserGO->getComponentInChildren<CharacterData>()->ccCategories) {
    worn.push_back(category.activeItemID.value);
  }
  EXPECT_EQ(worn, bot.itemsEquiped);
}

TEST_F(MatchEndSceneTest, RematchStatusShowsTheButtonsTheWaitOrTheConnection) {
  struct Case {
    bool own, other, buttons, waiting, connecting;
  };
  // A friendly match leaves the rematch open, which is what makes the scene handle the status
  // packets below.
  MatchEnd* end = open(true, true);
  ASSERT_TRUE(end->waitForReconnect);
  // The rows run through one scene, so each status must also hide what the previous one showed.
  // The other player's wish alone, in the second row, leaves the buttons up; just the local
  // player's own answer removes them.
  for (const Case& c : {Case{false, false, true, false, false}, Case{false, true, true, false, false},
                        Case{true, false, false, true, false}, Case{true, true, false, false, true}}) {
    auto status = std::make_shared<NetReconnectStatus>();
    status->player1Status = c.own;  // the local player is the first connection
    status->player2Status = c.other;
    receive(NetMessage::RECONNECT_STATUS, status);
    engine::Host::step();
    EXPECT_EQ(shown(MatchEndUI::SafeArea_Reconnect_Buttons.get()), c.buttons) << c.own << c.other;
    EXPECT_EQ(shown(MatchEndUI::SafeArea_Reconnect_Waiting.get()), c.waiting) << c.own << c.other;
    EXPECT_EQ(shown(MatchEndUI::SafeArea_Reconnect_Connecting.get()), c.connecting) << c.own << c.other;
  }
  // The friend's connection gone: the friend declined.
  NetClient::instance->status = NetStatus::Disconnected;
  engine::Host::step();
  // The wait ends by itself here, with no answer from the local player, so the screen does not
  // stay on a friend who has gone.
  EXPECT_FALSE(end->waitForReconnect);
  EXPECT_TRUE(shown(MatchEndUI::SafeArea_Reconnect_FriendDeclined.get()));
}

TEST_F(MatchEndSceneTest, NoEndsTheRematchWaitAtOnceAndBackThenLeaves) {
  MatchEnd* end = open(true, true);
  // The rematch is still undecided, so this click must not start loading. The test clicks Back
  // again after No instead of counting on this one.
  click(MatchEndUI::Back.get());
  engine::Host::step();
  EXPECT_FALSE(end->sceneLoadingAO) << "Back waits while the rematch is open";
  click(MatchEndUI::SafeArea_Reconnect_Buttons_No.get());
  engine::Host::step();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().message, NetMessage::RECONNECT_SIGNAL);
  auto* signal = dynamic_cast<NetReconnectSignal*>(sent.back().data.get());
  ASSERT_NE(signal, nullptr);
  // Saying no sends both parts: no rematch wanted, and the wish to disconnect.
  EXPECT_FALSE(signal->wantsToReconnect);
  EXPECT_TRUE(signal->wantsToDisconnect);
  EXPECT_FALSE(end->waitForReconnect);
  // The answer is just a message. The client is still connected after it, and leaving the scene is
  // a separate step by Back.
  EXPECT_EQ(NetClient::instance->status, NetStatus::Connected);
  click(MatchEndUI::Back.get());
  engine::Host::step();
  EXPECT_TRUE(end->sceneLoadingAO);
}

TEST_F(MatchEndSceneTest, AFoundRematchLoadsTheMatchStartWithTheMusic) {
  MatchEnd* end = open(true, true);
  click(MatchEndUI::SafeArea_Reconnect_Buttons_Yes.get());
  engine::Host::step();
  // The server's answer to two agreeing players looks like that of an ordinary match search:
  // connections and a theme index.
  auto found = std::make_shared<NetMatchFoundData>();
  found->connections = NetClient::instance->connections;
  found->playThemeIndex = 1;
  receive(NetMessage::SERVER_MATCH_FOUND, found);
  engine::Host::step();
  ASSERT_TRUE(end->sceneLoadingAO);
  // Loading has started, but the new scene may not take over yet, so the match-end screen stays up
  // meanwhile.
  EXPECT_FALSE(end->sceneLoadingAO->allowSceneActivation());
  // The friendly flag has to travel on, or the rematch would count as an ordinary match.
  EXPECT_TRUE(MatchStart::matchStartParams.friendly);
  EXPECT_TRUE(shown(MatchEndUI::SafeArea_Reconnect_Connecting.get()));
}

TEST_F(MatchEndSceneTest, BackWaitsForTheAwardsAndTheOverlayPasses95Percent) {
  MatchEnd* end = open(true);
  // The awards request is still open, and leaving now would drop its answer.
  click(MatchEndUI::Back.get());
  engine::Host::step();
  EXPECT_FALSE(end->sceneLoadingAO) << "awards not settled yet";
  MatchAwards awards;
  awards.won = true;
  awards.winKeys = 3;
  answerAwards(awards);
  engine::Host::step();
  EXPECT_TRUE(end->grabbedAwards);
  EXPECT_TRUE(shown(MatchEndUI::SafeArea_Awards.get()));
  EXPECT_FALSE(shown(MatchEndUI::SafeArea_LoadingAwards.get()));
  // Thirty steps at sixty a second are half a second, enough for the fade-in that would otherwise
  // still be driving the overlay.
  engine::Host::step(30);  // the fade-in is over
  click(MatchEndUI::Back.get());
  engine::Host::step();
  ASSERT_TRUE(end->sceneLoadingAO);
  // Leaving lets go of the match's connections at once, before the next scene is active.
  EXPECT_FALSE(NetClient::instance->connections);
  // While activation is held back the overlay must not have passed the limit, and once it is
  // allowed the overlay must be above it. The cap of 40 frames ends the loop if activation does
  // not come, and the check after it fails.
  for (int frame = 0; frame < 40 && !end->sceneLoadingAO->allowSceneActivation(); ++frame) {
    EXPECT_LE(MatchEndUI::BlackOverlay->color.a, MatchEnd::LEAVE_ALPHA + 0.0001f);
    engine::Host::step();
  }
  EXPECT_TRUE(end->sceneLoadingAO->allowSceneActivation());
  EXPECT_GT(MatchEndUI::BlackOverlay->color.a, MatchEnd::LEAVE_ALPHA);
}

TEST_F(MatchEndSceneTest, ThreeWonKeysTakeAFifthOfASecondWithASoundEach) {
  MatchEnd* end = open(true);
  // The capture starts after the scene has opened, so sounds from its start are not counted.
  testing_support::SoundCapture sounds;
  // Two named clips replace the scene's own, so a captured name can be traced to this list.
  end->audioLib->IncomingRewards = {testing_support::testClip("IncomingRewards0"),
                                    testing_support::testClip("IncomingRewards1")};
  MatchAwards awards;
  awards.winKeys = 3;
  // Calling this directly skips the request, so the timing starts at a known frame.
  end->showRewards(awards);
  engine::Host::step(2);  // the panel's activation
  EXPECT_TRUE(shown(MatchEndUI::SafeArea_Awards_WinRewardsPanel.get()));
  // Just the won keys are set, so the parts without an award must stay hidden even though their
  // panel or its neighbours could be shown.
  EXPECT_FALSE(shown(MatchEndUI::SafeArea_Awards_WinRewardsPanel_Lootbox.get()));
  EXPECT_FALSE(shown(MatchEndUI::SafeArea_Awards_DailyRewardsPanel.get()));
  EXPECT_FALSE(shown(MatchEndUI::SafeArea_Awards_FirstWinOfDayPanel.get()));
  const auto& keys = MatchEndUI::SafeArea_Awards_WinRewardsPanel_WinRewards_Image_List;
  // The keys fade in one after another, so the third is still transparent at this point.
  EXPECT_EQ(keys[2]->color.a, 0.0f);
  // The fifth of a second for three keys, plus three frames of slack for steps that end between
  // frames.
  engine::Host::stepSeconds(0.2f + 3.0f / 60.0f);
  for (const auto& key : keys) EXPECT_EQ(key->color, engine::Color(1, 1, 1, 1));
  // One of the incoming-reward sounds at the end of each key's fade.
  ASSERT_EQ(sounds.played().size(), 3u);
  // Either of the two clips may be played for a key, so the check is for the part of the name they
  // share.
  for (const std::string& clip : sounds.played()) EXPECT_NE(clip.find("IncomingRewards"), std::string::npos) << clip;
}

TEST_F(MatchEndSceneTest, EmptyPanelsStayHiddenAndGoldShowsBothAmounts) {
  MatchEnd* end = open(false);
  MatchAwards nothing;
  // With nothing won the panels must stay hidden instead of appearing empty.
  end->showRewards(nothing);
  engine::Host::step(3);
  EXPECT_FALSE(shown(MatchEndUI::SafeArea_Awards_WinRewardsPanel.get()));
  EXPECT_FALSE(shown(MatchEndUI::SafeArea_Awards_DailyRewardsPanel.get()));
  MatchAwards gold;
  gold.dailyKeys = 1;
  gold.keysToGold = 3;
  gold.keysGold = 30;
  gold.lootbox = 99;  // no such chest: no picture
  gold.winKeys = 1;
  // The same scene shows a second result, so panels left hidden by the first call must come back
  // when there is something in them.
  end->showRewards(gold);
  engine::Host::stepSeconds(1.0f);
  EXPECT_TRUE(shown(MatchEndUI::SafeArea_Awards_DailyRewardsPanel.get()));
  EXPECT_EQ(MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_KeyText->text, "x3");
  EXPECT_EQ(MatchEndUI::SafeArea_Awards_DailyRewardsPanel_DailyGold_GoldText->text, "x30");
  // An unknown chest kind costs just its own picture: it is logged and hidden, while the gold and
  // key parts of the same result still appear.
  EXPECT_FALSE(shown(MatchEndUI::SafeArea_Awards_WinRewardsPanel_Lootbox.get()));
  EXPECT_TRUE(log.contains("no picture of the chest kind 99", engine::LogLevel::Error));
}

TEST_F(MatchEndSceneTest, ATutorialLostByADroppedConnectionRestartsItsRoom) {
  Room::roomParams.tutorial = true;
  // The connection is down before the scene opens, because its first frame decides whether the
  // tutorial is to be restarted.
  NetClient::instance->status = NetStatus::Disconnected;
  MatchEnd* end = open(false, false, false, true);
  ASSERT_TRUE(end->reloadTutorial);
  EXPECT_EQ(MatchEndUI::SafeArea_LoadingAwards->text, "Reconnecting...");
  // Three things are put in place for the restart: the connection is back, the request slot is
  // free and a token is available. The next step can then ask for a match.
  NetClient::instance->status = NetStatus::Connected;
  Services::instance->request = nullptr;
  Services::instance->token = "tutorial-token";
  engine::Host::step();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().message, NetMessage::CLIENT_REQUEST_MATCH);
  // The token is cleared once the request is sent, so a later frame cannot send it a second time.
  EXPECT_FALSE(Services::instance->token);
  auto found = std::make_shared<NetMatchFoundData>();
  found->connections = NetClient::instance->connections;
  found->playThemeIndex = 1;
  found->tutorial = true;
  receive(NetMessage::SERVER_MATCH_FOUND, found);
  engine::Host::step();
  ASSERT_TRUE(end->sceneLoadingAO);
  // The theme name is passed to the match start with the found match, so the tutorial starts again
  // in its room.
  EXPECT_EQ(MatchStart::matchStartParams.playTheme, "DetectiveOffice");
  EXPECT_TRUE(log.contains("Found match"));
}

}  // namespace
