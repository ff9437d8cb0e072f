// The vault tab's clicks in the menu scene, its levels built from the rewards by the template the
// scene names: a reward's dialog by its state (collect, claimed, beyond the reached levels), the
// dialog's action button for each, a track without a reward, and the closing that forgets the
// selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/dialogs_ui.h"

namespace {

using D = DialogsUI;

VaultRewardConfig goldReward(int32_t level, bool premium) {
  VaultRewardConfig reward;
  reward.seasonIndex = 1;
  reward.level = level;
  reward.premium = premium;
  reward.gold = 100;
  return reward;
}

class MenuVaultClicksTest : public testing_support::MenuSceneTest {
 protected:
  // The vault shown with gold on both tracks of levels 0 to 7 but the premium one of level 2,
  // five levels reached and level 1's basic reward claimed.
  Menu* open() {
    Menu* m = start();
    endFade();
    std::vector<VaultRewardConfig> table;
    for (int level = 0; level < 8; ++level) {
      table.push_back(goldReward(level, false));
      if (level != 2) table.push_back(goldReward(level, true));
    }
    Services::instance->vaultRewards = table;
    PlayerData::instance->keys = 50;
    PlayerData::instance->openedVaultLevels = {{1, false}};
    m->buildVaultTab();
    m->gotoVaultTab();
    for (int i = 0; i < 120 && m->mainMenu.isDirty > 0; ++i) engine::Host::step();
    EXPECT_EQ(m->activeTab.value, MenuTab::Vault);
    m->vaultTab.levelReached = 5;
    return m;
  }
  static engine::Button* rewardButton(Menu& m, int level, bool premium) {
    VaultButton& b = *m.vaultTab.levelElements.at(static_cast<std::size_t>(level));
    return (premium ? b.premiumButton : b.basicButton).get();
  }
  static bool shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
};

TEST_F(MenuVaultClicksTest, TheActionButtonCollectsClaimsNothingOrSendsToTheKeys) {
  struct Case {
    const char* name;
    int level;
    bool premium;
    bool openable;
    bool claimed;
    bool dialog;          // the interaction dialog opens (a claimed reward shows a bubble)
    bool collects;        // the action sends the claim
    bool toShop;          // the action opens the shop at the keys
  };
  const Case cases[] = {
      {"reached premium", 0, true, true, false, true, true, false},
      {"claimed basic", 1, false, false, true, false, false, false},
      {"beyond the reached levels", 7, false, false, false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu* m = open();
    m->onButtonClick(rewardButton(*m, c.level, c.premium));
    EXPECT_EQ(m->vaultTab.selectedLevelIndex, c.level);
    EXPECT_EQ(m->vaultTab.selectedLevelItemIsPremium, c.premium);
    EXPECT_EQ(m->vaultTab.selectedLevelIsOpenabled, c.openable);
    EXPECT_EQ(m->vaultTab.selectedLevelIsClaimed, c.claimed);
    EXPECT_EQ(shown(D::SafeArea_InteractionDialog.get()), c.dialog);
    EXPECT_EQ(m->popupWindow.isOpen, !c.dialog);
    m->onButtonClick(D::SafeArea_InteractionDialog_ActionButton.get());
    const std::shared_ptr<Request> request = Services::instance->request;
    EXPECT_EQ(request && request->job == RequestJob::VaultOpen, c.collects);
    EXPECT_EQ(m->vaultTab.selectedLevelIndex, c.collects ? -1 : c.level);
    EXPECT_EQ(m->activeTab.value, c.toShop ? MenuTab::Shop : MenuTab::Vault);
    if (c.toShop) {
      EXPECT_EQ(m->shopTab.selectedCategoryIndex, static_cast<int>(ItemCategoryId::Keys));
    }
    // The dialog closes after a claim sent or the way to the shop, and stays for a claimed reward.
    EXPECT_EQ(m->dialogItem.has_value(), c.dialog && !c.collects && !c.toShop);
    Services::instance->request = nullptr;
  }
}

TEST_F(MenuVaultClicksTest, ATrackWithoutARewardDoesNothingAndClosingForgetsTheSelection) {
  Menu* m = open();
  m->onButtonClick(rewardButton(*m, 2, true));
  EXPECT_EQ(m->vaultTab.selectedLevelIndex, -1);
  EXPECT_FALSE(shown(D::SafeArea_InteractionDialog.get()));
  m->onButtonClick(rewardButton(*m, 3, false));
  ASSERT_TRUE(shown(D::SafeArea_InteractionDialog.get()));
  m->onButtonClick(D::SafeArea_InteractionDialog_CloseButton.get());
  EXPECT_EQ(m->vaultTab.selectedLevelIndex, -1);
  m->onButtonClick(D::SafeArea_InteractionDialog_ActionButton.get());
  EXPECT_FALSE(Services::instance->request) << "nothing is selected any more";
}

}  // namespace
