// The account's marks on the menu: the display name on the battle tab's name button, and the
// badges of the settings button and of the settings dialog's rate button. The sign-in section of
// the settings dialog, the change-name dialog and the privacy page come with the account and
// settings work: until then the privacy button's handler, which sees every click, does nothing.
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "menu/menu.h"
#include "ui/corvel_ui.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"

// The button's size follows the name in the same frame.
void Menu::onDisplayNameChange() {
  BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Text->text = PlayerData::instance->displayName;
  engine::LayoutRebuilder::forceRebuildLayoutImmediate(
      dynamic_cast<engine::RectTransform*>(BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton->transform()));
}

void Menu::toggleSettingsFeedbackNotifications(bool active) {
  BattleMenuUI::TogglePoint_TopRight_Currency_Settings_Notification->gameObject()->setActive(active);
  DialogsUI::SafeArea_Settings_Background_ButtonRate_Notification->gameObject()->setActive(active);
}

// The second click handler, after the menu's own.
void Menu::privacyInit() { CorvelUI::addButtonClickDelegate(&Menu::onPrivacyButtonClick); }

void Menu::onPrivacyButtonClick(engine::Button*) {}
void Menu::privacyApplicationFocus(bool) {}
void Menu::refreshSettings() {}
