// Every HUD button of the room ends here, and so does the back key: the hint picture, zooming
// out, the puzzle reset, the pause menu with its switches, the early-out prompt, the inventory's
// item slots, and the powerup slots that apply a Shield or throw a powerup at the opponent.
#include <algorithm>

#include "backend/net/net_client.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/localization/localization.h"
#include "framework/tween/corvel_tween.h"
#include "match/camera_util.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/seg_scriptable.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/top_ui.h"

namespace {

template <class T>
bool shown(const engine::Ref<T>& element) {
  return element && element->gameObject()->activeSelf();
}

template <std::size_t N>
int slotIndex(const std::array<engine::Ref<engine::Button>, N>& slots, const engine::Button* button) {
  for (std::size_t i = 0; i < N; ++i) {
    if (slots[i] && slots[i].get() == button) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void Room::gameButtonDown(engine::Button*) {}

bool Room::isAndroidBackButton(const engine::Button* button) {
  if (!button || !shared || button->gameObject() != shared->androidBackButton.get()) return false;
  if (androidBackButtonConsumed) return false;
  androidBackButtonConsumed = true;
  return true;
}

void Room::gameButtonClick(engine::Button* button) {
  // 1. A finger dragging in the scene owns the input.
  if (touchInteraction && touchInteraction->valid) return;
  if (!button) return;
  engine::log("gameButtonClick: " + button->gameObject()->name());
  buttonSounds.clear();
  if (shared && shared->audioLib) buttonSounds.push_back(shared->audioLib->inventoryButton);
  auto is = [button](const engine::Ref<engine::Button>& b) { return b && b.get() == button; };

  // 1.-2. The ice and the dream circle, shown only while their conditions run.
  if (is(GameplayUI::Powerups_Freeze)) freezeIceClick();
  if (is(GameplayUI::Powerups_Dream_CircleClick)) dreamCircleClick();
  // 3. The hint picture closes.
  if (itemHintZoom && (is(GameplayUI::SafeArea_ZoomItem_Close) || isAndroidBackButton(button))) itemHintZoom = nullptr;
  // 4. One level out, or the penalty puzzle closes.
  const bool modalOpen = modalScriptable && !modalScriptable->scaleDown;
  if ((isCamZoomed() || modalOpen) && (is(GameplayUI::SafeArea_Back_Button) || isAndroidBackButton(button))) {
    zoomCameraOut(1.0f);
    backButtonTimestamp = engine::Time::time();
  }
  // 5.
  if (is(GameplayUI::SafeArea_Reset_Button)) {
    SegScriptable* puzzle = nullptr;
    if (modalScriptable && modalScriptable->scriptable) {
      puzzle = modalScriptable->scriptable.get();
    } else if (!player.camState.stack.empty() && player.camState.stack.back().zoomedCamArea) {
      SegScriptable* zoomed = getScriptableInCamArea(*player.camState.stack.back().zoomedCamArea);
      if (zoomed && zoomed->canBeReset) puzzle = zoomed;
    }
    if (puzzle) {
      puzzle->reset();
    } else {
      engine::logWarning("gameButtonClick: the reset button has no puzzle to reset");
    }
  }
  // 6. The debug reload.
  if (is(GameplayUI::SafeArea_Reload_Button)) {
    reloadRoom(roomParams.roomGenProcedure, roomParams.scriptableName, roomParams.segName, -1, false);
  }
  // 7.
  if (is(TopUI::SafeArea_Menu_EarlyOutButton)) {
    if (roomParams.friendly) {
      forfeit();
    } else {
      blockInput(BLOCK_SCENE, "Menu");
      setShown(TopUI::MenuOverlay, true);
      setShown(TopUI::MenuOverlay_EarlyOutPrompt, true);
      if (TopUI::MenuOverlay_EarlyOutPrompt_Text) {
        TopUI::MenuOverlay_EarlyOutPrompt_Text->text = Localization::lookupInDictionary("exitPromptText");
      }
    }
  }
  // 8. The pause menu or the prompt closes.
  const bool menuShown =
      shown(TopUI::MenuOverlay) || shown(TopUI::MenuOverlay_Dialog) || shown(TopUI::MenuOverlay_EarlyOutPrompt);
  if (menuShown && (is(TopUI::MenuOverlay_Dialog_ReturnToGame) || is(TopUI::MenuOverlay) ||
                    is(TopUI::MenuOverlay_EarlyOutPrompt_CloseButton) || isAndroidBackButton(button))) {
    setShown(TopUI::MenuOverlay, false);
    setShown(TopUI::MenuOverlay_Dialog, false);
    setShown(TopUI::MenuOverlay_EarlyOutPrompt, false);
    unblockInput(BLOCK_SCENE, "Menu");
  }
  // 9.-10. The switches are saved at once.
  const bool toggleSounds = is(TopUI::MenuOverlay_Dialog_ToggleSounds_Button);
  const bool toggleMusic = is(TopUI::MenuOverlay_Dialog_ToggleMusic_Button);
  if ((toggleSounds || toggleMusic) && PlayerData::instance && PlayerData::instance->disk) {
    std::optional<GameSettings>& settings = PlayerData::instance->disk->settings;
    if (!settings) settings = GameSettings{};
    if (toggleSounds) settings->soundEnabled = !settings->soundEnabled;
    if (toggleMusic) settings->musicEnabled = !settings->musicEnabled;
    SaveData::flush();
  }
  // 11.-12.
  if (is(TopUI::MenuOverlay_Dialog_Quit) || is(TopUI::MenuOverlay_EarlyOutPrompt_YesButton)) forfeit();
  // 13. An item slot with a hint view becomes the zoomed one; item slots make no click sound.
  if (const int i = slotIndex(GameplayUI::SafeArea_InventoryItems_Slots_Slot_List, button); i >= 0) {
    const auto& items = player.inventory.items;
    if (i < static_cast<int>(items.size()) && getItemZoom(items[static_cast<std::size_t>(i)]->id)) {
      player.inventory.zoomed = i;
    }
    buttonSounds.clear();
  }
  // 14.
  if (const int i = slotIndex(GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List, button); i >= 0) {
    const auto& powerups = player.inventory.powerups;
    if (enemyPlayer && i < static_cast<int>(powerups.size())) powerupTap(powerups[static_cast<std::size_t>(i)]);
  }
  // 15. The pause menu opens.
  if (is(TopUI::SafeArea_Menu_Button) || isAndroidBackButton(button)) {
    blockInput(BLOCK_SCENE, "Menu");
    setShown(TopUI::MenuOverlay, true);
    setShown(TopUI::MenuOverlay_Dialog, true);
  }
}

void Room::powerupTap(const std::shared_ptr<Item>& slot) {
  if (!slot) return;
  // A cast on its way to the server is not sent again: the relay removes the slot.
  if (slot->castPendingSince >= 0.0f) return;
  // 1.
  if (roomParams.tutorial && !tutorialTakesPowerupTap()) return;
  const Powerup powerup = slot->powerup ? *slot->powerup : Powerup{slot->id};
  // 2.
  if (powerup.id == PowerupIds::Shield && !heldCondition(player, ConditionIds::Shield)) {
    addConditionToPlayer(powerup);
    removeFromInventory(slot, false);
    return;
  }
  // 3. The opponent carries one condition at a time; a Shield does not count.
  const bool enemyBusy = std::any_of(enemyPlayer->conditions.begin(), enemyPlayer->conditions.end(),
                                     [](const std::shared_ptr<Condition>& c) { return c && c->id != ConditionIds::Shield; });
  if (enemyBusy) {
    messageDisplay(Localization::lookupInDictionary("enemyHasCondition"));
    CorvelTween::Extras pingPong;
    pingPong.loop = CorvelTween::Loop::PingPongRepeat;
    auto wiggle = std::make_shared<ItemFalseAnim>();
    wiggle->item = slot;
    wiggle->rotTween = CorvelTween::tweenFloat(-10.0f, 10.0f, 0.25f, pingPong);
    player.inventory.falseAnims.push_back(wiggle);
    return;
  }
  // 4.
  NetClient::sendPlayerCastPowerup(powerup);
  slot->castPendingSince = engine::Time::time();
}

void Room::updateCastsPending() {
  for (const std::shared_ptr<Item>& slot : player.inventory.powerups) {
    if (slot->castPendingSince < 0.0f || engine::Time::time() - slot->castPendingSince < CAST_PENDING_TIMEOUT) continue;
    engine::logWarning("The cast of " + slot->id.value() + " was not relayed in time; the slot can be tapped again");
    slot->castPendingSince = -1.0f;
  }
}
