// The picture library's look-ups: badges by key count, powerup pictures by lower-cased name, and
// the amount rule of a picture list, with library data too short for them.
#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "ui/graphic_lib.h"

namespace {

// Names are the handle the checks below compare, because sprites made in separate calls are
// separate objects even under equal names.
std::shared_ptr<engine::Sprite> sprite(const std::string& name) {
  auto made = std::make_shared<engine::Sprite>();
  made->setName(name);
  return made;
}

// A null picture reads as "none", so a failed look-up appears as a plain text mismatch and not as
// a null dereference.
std::string nameOf(const std::shared_ptr<engine::Sprite>& picture) { return picture ? picture->name() : "none"; }

// The set name is what the look-up matches and the picture name tells which set it took, so two
// sets called "freeze" stay distinguishable.
PuzzleSet set(const std::string& name, const std::string& picture) {
  PuzzleSet made;
  made.name = name;
  made.fullImage = sprite(picture);
  return made;
}

// The lists overlap on purpose. "freeze" stands in purple and in red, which shows that purple is
// searched before red, while "Freeze" and "Daze" keep their capitals and so cannot equal a
// lower-cased name.
FinalMenuGraphicLib* library() {
  auto* lib = engine::GameObject::create("Graphics")->addComponent<FinalMenuGraphicLib>();
  lib->basicBadges = {sprite("basic0"), sprite("basic1"), sprite("basic2")};
  lib->premiumBadges = {sprite("premium0"), sprite("premium1"), sprite("premium2")};
  lib->powerupsGreen = {set("fire", "green fire")};
  lib->powerupPurple = {set("Freeze", "capital freeze"),
                        set("freeze", "purple freeze")};
  lib->powerupRed = {set("freeze", "red freeze"),
                     set("Daze", "capital daze")};
  return lib;
}

TEST(FinalMenuGraphicLibTest, BadgesByKeyCount) {
  const FinalMenuGraphicLib* lib = library();
  // The step lies between 499, which still gives index 0, and 500, which gives index 1.
  EXPECT_EQ(nameOf(lib->getBadge(499, false)), "basic0");
  EXPECT_EQ(nameOf(lib->getBadge(500, true)), "premium1");
  EXPECT_EQ(nameOf(lib->getBadge(999, false)), "basic1");
  EXPECT_EQ(nameOf(lib->getBadge(25000, false)), "basic2");
}

TEST(FinalMenuGraphicLibTest, ABadgeListTooShortLogsAndGivesNone) {
  FinalMenuGraphicLib* lib = library();
  // Index 0 is left. 1000 keys ask for index 2, past the end, which must give null and an error
  // instead of a read beyond the list.
  lib->premiumBadges.resize(1);
  testing_support::LogCapture log;
  EXPECT_EQ(lib->getBadge(1000, true), nullptr);
  EXPECT_TRUE(log.contains("Premium badges hold 1 pictures, none at 2", engine::LogLevel::Error));
  // The short list still serves the index it holds.
  EXPECT_EQ(nameOf(lib->getBadge(0, true)), "premium0");
}

TEST(FinalMenuGraphicLibTest, PowerupsByLowerCasedExactName) {
  const FinalMenuGraphicLib* lib = library();
  EXPECT_EQ(nameOf(lib->getPowerup("Freeze")), "purple freeze") << "green has none; purple's first exact match";
  EXPECT_EQ(nameOf(lib->getPowerup("FIRE")), "green fire");
  testing_support::LogCapture log;
  EXPECT_EQ(lib->getPowerup("Daze"), nullptr) << "a set named with a capital is never found";
  EXPECT_TRUE(log.contains("Unable to find powerup sprite for daze", engine::LogLevel::Error));
}

TEST(MenuGraphicTest, PickTakesTheLastThresholdReachedElseTheFirst) {
  const std::vector<MenuGraphic> list{{"small", 10, nullptr}, {"mid", 100, nullptr}, {"big", 1000, nullptr}};
  // Thresholds are inclusive, so 100 gives "mid" while 99.5 stays at "small" without rounding up.
  // 0 and -1 reach no threshold and fall back to the first entry.
  const std::pair<float, const char*> cases[] = {{0, "small"},  {10, "small"}, {99.5f, "small"},
                                                 {100, "mid"},  {5000, "big"}, {-1, "small"}};
  for (const auto& [amount, expected] : cases) EXPECT_EQ(MenuGraphic::pick(list, amount)->name, expected) << amount;
  // List order decides, not the thresholds: the last entry at or below the amount.
  const std::vector<MenuGraphic> unsorted{{"a", 50, nullptr}, {"b", 0, nullptr}, {"c", 500, nullptr}};
  // 60 reaches 50 and 0 but not 500. "b" stands after "a", so it wins although 50 is the nearer
  // threshold.
  EXPECT_EQ(MenuGraphic::pick(unsorted, 60)->name, "b");

  testing_support::LogCapture log;
  // An empty list has no first entry to fall back to, so the result is null and callers must check
  // for it.
  EXPECT_EQ(MenuGraphic::pick({}, 5), nullptr);
  EXPECT_TRUE(log.contains("the list is empty", engine::LogLevel::Error));
}

}  // namespace
