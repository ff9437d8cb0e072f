// The stacked dialog's chest panel: a chest kind's title, closed picture, gold range, drop
// figures with their two counters and guaranteed cards, as the chest dialog shows them; the
// action buttons take the given looks.
#include <string>

#include "backend/services/services.h"
#include "cosmetics/chest_panel.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"
#include "ui/screens/dialog_prefab_ui.h"

namespace {

// Fills the chest panel of one stacked dialog copy from a chest's rarity. The small helpers at the
// top only gather the template's many named parts into the view structs that the chest_panel
// functions take, as plain pointers obtained with get(), so the dialog keeps ownership and must
// outlive the call. setLootBoxDialog looks up the chest's configuration, writes title, picture and
// gold range, then has the drop rows filled. The totals returned by that step feed the two
// counters and the guaranteed cards, so the rows have to come first. The action buttons are handed
// on to setActionButtons at the end.
template <class T, std::size_t N>
std::array<T*, N> partsOf(const std::array<engine::Ref<T>, N>& refs) {
  std::array<T*, N> parts{};
  for (std::size_t i = 0; i < N; ++i) parts[i] = refs[i].get();
  return parts;
}

// The right-hand side of the panel carries the puzzle drops. The three groups are positional: info
// texts, then bar texts, then fill bars. Within each group entry i must belong to the same row i,
// or a figure would end up beside another row's bar; a new row needs an entry in all three groups.
chest_panel::DropRowViews stackPieceRows(const DialogPrefabUI& d) {
  return {{d.Main_Lootbox_Info_LootBox_InfoRightSide_InfoRight0_Text.get(),
           d.Main_Lootbox_Info_LootBox_InfoRightSide_InfoRight1_Text.get(),
           d.Main_Lootbox_Info_LootBox_InfoRightSide_InfoRight2_Text.get()},
          {d.Main_Lootbox_Info_LootBox_Stat_FillAreaRight0_Text.get(), d.Main_Lootbox_Info_LootBox_Stat_FillAreaRight1_Text.get(),
           d.Main_Lootbox_Info_LootBox_Stat_FillAreaRight2_Text.get()},
          {d.Main_Lootbox_Info_LootBox_Stat_FillAreaRight0_Mask_FillBar.get(),
           d.Main_Lootbox_Info_LootBox_Stat_FillAreaRight1_Mask_FillBar.get(),
           d.Main_Lootbox_Info_LootBox_Stat_FillAreaRight2_Mask_FillBar.get()}};
}

// The left-hand counterpart for the cosmetic drops, with the same group order as stackPieceRows.
// Both return the same type, so mixing up the two sides would still compile and show each kind's
// figures under the other.
chest_panel::DropRowViews stackCosmeticRows(const DialogPrefabUI& d) {
  return {{d.Main_Lootbox_Info_LootBox_InfoLeftSide_InfoLeft0_Text.get(),
           d.Main_Lootbox_Info_LootBox_InfoLeftSide_InfoLeft1_Text.get(),
           d.Main_Lootbox_Info_LootBox_InfoLeftSide_InfoLeft2_Text.get()},
          {d.Main_Lootbox_Info_LootBox_Stat_FillAreaLeft0_Text.get(), d.Main_Lootbox_Info_LootBox_Stat_FillAreaLeft1_Text.get(),
           d.Main_Lootbox_Info_LootBox_Stat_FillAreaLeft2_Text.get()},
          {d.Main_Lootbox_Info_LootBox_Stat_FillAreaLeft0_Mask_FillBar.get(),
           d.Main_Lootbox_Info_LootBox_Stat_FillAreaLeft1_Mask_FillBar.get(),
           d.Main_Lootbox_Info_LootBox_Stat_FillAreaLeft2_Mask_FillBar.get()}};
}

// The element roots come from the template's list, while their images and texts are picked by the
// number in the field name. Index i is meant to address one card in all three arrays, so the list
// must run in the order 0 to 9 like the fields.
chest_panel::GuaranteedViews stackGuaranteedViews(const DialogPrefabUI& d) {
  chest_panel::GuaranteedViews views;
  views.row = d.Main_Lootbox_Front_SecondRow_GuaranteedCards.get();
  views.elements = partsOf(d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab_List);
  views.images = {d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab0_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab1_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab2_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab3_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab4_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab5_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab6_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab7_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab8_Image.get(),
                  d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab9_Image.get()};
  views.texts = {d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab0_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab1_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab2_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab3_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab4_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab5_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab6_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab7_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab8_Text.get(),
                 d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedElementPrefab9_Text.get()};
  views.splitter = d.Main_Lootbox_Front_SecondRow_GuaranteedCards_LayoutGroup_GuaranteedListSplitterPrefab.get();
  return views;
}

}  // namespace

// The caller decides beforehand which action buttons are active, because setActionButtons passes
// over inactive ones. Title, picture, gold text and counters are each optional in the template and
// skipped when absent.
void Menu::setLootBoxDialog(DialogPrefabUI& dialog, const PlayerDataLootbox& lootBoxData,
                            std::span<const ActionButtonVisual> buttonsVisual) {
  const LootboxConfig* config = lootboxConfigOf(lootBoxData.rarity);
  if (!config) engine::logWarning("No chest configuration for rarity " + std::to_string(lootBoxData.rarity));
  // For a rarity without a configuration a default-constructed one stands in, so the gold range
  // and counters are still written instead of keeping the template's texts. The title call gets
  // the original pointer, null in that case, together with the rarity.
  const LootboxConfig shown = config ? *config : LootboxConfig{};
  if (dialog.Header_Title) dialog.Header_Title->text = chest_panel::chestTitle(config, lootBoxData.rarity);
  if (dialog.Header_LootBoxImage) {
    dialog.Header_LootBoxImage->sprite = chest_panel::closedChestPicture(graphicsLib.get(), lootBoxData.rarity);
  }
  if (dialog.Main_Lootbox_Front_FirstRow_Gold_Text) {
    // The pair is ordered lower bound first: {120, 180} is shown as "120-180".
    const auto [goldMin, goldMax] = adjustedLootboxGoldRange(shown);
    dialog.Main_Lootbox_Front_FirstRow_Gold_Text->text = std::to_string(goldMin) + "-" + std::to_string(goldMax);
  }
  const chest_panel::DropTotals pieces =
      chest_panel::fillDropRows(shown.dropRates.puzzle, stackPieceRows(dialog), "puzzle");
  const chest_panel::DropTotals cosmetics =
      chest_panel::fillDropRows(shown.dropRates.cosmetic, stackCosmeticRows(dialog), "cosmetic");
  if (dialog.Main_Lootbox_Front_FirstRow_Puzzles_Counter) {
    dialog.Main_Lootbox_Front_FirstRow_Puzzles_Counter->text = chest_panel::counterText(pieces.total);
  }
  if (dialog.Main_Lootbox_Front_FirstRow_Customise_Counter) {
    dialog.Main_Lootbox_Front_FirstRow_Customise_Counter->text = chest_panel::counterText(cosmetics.total);
  }
  // Cosmetics go before pieces here, the reverse of the order in which they were computed. Both
  // are DropTotals, so swapped arguments would not be caught by the compiler.
  chest_panel::fillGuaranteedRow(stackGuaranteedViews(dialog), graphicsLib.get(), cosmetics, pieces);
  setActionButtons(dialog, buttonsVisual);
}
