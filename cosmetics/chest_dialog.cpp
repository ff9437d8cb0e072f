// The chest dialog: a chest kind's name, picture, gold range and drop figures, the timer of the
// selected chest, and the one action that fits (open now for gems, start the timer, a vault
// claim), with the video button that cuts a running timer. The drop figures come from the
// server: a kind it did not list, or a drop list shorter than the dialog's three rows, shows its
// missing figures as 0 (warned), and no list is read out of its range.
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "cosmetics/chest_panel.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/effects/ui_blur.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "ui/screens/dialogs_ui.h"

namespace {

// Fills the widgets that DialogsUI binds with one chest's figures, opens the dialog over the menu
// and closes it again. Small helpers gather those widgets into row and card arrays that
// chest_panel fills by index. The same objects serve one opening after another, so the button's
// icons are switched off before the action turns its own on, and the panel starts to grow only
// after its content is written. Both methods share battleTab.selectedLootBox: it must be set
// before showing for the timer to appear, and closing empties it.
constexpr int kBlurPasses = 8;

using D = DialogsUI;

// Takes the common base class, so images, texts, buttons and transforms can all be passed; a null
// one is skipped, which lets the callers go without checks of their own.
void showChestPart(engine::Component* component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

void setChestText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

// A float in its shortest form that reads back the same ("30", "2.5").
std::string shortestNumber(float value) {
  // The shortest form of a float takes at most 15 characters, as in "-1.1754944e-38", so 32 cannot
  // run out and the error code needs no check. to_chars writes no terminating zero, hence the
  // string is built from the two pointers.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The same test by which lootboxOpeningTime halves the time, so the speed-up icon and the halved
// figure go together. A speed-up that ends at this very tick counts as over, and without player
// data none runs.
bool speedupRuns() { return PlayerData::instance && Menu::ticksUntilServerMoment(PlayerData::instance->speedupTicks) > 0; }

chest_panel::DropRowViews puzzleRowViews() {
  // Puzzle pieces use the right-hand column. fillDropRows pairs the three arrays by index and puts
  // the highest tier at index 0, so a row's text, percentage and bar must stand at the same place
  // in each.
  return {{D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight0_Text.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight1_Text.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_InfoRightSide_InfoRight2_Text.get()},
          {D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight0_Text.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight1_Text.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight2_Text.get()},
          {D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight0_Mask_FillBar.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight1_Mask_FillBar.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaRight2_Mask_FillBar.get()}};
}

// The left-hand column, in the same row order as the puzzle rows. The pointers own nothing and
// serve only for the fillDropRows call they are passed to.
chest_panel::DropRowViews cosmeticRowViews() {
  return {{D::SafeArea_LootBoxDialog_Info_LootBox_InfoLeftSide_InfoLeft0_Text.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_InfoLeftSide_InfoLeft1_Text.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_InfoLeftSide_InfoLeft2_Text.get()},
          {D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft0_Text.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft1_Text.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft2_Text.get()},
          {D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft0_Mask_FillBar.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft1_Mask_FillBar.get(),
           D::SafeArea_LootBoxDialog_Info_LootBox_Stat_FillAreaLeft2_Mask_FillBar.get()}};
}

// Slot i here must be the picture of the card at slot i in cardTexts and in the element list,
// because the row builder addresses the three with one index. The length has to equal
// kGuaranteedCards, or the assignment in guaranteedViews does not compile.
std::array<engine::Image*, 10> cardImages() {
  return {D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab0_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab1_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab2_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab3_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab4_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab5_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab6_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab7_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab8_Image.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab9_Image.get()};
}
std::array<engine::Text*, 10> cardTexts() {
  return {D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab0_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab1_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab2_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab3_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab4_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab5_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab6_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab7_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab8_Text.get(),
          D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab9_Text.get()};
}

// The guaranteed cards as the screen binds them: a card's own binding wakes only once the dialog
// has first been shown.
chest_panel::GuaranteedViews guaranteedViews() {
  chest_panel::GuaranteedViews views;
  views.row = D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow.get();
  const auto& elements = D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedElementPrefab_List;
  // Bounded by both sizes: a longer list is cut at ten cards, and a shorter one leaves null
  // elements, which the row builder skips when it shows or hides cards.
  for (std::size_t i = 0; i < elements.size() && i < views.elements.size(); ++i) views.elements[i] = elements[i].get();
  views.images = cardImages();
  views.texts = cardTexts();
  views.splitter = D::SafeArea_LootBoxDialog_Front_LootBoxContent_GuaranteedRow_LayoutGroup_GuaranteedListSplitterPrefab.get();
  return views;
}

}  // namespace

// Writes the content from top to bottom, then the one button that depends on the action, then
// opens the panel. A cost of -1 asks for the gem price to be worked out here; another value is
// shown as given. Without a panel it returns before anything is changed.
void Menu::showLootBoxDialog(const PlayerDataLootbox& lootBoxData, DialogAction action, int cost,
                             bool showReduceTimeButton) {
  engine::Image* panel = D::SafeArea_LootBoxDialog.get();
  if (!panel) return;
  const FinalMenuGraphicLib* graphics = graphicsLib.get();
  // 1.-2. The kind's name; a kind the server did not list is named by its number.
  const LootboxConfig* config = lootboxConfigOf(lootBoxData.rarity);
  // From here on `shown` stands in for a kind that was not found, so the gold and drop steps need
  // no null check. The title still gets the pointer itself, since it has to tell a listed kind
  // from an unlisted one.
  if (!config) engine::logWarning("No chest configuration for rarity " + std::to_string(lootBoxData.rarity));
  const LootboxConfig shown = config ? *config : LootboxConfig{};
  setChestText(D::SafeArea_LootBoxDialog_Title.get(), chest_panel::chestTitle(config, lootBoxData.rarity));
  setChestText(D::SafeArea_LootBoxDialog_ButtonInfo_Text.get(), Localization::lookupInDictionary("stats"));
  // 3. The selected chest's timer, while it runs; starting a timer shows the opening time below.
  const bool timerShown = battleTab.selectedLootBox && battleTab.selectedLootBox->timeTicks != -1;
  // Hidden when no chest is selected or the selected one carries -1 as its time. The test looks at
  // the selection, not at lootBoxData, so a chest shown without being selected has no timer.
  showChestPart(D::SafeArea_LootBoxDialog_LootBoxTimer.get(), timerShown);
  if (timerShown && action != DialogAction::UnlockInTime) {
    setChestText(D::SafeArea_LootBoxDialog_LootBoxTimer_Text.get(),
            getTimeFormatted(ticksUntilServerMoment(battleTab.selectedLootBox->timeTicks), false));
  }
  // 4. The picture and the gold.
  if (engine::Image* image = D::SafeArea_LootBoxDialog_LootBoxImage.get(); image && graphics) {
    // An unknown rarity yields a null sprite, which is assigned all the same, so the picture of
    // the chest shown before does not stay. Without the graphics library the image is left as it
    // was.
    image->sprite = chest_panel::closedChestPicture(graphics, lootBoxData.rarity);
  }
  showChestPart(D::SafeArea_LootBoxDialog_Front_LootBoxContent.get(), true);
  // The range already includes the player's bonus: with four combined rooms the multiplier is 1.2,
  // so a kind that gives 100 to 200 gold reads "120-240".
  const auto [goldMin, goldMax] = adjustedLootboxGoldRange(shown);
  setChestText(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Gold_Text.get(),
          std::to_string(goldMin) + "-" + std::to_string(goldMax));
  // 5.-7. The drop figures and the two counters.
  const chest_panel::DropTotals puzzles = chest_panel::fillDropRows(shown.dropRates.puzzle, puzzleRowViews(), "puzzle");
  // Both lists are filled before the guaranteed cards, because that row is dealt from the totals
  // returned here.
  const chest_panel::DropTotals cosmetics =
      chest_panel::fillDropRows(shown.dropRates.cosmetic, cosmeticRowViews(), "cosmetic");
  // The counter holds whole cards only: figures of 2.5, 0.25 and 0 add up to 2 and show "X2",
  // while the fractions appear in the rows as percentages.
  setChestText(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Puzzles_Counter.get(),
               chest_panel::counterText(puzzles.total));
  setChestText(D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Customise_Counter.get(),
               chest_panel::counterText(cosmetics.total));
  // 8. The guaranteed cards.
  chest_panel::fillGuaranteedRow(guaranteedViews(), graphics, cosmetics, puzzles);
  // 9. The buttons' common state.
  showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon.get(), false);
  // The icons are switched off first because the button is reused and the switch below only turns
  // on those its action needs; a gem icon from an earlier chest would otherwise stay.
  showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Gems.get(), false);
  showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Coins.get(), false);
  showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Speedup.get(), false);
  showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2.get(), showReduceTimeButton);
  const float adMinutes = Services::instance ? Services::instance->config.adWatchTimerSkipReward : 0.0f;
  // A reward of 30 reads "-30m" and one of 2.5 reads "-2.5m"; before the services exist it is
  // "-0m". The text is written even while the button is hidden.
  setChestText(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton2_Layout_Text.get(), "-" + shortestNumber(adMinutes) + "m");
  // Asked once and kept, so that the timer's icon and the action button's icon cannot disagree if
  // the speed-up ends in between.
  const bool speedup = speedupRuns();
  showChestPart(D::SafeArea_LootBoxDialog_LootBoxTimer_SpeedupIcon.get(), speedup);
  // A background on the default material has no desaturation to clear.
  if (engine::Image* background = D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Bg.get();
      background && background->material) {
    background->material->setFloat("_Desaturation", 0.0f);
  }
  // 10. The action.
  engine::Text* actionText = D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Text.get();
  // Only the two cases that can refuse the player clear this; it picks the text colours after the
  // switch and does not block the button here.
  bool affordable = true;
  switch (action) {
    case DialogAction::BuyWithGems: {
      showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon.get(), true);
      showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Gems.get(), true);
      // The selected chest is preferred, as its running timer sets the price. With 61 minutes left
      // and blocks of 10 minutes at 2 gems, 6.1 blocks round up to 7 and the button reads "14".
      // Once the end has passed the price is 0 or less.
      if (cost == -1) cost = skipLootboxTimerCost(battleTab.selectedLootBox.value_or(lootBoxData));
      setChestText(actionText, std::to_string(cost));
      // Having exactly the price is enough; without player data the price is shown as not
      // affordable.
      affordable = PlayerData::instance && PlayerData::instance->gems >= cost;
      break;
    }
    case DialogAction::UnlockInTime:
      showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon.get(), speedup);
      showChestPart(D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout_Icon_Speedup.get(), speedup);
      // The seconds are widened to 64 bits before they become ticks, so the product is not
      // reckoned in int. A kind of 180 minutes gives 10800 seconds, or 5400 while a speed-up runs.
      setChestText(actionText,
              getTimeFormatted(int64_t{lootboxOpeningTime(lootBoxData)} * engine::Time::kTicksPerSecond, true));
      break;
    case DialogAction::VaultCollect:
      setChestText(actionText, Localization::lookupInDictionary("collect"));
      break;
    case DialogAction::VaultInsufficientLevel:
      setChestText(actionText, Localization::lookupInDictionary("vaultInsufficientLevel"));
      // Borrows the colours of an unaffordable price to mark the refusal, though no currency is
      // involved.
      affordable = false;
      break;
    default:
      break;
  }
  // Both colours are written in either case, so an unaffordable chest does not leave its colours
  // on the next one.
  if (actionText && graphics) {
    actionText->color = affordable ? graphics->enoughCurrencyTextColor : graphics->notEnoughCurrencyTextColor;
    actionText->outlineColor =
        affordable ? graphics->enoughCurrencyTextOutlineColor : graphics->notEnoughCurrencyTextOutlineColor;
  }
  // 11. Opening: the panel grows from nothing over the blurred menu.
  panel->transform()->setLocalScale(engine::Vector3(0, 0, 0));
  // Activated only after the scale is zero, so the panel is not seen at full size before its
  // opening animation takes over.
  panel->gameObject()->setActive(true);
  showChestPart(D::root.get(), true);
  if (engine::Button* blur = D::Blur.get()) {
    // The blur object is switched off before the grab starts, and the routine runs on the menu,
    // not on that inactive object.
    blur->gameObject()->setActive(false);
    engine::startRoutine(*this, UIBlur::grab(blur->gameObject(), kBlurPasses));
  }
  // The gold row's transform goes along to the opening animation, or null when the row is not
  // bound.
  engine::RectTransform* gold = D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Gold.get()
                                    ? D::SafeArea_LootBoxDialog_Front_LootBoxContent_FirstRow_Gold->rectTransform()
                                    : nullptr;
  tweenDialogOpening(panel->rectTransform(), D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton_Layout.get(), gold);
}

// The closing animation hides the panel, the blur and the dialogs' canvas at its end (the
// menu's tween step); while a window animates, or when asked, they go at once. The panel's own
// opening animation then stops with it, or its end would show the panel again. The interaction
// dialog's item goes with it.
void Menu::closeLootBoxDialog(bool /*tweenBlur*/, bool tweenWindow) {
  if (engine::Image* panel = D::SafeArea_LootBoxDialog.get()) {
    // A closing animation starts only when no window is animating, since the menu keeps a single
    // window tween at a time.
    if (tweenWindow && !mainMenu.windowScaleTween) {
      tweenDialogClosing(panel->rectTransform());
    } else {
      // The tween is dropped only if it moves this very panel; one that belongs to another window
      // must run on. Its three fields are cleared together so that no half of it remains.
      if (mainMenu.windowScaleTween && mainMenu.windowScaleTween->transform.get() == panel->transform()) {
        mainMenu.windowScaleTween = nullptr;
        mainMenu.windowAlphaTween = nullptr;
        mainMenu.windowTweeningRectTransform = nullptr;
      }
      // Leaves the panel at zero scale and inactive, the state from which the next opening starts.
      panel->transform()->setLocalScale(engine::Vector3(0, 0, 0));
      panel->gameObject()->setActive(false);
      showChestPart(D::Blur.get(), false);
      showChestPart(D::root.get(), false);
    }
  }
  // Done even without a panel, and without waiting for the closing animation. A selection left
  // behind would give the next chest shown this one's timer and gem price.
  battleTab.selectedLootBox.reset();
  dialogItem.reset();
}
