// The duel in a match room, its casts and moves pushed into the match connection's queue as the
// server relays them: the hit rule and what the end applies, the timeline of one duel at 60
// frames a second, the tutorial's duel without a clock, the routing of moves to the right duel
// (a queued one, an echo awaited, a silent peer's late move) and moves unfit for use.
#include <gtest/gtest.h>

#include "match/battleship_game.h"
#include "room/room_shared.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::LogCapture;

class RoomDuel : public testing_support::MatchRoomTest {
 protected:
  BattleshipGame& duel() { return *room->battleshipGame; }
  // Frames until the running duel reaches the phase (or none runs), at most `limit`; how many.
  int framesUntil(BattleshipPhase phase, int limit = 2000) {
    int frames = 0;
    while (room->battleshipGame && duel().phase != phase && frames < limit) {
      frame();
      ++frames;
    }
    return frames;
  }
  int framesUntilClosed(int limit = 2000) {
    int frames = 0;
    const auto running = room->battleshipGame;
    while (room->battleshipGame == running && frames < limit) {
      frame();
      ++frames;
    }
    return frames;
  }
  void pick(int frameIndex) {
    room->battleshipButtonClick(
        GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_Frames_Frame_List[static_cast<std::size_t>(frameIndex)].get());
  }
  std::vector<int> sentMoves() const {
    std::vector<int> moves;
    for (const Sent& s : sent) {
      if (s.message == NetMessage::CLIENT_BATTLESHIP_MOVE) moves.push_back(dynamic_cast<NetBattleshipMove*>(s.data.get())->fieldId);
    }
    return moves;
  }
  std::shared_ptr<Condition> shieldOn(std::vector<std::shared_ptr<Condition>>& conditions) {
    auto shield = std::make_shared<Condition>();
    shield->id = ConditionIds::Shield;
    conditions.push_back(shield);
    return shield;
  }
  bool holds(const PID& id) const {
    return std::any_of(room->player.conditions.begin(), room->player.conditions.end(),
                       [&](const auto& c) { return c->id == id; });
  }
  std::string lastMessage() const { return room->message.texts.empty() ? "" : room->message.texts.back(); }
  float elapsed() { return engine::Time::time() - duel().startTime; }
};

// The attack hits when the defender did not move in time, or when the attacker moved in time to
// a frame the defender does not guard; a Shield guards the server's frames and is used up where
// the attack meets only it. The end applies the result on the defender's side.
TEST_F(RoomDuel, TheHitRuleAndWhatTheEndApplies) {
  struct Case {
    const char* name;
    bool localAttacks;
    int attacker, defender, shields;
    bool defenderShield;
    int level;  // the attacker's level of the Freeze
    bool hit, shieldWasHit;
    const char* results;
    bool frozen;
    const char* end;
  };
  const char* lost = "You lost the duel.";
  const char* won = "Well played: you won the duel!";
  const char* dodged = "Dodged! The powerup missed.";
  const Case cases[] = {
      {"equal picks, attacker", true, 2, 2, 0, false, 1, false, false, lost, false, dodged},
      {"equal picks, defender", false, 2, 2, 0, false, 1, false, false, won, false, dodged},
      {"a Shield's frame blocks and is used up", false, 2, 0, 0b110, true, 1, false, true, won, false, dodged},
      {"out of time, the Shield used up and still hit", false, 1, 1000, 0b010, true, 1, true, true, lost, true, nullptr},
      {"an attacker out of time never hits", true, 1000, 3, 0, false, 1, false, false, lost, false, dodged},
      {"four frames shown, the row of six compared", true, 5, 0, 0, false, 2, true, false, won, false, nullptr},
      {"shield frames without a Shield guard nothing", false, 1, 0, 0b010, false, 1, true, false, lost, true, nullptr},
      {"the opponent's mirrored Shield blocks", true, 1, 0, 0b010, true, 1, false, true, lost, false, dodged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(startMatch(), nullptr);
    auto attackerLevels = std::make_shared<PowerupLevels>(PowerupLevels{{PowerupIds::Freeze, c.level}});
    (c.localAttacks ? Room::roomParams.ownedPowerups : Room::roomParams.opponentOwnedPowerups) = attackerLevels;
    std::shared_ptr<Condition> shield;
    if (c.defenderShield) shield = shieldOn(c.localAttacks ? room->enemyPlayer->conditions : room->player.conditions);
    room->startBattleshipGame(c.localAttacks, Powerup{PowerupIds::Freeze});
    const int inPlay = c.level == 2 ? 4 : 3;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_Frames_Frame_List[static_cast<std::size_t>(i)]
                    ->gameObject()
                    ->activeSelf(),
                i < inPlay);
    }
    duel().attackerMove = c.attacker;
    duel().defenderMove = c.defender;
    duel().defenderShields = c.shields;
    bool shieldWasHit = false;
    EXPECT_EQ(room->getBattleshipResult(shieldWasHit), c.hit);
    EXPECT_EQ(shieldWasHit, c.shieldWasHit);
    room->enterBattleshipResults();
    EXPECT_EQ(lastMessage(), c.results);
    room->endBattleshipGame();
    EXPECT_FALSE(room->battleshipGame);
    EXPECT_FALSE(GameplayUI::SafeArea_Battleship->gameObject()->activeSelf());
    EXPECT_EQ(holds(ConditionIds::Freeze), c.frozen);
    if (c.defenderShield) {
      // A local defender's Shield goes where the attack met it; a mirror is the opponent's own.
      EXPECT_EQ(c.localAttacks ? room->enemyPlayer->conditions.size() == 1 : holds(ConditionIds::Shield),
                c.localAttacks || !c.shieldWasHit);
    }
    if (c.end) {
      EXPECT_EQ(lastMessage(), c.end);
    }
    releaseMatchEnd();
  }
}

// A defender who never picks: the slide, the clock's warning at five seconds left, the own move
// out of time sent once at ten, the results in the frame both moves and the echo are in, two
// seconds of results, the slide out, and the powerup on the defender.
TEST_F(RoomDuel, ADuelsTimelineAtSixtyFramesASecond) {
  ASSERT_NE(startMatch(), nullptr);
  sent.clear();
  cast(false, "Freeze");
  ASSERT_TRUE(room->battleshipGame);
  const int slide = 1 + framesUntil(BattleshipPhase::Gameplay);
  EXPECT_GE(slide, 18);
  EXPECT_LE(slide, 19);
  EXPECT_EQ(GameplayUI::SafeArea_Battleship->anchoredPosition(), engine::Vector2(0.0f, 0.0f));
  auto stopwatchAt = [] { return GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch->transform()->position(); };
  const engine::Vector3 warnAt = GameplayUI::SafeArea_Battleship_StopWatchWarnPos->position();
  ASSERT_NE(stopwatchAt(), warnAt);
  while (stopwatchAt() != warnAt && elapsed() < 6.0f) frame();
  EXPECT_NEAR(elapsed(), 5.0f, 1.5f / 60.0f) << "the warning with five seconds left";
  EXPECT_EQ(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch_Counter->text, "5");
  while (sentMoves().empty() && elapsed() < 11.0f) frame();
  EXPECT_NEAR(elapsed(), 10.0f, 1.5f / 60.0f);
  EXPECT_EQ(sentMoves(), std::vector<int>{1000});
  EXPECT_EQ(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch_Counter->text, "0");
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(sentMoves(), std::vector<int>{1000}) << "once";
  EXPECT_EQ(duel().phase, BattleshipPhase::Gameplay) << "the attacker's move is still to come";
  move(false, 2);
  EXPECT_EQ(duel().phase, BattleshipPhase::Gameplay) << "and the own move back from the server";
  move(true, 1000);
  EXPECT_EQ(duel().phase, BattleshipPhase::Results);
  EXPECT_EQ(lastMessage(), "You lost the duel.");
  EXPECT_FALSE(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch->gameObject()->activeSelf());
  const int results = framesUntil(BattleshipPhase::Outro);
  EXPECT_GE(results, 119);
  EXPECT_LE(results, 121);
  const int out = 1 + framesUntilClosed();  // the slide's first step came in the Outro's frame
  EXPECT_GE(out, 18);
  EXPECT_LE(out, 19);
  EXPECT_TRUE(holds(ConditionIds::Freeze));
  EXPECT_FALSE(GameplayUI::SafeArea_Battleship->gameObject()->activeSelf());
}

// In the tutorial the attacker has all the time it wants, without a stopwatch, and its first pick
// hides the hint.
TEST_F(RoomDuel, TheTutorialsDuelHasNoClock) {
  ASSERT_NE(startMatch(connection(false, "Opponent", {-2}, {-2}), "Tutorial/DetectiveOffice/1/tutorial.tree"), nullptr);
  sent.clear();
  cast(true, "Dream");
  ASSERT_TRUE(room->battleshipGame);
  EXPECT_TRUE(GameplayUI::SafeArea_Battleship_Tutorial->gameObject()->activeSelf());
  EXPECT_FALSE(GameplayUI::SafeArea_Battleship_SafeArea_Elements_Info_Stopwatch->gameObject()->activeSelf());
  framesUntil(BattleshipPhase::Gameplay);
  for (int i = 0; i < 15 * 60; ++i) frame();
  EXPECT_TRUE(sentMoves().empty());
  pick(1);
  EXPECT_EQ(sentMoves(), std::vector<int>{1});
  EXPECT_FALSE(GameplayUI::SafeArea_Battleship_Tutorial->gameObject()->activeSelf());
  move(false, 0);
  EXPECT_EQ(duel().phase, BattleshipPhase::Results) << "an attacker waits for no echo";
}

// Each move goes where it belongs: the own echo to the duel that sent it, the other side's to the
// oldest duel without one; a frame the duel does not have counts as out of time and shield bits
// beyond the six are dropped.
TEST_F(RoomDuel, MovesAreRoutedToTheirSide) {
  struct Case {
    bool localAttacks, owner;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::string(c.localAttacks ? "attacker" : "defender") + (c.owner ? ", own" : ", other's"));
    ASSERT_NE(startMatch(), nullptr);
    shieldOn(room->player.conditions);
    cast(c.localAttacks, "Freeze");
    framesUntil(BattleshipPhase::Gameplay);
    if (c.owner) pick(3);  // the server's echo is what counts
    LogCapture log;
    move(c.owner, 4, 0b1000110);
    EXPECT_TRUE(log.contains("taken as 110", engine::LogLevel::Warning));
    if (c.localAttacks == c.owner) {
      EXPECT_EQ(duel().attackerMove, 4);
      EXPECT_EQ(duel().defenderShields, 0);
    } else {
      EXPECT_EQ(duel().defenderMove, 4);
      EXPECT_EQ(duel().defenderShields, 0b110);
    }
    // A defender sees its own guard at once: its pick and its Shield's frames; an attacker sees
    // nothing of the defender's row before the results.
    const auto& icons = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_IconsDefender_Icon_List;
    if (!c.localAttacks && c.owner) {
      EXPECT_EQ(icons[4]->sprite, room->shared->battleshipDefend[0]);
      EXPECT_EQ(icons[1]->sprite, room->shared->shields[0]);
      EXPECT_EQ(icons[2]->sprite, room->shared->shields[0]);
    }
    if (c.localAttacks) {
      for (const auto& icon : icons) EXPECT_EQ(icon->color.a, 0.0f);
    }
    releaseMatchEnd();
  }
  ASSERT_NE(startMatch(), nullptr);
  LogCapture log;
  move(false, 1);
  EXPECT_TRUE(log.contains("without a duel changes nothing", engine::LogLevel::Warning));
  cast(false, "Freeze");
  move(false, 7);
  EXPECT_EQ(duel().attackerMove, 1000);
  EXPECT_TRUE(log.contains("the frame 7 is none", engine::LogLevel::Warning));
}

// A cast relayed during a duel waits for it; the other side's move for it may come while it waits
// or after it opened, and either way meets it there.
TEST_F(RoomDuel, ACastDuringADuelOpensWhenItCloses) {
  ASSERT_NE(startMatch(), nullptr);
  cast(false, "Freeze");  // the first duel: this player defends
  framesUntil(BattleshipPhase::Gameplay);
  const std::shared_ptr<BattleshipGame> first = room->battleshipGame;
  cast(true, "Fire");  // the second: this player attacks
  ASSERT_EQ(room->queuedBattleshipGames.size(), 1u);
  const std::shared_ptr<BattleshipGame> second = room->queuedBattleshipGames.front();
  EXPECT_EQ(room->battleshipGame, first);
  move(false, 2);     // the attacker's move in the first
  move(false, 4, 1);  // the defender's in the second, while it waits
  EXPECT_EQ(first->attackerMove, 2);
  EXPECT_EQ(second->defenderMove, 4);
  EXPECT_EQ(second->defenderShields, 1);
  pick(2);
  move(true, 2);
  EXPECT_EQ(first->phase, BattleshipPhase::Results);
  framesUntilClosed();
  EXPECT_FALSE(holds(ConditionIds::Freeze)) << "the attack missed";
  ASSERT_EQ(room->battleshipGame, second);
  EXPECT_TRUE(room->queuedBattleshipGames.empty());
  framesUntil(BattleshipPhase::Gameplay);
  pick(3);
  frame();
  EXPECT_EQ(second->phase, BattleshipPhase::Results) << "both moves known in the frame after the pick";
  EXPECT_EQ(lastMessage(), "Well played: you won the duel!");
  move(true, 3);
  framesUntilClosed();

  // The other order: the own pick first, the other side's move after it.
  cast(false, "Freeze");
  framesUntil(BattleshipPhase::Gameplay);
  cast(false, "Fire");
  const std::shared_ptr<BattleshipGame> third = room->battleshipGame;
  const std::shared_ptr<BattleshipGame> fourth = room->queuedBattleshipGames.front();
  pick(1);
  move(true, 1);
  EXPECT_EQ(third->phase, BattleshipPhase::Gameplay);
  move(false, 1);
  EXPECT_EQ(third->phase, BattleshipPhase::Results);
  EXPECT_EQ(fourth->attackerMove, BattleshipGame::NO_MOVE);
  framesUntilClosed();
  ASSERT_EQ(room->battleshipGame, fourth);
  framesUntil(BattleshipPhase::Gameplay);
  pick(2);
  move(true, 2);
  move(false, 0);
  EXPECT_EQ(fourth->attackerMove, 0);
  EXPECT_EQ(fourth->phase, BattleshipPhase::Results);
}

// A defender shows its result only once its own move is back with the frames its Shield guards,
// so the result shown is the one applied.
TEST_F(RoomDuel, TheDefenderWaitsForItsOwnMoveBack) {
  ASSERT_NE(startMatch(), nullptr);
  Room::roomParams.selectedColor = 2;
  shieldOn(room->player.conditions);
  cast(false, "Freeze");
  framesUntil(BattleshipPhase::Gameplay);
  pick(0);
  move(false, 2);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(duel().phase, BattleshipPhase::Gameplay);
  move(true, 0, 0b110);
  EXPECT_EQ(duel().phase, BattleshipPhase::Results);
  EXPECT_EQ(lastMessage(), "Well played: you won the duel!") << "frame 2 is the Shield's";
  const auto& icons = GameplayUI::SafeArea_Battleship_SafeArea_Elements_Buttons_IconsDefender_Icon_List;
  EXPECT_EQ(icons[0]->sprite, room->shared->battleshipDefend[0]);
  EXPECT_EQ(icons[1]->sprite, room->shared->shields[2]);
  EXPECT_EQ(icons[2]->sprite, room->shared->shields[2]);
  framesUntilClosed();
  EXPECT_FALSE(holds(ConditionIds::Shield)) << "used up";
  EXPECT_FALSE(holds(ConditionIds::Freeze));
}

// An opponent silent five seconds past the own move and the ten-second limit is taken as out of
// time, so the duel ends; its late move is dropped, never given to the duel waiting next, and so
// is the echo the closed duel never got.
TEST_F(RoomDuel, ASilentOpponentIsTakenAsOutOfTimeAndItsLateMoveDropped) {
  ASSERT_NE(startMatch(), nullptr);
  cast(true, "Freeze");
  framesUntil(BattleshipPhase::Gameplay);
  for (int i = 0; i < 60; ++i) frame();
  pick(1);
  cast(false, "Dream");  // waits
  LogCapture log;
  framesUntil(BattleshipPhase::Results);
  EXPECT_NEAR(elapsed(), 15.0f, 1.5f / 60.0f);
  EXPECT_EQ(duel().defenderMove, 1000);
  EXPECT_TRUE(log.contains("has not come; it counts as out of time", engine::LogLevel::Warning));
  EXPECT_EQ(lastMessage(), "Well played: you won the duel!");
  framesUntilClosed();
  ASSERT_TRUE(room->battleshipGame);
  BattleshipGame& next = duel();
  EXPECT_FALSE(next.isAttacker);
  move(false, 2);  // the first duel's move, late
  move(true, 1);   // its echo, late too
  EXPECT_EQ(next.attackerMove, BattleshipGame::NO_MOVE);
  EXPECT_TRUE(log.contains("came after its duel gave up on it; dropped", engine::LogLevel::Warning));
  EXPECT_TRUE(log.contains("the echo of a closed duel's move is dropped"));
  move(false, 5);
  EXPECT_EQ(next.attackerMove, 5);
}

}  // namespace

namespace {

// Versus play after the build draws nothing from the room's seeded stream: a duel, the powerup
// that lands, the opponent's reports and the conditions' end leave both players' rooms alike.
TEST_F(RoomDuel, NothingAfterTheBuildDrawsFromTheRoomsStream) {
  ASSERT_NE(startMatch(), nullptr);
  std::vector<int> draws;
  room->drawObserver = [&draws](int, int, int result) { draws.push_back(result); };
  LogCapture log;
  cast(false, "Dream");
  framesUntil(BattleshipPhase::Gameplay);
  pick(0);
  move(true, 0);
  move(false, 1);
  framesUntilClosed();
  ASSERT_TRUE(holds(ConditionIds::Dream));
  auto data = std::make_shared<NetPlayer>();
  data->position = NetVector3{1.0f, 1.6f, 5.0f};
  data->progress = NetRoomProgress{4, 12};
  data->conditions = std::vector<std::optional<NetCondition>>{NetCondition{"Freeze", 1, 20, 0, 0}};
  deliver(NetMessage::PLAYER_DATA, data);
  for (const auto& c : std::vector<std::shared_ptr<Condition>>(room->player.conditions)) room->removeCondition(c);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_TRUE(draws.empty());
  EXPECT_FALSE(log.contains("no room is being built", engine::LogLevel::Error));
}

}  // namespace
