/*
 * Works through a table of clicks in the settings and credits, then renames the player. Each table
 * entry supplies a button, a test for its result and a line to print, and step runs them all with
 * the same logic: click when idle, wait for the test, print, advance. The last entry leaves the
 * name dialog open, which the two stages after the table depend on: one types and confirms, the
 * other waits for the answer. The walk acts only while the menu is idle.
 */
#include "app/menu_settings_walk.h"

#include <array>

#include "backend/services/services.h"
#include "engine/object/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/credits_ui.h"
#include "ui/screens/dialogs_ui.h"

namespace {

using D = DialogsUI;

bool settingShown(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }

// No click is dropped: nothing moves, no request waits, no dialog window animates.
bool idle(const Menu& menu) {
  return menu.mainMenu.isDirty == 0 && Services::instance && !Services::instance->request &&
         !menu.mainMenu.windowScaleTween && !menu.mainMenu.windowAlphaTween;
}

// The state is read from whether the toggle's "Enabled" object is active, so the printed line
// tells what the dialog displays, not what is stored.
std::string onOff(const engine::Component* enabled) { return settingShown(enabled) ? "on" : "off"; }

// A stage: its click, and whether what it waits for has come; `tell` prints what it shows.
struct WalkStage {
  // The button is fetched by a function at the time of the click, so building the table touches no
  // UI object.
  engine::Button* (*button)();
  bool (*done)(const Menu&);
  std::string (*tell)(const Menu&);
};

std::string musicLine(const Menu&) { return "settings: music " + onOff(D::SafeArea_Settings_Background_ToggleMusic_Enabled.get()); }
std::string soundLine(const Menu&) {
  return "settings: sounds " + onOff(D::SafeArea_Settings_Background_ToggleSounds_Enabled.get());
}
// The volume tween has to end before the stage is over, so the second music click never lands
// during the first one's fade.
bool musicSettled(const Menu& menu) { return !menu.settingsDialog.musicVolumeTween; }
// Sounds have no tween to wait for here; step still asks for an idle menu before it prints.
bool always(const Menu&) { return true; }
engine::Button* musicButton() { return D::SafeArea_Settings_Background_ToggleMusic_Button.get(); }
engine::Button* soundButton() { return D::SafeArea_Settings_Background_ToggleSounds_Button.get(); }

// The order matters: each entry starts from the screen the one before it left. Music and sounds
// appear twice so that the second click undoes the first. Adding an entry changes the array's
// size, and the rename stages follow by themselves because they are counted from stages.size().
const std::array<WalkStage, 9>& settingsStages() {
  static const std::array<WalkStage, 9> stages{{
      {[] { return BattleMenuUI::TogglePoint_TopRight_Currency_Settings_Button.get(); },
       [](const Menu&) { return settingShown(D::SafeArea_Settings.get()); },
       [](const Menu&) {
         return "settings: account \"" + D::SafeArea_Settings_Background_ConnectMain_Text->text + "\" \"" +
                D::SafeArea_Settings_Background_ConnectMain_Username->text + "\", button \"" +
                D::SafeArea_Settings_Background_ConnectMain_Button_Text->text + "\"";
       }},
      {musicButton, musicSettled, musicLine},
      {musicButton, musicSettled, musicLine},
      {soundButton, always, soundLine},
      {soundButton, always, soundLine},
      {[] { return D::SafeArea_Settings_Background_ButtonCredits_Background.get(); },
       [](const Menu&) { return settingShown(CreditsUI::root.get()); },
       [](const Menu&) { return std::string("settings: credits shown"); }},
      {[] { return CreditsUI::SafeArea_Background.get(); }, [](const Menu&) { return !settingShown(CreditsUI::root.get()); },
       [](const Menu&) { return std::string("settings: credits closed"); }},
      {[] { return D::SafeArea_Settings_Background_CloseButton.get(); },
       [](const Menu&) { return !settingShown(D::SafeArea_Settings.get()); },
       [](const Menu&) { return std::string("settings: closed"); }},
      {[] { return BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton.get(); },
       [](const Menu&) { return settingShown(D::SafeArea_ChangeNameDialog.get()); },
       [](const Menu&) { return "name dialog: \"" + D::SafeArea_ChangeNameDialog_DisplayName->text() + "\""; }},
  }};
  return stages;
}

// "Bot" and the first letters and digits of the account's id: valid, and the bot's own.
std::string ownName() {
  std::string name = "Bot";
  for (char c : Services::instance->backendUserId) {
    // The limit of nine leaves room for six characters after "Bot": an id of "7f3a-91c2" skips the
    // dash and gives "Bot7f3a91". An id with no letters or digits leaves just "Bot".
    if (name.size() >= 9) break;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
  }
  return name;
}

}  // namespace

bool MenuSettingsWalk::step(Menu& menu) {
  const auto& stages = settingsStages();
  ++waited_;
  if (stage_ < static_cast<int>(stages.size())) {
    const WalkStage& stage = stages[static_cast<std::size_t>(stage_)];
    if (!asked_) {
      if (!idle(menu)) return false;
      asked_ = true;
      waited_ = 0;
      stage.button()->onClick.invoke();
      return false;
    }
    // Even when the result shows, the menu must be idle again, or the next stage's click could be
    // dropped.
    if (!stage.done(menu) || !idle(menu)) {
      if (waited_ > 300) asked_ = false;  // a click the menu dropped is made again
      return false;
    }
    say_(stage.tell(menu));
    ++stage_;
    asked_ = false;
    return false;
  }
  // The rename: typed, confirmed, and told once the backend's answer has closed the dialog.
  if (stage_ == static_cast<int>(stages.size())) {
    if (!idle(menu)) return false;
    name_ = ownName();
    // The menu's own check has the last word; a name it turns down is replaced before anything is
    // typed.
    if (!Menu::isUsernameValid(name_)) name_ = "BotPlayer";
    D::SafeArea_ChangeNameDialog_DisplayName->setText(name_);
    say_("name dialog: typed \"" + name_ + "\"");
    D::SafeArea_ChangeNameDialog_UIActionButton->onClick.invoke();
    ++stage_;
    waited_ = 0;
    return false;
  }
  if (stage_ == static_cast<int>(stages.size()) + 1) {
    // The dialog closing is what ends the wait. After more than 600 frames the walk gives up: it
    // says so, moves past the last stage, and the next call returns true.
    if (!idle(menu) || settingShown(D::SafeArea_ChangeNameDialog.get())) {
      if (waited_ > 600) {
        say_("name dialog: no answer");
        ++stage_;
      }
      return false;
    }
    // A closed dialog alone does not prove success, so the player data's name is compared with the
    // typed one.
    const bool renamed = PlayerData::instance->displayName == name_;
    say_(renamed ? "renamed to \"" + name_ + "\"" : std::string("the rename was refused"));
    say_("name badge: \"" + BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Text->text + "\", level " +
         BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Badge_Text->text);
    ++stage_;
  }
  return true;
}
