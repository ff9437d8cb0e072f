// The chest dialog in the menu scene: the drop figures and guaranteed cards a chest kind's drop
// values give, the action button by action (cost, opening time, vault texts, the colours of what
// the player can afford), the video button's text, a kind the server did not list, and closing
// with and without the animation.
#include <gtest/gtest.h>

#include <string>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/menu_harness.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/guaranteed_element_prefab_ui.h"

namespace {

using D = DialogsUI;
constexpr int64_t SEC = engine::Time::kTicksPerSecond;

// A null component counts as not shown, so a part the scene lacks reads the same as a hidden one.
// Only the object's own active flag is read, not its parents', which is why a test that needs the
// whole dialog on screen also checks the root.
bool shown(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }
std::string text(const engine::Ref<engine::Text>& label) { return label ? label->text : "<none>"; }

// Each test calls open() first, then dropRates(), then shows the dialog, because the dialog takes
// its figures from the chest kind that open() puts into the services.
class MenuChestDialogTest : public testing_support::MenuSceneTest {
 protected:
  Menu* open() {
    Menu* m = start();
    Services& services = *Services::instance;
    LootboxConfig kind;
    kind.rarity = 1;
    kind.name = "Silver";
    // In minutes: 90 is what the button later shows as "01h : 30m".
    kind.openingTime = 90;
    kind.goldReward = {80, 160};
    services.lootboxConfigs = {kind};
    // Skipping costs 6 gems for each started block of 10 minutes.
    services.config.skipTimerCost = {10, 6};
    services.config.adWatchTimerSkipReward = 30.0f;
    Services::serverTimeDelta = 0;
    // With the server difference at zero and the clock at a fixed moment, a chest's end computed
    // from utcNowTicks() is also its end by the server's time.
    engine::Time::setUtcNowTicks(engine::Time::kUnixEpochTicks + 1'800'000'000LL * SEC);
    return m;
  }
  // Writes into the kind that open() listed, so it has to come after it. Puzzle values go first
  // and cosmetic values second, each list running from the lowest tier to the highest.
  static void dropRates(std::vector<float> puzzle, std::vector<float> cosmetic) {
    Services::instance->lootboxConfigs[0].dropRates = {std::move(puzzle), std::move(cosmetic)};
  }
  // The tests pass -1 for a locked chest whose timer has not started, and a tick count ahead of
  // the clock for a running one. The default rarity 1 is the kind open() lists; another number
  // gives an unlisted kind.
  static PlayerDataLootbox chest(int64_t timeTicks, int rarity = 1) {
    PlayerDataLootbox box;
    box.rarity = rarity;
    box.timeTicks = timeTicks;
    return box;
  }
  static engine::Text* actionText() { return D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Text.get(); }
  // Both the fill and the outline have to match. This is not the opposite of
  // unaffordableColours(): a text with one colour of each pair fails both, so a half-changed
  // button is caught.
  static bool affordableColours(const Menu& m) {
    return actionText()->color == m.graphicsLib->enoughCurrencyTextColor &&
           actionText()->outlineColor == m.graphicsLib->enoughCurrencyTextOutlineColor;
  }
  static bool unaffordableColours(const Menu& m) {
    return actionText()->color == m.graphicsLib->notEnoughCurrencyTextColor &&
           actionText()->outlineColor == m.graphicsLib->notEnoughCurrencyTextOutlineColor;
  }
};

// All values below 1: no card is guaranteed, every row says "1?" or "0" and the chances.
TEST_F(MenuChestDialogTest, DropValuesBelowOneGuaranteeNothingAndShowTheirChances) {
  Menu* m = open();
  // The last value of each list belongs to the top row: puzzle 0.0 is Right0, 0.3 is Right1 and
  // 0.5 is Right2, while cosmetic 0.05 is Left0.
  dropRates({0.5f, 0.3f, 0.0f}, {0.0f, 0.0f, 0.05f});
  // The bar's width is worked out from its anchored x, so the test sets that to a known distance
  // before the dialog opens.
  D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight1_Mask_FillBar->rectTransform()->setAnchoredPosition({-200, 0});
  m->showLootBoxDialog(chest(-1), DialogAction::UnlockInTime, -1, false);

  EXPECT_TRUE(shown(D::SafeArea_LootBoxDialog.get()));
  EXPECT_TRUE(shown(D::root.get()));
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Title), "Silver chest");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_ButtonInfo_Text), "Stats");
  // The range shown is 0.8 of the configured reward: 80 gives 64 and 160 gives 128.
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Gold_Text), "64-128");
  EXPECT_EQ(D::SafeArea_LootBoxDialog_LootBoxImage->sprite, m->graphicsLib->chestsClose[1].image);
  // Rows from the highest tier down: (row text, chance text or none).
  struct Row {
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> chance;
    const char* shownText;
    const char* shownChance;
  };
  const Row rows[] = {
      {D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight0_Text,
       D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight0_Text, "0", nullptr},
      {D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight1_Text,
       D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight1_Text, "1?", "30%"},
      {D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight2_Text,
       D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight2_Text, "1?", "50%"},
      {D::SafeArea_LootBoxDialog_Info_LootBox_InfoLeftSide_InfoLeft0_Text,
       D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft0_Text, "1?", "5%"},
      {D::SafeArea_LootBoxDialog_Info_LootBox_InfoLeftSide_InfoLeft1_Text,
       D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft1_Text, "0", nullptr},
      {D::SafeArea_LootBoxDialog_Info_LootBox_InfoLeftSide_InfoLeft2_Text,
       D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft2_Text, "0", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shownText);
    EXPECT_TRUE(shown(row.text.get()));
    EXPECT_EQ(text(row.text), row.shownText);
    // The chance label shows only for a value between 0 and 1; a row that says "0" hides it.
    EXPECT_EQ(shown(row.chance.get()), row.shownChance != nullptr);
    if (row.shownChance) {
      EXPECT_EQ(text(row.chance), row.shownChance);
    }
  }
  // The bar of a 30 % chance: 1.3 times its anchored distance.
  EXPECT_FLOAT_EQ(D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight1_Mask_FillBar->rectTransform()->sizeDelta().x,
                  260.0f);
  // Chances do not add up to a card: the puzzle values sum to 0.8, yet the counter stays at "-"
  // because no single value reaches 1.
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Puzzles_Counter), "-");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Customise_Counter), "-");
  EXPECT_FALSE(shown(D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow.get()));
  EXPECT_FALSE(shown(D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedListSplitterPrefab.get()));
  // Starting the timer: the opening time with its zero parts dropped, no timer row, no video.
  EXPECT_EQ(actionText()->text, "01h : 30m");
  EXPECT_TRUE(affordableColours(*m));
  EXPECT_FALSE(shown(D::SafeArea_LootBoxDialog_LootBoxTimer.get()));
  EXPECT_FALSE(shown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get()));
  EXPECT_FALSE(shown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon.get()));
}

// Two epic cosmetics and one rare: the epic cards, the splitter after them, the rare card; the
// ticking chest's skip for its time left, with the video that takes 30 minutes off.
TEST_F(MenuChestDialogTest, GuaranteedCardsPutEpicsBeforeTheSplitterAndTheSkipCostsTheTimeLeft) {
  Menu* m = open();
  // The cosmetic values run from the lowest tier up, so the last one, 2.0, gives the two epic
  // cards and the middle one the rare card. The lowest tier's 1.0 gets no card of its own but
  // still counts in the total.
  dropRates({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f});
  // The extra second matters: 30 minutes exactly would be three blocks and 18 gems, while 1801
  // seconds start a fourth block and cost 24.
  const PlayerDataLootbox ticking = chest(engine::Time::utcNowTicks() + (30 * 60 + 1) * SEC);
  m->battleTab.selectedLootBox = ticking;
  PlayerData::instance->gems = 23;
  // The cost is passed as -1, so the figure on the button comes from the chest's time left. No
  // frame is stepped after the end time was set, so the timer row can be compared to the second.
  m->showLootBoxDialog(ticking, DialogAction::BuyWithGems, -1, true);

  const auto& elements = D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab_List;
  EXPECT_TRUE(shown(D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow.get()));
  const std::shared_ptr<engine::Sprite> pictures[] = {m->graphicsLib->customiseIcons[1], m->graphicsLib->customiseIcons[1],
                                                      m->graphicsLib->customiseIcons[0]};
  const char* words[] = {"Epic", "Epic", "Rare"};
  for (std::size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(elements[i]);
    // The card objects are a fixed list that the dialog fills from the front; those past the third
    // have to be hidden, or cards of an earlier chest would stay in view.
    EXPECT_EQ(shown(elements[i].get()), i < 3);
    if (i >= 3) continue;
    auto* card = elements[i]->gameObject()->getComponent<GuaranteedElementPrefabUI>();
    ASSERT_TRUE(card && card->Image && card->Text);
    EXPECT_EQ(card->Image->sprite, pictures[i]);
    EXPECT_EQ(card->Text->text, words[i]);
  }
  engine::RectTransform* splitter = D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedListSplitterPrefab.get();
  EXPECT_TRUE(shown(splitter));
  // The two epic cards hold places 0 and 1, so place 2 puts the splitter straight after them.
  EXPECT_EQ(splitter->getSiblingIndex(), 2);
  // All three tiers are counted, 1 + 1 + 2 = 4, which is one more than the cards in the row.
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Customise_Counter), "X4");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Puzzles_Counter), "-");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Info_LootBox_InfoLeftSide_InfoLeft0_Text), "2");

  EXPECT_TRUE(shown(D::SafeArea_LootBoxDialog_LootBoxTimer.get()));
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_LootBoxTimer_Text), "30m : 01s");
  EXPECT_EQ(actionText()->text, "24");
  EXPECT_TRUE(shown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Gems.get()));
  EXPECT_TRUE(unaffordableColours(*m)) << "23 gems for 24";
  EXPECT_TRUE(shown(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get()));
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2_Layout_Text), "-30m");
}

TEST_F(MenuChestDialogTest, TheActionButtonSaysWhatItDoesAndWhetherThePlayerCanAffordIt) {
  Menu* m = open();
  dropRates({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  PlayerData::instance->gems = 10;
  struct Case {
    DialogAction action;
    int cost;
    const char* text;
    bool affordable;
  };
  // The order matters, since all cases use one dialog: the last expects the text the case before
  // it left behind, but with the colours back to the affordable ones. The two gem cases sit on
  // either side of the limit, 10 gems paying for 10 but not for 11.
  const Case cases[] = {
      {DialogAction::BuyWithGems, 10, "10", true},
      {DialogAction::BuyWithGems, 11, "11", false},
      {DialogAction::VaultCollect, -1, "Collect", true},
      {DialogAction::VaultInsufficientLevel, -1, "Level too low", false},
      {DialogAction::None, -1, "Level too low", true},  // left as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m->showLootBoxDialog(chest(-1), c.action, c.cost, false);
    EXPECT_EQ(actionText()->text, c.text);
    // Picks the check by the expected result, so the unaffordable cases must show that exact
    // colour pair and not merely differ from the affordable one.
    EXPECT_EQ(c.affordable ? affordableColours(*m) : unaffordableColours(*m), true);
  }
}

// A kind the server did not list is named by its number and shows nothing it cannot know.
TEST_F(MenuChestDialogTest, AnUnlistedKindShowsZeroFiguresAndItsNumber) {
  Menu* m = open();
  // Drops what the menu logged while starting, so the messages found below come from this dialog.
  log.clear();
  m->showLootBoxDialog(chest(-1, 7), DialogAction::UnlockInTime, -1, false);
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Title), "7 chest");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Gold_Text), "0-0");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight0_Text), "0");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Info_LootBox_InfoLeftSide_InfoLeft2_Text), "0");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Puzzles_Counter), "-");
  // Without a configuration the opening time is zero, and the button still gets a text.
  EXPECT_EQ(actionText()->text, "0s");
  EXPECT_TRUE(log.contains("No chest configuration for rarity 7", engine::LogLevel::Warning));
  EXPECT_TRUE(log.contains("No chest picture for rarity 7", engine::LogLevel::Error));
  // A listed kind with a short drop list fills the rows it lacks with 0.
  dropRates({2.0f}, {});
  log.clear();
  m->showLootBoxDialog(chest(-1), DialogAction::UnlockInTime, -1, false);
  // The list's last value goes to the top row, so a single value of 2 lands in Right0 and the rows
  // below it get "0".
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight0_Text), "2");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight1_Text), "0");
  EXPECT_EQ(text(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Puzzles_Counter), "X2");
  EXPECT_TRUE(log.contains("Chest drop list \"puzzle\" has 1 values", engine::LogLevel::Warning));
}

TEST_F(MenuChestDialogTest, ClosingAnimatesOnlyWhenAskedAndNoWindowAnimates) {
  Menu* m = open();
  dropRates({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  engine::Image* panel = D::SafeArea_LootBoxDialog.get();
  struct Case {
    const char* name;
    bool tweenWindow;
    bool openingEnded;  // else the opening's scale animation still runs
    bool animated;
  };
  // The third case asks for the animation but closes while the opening's is still running, so the
  // panel has to vanish at once.
  for (const Case& c : {Case{"asked", true, true, true}, Case{"not asked", false, true, false},
                        Case{"while the opening animates", true, false, false}}) {
    SCOPED_TRACE(c.name);
    m->battleTab.selectedLootBox = chest(-1);
    m->showLootBoxDialog(chest(-1), DialogAction::UnlockInTime, -1, false);
    engine::Host::step();
    EXPECT_TRUE(shown(D::Blur.get())) << "the blur comes on with the dialog";
    if (c.openingEnded) engine::Host::step(30);
    // Makes sure the case is really in the state it names: a null tween means the opening has
    // finished, and one frame after showing it must still be running.
    ASSERT_EQ(m->mainMenu.windowScaleTween == nullptr, c.openingEnded);
    m->closeLootBoxDialog(true, c.tweenWindow);
    // The selection is dropped at once, even while the panel is still animating out.
    EXPECT_FALSE(m->battleTab.selectedLootBox);
    EXPECT_EQ(shown(panel), c.animated);
    // However it was closed, the panel, blur and root all end up hidden, which also gives the next
    // case a closed dialog to start from.
    engine::Host::step(30);
    EXPECT_FALSE(shown(panel));
    EXPECT_FALSE(shown(D::Blur.get()));
    EXPECT_FALSE(shown(D::root.get()));
  }
}

// The menu's own road: a started timer's result rebinds the slots and closes the open dialog.
TEST_F(MenuChestDialogTest, AStartedTimersResultClosesTheDialog) {
  Menu* m = open();
  endFade();
  dropRates({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  PlayerDataLootbox started = chest(-1);
  m->battleTab.lootBoxes.push_back({started, nullptr});
  m->battleTab.selectedLootBox = started;
  m->showLootBoxDialog(started, DialogAction::UnlockInTime, -1, false);
  // Lets the opening animation end first; a close during it would skip the closing animation
  // expected below.
  engine::Host::step(30);
  started.timeTicks = engine::Time::utcNowTicks() + 3600 * SEC;
  // The player data gets the running timer before the result is delivered, because the menu
  // rebinds its slots from this list when it handles the result.
  PlayerData::instance->lootboxes = {started};
  putRequest(RequestJob::LootboxStartTimer, RequestResult::Succeded);
  engine::Host::step();
  EXPECT_FALSE(m->battleTab.selectedLootBox);
  // The slot now has an end one hour ahead, so the rebinding finds slot 0 ticking.
  EXPECT_EQ(m->battleTab.tickingLootBoxId, 0);
  EXPECT_EQ(m->battleTab.lootBoxes[0].data.timeTicks, started.timeTicks);
  ASSERT_TRUE(m->mainMenu.windowScaleTween) << "it closes animated";
  engine::Host::step(30);
  EXPECT_FALSE(shown(D::SafeArea_LootBoxDialog.get()));
  EXPECT_FALSE(shown(D::root.get()));
}

// The battle tab's own tap reads its slots and its ticking one; a slot it lacks does nothing.
TEST_F(MenuChestDialogTest, ATapOnTheBattleTabReadsItsSlots) {
  Menu* m = open();
  // Slot 0 ticks and slot 1 is locked. The views are null, as the tap's decision needs only the
  // chest data.
  m->battleTab.lootBoxes = {{chest(engine::Time::utcNowTicks() + 60 * SEC), nullptr}, {chest(-1), nullptr}};
  m->battleTab.tickingLootBoxId = 0;
  m->hasTutorialLootbox = false;
  EXPECT_TRUE(m->lootBoxTapAction(0).showReduceTimeButton);
  EXPECT_EQ(m->lootBoxTapAction(1).action, DialogAction::BuyWithGems);
  // The indexes just outside the two slots, one below the first and one past the last.
  for (int slot : {-1, 2}) {
    const Menu::LootBoxTap tap = m->lootBoxTapAction(slot);
    EXPECT_FALSE(tap.openAtOnce || tap.opensDialog) << slot;
    EXPECT_EQ(tap.action, DialogAction::None) << slot;
  }
}

}  // namespace
