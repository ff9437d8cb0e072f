// The local backend's accounts, storage and catalogue, driven through the client library.
#include "servers/backend/backend_server.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cctype>
#include <ctime>
#include <fstream>
#include <map>
#include <set>

#include "cosmetics/catalogue.h"
#include "platform/match_token.h"
#include "tests/support/local_backend.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace backend;
using namespace testing_support;

// The change is filled in the order display name, user name, password. A field left as nullopt is
// not part of the change, which differs from an empty string: the backend refuses an empty name as
// INVALID.
Answer changeDetails(Client& client, UserDetailsChange change) {
  return await<Answer>(client, [&](auto callback) {
    client.changeUserDetails(change, ScriptData().set("version", 1), std::nullopt, callback);
  });
}

// Hands back refusals as well as successes, so callers must look at hasErrors or errorsJson before
// they use the account fields.
AuthenticationAnswer signInWithName(Client& client, const std::string& name,
                                    const std::string& password) {
  return await<AuthenticationAnswer>(client, [&](auto callback) {
    client.userNameAuthentication(name, password, ScriptData().set("version", 1), std::nullopt,
                                  callback);
  });
}

// The script data goes to the backend with the request, and the tutorial flags test uses it to
// store values. With the default, nothing is sent along and the call just reads the account.
AccountDetailsAnswer details(Client& client, const ScriptData& scriptData = {}) {
  return await<AccountDetailsAnswer>(
      client, [&](auto callback) { client.accountDetails(scriptData, std::nullopt, callback); });
}

// Every text column of every row of a SQLite file.
std::string storedText(const std::string& path) {
  // Opened read-only so that looking at the file cannot change what is being checked.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::string all;
  for (const char* sql : {"SELECT * FROM accounts", "SELECT * FROM sessions", "SELECT * FROM goods"}) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const unsigned char* text = sqlite3_column_text(statement, column);
        // A NULL column yields a null pointer, from which no std::string may be built. Numbers
        // arrive converted to text. The newline keeps the end of one value and the start of the
        // next from forming a match that is in neither.
        if (text) all += std::string(reinterpret_cast<const char*>(text)) + "\n";
      }
    }
    // Statements must be finalized before sqlite3_close, which otherwise reports the database as
    // busy and leaves it open.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return all;
}

TEST(BackendServer, DeviceAccountUpgradesToAUserNameAccountThatSignsInElsewhere) {
  LocalBackend backend;
  Client device(clientSettings(backend.url(), "device-1"));
  AuthenticationAnswer player = signInWithDevice(device);
  Answer upgrade = changeDetails(device, {std::nullopt, "Ada", "open sesame"});
  ASSERT_FALSE(upgrade.hasErrors()) << upgrade.errorsJson();
  EXPECT_EQ(details(device).scriptData.getString("username"), "Ada");

  Client elsewhere(clientSettings(backend.url(), "device-2"));
  // Registered as "Ada" and signed in as "ada": user names match without regard to case, though
  // the details above return the spelling that was given.
  AuthenticationAnswer signedIn = signInWithName(elsewhere, "ada", "open sesame");
  ASSERT_FALSE(signedIn.hasErrors()) << signedIn.errorsJson();
  EXPECT_EQ(signedIn.userId, player.userId);
  EXPECT_FALSE(details(elsewhere).hasErrors());

  // A wrong password, an empty one, an unknown name and an empty name must all get the same
  // answer, so a refusal does not tell whether the name exists. Only the first entry spells out
  // the pair type; the list's type is deduced from it.
  for (auto [name, password] : {std::pair<const char*, const char*>{"Ada", "open sesame!"},
                                {"Ada", ""}, {"Bob", "open sesame"}, {"", ""}}) {
    AuthenticationAnswer refused = signInWithName(elsewhere, name, password);
    EXPECT_EQ(refused.errorsJson(), R"({"DETAILS":"UNRECOGNISED"})") << name << "/" << password;
  }
}

TEST(BackendServer, TakenUserNameIsRefusedAndChangesNothing) {
  LocalBackend backend;
  Client first(clientSettings(backend.url(), "device-1"));
  signInWithDevice(first);
  ASSERT_FALSE(changeDetails(first, {std::nullopt, "ada", "one"}).hasErrors());

  Client second(clientSettings(backend.url(), "device-2"));
  signInWithDevice(second);
  // "ADA" clashes with the first player's "ada" because case is ignored. The display name "Second"
  // is valid by itself, but it travels in the same change and must be dropped with it, as the
  // checks below confirm.
  Answer taken = changeDetails(second, {"Second", "ADA", "two"});
  EXPECT_EQ(taken.errorsJson(), R"({"USERNAME":"TAKEN"})");
  AccountDetailsAnswer account = details(second);
  EXPECT_EQ(account.displayName, "");
  EXPECT_FALSE(account.scriptData.has("username"));
  // The name belongs to the first player with password "one", so "two" must not open that account.
  EXPECT_TRUE(signInWithName(second, "ada", "two").hasErrors());

  // This account has no user name yet, and a password alone would have nothing to sign in with.
  EXPECT_EQ(changeDetails(second, {std::nullopt, std::nullopt, "pw"}).errorsJson(),
            R"({"userName":"REQUIRED"})");
  EXPECT_EQ(changeDetails(second, {std::nullopt, "", "pw"}).errorsJson(), R"({"USERNAME":"INVALID"})");
  // Names are refused, never cut, beyond 32 bytes, and nothing of such a change is made.
  std::string longest(32, 'x');
  EXPECT_EQ(changeDetails(second, {std::nullopt, longest + "x", "pw"}).errorsJson(),
            R"({"USERNAME":"INVALID"})");
  // Here the user name "bea" is free and valid, and only the 33-byte display name is at fault. The
  // failed sign-in as "bea" shows that the valid half was not stored either.
  EXPECT_EQ(changeDetails(second, {longest + "x", "bea", "pw"}).errorsJson(),
            R"({"DISPLAY_NAME":"INVALID"})");
  EXPECT_TRUE(signInWithName(second, "bea", "pw").hasErrors());
  // A new account holds an empty display name, but a player may not set one.
  EXPECT_EQ(changeDetails(second, {"", std::nullopt, std::nullopt}).errorsJson(),
            R"({"DISPLAY_NAME":"INVALID"})");
  EXPECT_EQ(details(second).displayName, "");
  // Spaces and '#' are allowed, and a change holding just a display name needs neither a user name
  // nor a password.
  ASSERT_FALSE(changeDetails(second, {"Player #042", std::nullopt, std::nullopt}).hasErrors());
  EXPECT_EQ(details(second).displayName, "Player #042");
}

TEST(BackendServer, UserNamesAreStoredAsGivenNeverAsSql) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  // At 28 bytes this stays within the 32-byte limit on names, so it is accepted and really reaches
  // the database.
  const std::string name = "x'); DROP TABLE accounts; --";
  ASSERT_FALSE(changeDetails(client, {name, name, "pw"}).hasErrors());
  AccountDetailsAnswer account = details(client);
  EXPECT_EQ(account.displayName, name);
  EXPECT_EQ(account.scriptData.getString("username"), name);
  Client other(clientSettings(backend.url(), "device-2"));
  // Signing in by name has to look up the accounts after this text was stored, so it succeeds only
  // if the table is still there and the name matches unchanged.
  EXPECT_FALSE(signInWithName(other, name, "pw").hasErrors());
}

TEST(BackendServer, SecretsAreStoredOnlyAsHashesAndNeverLogged) {
  testing_support::TempDir folder("backend-secrets");
  // A database file in a temporary folder outlives the backend, so its contents can be read after
  // the backend has gone.
  std::string database = (folder / "backend.sqlite").string();
  auto settings = localBackendSettings();
  settings.database = database;
  // Capturing starts before the backend is built, so messages from its start are checked along
  // with those from the requests.
  LogCapture log;
  std::string sessionToken;
  std::string matchToken;
  {
    // The inner scope destroys the clients and the backend before the file is read. The two tokens
    // are declared outside it because the checks need them afterwards.
    LocalBackend backend(settings);
    Client client(clientSettings(backend.url()));
    signInWithDevice(client);
    ASSERT_FALSE(changeDetails(client, {std::nullopt, "ada", "hunter2-password"}).hasErrors());
    Client again(clientSettings(backend.url(), "device-2"));
    sessionToken = signInWithName(again, "ada", "hunter2-password").authToken;
    // An empty token would be found at position 0 of any text, and the searches below would then
    // fail for the wrong reason.
    ASSERT_FALSE(sessionToken.empty());
    // A refused sign-in takes another path than a successful one, so its password is searched for
    // in the log too.
    signInWithName(again, "ada", "wrong-password-7");
    matchToken = *sendEvent(again, "GET_TOKEN", ScriptData().set("MATCH_TYPE", "regular"))
                      .scriptData.getString("token");
  }
  std::string stored = storedText(database);
  EXPECT_EQ(stored.find("hunter2-password"), std::string::npos);
  EXPECT_EQ(stored.find(sessionToken), std::string::npos);
  // Finding the hash proves that the accounts were really read from the file; without it, the two
  // absences above would also hold for an empty result.
  EXPECT_NE(stored.find("pbkdf2-sha256$1000$"), std::string::npos);

  // With no entries the loop below would check nothing and pass.
  ASSERT_FALSE(log.entries().empty());
  for (const auto& entry : log.entries()) {
    for (const std::string& secret :
         {std::string("hunter2-password"), std::string("wrong-password-7"), sessionToken, matchToken,
          TEST_MATCH_SECRET}) {
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
  }
}

TEST(BackendServer, AccountDetailsKeepTheTutorialFlagsTheClientSends) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  // One flag is sent as true and one as false, and the answer to this same request must already
  // show both.
  AccountDetailsAnswer first = details(
      client, ScriptData().set("version", 1).set("didFirstGoldPurchase", true).set("sawCCTutorialPopup", false));
  EXPECT_EQ(first.scriptData.getBoolean("didFirstGoldPurchase"), true);
  EXPECT_EQ(first.scriptData.getBoolean("sawCCTutorialPopup"), false);
  // This flag was not sent. Comparing the optional with false needs the entry to be present, so a
  // missing flag would fail here.
  EXPECT_EQ(first.scriptData.getBoolean("sawNameChangeTutorialPopup"), false);  // every new account holds it
  // Sends no flags, so the true value checked next can only come from what the account kept.
  AccountDetailsAnswer later = details(client, ScriptData().set("version", 1));
  EXPECT_EQ(later.scriptData.getBoolean("didFirstGoldPurchase"), true);
}

TEST(BackendServer, ListingCarriesTheCatalogueAndItsTables) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  VirtualGoodsAnswer listing = await<VirtualGoodsAnswer>(client, [&](auto callback) {
    client.listVirtualGoods(ScriptData().set("version", 1), std::nullopt, callback);
  });
  ASSERT_FALSE(listing.hasErrors()) << listing.errorsJson();
  const backend_server::BackendSettings settings = localBackendSettings();
  // Loads the same files the backend was given, so the expected goods follow changes to the data
  // without edits here.
  auto catalogue = backend_server::GoodsCatalogue::load(settings.goodsFile, settings.cosmeticsFile);
  ASSERT_EQ(listing.goods.size(), catalogue.goods().size());
  EXPECT_EQ(listing.goods[0].shortCode, catalogue.goods()[0].shortCode);
  for (const char* table : {"dailyDeal", "lootboxConfigs", "config", "currencyConvert", "vaultRewards"}) {
    EXPECT_TRUE(listing.scriptData.has(table)) << table;
  }
  // Every item and colour of the cosmetics catalogue is sold, with the shop's facts as tags.
  const CosmeticsCatalogue cosmetics = CosmeticsCatalogue::load(settings.cosmeticsFile);
  // The pointers refer to elements of listing.goods, so the listing must stay alive and unchanged
  // while the map is used.
  std::map<std::string, const backend::VirtualGood*> listed;
  for (const backend::VirtualGood& good : listing.goods) listed[good.shortCode] = &good;
  for (const CosmeticGood& cosmetic : cosmetics.goods()) {
    // Must stop the test when a code is missing: operator[] would insert a null pointer for it,
    // and the next line would dereference that.
    ASSERT_TRUE(listed.count(cosmetic.shortCode)) << cosmetic.shortCode;
    EXPECT_EQ(listed[cosmetic.shortCode]->tags, std::optional<std::string>(cosmetic.tags));
  }
  // Written out by hand, because the loop above compares the listing only with what the cosmetics
  // loader derives and would not notice a mistake made in that loader.
  const std::vector<std::pair<std::string, std::string>> tags{
      {"ITM_101", "Item,PriceCategory0,Male,Default"},
      {"ITM_108", "Item,PriceCategory1,FemaleOnly"},
      {"ITM_109", "Item,PriceCategory2,Unisex,CCSetPirate"},
      {"ITM_274", "Item,PriceCategory2,Unisex"},
      {"ITM_302", "Item,PriceCategory4,Unisex,CCSetRoom"},
      {"ITM_500", "Color,PriceCategory0,Unisex,Default"}};
  for (const auto& [code, expected] : tags) {
    ASSERT_TRUE(listed.count(code)) << code;
    EXPECT_EQ(listed[code]->tags, std::optional<std::string>(expected)) << code;
  }
  // ITM_109 can be bought with either currency, ITM_110 with currency2 alone. The price it lacks
  // must be unset, not zero.
  EXPECT_EQ(listed["ITM_109"]->currency1Cost, 30);
  EXPECT_EQ(listed["ITM_109"]->currency2Cost, 200);
  EXPECT_EQ(listed["ITM_110"]->currency2Cost, 120);
  EXPECT_FALSE(listed["ITM_110"]->currency1Cost);
}

TEST(BackendServer, AShortCodeInBothCataloguesStopsTheBackendNamingIt) {
  testing_support::TempDir dir("quorvia-goods");
  const backend_server::BackendSettings settings = localBackendSettings();
  std::ifstream in(settings.goodsFile);
  nlohmann::json goods = nlohmann::json::parse(in);
  // ITM_274 already comes from the cosmetics file, so adding it to a copy of the real goods file
  // makes exactly this one clash. The rest of the copy stays valid, which leaves no other reason
  // to refuse it.
  goods["goods"].push_back({{"shortCode", "ITM_274"}, {"type", "VGOOD"}, {"tags", "Item,PriceCategory3,Unisex"},
                            {"name", "Old banner"}, {"currency1Cost", 50}});
  dir.write("goods.json", goods.dump());
  backend_server::BackendSettings twice = settings;
  twice.goodsFile = (dir / "goods.json").string();
  // This value contains neither of the texts searched for below. If the constructor does not
  // throw, both checks fail and print "started".
  std::string error = "started";
  try {
    backend_server::BackendServer server(twice);
  } catch (const std::runtime_error& refused) {
    error = refused.what();
  }
  EXPECT_NE(error.find("ITM_274"), std::string::npos) << error;
  EXPECT_NE(error.find("goods.json"), std::string::npos) << error;
}

TEST(BackendServer, CombinationBringsItsBundledCosmetics) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  // COMBINE_Room1 costs 500 gold, which a new account holds.
  PurchaseAnswer bought = await<PurchaseAnswer>(client, [&](auto callback) {
    // The leading 2 selects currency2, the balance that is checked after the purchase.
    client.buyVirtualGoods(2, 1, "COMBINE_Room1", {}, std::nullopt, callback);
  });
  ASSERT_FALSE(bought.hasErrors()) << bought.errorsJson();
  std::vector<std::string> codes;
  for (const auto& item : bought.boughtItems) codes.push_back(item.shortCode);
  // The order counts: the good that was asked for comes first, then the goods in its bundle.
  EXPECT_EQ(codes, (std::vector<std::string>{"COMBINE_Room1", "ITM_302", "ITM_303"}));
  EXPECT_EQ(bought.currencyConsumed, 500);
  // The account began with 500 and the combination cost 500, so a result of 0 shows that the
  // bundled items added no charge and no refund.
  EXPECT_EQ(details(client).currency2, 0);
}

TEST(BackendServer, AGoodHadOnceIsNotSoldAgainAndNothingIsCharged) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  signInWithDevice(client);
  const auto buy = [&](const std::string& code) {
    return await<PurchaseAnswer>(client, [&](auto callback) { client.buyVirtualGoods(2, 1, code, {}, std::nullopt, callback); });
  };
  // A cosmetic (120 gold), a room piece (60) and a powerup combine (100), of the 500 a new account has.
  for (const char* code : {"ITM_110", "PZL_room1_3", "COMBINE_FreezePowerup_1"}) {
    const PurchaseAnswer first = buy(code);
    ASSERT_FALSE(first.hasErrors()) << code << ": " << first.errorsJson();
    // Read after the first purchase, so a difference from the later reading can come only from the
    // refused second one.
    const AccountDetailsAnswer before = details(client);
    const PurchaseAnswer again = buy(code);
    ASSERT_TRUE(again.hasErrors()) << code;
    EXPECT_NE(again.errorsJson().find("ALREADY_OWNED"), std::string::npos) << again.errorsJson();
    const AccountDetailsAnswer after = details(client);
    EXPECT_EQ(after.currency2, before.currency2) << code;
    EXPECT_EQ(after.virtualGoods, before.virtualGoods) << code;
  }
  // 500 - 280 leaves 220. Each good was asked for twice but paid for once; charging both times
  // would have taken 560, more than the account holds.
  EXPECT_EQ(details(client).currency2, 500 - 120 - 60 - 100);
}

TEST(BackendServer, CatalogueIsConsistent) {
  const backend_server::BackendSettings settings = localBackendSettings();
  auto catalogue = backend_server::GoodsCatalogue::load(settings.goodsFile, settings.cosmeticsFile);
  std::set<std::string> codes;
  // The short code's prefix names its kind, and what follows it is what the game parses.
  auto wellFormed = [](const std::string& shortCode) {
    auto digits = [](const std::string& text) {
      return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    // Returns what follows the prefix, or an empty string when the code does not begin with it. A
    // bare "ITM_" also gives an empty string, and since digits refuses empty text, both cases fail
    // alike.
    auto after = [&](const char* prefix) {
      return shortCode.rfind(prefix, 0) == 0 ? shortCode.substr(std::string(prefix).size())
                                             : std::string();
    };
    if (digits(after("ITM_")) || digits(after("LBOX_")) || digits(after("GEMS_"))) return true;
    std::string piece = after("PZL_");
    if (!piece.empty()) {
      // For "PZL_room1_3" the rest is "room1_3": the split is at 5 and "3" is the piece number.
      // The first underscore decides, so a room name cannot contain one: "PZL_a_b_3" would leave
      // "b_3", which is not a number.
      size_t split = piece.find('_');
      return split != std::string::npos && split > 0 && digits(piece.substr(split + 1));
    }
    return !after("COMBINE_").empty();
  };
  for (const auto& good : catalogue.goods()) {
    EXPECT_TRUE(wellFormed(good.shortCode)) << good.shortCode;
    // The game tells a room's combination by "Room" in its short code, and counts the rooms
    // combined by the owned entries that begin with "Room".
    std::string lowered = good.shortCode;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and char may be signed.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Comparing in lower case catches codes whose spelling is slightly off. "COMBINE_room1" passes
    // wellFormed, enters this branch and then fails the exact check for "COMBINE_Room".
    if (lowered.rfind("combine_room", 0) == 0) {
      EXPECT_EQ(good.shortCode.rfind("COMBINE_Room", 0), 0u) << good.shortCode;
    }
    codes.insert(good.shortCode);
    // Currency goods and goods with a store product id are left out, so neither tags nor a price
    // in game currency is asked of them.
    bool shopGood = good.type != "CURRENCY" && !good.storeProductId;
    if (shopGood) {
      ASSERT_TRUE(good.tags) << good.shortCode;
      // Goods in price categories 0 and 4 may come without a price; other shop goods need a cost
      // in at least one currency, or nobody could buy them.
      bool starting = good.tags->find("PriceCategory0") != std::string::npos ||
                      good.tags->find("PriceCategory4") != std::string::npos;
      EXPECT_TRUE(starting || good.currency1Cost || good.currency2Cost) << good.shortCode;
    }
  }
  // Needs a second pass, because a bundle may name a good that stands later in the catalogue, and
  // codes is complete only after the first loop.
  for (const auto& good : catalogue.goods()) {
    for (const auto& bundled : good.bundle) EXPECT_TRUE(codes.count(bundled)) << bundled;
  }
  const nlohmann::json& tables = catalogue.tables();
  for (const auto& deal : tables.at("dailyDeal")) EXPECT_TRUE(codes.count(deal)) << deal;
  ASSERT_EQ(tables.at("lootboxConfigs").size(), 5u);
  for (size_t rarity = 0; rarity < 5; ++rarity) {
    // An entry's position must equal its rarity, and each rarity from 0 to 4 needs its own good,
    // LBOX_0 to LBOX_4.
    EXPECT_EQ(tables["lootboxConfigs"][rarity]["rarity"], rarity);
    EXPECT_TRUE(codes.count("LBOX_" + std::to_string(rarity)));
  }
  for (const auto& reward : tables.at("vaultRewards")) {
    // Rewards that name no good are valid and are skipped; one that does must name a good from the
    // catalogue.
    if (reward.contains("virtualGood")) {
      EXPECT_TRUE(codes.count(reward["virtualGood"])) << reward;
    }
  }
  // A new account is given these goods, so each code must exist in the catalogue.
  for (const auto& good : catalogue.newAccount().goods) EXPECT_TRUE(codes.count(good)) << good;
}

}  // namespace

namespace {

TEST(BackendServer, GetTokenSignsTheAskedMatchTypeAndRefusesOthers) {
  LocalBackend backend;
  Client client(clientSettings(backend.url()));
  AuthenticationAnswer player = signInWithDevice(client);
  for (const char* type : {"tutorial", "regular", "friendly"}) {
    SCOPED_TRACE(type);
    Answer answer = sendEvent(client, "GET_TOKEN", ScriptData().set("MATCH_TYPE", type));
    ASSERT_FALSE(answer.hasErrors()) << answer.errorsJson();
    // Verifying with the shared match secret checks the signature as well as the claims. If the
    // answer held no token, value_or passes an empty text, which is meant to fail at the ASSERT
    // below and not by reading an empty optional.
    std::optional<MatchTokenClaims> claims = verifyMatchToken(
        answer.scriptData.getString("token").value_or(""), TEST_MATCH_SECRET, std::time(nullptr));
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->userId, player.userId);
    EXPECT_EQ(matchTypeName(claims->matchType), std::string(type));
  }
  // Covers a missing type, an unknown one, the wrong case and a number in place of text. Since
  // "regular" is accepted above and "Regular" refused here, match types are compared exactly,
  // unlike user names.
  for (const ScriptData& bad : {ScriptData(), ScriptData().set("MATCH_TYPE", "ranked"),
                                ScriptData().set("MATCH_TYPE", "Regular"),
                                ScriptData().set("MATCH_TYPE", 1)}) {
    Answer answer = sendEvent(client, "GET_TOKEN", bad);
    EXPECT_EQ(answer.errorsJson(), R"({"MATCH_TYPE":"INVALID"})");
  }
}

}  // namespace
