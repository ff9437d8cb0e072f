// The player data sync, the configuration tables and the economy operations, against the local
// backend on loopback with its clock and draws set by the test and player states written into
// its store.
#include <gtest/gtest.h>

#include <atomic>

#include "backend/save/player_data.h"
#include "backend/services/backend_host.h"
#include "backend/services/services.h"
#include "cosmetics/catalogue.h"
#include "servers/backend/backend_store.h"
#include "servers/backend/goods_catalogue.h"
#include "tests/support/analytics_lines.h"
#include "tests/support/log_capture.h"
#include "tests/support/services_harness.h"
#include "tests/support/signed_in_account.h"

namespace {

using testing_support::AccountChange;
using testing_support::LogCapture;
using testing_support::START_MS;

// Runs the client's services against a local backend for a signed-in account. A test writes the
// account's state into the backend's store with change() or setPlayerData(), brings it to the
// client with sync() and the goods tables with pull(), then starts an operation and waits for its
// request with finish(). Checks compare the client's player and services with the expected result,
// and in places with the store or the messages the backend saw. State written to the store reaches
// the client only through a later sync, so that order matters.
class EconomyTest : public testing_support::SignedInAccountTest {};

}  // namespace

// One account state holds a normal and an odd form of most keys, so a single sync shows what is
// read, what falls back to a default and what is skipped with a warning.
TEST_F(EconomyTest, ASyncReadsEveryKeyOfTheAccount) {
  AccountChange goods;
  // Pairs of code and amount held. The amounts of 0 part the two kinds: the cosmetic ITM_105 is
  // not unlocked, while SquidPowerup_2 is still listed among the puzzles. ITM_x has no number
  // after its prefix and is skipped with a warning.
  goods.granted = {{"ITM_105", 0}, {"PZL_SquidPowerup_2", 0}, {"COMBINE_SquidPowerup_1", 1},
                   {"PZL_room1_1", 1}, {"COMBINE_Room1", 1}, {"PZL_FreezePowerup_1", 2}, {"ITM_x", 1}};
  // Index 2 is keys, 0 gems and 1 gold. The 2500 granted here are read back as 2000, the cap.
  goods.currencyDelta[2] = 2500;
  change(goods);
  nlohmann::json data = playerData();
  // A timerStart of 0 means no running timer, so timerEnd is not looked at, even as a text, and
  // the chest's time is -1. The second chest runs and its end is read.
  data["lootboxes"] = {{{"rarity", 1}, {"timerStart", 0}, {"timerEnd", "never read"}},
                       {{"rarity", 2}, {"timerStart", 1000}, {"timerEnd", 61000}, {"tutorialBox", true}}};
  // F is the free track and P the premium one, followed by the level: P1 becomes {1, true}. "Q"
  // and "Fx" give no level and are left out.
  data["openedVaultLevels"] = {"F1", "P1", "F2", "Q", "Fx"};
  // Even an empty object counts as awards waiting to be fetched.
  data["matchAwards"] = nlohmann::json::object();
  // Without a running timer the missing timerEnd is no error, and both speed-up times become -1.
  data["speedup"] = {{"timerStart", 0}};
  data["cc"] = {{"equippedItems", {101, -1}}, {"itemsColor", {3, 4}}, {"isFemale", false}};
  // matchesPlayed is left out and reads as 0.
  data["stats"] = {{"matchesWon", 3}};
  setPlayerData(data);

  LogCapture log;
  ASSERT_TRUE(sync());
  const PlayerData& p = player();
  // The new account's default cosmetics; a good held 0 times is not owned.
  std::vector<int32_t> defaults;
  // Taken from the catalogue the backend uses, so the list follows the file. The number starts
  // after the four characters of "ITM_".
  for (const CosmeticGood& good : CosmeticsCatalogue::load(testing_support::localBackendSettings().cosmeticsFile).goods()) {
    if (good.isDefault) defaults.push_back(std::stoi(good.shortCode.substr(4)));
  }
  EXPECT_EQ(p.ccSaveData.unlockedItems, defaults);
  EXPECT_EQ(p.unlockedPuzzles, (std::vector<std::string>{"SquidPowerup_2", "SquidPowerup_1_combine", "room1_1",
                                                         "Room1_combine", "FreezePowerup_1"}));
  ASSERT_TRUE(p.powerupsLevel && p.powerupsOwnedPieces);
  // The combined powerup gives level 1, under the name in lower case. Pieces are counted by code,
  // not by amount: the freeze piece held twice counts as 1.
  EXPECT_EQ(p.powerupsLevel->at(0), (std::pair<std::string, int32_t>{"squidpowerup", 1}));
  EXPECT_EQ(p.powerupsOwnedPieces->at(0), (std::pair<std::string, int32_t>{"squidpowerup", 1}));
  EXPECT_EQ(p.powerupsOwnedPieces->at(1), (std::pair<std::string, int32_t>{"freezepowerup", 1}));
  // All 12 powerups have an entry, including those the account holds nothing of.
  EXPECT_EQ(p.powerupsLevel->size(), 12u);
  EXPECT_EQ(p.keys, 2000);
  EXPECT_EQ(p.speedupStartTicks, -1);
  EXPECT_EQ(p.speedupTicks, -1);
  ASSERT_EQ(p.lootboxes.size(), 2u);
  EXPECT_EQ(p.lootboxes[0].timeTicks, -1);
  // The backend counts milliseconds since the epoch and the client ticks, 10000 to the
  // millisecond, from an earlier zero: 61000 ms becomes the epoch's ticks plus 610000000.
  EXPECT_EQ(p.lootboxes[1].timeTicks, Services::EPOCH_START_TICKS + 61000LL * 10000);
  EXPECT_TRUE(p.lootboxes[1].tutorialBox);
  // The id is the chest's position in the list, the slot number the chest operations take.
  EXPECT_EQ(p.lootboxes[1].id, 1);
  EXPECT_EQ(p.openedVaultLevels, (std::set<std::pair<int32_t, bool>>{{1, false}, {1, true}, {2, false}}));
  EXPECT_TRUE(p.hasUnretrievedMatchAwards);
  EXPECT_EQ(p.ccSaveData.itemsEquiped, (std::vector<int32_t>{101, -1}));
  EXPECT_FALSE(p.ccSaveData.characterIsFemale);
  EXPECT_EQ(p.matchesPlayed, 0);
  EXPECT_EQ(p.matchesWon, 3);
  EXPECT_EQ(p.maxKeys, 20);
  EXPECT_TRUE(p.dirty);
  EXPECT_TRUE(log.contains("ITM_x", engine::LogLevel::Warning));
  EXPECT_TRUE(log.contains("\"Fx\"", engine::LogLevel::Warning));

  // A second sync gives the same lists; the running speed-up is read.
  data["speedup"] = {{"timerStart", 5000}, {"timerEnd", 9000}};
  setPlayerData(data);
  // Copies, since p refers to the live player that the next sync rewrites. Lists that were
  // appended to instead of rebuilt would come out doubled.
  const auto puzzles = p.unlockedPuzzles;
  const auto items = p.ccSaveData.unlockedItems;
  ASSERT_TRUE(sync());
  EXPECT_EQ(p.unlockedPuzzles, puzzles);
  EXPECT_EQ(p.ccSaveData.unlockedItems, items);
  EXPECT_EQ(p.speedupTicks, Services::EPOCH_START_TICKS + 9000LL * 10000);
}

// A sync applies all of an answer or none of it: one bad key anywhere leaves the player as it was
// and is named in the log.
TEST_F(EconomyTest, ABrokenSyncAnswerChangesNothing) {
  ASSERT_TRUE(sync());
  const nlohmann::json good = playerData();
  // Each text is the path the error must quote. A chest with timerStart 5 needs its timerEnd,
  // unlike one at 0. The last case has lastChange present but at the largest 64-bit number, which
  // leaves no room for a conversion to ticks, and it is refused like a missing key.
  const std::vector<std::pair<std::string, std::function<void(nlohmann::json&)>>> breaks = {
      {"keyLimit", [](nlohmann::json& d) { d.erase("keyLimit"); }},
      {"keyLimit.lastChange", [](nlohmann::json& d) { d["keyLimit"].erase("lastChange"); }},
      {"stats", [](nlohmann::json& d) { d.erase("stats"); }},
      {"cc.isFemale", [](nlohmann::json& d) { d["cc"].erase("isFemale"); }},
      {"lootboxes.rarity", [](nlohmann::json& d) { d["lootboxes"][0].erase("rarity"); }},
      {"lootboxes.timerEnd", [](nlohmann::json& d) { d["lootboxes"][0] = {{"rarity", 0}, {"timerStart", 5}}; }},
      {"speedup.timerEnd", [](nlohmann::json& d) { d["speedup"] = {{"timerStart", 5}}; }},
      {"keyLimit.lastChange", [](nlohmann::json& d) { d["keyLimit"]["lastChange"] = 9223372036854775807LL; }},
  };
  for (const auto& [key, breakIt] : breaks) {
    SCOPED_TRACE(key);
    // A fresh copy each time, so that one break does not carry over into the next case.
    nlohmann::json broken = good;
    breakIt(broken);
    setPlayerData(broken);
    // Values the backend does not hold, so any field written before the error was found would
    // show.
    player().displayName = "Kept";
    player().gold = -7;
    player().unlockedPuzzles = {"kept"};
    LogCapture log;
    EXPECT_FALSE(sync());
    EXPECT_TRUE(log.contains("\"" + key + "\"", engine::LogLevel::Error));
    EXPECT_EQ(player().displayName, "Kept");
    EXPECT_EQ(player().gold, -7);
    EXPECT_EQ(player().unlockedPuzzles, std::vector<std::string>{"kept"});
  }
}

// The tables differ in how they treat leftovers: shop items are matched by code, and an unlisted
// one stays untouched in its place, while the chest kinds are cut from 7 to the 5 listed.
TEST_F(EconomyTest, TheTablesFollowTheListing) {
  // What an earlier pull left: a good the backend no longer lists, more chest kinds.
  services().shopItems.emplace_back();
  services().shopItems.back().shortCode = "ITM_GONE";
  services().shopItems.back().price = 9;
  services().lootboxConfigs.resize(7);
  const ServerConfig* config = &services().config;
  LogCapture log;
  ASSERT_TRUE(pull());
  EXPECT_EQ(services().lootboxConfigs.size(), 5u);
  EXPECT_EQ(services().shopItems.front().shortCode, "ITM_GONE");
  EXPECT_EQ(services().shopItems.front().price, 9);
  EXPECT_EQ(&services().config, config);
  EXPECT_EQ(services().config.skipTimerCost.minutes, 10);
  EXPECT_EQ(services().config.adWatchTimerSkipReward, 30.0f);
  EXPECT_FALSE(services().config.firstWinOfTheDay);
  // Gives a pointer into the list itself, not a copy, so the last check can tell an item updated
  // in place from one built anew.
  const auto find = [&](const std::string& code) -> const ShopItem* {
    for (const ShopItem& item : services().shopItems) {
      if (item.shortCode == code) return &item;
    }
    return nullptr;
  };
  EXPECT_FALSE(find("GEMS_100"));  // currency goods and store products are not shop items
  const ShopItem* chest = find("LBOX_1");
  ASSERT_TRUE(chest);
  EXPECT_EQ(chest->type, "Chest");
  EXPECT_EQ(chest->priceCategory, PriceCategory::Common);
  EXPECT_EQ(chest->currencyType, CurrencyType::Gems);
  EXPECT_EQ(chest->price, 40);
  EXPECT_TRUE(find("PZL_FreezePowerup_1")->isOnDailyDeal);
  EXPECT_EQ(services().vaultRewards.front().level, 0);

  // A second pull updates in place.
  const size_t count = services().shopItems.size();
  ASSERT_TRUE(pull());
  EXPECT_EQ(services().shopItems.size(), count);
  EXPECT_EQ(find("LBOX_1"), chest);
}

// The block's minutes divide a chest's time into paid blocks, so 0 or less cannot be used. Only
// that one value is refused; the rest of the listing still applies.
TEST_F(EconomyTest, AListingWithoutAPositiveSkipBlockKeepsTheLastOneAndTheRest) {
  // The backend's own tables with a block of `minutes`, and one good more.
  const auto listing = [](int minutes, const std::string& code) {
    // Default settings name the backend's own files, so everything but the changed minutes is a
    // real listing.
    const backend_server::BackendSettings files;
    nlohmann::json tables = backend_server::GoodsCatalogue::load(files.goodsFile, files.cosmeticsFile).tables();
    tables["config"]["skipTimerCost"]["minutes"] = minutes;
    backend::VirtualGoodsAnswer answer;
    answer.scriptData = backend::ScriptData(tables);
    answer.hasScriptData = true;
    answer.goods.push_back({code, false, "Item,PriceCategory1", "Item", std::nullopt, "", "", 5, std::nullopt});
    return answer;
  };
  const auto listed = [&](const std::string& code) {
    return std::any_of(services().shopItems.begin(), services().shopItems.end(),
                       [&](const ShopItem& item) { return item.shortCode == code; });
  };
  struct Case {
    bool pulledFirst;
    int minutes;
    int kept;  // the default before any listing, else the last good value
  };
  // The order matters, because the services live on between the cases: the first must run before
  // any pull, when the default 0 is still in place. After a pull the 10 from the backend's tables
  // stays, for 0 and for -3.
  for (const Case& c : {Case{false, 0, 0}, Case{true, 0, 10}, Case{true, -3, 10}}) {
    SCOPED_TRACE(std::to_string(c.minutes) + (c.pulledFirst ? " after a pull" : " first"));
    if (c.pulledFirst) {
      ASSERT_TRUE(pull());
    }
    // The list grows with every case, so its size makes a new code each time; with the list still
    // empty the first is ITM_90.
    const std::string code = "ITM_9" + std::to_string(services().shopItems.size());
    LogCapture log;
    EXPECT_TRUE(services().applyGoodsListing(listing(c.minutes, code)));
    EXPECT_EQ(services().config.skipTimerCost.minutes, c.kept);
    // The gem cost comes from the same block as the refused minutes and is still taken.
    EXPECT_EQ(services().config.skipTimerCost.gemCost, 6);
    EXPECT_TRUE(listed(code));
    EXPECT_TRUE(log.contains("config.skipTimerCost.minutes", engine::LogLevel::Warning));
    // The bad value is a warning only, and the listing as a whole counts as applied.
    EXPECT_FALSE(log.contains("Goods listing", engine::LogLevel::Error));
  }
}

TEST_F(EconomyTest, TheTablesWaitForTheBackendToBeAvailable) {
  // Empty until the callback runs, which tells not called yet from called with false.
  std::optional<bool> result;
  services().pullItems([&](bool ok) { result = ok; });
  services().available = false;
  // The answer has arrived once its work waits in this list. Checking before that would pass
  // merely because nothing had come back.
  ASSERT_TRUE(harness_.stepUntil([] { return !Services::onFullyInitializedActions.empty(); }));
  engine::Host::step(3);
  EXPECT_FALSE(result);
  EXPECT_TRUE(services().shopItems.empty());
  services().available = true;
  // One step after the services become available is enough to run the waiting work and the
  // callback.
  engine::Host::step();
  EXPECT_EQ(result, true);
  EXPECT_FALSE(services().shopItems.empty());
}

// Three purchases in a row, a cosmetic and a powerup for gold and a chest for gems, each checked
// on the client before the next starts.
TEST_F(EconomyTest, BuyingGoodsAppliesTheAnswerThenSyncs) {
  ASSERT_TRUE(pull());
  ASSERT_TRUE(sync());
  ASSERT_EQ(player().gold, 500);
  ASSERT_EQ(player().gems, 50);

  services().buy("ITM_110", CurrencyType::Gold);  // bought for the gold price the backend has
  std::shared_ptr<Request> bought = finish();
  ASSERT_EQ(bought->result, RequestResult::Succeded) << bought->error.value_or("");
  EXPECT_NE(std::find(player().ccSaveData.unlockedItems.begin(), player().ccSaveData.unlockedItems.end(), 110),
            player().ccSaveData.unlockedItems.end());
  EXPECT_TRUE(player().didFirstGoldPurchase);

  services().buy("COMBINE_SquidPowerup_1", CurrencyType::Gold);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  EXPECT_EQ(player().powerupsLevel->at(0).second, 1);
  // A powerup combination brings no cosmetics, so nothing is set here, unlike a room's.
  EXPECT_FALSE(services().combineBundledItems);

  services().buy("LBOX_0", CurrencyType::Gems);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  ASSERT_EQ(services().lootboxesRewards.size(), 1u);
  EXPECT_EQ(services().lootboxesRewards[0].rarity, 0);
  // The chest costs 20 of the account's 50 gems.
  EXPECT_EQ(player().gems, 50 - 20);

  std::vector<std::string> names = testing_support::analyticsNames();
  // Gold was spent twice but the first purchase is reported once, whereas each of the three
  // purchases has its own Purchase event.
  EXPECT_EQ(std::count(names.begin(), names.end(), "BuyGoldFirstTime"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "PowerupUnlocked"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Purchase"), 3);
}

TEST_F(EconomyTest, ARoomCombinationBringsItsCosmeticsAndNoPowerupLevel) {
  AccountChange gold;
  // Index 1 is gold, added to the 500 a new account has.
  gold.currencyDelta[1] = 1000;
  change(gold);
  ASSERT_TRUE(sync());
  services().buy("COMBINE_Room1", CurrencyType::Gold);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  EXPECT_EQ(services().combineBundledItems, (std::vector<int32_t>{302, 303}));
  // Rooms and powerups share the COMBINE_ prefix, so a room must not be counted as a level of some
  // powerup.
  for (const auto& [key, level] : *player().powerupsLevel) EXPECT_EQ(level, 0) << key;
  std::vector<nlohmann::json> lines = testing_support::analyticsLines();
  bool combined = false;
  // The event names the room without its "Room" part: COMBINE_Room1 is reported as "1_combine".
  // All lines are searched, so its place among the other events does not matter.
  for (const nlohmann::json& line : lines) combined |= line["name"] == "RoomCombined" && line["parameters"]["room"] == "1_combine";
  EXPECT_TRUE(combined);
}

TEST_F(EconomyTest, SignedOutBuyingDoesNothing) {
  // An account of 0 means signed out. The call then makes no request object, and five steps later
  // the backend has still seen no purchase.
  services().authenticatedWith = 0;
  services().buy("ITM_110", CurrencyType::Gold);
  EXPECT_EQ(services().request, nullptr);
  engine::Host::step(5);
  EXPECT_EQ(harness_.seen().last(backend::BUY_VIRTUAL_GOODS), nullptr);
}

TEST_F(EconomyTest, KeysBoughtStopAtTheCap) {
  AccountChange keys;
  // 1995 keys and 10 more would make 2005. The total stops at 2000, yet the full price of 20 gems
  // is taken, from 50 to 30.
  keys.currencyDelta[2] = 1995;
  change(keys);
  ASSERT_TRUE(pull());
  ASSERT_TRUE(sync());
  services().buyCurrency("KEYS_10");
  std::shared_ptr<Request> request = services().request;
  // The first checks see what the answer itself applied; the sync after them shows that the
  // backend's store holds the same numbers.
  ASSERT_TRUE(harness_.stepUntil([&] { return request->result != RequestResult::InProgress; }));
  ASSERT_EQ(request->result, RequestResult::Succeded) << request->error.value_or("");
  EXPECT_EQ(player().keys, 2000);
  EXPECT_EQ(player().gems, 30);
  ASSERT_TRUE(sync());
  EXPECT_EQ(player().keys, 2000);
  EXPECT_EQ(player().gems, 30);
}

TEST_F(EconomyTest, NameChangesAreFreeTwiceThenCostFiveGems) {
  ASSERT_TRUE(sync());
  // Each step gives the name and then the expected initial-name flag, free-change flag and gems.
  // "Player" does not count as a chosen name and leaves both flags false; Ada sets the first, Ada2
  // uses up the free change, and Ada3 pays 5 gems.
  const std::vector<std::tuple<std::string, bool, bool, int>> steps = {
      {"Player", false, false, 50}, {"Ada", true, false, 50}, {"Ada2", true, true, 50}, {"Ada3", true, true, 45}};
  for (const auto& [name, initial, usedFree, gems] : steps) {
    SCOPED_TRACE(name);
    services().changeDisplayName(name);
    ASSERT_EQ(finish()->result, RequestResult::Succeded);
    EXPECT_EQ(player().displayName, name);
    EXPECT_EQ(player().setInitialDisplayName, initial);
    EXPECT_EQ(player().usedFreeNameChange, usedFree);
    EXPECT_EQ(player().gems, gems);
  }
  // A name of 33 characters is refused, and the client keeps the one it had.
  services().changeDisplayName(std::string(33, 'x'));
  std::shared_ptr<Request> refused = finish();
  EXPECT_EQ(refused->result, RequestResult::Failed);
  EXPECT_EQ(player().displayName, "Ada3");
}

TEST_F(EconomyTest, ChestTimersOpenOnceTheClockPassesOrForGems) {
  ASSERT_TRUE(pull());
  nlohmann::json data = playerData();
  // The new account already has the tutorial chest in slot 0, so these two take slots 1 and 2.
  // Their zero timers mean not started.
  data["lootboxes"].push_back({{"rarity", 1}, {"timerStart", 0}, {"timerEnd", 0}});
  data["lootboxes"].push_back({{"rarity", 2}, {"timerStart", 0}, {"timerEnd", 0}});
  setPlayerData(data);
  ASSERT_TRUE(sync());
  ASSERT_EQ(player().lootboxes.size(), 3u);
  ASSERT_TRUE(player().lootboxes[0].tutorialBox);

  services().startLootboxTimer(1);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  // A chest of rarity 1 takes 180 minutes, 10800000 ms from the backend's present time, turned
  // into ticks.
  EXPECT_EQ(player().lootboxes[1].timeTicks, Services::EPOCH_START_TICKS + (START_MS + 180LL * 60000) * 10000);

  services().openLootbox(1);  // still ticking: the backend refuses
  std::shared_ptr<Request> early = finish();
  EXPECT_EQ(early->result, RequestResult::Failed);
  EXPECT_EQ(early->error, R"({"LOOTBOX":"NOT_READY"})");
  EXPECT_EQ(player().lootboxes.size(), 3u);

  // The clock lands exactly on the timer's end, and that already counts as ready.
  clockMs_ += 180 * 60000;
  services().openLootbox(1);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  ASSERT_EQ(services().lootboxesRewards.size(), 1u);
  EXPECT_EQ(services().lootboxesRewards[0].rarity, 1);
  // Opening a chest removes it and moves the later ones down, so the golden chest goes from slot 2
  // to slot 1, the number used below.
  ASSERT_EQ(player().lootboxes.size(), 2u);

  // Skipping the golden chest's whole 480 minutes: 48 blocks of 10 minutes at 6 gems.
  AccountChange gems;
  gems.currencyDelta[0] = 1000;
  change(gems);
  ASSERT_TRUE(sync());
  services().skipLootboxTimer(1);
  // Its timer was never started, so the whole time is charged: 48 times 6 is 288, which leaves 762
  // of 1050 gems.
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  EXPECT_EQ(player().gems, 1050 - 48 * 6);
  EXPECT_EQ(player().lootboxes.size(), 1u);

  services().openLootbox(5);  // no such slot: refused before sending
  // No step is run in between: the client itself has already failed the request when the call
  // returns.
  EXPECT_EQ(services().request->result, RequestResult::Failed);
  EXPECT_EQ(services().request->error, R"({"LOOTBOX":"NO_SUCH_SLOT"})");
}

TEST_F(EconomyTest, VaultClaimsNameTheirTrackAndGiveTheirAward) {
  ASSERT_TRUE(pull());
  AccountChange keys;
  keys.currencyDelta[2] = 100;
  change(keys);
  ASSERT_TRUE(sync());
  struct Claim {
    int level;
    bool premium;
    const char* name;
    std::function<void()> check;
  };
  // Read after the sync and before the claims, as the base for the 40 gems of P3.
  const int gems = player().gems;
  // Level 7 is claimed on both tracks to show that each has its own award. Every check looks at
  // the one thing its award changes: a cosmetic, future keys, gems, a chest or a running speed-up.
  const std::vector<Claim> claims = {
      {7, true, "P7", [&] { EXPECT_EQ(player().ccSaveData.unlockedItems.back(), 177); }},
      {7, false, "F7", [&] { EXPECT_EQ(player().futureKeys, 5); }},
      {3, true, "P3", [&] { EXPECT_EQ(player().gems, gems + 40); }},
      {0, true, "P0", [&] { EXPECT_EQ(services().lootboxesRewards.size(), 1u); }},
      {3, false, "F3", [&] { EXPECT_GT(player().speedupTicks, Services::EPOCH_START_TICKS); }},
  };
  for (const Claim& claim : claims) {
    SCOPED_TRACE(claim.name);
    services().vaultOpen(claim.level, claim.premium);
    ASSERT_EQ(finish()->result, RequestResult::Succeded);
    // The backend gets the track's letter and the level joined: 7 on the premium track is P7.
    EXPECT_EQ(harness_.seen().last("VAULT_OPEN")["attributes"]["NAME"], claim.name);
    // Track and level are stored as a pair, so claiming P7 does not mark F7 as opened.
    EXPECT_TRUE(player().openedVaultLevels.count({claim.level, claim.premium}));
    claim.check();
  }
  services().vaultOpen(7, true);  // claimed already: the backend refuses, nothing changes
  EXPECT_EQ(finish()->result, RequestResult::Failed);
  services().vaultOpen(40, true);  // no such reward: refused before sending
  EXPECT_EQ(services().request->result, RequestResult::Failed);
  EXPECT_EQ(services().request->error, R"({"NAME":"NO_SUCH_REWARD"})");
  services().buyCurrency("NO_SUCH_OFFER");
  EXPECT_EQ(services().request->error, R"({"NAME":"UNKNOWN_OFFER"})");
}

// The account owns the default cosmetics of both bodies; the beanie only in its female variant.
TEST_F(EconomyTest, TheSavedLookFitsTheModelAndHoldsOwnedGoods) {
  AccountChange beanie;
  beanie.granted = {{"ITM_104", 1}};
  change(beanie);
  // One entry for each of the 14 categories, with -1 where nothing is worn. The colours below run
  // in the same order and must be as many.
  const std::vector<int32_t> items{101, 121, 141, 161, 171, -1, 191, 201, 211, 221, 241, 251, 281, -1};
  const std::vector<int32_t> colors{530, 510, 531, 510, 500, 560, 510, 520, 500, 532, 550, 533, 500, 561};
  // Kept to show that the refused looks leave the backend's store as it was.
  const nlohmann::json stored = playerData()["cc"];

  // A look for 13 categories: no model could dress it, nothing is stored.
  services().saveItemsToServer(std::vector<int32_t>(items.begin(), items.end() - 1), colors, false);
  std::shared_ptr<Request> shortLook = finish();
  EXPECT_EQ(shortLook->result, RequestResult::Failed);
  EXPECT_EQ(shortLook->error, R"({"IID":"INVALID"})");
  // Here the items are complete and the colours one short, which is refused with the same error.
  services().saveItemsToServer(items, std::vector<int32_t>(colors.begin() + 1, colors.end()), false);
  EXPECT_EQ(finish()->error, R"({"IID":"INVALID"})");
  EXPECT_EQ(playerData()["cc"], stored);

  std::vector<int32_t> topHat = items;
  topHat[0] = 105;  // neither body's top hat is owned
  services().saveItemsToServer(topHat, colors, false);
  EXPECT_EQ(finish()->error, R"({"IID":"NOT_OWNED"})");

  std::vector<int32_t> maleBeanie = items;
  maleBeanie[0] = 103;  // the male variant of the owned female beanie
  services().saveItemsToServer(maleBeanie, colors, false);
  ASSERT_EQ(finish()->result, RequestResult::Succeded);
  // Owning one body's variant is enough to wear the other's, and the look is kept with the number
  // that was sent, 103, not the owned 104.
  EXPECT_EQ(player().ccSaveData.itemsEquiped, maleBeanie);
  EXPECT_FALSE(player().ccSaveData.characterIsFemale);
  // The store must hold the same look, or the next sync would put the old one back.
  EXPECT_EQ(playerData()["cc"]["equippedItems"], nlohmann::json(maleBeanie));
}
