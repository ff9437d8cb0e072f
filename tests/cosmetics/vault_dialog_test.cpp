// A tap on a vault reward and the dialog it opens: a reward of a level not reached (the chest
// dialog's insufficient-level button, the interaction dialog's item), the dialog item of every
// kind, a claimed reward's bubble, a track without a reward; and the premium cosmetics' pictures
// per body from the card job.
#include <gtest/gtest.h>

#include <string>

#include "cosmetics/catalogue.h"
#include "engine/resources.h"
#include "tests/cosmetics/vault_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using D = DialogsUI;
using vault_testing::chests;
using vault_testing::gold;
using vault_testing::reward;

// Adds the character model to the vault scene: a premium cosmetic's name, and its pictures per
// body, are looked up among the model's items, so startCC runs before a test builds its levels.
class VaultDialogTest : public vault_testing::VaultFixture {
 protected:
  VaultDialogTest() {
    const CosmeticsCatalogue catalogue = CosmeticsCatalogue::load(engine::dataRoot() / "cosmetics/catalogue.json");
    ownEverything(catalogue, false);
    menu->startCC();
  }
  // The code is stored as given, without a check, so a test can also pass one that leads to no
  // item, such as "ITM_x".
  static VaultRewardConfig cosmetic(int32_t level, const std::string& code) {
    VaultRewardConfig made = reward(level, true);
    made.virtualGood = code;
    return made;
  }
  // Stricter than the fixture's shown(): activeInHierarchy also needs every parent to be active,
  // so a dialog inside a hidden screen doesn't count. A null component counts as not shown.
  static bool shownNow(const engine::Component* component) {
    return component && component->gameObject()->activeInHierarchy();
  }
};

TEST_F(VaultDialogTest, AChestOfALevelNotReachedOpensTheChestDialogWithTheInsufficientLevelButton) {
  // Level 1's premium reward holds two chests of different kinds, 2 and 3, so the picture checked
  // at the end tells which one the dialog shows.
  buildLevels({gold(0, false, 100), chests(0, true, {1}), chests(1, true, {2, 3})});
  LootboxConfig kind;
  kind.rarity = 2;
  kind.name = "Golden";
  Services::instance->lootboxConfigs = {kind};
  player().keys = 15;
  // levelReached is a count, not an index: with 1 only level 0 is reached, and the tap on level 1
  // below is one level too far.
  menu->vaultTab.levelReached = 1;

  menu->vaultRewardTap(1, true);
  EXPECT_EQ(menu->vaultTab.selectedLevelIndex, 1);
  EXPECT_TRUE(menu->vaultTab.selectedLevelItemIsPremium);
  EXPECT_FALSE(menu->vaultTab.selectedLevelIsOpenabled);
  EXPECT_FALSE(menu->vaultTab.selectedLevelIsClaimed);
  EXPECT_TRUE(shownNow(D::SafeArea_LootBoxDialog.get()));
  engine::Text* action = D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Text.get();
  EXPECT_EQ(action->text, text("vaultInsufficientLevel"));
  EXPECT_EQ(action->color, menu->graphicsLib->notEnoughCurrencyTextColor);
  EXPECT_EQ(action->outlineColor, menu->graphicsLib->notEnoughCurrencyTextOutlineColor);
  // The first chest of {2, 3} gives the picture. Each stock picture is a sprite of its own, so
  // equal pointers mean the same kind.
  EXPECT_EQ(D::SafeArea_LootBoxDialog_LootBoxImage->sprite, menu->graphicsLib->chestsClose[2].image);
}

TEST_F(VaultDialogTest, AReachedRewardOpensTheInteractionDialogWithItsItemByKind) {
  VaultRewardConfig gems = reward(1, false);
  gems.gems = 60;
  VaultRewardConfig keys = reward(1, true);
  keys.futureKeys = 5;
  VaultRewardConfig days = reward(2, false);
  days.doubleDays = 3;
  // Level 3 has a premium reward only. With levelReached at 4 all of levels 0 to 3 are open, so
  // each case gets the dialog for a reward that can be claimed.
  buildLevels({gold(0, false, 100), cosmetic(0, "ITM_106"), gems, keys, days, cosmetic(2, "ITM_999999"),
               cosmetic(3, "ITM_x")});
  player().keys = 40;
  menu->vaultTab.levelReached = 4;
  struct Case {
    int level;
    bool premium;
    std::string name, description;
    ItemCategoryId category;
    bool picture;
  };
  // A name is the amount and the localized word, "60 " and the text of "gems" for instance; a
  // cosmetic has its item's word alone. The last two cases expect an empty name and description,
  // yet still a dialog item of category CC.
  const std::vector<Case> cases{
      {0, false, "100 " + text("coins"), text("coinsDesc"), ItemCategoryId::Coins, true},
      {0, true, text("hat"), text("cosmetichatDesc"), ItemCategoryId::CC, false},
      {1, false, "60 " + text("gems"), text("gemsDesc"), ItemCategoryId::Gems, true},
      {1, true, "5 " + text("futureKeys"), text("futureKeyItemDesc"), ItemCategoryId::Keys, true},
      {2, false, "3 " + text("doubleDays"), text("doubleTimeDesc"), ItemCategoryId::None, true},
      {2, true, "", "", ItemCategoryId::CC, false},  // an id the model has no item of
      {3, true, "", "", ItemCategoryId::CC, false},  // a code that is no id
  };
  for (const Case& c : cases) {
    // A new capture for each case, so a warning logged by an earlier case can't count for this
    // one.
    const testing_support::LogCapture log;
    // Without the reset, the item left by the case before would satisfy the ASSERT even if this
    // tap made none.
    menu->dialogItem.reset();
    menu->vaultRewardTap(c.level, c.premium);
    EXPECT_TRUE(menu->vaultTab.selectedLevelIsOpenabled) << c.level << c.premium;
    ASSERT_TRUE(menu->dialogItem) << c.level << c.premium;
    const MenuUIItem& item = *menu->dialogItem;
    EXPECT_TRUE(item.isVaultItem);
    EXPECT_EQ(item.name, c.name) << c.level << c.premium;
    EXPECT_EQ(item.description, c.description) << c.level << c.premium;
    EXPECT_EQ(item.shopCategory, c.category) << c.level << c.premium;
    const VaultButton& level = element(c.level);
    // The expected sprite is read from the strip's element on the reward's own track, so dialog
    // and strip have to agree. A cosmetic has no sprite here and expects null.
    EXPECT_EQ(item.image, c.picture ? (c.premium ? level.premiumImage : level.basicImage)->sprite : nullptr)
        << c.level << c.premium;
    EXPECT_EQ(D::SafeArea_InteractionDialog_Title->text, c.name) << c.level << c.premium;
    // Compared in both directions: the two codes without an item must log the warning, and every
    // other case, ITM_106 included, must not.
    EXPECT_EQ(log.contains("names no cosmetic", engine::LogLevel::Warning), c.category == ItemCategoryId::CC && c.name.empty())
        << c.level << c.premium;
  }
  EXPECT_TRUE(shownNow(D::SafeArea_InteractionDialog.get()));
}

TEST_F(VaultDialogTest, AClaimedRewardShowsTheClaimedBubbleOverItsButton) {
  buildLevels({gold(0, false, 100), gold(0, true, 300)});
  player().keys = 12;
  // An entry is the level's index and its track, so only the premium reward of level 0 is claimed.
  // The level itself is reached, which leaves the claim as the reason the tap can't open it.
  player().openedVaultLevels = {{0, true}};
  menu->vaultTab.levelReached = 1;
  menu->vaultRewardTap(0, true);
  EXPECT_FALSE(menu->vaultTab.selectedLevelIsOpenabled);
  EXPECT_TRUE(menu->vaultTab.selectedLevelIsClaimed);
  EXPECT_FALSE(menu->dialogItem);
  EXPECT_TRUE(menu->popupWindow.isOpen);
  EXPECT_EQ(menu->popupWindow.lastTargetRect.get(), element(0).premiumButton->transform());
  EXPECT_FALSE(menu->vaultDialogAction()) << "a claimed reward's button does nothing";
}

TEST_F(VaultDialogTest, ATrackWithoutARewardCannotBeTapped) {
  // Level 0 has no basic reward, and both levels are reached, so a refused tap comes from the
  // missing reward and not from too few keys.
  buildLevels({gold(0, true, 300), gold(1, false, 100), gold(1, true, 100)});
  player().keys = 30;
  menu->vaultTab.levelReached = 2;
  menu->vaultRewardTap(0, false);
  // The strip has two elements, so index 7 has to be turned away before it is used to reach one.
  menu->vaultRewardTap(7, true);  // no such level
  EXPECT_EQ(menu->vaultTab.selectedLevelIndex, -1);
  EXPECT_FALSE(menu->dialogItem);
  EXPECT_FALSE(menu->vaultDialogAction());
}

TEST_F(VaultDialogTest, TheCardJobRendersAPremiumCosmeticForEachBodyAndShowsThePlayersOne) {
  // 106 is the woman's top hat; a man is shown its counterpart 105.
  buildLevels({gold(0, false, 100), cosmetic(0, "ITM_106"), gold(1, true, 100)});
  // The card job spreads its work over frames, so it is stepped by hand; six steps are enough for
  // this table's single cosmetic.
  for (int frame = 0; frame < 6; ++frame) {
    advance(0.016f, 0.016);
    menu->setCustomiseItemsCards();
  }
  // -1 means that no card is being rendered any more. The textures are examined only after that.
  ASSERT_EQ(menu->customiseItemsRenderFrame, -1);
  const VaultButton& level = element(0);
  // Tells what a picture shows from the renderers drawn into it, matched by the item's object
  // name, not from pixels. A null texture, or one that isn't a render texture, gives false.
  const auto wears = [&](const std::shared_ptr<engine::Texture>& texture, int32_t id) {
    const auto* picture = dynamic_cast<const engine::RenderTexture*>(texture.get());
    if (!picture) return false;
    for (const engine::DrawnRenderer& drawn : picture->lastDrawn()) {
      const CC_Category& hats = menu->renderCharacterData->ccCategories[0];
      // An id is searched among the women's hats first and then the men's, so the same helper
      // serves 106 and 105.
      CC_Item* item = MenuLooks::getItemFromID(hats.femaleItems, CC_ID{id});
      if (!item) item = MenuLooks::getItemFromID(hats.maleItems, CC_ID{id});
      if (item && drawn.object == item->gameObject()->name()) return true;
    }
    return false;
  };
  EXPECT_TRUE(wears(level.itemTexturesByGender[0], 106));
  EXPECT_TRUE(wears(level.itemTexturesByGender[1], 105));
  // Level 1's premium reward is gold, so the job leaves its textures per body empty.
  EXPECT_FALSE(element(1).itemTexturesByGender[0]);
  EXPECT_EQ(level.premiumRawImage->texture, level.itemTexturesByGender[1]) << "the player is a man";
  // No frame is advanced after the switch: both bodies' pictures exist already, and the refresh
  // only has to choose the other one. Index 0 is the woman's, index 1 the man's.
  menu->characterIsFemale = true;
  menu->refreshCustomiseItemsAccordingToGender();
  EXPECT_EQ(level.premiumRawImage->texture, level.itemTexturesByGender[0]);
}

}  // namespace
