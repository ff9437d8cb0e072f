/*
 * Drives the menu from the dialog's button to a shared friend code, one small move per frame. Each
 * stage of step first sends its click and sets asked_, then on later frames watches the menu or
 * the disk for the result before moving on. waited_ counts the frames since the click, so two of
 * the stages can clear asked_ and click again. foundLine stands apart from the stages and reads
 * the match start and the network client instead.
 */
#include "app/menu_friendly_walk.h"

#include <filesystem>
#include <optional>

#include "backend/net/net_client.h"
#include "backend/services/services.h"
#include "engine/object/game_object.h"
#include "engine/storage.h"
#include "menu/menu.h"
#include "platform/share.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"
#include "versus/match_start.h"

namespace {

bool visible(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }

// True when no view refresh, backend request or window animation is pending. A null Services
// instance counts as not quiet, so the walk waits for the services too.
bool quiet(const Menu& menu) {
  return menu.mainMenu.isDirty == 0 && Services::instance && !Services::instance->request &&
         !menu.mainMenu.windowScaleTween && !menu.mainMenu.windowAlphaTween;
}

// Both an empty string and "codereq" mean there is no code yet, so neither is printed as one.
bool codeArrived(const Menu& menu) { return !menu.joinFriendlyCode.empty() && menu.joinFriendlyCode != "codereq"; }

}  // namespace

bool MenuFriendlyWalk::step(Menu& menu) {
  ++waited_;
  switch (stage_) {
    case 0:  // the dialog
      if (!asked_) {
        if (!quiet(menu)) return false;
        asked_ = true;
        waited_ = 0;
        BattleMenuUI::TogglePoint_Battle_Elements_FriendsButton->onClick.invoke();
        return false;
      }
      // The dialog must be both active and at rest; after more than 300 frames without that, the
      // button is clicked again.
      if (!visible(DialogsUI::SafeArea_PlayWithFriends.get()) || !quiet(menu)) {
        if (waited_ > 300) asked_ = false;
        return false;
      }
      say_("menu: play with friends");
      ++stage_;
      asked_ = false;
      return false;
    case 1:  // Generate, then the server's code
      if (!asked_) {
        asked_ = true;
        waited_ = 0;
        say_("menu: Generate");
        DialogsUI::SafeArea_PlayWithFriends_Background_GenerateButton_Background->onClick.invoke();
        return false;
      }
      if (!codeArrived(menu)) return false;
      say_("menu: friendly code " + menu.joinFriendlyCode);
      ++stage_;
      asked_ = false;
      return false;
    case 2:  // the share, once the panel has slid in; a press the menu dropped is made again
      if (!asked_) {
        if (!quiet(menu)) return false;
        asked_ = true;
        waited_ = 0;
        say_("menu: Share");
        BattleMenuUI::TogglePoint_LookingForMatch_PlayWithFriends_Background_ShareButton_Background->onClick.invoke();
        return false;
      }
      // The file in the data directory is the sign that the share went out.
      if (!std::filesystem::exists(engine::Storage::dataDirectory() / engine::Share::FILE_NAME)) {
        if (waited_ > 120) asked_ = false;
        return false;
      }
      say_("menu: code shared");
      ++stage_;
      return false;
    default:
      return true;
  }
}

std::string MenuFriendlyWalk::foundLine() {
  const MatchStartParams& match = MatchStart::matchStartParams;
  if (!match.friendly || !NetClient::instance || !NetClient::instance->connections) return {};
  std::string self;
  std::string other;
  // Empty slots are skipped, and isLocal decides which side of the line an id goes to.
  for (const std::optional<NetConnection>& player : *NetClient::instance->connections) {
    if (player) (player->isLocal ? self : other) = player->mmId;
  }
  return "friendly match: " + self + " against " + other + ", seed " + std::to_string(match.seed);
}
