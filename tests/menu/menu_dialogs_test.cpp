// The info and interaction dialogs in the menu scene: the shared opening and closing animation at
// their ends, an animation replaced by the next dialog's, the price colours at the edge of what
// the player can afford, the interaction dialog's action and picture tables and its card contents,
// the first win's reveal on closing, a close during the opening, and the busy spinner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/tween/ease_curve.h"
#include "tests/support/menu_harness.h"
#include "tests/support/sound_capture.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/front_ui.h"
#include "versus/match_end.h"

namespace {

using D = DialogsUI;

bool dialogPartShown(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }
float windowAlphaOf(const engine::Component* panel) {
  return panel->gameObject()->getComponent<engine::CanvasGroup>()->alpha;
}
std::shared_ptr<engine::Sprite> testSprite() { return std::make_shared<engine::Sprite>(); }

class MenuDialogsTest : public testing_support::MenuSceneTest {
 protected:
  Menu* open() {
    Menu* m = start();
    endFade();
    return m;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Host::step();
  }
  static engine::Text* actionText() { return D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Text.get(); }
  static engine::Text* cardActionText() { return D::SafeArea_InteractionDialog_ActionButton_Layout_Text.get(); }
  static bool enoughColours(const Menu& m, const engine::Text* text) {
    return text->color == m.graphicsLib->enoughCurrencyTextColor &&
           text->outlineColor == m.graphicsLib->enoughCurrencyTextOutlineColor;
  }
  static bool notEnoughColours(const Menu& m, const engine::Text* text) {
    return text->color == m.graphicsLib->notEnoughCurrencyTextColor &&
           text->outlineColor == m.graphicsLib->notEnoughCurrencyTextOutlineColor;
  }
};

// Opening: fade 0 to 1 over 0.08 s, scale 0.7 to 1 over 0.2 s; open with the blur and the canvas.
// Closing: 1 to 0 and 1 to 0.85 over 0.2 s; then the panel, the blur and the canvas are hidden.
TEST_F(MenuDialogsTest, TheInfoDialogOpensAndClosesWithTheSharedAnimation) {
  Menu* m = open();
  testing_support::SoundCapture sounds;
  m->showInfoDialog("Title", "Some text");
  engine::Image* panel = D::SafeArea_InfoDialog.get();
  EXPECT_EQ(D::SafeArea_InfoDialog_Title->text, "Title");
  EXPECT_EQ(D::SafeArea_InfoDialog_Elements_InfoText->text, "Some text");
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InfoDialog_Elements_InfoText.get()));
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog_Elements_Image.get()));
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InfoDialog_CloseButton.get()));
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog_Layout_SecondButton.get()));
  EXPECT_TRUE(panel->raycastTarget);
  EXPECT_TRUE(dialogPartShown(D::root.get()));
  EXPECT_TRUE(dialogPartShown(D::Blur.get()));  // the grab shows it again at once
  const auto& scale = m->mainMenu.windowScaleTween;
  const auto& alpha = m->mainMenu.windowAlphaTween;
  ASSERT_TRUE(scale && alpha);
  EXPECT_EQ(scale->transform.get(), panel->transform());
  EXPECT_EQ(scale->start, engine::Vector3(0.7f, 0.7f, 0.7f));
  EXPECT_EQ(scale->end, engine::Vector3(1, 1, 1));
  EXPECT_FLOAT_EQ(scale->duration, 0.2f);
  EXPECT_EQ(scale->easeCurve, CorvelTween::EaseCurve::Physical());
  EXPECT_EQ(alpha->start, 0.0f);
  EXPECT_EQ(alpha->end, 1.0f);
  EXPECT_FLOAT_EQ(alpha->duration, 0.08f);
  EXPECT_EQ(sounds.played(), std::vector<std::string>{"DialogOpen"});
  frames(13);
  EXPECT_FALSE(m->mainMenu.windowScaleTween);
  EXPECT_EQ(panel->transform()->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(windowAlphaOf(panel), 1.0f);
  EXPECT_TRUE(dialogPartShown(panel));

  m->closeInfoDialog();
  ASSERT_TRUE(scale && alpha);
  EXPECT_EQ(scale->start, engine::Vector3(1, 1, 1));
  EXPECT_EQ(scale->end, engine::Vector3(0.85f, 0.85f, 0.85f));
  EXPECT_FLOAT_EQ(scale->duration, 0.2f);
  EXPECT_EQ(alpha->end, 0.0f);
  EXPECT_FLOAT_EQ(alpha->duration, 0.2f);
  frames(13);
  EXPECT_FALSE(dialogPartShown(panel));
  EXPECT_FALSE(dialogPartShown(D::Blur.get()));
  EXPECT_FALSE(dialogPartShown(D::root.get()));
  EXPECT_EQ(windowAlphaOf(panel), 0.0f);
}

// The next dialog's opening takes the animation over; the first panel keeps what it had reached.
TEST_F(MenuDialogsTest, AnOpeningReplacesTheAnimationUnderWay) {
  Menu* m = open();
  m->showInfoDialog("First", "text");
  frames(3);
  engine::Image* info = D::SafeArea_InfoDialog.get();
  const engine::Vector3 reached = info->transform()->localScale();
  const float faded = windowAlphaOf(info);
  ASSERT_GT(reached.x, 0.0f);
  ASSERT_NE(reached.x, 1.0f);  // on its way, past full size on the physical curve
  m->showInteractionDialog(MenuUIItem{}, DialogAction::None, false);
  EXPECT_EQ(m->mainMenu.windowScaleTween->transform.get(), D::SafeArea_InteractionDialog->transform());
  frames(13);
  EXPECT_EQ(info->transform()->localScale(), reached);
  EXPECT_EQ(windowAlphaOf(info), faded);
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog.get()));
}

// An item's price against the player's money: equal is enough, one less is not; the icons follow
// the currency; other actions cost nothing and keep their text.
TEST_F(MenuDialogsTest, TheItemDialogJudgesThePriceInItsOwnCurrency) {
  Menu* m = open();
  PlayerData::instance->gold = 250;
  PlayerData::instance->gems = 40;
  struct Case {
    const char* name;
    DialogAction action;
    int64_t price;
    bool enough;
    bool coins;
    bool gems;
  };
  const Case cases[] = {
      {"gold equal", DialogAction::BuyWithGold, 250, true, true, false},
      {"gold one short", DialogAction::BuyWithGold, 251, false, true, false},
      {"gems equal", DialogAction::BuyWithGems, 40, true, false, true},
      {"gems one short", DialogAction::BuyWithGems, 41, false, false, true},
      {"gems beyond 32 bits", DialogAction::BuyWithGems, 4'294'967'336LL, false, false, true},
      {"collect", DialogAction::VaultCollect, 1'000'000, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    actionText()->text = "kept";
    MenuUIItem item;
    item.name = "Key pack";
    item.description = "Ten keys";
    item.priceAmount = c.price;
    item.price = std::to_string(c.price);
    m->showInfoDialog(item, c.action);
    EXPECT_EQ(D::SafeArea_InfoDialog_Title->text, "Key pack");
    EXPECT_EQ(D::SafeArea_InfoDialog_Elements_InfoText->text, "Ten keys");
    EXPECT_EQ(actionText()->text, c.coins || c.gems ? item.price : "kept");
    EXPECT_EQ(dialogPartShown(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon.get()), c.coins || c.gems);
    EXPECT_EQ(dialogPartShown(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon_Coins.get()), c.coins);
    EXPECT_EQ(dialogPartShown(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon_Gems.get()), c.gems);
    EXPECT_TRUE(c.enough ? enoughColours(*m, actionText()) : notEnoughColours(*m, actionText()));
  }
}

// The interaction dialog's action button by action: the shop's judgement for prices, the vault's
// two texts, any other action unchanged and affordable.
TEST_F(MenuDialogsTest, TheInteractionDialogsActionFollowsItsTable) {
  Menu* m = open();
  PlayerData::instance->gems = 0;
  struct Case {
    const char* name;
    DialogAction action;
    bool buyable;
    const char* text;
    bool coins;
    bool gems;
    bool enough;
  };
  const Case cases[] = {
      {"gold, buyable", DialogAction::BuyWithGold, true, "120", true, false, true},
      {"gems, not buyable", DialogAction::BuyWithGems, false, "120", false, true, false},
      {"gems, buyable without gems", DialogAction::BuyWithGems, true, "120", false, true, true},
      {"collect", DialogAction::VaultCollect, false, "Collect", false, false, true},
      {"level too low", DialogAction::VaultInsufficientLevel, true, "Level too low", false, false, false},
      {"claimed", DialogAction::VaultClaimed, false, "kept", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cardActionText()->text = "kept";
    MenuUIItem item;
    item.price = "120";
    item.buyable = c.buyable;
    m->showInteractionDialog(item, c.action, c.name[0] == 'g');
    EXPECT_EQ(cardActionText()->text, c.text);
    EXPECT_EQ(dialogPartShown(D::SafeArea_InteractionDialog_ActionButton_Layout_Icon.get()), c.coins || c.gems);
    EXPECT_EQ(dialogPartShown(D::SafeArea_InteractionDialog_ActionButton_Layout_Icon_Coins.get()), c.coins);
    EXPECT_EQ(dialogPartShown(D::SafeArea_InteractionDialog_ActionButton_Layout_Icon_Gems.get()), c.gems);
    EXPECT_TRUE(c.enough ? enoughColours(*m, cardActionText()) : notEnoughColours(*m, cardActionText()));
    EXPECT_EQ(dialogPartShown(D::SafeArea_InteractionDialog_ButtonInfo.get()), c.name[0] == 'g');
    EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog_Front.get()));
    EXPECT_FALSE(dialogPartShown(D::SafeArea_InteractionDialog_Info.get()));
  }
}

// The item picture's scale by vault and category, and the first content that applies: a puzzle
// piece's card with its tier and level badge, another picture, a raw image (a vault item on tier
// 2), a room's pieces, or nothing.
TEST_F(MenuDialogsTest, TheCardShowsTheFirstContentThatAppliesAtItsScale) {
  Menu* m = open();
  struct Scale {
    bool vault;
    ItemCategoryId category;
    float factor;
  };
  const Scale scales[] = {
      {false, ItemCategoryId::Keys, 1.7f}, {false, ItemCategoryId::Coins, 1.4f}, {true, ItemCategoryId::Keys, 1.0f},
      {true, ItemCategoryId::None, 0.7f},  {true, ItemCategoryId::CC, 1.4f},
  };
  for (const Scale& s : scales) {
    MenuUIItem item;
    item.image = testSprite();
    item.isVaultItem = s.vault;
    item.shopCategory = s.category;
    m->showInteractionDialog(item, DialogAction::None, false);
    EXPECT_FLOAT_EQ(D::SafeArea_InteractionDialog_Front_ItemImage->transform()->localScale().x, s.factor);
    EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog_Front_ItemImage.get()));
    EXPECT_FALSE(dialogPartShown(D::SafeArea_InteractionDialog_Front_CardImage.get()));
  }
  EXPECT_TRUE(log.contains("itemData.shopCategory: Keys"));
  EXPECT_TRUE(log.contains("itemData.shopCategory: None"));

  const auto& tiers = m->graphicsLib->menuCardTiers;
  ASSERT_GE(tiers.size(), 3u);
  // A puzzle piece: the card with its tier, the badge in the green powerup's colour.
  ASSERT_FALSE(m->graphicsLib->powerupsGreen.empty());
  MenuUIItem piece;
  piece.id = "PZL_" + m->graphicsLib->powerupsGreen[0].name + "_2";
  piece.image = testSprite();
  piece.shopCategory = ItemCategoryId::Puzzles;
  piece.priceCategory = 1;
  piece.level = 3;
  piece.rawImage = std::make_shared<engine::Texture>();
  m->showInteractionDialog(piece, DialogAction::None, false);
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog_Front_CardImage.get()));
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog_Front_CardImage_Mask_ItemImage.get()));
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InteractionDialog_Front_CardImage_Mask_RawImage.get()));
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InteractionDialog_Front_ItemImage.get()));
  EXPECT_EQ(D::SafeArea_InteractionDialog_Front_CardImage_Mask_ItemImage->sprite, piece.image);
  EXPECT_EQ(D::SafeArea_InteractionDialog_Front_CardImage_Border->sprite, tiers[1]);
  EXPECT_EQ(D::SafeArea_InteractionDialog_Front_CardImage_Mask_PowerupLevel_Level->text, "3");
  EXPECT_EQ(D::SafeArea_InteractionDialog_Front_CardImage_Mask_PowerupLevel_Level->color, m->graphicsLib->powerupColors[1]);
  EXPECT_FLOAT_EQ(D::SafeArea_InteractionDialog_Front_ItemImage->transform()->localScale().x, 1.4f);

  // A vault cosmetic's render: the card on tier 2 whatever its own tier.
  MenuUIItem render;
  render.rawImage = std::make_shared<engine::Texture>();
  render.isVaultItem = true;
  render.priceCategory = 0;
  m->showInteractionDialog(render, DialogAction::None, false);
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog_Front_CardImage_Mask_RawImage.get()));
  EXPECT_EQ(D::SafeArea_InteractionDialog_Front_CardImage_Mask_RawImage->texture, render.rawImage);
  EXPECT_EQ(D::SafeArea_InteractionDialog_Front_CardImage_Border->sprite, tiers[2]);
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InteractionDialog_Front_CardImage_Mask_PowerupLevel.get()));

  // A room's pieces: piece 3 in colour, the others grey and desaturated.
  MenuUIItem room;
  room.id = "PZL_Room2_3";
  room.pieceIndex = 3;
  for (int i = 0; i < 4; ++i) room.spritePieces.push_back(testSprite());
  m->showInteractionDialog(room, DialogAction::None, false);
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog_Front_CardImage_Mask_RoomParts.get()));
  const auto& pieces = D::SafeArea_InteractionDialog_Front_CardImage_Mask_RoomParts_Piece_List;
  ASSERT_EQ(pieces.size(), 4u);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const bool coloured = i == 2;  // "Piece3"
    EXPECT_EQ(pieces[i]->sprite, room.spritePieces[i]);
    EXPECT_EQ(pieces[i]->color, coloured ? engine::Color(1, 1, 1, 1) : Menu::COLOR_GRAY_ROOM_PIECE);
    EXPECT_EQ(pieces[i]->material->getFloat("_Desaturation"), coloured ? 0.0f : 1.0f);
  }

  // Nothing to show: the card face stays empty.
  m->showInteractionDialog(MenuUIItem{}, DialogAction::None, false);
  for (const engine::Component* part :
       {static_cast<const engine::Component*>(D::SafeArea_InteractionDialog_Front_Text.get()),
        static_cast<const engine::Component*>(D::SafeArea_InteractionDialog_Front_ItemImage.get()),
        static_cast<const engine::Component*>(D::SafeArea_InteractionDialog_Front_RawImage.get()),
        static_cast<const engine::Component*>(D::SafeArea_InteractionDialog_Front_CardImage.get()),
        static_cast<const engine::Component*>(D::SafeArea_InteractionDialog_Front_RoomParts.get())}) {
    EXPECT_FALSE(dialogPartShown(part));
  }
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog.get()));
}

// Closing the first win's dialog hands its reward to the reveal as a set of its own and clears
// it; the level-up strip goes with the dialog.
TEST_F(MenuDialogsTest, ClosingTheInfoDialogRevealsAWaitingFirstWin) {
  Menu* m = open();
  m->firstWinOfTheDayAward = std::make_shared<ItemRewards>();
  m->firstWinOfTheDayAward->gemsGiven = 7;
  m->lootBoxRevelation.lootboxIndex = 2;
  m->showInfoDialog("First win", testSprite());
  D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim->gameObject()->setActive(true);
  frames(13);
  m->closeInfoDialog();
  EXPECT_EQ(m->lootBoxRevelation.lootboxIndex, -1);
  EXPECT_FALSE(m->firstWinOfTheDayAward);
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog_Elements_PowerupLevelupAnim.get()));
}

// A close during the panel's own opening ends it as a finished close: the end of the opening does
// not show the panel again. A close while another panel animates closes at once and leaves that
// animation be.
TEST_F(MenuDialogsTest, AClosingDuringTheOpeningEndsItAsAFinishedClose) {
  Menu* m = open();
  m->showInteractionDialog(MenuUIItem{}, DialogAction::None, false);
  m->dialogItem = MenuUIItem{};
  frames(2);
  m->checkOSNotification = true;
  m->closeInteractionDialog();
  EXPECT_FALSE(m->dialogItem);
  EXPECT_FALSE(m->mainMenu.windowScaleTween);
  EXPECT_FALSE(m->checkOSNotification);
  frames(15);
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InteractionDialog.get()));
  EXPECT_FALSE(dialogPartShown(D::Blur.get()));
  EXPECT_FALSE(dialogPartShown(D::root.get()));

  m->showInfoDialog("Info", "text");
  frames(13);
  m->showInteractionDialog(MenuUIItem{}, DialogAction::None, false);
  m->closeInfoDialog();
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog.get()));
  EXPECT_EQ(D::SafeArea_InfoDialog->transform()->localScale(), engine::Vector3(0, 0, 0));
  ASSERT_TRUE(m->mainMenu.windowScaleTween);
  frames(13);
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InteractionDialog.get()));
  EXPECT_TRUE(dialogPartShown(D::root.get()));
}

TEST_F(MenuDialogsTest, TheSpinnerShowsOverAGreyOverlayAndGoesWithIt) {
  Menu* m = open();
  m->showLoadingSpinner();
  EXPECT_TRUE(dialogPartShown(FrontUI::root.get()));
  EXPECT_TRUE(dialogPartShown(FrontUI::Spinner.get()));
  EXPECT_TRUE(dialogPartShown(FrontUI::BlackOverlay.get()));
  EXPECT_EQ(FrontUI::BlackOverlay->color, Menu::BLUR_END);
  m->hideLoadingSpinner();
  EXPECT_FALSE(dialogPartShown(FrontUI::root.get()));
  EXPECT_FALSE(dialogPartShown(FrontUI::Spinner.get()));
  EXPECT_FALSE(dialogPartShown(FrontUI::BlackOverlay.get()));
  EXPECT_EQ(FrontUI::BlackOverlay->color, engine::Color(0, 0, 0, 0));
}

class MenuBattleDialogsTest : public testing_support::MenuSceneTest {
 protected:
  static void frames(int n) {
    for (int i = 0; i < n; ++i) engine::Host::step();
  }
  void back() {
    pressBack();
    engine::Host::step();
    releaseBack();
    frames(15);
  }
  void press(engine::Button* button) {
    click(button);
    frames(15);
  }
};

// A match's first win of the day and a new season: both dialogs show at the start. The first
// win's dialog cannot be closed by back, the blur or its close button; its "claim" reveals the
// reward, handed over once.
TEST_F(MenuBattleDialogsTest, TheFirstWinOfTheDayShowsAtTheStartAndClosesOnlyByClaim) {
  ItemRewards award;
  award.gemsGiven = 12;
  MatchEnd::matchEndParams.firstWinOfTheDayAward = award;
  PlayerData::instance->newSeason = true;
  Menu* m = start();
  EXPECT_FALSE(MatchEnd::matchEndParams.firstWinOfTheDayAward);
  ASSERT_TRUE(m->firstWinOfTheDayAward);
  EXPECT_EQ(m->firstWinOfTheDayAward->gemsGiven, 12);
  EXPECT_TRUE(dialogPartShown(FrontUI::SafeArea_SeasonDialog.get()));
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InfoDialog.get()));
  EXPECT_EQ(D::SafeArea_InfoDialog_Title->text, Localization::lookupInDictionary("firstWinOfTheDay"));
  EXPECT_EQ(D::SafeArea_InfoDialog_Elements_Image->sprite, m->graphicsLib->chestsOpen[3].image);
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InfoDialog_Elements_Image.get()));
  EXPECT_FALSE(D::SafeArea_InfoDialog->raycastTarget);
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Icon.get()));
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog_CloseButton.get()));
  EXPECT_EQ(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Text->text, "Claim");
  endFade();

  back();  // the season's notice, on the front layer, goes first
  EXPECT_FALSE(dialogPartShown(FrontUI::SafeArea_SeasonDialog.get()));
  back();
  press(D::Blur.get());
  press(D::SafeArea_InfoDialog_CloseButton.get());
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InfoDialog.get()));
  ASSERT_TRUE(m->firstWinOfTheDayAward);

  m->lootBoxRevelation.lootboxIndex = 4;
  press(D::SafeArea_InfoDialog_Layout_ActionButton.get());
  EXPECT_FALSE(m->firstWinOfTheDayAward);
  EXPECT_EQ(m->lootBoxRevelation.lootboxIndex, -1);
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog.get()));
  EXPECT_FALSE(dialogPartShown(D::root.get()));
}

// The sign-out question over the settings: the blur closes the question, and the dialogs' canvas
// with it; the next press closes the settings, but not while a window still animates. The name
// change comes before every other dialog.
TEST_F(MenuBattleDialogsTest, TheTabsDialogsCloseOneAtATimeInTheirOrder) {
  Menu* m = start();
  endFade();
  D::root->gameObject()->setActive(true);
  D::SafeArea_Settings->gameObject()->setActive(true);
  m->battleTab.signOutdialog = true;
  m->showInfoDialog("Sign out?", "text");
  EXPECT_EQ(D::SafeArea_InfoDialog_Layout_ActionButton_Layout_Text->text, Localization::lookupInDictionary("yes"));
  frames(15);
  press(D::Blur.get());
  EXPECT_FALSE(m->battleTab.signOutdialog);
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog.get()));
  EXPECT_FALSE(dialogPartShown(D::root.get()));
  EXPECT_TRUE(dialogPartShown(D::SafeArea_Settings.get()));

  // A window animating: the settings stay.
  m->showInfoDialog("Info", "text");
  click(D::SafeArea_Settings_Background_CloseButton.get());
  engine::Host::step();
  ASSERT_TRUE(m->mainMenu.windowScaleTween);
  EXPECT_EQ(m->mainMenu.windowScaleTween->transform.get(), D::SafeArea_InfoDialog->transform());
  frames(15);
  press(D::SafeArea_Settings_Background_CloseButton.get());
  EXPECT_FALSE(dialogPartShown(D::SafeArea_Settings.get()));

  // The name change first, then the info dialog.
  m->showInfoDialog("Info", "text");
  D::SafeArea_ChangeNameDialog->gameObject()->setActive(true);
  D::SafeArea_ChangeNameDialog->transform()->setLocalScale(engine::Vector3(1, 1, 1));
  frames(15);
  back();
  EXPECT_FALSE(dialogPartShown(D::SafeArea_ChangeNameDialog.get()));
  EXPECT_TRUE(dialogPartShown(D::SafeArea_InfoDialog.get()));
  back();
  EXPECT_FALSE(dialogPartShown(D::SafeArea_InfoDialog.get()));
  EXPECT_EQ(m->activeTab.value, MenuTab::Battle);
}

}  // namespace
