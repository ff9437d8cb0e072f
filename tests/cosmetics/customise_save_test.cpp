// Leaving the customise tab over the real local backend: the look shown is sent even unchanged,
// and a look the backend refuses (an item the player does not own) gives way to the saved one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/menu.h"
#include "tests/support/past_tutorial_goods.h"
#include "tests/support/startup_harness.h"

namespace {

using testing_support::StartupHarness;

// The started menu with no request pending, or null.
Menu* idleMenu() {
  engine::Scene* active = engine::SceneManager::activeScene();
  if (!active || active->name() != "Menu") return nullptr;
  Menu* menu = engine::findObjectOfType<Menu>();
  if (!menu || !menu->startedUp() || Services::instance->request) return nullptr;
  return menu;
}

int linesWith(const testing_support::LogCapture& log, const std::string& text) {
  const auto entries = log.entries();
  return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                        [&](const auto& entry) { return entry.message == text; }));
}

std::vector<int32_t> worn(const Menu& menu) {
  std::vector<int32_t> ids;
  for (const CC_Category& category : menu.characterData->ccCategories) ids.push_back(category.activeItemID.value);
  return ids;
}

TEST(CustomiseSave, TheLookIsSentOnLeavingAndARefusedOneGivesWayToTheSavedLook) {
  testing_support::TempDir goods{"quorvia-save-goods"};
  testing_support::StartupOptions options;
  options.goodsFile = testing_support::writeGoodsPastTutorial(goods);
  StartupHarness harness(options);
  harness.start();
  ASSERT_TRUE(harness.stepUntil([] { return idleMenu() != nullptr; }, 30000));
  Menu* menu = idleMenu();
  const std::vector<int32_t> saved = PlayerData::instance->ccSaveData.itemsEquiped;
  ASSERT_EQ(worn(*menu), saved);

  menu->saveCharacterChanges();
  ASSERT_TRUE(harness.stepUntil([] { return idleMenu() != nullptr; }));
  EXPECT_EQ(linesWith(harness.log, "saved"), 1);
  EXPECT_EQ(PlayerData::instance->ccSaveData.itemsEquiped, saved);

  // A top hat the new account does not own.
  menu->characterData->ccCategories[0].activeItemID = CC_ID{105};
  menu->saveCharacterChanges();
  ASSERT_TRUE(harness.stepUntil([] { return idleMenu() != nullptr; }));
  EXPECT_EQ(linesWith(harness.log, "saved"), 1);
  EXPECT_EQ(worn(*menu), saved);
  EXPECT_EQ(menu->renderCharacterData->ccCategories[0].activeItemID.value, saved[0]);
}

}  // namespace
