// The shop tab following the player: what a card says of price, ownership and body, the piece
// counts of powerup piece cards, the daily deal's end on the UTC clock, the category the scroll
// highlights, and the "new" badges with their seen list.
#include <gtest/gtest.h>

#include "backend/save/save_data.h"
#include "engine/time.h"
#include "engine/ui/scroll_rect.h"
#include "tests/cosmetics/shop_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/screens/main_menu_ui.h"

namespace {

using shop_testing::ShopFixture;

// Builds the shop tab once per test and then changes the player, the clock or the scroll position
// to see what the cards, timers and badges make of it. Time is given in engine ticks on a fixed
// UTC day, set through the engine clock and the moment the items were last pulled. From that
// moment the tab works out the deal's end, which the countdown uses and against which the last
// shop visit is judged. The seen rows live in the save on the player, so the badge tests look at
// both the copy in memory and the file.
constexpr int64_t SECOND = engine::Time::kTicksPerSecond;
constexpr int64_t HOUR = 3600 * SECOND;
// 2026-12-30 00:00 UTC.
constexpr int64_t DAY_START = engine::Time::kUnixEpochTicks + 1798588800LL * SECOND;

class ShopRefresh : public ShopFixture {
 protected:
  // The reference points into the shared list of shop items. Set the flags on it at once, since
  // the next offer may move the items.
  ShopItem& cosmetic(const std::string& code, int64_t price, CurrencyType currency = CurrencyType::Gold) {
    return offer({code, "Item", price, currency});
  }
  static bool shown(const engine::Ref<engine::GameObject>& object) { return object->activeSelf(); }
  // For components, which have to be asked for their game object. A reference to a game object
  // itself takes the plain overload above, which C++ prefers to the template.
  template <class C>
  static bool shown(const engine::Ref<C>& component) {
    return component->gameObject()->activeSelf();
  }
  // Replaces the whole list, so a powerup not named in the call is unlisted, which is not the same
  // as listed with 0 pieces.
  static void ownPieces(std::vector<std::pair<std::string, int32_t>> pieces) { player().powerupsOwnedPieces = std::move(pieces); }
};

TEST_F(ShopRefresh, AnOfferIsAffordableByItsOwnCurrencyOnly) {
  struct Case {
    const char* code;
    int64_t price;
    CurrencyType currency;
    bool buyable;
  };
  // With 40 gems and 10 gold, each currency is tried at exactly the amount owned, which is enough.
  // A price of 41 gems is one too many.
  const Case cases[] = {
      {"ITM_110", 40, CurrencyType::Gems, true},
      {"ITM_111", 41, CurrencyType::Gems, false},
      {"ITM_112", 40, CurrencyType::Gold, false},  // the 40 gems do not count
      {"ITM_113", 10, CurrencyType::Gold, true},
  };
  for (const Case& c : cases) cosmetic(c.code, c.price, c.currency).isUnisex = true;
  // The money is set before the build and no refresh follows, so the build itself has to work out
  // what is affordable.
  player().gems = 40;
  player().gold = 10;
  menu->buildShopTab();
  for (const Case& c : cases) {
    const MenuUIItem& e = entry(c.code);
    EXPECT_EQ(e.buyable, c.buyable) << c.code;
    EXPECT_EQ(e.elements->price->text, std::to_string(c.price)) << c.code;
    EXPECT_EQ(shown(e.elements->priceTagGems), c.currency == CurrencyType::Gems) << c.code;
    EXPECT_EQ(shown(e.elements->priceTagCoins), c.currency == CurrencyType::Gold) << c.code;
  }
}

TEST_F(ShopRefresh, CosmeticsShowForTheCharactersBodyAndSayWhoCanWearThem) {
  cosmetic("ITM_163", 120).isMale = true;
  // The last item in the list is the one just offered. It needs a second flag, and the reference
  // returned above was used up on the first.
  Services::instance->shopItems.back().isMaleOnly = true;
  cosmetic("ITM_125", 120).isMale = true;
  cosmetic("ITM_110", 120).isUnisex = true;
  // Offered with no body flag at all, and still expected to show for both bodies.
  offer({"ITM_536", "Color", 100});
  cosmetic("ITM_104", 120).isFemale = true;
  cosmetic("ITM_290", 120).isFemale = true;
  Services::instance->shopItems.back().isFemaleOnly = true;
  cosmetic("ITM_111", 50).isUnisex = true;
  // Ownership is kept by number: 111 stands for the card ITM_111.
  player().ccSaveData.unlockedItems = {111};
  menu->buildShopTab();

  struct Shown {
    const char* code;
    bool visible;
    std::string label;  // empty: the price with its tag
  };
  // The "only" flag makes the difference. ITM_163 is for men only and stays on show to a woman
  // with the label "maleOnly", while ITM_125, for men without that flag, is hidden from her.
  // ITM_290 and ITM_104 mirror this for a man.
  const struct {
    bool female;
    std::vector<Shown> cards;
  } bodies[] = {
      {true,
       {{"ITM_163", true, "maleOnly"}, {"ITM_125", false, ""}, {"ITM_110", true, ""}, {"ITM_536", true, ""},
        {"ITM_104", true, ""}, {"ITM_290", true, ""}, {"ITM_111", true, "owned"}}},
      {false,
       {{"ITM_163", true, ""}, {"ITM_125", true, ""}, {"ITM_110", true, ""}, {"ITM_536", true, ""},
        {"ITM_104", false, ""}, {"ITM_290", true, "femaleOnly"}, {"ITM_111", true, "owned"}}},
  };
  for (const auto& body : bodies) {
    // The body changes without a rebuild, so the refresh must both hide cards and bring hidden
    // ones back.
    menu->characterIsFemale = body.female;
    menu->refreshShopUI();
    for (const Shown& card : body.cards) {
      const MenuUIItem& e = entry(card.code);
      SCOPED_TRACE(std::string(card.code) + (body.female ? " female" : " male"));
      EXPECT_EQ(e.elements->gameObject()->activeSelf(), card.visible);
      // A hidden card's label is left unchecked.
      if (!card.visible) continue;
      EXPECT_EQ(e.elements->price->text, card.label.empty() ? std::to_string(e.priceAmount) : text(card.label));
      EXPECT_EQ(shown(e.elements->priceTagCoins), card.label.empty());
      EXPECT_EQ(e.owned, card.label == "owned");
    }
  }
}

TEST_F(ShopRefresh, AnOwnedPieceSaysOwnedWithoutAPriceTag) {
  offer({"PZL_FreezePowerup_1", "Puzzle", 80});
  offer({"PZL_room3_2", "Puzzle", 80});
  offer({"PZL_room3_3", "Puzzle", 80});
  // The letter case differs from the codes in both directions: small letters for "FreezePowerup"
  // and a capital for "room3". Ownership has to be found regardless.
  player().unlockedPuzzles = {"freezepowerup_1", "Room3_2"};
  ownPieces({{"freezepowerup", 1}});
  // Enough for any of the three, so the missing price tags come from ownership and not from a lack
  // of gold.
  player().gold = 1000;
  menu->buildShopTab();
  for (const char* code : {"PZL_FreezePowerup_1", "PZL_room3_2"}) {
    const MenuUIItem& e = entry(code);
    EXPECT_TRUE(e.owned) << code;
    EXPECT_EQ(e.elements->price->text, text("owned")) << code;
    EXPECT_FALSE(shown(e.elements->priceTagCoins)) << code;
  }
  EXPECT_FALSE(entry("PZL_room3_3").owned);
  EXPECT_TRUE(shown(entry("PZL_room3_3").elements->priceTagCoins));
  // Room pieces have no level badge; the powerup piece's is in its colour row's colour.
  EXPECT_FALSE(shown(entry("PZL_room3_2").elements->powerupLevel));
  EXPECT_TRUE(shown(entry("PZL_FreezePowerup_1").elements->powerupLevel));
}

TEST_F(ShopRefresh, PowerupPieceCardsCountUpToThreePieces) {
  struct Case {
    int32_t owned;
    std::vector<int32_t> shownCounts;
  };
  // Each card not yet owned stands for one more piece than the card before it. With 1 piece owned
  // the first card shows 2 and the second 3; with 3 owned both stay at the limit of 3.
  for (const Case& c : {Case{1, {2, 3}}, Case{3, {3, 3}}, Case{0, {1, 2}}}) {
    ownPieces({{"freezepowerup", c.owned}, {"greenshield", 0}});
    // The counters carry the count from one card to the next, so every pass over the cards needs
    // fresh ones.
    Menu::PowerupCounter owned;
    Menu::PowerupCounter notOwned;
    EXPECT_EQ(menu->powerupLevel("freezepowerup", false, owned, notOwned), c.shownCounts[0]) << c.owned;
    EXPECT_EQ(menu->powerupLevel("freezepowerup", false, owned, notOwned), c.shownCounts[1]) << c.owned;
  }
  // Pieces bought today are owned already: the first shows the count, the next one less.
  ownPieces({{"freezepowerup", 2}});
  Menu::PowerupCounter owned;
  Menu::PowerupCounter notOwned;
  EXPECT_EQ(menu->powerupLevel("freezepowerup", true, owned, notOwned), 2);
  EXPECT_EQ(menu->powerupLevel("freezepowerup", true, owned, notOwned), 1);
  // With 2 pieces owned, the next one to buy is the third. The two calls for owned cards above did
  // not shift this count, as the two kinds of card are counted apart.
  EXPECT_EQ(menu->powerupLevel("freezepowerup", false, owned, notOwned), 3);
  // A powerup the player data does not list counts no pieces.
  testing_support::LogCapture log;
  // The count starts from nothing, so the first card shows 1, and a warning names the powerup.
  EXPECT_EQ(menu->powerupLevel("dazepowerup", false, owned, notOwned), 1);
  EXPECT_TRUE(log.contains("dazepowerup", engine::LogLevel::Warning));

  EXPECT_EQ(menu->getPowerupLevelColorIndex("greenshield"), 1);
  EXPECT_EQ(menu->getPowerupLevelColorIndex("freezepowerup"), 2);
  EXPECT_EQ(menu->getPowerupLevelColorIndex("squidpowerup"), 0);
  // Part of a name does not match; it gets index 0, as an unknown powerup does.
  EXPECT_EQ(menu->getPowerupLevelColorIndex("freeze"), 0);
}

TEST_F(ShopRefresh, TheCardsShowThePieceCountsAndTheRowsTheirWidth) {
  offer({"LBOX_0", "Chest", 20, CurrencyType::Gems, PriceCategory::Starting});  // the card measured
  offer({"PZL_FreezePowerup_2", "Puzzle", 100});
  offer({"PZL_FreezePowerup_3", "Puzzle", 120});
  offer({"PZL_GreenShield_1", "Puzzle", 200});
  // One freeze piece is owned and it is not among the offers, so the two freeze cards continue
  // with 2 and 3.
  ownPieces({{"freezepowerup", 1}, {"greenshield", 0}});
  menu->buildShopTab();
  EXPECT_EQ(entry("PZL_FreezePowerup_2").elements->powerupLevelText->text, "2");
  EXPECT_EQ(entry("PZL_FreezePowerup_3").elements->powerupLevelText->text, "3");
  EXPECT_EQ(entry("PZL_GreenShield_1").level, 1);
  // Entry 2 of the colour table is the index that getPowerupLevelColorIndex gives for this
  // powerup, and entry 1 the one for the shield.
  EXPECT_EQ(entry("PZL_FreezePowerup_2").elements->powerupLevel->color, menu->graphicsLib->powerupColors[2]);
  EXPECT_EQ(entry("PZL_GreenShield_1").elements->powerupLevel->color, menu->graphicsLib->powerupColors[1]);
  // A row is as wide as its cards with the spacing: three 300-wide cards, no spacing.
  const engine::RectTransform* row = category(ItemCategoryId::Puzzles).divider->background->rectTransform();
  EXPECT_EQ(row->sizeDelta().x, 900.0f);
  EXPECT_EQ(row->sizeDelta().y, 400.0f);
  // Refreshed again, the same counts (the counters start afresh).
  menu->refreshShopUI();
  EXPECT_EQ(entry("PZL_FreezePowerup_3").elements->powerupLevelText->text, "3");
}

TEST_F(ShopRefresh, TheDealEndsFiveSecondsAfterTheNextUtcMidnightKeepingTheFraction) {
  struct Case {
    int64_t pulled;
    int64_t ends;
  };
  // The first pull, at 13:20:45 and 2,500,000 ticks, ends at 00:00:05 the next day with the same
  // odd ticks added. The second, at 23:59:59, ends six seconds later. A pull exactly at midnight
  // belongs to the day that begins, so its deal runs a full day and five seconds.
  const Case cases[] = {
      {DAY_START + 13 * HOUR + 20 * 60 * SECOND + 45 * SECOND + 2'500'000, DAY_START + 24 * HOUR + 5 * SECOND + 2'500'000},
      {DAY_START + 24 * HOUR - SECOND, DAY_START + 24 * HOUR + 5 * SECOND},
      {DAY_START, DAY_START + 24 * HOUR + 5 * SECOND},
  };
  for (const Case& c : cases) {
    Services::instance->lastItemsUpdateTime = c.pulled;
    menu->refreshDailyDealTimer();
    EXPECT_EQ(menu->shopTab.newDailyDealTime, c.ends);
  }
  // Before the first listing there is no deal to end.
  menu->shopTab.newDailyDealTime = 0;
  Services::instance->lastItemsUpdateTime = 0;
  menu->refreshDailyDealTimer();
  EXPECT_EQ(menu->shopTab.newDailyDealTime, 0);
}

TEST_F(ShopRefresh, TheDealsCountdownRunsOnTheUtcClockWhateverTheLocalZone) {
  offer({"PZL_room3_2", "Puzzle", 30});
  menu->buildShopTab();
  // Pulled at 22:00 UTC, 19:00 where the device is: the local midnight is not the deal's end.
  engine::Time::setLocalOffsetTicks(-3 * HOUR);
  Services::instance->lastItemsUpdateTime = DAY_START + 22 * HOUR;
  // The time is now 23:59:30 and the deal ends at 00:00:05, which leaves the 35 seconds expected
  // below.
  engine::Time::setUtcNowTicks(DAY_START + 24 * HOUR - 30 * SECOND);
  menu->updateShopTimers();
  const std::string shownText = category(ItemCategoryId::Puzzles).divider->dealTimer->text;
  EXPECT_EQ(shownText, "DAILY DEAL\n" + Menu::formatTimespan(35 * SECOND, false));
  EXPECT_EQ(category(ItemCategoryId::CC).divider->dealTimer->text, shownText);
  // Keys are not part of the daily deal, so their divider does not carry the countdown.
  EXPECT_NE(category(ItemCategoryId::Keys).divider->dealTimer->text, shownText);
  engine::Time::setUtcNowTicks(DAY_START + 24 * HOUR + 4 * SECOND);
  EXPECT_EQ(menu->dailyDealTimeLeft(), SECOND);
  engine::Time::setUtcNowTicks(DAY_START + 24 * HOUR + 6 * SECOND);
  // Past the end the time left turns negative and does not stop at zero, so a caller can tell that
  // the deal is over.
  EXPECT_EQ(menu->dailyDealTimeLeft(), -SECOND);
}

TEST_F(ShopRefresh, TheHighlightFollowsTheCategoryWithMostCardsInView) {
  for (int i = 0; i < 2; ++i) offer({"LBOX_" + std::to_string(i), "Chest", 10, CurrencyType::Gems, static_cast<PriceCategory>(i)});
  for (int i = 1; i <= 2; ++i) offer({"PZL_room3_" + std::to_string(i), "Puzzle", 10});
  offer({"ITM_110", "Item", 10}).isUnisex = true;
  menu->buildShopTab();
  engine::ScrollRect* list = ShopUI::TogglePoint_ScrollArea.get();
  // A view of 1000 over 3000 of content leaves 2000 to scroll, the factor used in the table below.
  dynamic_cast<engine::RectTransform*>(list->transform())->setSizeDelta({1000.0f, 400.0f});
  list->content->setSizeDelta({3000.0f, 400.0f});
  // Cards at 0 and 500 (chests), 1000 and 1500 (pieces), 2000 (the cosmetic).
  float x = 0.0f;
  // Places the cards by hand at even steps, so that the number in view can be read off the scroll
  // position.
  for (const TabCategory& row : menu->shopTab.categories) {
    for (const MenuUIItem& item : row.items) {
      dynamic_cast<engine::RectTransform*>(item.elements->transform())->setAnchoredPosition({x, 0.0f});
      x += 500.0f;
    }
  }
  struct Case {
    float position;  // normalised; the view spans [position * 2000, + 1000]
    float velocity;
    int selected;
  };
  // The rows run in order on one list and depend on each other: the third has no velocity and
  // expects the selection made by the second. A card exactly on the edge of the view counts as in
  // view, as with the piece at 1000 in the first row.
  const Case cases[] = {
      {0.0f, -1.0f, 0},   // 0-1000: both chests and the first piece
      {0.25f, -1.0f, 1},  // 500-1500: a chest and both pieces
      {1.0f, 0.0f, 1},    // at rest: the selection stays
      {1.0f, 1.0f, 2},    // 2000-3000: only the cosmetic
      {0.75f, 1.0f, 1},   // 1500-2500: a piece and the cosmetic tie, the earlier wins
  };
  for (const Case& c : cases) {
    list->setHorizontalNormalizedPosition(c.position);
    list->setVelocity({c.velocity, 0.0f});
    menu->updateShopScrollArea();
    EXPECT_EQ(menu->shopTab.selectedCategoryIndex, c.selected) << c.position;
  }
  ASSERT_EQ(menu->shopTab.buttonIconTween.size(), 5u);
  // The category with index 2 was selected in the fourth row, which left a tween for its icon.
  EXPECT_TRUE(menu->shopTab.buttonIconTween[2]);
}

TEST_F(ShopRefresh, CentringTweensTowardsTheSelectedRowWithinTheList) {
  offer({"LBOX_0", "Chest", 10, CurrencyType::Gems, PriceCategory::Starting});
  menu->buildShopTab();
  engine::ScrollRect* list = ShopUI::TogglePoint_ScrollArea.get();
  dynamic_cast<engine::RectTransform*>(list->transform())->setSizeDelta({1000.0f, 400.0f});
  list->content->setSizeDelta({3000.0f, 400.0f});
  list->setHorizontalNormalizedPosition(0.0f);
  const float dividers[] = {100.0f, 600.0f, 1100.0f, 2600.0f, 4000.0f};
  for (std::size_t i = 0; i < 5; ++i) {
    dynamic_cast<engine::RectTransform*>(menu->shopTab.categories[i].divider->transform())->setAnchoredPosition({dividers[i], 0.0f});
  }
  // The values come out as the distance from the first divider, at 100, over the 2000 that can be
  // scrolled. The divider at 600 gives 500 / 2000 = 0.25 and the one at 1100 gives 0.5. Those at
  // 2600 and 4000 would give 1.25 and 1.95 and are held at 1, the end of the list.
  const float targets[] = {0.0f, 0.25f, 0.5f, 1.0f, 1.0f};
  for (int i = 0; i < 5; ++i) {
    menu->shopCategoryClick(i);
    // The click only asks for the centring, which is tied to a frame number; a frame has to pass
    // before the update carries it out.
    engine::Time::advanceFrame(0.016f, 0.016);
    menu->updateShopScrollArea();
    ASSERT_TRUE(menu->shopTab.scrollAreaCenteringTween) << i;
    // Reading the tween at 1.0 gives its target directly, without playing frames until the list
    // arrives.
    EXPECT_FLOAT_EQ(CorvelTween::valueAt(*menu->shopTab.scrollAreaCenteringTween, 1.0f), targets[i]) << i;
    // The value -1 means that no centring is waiting, so one click starts the movement once.
    EXPECT_EQ(menu->centerShopScrollAreaOnFrame, -1);
    EXPECT_EQ(menu->shopTab.selectedCategoryIndex, i);
  }
  // Row 4 is still selected from the last pass, and a click on the selected row is turned down.
  EXPECT_FALSE(menu->shopCategoryClick(4));
}

// Fixes the clock for the badge tests: the items were pulled at 10:00 and it is now 12:00 on the
// same day, so the running deal began at 00:00:05 that morning.
class ShopBadges : public ShopFixture {
 protected:
  void SetUp() override {
    Services::instance->lastItemsUpdateTime = DAY_START + 10 * HOUR;
    engine::Time::setUtcNowTicks(DAY_START + 12 * HOUR);
  }
  SaveData& disk() { return *player().disk; }
  // The save as the file holds it.
  static SaveData onDisk() {
    // The save in memory is set aside and init fills the empty place from the file. The copy is
    // taken before the original goes back, so the test carries on with the same save and unsaved
    // changes are not lost.
    std::optional<SaveData> kept = std::move(player().disk);
    player().disk.reset();
    SaveData::init();
    SaveData read = *player().disk;
    player().disk = std::move(kept);
    return read;
  }
};

TEST_F(ShopBadges, CountsAreCappedAt99AndAddUpOnTheNavigationButton) {
  // More than the cap: the row's badge stops at 99, and the navigation button, with the one
  // cosmetic added, does too.
  for (int i = 0; i < 150; ++i) offer({"PZL_room3_" + std::to_string(i + 1), "Puzzle", 10});
  offer({"ITM_110", "Item", 10}).isUnisex = true;
  offer({"ITM_125", "Item", 10}).isMale = true;  // shown to a man only
  // A visit after the deal began, so the empty seen list set here is kept as it is.
  disk().lastShopEnterTicks = DAY_START + 11 * HOUR;
  disk().lastSeenShopCategory = std::vector<int32_t>{};
  // For a woman the man's cosmetic ITM_125 is hidden, and the cosmetics' badge counts 1 and not 2.
  menu->characterIsFemale = true;
  menu->buildShopTab();
  // The badges compare the last visit with the running deal, so the deal's time is worked out
  // before them.
  menu->refreshDailyDealTimer();
  menu->refreshNotificationsShop();
  EXPECT_EQ(category(ItemCategoryId::Puzzles).uiElement->Button_NotificationIconPrefab_Text->text, "99");
  EXPECT_EQ(category(ItemCategoryId::CC).uiElement->Button_NotificationIconPrefab_Text->text, "1");
  engine::Image* badge = MainMenuUI::SafeArea_Navigation_Bar_Buttons_Shop_Notification.get();
  EXPECT_TRUE(badge->gameObject()->activeSelf());
  EXPECT_EQ(badge->transform()->getChild(0)->gameObject()->getComponent<engine::Text>()->text, "99");
  // Every card not owned wears its mark, the other body's cosmetic too.
  EXPECT_TRUE(entry("ITM_125").elements->notification->gameObject()->activeSelf());

  // A click on a card marks its row seen, once; its badges go.
  EXPECT_TRUE(menu->shopCardClick(static_cast<int>(ItemCategoryId::Puzzles), 0));
  EXPECT_TRUE(menu->shopCardClick(static_cast<int>(ItemCategoryId::Puzzles), 1));
  // The second click hits a row already seen and adds nothing, so row 1 is listed once.
  EXPECT_EQ(*disk().lastSeenShopCategory, std::vector<int32_t>{1});
  EXPECT_FALSE(category(ItemCategoryId::Puzzles).uiElement->Button_NotificationIconPrefab->gameObject()->activeSelf());
  EXPECT_FALSE(entry("PZL_room3_1").elements->notification->gameObject()->activeSelf());
  // With the pieces seen, the cosmetic is all that remains. The sum is made anew from the rows and
  // not taken down from the capped 99.
  EXPECT_EQ(badge->transform()->getChild(0)->gameObject()->getComponent<engine::Text>()->text, "1");
}

TEST_F(ShopBadges, AVisitBeforeTheDealBeganForgetsTheSeenRows) {
  offer({"PZL_room3_1", "Puzzle", 10});
  offer({"PZL_room3_2", "Puzzle", 10});
  player().unlockedPuzzles = {"room3_2"};
  menu->buildShopTab();
  menu->refreshDailyDealTimer();
  struct Case {
    int64_t lastVisit;
    bool forgotten;
  };
  // The deal began 5 s after midnight.
  for (const Case& c : {Case{DAY_START + 4 * SECOND, true}, Case{DAY_START + 6 * SECOND, false}}) {
    // Set again for each case, since the first case empties the list.
    disk().lastSeenShopCategory = std::vector<int32_t>{1, 2};
    disk().lastShopEnterTicks = c.lastVisit;
    menu->refreshNotificationsShop();
    EXPECT_EQ(disk().lastSeenShopCategory->empty(), c.forgotten);
    // Row 1 holds the pieces. Once it is forgotten the unowned piece is marked as new again; while
    // it is remembered the mark stays off.
    EXPECT_EQ(entry("PZL_room3_1").elements->notification->gameObject()->activeSelf(), c.forgotten);
    EXPECT_FALSE(entry("PZL_room3_2").elements->notification->gameObject()->activeSelf());  // owned
    if (c.forgotten) {
      // Forgetting is written to the file straight away, not just changed in memory.
      EXPECT_TRUE(onDisk().lastSeenShopCategory->empty());
    }
  }
  // Opening the tab remembers the visit on the UTC clock; a click on an owned card is ignored.
  engine::Time::setLocalOffsetTicks(5 * HOUR);
  menu->enterShopTab();
  EXPECT_EQ(disk().lastShopEnterTicks, engine::Time::utcNowTicks());
  // Both pieces cost 10 and keep the order of offering, so index 1 in row 1 is room3_2, which the
  // player owns.
  EXPECT_FALSE(menu->shopCardClick(1, 1));
}

}  // namespace
