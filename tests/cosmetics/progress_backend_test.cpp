// The progress tab's purchases over the local backend, from the start-up on, frames paced in real
// time: a new account owning a squid piece and room1's four pieces unlocks the squid through the
// level-up dialog and sees level 1 after the sync; the same combine bought again is refused as
// owned and costs nothing; room1's combine dialog buys the combine, whose cosmetics the menu takes
// for the reveal as one set.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/scene/scene.h"
#include "menu/menu.h"
#include "tests/support/startup_harness.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

using testing_support::StartupHarness;

// The game's goods, with new accounts past the tutorial and owning the pieces and the gold.
std::filesystem::path writeGoodsWithPieces(const testing_support::TempDir& dir) {
  std::ifstream in(std::string(QUORVIA_DATA_ROOT) + "/backend/goods.json");
  nlohmann::json goods = nlohmann::json::parse(in);
  goods["newAccount"]["scriptData"]["solvedTutorial"] = true;
  goods["newAccount"]["currency2"] = 1000;
  goods["newAccount"]["goods"] = {"PZL_SquidPowerup_1", "PZL_room1_1", "PZL_room1_2", "PZL_room1_3", "PZL_room1_4"};
  const std::filesystem::path copy = dir / "goods-with-pieces.json";
  std::ofstream(copy) << goods.dump(1);
  return copy;
}

// The started menu taking clicks (no screen moving, no request pending), or null.
Menu* clickableMenu() {
  engine::Scene* active = engine::SceneManager::activeScene();
  if (!active || active->name() != "Menu") return nullptr;
  Menu* menu = engine::findObjectOfType<Menu>();
  if (!menu || !menu->startedUp() || menu->mainMenu.isDirty != 0 || Services::instance->request) return nullptr;
  return menu;
}

bool infoDialogOpen() { return DialogsUI::SafeArea_InfoDialog->gameObject()->activeSelf(); }

int32_t levelOf(const std::string& id) {
  const std::optional<PowerupMap>& levels = PlayerData::instance->powerupsLevel;
  if (!levels) return -1;
  for (const auto& [name, level] : *levels) {
    if (name == id) return level;
  }
  return -1;
}

PowerupElement* squid(Menu& menu) {
  for (std::vector<PowerupElement>& row : menu.progressTab.powerupPuzzles) {
    for (PowerupElement& e : row) {
      if (e.id == "squidpowerup") return &e;
    }
  }
  return nullptr;
}

bool owns(const std::string& entry) {
  const std::vector<std::string>& puzzles = PlayerData::instance->unlockedPuzzles;
  return std::find(puzzles.begin(), puzzles.end(), entry) != puzzles.end();
}

bool ownsItem(int32_t id) {
  const auto& items = PlayerData::instance->ccSaveData.unlockedItems;
  return std::find(items.begin(), items.end(), id) != items.end();
}

TEST(ProgressBackendTest, LevelUpsAndCombinesAreBoughtOnceThroughTheirDialogs) {
  testing_support::TempDir goods{"quorvia-progress-goods"};
  testing_support::StartupOptions options;
  options.goodsFile = writeGoodsWithPieces(goods);
  StartupHarness harness(options);
  harness.start();
  ASSERT_TRUE(harness.stepUntil([] { return clickableMenu() != nullptr; }, 30000));
  MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress->onClick.invoke();
  ASSERT_TRUE(harness.stepUntil([] {
    Menu* menu = clickableMenu();
    return menu && menu->activeTab.value == MenuTab::Progress;
  }));
  Menu* menu = clickableMenu();
  PowerupElement* element = squid(*menu);
  ASSERT_TRUE(element && element->canLevelUp);

  // The squid's unlock, through its dialog.
  element->ui->LevelupButton->onClick.invoke();
  ASSERT_TRUE(harness.stepUntil([] { return infoDialogOpen() && clickableMenu(); }));
  DialogsUI::SafeArea_InfoDialog_Layout_ActionButton->onClick.invoke();
  ASSERT_TRUE(harness.stepUntil([] { return levelOf("squidpowerup") == 1 && clickableMenu(); }));
  EXPECT_TRUE(owns("SquidPowerup_1_combine"));
  EXPECT_EQ(PlayerData::instance->gold, 1000 - 200);
  EXPECT_FALSE(element->canLevelUp);

  // The tab offers no second unlock; bought directly, it is refused and costs nothing.
  Services::instance->buy("COMBINE_SquidPowerup_1", CurrencyType::Gold);
  const std::shared_ptr<Request> rebuy = Services::instance->request;
  ASSERT_TRUE(rebuy);
  ASSERT_TRUE(harness.stepUntil([] { return clickableMenu() != nullptr; }));
  EXPECT_EQ(rebuy->result, RequestResult::Failed);
  EXPECT_NE(rebuy->error.value_or("").find("ALREADY_OWNED"), std::string::npos) << rebuy->error.value_or("");
  EXPECT_EQ(PlayerData::instance->gold, 1000 - 200);
  EXPECT_EQ(levelOf("squidpowerup"), 1);
  ASSERT_TRUE(ErrorUI::root->gameObject()->activeSelf());
  ErrorUI::Blur->onClick.invoke();
  ASSERT_TRUE(harness.stepUntil([] { return !ErrorUI::root->gameObject()->activeSelf(); }));

  // room1's combine, through its dialog: its cosmetics come with it.
  const auto room = std::find_if(menu->progressTab.roomPuzzles.begin(), menu->progressTab.roomPuzzles.end(),
                                 [](const engine::Ref<PuzzleButton>& b) { return b && b->roomNameIdKeyword == "room1"; });
  ASSERT_NE(room, menu->progressTab.roomPuzzles.end());
  (*room)->combineButton->onClick.invoke();
  ASSERT_TRUE(harness.stepUntil([] { return infoDialogOpen() && clickableMenu(); }));
  EXPECT_TRUE(harness.log.contains("combine Witch House"));
  DialogsUI::SafeArea_InfoDialog_Layout_ActionButton->onClick.invoke();
  ASSERT_TRUE(harness.stepUntil([] { return owns("Room1_combine") && clickableMenu(); }));
  EXPECT_EQ(PlayerData::instance->gold, 1000 - 200 - 500);
  EXPECT_TRUE(ownsItem(302));
  EXPECT_TRUE(ownsItem(303));
  // The menu took the bundle from the answer and reveals it as one set of its two cosmetics.
  EXPECT_FALSE(Services::instance->combineBundledItems);
  EXPECT_TRUE(menu->lootBoxRevelation.isActive);
  EXPECT_EQ(menu->lootBoxRevelation.numberOfCards, 2);
}

}  // namespace
