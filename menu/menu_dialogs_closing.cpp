// The battle tab's dialogs close one at a time: a close button, the dialogs' blur or the back
// key closes the first open one of name change, settings, info, chest and play with friends. The
// settings dialog waits while a window animates; under the sign-out question it does not count
// as open, so the question closes first (and the canvas with it when its animation ends); the
// first win's dialog closes only by its action.
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"
#include "ui/screens/dialogs_ui.h"

namespace {

using D = DialogsUI;

enum class TabDialog { None, ChangeName, Settings, Info, Chest, PlayWithFriends };

bool dialogOpenNow(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }

TabDialog firstOpenDialog(const Menu& m) {
  if (dialogOpenNow(D::SafeArea_ChangeNameDialog.get())) return TabDialog::ChangeName;
  if (dialogOpenNow(D::SafeArea_Settings.get()) && !m.battleTab.signOutdialog) return TabDialog::Settings;
  if (dialogOpenNow(D::SafeArea_InfoDialog.get())) return TabDialog::Info;
  if (dialogOpenNow(D::SafeArea_LootBoxDialog.get())) return TabDialog::Chest;
  if (dialogOpenNow(D::SafeArea_PlayWithFriends.get())) return TabDialog::PlayWithFriends;
  return TabDialog::None;
}

template <class T>
bool boundTo(const engine::Button* button, const engine::Ref<T>& bound) {
  return button && bound && button == bound.get();
}

bool isCloseButton(const engine::Button* button) {
  return boundTo(button, D::Blur) || boundTo(button, D::SafeArea_LootBoxDialog_CloseButton) ||
         boundTo(button, D::SafeArea_InfoDialog_CloseButton) || boundTo(button, D::SafeArea_ChangeNameDialog_CloseButton) ||
         boundTo(button, D::SafeArea_Settings_Background_CloseButton) ||
         boundTo(button, D::SafeArea_PlayWithFriends_Background_CloseButton);
}

}  // namespace

bool Menu::closesBattleTabDialog(engine::Button* button) {
  if (firstOpenDialog(*this) == TabDialog::None) return false;
  return isCloseButton(button) || isAndroidBackButton(button);
}

void Menu::closeBattleTabDialog() {
  switch (firstOpenDialog(*this)) {
    case TabDialog::ChangeName:
      tweenDialogClosing(D::SafeArea_ChangeNameDialog->rectTransform());
      break;
    case TabDialog::Settings:
      if (!mainMenu.windowAlphaTween && !mainMenu.windowScaleTween) tweenDialogClosing(D::SafeArea_Settings.get());
      break;
    case TabDialog::Info:
      if (battleTab.signOutdialog) {
        battleTab.signOutdialog = false;
        closeInfoDialog();
      } else if (!firstWinOfTheDayAward) {
        closeInfoDialog();
      }
      break;
    case TabDialog::Chest:
      battleTab.selectedLootBox.reset();
      closeLootBoxDialog(true, true);
      break;
    case TabDialog::PlayWithFriends:
      tweenDialogClosing(D::SafeArea_PlayWithFriends.get());
      break;
    case TabDialog::None:
      break;
  }
}
