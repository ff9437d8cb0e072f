// The menu's application hooks: quit and pause write the save file; a regained focus wakes the
// backend client, reads the launch link again and acts on a tapped notification, at once when
// no dialog or chest reveal shows, else once the dialogs have closed.
#include "backend/globals.h"
#include "backend/services/services.h"
#include "menu/menu.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/loot_box_front_ui.h"

void Menu::onApplicationQuit() {
  if (startedUp_) Globals::destroy();
}

void Menu::onApplicationPause(bool paused) {
  if (startedUp_ && paused) Globals::pause();
}

void Menu::onApplicationFocus(bool hasFocus) {
  if (!startedUp_) return;
  if (hasFocus) {
    Globals::unpause();
    const bool ready = DialogsUI::root && !DialogsUI::root->gameObject()->activeSelf() && LootBoxFrontUI::root &&
                       !LootBoxFrontUI::root->gameObject()->activeSelf();
    checkOSNotification = !ready;
    if (ready) checkOSNotificationIntent();
    Services::instance->checkForInvite();
  } else {
    Globals::pause();
  }
  privacyApplicationFocus(hasFocus);
}
