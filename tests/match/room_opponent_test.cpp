// The opponent in a match room, its packets pushed into the match connection's queue as the
// server relays them: the avatar's look and name tag, the mirror of points, last key and
// conditions, the walk's replanning rules, the casts that open duels, and what comes from the
// network unfit for use.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/nav/nav_mesh.h"
#include "cosmetics/character_data.h"
#include "match/battleship_game.h"
#include "tests/support/log_capture.h"
#include "tests/support/room_harness.h"
#include "ui/screens/gameplay_ui.h"

namespace {

using testing_support::LogCapture;

class RoomOpponent : public testing_support::MatchRoomTest {
 protected:
  void playerData(int points, bool lastKey, std::vector<std::string> conditions = {},
                  std::optional<NetVector3> position = std::nullopt) {
    auto data = std::make_shared<NetPlayer>();
    data->position = position;
    data->progress = NetRoomProgress{points, 12};
    data->hasLastKey = lastKey;
    data->conditions.emplace();
    for (const std::string& id : conditions) {
      NetCondition c;
      c.id = id;
      c.currentCount = 2;
      c.reqCount = 6;
      c.fireTimer = 3.5f;
      c.fireTime = 12.0f;
      data->conditions->push_back(c);
    }
    deliver(NetMessage::PLAYER_DATA, data);
  }
  std::vector<std::string> mirrored() const {
    std::vector<std::string> ids;
    for (const auto& c : room->enemyPlayer->conditions) ids.push_back(c->id.value());
    return ids;
  }
};

// The name tag's width in the template: five characters of half a character size of 0.12; the
// frame's sprite is 40 pixels at 100 a unit.
constexpr float kRivalWidth = 5 * 0.5f * 0.12f;
constexpr float kFrameSpriteWidth = 0.4f;

TEST_F(RoomOpponent, TheAvatarWearsTheOpponentsLookAndName) {
  struct Case {
    const char* name;
    std::optional<NetConnection> opponent;
    std::string tree;
    std::string shownName;
    bool bot;
    const char* logged;
  };
  const Case cases[] = {
      {"a player", connection(false, "Rival", {101, 102}, {3, 1}), "DetectiveOffice/2/office.tree", "Rival", false, nullptr},
      {"the server's bot", connection(false, "Player #042", {-2}, {-2}, true, 57), "DetectiveOffice/2/office.tree",
       "Player #042", true, nullptr},
      {"the tutorial's bot", connection(false, "OPPONENT", {-2}, {-2}), "Tutorial/DetectiveOffice/1/tutorial.tree",
       "Opponent", true, nullptr},
      {"a look without items", connection(false, "Rival", {}, {3}), "DetectiveOffice/2/office.tree", "Rival", false,
       "lists no item or colour"},
      {"a list without the opponent", std::nullopt, "DetectiveOffice/2/office.tree", "", false,
       "does not list two players"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    ASSERT_NE(startMatch(c.opponent, c.tree), nullptr);
    ASSERT_TRUE(room->enemyPlayer);
    const EnemyPlayer& enemy = *room->enemyPlayer;
    ASSERT_TRUE(enemy.nameText && enemy.nameBlackText);
    EXPECT_EQ(enemy.nameText->text, c.shownName);
    EXPECT_EQ(enemy.nameBlackText->text, c.shownName);
    EXPECT_TRUE(enemy.nameText->gameObject()->activeSelf());
    EXPECT_EQ(Room::roomParams.botItems.has_value(), c.bot);
    // The avatar wears the look: the bot's drawn one (an item for each of the model's 14
    // categories, the body the server names), else the opponent's own items.
    const CharacterData* model = enemy.go->getComponent<CharacterData>();
    ASSERT_NE(model, nullptr);
    std::vector<std::int32_t> worn;
    if (c.bot && c.opponent) {
      EXPECT_EQ(Room::roomParams.botItems->characterIsFemale, c.opponent->cc->characterIsFemale);
      worn = Room::roomParams.botItems->itemsEquiped;
      EXPECT_EQ(worn.size(), 14u);
    } else if (c.opponent) {
      worn = c.opponent->cc->itemsEquiped.value_or(std::vector<std::int32_t>{});
    }
    for (std::size_t i = 0; i < worn.size() && i < model->ccCategories.size(); ++i) {
      EXPECT_EQ(model->ccCategories[i].activeItemID.value, worn[i]) << "category " << i;
    }
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
    EXPECT_FALSE(enemy.go->transform()->find("Banners")->gameObject()->activeSelf());
    EXPECT_TRUE(room->enemyFrame->Icon_Character->gameObject()->activeSelf());
    EXPECT_TRUE(room->enemyFrame->Icon_Character->texture);
    if (c.shownName == "Rival") {
      EXPECT_FLOAT_EQ(enemy.powerupFrameGO->transform()->localPosition().x, 0.5f * kRivalWidth - 2.0f * kFrameSpriteWidth);
    }
    releaseMatchEnd();
  }
}

// The opponent's points and last key follow its reports, a key flag alone tells nothing, and the
// mirrored conditions follow its list: new ones appended, missing ones removed last first.
TEST_F(RoomOpponent, PlayerDataMirrorsPointsKeyAndConditions) {
  ASSERT_NE(startMatch(), nullptr);
  EnemyPlayer& enemy = *room->enemyPlayer;
  struct Step {
    int points;
    bool lastKey;
    std::vector<std::string> conditions;
    int expectPoints;
    bool expectKey;
    std::vector<std::string> expectConditions;
    std::vector<std::string> removedLog;
  };
  const Step steps[] = {
      {10, true, {"Freeze", "Shield"}, 10, true, {"Freeze", "Shield"}, {}},
      // 10 -> 6 with the key lost: a loss of 4 that takes the key.
      {6, false, {"Freeze", "Shield"}, 6, false, {"Freeze", "Shield"}, {}},
      // The key flag alone changes nothing.
      {6, true, {"Freeze", "Shield"}, 6, false, {"Freeze", "Shield"}, {}},
      // Fire appended, then Shield and Freeze removed, the last first.
      {6, true, {"Fire"}, 6, false, {"Fire"}, {"conditionRemovedFromEnemyPlayer Shield", "conditionRemovedFromEnemyPlayer Freeze"}},
      // Points beyond the room's 32 are taken as its maximum; below zero as zero.
      {99, true, {"Fire"}, 32, true, {"Fire"}, {}},
      {-5, false, {"Fire"}, 0, false, {"Fire"}, {}},
      // An id the game does not know is skipped.
      {0, false, {"Rocket", "Dream"}, 0, false, {"Dream"}, {"conditionRemovedFromEnemyPlayer Fire"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.points) + (s.lastKey ? " with key" : ""));
    LogCapture log;
    playerData(s.points, s.lastKey, s.conditions);
    EXPECT_EQ(enemy.progress.points, s.expectPoints);
    EXPECT_EQ(enemy.hasLastKey, s.expectKey);
    EXPECT_EQ(mirrored(), s.expectConditions);
    std::vector<std::string> removed;
    for (const auto& entry : log.entries()) {
      if (entry.message.rfind("conditionRemovedFromEnemyPlayer", 0) == 0) removed.push_back(entry.message);
    }
    EXPECT_EQ(removed, s.removedLog);
  }
  EXPECT_TRUE(room->enemyPlayer->stunnedStarsGO->activeSelf()) << "a Dream stuns the avatar";
  EXPECT_TRUE(enemy.animator->getBool(enemy.stunnedHash));
  // Fire's timers come with its counts.
  playerData(0, false, {"Fire"});
  EXPECT_EQ(enemy.conditions.front()->currentCount, 2);
  EXPECT_EQ(enemy.conditions.front()->reqCount, 6);
  EXPECT_EQ(enemy.conditions.front()->fireTimer, 3.5f);
  EXPECT_EQ(enemy.conditions.front()->fireTime, 12.0f);
}

// The avatar replans towards the opponent's x unless the new point lies within 0.3 of its target
// corner, nor during the start countdown; a position that is no number is not planned at all.
TEST_F(RoomOpponent, TheAvatarReplansOnlyForAPointThatMoved) {
  ASSERT_NE(startMatch(), nullptr);
  EnemyPlayer& enemy = *room->enemyPlayer;
  const engine::Vector3 from = enemy.go->transform()->position();
  playerData(0, false, {}, NetVector3{from.x - 3.0f, 1.6f, 5.0f});
  ASSERT_TRUE(enemy.moving);
  ASSERT_GE(enemy.curvePoints.size(), 2u);
  EXPECT_FLOAT_EQ(enemy.curvePoints.back().x, from.x - 3.0f);
  const std::vector<engine::Vector3> planned = enemy.curvePoints;
  const engine::Vector3 target = enemy.targetPos;
  // A point within 0.3 of the target corner: no new path.
  room->setEnemyPlayerNewDirectTarget(target + engine::Vector3(0.2f, 0.0f, 0.0f), engine::NavMesh::AllAreas);
  EXPECT_EQ(enemy.curvePoints, planned);
  // A point that is no number changes nothing and says so.
  LogCapture log;
  playerData(0, false, {}, NetVector3{std::numeric_limits<float>::quiet_NaN(), 1.6f, 5.0f});
  EXPECT_EQ(enemy.curvePoints, planned);
  EXPECT_TRUE(log.contains("position is no number", engine::LogLevel::Warning));
  // During the countdown nothing is planned.
  room->countdown = std::make_unique<StartCountdown>();
  playerData(0, false, {}, NetVector3{from.x + 2.0f, 1.6f, 5.0f});
  EXPECT_EQ(enemy.curvePoints, planned);
  room->countdown.reset();
  playerData(0, false, {}, NetVector3{from.x + 2.0f, 1.6f, 5.0f});
  EXPECT_FLOAT_EQ(enemy.curvePoints.back().x, from.x + 2.0f);
}

TEST_F(RoomOpponent, OfTwoSegmentsEquallyNearTheFirstListedIsTaken) {
  ASSERT_NE(startMatch(), nullptr);
  ASSERT_GE(room->activeSegList.size(), 2u);
  Segment* a = room->activeSegList[0].get();
  Segment* b = room->activeSegList[1].get();
  const float x = a->transform()->position().x;
  const engine::Vector3 bAt = b->transform()->position();
  b->transform()->setPosition({x + 4.0f, bAt.y, bAt.z});
  a->transform()->setPosition({x, a->transform()->position().y, a->transform()->position().z});
  EXPECT_EQ(room->GetClosestSegmentToPosition(x + 2.0f), a);
  std::swap(room->activeSegList[0], room->activeSegList[1]);
  EXPECT_EQ(room->GetClosestSegmentToPosition(x + 2.0f), b);
  EXPECT_EQ(room->GetClosestSegmentToPosition(x + 2.1f), b) << "strictly nearer wins";
  EXPECT_EQ(room->GetClosestSegmentToPosition(x + 1.9f), a);
}

// A relayed cast opens a duel, the thrower attacking; the thrower's first slot of that powerup
// goes with it. A slot already gone leaves the duel as it is, an id that names no powerup opens
// none, and a message the room has no use for is logged and dropped.
TEST_F(RoomOpponent, CastsOpenDuelsAndTakeTheThrowersSlot) {
  ASSERT_NE(startMatch(), nullptr);
  room->addItem(PowerupIds::Fire);
  room->addItem(PowerupIds::Freeze);
  room->addItem(PowerupIds::Fire);
  room->player.inventory.powerups[0]->castPendingSince = 1.0f;
  const std::shared_ptr<Item> kept = room->player.inventory.powerups[2];
  cast(true, "Fire");
  ASSERT_TRUE(room->battleshipGame);
  EXPECT_TRUE(room->battleshipGame->isAttacker);
  EXPECT_EQ(room->battleshipGame->powerup.id, PowerupIds::Fire);
  ASSERT_EQ(room->player.inventory.powerups.size(), 2u) << "the first Fire went, the cast waiting for it with it";
  EXPECT_EQ(room->player.inventory.powerups[0]->id, PowerupIds::Freeze);
  EXPECT_EQ(room->player.inventory.powerups[1], kept);

  room->battleshipGame.reset();
  cast(true, "Squid");
  ASSERT_TRUE(room->battleshipGame) << "the relay of a slot already gone still duels";
  EXPECT_EQ(room->player.inventory.powerups.size(), 2u);

  room->battleshipGame.reset();
  cast(false, "Dream");
  ASSERT_TRUE(room->battleshipGame);
  EXPECT_FALSE(room->battleshipGame->isAttacker);
  EXPECT_EQ(room->player.inventory.powerups.size(), 2u);

  room->battleshipGame.reset();
  LogCapture log;
  cast(false, "Rocket");
  EXPECT_FALSE(room->battleshipGame);
  EXPECT_TRUE(log.contains("'Rocket' is no powerup; no duel", engine::LogLevel::Error));
  deliver(NetMessage::FRIENDLY_CODE, std::make_shared<NetFriendlyCode>());
  EXPECT_TRUE(log.contains("readNetPackets: FRIENDLY_CODE"));
  EXPECT_FALSE(room->battleshipGame);
}

}  // namespace
