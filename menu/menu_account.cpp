// The account's marks on the menu: the settings dialog's sign-in section, the display name (its
// label on the battle tab, the change-name dialog, the rule a new name must meet), the badges of
// the settings button and of the rate button, and the data-privacy page, whose address the
// analytics service answers and the system browser opens.
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "framework/effects/ui_blur.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "menu/menu_dialogs_parts.h"
#include "platform/analytics/analytics_service.h"
#include "platform/name_filter.h"
#include "platform/url_opener.h"
#include "room/utf16_text.h"
#include "ui/corvel_ui.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"

namespace {

using D = DialogsUI;

constexpr std::size_t kNameMinUnits = 3;
constexpr std::size_t kNameMaxUnits = 12;

void showAccountPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}

}  // namespace

void Menu::refreshSettings() {
  if (Services::instance->isAuthenticatedWith(AuthenticationProvider::QuorviaId)) {
    const std::string name = PlayerData::instance->username.value_or("");
    D::SafeArea_Settings_Background_ConnectMain_Text->text = Localization::lookupInDictionary("singInWith");
    D::SafeArea_Settings_Background_ConnectMain_Username->text = name;
    D::SafeArea_Settings_Background_ConnectMain_Button_Text->text = Localization::lookupInDictionary("signOut");
    engine::log("logged in as: " + name);
  } else {
    D::SafeArea_Settings_Background_ConnectMain_Text->text = Localization::lookupInDictionary("signInDescription");
    D::SafeArea_Settings_Background_ConnectMain_Username->text = "";
    D::SafeArea_Settings_Background_ConnectMain_Button_Text->text = Localization::lookupInDictionary("signIn");
  }
}

// The first name other than "Player" and then one change are free; every later one costs gems.
bool Menu::nameChangeCostsGems() {
  const PlayerData& player = *PlayerData::instance;
  return player.setInitialDisplayName && player.usedFreeNameChange;
}

void Menu::showDisplayNameDialog(bool force) {
  showAccountPart(D::root.get(), true);
  if (engine::Button* blur = D::Blur.get()) {
    blur->gameObject()->setActive(false);
    engine::startRoutine(*this, UIBlur::grab(blur->gameObject(), 8));
  }
  showAccountPart(D::SafeArea_ChangeNameDialog.get(), true);
  showAccountPart(D::SafeArea_ChangeNameDialog_CloseButton.get(), !force);
  D::SafeArea_ChangeNameDialog_DisplayName->setText(PlayerData::instance->displayName);
  showAccountPart(D::SafeArea_ChangeNameDialog_BadWordNotification.get(), false);
  engine::Text* action = D::SafeArea_ChangeNameDialog_UIActionButton_Layout_Text.get();
  if (nameChangeCostsGems()) {
    showAccountPart(D::SafeArea_ChangeNameDialog_UIActionButton_Layout_Icon.get(), true);
    showAccountPart(D::SafeArea_ChangeNameDialog_UIActionButton_Layout_Icon_Gems.get(), true);
    action->text = std::to_string(NAME_CHANGE_GEMS);
    menu_dialogs::colourAction(*this, action, PlayerData::instance->gems >= NAME_CHANGE_GEMS);
  } else {
    showAccountPart(D::SafeArea_ChangeNameDialog_UIActionButton_Layout_Icon.get(), false);
    action->text = Localization::lookupInDictionary("ok");
  }
  tweenDialogOpening(D::SafeArea_ChangeNameDialog->rectTransform(), nullptr, nullptr);
}

// Counted in UTF-16 units; a letter is a unit that is one (half of a surrogate pair never is).
// Text that is not UTF-8 is no name.
bool Menu::isUsernameValid(const std::string& username) {
  if (username.empty()) return false;
  const std::optional<std::u16string> units = Utf16Text::units(username);
  if (!units || units->size() < kNameMinUnits || units->size() > kNameMaxUnits) return false;
  if (units->back() == u' ') return false;
  bool letter = false;
  for (char16_t unit : *units) {
    if (!U16_IS_SURROGATE(unit) && u_isalpha(static_cast<UChar32>(unit))) letter = true;
  }
  if (!letter) return false;
  if (engine::NameFilter::containsBadWord(username, {"english", "_global"})) return false;
  return !engine::NameFilter::containsDomain(username, {});
}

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

// The second click handler, after the menu's own: the busy counter and a pending backend
// request never hold it back.
void Menu::privacyInit() { CorvelUI::addButtonClickDelegate(&Menu::onPrivacyButtonClick); }

// The button stays inert until the address request answers; a tap queued before it went inert
// finds it so and is dropped.
void Menu::onPrivacyButtonClick(engine::Button* button) {
  engine::Button* privacy = D::SafeArea_Settings_Background_DataPrivacyButton.get();
  if (!button || button != privacy || !privacy->interactable()) return;
  privacy->setInteractable(false);
  engine::AnalyticsService::requestPrivacyUrl(&Menu::openUrl, &Menu::onFailure);
}

// The address comes from a remote service: only a secure web page is handed to the browser. It
// is neither kept nor shown.
void Menu::openUrl(const std::string& url) {
  if (url.rfind("https://", 0) != 0) {
    onFailure("the address is not an https page");
    return;
  }
  if (engine::Button* privacy = D::SafeArea_Settings_Background_DataPrivacyButton.get()) privacy->setInteractable(true);
  urlOpened = true;
  engine::UrlOpener::open(url);
}

void Menu::onFailure(const std::string& reason) {
  if (engine::Button* privacy = D::SafeArea_Settings_Background_DataPrivacyButton.get()) privacy->setInteractable(true);
  engine::logError("Unable to fetch privacy url, error: " + reason);
}

// Back from the privacy page, the analytics service may have new consent settings.
void Menu::privacyApplicationFocus(bool hasFocus) {
  if (!hasFocus || !urlOpened) return;
  urlOpened = false;
  engine::AnalyticsService::refreshRemoteSettings();
}

// The change-name dialog's action. Gems are asked for only when the change costs them: the free
// change goes through with none in hand.
void Menu::changeNameClick() {
  const std::string name = D::SafeArea_ChangeNameDialog_DisplayName->text();
  if (!isUsernameValid(name)) {
    showAccountPart(D::SafeArea_ChangeNameDialog_BadWordNotification.get(), true);
    return;
  }
  const PlayerData& player = *PlayerData::instance;
  if (!nameChangeCostsGems() || player.gems >= NAME_CHANGE_GEMS) {
    if (name == player.displayName) {
      tweenDialogClosing(D::SafeArea_ChangeNameDialog->rectTransform());
    } else {
      Services::instance->changeDisplayName(name);
    }
    return;
  }
  tweenDialogClosing(D::SafeArea_ChangeNameDialog->rectTransform());
  gotoShopTab(ItemCategoryId::Gems);
}
