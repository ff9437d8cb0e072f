// The battle tab's match search: Play asks for a token and slides the search panel in, Cancel
// asks the match server to stop, and the match server's answers arrive here: a cancel slides
// the panel out, a found match hands itself to the match start and loads it. The packets after a
// found match are left queued for the match start and the room.
#include <string>

#include "backend/net/net_client.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "framework/localization/localization.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "room/pid.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/main_menu_ui.h"
#include "versus/match_start.h"

namespace {

void showNow(engine::Component* component, bool shown) {
  if (component) component->gameObject()->setActive(shown);
}

// Why found-match data cannot start a match, or empty when it can.
std::string unusableMatch(const NetMatchFoundData* data) {
  if (!data) return "it has no payload";
  if (!data->connections || data->connections->size() != 2 || !(*data->connections)[0] || !(*data->connections)[1]) {
    return "it does not name two players";
  }
  if (data->playThemeIndex < 0 || data->playThemeIndex >= static_cast<int>(RoomThemes::names.size())) {
    return "its theme " + std::to_string(data->playThemeIndex) + " is unknown";
  }
  return {};
}

}  // namespace

void Menu::playButtonClick() {
  joinLobbyRequestSent = false;
  joinFriendlyLobby = false;
  battleTab.cancellingMatchMaking = false;
  Services& services = *Services::instance;
  services.getToken("regular");
  // With a host known from an earlier token the connection opens now, else with the token.
  if (!services.matchmakingHost.empty()) {
    NetClient::connect(services.matchmakingHost, services.matchmakingPort);
    battleTab.initNewMatch = true;
  }
  showNow(BattleMenuUI::TogglePoint_LookingForMatch_Cancel.get(), true);
  showNow(BattleMenuUI::TogglePoint_LookingForMatch_Cancel_Timer.get(), true);
  showNow(BattleMenuUI::TogglePoint_LookingForMatch_PlayWithFriends.get(), false);
  showNow(BattleMenuUI::TogglePoint_LookingForMatch_Status.get(), true);
  BattleMenuUI::TogglePoint_LookingForMatch_Status_Text->text = Localization::lookupInDictionary("matchInfo");
  if (battleTab.lootBoxes.size() == 3) showNow(BattleMenuUI::TogglePoint_LookingForMatch_LootboxWarning.get(), true);
  battleTab.lookingForMatchTimer = 0;
  BattleMenuUI::TogglePoint_LookingForMatch_Cancel_Timer_Text->text = "00 : 00";
  if (audioLib) buttonAudioClip = audioLib->StartBattleButtonClick;
  toggleBattleTab(false);
}

void Menu::cancelMatchSearch() {
  NetClient::stopLobby("");
  battleTab.cancellingMatchMaking = true;
  battleTab.initNewMatch = false;
  if (audioLib) buttonAudioClip = audioLib->CancelButtonClick;
}

// Only while connected.
void Menu::readNetPackets() {
  NetClient& net = *NetClient::instance;
  if (net.status != NetStatus::Connected) return;
  while (!matchFound && !net.packets.empty()) {
    NetPacket packet = std::move(net.packets.front());
    net.packets.pop_front();
    if (packet.message == NetMessage::SERVER_MATCH_CANCELED && battleTab.cancellingMatchMaking) {
      engine::log("Matchmaking chanceled");
      battleTab.cancellingMatchMaking = false;
      toggleBattleTab(true);
    } else if (packet.message == NetMessage::SERVER_MATCH_FOUND) {
      const NetMatchFoundData* data = packet.payload<NetMatchFoundData>();
      if (const std::string why = unusableMatch(data); !why.empty()) {
        engine::logError("A found match was dropped: " + why);
        battleTab.initNewMatch = false;
        battleTab.cancellingMatchMaking = false;
        toggleBattleTab(true);
        continue;
      }
      engine::log("Found match");
      engine::log((*data->connections)[0]->mmId);
      engine::log((*data->connections)[1]->mmId);
      engine::log(std::to_string(data->playThemeIndex));
      MatchStart::setMatchStartParams(*data, soundtrack ? std::optional<CorvelSound>(*soundtrack) : std::nullopt,
                                      joinFriendlyLobby);
      playTheme = std::string(RoomThemes::names[static_cast<std::size_t>(data->playThemeIndex)]);
      matchFound = true;
      // Not held back: the match start (or, for a tutorial, its room) starts once it is loaded.
      if (data->tutorial) {
        MatchStart::setRoomParamsForTutorial();
        engine::SceneManager::loadSceneAsync(MatchStart::matchStartParams.playTheme);
      } else {
        engine::SceneManager::loadSceneAsync("MatchStart");
      }
    } else if (packet.message == NetMessage::FRIENDLY_CODE) {
      showFriendlyCode(packet.payload<NetFriendlyCode>());
    } else {
      engine::logError("Unhandled message " + std::to_string(static_cast<int>(packet.message)));
    }
  }
}

// Eight 0.6 s slides towards markers' places; a slide still running is dropped with its click
// block, so that one block is held whatever the number of slides.
void Menu::toggleBattleTab(bool close) {
  if (!battleTab.toggleGame.empty()) {
    removeFromIsDirty();
    battleTab.toggleGame.clear();
  }
  if (!close) BattleMenuUI::TogglePoint_LookingForMatch->gameObject()->setActive(true);
  auto slide = [this](engine::RectTransform* element, engine::RectTransform* marker) {
    const engine::Vector2 to = marker->anchoredPosition();
    battleTab.toggleGame.push_back(
        CorvelTween::tweenAnchorPos(element, engine::Vector3(to.x, to.y, 0.0f), TWEEN_LONG_DURATION));
  };
  using B = BattleMenuUI;
  using M = MainMenuUI;
  slide(B::TogglePoint_Battle_Elements.get(),
        close ? B::TogglePoint_Battle_ElementsOpenPos.get() : B::TogglePoint_Battle_ElementsClosePos.get());
  slide(B::TogglePoint_LookingForMatch_LootboxWarning.get(),
        close ? M::Bars_RightSideClosePos.get() : M::Bars_OpenPos.get());
  slide(B::TogglePoint_LookingForMatch_PlayWithFriends.get(),
        close ? M::Bars_RightSideClosePos.get() : M::Bars_OpenPos.get());
  slide(B::TogglePoint_BottomRight.get(), close ? M::Bars_OpenPos.get() : M::Bars_RightSideClosePos.get());
  slide(B::TogglePoint_TopRight.get(), close ? M::Bars_OpenPos.get() : M::Bars_RightSideClosePos.get());
  slide(M::SafeArea_Navigation_Bar.get(),
        close ? M::SafeArea_Navigation_BarOpenPos.get() : M::SafeArea_Navigation_BarClosePos.get());
  slide(B::TogglePoint_LookingForMatch_Cancel.get(), close ? M::Bars_LeftSideClosePos.get() : M::Bars_OpenPos.get());
  slide(B::TogglePoint_LookingForMatch_Status.get(), close ? M::Bars_TopClosePos.get() : M::Bars_OpenPos.get());
  battleTab.magnifierTime = 0.0f;
  addToIsDirty();
}
