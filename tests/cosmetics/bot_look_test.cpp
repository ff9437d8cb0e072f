// A bot's look against a scripted global random source: the exact draws asked for and the look
// they give, for the tiers of goods by the local player's wins and the bot's level.
#include <gtest/gtest.h>

#include "backend/services/services.h"
#include "menu/menu.h"
#include "tests/cosmetics/model_fixture.h"
#include "tests/support/global_random_script.h"
#include "tests/support/log_capture.h"

namespace {

using cosmetics_testing::Body;
using cosmetics_testing::ModelFixture;
using testing_support::LogCapture;
using testing_support::ScriptedGlobalDraws;

class BotLook : public testing::Test {
 protected:
  BotLook() {
    Services::instance = std::make_unique<Services>();
    PlayerData::instance = std::make_unique<PlayerData>();
  }
  ~BotLook() override {
    Services::instance.reset();
    PlayerData::instance.reset();
  }

  static void sell(int32_t id, PriceCategory tier, bool isDefault = false) {
    ShopItem item;
    item.shortCode = "ITM_" + std::to_string(id);
    item.priceCategory = tier;
    item.isDefault = isDefault;
    Services::instance->shopItems.push_back(item);
  }

  static void expectLook(const PlayerDataPackage& look, std::vector<int32_t> items, std::vector<int32_t> colors,
                         bool female) {
    EXPECT_EQ(look.itemsEquiped, items);
    EXPECT_EQ(look.colorIds, colors);
    EXPECT_EQ(look.characterIsFemale, female);
  }
};

// A hat, a beard and the hair, the last two sharing the hair material (and so one colour).
class ThreeCategories : public BotLook {
 protected:
  ThreeCategories() {
    CC_ColorCollection* cloth = model.palette("cloth", {{30, 0}, {31, 1}});
    CC_ColorCollection* hair = model.palette("hair", {{40, 0}, {41, 1}, {42, 2}});
    model.category("hat", cloth, {"Hat"});
    model.category("beard", hair, {"Hair"});
    model.category("hair", hair, {"Hair"});
    model.item(0, 100, Body::Both);
    CC_Item* pirateHat = model.item(0, 101, Body::Both);
    model.item(1, 110, Body::Male);
    CC_Item* pirateBeard = model.item(1, 111, Body::Male);
    ModelFixture::combine(pirateBeard, pirateHat, false);  // a clash with the hat, though not cancelling
    model.item(2, 120, Body::Male);
    model.item(2, 121, Body::Female);
    model.item(2, 122, Body::Female);
    sell(100, PriceCategory::Starting, true);
    sell(101, PriceCategory::Starting);
    sell(110, PriceCategory::Starting, true);
    sell(111, PriceCategory::Starting);
    sell(120, PriceCategory::Starting, true);
    sell(121, PriceCategory::Epic);
    sell(122, PriceCategory::Starting);
    sell(30, PriceCategory::Starting, true);
    sell(31, PriceCategory::Common);
    sell(40, PriceCategory::Starting, true);
    sell(41, PriceCategory::Rare);  // colour 42 is not in the shop
  }

  ModelFixture model;
};

TEST_F(ThreeCategories, UnderFourWinsANonDefaultGoodPassesOnlyOnADrawOf85) {
  PlayerData::instance->matchesWon = 3;
  ScriptedGlobalDraws draws;
  draws.value(0.9f)
      .range(0, 2, 1).range(0, 100, 84)  // hat: 101 is no default and fails at 84
      .range(0, 1, 0)                    // 100
      .range(0, 2, 1).range(0, 100, 85)  // beard: 111 is no default and passes at 85
      .range(0, 1, 0)                    // hair: 120
      .range(0, 1, 0).range(0, 2, 1)     // cloth shuffled: 30, 31
      .range(0, 100, 90)                 // 31 passes the draw, but is Common
      .range(0, 1, 0).range(0, 2, 0).range(0, 3, 1);  // hair shuffled: 41, 42, 40
  expectLook(Menu::getRandomizedItems(*model.data, 60, false, true), {100, 111, 120}, {30, 40, 40}, false);
}

TEST_F(ThreeCategories, AtFourWinsTheDrawAfterTheGenderDecidesTheMostlyDefaultLook) {
  PlayerData::instance->matchesWon = 4;
  {
    LogCapture log;
    ScriptedGlobalDraws draws;
    draws.value(0.1f).range(0, 100, 33)   // not mostly default: no draws in the checks
        .range(0, 2, 1)                   // hat: 101, though no default
        .range(0, 2, 0).range(0, 1, 0)    // no beard for a female look; hair: 121 is Epic, 122
        .range(0, 1, 0).range(0, 2, 0)    // cloth shuffled: 31, 30
        .range(0, 1, 0).range(0, 2, 1).range(0, 3, 2);  // hair: 40, 41, 42
    expectLook(Menu::getRandomizedItems(*model.data, 60, true, false), {101, -1, 122}, {30, 40, 40}, true);
    EXPECT_TRUE(log.contains("Unable to find shop item for 42", engine::LogLevel::Warning));
  }
  ScriptedGlobalDraws draws;
  draws.value(0.1f).range(0, 100, 32)                // mostly default
      .range(0, 2, 0)                                 // hat: 100, a default
      .range(0, 2, 0).range(0, 100, 90)               // hair: 121 passes the draw but is Epic
      .range(0, 1, 0).range(0, 100, 10)               // 122 fails the draw: no hair left
      .range(0, 1, 0).range(0, 2, 1).range(0, 100, 99)  // cloth: 31 is Common
      .range(0, 1, 0).range(0, 2, 1).range(0, 3, 2)   // hair: 42 unsold, 41 fails, 40
      .range(0, 100, 0);
  expectLook(Menu::getRandomizedItems(*model.data, 60, true, false), {100, -1, -1}, {30, 40, 40}, true);
}

TEST_F(ThreeCategories, ACandidateNamingAnEarlierChoiceInACombinationIsNeverTaken) {
  PlayerData::instance->matchesWon = 10;
  ScriptedGlobalDraws draws;
  draws.value(0.0f)
      .range(0, 2, 1)                 // hat: 101
      .range(0, 2, 1).range(0, 1, 0)  // beard: 111 names the hat, 110
      .range(0, 1, 0)                 // hair: 120
      .range(0, 1, 0).range(0, 2, 1)  // cloth: 31
      .range(0, 1, 0).range(0, 2, 1).range(0, 3, 2);  // hair: 42 unsold, 41 (Rare at level 16)
  expectLook(Menu::getRandomizedItems(*model.data, 16, false, false), {101, 110, 120}, {31, 41, 41}, false);
}

// One category whose goods are listed from the highest tier down: the first the level allows is
// taken. With more than four wins, the level decides (a draw below 10 makes the look mostly
// default under level 8); the gender follows the first draw.
TEST_F(BotLook, TheLevelAllowsTheTiersOfGoods) {
  PlayerData::instance->matchesWon = 10;
  ModelFixture model;
  model.category("hat", model.palette("cloth", {{30, 0}}), {"Hat"});
  const std::vector<std::pair<int32_t, PriceCategory>> goods{{204, PriceCategory::SetReward},
                                                             {203, PriceCategory::Epic},
                                                             {202, PriceCategory::Rare},
                                                             {201, PriceCategory::Common},
                                                             {200, PriceCategory::Starting}};
  for (const auto& [id, tier] : goods) {
    model.item(0, id, Body::Both);
    sell(id, tier);
  }
  sell(30, PriceCategory::Starting, true);
  struct Case {
    int32_t level;
    float r;
    int32_t worn;
  };
  for (const Case& c : std::vector<Case>{{51, 0.5f, 204}, {50, 0.49f, 203}, {26, 0.9f, 203}, {25, 0.1f, 202},
                                         {16, 0.5f, 202}, {8, 0.5f, 201}, {7, 0.5f, 200}}) {
    ScriptedGlobalDraws draws;
    draws.value(c.r);
    if (c.level < 8) draws.range(0, 100, 50);
    for (int left = 5; left > 0; --left) {
      draws.range(0, left, 0);
      if (goods[static_cast<std::size_t>(5 - left)].first == c.worn) break;
    }
    draws.range(0, 1, 0);
    expectLook(Menu::getRandomizedItems(*model.data, c.level, false, false), {c.worn}, {30}, c.r >= 0.5f);
  }
}

}  // namespace
