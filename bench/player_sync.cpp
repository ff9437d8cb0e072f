// Applying a player's account details (1,000 goods) and the whole catalogue's listing, against
// parsing the same JSON texts alone. Goal: the apply within 3× the parse and under 2 ms, 12 % of
// a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "backend/save/player_data.h"
#include "backend/services/services.h"
#include "platform/backend/envelope.h"

namespace {

// Shapes the goods by i % 3, so three kinds of code are interleaved: i = 0 gives ITM_1000, i = 1
// PZL_SquidPowerup_1, i = 2 COMBINE_Room2. The index is part of each code, so no two of the 1,000
// entries share one.
std::string accountDetailsText() {
  nlohmann::json goods = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) {
    const std::string code = i % 3 == 0 ? "ITM_" + std::to_string(1000 + i)
                             : i % 3 == 1 ? "PZL_SquidPowerup_" + std::to_string(i)
                                          : "COMBINE_Room" + std::to_string(i);
    goods.push_back({{"shortCode", code}, {"count", 1}});
  }
  nlohmann::json lootboxes = nlohmann::json::array();
  for (int i = 0; i < 4; ++i) lootboxes.push_back({{"rarity", i}, {"timerStart", 1000}, {"timerEnd", 61000}});
  return nlohmann::json{{"displayName", "Ada"},
                        {"virtualGoods", goods},
                        {"currency1", 50},
                        {"currency2", 500},
                        {"currency3", 120},
                        {"scriptData",
                         {{"keyLimit", {{"maxKeys", 20}, {"lastChange", 5}}},
                          {"stats", {{"matchesPlayed", 3}, {"matchesWon", 1}}},
                          {"cc", {{"equippedItems", std::vector<int>(14, -1)}, {"itemsColor", std::vector<int>(14, -1)}, {"isFemale", true}}},
                          {"lootboxes", lootboxes},
                          {"openedVaultLevels", {"F1", "P1", "F2"}}}}}
      .dump();
}

// The catalogue as the local backend lists it.
std::string listingText() {
  // A file that does not open reads as empty input, on which parse throws, so a wrong data root
  // stops the run instead of timing an empty listing.
  std::ifstream file(std::string(QUORVIA_DATA_ROOT) + "/backend/goods.json");
  nlohmann::json catalogue = nlohmann::json::parse(file);
  nlohmann::json goods = nlohmann::json::array();
  // Each good is taken by value: the edits below change the copy and leave the catalogue as
  // parsed.
  for (nlohmann::json good : catalogue["goods"]) {
    // Writes the flag out even for goods that lack it, with false as the default.
    good["disabled"] = good.value("disabled", false);
    good.erase("bundle");
    goods.push_back(good);
  }
  return nlohmann::json{{"goods", goods}, {"scriptData", catalogue["tables"]}}.dump();
}

// Both texts are built before the loop, so reading the catalogue file and dumping the JSON stay
// out of the timing.
void BM_ParseOnly(benchmark::State& state) {
  const std::string details = accountDetailsText();
  const std::string listing = listingText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(nlohmann::json::parse(details));
    benchmark::DoNotOptimize(nlohmann::json::parse(listing));
  }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMicrosecond);

// Parses the same two texts as BM_ParseOnly, so the time above that benchmark's is the cost of
// readAnswer and the two applies.
void BM_ParseAndApply(benchmark::State& state) {
  const std::string details = accountDetailsText();
  const std::string listing = listingText();
  // One object serves the whole loop: from the second iteration on, the listing is applied to
  // services that have already taken it.
  Services services;
  for (auto _ : state) {
    backend::AccountDetailsAnswer account;
    backend::readAnswer(nlohmann::json::parse(details), account);
    backend::VirtualGoodsAnswer goods;
    backend::readAnswer(nlohmann::json::parse(listing), goods);
    // The account goes first, and if it fails the listing is not applied.
    if (!Services::applyAccountDetails(account) || !services.applyGoodsListing(goods)) {
      state.SkipWithError("an answer did not apply");
      break;
    }
  }
}
BENCHMARK(BM_ParseAndApply)->Unit(benchmark::kMicrosecond);

}  // namespace
