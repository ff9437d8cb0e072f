// The fillers of the stacked dialog's template in the menu scene: the action buttons' looks and
// icons by action, the item card's picture scales and level colour, the info text, the chest panel
// for a chest of each rarity; and the menu's focus hook with the stack's canvas never bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/scene/templates.h"
#include "engine/ui/graphic.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/action_button_prefab_ui.h"
#include "ui/screens/dialog_prefab_ui.h"
#include "ui/screens/dialogs_system_ui.h"

namespace {

// A null part counts as hidden. Only the part's own active flag is read, so a part can count as
// shown while a parent panel is off; tests that care about a parent check it separately.
bool fillerPartShown(const engine::Component* part) { return part && part->gameObject()->activeSelf(); }

// Each test gets the menu scene and its own copy of the dialog template, then calls the menu's
// fillers on that copy directly, with no dialog opened through the stack.
class DialogsSystemFillersTest : public testing_support::MenuSceneTest {
 protected:
  // The menu is started before the template is instantiated. A failed assertion here keeps the
  // test body from running, so the tests use both pointers unchecked.
  void SetUp() override {
    m = start();
    dialog = engine::instantiate(engine::Templates::load("Dev/DialogPrefab"))->getComponent<DialogPrefabUI>();
    ASSERT_NE(dialog, nullptr);
  }
  // The index is not checked: 0 to 2 are the buttons that showButtons switches.
  ActionButtonPrefabUI* actionButton(int i) const {
    return dialog->Buttons_ActionButton_List[static_cast<std::size_t>(i)]->gameObject()->getComponent<ActionButtonPrefabUI>();
  }
  // Sets all three buttons each time, the first `count` on and the rest off, so nothing carries
  // over from an earlier call; 0 hides them all.
  void showButtons(int count) const {
    for (int i = 0; i < 3; ++i) dialog->Buttons_ActionButton_List[static_cast<std::size_t>(i)]->gameObject()->setActive(i < count);
  }
  Menu* m = nullptr;
  DialogPrefabUI* dialog = nullptr;
};

// One button goes through all the cases, so every icon is checked both ways: the coins lit by
// BuyWithGold have to be off again for BuyWithGems.
TEST_F(DialogsSystemFillersTest, ActionButtonsTakeTheirLooksAndTheIconsOfTheirAction) {
  struct Case {
    DialogAction action;
    bool icon, coins, gems, speedup;
  };
  // The currency icons come together with the general icon, whereas UnlockInTime shows the speedup
  // icon without it and VaultCollect shows none.
  const Case cases[] = {
      {DialogAction::BuyWithGold, true, true, false, false},  {DialogAction::BuyWithGems, true, false, true, false},
      {DialogAction::VaultClaimed, true, false, false, false}, {DialogAction::UnlockInTime, false, false, false, true},
      {DialogAction::VaultCollect, false, false, false, false},
  };
  showButtons(1);
  // Two different colours, so that a swap of text and outline would show.
  const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  for (const Case& c : cases) {
    const Menu::ActionButtonVisual look{"Buy", red, blue, c.action};
    m->setActionButtons(*dialog, std::span(&look, 1));
    ActionButtonPrefabUI* button = actionButton(0);
    EXPECT_EQ(button->Layout_Text->text, "Buy");
    EXPECT_EQ(button->Layout_Text->color, red);
    EXPECT_EQ(button->Layout_Text->outlineColor, blue);
    EXPECT_EQ(fillerPartShown(button->Layout_Icon.get()), c.icon) << static_cast<int>(c.action);
    EXPECT_EQ(fillerPartShown(button->Layout_Icon_Coins.get()), c.coins) << static_cast<int>(c.action);
    EXPECT_EQ(fillerPartShown(button->Layout_Icon_Gems.get()), c.gems) << static_cast<int>(c.action);
    EXPECT_EQ(fillerPartShown(button->Layout_Icon_Speedup.get()), c.speedup) << static_cast<int>(c.action);
  }
  // Two shown buttons and one look: the second keeps its text, and the shortfall is logged.
  showButtons(2);
  // A marker written beforehand: it survives only if the filler leaves the button without a look
  // alone.
  actionButton(1)->Layout_Text->text = "kept";
  const Menu::ActionButtonVisual one{"Only", red, red, DialogAction::None};
  m->setActionButtons(*dialog, std::span(&one, 1));
  EXPECT_EQ(actionButton(0)->Layout_Text->text, "Only");
  EXPECT_EQ(actionButton(1)->Layout_Text->text, "kept");
  EXPECT_TRUE(log.contains("no look for action button 1", engine::LogLevel::Error));
}

TEST_F(DialogsSystemFillersTest, TheItemCardScalesItsPictureAndColoursAPiecesLevel) {
  // The scale depends on the vault flag and the category together: Keys give 1.7 outside the vault
  // but 1.0 inside it.
  struct Case {
    bool vault;
    ItemCategoryId category;
    float scale;
  };
  const Case cases[] = {
      {false, ItemCategoryId::Keys, 1.7f}, {false, ItemCategoryId::Coins, 1.6f}, {true, ItemCategoryId::Keys, 1.0f},
      {true, ItemCategoryId::None, 0.7f},  {true, ItemCategoryId::Gems, 1.6f},   {false, ItemCategoryId::Puzzles, 1.6f},
  };
  const FinalMenuGraphicLib& graphics = *m->graphicsLib;
  for (const Case& c : cases) {
    MenuUIItem item;
    item.name = "Thing";
    item.image = graphics.menuCardTiers[1];
    item.isVaultItem = c.vault;
    item.shopCategory = c.category;
    m->setInteractionDialog(*dialog, item, {});
    // The dialog is reused, so the scale has to be set outright, not multiplied onto the last one:
    // after 1.7 for Keys, Coins must give 1.6, not 2.72.
    EXPECT_FLOAT_EQ(dialog->Main_General_Front_ItemImage->transform()->localScale().x, c.scale) << static_cast<int>(c.category);
    EXPECT_EQ(dialog->Header_Title->text, "Thing");
    EXPECT_FALSE(fillerPartShown(dialog->Main_General_Front_Text.get()));
  }
  // A purple set's piece takes the first colour, any other the second.
  MenuUIItem piece;
  piece.image = graphics.menuCardTiers[0];
  piece.shopCategory = ItemCategoryId::Puzzles;
  piece.level = 3;
  // The border follows this value and not the picture: 2 gives menuCardTiers[2], although the
  // image is menuCardTiers[0].
  piece.priceCategory = 2;
  // The first id is built from the library's own purple name, so it matches whatever that set is
  // called. The number beside each id is the index into powerupColors.
  for (const auto& [id, colour] : {std::pair{"piece_" + graphics.powerupPurple[0].name + "_1", 0},
                                   std::pair{std::string("piece_greenbomb_1"), 1}}) {
    piece.id = id;
    m->setInteractionDialog(*dialog, piece, {});
    EXPECT_EQ(dialog->Main_General_Front_CardImage_Mask_PowerupLevel_Level->text, "3");
    EXPECT_EQ(dialog->Main_General_Front_CardImage_Mask_PowerupLevel_Level->color,
              graphics.powerupColors[static_cast<std::size_t>(colour)])
        << id;
    EXPECT_EQ(dialog->Main_General_Front_CardImage_Border->sprite, graphics.menuCardTiers[2]);
  }
}

TEST_F(DialogsSystemFillersTest, TheInfoTextStandsInTheMiddleWithoutAPicture) {
  showButtons(0);
  m->setInfoDialogVisuals(*dialog, "Title", "Words", nullptr, {});
  // Both levels are checked because fillerPartShown does not look at parents.
  EXPECT_TRUE(fillerPartShown(dialog->Main_General.get()) && fillerPartShown(dialog->Main_General_Front.get()));
  EXPECT_EQ(dialog->Header_Title->text, "Title");
  EXPECT_EQ(dialog->Main_General_Front_Text->text, "Words");
  EXPECT_EQ(dialog->Main_General_Front_Text->alignment, engine::TextAnchor::MiddleCenter);
}

// One chest kind per rarity, two rooms combined (gold as listed): the title, the closed chest, the
// counters and the guaranteed cards in their order with the splitter after the epic ones.
TEST_F(DialogsSystemFillersTest, TheChestPanelShowsAChestOfEachRarity) {
  // Indexed by rarity, as are the kinds built below.
  const char* names[] = {"Wooden", "Silver", "Golden", "Royal"};
  std::vector<LootboxConfig> kinds;
  for (int rarity = 0; rarity < 4; ++rarity) {
    LootboxConfig kind;
    kind.rarity = rarity;
    kind.name = names[rarity];
    // Rarity 2 gets 30 to 60, which the panel must show as "30-60", not multiplied for the two
    // rooms.
    kind.goldReward = {10 * (rarity + 1), 20 * (rarity + 1)};
    // Puzzle pieces: `rarity` epic ones; cosmetics: one rare each from Silver on.
    kind.dropRates = {{0.0f, 0.5f, static_cast<float>(rarity)}, {0.0f, rarity > 0 ? 1.0f : 0.0f, 0.0f}};
    kinds.push_back(kind);
  }
  Services::instance->lootboxConfigs = kinds;
  PlayerData::instance->unlockedPuzzles = {"Room1_combine", "Room2_combine"};
  const FinalMenuGraphicLib& graphics = *m->graphicsLib;
  const auto& elements = dialog->Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab_List;
  for (int rarity = 0; rarity < 4; ++rarity) {
    SCOPED_TRACE(names[rarity]);
    PlayerDataLootbox chest;
    // The chest is given nothing but its rarity, so the name, gold and rates on the panel have to
    // come from the kind with that rarity.
    chest.rarity = rarity;
    m->setLootBoxDialog(*dialog, chest, {});
    EXPECT_EQ(dialog->Header_Title->text, std::string(names[rarity]) + " chest");
    EXPECT_EQ(dialog->Header_LootBoxImage->sprite, graphics.chestsClose[static_cast<std::size_t>(rarity)].image);
    EXPECT_EQ(dialog->Main_Lootbox_Front_FirstRow_Gold_Text->text,
              std::to_string(10 * (rarity + 1)) + "-" + std::to_string(20 * (rarity + 1)));
    // A guaranteed count of zero reads "-", not "X0".
    EXPECT_EQ(dialog->Main_Lootbox_Front_FirstRow_Puzzles_Counter->text, rarity > 0 ? "X" + std::to_string(rarity) : "-");
    EXPECT_EQ(dialog->Main_Lootbox_Front_FirstRow_Customise_Counter->text, rarity > 0 ? "X1" : "-");
    // The 0.5 rate is the same in every kind, so this row reads "1?" even for the Wooden chest,
    // which guarantees no card.
    EXPECT_EQ(dialog->Main_Lootbox_Info_LootBox_InfoRightSide_InfoRight1_Text->text, "1?") << "the 50 % row";
    // The epic pieces plus one rare cosmetic: Silver 1 + 1 = 2, Royal 3 + 1 = 4, Wooden none.
    const int cards = rarity > 0 ? rarity + 1 : 0;
    EXPECT_EQ(fillerPartShown(dialog->Main_Lootbox_Front_SecondRow_GuaranteedCards.get()), cards > 0);
    for (int i = 0; i < 10; ++i) {
      // Unused elements must be off: Golden shows 0 to 2 and hides 3 to 9.
      EXPECT_EQ(fillerPartShown(elements[static_cast<std::size_t>(i)].get()), i < cards) << i;
    }
    if (cards == 0) continue;
    // The epic pieces, the splitter, the rare cosmetic.
    const auto* splitter = dialog->Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedListSplitterPrefab.get();
    EXPECT_TRUE(fillerPartShown(splitter));
    // The epic cards take the places before the splitter: for Royal 0, 1 and 2, so it stands at 3
    // with the cosmetic behind it.
    EXPECT_EQ(splitter->getSiblingIndex(), rarity);
    EXPECT_EQ(dialog->Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab0_Image->sprite,
              graphics.puzzlesIcons[1]);
    EXPECT_EQ(dialog->Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab0_Text->text, "Epic");
  }
}

// Nothing of the menu binds the stack's canvas: a regained focus counts it as closed.
TEST_F(DialogsSystemFillersTest, TheMenuLeavesTheStackCanvasUnboundAndFocusCountsItClosed) {
  endFade();
  // The precondition of the check below: with no root bound, the focus hook has to cope with a
  // null canvas.
  EXPECT_FALSE(DialogsSystemUI::root);
  engine::Host::focus(true);
  EXPECT_FALSE(m->checkOSNotification);
}

}  // namespace
