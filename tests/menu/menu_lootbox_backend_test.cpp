// The chest reveal over the local backend, from the start-up on, frames paced in real time: a
// chest skipped for gems shows the cards of the backend's answer in its order and hands every
// card picture back to the pool when it closes; a vault level of two chests reveals both sets in
// turn; the first win of the day, fetched as the match end fetches it, is never followed by the
// sets still listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "cosmetics/lootbox_records.h"
#include "cosmetics/shop_records.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "framework/localization/localization.h"
#include "menu/menu.h"
#include "tests/support/startup_harness.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/loot_box_back_ui.h"
#include "versus/match_end.h"

namespace {

using testing_support::StartupHarness;

// The game's goods, with new accounts past the tutorial, holding gems, the keys of vault level 1,
// a locked golden chest, and the awards of a won match not yet fetched (the first win of the day
// giving three gems).
std::filesystem::path writeGoodsWithAChest(const testing_support::TempDir& dir) {
  std::ifstream in(std::string(QUORVIA_DATA_ROOT) + "/backend/goods.json");
  nlohmann::json goods = nlohmann::json::parse(in);
  nlohmann::json& account = goods["newAccount"];
  account["currency1"] = 1000;
  account["currency3"] = 20;
  account["scriptData"]["solvedTutorial"] = true;
  account["scriptData"]["lootboxes"] = {{{"rarity", 4}, {"tutorialBox", false}, {"timerStart", 0}, {"timerEnd", 0}}};
  account["scriptData"]["matchAwards"] = {
      {"won", true},      {"lootbox", -1},  {"winKeys", 0},  {"dailyKeys", 0},
      {"keysToGold", 0},  {"keysGold", 0},
      {"firstWinOfTheDay", {{"gemsGiven", 3}, {"addedItems", nlohmann::json::array()},
                            {"duplicateItems", nlohmann::json::array()}}}};
  const std::filesystem::path copy = dir / "goods-with-a-chest.json";
  std::ofstream(copy) << goods.dump(1);
  return copy;
}

Menu* startedMenu() {
  engine::Scene* active = engine::SceneManager::activeScene();
  if (!active || active->name() != "Menu") return nullptr;
  Menu* menu = engine::findObjectOfType<Menu>();
  return menu && menu->startedUp() ? menu : nullptr;
}

// What a card shows, as the rewards of the answer name it: gold and gems by their header, a
// cosmetic by its picture, a piece by its room or powerup part; a duplicate with its gold.
std::string shownCard(const ShopItemButton& card) {
  std::string shown;
  const auto active = [](const engine::GameObject* part) { return part && part->activeSelf(); };
  const auto* picture = card.rawItemImage.get();
  if (picture && active(picture->gameObject()) && picture->texture) {
    shown = "cosmetic";
  } else if (active(card.room.get()) || (card.powerupLevel && active(card.powerupLevel->gameObject()))) {
    shown = "piece";
  } else {
    shown = card.header ? card.header->text : "";
  }
  if (card.lootBoxCardIsDuplicate) shown += " duplicate " + std::to_string(card.duplicateGoldValue);
  return shown;
}

// The cards of a set in the reveal's order: gold, gems, new cosmetics, duplicate cosmetics, new
// pieces, duplicate pieces.
std::vector<std::string> expectedCards(const LootboxRewards& set) {
  std::vector<std::string> cards;
  if (set.awardedGold >= 1) cards.push_back(std::to_string(set.awardedGold) + " " + Localization::lookupInDictionary("coins"));
  if (set.gemsGiven > 0) {
    cards.push_back(std::to_string(set.gemsGiven) + " " + Localization::lookupInDictionary(set.gemsGiven <= 1 ? "gem" : "gems"));
  }
  const auto gold = [](const std::optional<std::vector<int32_t>>& list, std::size_t i) {
    return list && i < list->size() ? (*list)[i] : 0;
  };
  for (std::size_t i = 0; i < set.awardedItems.size(); ++i) cards.push_back("cosmetic");
  for (std::size_t i = 0; i < set.duplicateItems.size(); ++i) {
    cards.push_back("cosmetic duplicate " + std::to_string(gold(set.duplicateItemsAwardedGold, i)));
  }
  for (std::size_t i = 0; i < set.awardedPuzzles.size(); ++i) cards.push_back("piece");
  for (std::size_t i = 0; i < set.duplicatePuzzles.size(); ++i) {
    cards.push_back("piece duplicate " + std::to_string(gold(set.duplicatePuzzlesAwardedGold, i)));
  }
  return cards;
}

class LootboxBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    options_.goodsFile = writeGoodsWithAChest(goods_);
    harness_ = std::make_unique<StartupHarness>(options_);
    harness_->start();
    ASSERT_TRUE(harness_->stepUntil([] { return startedMenu() && !Services::instance->request; }, 30000));
    menu_ = startedMenu();
  }

  LootBoxRevelation& reveal() { return menu_->lootBoxRevelation; }
  // The request sent last, finished, and the reveal it opens showing.
  void awaitReveal(std::shared_ptr<Request> request) {
    ASSERT_TRUE(request);
    ASSERT_TRUE(harness_->stepUntil([&] { return request->result != RequestResult::InProgress && reveal().isActive; }))
        << "no reveal after the request";
    ASSERT_EQ(request->result, RequestResult::Succeded);
  }
  // Taps on the background, as the player does, until the set shown has closed or the next has
  // taken its place.
  void tapThrough() {
    const int shown = reveal().lootboxIndex;
    ASSERT_TRUE(harness_->stepUntil([&] {
      if (!reveal().isActive || reveal().lootboxIndex != shown) return true;
      LootBoxBackUI::Background->onClick.invoke();
      return false;
    }));
  }
  // The cards of the set shown: the first two on the layout's first two places, the rest drawn,
  // so compared in order for the first two and as a whole after them.
  void expectCards(const LootboxRewards& set) {
    const std::vector<std::string> expected = expectedCards(set);
    ASSERT_EQ(reveal().numberOfCards, static_cast<int>(expected.size()));
    std::vector<std::string> shown;
    for (int slot = 0; slot < reveal().numberOfCards; ++slot) {
      shown.push_back(shownCard(*reveal().cardsPool.at(static_cast<std::size_t>(slot))));
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(2, shown.size()); ++i) EXPECT_EQ(shown[i], expected[i]) << i;
    std::vector<std::string> sortedShown = shown;
    std::vector<std::string> sortedExpected = expected;
    std::sort(sortedShown.begin(), sortedShown.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedShown, sortedExpected);
  }
  bool pooled(const std::shared_ptr<engine::Texture>& texture) const {
    return std::any_of(menu_->unusedTextures.begin(), menu_->unusedTextures.end(),
                       [&](const auto& entry) { return entry.texture == texture; });
  }

  testing_support::TempDir goods_{"quorvia-lootbox-goods"};
  testing_support::StartupOptions options_;
  std::unique_ptr<StartupHarness> harness_;
  Menu* menu_ = nullptr;
};

TEST_F(LootboxBackendTest, ChestsAndTheFirstWinShowTheBackendsCardsAndHandBackTheirPictures) {
  Services& services = *Services::instance;
  // The golden chest, skipped for gems: one set, its cards the answer's.
  services.skipLootboxTimer(0);
  awaitReveal(services.request);
  ASSERT_EQ(services.lootboxesRewards.size(), 1u);
  EXPECT_EQ(reveal().lootboxIndex, 0);
  expectCards(services.lootboxesRewards[0]);
  std::vector<std::shared_ptr<engine::Texture>> pictures;
  for (int slot = 0; slot < reveal().numberOfCards; ++slot) {
    const ShopItemButton& card = *reveal().cardsPool[static_cast<std::size_t>(slot)];
    if (card.rawItemImage && card.rawItemImage->texture) pictures.push_back(card.rawItemImage->texture);
  }
  ASSERT_FALSE(pictures.empty()) << "the legendary chest deals a cosmetic";
  tapThrough();
  ASSERT_TRUE(harness_->stepUntil([&] { return !reveal().isActive; }));
  for (const auto& picture : pictures) EXPECT_TRUE(pooled(picture));
  for (const auto& card : reveal().cardsPool) EXPECT_FALSE(card->rawItemImage && card->rawItemImage->texture);

  // Vault level 1's premium reward, two chests: the second set follows the first.
  services.vaultOpen(1, true);
  awaitReveal(services.request);
  ASSERT_EQ(services.lootboxesRewards.size(), 2u);
  EXPECT_EQ(reveal().lootboxIndex, 0);
  expectCards(services.lootboxesRewards[0]);
  tapThrough();
  ASSERT_TRUE(reveal().isActive) << "the second chest follows";
  EXPECT_EQ(reveal().lootboxIndex, 1);
  expectCards(services.lootboxesRewards[1]);
  tapThrough();
  ASSERT_TRUE(harness_->stepUntil([&] { return !reveal().isActive; }));

  // The won match's awards, fetched and handed over as the match end does; the dialog's claim
  // reveals the first win alone, though the vault's two sets are still listed.
  ASSERT_TRUE(harness_->stepUntil([&] {
    if (PlayerData::instance->hasUnretrievedMatchAwards && !services.request) services.getMatchAwards();
    return services.matchAwards.has_value() && !services.request;
  }));
  ASSERT_TRUE(services.matchAwards->firstWinOfTheDay);
  MatchEnd::matchEndParams.firstWinOfTheDayAward = services.matchAwards->firstWinOfTheDay;
  menu_->showFirstWinOfTheDay();
  ASSERT_TRUE(harness_->stepUntil([] { return DialogsUI::SafeArea_InfoDialog->gameObject()->activeSelf(); }));
  DialogsUI::SafeArea_InfoDialog_Layout_ActionButton->onClick.invoke();
  ASSERT_TRUE(harness_->stepUntil([&] { return reveal().isActive; }));
  EXPECT_EQ(reveal().lootboxIndex, -1);
  ASSERT_EQ(services.lootboxesRewards.size(), 2u);
  EXPECT_EQ(reveal().numberOfCards, 1);
  EXPECT_EQ(reveal().cardsPool.at(0)->header->text, "3 " + Localization::lookupInDictionary("gems"));
  tapThrough();
  ASSERT_TRUE(harness_->stepUntil([&] { return !reveal().isActive; }));
  for (int i = 0; i < 30; ++i) engine::Host::step();
  EXPECT_FALSE(reveal().isActive) << "no set follows the first win";
  EXPECT_EQ(reveal().lootboxIndex, -1);
}

}  // namespace
