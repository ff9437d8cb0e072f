// The battle tab's own records: its state at start-up, its chest slots (one per chest of the
// player, topped up with empty slots to three), their rebinding to fresh chest records, and the
// count on the battle tab's navigation badge.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/ui/graphic.h"
#include "menu/menu.h"
#include "ui/screens/battle_menu_ui.h"
#include "ui/screens/battle_tab_loot_box_button_prefab_ui.h"
#include "ui/screens/main_menu_ui.h"

namespace {

// The chest picture of a rarity; none (logged) for a rarity the library has no picture for.
std::shared_ptr<engine::Sprite> chestPicture(const std::vector<MenuGraphic>& pictures, int rarity) {
  if (rarity < 0 || rarity >= static_cast<int>(pictures.size())) {
    engine::logError("No chest picture for rarity " + std::to_string(rarity));
    return nullptr;
  }
  return pictures[static_cast<std::size_t>(rarity)].image;
}

}  // namespace

void Menu::setUpBattleTabRecords() {
  battleTab.toggleBars = activeTab.toggleBars;
  battleTab.toggleGame.clear();
  battleTab.chestShakeTimeCounter = -1.0f;
  refreshBattleTabBadgeAndName();
  battleTab.pulseTimerCounter = -1.0f;
}

// A ready chest shows open and plays its sound just before the opening fade ends; a running one
// shows its time left, and the last of them is the one that ticks.
void Menu::buildChestSlots() {
  const std::vector<PlayerDataLootbox>& chests = PlayerData::instance->lootboxes;
  engine::Transform* group = BattleMenuUI::TogglePoint_BottomRight_Lootboxes_Group.get();
  battleTab.lootBoxes.clear();
  battleTab.lootBoxes.reserve(chests.size());
  battleTab.resizeChestTweens.clear();
  battleTab.tickingLootBoxId = -1;
  const FinalMenuGraphicLib* graphics = graphicsLib.get();
  for (std::size_t i = 0; i < chests.size(); ++i) {
    const PlayerDataLootbox& chest = chests[i];
    engine::GameObject* slot = engine::instantiate(lootBoxButton.get(), group);
    if (!slot) {
      engine::logError("Menu: the chest slot template cannot be read");
      break;
    }
    slot->setName("Lootbox" + std::to_string(i));
    LootBoxChestUI chestUI{chest, slot->getComponent<BattleTabLootBoxButtonPrefabUI>()};
    BattleTabLootBoxButtonPrefabUI* view = chestUI.elementsUI.get();
    if (graphics && view) {
      view->Image->sprite = chestPicture(graphics->chestsClose, chest.rarity);
      const int64_t left = ticksUntilServerMoment(chest.timeTicks);
      if (chest.timeTicks > 0 && left < 0) {
        view->Image->sprite = chestPicture(graphics->chestsOpen, chest.rarity);
        view->Bg->sprite = graphics->lootBoxUnlockedBackground;
        if (audioLib) delaySound(audioLib->ChestMergeOpenSound, -0.45f);
      } else if (chest.timeTicks > 0) {
        battleTab.tickingLootBoxId = static_cast<int>(i);
        view->BgTime_Text->text = getTimeFormatted(left, false);
      }
    }
    battleTab.lootBoxes.push_back(std::move(chestUI));
    battleTab.resizeChestTweens.push_back(nullptr);
  }
  while (group->childCount() < 3) {
    const int index = group->childCount();
    engine::GameObject* empty = engine::instantiate(lootBoxEmptySlot.get(), group);
    if (!empty) {
      engine::logError("Menu: the empty chest slot template cannot be read");
      break;
    }
    empty->setName("Lootbox" + std::to_string(index));
  }
  // One shake list per chest slot.
  battleTab.chestShakeRotTweens.assign(battleTab.lootBoxes.size(), RotTweens());
  battleTab.chestShakeScaleTweens.assign(battleTab.lootBoxes.size(), ScaleTweens());
}

void Menu::refreshBattleTabLootBoxes() {
  const std::vector<PlayerDataLootbox>& chests = PlayerData::instance->lootboxes;
  for (std::size_t i = 0; i < battleTab.lootBoxes.size() && i < chests.size(); ++i) battleTab.lootBoxes[i].data = chests[i];
}

// A chest counts once when it is ready and once when the player has not seen it yet.
void Menu::refreshNotificationsBattle() {
  const std::optional<std::vector<int32_t>>& seen = PlayerData::instance->disk->lastRewardedLootBoxes;
  int count = 0;
  for (const LootBoxChestUI& slot : battleTab.lootBoxes) {
    if (slot.data.timeTicks >= 1 && ticksUntilServerMoment(slot.data.timeTicks) < 0) ++count;
    const bool unseen = !seen || std::find(seen->begin(), seen->end(), slot.data.id) == seen->end();
    if (BattleTabLootBoxButtonPrefabUI* view = slot.elementsUI.get(); view && view->Notification) {
      view->Notification->gameObject()->setActive(unseen);
    }
    if (unseen) ++count;
  }
  engine::Image* badge = MainMenuUI::SafeArea_Navigation_Bar_Buttons_Battle_Notification.get();
  badge->gameObject()->setActive(count > 0);
  if (badge->transform()->childCount() > 0) {
    if (auto* text = badge->transform()->getChild(0)->gameObject()->getComponent<engine::Text>()) {
      text->text = std::to_string(std::min(99, count));
    }
  }
}

// The badge shows the vault level; a vault without a level size counts the usual ten keys per
// level rather than dividing by zero.
void Menu::refreshBattleTabBadgeAndName() {
  const PlayerData& player = *PlayerData::instance;
  const bool premium = player.vaultPremiumAccess;
  int keysPerLevel = vaultTab.keysCount;
  if (keysPerLevel <= 0) {
    engine::logError("The vault's keys per level is " + std::to_string(keysPerLevel) + "; the badge counts 10");
    keysPerLevel = 10;
  }
  if (engine::Image* badge = BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Badge.get()) {
    if (graphicsLib) badge->sprite = graphicsLib->getBadge(player.keys, premium);
    if (auto* shine = badge->getComponent<engine::ShineEffect>()) shine->setEnabled(premium);
  }
  if (engine::Text* level = BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Badge_Text.get()) {
    level->text = std::to_string(player.keys / keysPerLevel);
  }
  if (engine::Text* name = BattleMenuUI::TogglePoint_BottomMiddle_UserInfo_NameButton_Text.get()) {
    name->color = premium ? engine::Color(1.0f, 0.68f, 0.062f, 1.0f) : engine::Color::white;
  }
}
