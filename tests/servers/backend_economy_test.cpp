// The local backend's economy rules and chest dealing.
#include "servers/backend/economy.h"

#include <gtest/gtest.h>

#include "servers/backend/backend_server.h"
#include "tests/support/local_backend.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace backend_server;

const std::string DATA = QUORVIA_DATA_ROOT;

Economy realEconomy(uint64_t seed) {
  static const GoodsCatalogue catalogue =
      GoodsCatalogue::load(DATA + "/backend/goods.json", DATA + "/cosmetics/catalogue.json");
  return Economy(catalogue, EconomyRules::load(DATA + "/backend/rules.json"), seed);
}

}  // namespace

TEST(BackendEconomy, ABadRulesFileStopsTheBackendNamingFileAndKey) {
  testing_support::TempDir dir("quorvia-rules");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"nameChangeCost": 5, "chestSlots": 4, "keyCap": 2000})", "tutorialChestRarity"},
      {R"({"tutorialChestRarity": 0, "nameChangeCost": -1, "chestSlots": 4, "keyCap": 2000})", "nameChangeCost"},
      {R"({"tutorialChestRarity": 0, "nameChangeCost": 5, "chestSlots": "4", "keyCap": 2000})", "chestSlots"},
      {"not json", "not a JSON object"}};
  for (const auto& [text, named] : cases) {
    dir.write("rules.json", text);
    BackendSettings settings = testing_support::localBackendSettings();
    settings.rulesFile = (dir / "rules.json").string();
    try {
      BackendServer server(settings);
      ADD_FAILURE() << "started with " << text;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("rules.json"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
    }
  }
}

TEST(BackendEconomy, ChestsAreDealtByTheirDropRatesAndRepeatWithTheSeed) {
  Economy first = realEconomy(42);
  Economy again = realEconomy(42);
  // Royal chests (rarity 3): puzzle rates 3.0, 1.0, 0.5 and cosmetic rates 2.0, 1.0, 0.2.
  for (int i = 0; i < 20; ++i) {
    AccountChange one;
    AccountChange two;
    std::optional<nlohmann::json> dealt = first.dealChest(3, {}, one);
    ASSERT_TRUE(dealt);
    EXPECT_EQ(dealt, again.dealChest(3, {}, two));
    const size_t cards = (*dealt)["addedItems"].size() + (*dealt)["duplicateItems"].size();
    EXPECT_GE(cards, 7u);
    EXPECT_LE(cards, static_cast<size_t>(MAX_CHEST_CARDS - 1));
    const int64_t gold = (*dealt)["goldReward"];
    EXPECT_GE(gold, 300);
    EXPECT_LE(gold, 500);
    EXPECT_EQ(one.currencyDelta[1], gold + [&] {
      int64_t paid = 0;
      for (const auto& list : {(*dealt)["duplicateItemsGold"], (*dealt)["duplicatePuzzlesGold"]}) {
        for (int64_t amount : list) paid += amount;
      }
      return paid;
    }());
  }
  EXPECT_FALSE(first.dealChest(99, {}, *std::make_unique<AccountChange>()));
}

TEST(BackendEconomy, OwnedCardsComeAsDuplicatesPaidInGold) {
  Economy economy = realEconomy(1);
  std::vector<std::pair<std::string, int64_t>> owned;
  AccountChange probe;
  nlohmann::json dealt = *economy.dealChest(0, {}, probe);
  for (const nlohmann::json& code : dealt["addedItems"]) owned.emplace_back(code.get<std::string>(), 1);
  ASSERT_FALSE(owned.empty());
  // Owning every card a wooden chest can hold: tier-1 pieces (10 gold) and cosmetics (15 gold).
  Economy same = realEconomy(1);
  AccountChange change;
  nlohmann::json again = *same.dealChest(0, owned, change);
  EXPECT_TRUE(again["addedItems"].empty());
  EXPECT_EQ(again["duplicateItems"].size(), dealt["addedItems"].size() + dealt["duplicateItems"].size());
  for (int64_t paid : again["duplicatePuzzlesGold"]) EXPECT_EQ(paid, 10);
  for (int64_t paid : again["duplicateItemsGold"]) EXPECT_EQ(paid, 15);
  EXPECT_TRUE(change.granted.empty());
}

TEST(BackendEconomy, AVaultRewardIsPaidOnceWhateverZerosItsNameCarries) {
  testing_support::TempDir dir("quorvia-vault");
  BackendSettings settings = testing_support::localBackendSettings();
  settings.database = (dir / "backend.db").string();
  testing_support::LocalBackend backend(settings);
  backend::Client client(testing_support::clientSettings(backend.url()));
  ASSERT_FALSE(testing_support::signInWithDevice(client).hasErrors());
  BackendStore store(settings.database);
  const int64_t id = store.accountByDevice("device-1")->id;
  AccountChange keys;
  keys.currencyDelta[2] = 100;
  ASSERT_TRUE(store.apply(id, keys));
  const auto open = [&](const std::string& name) {
    return testing_support::sendEvent(client, "VAULT_OPEN", backend::ScriptData().set("NAME", name));
  };

  // Each reward's name, then the names that claimed it again.
  const std::vector<std::vector<std::string>> claims = {
      {"F0", "F0", "F00", "F000", "F00000"}, {"F1", "F01", "F001"}, {"P1", "P01", "P0001"}};
  for (const std::vector<std::string>& names : claims) {
    SCOPED_TRACE(names.front());
    const backend::Answer first = open(names.front());
    ASSERT_FALSE(first.hasErrors()) << first.errorsJson();
    const Account claimed = *store.accountById(id);
    const auto goods = store.goods(id);
    for (const std::string& variant : std::vector<std::string>(names.begin() + 1, names.end())) {
      SCOPED_TRACE(variant);
      EXPECT_TRUE(open(variant).hasErrors());
      const Account after = *store.accountById(id);
      EXPECT_EQ(after.currencies, claimed.currencies);
      EXPECT_EQ(after.playerData, claimed.playerData);
      EXPECT_EQ(store.goods(id), goods);
    }
  }
  EXPECT_EQ(open("P00").errorsJson(), R"({"NAME":"INVALID"})");  // never a name, claimed or not
  EXPECT_EQ(open("F0").errorsJson(), R"({"NAME":"ALREADY_OPENED"})");
}
