/*
 * Visits the tabs in the order of kStops, then opens and closes the keys timer's bubble on the
 * last of them. Tab buttons are invoked directly, while the back key and the closing press go
 * through scripted input and so need a release on a later frame. stage_ first indexes kStops and
 * then counts the two bubble stages after it, so Battle must stay the last stop for the timer to
 * be on the shown tab.
 */
#include "app/menu_tab_walk.h"

#include <array>
#include <cmath>

#include "backend/services/services.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

struct TabStop {
  MenuTab tab;
  const char* name;
};
// The last stop is reached by the back key.
constexpr std::array<TabStop, 5> kStops{{{MenuTab::Vault, "Vault"},
                                         {MenuTab::CharacterCustomisation, "Customise"},
                                         {MenuTab::Progress, "Progress"},
                                         {MenuTab::Shop, "Shop"},
                                         {MenuTab::Battle, "Battle"}}};

// The side the bubble took, from its arrow's turn.
const char* bubbleSide() {
  // The angle is rounded to the nearest quarter turn and wrapped into 0 to 3. An angle of 359.9
  // rounds to 4 and wraps to 0, "below"; 270 gives 3, "left"; a negative -90 gives -1, which the
  // added 4 also turns into 3.
  const float turn = MainMenuUI::SafeArea_Popup_Arrow->localRotation().eulerAngles().z;
  const int quarter = static_cast<int>(std::lround(turn / 90.0f)) % 4;
  switch ((quarter + 4) % 4) {
    case 0:
      return "below";
    case 1:
      return "right";
    case 2:
      return "above";
    default:
      return "left";
  }
}

}  // namespace

// Battle breaks out of the switch to the final return, so the function has a result on every path.
engine::Button* navigationButton(MenuTab tab) {
  switch (tab) {
    case MenuTab::Vault:
      return MainMenuUI::SafeArea_Navigation_Bar_Buttons_Vault.get();
    case MenuTab::CharacterCustomisation:
      return MainMenuUI::SafeArea_Navigation_Bar_Buttons_CC.get();
    case MenuTab::Progress:
      return MainMenuUI::SafeArea_Navigation_Bar_Buttons_Progress.get();
    case MenuTab::Shop:
      return MainMenuUI::SafeArea_Navigation_Bar_Buttons_Shop.get();
    case MenuTab::Battle:
      break;
  }
  return MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle.get();
}

bool MenuTabWalk::step(Menu& menu) {
  const bool idle = menu.mainMenu.isDirty == 0 && Services::instance && !Services::instance->request;
  ++waited_;
  if (stage_ < static_cast<int>(kStops.size())) {
    const TabStop& stop = kStops[static_cast<std::size_t>(stage_)];
    const bool byBackKey = stop.tab == MenuTab::Battle;
    if (!asked_) {
      if (!idle) return false;
      asked_ = true;
      waited_ = 0;
      if (byBackKey) {
        engine::ScriptedInput::pressKey(engine::KeyCode::Escape);
      } else {
        navigationButton(stop.tab)->onClick.invoke();
      }
      return false;
    }
    // waited_ was zeroed on the frame of the press, so it is 1 on the very next call: the key is
    // held for one frame.
    if (byBackKey && waited_ == 1) engine::ScriptedInput::releaseKey(engine::KeyCode::Escape);
    // Shown and clickable are told separately, since the tab can become active while the menu is
    // still refreshing or waiting for a request. If it is already idle, both lines come in the
    // same frame.
    if (!shown_ && menu.activeTab.value == stop.tab) {
      shown_ = true;
      say_(std::string("menu tab: ") + stop.name + " shown");
    }
    if (shown_ && idle) {
      say_(std::string("menu tab: ") + stop.name + " takes clicks");
      ++stage_;
      asked_ = shown_ = false;
    } else if (!shown_ && waited_ > 120) {
      asked_ = false;  // a move the menu dropped is made again
    }
    return false;
  }
  engine::RectTransform* bubble = MainMenuUI::SafeArea_Popup.get();
  if (stage_ == static_cast<int>(kStops.size())) {
    if (!asked_) {
      asked_ = true;
      waited_ = 0;
      BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer->onClick.invoke();
      return false;
    }
    // The bubble's side is read only once the popup reports itself open.
    if (!menu.popupWindow.isOpen) return false;
    say_(std::string("menu: keys timer bubble ") + bubbleSide());
    ++stage_;
    asked_ = false;
    return false;
  }
  if (stage_ == static_cast<int>(kStops.size()) + 1) {
    // A press on the timer itself: the press closes the bubble, the click it makes finds the
    // bubble closing on that target and leaves it so.
    if (!asked_) {
      asked_ = true;
      const engine::Vector3 at = BattleMenuUI::TogglePoint_Battle_Elements_KeysTimer->transform()->position();
      engine::ScriptedInput::moveMouse({at.x, at.y});
      engine::ScriptedInput::pressMouse(0);
      return false;
    }
    // The release follows on the frame after the press and is repeated until the bubble's object
    // is inactive.
    engine::ScriptedInput::releaseMouse(0);
    if (bubble->gameObject()->activeSelf()) return false;
    say_("menu: keys timer bubble closed");
    ++stage_;
  }
  return true;
}
