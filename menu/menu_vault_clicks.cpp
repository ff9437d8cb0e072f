// The vault tab's click stage, in its order: a level's basic or premium reward opens its dialog,
// the dialog's action button collects a reached reward or sends a reward beyond the reached
// levels to the shop's keys (a claimed one does nothing), and the close buttons, the blur or the
// back key close the open dialog.
#include "menu/menu.h"
#include "ui/screens/dialogs_ui.h"

namespace {

template <class T>
bool isVaultButton(const engine::Button* button, const engine::Ref<T>& bound) {
  return button && bound && button == bound.get();
}

bool shownVaultDialog(const engine::Component* dialog) { return dialog && dialog->gameObject()->activeSelf(); }

}  // namespace

void Menu::vaultTabClick(engine::Button* button) {
  using D = DialogsUI;
  // 1. A reward acts only where the backend lists one for that level and track.
  for (std::size_t i = 0; i < vaultTab.levelElements.size(); ++i) {
    const VaultButton* level = vaultTab.levelElements[i].get();
    if (!level) continue;
    if (isVaultButton(button, level->basicButton)) vaultRewardTap(static_cast<int>(i), false);
    if (isVaultButton(button, level->premiumButton)) vaultRewardTap(static_cast<int>(i), true);
  }
  // 2-3. The chest dialog shows a chest reward, the interaction dialog any other.
  if (isVaultButton(button, D::SafeArea_LootBoxDialog_ButtonsLayout_ActionButton) && vaultTab.selectedLevelIndex != -1) {
    if (vaultDialogAction()) closeLootBoxDialog(true, true);
  }
  if (isVaultButton(button, D::SafeArea_InteractionDialog_ActionButton) && vaultTab.selectedLevelIndex != -1) {
    if (vaultDialogAction()) closeInteractionDialog();
  }
  // 4. Closing: the first open dialog of the three.
  const bool anyOpen = shownVaultDialog(D::SafeArea_LootBoxDialog.get()) || shownVaultDialog(D::SafeArea_InteractionDialog.get()) ||
                       shownVaultDialog(D::SafeArea_InfoDialog.get());
  if (!anyOpen) return;
  const bool closes = isVaultButton(button, D::Blur) || isVaultButton(button, D::SafeArea_LootBoxDialog_CloseButton) ||
                      isVaultButton(button, D::SafeArea_InteractionDialog_CloseButton) ||
                      isVaultButton(button, D::SafeArea_InfoDialog_CloseButton) || isAndroidBackButton(button);
  if (!closes) return;
  if (shownVaultDialog(D::SafeArea_LootBoxDialog.get())) {
    closeLootBoxDialog(true, true);
  } else if (shownVaultDialog(D::SafeArea_InteractionDialog.get())) {
    closeInteractionDialog();
  } else {
    closeInfoDialog();
  }
  vaultTab.selectedLevelIndex = -1;
}
