// Friendly games: the player asks the match server for a new code (null or empty) or joins the
// lobby a code names, typed or taken from an invite link; the match server's code is shown in
// the search panel and can be shared. Codes are used in lower case, as the server makes them.
// The play-with-friends dialog: its opening from the battle tab, making a code and joining a
// friend's.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "backend/net/net_client.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "framework/effects/ui_blur.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/dialogs_ui.h"

namespace {

constexpr const char* kCodeRequest = "codereq";

// A typed code becomes a lobby id: only letters and digits of ASCII, as an invite link's.
bool typedCodeUsable(const std::string& code) {
  if (code.empty() || code.size() > static_cast<std::size_t>(Services::CODE_LENGTH)) return false;
  return std::all_of(code.begin(), code.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

void showFriendsPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}

std::string lowerCasedCode(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void Menu::playFriendly(const std::optional<std::string>& code) {
  joinLobbyRequestSent = false;
  joinFriendlyLobby = true;
  joinFriendlyCode = !code || code->empty() ? std::string(kCodeRequest) : lowerCasedCode(*code);
  Services& services = *Services::instance;
  services.getToken("friendly");
  // With a host known from an earlier token the connection opens now, else with the token.
  if (!services.matchmakingHost.empty()) {
    NetClient::connect(services.matchmakingHost, services.matchmakingPort);
    battleTab.initNewMatch = true;
  }
}

// An invite is acted on once, and only while no request pends and no attempt runs.
void Menu::checkAndJoinFriendlyGames() {
  Services& services = *Services::instance;
  if (services.request || joinLobbyRequestSent || NetClient::instance->status != NetStatus::Disconnected) return;
  if (!services.acceptedInvite || services.acceptedInvite->processed) return;
  playFriendly(services.acceptedInvite->code);
  services.acceptedInvite->processed = true;
}

void Menu::shareCode() {
  if (joinFriendlyCode.empty() || joinFriendlyCode == kCodeRequest) {
    engine::logWarning("Called share code without having a generated code");
    return;
  }
  Services::instance->shareInviteCode(Localization::lookupInDictionary("inviteSubject"),
                                      Localization::lookupInDictionary("inviteText"), joinFriendlyCode);
}

// The code comes from the network: it is shown as it stands, never read as markup.
void Menu::showFriendlyCode(const NetFriendlyCode* data) {
  if (!data) {
    engine::logError("A friendly code without its code was dropped");
    return;
  }
  joinFriendlyCode = data->code;
  engine::log("Friendly code: " + data->code);
  if (engine::Text* shown = BattleMenuUI::TogglePoint_LookingForMatch_PlayWithFriends_Background_CodeValue.get()) {
    shown->richText = false;
    shown->text = data->code;
  }
}

void Menu::openPlayWithFriends() {
  showFriendsPart(DialogsUI::root.get(), true);
  if (engine::Button* blur = DialogsUI::Blur.get()) {
    blur->gameObject()->setActive(false);
    engine::startRoutine(*this, UIBlur::grab(blur->gameObject(), 8));
  }
  showFriendsPart(DialogsUI::SafeArea_PlayWithFriends.get(), true);
  tweenDialogOpening(DialogsUI::SafeArea_PlayWithFriends.get(), nullptr, nullptr);
  if (audioLib) buttonAudioClip = audioLib->MainNavigationButtonClick;
}

// Make a code: the search panel waits for the server's code, with no timer and no chest warning.
// Join a friend: the typed code, and nothing else changes.
void Menu::playWithFriendsClick(engine::Button* button) {
  if (!button || !DialogsUI::SafeArea_PlayWithFriends || !DialogsUI::SafeArea_PlayWithFriends->gameObject()->activeSelf()) {
    return;
  }
  using B = BattleMenuUI;
  if (button == DialogsUI::SafeArea_PlayWithFriends_Background_GenerateButton_Background.get()) {
    battleTab.cancellingMatchMaking = false;
    playFriendly(std::nullopt);
    showFriendsPart(B::TogglePoint_LookingForMatch_PlayWithFriends.get(), true);
    B::TogglePoint_LookingForMatch_PlayWithFriends_Background_CodeValue->text = "-----";
    showFriendsPart(B::TogglePoint_LookingForMatch_Status.get(), true);
    B::TogglePoint_LookingForMatch_Status_Text->text = Localization::lookupInDictionary("friendlyInfo");
    showFriendsPart(B::TogglePoint_LookingForMatch_Cancel.get(), true);
    showFriendsPart(B::TogglePoint_LookingForMatch_Cancel_Timer.get(), false);
    showFriendsPart(B::TogglePoint_LookingForMatch_LootboxWarning.get(), false);
    if (audioLib) buttonAudioClip = audioLib->StartBattleButtonClick;
    toggleBattleTab(false);
    tweenDialogClosing(DialogsUI::SafeArea_PlayWithFriends.get());
  } else if (button == DialogsUI::SafeArea_PlayWithFriends_Background_ConnectButton_Background.get()) {
    const engine::Text* shown = DialogsUI::SafeArea_PlayWithFriends_Background_EnterText_Text.get();
    if (shown && typedCodeUsable(shown->text)) playFriendly(shown->text);
  }
}
