#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "room/pid.h"

TEST(PID, NullAndEmptyAreBothNoneButNotEqual) {
  const PID null;
  const PID fromNullPointer(static_cast<const char*>(nullptr));
  const PID empty("");
  EXPECT_TRUE(PID::isNone(null));
  EXPECT_TRUE(PID::isNone(fromNullPointer));
  EXPECT_TRUE(PID::isNone(empty));
  EXPECT_FALSE(PID::isNone(PID("Key")));

  EXPECT_TRUE(PID::None == empty);
  EXPECT_FALSE(PID::None == null);
  EXPECT_TRUE(null == fromNullPointer);
  EXPECT_TRUE(PID("Key") == PID(std::string("Key")));
  EXPECT_TRUE(PID("Key") != PID("key"));  // case-sensitive
}

TEST(PID, WorksAsASetMemberByValue) {
  std::unordered_set<PID> ids{PID("Key"), PID("Key"), PID("key"), PID(""), PID()};
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_TRUE(ids.contains(PID(std::string("Ke") + "y")));
}

TEST(PNameAndPCategory, CompareOrdinally) {
  EXPECT_EQ(PName{"Drawer"}, PName{"Drawer"});
  EXPECT_NE(PName{"Drawer"}, PName{"drawer"});
  EXPECT_EQ(PCategory::NONE, PCategory{""});
  EXPECT_NE(PCategory{"Box"}, PCategory::NONE);
}

TEST(IdTables, OrdersAndValues) {
  const char* powerups[] = {"Freeze", "Dream", "Fire",       "Squid", "Shield",
                            "Quest",  "Pickpocket", "Daze", "Bugs",  "Earthquake"};
  ASSERT_EQ(PowerupIds::list.size(), 10u);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(PowerupIds::list[i].value(), powerups[i]) << i;
  EXPECT_EQ(PowerupIds::list[4], PowerupIds::Shield);

  // Same strings, so a condition equals the powerup of the same name.
  EXPECT_EQ(ConditionIds::Quest, PowerupIds::Quest);
  EXPECT_EQ(ConditionIds::Pickpocket, PowerupIds::Pickpocket);
  const auto isPowerup = [](const PID& id) {
    return std::find(PowerupIds::list.begin(), PowerupIds::list.end(), id) !=
           PowerupIds::list.end();
  };
  EXPECT_TRUE(isPowerup(PID("Daze")));
  EXPECT_FALSE(isPowerup(PID("daze")));

  const char* themes[] = {"WitchHouse", "DetectiveOffice", "EgyptianTemple", "PirateShip",
                          "WesternSaloon", "Castle", "Garage", "Spaceship", "Kitchen", "Hospital"};
  ASSERT_EQ(RoomThemes::names.size(), 10u);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(RoomThemes::names[i], themes[i]) << i;
  EXPECT_EQ(RoomThemes::names[3], RoomThemes::PIRATE_SHIP);
}
