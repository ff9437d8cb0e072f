/*
 * Turns the reward table in Services::instance->vaultRewards into VaultButton elements held by the
 * menu's vaultTab, ready for a test to tap or refresh. VaultFixture binds the screens and stocks
 * the pictures in its constructor, because building the strip needs the scroll area and has the
 * menu picture each reward. Its buildLevels replaces the table and then calls the free function of
 * the same name; a test with another base fills the table its own way and calls the free functions
 * directly. Elements are appended, so a scene's strip is built once.
 */
#pragma once
// The menu scene with the vault's and the dialogs' screens bound, the English texts loaded, the
// test's own pictures, and a strip of vault levels made from a reward table: each level a small
// element with its pictures, bars, texts and buttons, 250 wide, the key bars' track 200 wide and
// 20 high.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cosmetics/vault_records.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/localization/localization.h"
#include "tests/support/menu_fixture.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/vault_ui.h"

namespace vault_testing {

constexpr float ELEMENT_WIDTH = 250.0f;
constexpr float BAR_WIDTH = 200.0f;
constexpr float BAR_HEIGHT = 20.0f;

// A reward of the table: one kind's amount, the rest empty.
inline VaultRewardConfig reward(int32_t level, bool premium) {
  VaultRewardConfig made;
  made.seasonIndex = 1;
  made.level = level;
  made.premium = premium;
  return made;
}
inline VaultRewardConfig gold(int32_t level, bool premium, int32_t amount) {
  VaultRewardConfig made = reward(level, premium);
  made.gold = amount;
  return made;
}
// One entry per chest, in order: {2, 3} is a reward of two chests, of kinds 2 and 3.
inline VaultRewardConfig chests(int32_t level, bool premium, std::vector<int32_t> kinds) {
  VaultRewardConfig made = reward(level, premium);
  made.rewardLootboxes = std::move(kinds);
  return made;
}

// Each call makes a new, blank sprite. Tests compare the pointers, so no two pictures may share
// one.
inline std::shared_ptr<engine::Sprite> sprite() { return std::make_shared<engine::Sprite>(); }

// Pictures of the test's own: gems from 0, 50 and 100, gold from 100 and 500, future keys from 0
// and 10, five chest kinds closed and open, the speed-up.
inline void stockPictures(FinalMenuGraphicLib& graphics) {
  // The number is the amount from which a picture applies: 60 gems fall to gems1, between 50 and
  // 100.
  graphics.gems = {{"gems0", 0.0f, sprite()}, {"gems1", 50.0f, sprite()}, {"gems2", 100.0f, sprite()}};
  graphics.coins = {{"coins0", 100.0f, sprite()}, {"coins1", 500.0f, sprite()}};
  graphics.futureKeys = {{"keys0", 0.0f, sprite()}, {"keys1", 10.0f, sprite()}};
  // Chest pictures are found by position, so the lists are emptied first; entries left in front
  // would shift kind 2 away from index 2.
  graphics.chestsClose.clear();
  graphics.chestsOpen.clear();
  for (int kind = 0; kind < 5; ++kind) {
    graphics.chestsClose.push_back({"closed" + std::to_string(kind), 0.0f, sprite()});
    graphics.chestsOpen.push_back({"open" + std::to_string(kind), 0.0f, sprite()});
  }
  graphics.lootBoxSpeedup = {"speedup", 0.0f, sprite()};
}

// The RectTransform added here becomes the object's transform, which is what lets buildLevels cast
// transform() to one.
inline engine::GameObject* part(const std::string& name, engine::Transform* parent, float width = 100.0f,
                                float height = 100.0f) {
  engine::GameObject* object = engine::GameObject::create(name, parent);
  object->addComponent<engine::RectTransform>()->setSizeDelta({width, height});
  return object;
}

// One element per level up to the highest of the backend's rewards, each reward stored and
// pictured as the start-up does it.
inline void buildLevels(Menu* menu) {
  const std::vector<VaultRewardConfig>& table = Services::instance->vaultRewards;
  // Starts at -1 so that an empty table builds no element and ends with a strip of width 0.
  int levelMax = -1;
  for (const VaultRewardConfig& entry : table) levelMax = std::max(levelMax, entry.level);
  engine::RectTransform* area = VaultUI::TogglePoint_ScrollArea_Viewport_Area.get();
  // Levels the table skips get an element too: rewards for levels 0 and 3 alone still make four,
  // which keeps index and level equal.
  for (int i = 0; i <= levelMax; ++i) {
    // Names count from 1 while levels count from 0, so level 0 is "VaultButton1".
    engine::GameObject* object = part("VaultButton" + std::to_string(i + 1), area, ELEMENT_WIDTH, 400.0f);
    auto* element = object->addComponent<VaultButton>();
    element->root = dynamic_cast<engine::RectTransform*>(object->transform());
    // Both anchors sit at the middle of the area's left edge, so positions don't depend on the
    // area's width: level 2 lies at 500.
    element->root->setAnchorMin({0.0f, 0.5f});
    element->root->setAnchorMax({0.0f, 0.5f});
    element->root->setAnchoredPosition({ELEMENT_WIDTH * static_cast<float>(i), 0.0f});
    engine::Transform* at = object->transform();
    element->basicButton = part("BasicButton", at)->addComponent<engine::Button>();
    element->premiumButton = part("PremiumButton", at)->addComponent<engine::Button>();
    element->basicImage = part("BasicImage", at)->addComponent<engine::Image>();
    element->premiumImage = part("PremiumImage", at)->addComponent<engine::Image>();
    // Pictures start hidden. A track without a reward never reaches SetVaultRewardImage below, so
    // its picture stays off.
    element->basicImage->gameObject()->setActive(false);
    element->premiumImage->gameObject()->setActive(false);
    element->premiumCardGO = part("PremiumCard", at);
    element->premiumCardGO->setActive(false);
    element->premiumRawImage = part("PremiumRaw", at)->addComponent<engine::RawImage>();
    element->premiumRawImage->gameObject()->setActive(false);
    element->basicCollect = part("BasicCollect", at);
    element->premiumCollect = part("PremiumCollect", at);
    element->basicCollect->setActive(false);
    element->premiumCollect->setActive(false);
    element->basicCollectedSymbol = dynamic_cast<engine::RectTransform*>(part("BasicClaimed", at)->transform());
    element->premiumCollectedSymbol = dynamic_cast<engine::RectTransform*>(part("PremiumClaimed", at)->transform());
    element->fillBarVertical = part("BarVertical", at)->addComponent<engine::Image>();
    // Both progress bars start empty, this one by a vertical scale of 0 and the keys' bar by a
    // width of 0.
    element->fillBarVertical->transform()->setLocalScale({1.0f, 0.0f, 1.0f});
    element->fillBarHorizontal = part("BarHorizontal", at, BAR_WIDTH, BAR_HEIGHT)->addComponent<engine::Image>();
    element->keysFillBar = part("KeysBar", at, 0.0f, BAR_HEIGHT)->addComponent<engine::Image>();
    element->vaultName = part("Name", at)->addComponent<engine::Text>();
    element->vaultName->color = menu->COLOR_UNSELECTED;
    element->keysStatus = part("KeysStatus", at)->addComponent<engine::Text>();
    element->keysStatus->gameObject()->setActive(false);
    // The position in this list is the level, and the reward pass below relies on it.
    menu->vaultTab.levelElements.push_back(element);
  }
  // A second pass, since the table may list levels in any order and every element has to exist
  // first. Levels must be 0 or higher; of two entries for the same level and track, the later one
  // stays.
  for (const VaultRewardConfig& entry : table) {
    VaultButton& element = *menu->vaultTab.levelElements[static_cast<std::size_t>(entry.level)];
    (entry.premium ? element.premiumReward : element.basicReward) = entry;
    menu->SetVaultRewardImage(element, entry);
  }
  // Runs after all rewards are stored. A level with a premium reward alone gets the flag set.
  for (const engine::Ref<VaultButton>& element : menu->vaultTab.levelElements) {
    element->basicRewardIsEmpty = !element->basicReward;
  }
  // The highest index, not the number of levels: with levels 0 and 1 it is 1, and the width below
  // is 2 * 250 = 500.
  menu->vaultTab.levelMax = levelMax;
  menu->vaultTab.newWidth = ELEMENT_WIDTH * static_cast<float>(levelMax + 1);
}

class VaultFixture : public testing_support::MenuFixture {
 protected:
  VaultFixture() {
    Localization::init();
    load();
    VaultUI::init();
    DialogsUI::init();
    stockPictures(*menu->graphicsLib);
    // Starts every test without keys; a test that needs some sets its own number.
    player().keys = 0;
  }

  void buildLevels(const std::vector<VaultRewardConfig>& table) {
    Services::instance->vaultRewards = table;
    // The qualified name is needed, as this method hides the free function.
    vault_testing::buildLevels(menu);
  }

  // Levels 0 .. count - 1 with gold on both tracks, none on the basic track of the levels given.
  void buildGoldLevels(int count, const std::vector<int>& emptyBasics = {}) {
    std::vector<VaultRewardConfig> table;
    for (int i = 0; i < count; ++i) {
      if (std::find(emptyBasics.begin(), emptyBasics.end(), i) == emptyBasics.end()) table.push_back(gold(i, false, 100));
      // The premium reward is added for every level, so a level listed in emptyBasics still
      // exists. A count of 3 with {1} gives five rewards on three levels.
      table.push_back(gold(i, true, 200));
    }
    buildLevels(table);
  }

  // at() throws for a level outside the strip, and a negative index becomes a huge one and throws
  // as well.
  VaultButton& element(int index) { return *menu->vaultTab.levelElements.at(static_cast<std::size_t>(index)); }
  // The filled part of the keys' bar, to be held against BAR_WIDTH: half full is 100.
  static float barWidth(const VaultButton& level) {
    return dynamic_cast<engine::RectTransform*>(level.keysFillBar->transform())->rect().width;
  }
  // Looks at the object's own flag alone, so it holds even while a parent is hidden; null gives
  // false.
  static bool shown(const engine::Component* component) { return component && component->gameObject()->activeSelf(); }
  static bool shown(const engine::GameObject* object) { return object && object->activeSelf(); }
  static std::string text(const std::string& key) { return Localization::lookupInDictionary(key); }
  static SaveData& disk() { return *PlayerData::instance->disk; }
};

}  // namespace vault_testing
