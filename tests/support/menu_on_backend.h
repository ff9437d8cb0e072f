#pragma once
// The menu scene beside a local backend the test is signed in to: the scene loaded from the
// build's data (the backend's host files stay the harness's), the menu's own frame turned off so
// that the test calls its steps, and the screens every menu test reads bound; a test binds the
// screens of its tab itself.
#include <filesystem>

#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "tests/support/signed_in_account.h"
#include "ui/corvel_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "ui/screens/menu_background_ui.h"

namespace testing_support {

class MenuOnBackendTest : public SignedInAccountTest {
 protected:
  MenuOnBackendTest() {
    Localization::init();
    const std::filesystem::path harnessData = engine::dataRoot();
    engine::setDataRoot(QUORVIA_DATA_ROOT);
    EXPECT_TRUE(engine::SceneManager::loadScene("Menu"));
    engine::setDataRoot(harnessData);
    menu = engine::findObjectOfType<Menu>(true);
    menu->setEnabled(false);
    CorvelUI::init();
    MainMenuUI::init();
    MenuBackgroundUI::init();
    DialogsUI::init();
  }
  Menu* menu = nullptr;
};

}  // namespace testing_support
