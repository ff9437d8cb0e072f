// Friendly games: the player asks the match server for a new code (null or empty) or joins the
// lobby a code names, typed or taken from an invite link; the match server's code is shown in
// the search panel and can be shared. Codes are used in lower case, as the server makes them.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "backend/net/net_client.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"

namespace {

constexpr const char* kCodeRequest = "codereq";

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
