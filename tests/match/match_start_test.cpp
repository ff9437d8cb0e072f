/*
 * Takes a found match through two steps: setMatchStartParams turns its theme index into a scene
 * name and keeps the match in static parameters, then setRoomParams carries these and the two
 * powerup tables into Room::roomParams. Both stores are static, so the first call must come before
 * the second, and values last from one call to the next.
 */
#include <gtest/gtest.h>

#include "backend/net/net_client.h"
#include "match/room.h"
#include "tests/support/log_capture.h"
#include "versus/match_start.h"

namespace {

// Only the theme varies; the other numbers all differ, so a field copied into the wrong place
// shows.
NetMatchFoundData found(int themeIndex) {
  NetMatchFoundData data;
  data.playThemeIndex = themeIndex;
  data.difficulty = 5;
  data.seed = 77;
  data.powerupIndex = 4;  // kept as sent: the build maps it to set 2
  // The tree has to be assigned before maxPoints can be reached through it.
  data.roomTree = RoomTree();
  data.roomTree->maxPoints = 30;
  return data;
}

}  // namespace

TEST(MatchStart, SetRoomParamsCopiesTheMatchAndSharesTheLevelTables) {
  MatchStart::setMatchStartParams(found(1), std::nullopt, true);
  EXPECT_EQ(MatchStart::matchStartParams.playTheme, "DetectiveOffice");
  // Marks two fields in advance, to be found unchanged after setRoomParams.
  Room::roomParams.segName = "kept";
  Room::roomParams.botItems = PlayerDataPackage{{3, 7}, {1, 2}, true};
  auto own = std::make_shared<PowerupLevels>(PowerupLevels{{PowerupIds::Fire, 2}});
  auto opponent = std::make_shared<PowerupLevels>();
  MatchStart::setRoomParams(own, opponent);
  const RoomParams& room = Room::roomParams;
  EXPECT_EQ(room.roomGenProcedure, RoomGenProcedure::Room);
  EXPECT_EQ(room.seed, 77);
  EXPECT_EQ(room.difficulty, 5);
  EXPECT_EQ(room.selectedColor, 4);
  EXPECT_TRUE(room.friendly);
  EXPECT_EQ(room.roomTree->maxPoints, 30);
  EXPECT_EQ(room.ownedPowerups, own);  // the same table, not a copy
  EXPECT_EQ(room.opponentOwnedPowerups, opponent);
  EXPECT_EQ(room.segName, "kept");  // the fields it does not fill stay as they are
  ASSERT_TRUE(room.botItems);
  EXPECT_EQ(room.botItems->itemsEquiped, (std::vector<int32_t>{3, 7}));
  EXPECT_FALSE(MatchStart::isMultiplayer);

  MatchStart::setRoomParamsForTutorial();
  EXPECT_EQ(Room::roomParams.ownedPowerups, Room::roomParams.opponentOwnedPowerups);
  // Dream alone comes out although the table's first key is Shield, so the owned list is not
  // simply the table's keys.
  EXPECT_EQ(Room::ownedPowerupsFromLevel(*Room::roomParams.ownedPowerups), std::vector<PID>{PowerupIds::Dream});
  EXPECT_EQ(Room::roomParams.ownedPowerups->begin()->first, PowerupIds::Shield);
}

TEST(MatchStart, AnUnknownThemeIndexIsLoggedAndTreatedAsAbsent) {
  // One index below the range and two above it; 10 and 99 must also end as -1, not as sent.
  for (int index : {-1, 10, 99}) {
    testing_support::LogCapture log;
    MatchStart::setMatchStartParams(found(index), std::nullopt, false);
    EXPECT_EQ(MatchStart::matchStartParams.playTheme, "");
    EXPECT_EQ(MatchStart::matchStartParams.playThemeIndex, -1);
    EXPECT_TRUE(log.contains("unknown room theme", engine::LogLevel::Error)) << index;
  }
}
