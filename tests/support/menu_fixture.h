#pragma once
// The menu scene loaded with its controller's start-up left out: the save in a temporary
// directory, a backend client that talks to no one (its shop lists what the test sells), the
// screens the customise tab uses bound, and the controller disabled so that stepping frames never
// starts the shell. Tests call the tab's parts on it directly, the set-up first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "cosmetics/catalogue.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "menu/menu.h"
#include "tests/support/temp_dir.h"
#include "ui/corvel_ui.h"
#include "ui/screens/customise_ui.h"
#include "ui/screens/front_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"

namespace testing_support {

class MenuFixture : public testing::Test {
 protected:
  MenuFixture() {
    engine::Time::restart();
    engine::Storage::setDataDirectory(dir.path());
    SaveData::init();
    Services::instance = std::make_unique<Services>();
  }
  ~MenuFixture() override {
    engine::Time::setTimeScale(1.0f);
    Services::instance.reset();
    PlayerData::instance.reset();
    engine::Storage::setDataDirectory({});
  }

  // Loads "Menu" without its start-up and binds the screens; the tab is not set up yet.
  Menu* load() {
    EXPECT_TRUE(engine::SceneManager::loadScene("Menu"));
    menu = engine::findObjectOfType<Menu>(true);
    menu->setEnabled(false);
    CorvelUI::init();
    MainMenuUI::init();
    MenuBackgroundUI::init();
    FrontUI::init();
    CustomiseUI::init();
    return menu;
  }

  // A shop good "ITM_<id>" of the tier, in the set when one is named.
  static void sell(int32_t id, PriceCategory tier = PriceCategory::Starting, const std::string& set = "") {
    ShopItem item;
    item.shortCode = "ITM_" + std::to_string(id);
    item.priceCategory = tier;
    item.ccSet = set;
    Services::instance->shopItems.push_back(item);
  }

  static PlayerData& player() { return *PlayerData::instance; }

  // Dresses the player in the catalogue's default look, as a man or a woman, with every cosmetic
  // of the catalogue owned.
  static void ownEverything(const CosmeticsCatalogue& catalogue, bool female) {
    const CatalogueLook& look = catalogue.defaultLook();
    player().ccSaveData.characterIsFemale = female;
    player().ccSaveData.itemsEquiped = look.items;
    player().ccSaveData.colorIds = look.colors;
    for (const CosmeticGood& good : catalogue.goods()) {
      player().ccSaveData.unlockedItems.push_back(std::stoi(good.shortCode.substr(4)));
    }
  }

  // Moves the clocks on by one frame.
  static void advance(float gameSeconds, double realSeconds) { engine::Time::advanceFrame(gameSeconds, realSeconds); }

  TempDir dir{"quorvia-menu-fixture"};
  Menu* menu = nullptr;
};

}  // namespace testing_support
