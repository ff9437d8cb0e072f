// Duels over the local match server on loopback: a bare protocol player throws at the room, both
// pick, the powerup lands on the room's player and its next PLAYER_DATA tells the thrower; under the
// server's covering setting the room's Shield is used up instead; and the first match's tutorial
// throws its Dream at the server's bot and goes on to look for the key.
#include <gtest/gtest.h>

#include "backend/globals.h"
#include "match/battleship_game.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::LoopbackMatch;

class RoomDuelServer : public testing_support::RoomSceneTest {
 protected:
  // The real match connection is closed to the end, so that it reports nothing into a later test.
  ~RoomDuelServer() override {
    NetClient::disconnect();
    auto pump = [] { Globals::update(true); };
    LoopbackMatch::until(pump, [] { return NetClient::instance->status == NetStatus::Disconnected; });
    for (int i = 0; i < 5; ++i) pump();
  }
  static void step() { engine::Host::step(1); }
  // Handed over, both players loaded, the room faded in.
  bool playing(LoopbackMatch& match) {
    if (!match.handOver()) return false;
    room = engine::findObjectOfType<Room>();
    if (!room) return false;
    if (!LoopbackMatch::until(step, [&] { return room->mp && room->mp->sentGameReady; })) return false;
    match.opponent->send(NetMessage::CLIENT_GAME_LOADED);
    match.opponent->expect(NetMessage::SERVER_GAME_START);
    return LoopbackMatch::until(step, [&] { return room->roomFadeIn; }) &&
           LoopbackMatch::until(step, [&] { return !room->roomFadeIn; });
  }
  // The opponent throws; the room steps until its duel takes picks.
  bool thrownAtTheRoom(LoopbackMatch& match) {
    auto cast = std::make_shared<NetPowerup>();
    cast->id = "Freeze";
    match.opponent->send(NetMessage::CLIENT_CAST_POWERUP, cast);
    return LoopbackMatch::until(step, [&] {
      return room->battleshipGame && room->battleshipGame->phase == BattleshipPhase::Gameplay;
    });
  }
  void pick(int frameIndex) {
    room->battleshipButtonClick(
        GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_Frames_Frame_List[static_cast<std::size_t>(frameIndex)].get());
  }
  static void opponentMoves(LoopbackMatch& match, int frameIndex) {
    auto move = std::make_shared<NetBattleshipMove>();
    move->fieldId = frameIndex;
    match.opponent->send(NetMessage::CLIENT_BATTLESHIP_MOVE, move);
  }
  bool holds(const PID& id) const {
    return std::any_of(room->player.conditions.begin(), room->player.conditions.end(),
                       [&](const auto& c) { return c->id == id; });
  }
};

TEST_F(RoomDuelServer, AHitOverTheServerLandsOnTheDefenderAndReachesTheThrower) {
  LoopbackMatch match;
  ASSERT_TRUE(playing(match));
  ASSERT_TRUE(thrownAtTheRoom(match));
  EXPECT_FALSE(room->battleshipGame->isAttacker);
  pick(0);
  opponentMoves(match, 2);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return !room->battleshipGame; }));
  EXPECT_TRUE(holds(ConditionIds::Freeze));
  // The thrower's view: the room's next PLAYER_DATA carries the Freeze.
  bool mirrored = false;
  while (!mirrored) {
    step();
    std::optional<NetPacket> packet = match.opponent->next(std::chrono::milliseconds(500));
    if (!packet) break;
    const auto* data = packet->payload<NetPlayer>();
    if (packet->message != NetMessage::PLAYER_DATA || !data || !data->conditions) continue;
    for (const auto& c : *data->conditions) mirrored = mirrored || (c && c->id == "Freeze" && c->reqCount == 20);
  }
  EXPECT_TRUE(mirrored);
}

TEST_F(RoomDuelServer, UnderTheCoveringSettingTheRoomsShieldIsUsedUp) {
  MatchServerSettings settings = match_testing::testSettings();
  settings.rules.shieldsCoverEveryFrame = true;
  LoopbackMatch match(settings);
  ASSERT_TRUE(playing(match));
  room->addConditionToPlayer(Powerup{PowerupIds::Shield});
  ASSERT_TRUE(thrownAtTheRoom(match));
  pick(0);
  opponentMoves(match, 2);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return !room->battleshipGame; }));
  EXPECT_FALSE(holds(ConditionIds::Shield));
  EXPECT_FALSE(holds(ConditionIds::Freeze));
  EXPECT_EQ(room->message.texts.back(), "Dodged! The powerup missed.");
}

// The tutorial from its powerup step: the tap throws the Dream, the server relays it (the
// tutorial holds it at level 1), the bot defends, and once the duel is over the player is sent
// to find the key.
TEST_F(RoomDuelServer, TheTutorialThrowsItsDreamAtTheBotAndGoesOn) {
  MatchServerSettings settings = match_testing::testSettings();
  settings.rules.bot.longestMove = std::chrono::milliseconds(200);
  LoopbackMatch match(settings);
  ASSERT_TRUE(match.handOverTutorial());
  room = engine::findObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->roomFadeIn; })) << "the server starts the match";
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return !room->roomFadeIn; }));
  room->transitionToState(TutorialStep::HighlightedPowerup);
  room->addItem(PowerupIds::Dream);
  room->gameButtonClick(GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List[0].get());
  EXPECT_EQ(room->tutorialState, TutorialStep::ThrowingPowerup);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->battleshipGame != nullptr; }));
  EXPECT_TRUE(room->battleshipGame->isAttacker);
  EXPECT_TRUE(room->player.inventory.powerups.empty()) << "the relay took the slot";
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->battleshipGame->phase == BattleshipPhase::Gameplay; }));
  pick(1);
  ASSERT_TRUE(LoopbackMatch::until(step, [&] { return room->tutorialState == TutorialStep::FindAll; }));
  EXPECT_FALSE(room->battleshipGame);
}

}  // namespace
