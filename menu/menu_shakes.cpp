// What draws the eye to what can be collected: on the vault tab the reached rewards not claimed
// yet shake and the two status bars pulse, on the battle tab the chests whose timer has run out
// shake, each every few seconds of game time. A shake is a list of scale and a list of rotation
// tweens per image (menu_utilities.cpp builds them); the clean-up steps only the last entry of
// each list, so a shake plays its lists from the end, and drops the tweens of an image that is
// gone without stepping them. An empty list is an idle slot.
#include <algorithm>

#include "backend/save/player_data.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/vault_ui.h"

namespace {

constexpr float PULSE_DURATION = 1.8f;

// Starts a shake of the image in slot `index` of both lists, dropping one still running there.
// Slots the lists do not have (levels or chests added since they were made) are left alone.
template <class Scale, class Rot>
void shakeSlot(Menu& menu, engine::Image* image, Scale& scaleLists, Rot& rotLists, std::size_t index) {
  if (!image || index >= scaleLists.size() || index >= rotLists.size()) return;
  scaleLists[index].clear();
  rotLists[index].clear();
  menu.animateImageShaking(image->rectTransform(), scaleLists[index], rotLists[index]);
}

// One frame of the shakes of one list of lists: each slot steps its last tween, which leaves the
// list when it ends or its target is gone.
template <class Tween>
void cleanUpShakeLists(std::vector<std::vector<std::shared_ptr<Tween>>>& lists) {
  for (std::vector<std::shared_ptr<Tween>>& list : lists) {
    if (list.empty()) continue;
    const std::shared_ptr<Tween>& last = list.back();
    if (!last || !last->transform || CorvelTween::eval(*last, -1.0f)) list.pop_back();
  }
}

void pulse(AnchorTweens& tweens, engine::Image* bar, const engine::RectTransform* from, const engine::RectTransform* to) {
  if (!bar || !from || !to) return;
  const engine::Vector2 start = from->anchoredPosition();
  const engine::Vector2 end = to->anchoredPosition();
  tweens.push_back(CorvelTween::tweenAnchorPos(bar->rectTransform(), engine::Vector3(start.x, start.y, 0.0f),
                                               engine::Vector3(end.x, end.y, 0.0f), PULSE_DURATION));
}

}  // namespace

// Reached levels only: a basic reward neither claimed nor empty, a premium one not claimed.
void Menu::updateVaultRewardShakes() {
  if (vaultTab.itemShakeTimeCounter == -1.0f || engine::Time::time() - vaultTab.itemShakeTimeCounter <= chestShakeCount) {
    return;
  }
  const int reached = std::min(vaultTab.levelReached, vaultElementCount());
  for (int i = 0; i < reached; ++i) {
    const VaultButton* element = vaultTab.levelElements[static_cast<std::size_t>(i)].get();
    if (!element) continue;
    const auto slot = static_cast<std::size_t>(i);
    if (!element->basicOpened && !element->basicRewardIsEmpty) {
      shakeSlot(*this, element->basicImage.get(), vaultTab.basicItemShakeScaleTweens, vaultTab.basicItemShakeRotTweens, slot);
    }
    if (!element->premiumOpened) {
      shakeSlot(*this, element->premiumImage.get(), vaultTab.premiumItemShakeScaleTweens,
                vaultTab.premiumItemShakeRotTweens, slot);
    }
  }
  vaultTab.itemShakeTimeCounter = engine::Time::time();
}

// The status bar's pulse, then the season bar's; group B of the tween stepping plays them.
void Menu::updateVaultPulses() {
  if (engine::Time::time() - vaultTab.pulseTimerCounter <= pulseTimerCount) return;
  vaultTab.pulseTimerCounter = engine::Time::time();
  pulse(vaultTab.pulseBarsTween, VaultUI::TogglePoint_TopLeft_Status_BarMask_Pulse.get(),
        VaultUI::TogglePoint_TopLeft_Status_BarMask_PulseStartPos.get(),
        VaultUI::TogglePoint_TopLeft_Status_BarMask_PulseEndPos.get());
  pulse(vaultTab.pulseBarsTween, VaultUI::TogglePoint_BottomLeft_Season_StatusMask_Pulse.get(),
        VaultUI::TogglePoint_BottomLeft_Season_StatusMask_PulseStartPos.get(),
        VaultUI::TogglePoint_BottomLeft_Season_StatusMask_PulseEndPos.get());
}

void Menu::cleanUpVaultShakes() {
  cleanUpShakeLists(vaultTab.basicItemShakeScaleTweens);
  cleanUpShakeLists(vaultTab.basicItemShakeRotTweens);
  cleanUpShakeLists(vaultTab.premiumItemShakeScaleTweens);
  cleanUpShakeLists(vaultTab.premiumItemShakeRotTweens);
}

// Chests with a timer that has run out, while the player has any chest. The slots' lists are
// made one per slot, so any number of ready chests shakes.
void Menu::updateChestShakes() {
  if (PlayerData::instance->lootboxes.empty() ||
      engine::Time::time() - battleTab.chestShakeTimeCounter <= chestShakeCount) {
    return;
  }
  for (std::size_t i = 0; i < battleTab.lootBoxes.size(); ++i) {
    const LootBoxChestUI& slot = battleTab.lootBoxes[i];
    const BattleTabLootBoxButtonPrefabUI* view = slot.elementsUI.get();
    if (!view || slot.data.timeTicks <= 0) continue;
    if (ticksUntilServerMoment(slot.data.timeTicks) >= 0) continue;
    shakeSlot(*this, view->Image.get(), battleTab.chestShakeScaleTweens, battleTab.chestShakeRotTweens, i);
  }
  battleTab.chestShakeTimeCounter = engine::Time::time();
}

void Menu::cleanUpChestShakes() {
  cleanUpShakeLists(battleTab.chestShakeScaleTweens);
  cleanUpShakeLists(battleTab.chestShakeRotTweens);
}
