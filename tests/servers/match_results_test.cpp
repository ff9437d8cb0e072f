// Match results from the match server to the backend and the awards written from them: the
// signed report, the award rules, and whole matches over both servers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/match_report.h"
#include "servers/backend/economy.h"
#include "servers/backend/match_awards.h"
#include "tests/servers/match_test_support.h"
#include "tests/servers/raw_websocket.h"
#include "tests/support/local_backend.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using namespace match_testing;
using namespace backend_server;

namespace {

MatchResultReport sampleReport() {
  MatchResultReport report;
  report.matchId = "0123456789abcdef";
  report.player = 1;
  report.users = {"winner-user", "loser-user"};
  report.matchType = MatchType::Regular;
  report.winner = 0;
  report.loserDoorMs = 12'345;
  return report;
}

TEST(MatchResultReport, OnlyAWholeReportSignedWithTheSharedSecretIsRead) {
  const std::string signedReport = signMatchReport(sampleReport(), SECRET);
  EXPECT_EQ(verifyMatchReport(signedReport, SECRET), sampleReport());

  std::string flipped = signedReport;
  flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
  MatchResultReport badSeat = sampleReport();
  badSeat.player = 0;
  std::string otherVersion = signedReport;
  otherVersion[0] = '2';
  for (const std::string& forged :
       {signMatchReport(sampleReport(), "another secret"), flipped, otherVersion,
        signedReport.substr(0, signedReport.size() - 1), std::string("1..") + std::string(64, '0'), std::string()}) {
    EXPECT_FALSE(verifyMatchReport(forged, SECRET)) << forged;
  }
  EXPECT_FALSE(verifyMatchReport(signedReport, ""));
  EXPECT_TRUE(verifyMatchReport(signMatchReport(badSeat, SECRET), SECRET));
}

TEST(MatchResultReport, DoorTellsWhoLeftTheRoomThroughIt) {
  struct Case {
    int player;
    bool forfeit, disconnected;
    std::optional<std::int64_t> door;
    bool throughDoor;
  };
  for (const Case& c : {Case{0, false, false, std::nullopt, true}, Case{0, true, false, std::nullopt, false},
                        Case{0, false, true, std::nullopt, false}, Case{1, false, false, 100, true},
                        Case{1, false, false, std::nullopt, false}, Case{1, false, true, std::nullopt, false}}) {
    MatchResultReport report = sampleReport();
    report.player = c.player;
    report.forfeit = c.forfeit;
    report.disconnected = c.disconnected;
    report.loserDoorMs = c.door;
    EXPECT_EQ(report.leftThroughDoor(), c.throughDoor) << c.player << c.forfeit << c.disconnected;
  }
}

// The award rules on a fresh account, with the catalogue's economy.
class MatchAwardsRules : public ::testing::Test {
 protected:
  MatchAwardsRules()
      : catalogue_(GoodsCatalogue::load(std::string(QUORVIA_DATA_ROOT) + "/backend/goods.json",
                                        std::string(QUORVIA_DATA_ROOT) + "/cosmetics/catalogue.json")),
        economy_(catalogue_, EconomyRules::load(std::string(QUORVIA_DATA_ROOT) + "/backend/rules.json"), 7),
        rules_(MatchAwardRules::load(std::string(QUORVIA_DATA_ROOT) + "/backend/match_awards.json")) {
    account_.userId = "loser-user";
    account_.playerData = economy_.newPlayerData(catalogue_.newAccount().playerData);
  }

  // Writes the report's awards and keeps the account's new state, as the store would.
  std::optional<nlohmann::json> award(const MatchResultReport& report, std::int64_t nowMs = DAY) {
    AccountChange change;
    std::optional<nlohmann::json> awards = writeMatchAwards(rules_, economy_, report, account_, {}, nowMs, change);
    if (change.playerData) account_.playerData = *change.playerData;
    for (int i = 0; i < 3; ++i) account_.currencies[static_cast<std::size_t>(i)] += change.currencyDelta[static_cast<std::size_t>(i)];
    lastChange_ = change;
    return awards;
  }

  static constexpr std::int64_t DAY = 20'000LL * 86'400'000;
  GoodsCatalogue catalogue_;
  Economy economy_;
  MatchAwardRules rules_;
  Account account_;
  AccountChange lastChange_;
};

TEST_F(MatchAwardsRules, LoserKeysFollowTheDoorWindowsAfterTheWinner) {
  struct Case {
    std::optional<std::int64_t> doorMs;
    int keys;
  };
  for (const Case& c : {Case{0, 3}, Case{39'999, 3}, Case{40'000, 2}, Case{69'999, 2}, Case{70'000, 1},
                        Case{600'000, 1}, Case{std::nullopt, 0}}) {
    MatchResultReport report = sampleReport();
    report.loserDoorMs = c.doorMs;
    std::optional<nlohmann::json> awards = award(report);
    ASSERT_TRUE(awards);
    EXPECT_EQ((*awards)["winKeys"], c.keys) << c.doorMs.value_or(-1);
    EXPECT_EQ((*awards)["won"], false);
    EXPECT_EQ((*awards)["lootbox"], -1);
    EXPECT_FALSE(awards->contains("firstWinOfTheDay"));
    EXPECT_EQ(account_.playerData["matchAwards"], *awards);
  }
}

TEST_F(MatchAwardsRules, NoRecordForFriendlyMatchesOrLosersWhoGaveUp) {
  struct Case {
    MatchType type;
    int player;
    bool forfeit, disconnected, record;
  };
  for (const Case& c : {Case{MatchType::Friendly, 0, false, false, false}, Case{MatchType::Friendly, 1, false, false, false},
                        Case{MatchType::Regular, 1, true, false, false}, Case{MatchType::Regular, 1, false, true, false},
                        Case{MatchType::Regular, 0, true, false, true}, Case{MatchType::Regular, 0, false, true, true},
                        Case{MatchType::Regular, 1, false, false, true}}) {
    MatchResultReport report = sampleReport();
    report.matchType = c.type;
    report.player = c.player;
    report.forfeit = c.forfeit;
    report.disconnected = c.disconnected;
    report.loserDoorMs.reset();
    account_.playerData.erase("matchAwards");
    EXPECT_EQ(award(report).has_value(), c.record) << static_cast<int>(c.type) << c.player << c.forfeit << c.disconnected;
    EXPECT_EQ(account_.playerData.contains("matchAwards"), c.record);
  }
}

TEST_F(MatchAwardsRules, WinnerGetsKeysAChestInAFreeSlotAndTheDaysFirstWinOnce) {
  MatchResultReport win = sampleReport();
  win.player = 0;
  const std::size_t slots = static_cast<std::size_t>(economy_.rules().chestSlots);
  const std::size_t chestsBefore = account_.playerData["lootboxes"].size();
  std::optional<nlohmann::json> first = award(win);
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["won"], true);
  EXPECT_EQ((*first)["winKeys"], 3);
  EXPECT_EQ((*first)["dailyKeys"], 1);
  EXPECT_EQ((*first)["lootbox"], rules_.winChestRarity);
  EXPECT_TRUE(first->contains("firstWinOfTheDay"));
  EXPECT_EQ(account_.playerData["lootboxes"].size(), chestsBefore + 1);
  EXPECT_EQ(account_.playerData["stats"]["matchesWon"], 1);
  EXPECT_EQ(lastChange_.currencyDelta[2], 4);

  // The rest of the day: no first win; chests until the slots are full.
  for (std::size_t guard = 0; guard < slots && account_.playerData["lootboxes"].size() < slots; ++guard) {
    std::optional<nlohmann::json> later = award(win, DAY + 1000);
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->contains("firstWinOfTheDay"));
    EXPECT_EQ((*later)["lootbox"], rules_.winChestRarity);
  }
  EXPECT_EQ(account_.playerData["lootboxes"].size(), slots);
  EXPECT_EQ((*award(win, DAY + 2000))["lootbox"], -1);
  // The next UTC day brings the first win again.
  EXPECT_TRUE(award(win, DAY + 86'400'000)->contains("firstWinOfTheDay"));
}

TEST_F(MatchAwardsRules, DailyKeysStopAtTheCapAndKeysPastTheVaultComeAsGold) {
  MatchResultReport loss = sampleReport();
  loss.loserDoorMs.reset();
  std::vector<int> daily;
  for (int match = 0; match < 7; ++match) daily.push_back((*award(loss))["dailyKeys"].get<int>());
  EXPECT_EQ(daily, (std::vector<int>{1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ((*award(loss, DAY + 86'400'000))["dailyKeys"], 1);

  account_.currencies[2] = 19;  // one short of the vault's 20
  loss.loserDoorMs = 0;
  std::optional<nlohmann::json> awards = award(loss, DAY + 86'400'000);
  EXPECT_EQ((*awards)["winKeys"], 3);
  EXPECT_EQ((*awards)["dailyKeys"], 1);
  EXPECT_EQ((*awards)["keysToGold"], 3);
  EXPECT_EQ((*awards)["keysGold"], 3 * rules_.goldPerKey);
  EXPECT_EQ(lastChange_.currencyDelta[2], 1);
  EXPECT_EQ(lastChange_.currencyDelta[1], 3 * rules_.goldPerKey);
}

TEST_F(MatchAwardsRules, OnlyATutorialLeftThroughTheDoorSolvesIt) {
  struct Case {
    int player;
    bool disconnected;
    std::optional<std::int64_t> door;
    bool solved;
  };
  for (const Case& c : {Case{0, false, std::nullopt, true}, Case{1, false, 5'000, true},
                        Case{1, true, std::nullopt, false}, Case{1, false, std::nullopt, false}}) {
    account_.playerData["solvedTutorial"] = false;
    MatchResultReport report = sampleReport();
    report.matchType = MatchType::Tutorial;
    report.player = c.player;
    report.disconnected = c.disconnected;
    report.loserDoorMs = c.door;
    award(report);
    EXPECT_EQ(account_.playerData["solvedTutorial"], c.solved) << c.player << c.disconnected;
  }
  // A regular match never does.
  account_.playerData["solvedTutorial"] = false;
  MatchResultReport regular = sampleReport();
  regular.player = 0;
  award(regular);
  EXPECT_EQ(account_.playerData["solvedTutorial"], false);
}

// Both servers on loopback: a backend whose accounts the players sign into, and a match server
// that reports to it.
class BothServers : public ::testing::Test {
 protected:
  BothServers() : backend_(backendSettings()) {}

  backend_server::BackendSettings backendSettings() {
    backend_server::BackendSettings settings = testing_support::localBackendSettings();
    settings.matchSecret = SECRET;
    settings.requestObserver = [this](const nlohmann::json& request) {
      if (request.value("type", std::string()) == MATCH_REPORT_REQUEST) ++reports_;
    };
    return settings;
  }

  std::unique_ptr<MatchServer> matchServer(ResultReporterSettings reporting = {}) {
    MatchServerSettings settings = testSettings();
    settings.reporting = std::move(reporting);
    if (settings.reporting.backendUrl.empty() && settings.reporting.backendUrlFile.empty())
      settings.reporting.backendUrl = backend_.url();
    settings.reporting.firstRetry = std::chrono::milliseconds(20);
    settings.reporting.longestRetry = std::chrono::milliseconds(100);
    return startServer(std::move(settings));
  }

  // A device account; its backend user id.
  std::string signIn(const std::string& device) {
    clients_.push_back(std::make_unique<backend::Client>(testing_support::clientSettings(backend_.url(), device)));
    return testing_support::signInWithDevice(*clients_.back()).userId;
  }
  backend::Client& client(std::size_t index) { return *clients_[index]; }

  // Waits until the backend has taken this many reports in all.
  bool reportsTaken(int count) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reports_ < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return reports_ >= count;
  }

  // The pending awards of a signed-in player, taken as the match-end scene takes them.
  std::optional<backend::ScriptData> awards(std::size_t index) {
    return testing_support::sendEvent(client(index), "GET_MATCH_AWARDS").scriptData.getObject("awards");
  }

  std::optional<bool> solvedTutorial(std::size_t index) {
    return testing_support::await<backend::AccountDetailsAnswer>(client(index), [&](auto callback) {
             client(index).accountDetails({}, std::nullopt, callback);
           }).scriptData.getBoolean("solvedTutorial");
  }

  // Two players paired in the random lobby and started.
  struct Players {
    std::unique_ptr<ProtocolPlayer> first, second;
    int maxPoints = 0;
  };
  Players startMatch(MatchServer& server, const std::string& firstUser, const std::string& secondUser,
                     bool friendly = false) {
    Players players{std::make_unique<ProtocolPlayer>(server.port()), std::make_unique<ProtocolPlayer>(server.port()), 0};
    if (friendly) {
      players.first->request("codereq", firstUser);
      NetPacket code = players.first->expect(NetMessage::FRIENDLY_CODE);
      players.second->request(code.payload<NetFriendlyCode>()->code, secondUser);
    } else {
      players.first->request("", firstUser);
      players.second->request("", secondUser);
    }
    NetPacket found = players.first->expect(NetMessage::SERVER_MATCH_FOUND);
    players.second->expect(NetMessage::SERVER_MATCH_FOUND);
    players.maxPoints = found.payload<NetMatchFoundData>()->roomTree->maxPoints;
    players.first->send(NetMessage::CLIENT_GAME_LOADED);
    players.second->send(NetMessage::CLIENT_GAME_LOADED);
    players.first->expect(NetMessage::SERVER_GAME_START);
    players.second->expect(NetMessage::SERVER_GAME_START);
    return players;
  }

  std::atomic<int> reports_{0};
  testing_support::LocalBackend backend_;
  std::vector<std::unique_ptr<backend::Client>> clients_;
};

TEST_F(BothServers, WinnerAndLoserOfARegularMatchFindTheirAwards) {
  const std::string ann = signIn("device-ann");
  const std::string bob = signIn("device-bob");
  std::unique_ptr<MatchServer> server = matchServer();
  Players players = startMatch(*server, ann, bob);
  players.first->points(players.maxPoints, players.maxPoints);
  players.first->expect(NetMessage::SERVER_GAME_FINISHED);
  // The loser reaches the door within the bonus time.
  players.second->expect(NetMessage::PLAYER_DATA);
  players.second->expect(NetMessage::SERVER_GAME_FINISHED);
  players.second->points(players.maxPoints, players.maxPoints);
  players.second->expect(NetMessage::SERVER_GAME_FINISHED);
  ASSERT_TRUE(reportsTaken(2));

  std::optional<backend::ScriptData> won = awards(0);
  ASSERT_TRUE(won);
  EXPECT_EQ(won->getBoolean("won"), true);
  EXPECT_EQ(won->getNumber("winKeys"), 3);
  EXPECT_TRUE(won->getObject("firstWinOfTheDay"));
  std::optional<backend::ScriptData> lost = awards(1);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->getBoolean("won"), false);
  EXPECT_EQ(lost->getNumber("winKeys"), 3);
  EXPECT_EQ(lost->getNumber("lootbox"), -1);
  // Taken once.
  EXPECT_FALSE(awards(0));
}

TEST_F(BothServers, ALoserWhoGivesUpOrDropsGetsNothingAndTheWinnerItsAwards) {
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropped connection" : "forfeit");
    clients_.clear();
    const std::string ann = signIn(drop ? "device-ann-2" : "device-ann");
    const std::string bob = signIn(drop ? "device-bob-2" : "device-bob");
    const int before = reports_;
    std::unique_ptr<MatchServer> server = matchServer();
    Players players = startMatch(*server, ann, bob);
    if (drop) {
      players.second->leave();
    } else {
      players.second->send(NetMessage::CLIENT_LEFT_GAME);
    }
    players.first->expect(NetMessage::SERVER_GAME_FINISHED);
    ASSERT_TRUE(reportsTaken(before + 2));
    std::optional<backend::ScriptData> won = awards(0);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->getBoolean("won"), true);
    EXPECT_FALSE(awards(1));
  }
}

TEST_F(BothServers, AFriendlyMatchBringsNoAwards) {
  const std::string ann = signIn("device-ann");
  const std::string bob = signIn("device-bob");
  std::unique_ptr<MatchServer> server = matchServer();
  Players players = startMatch(*server, ann, bob, true);
  players.first->points(players.maxPoints, players.maxPoints);
  players.second->send(NetMessage::CLIENT_LEFT_GAME);
  ASSERT_TRUE(reportsTaken(2));
  EXPECT_FALSE(awards(0));
  EXPECT_FALSE(awards(1));
}

TEST_F(BothServers, ATutorialLeftThroughTheDoorIsSolvedADroppedOneIsNot) {
  for (bool drop : {true, false}) {
    SCOPED_TRACE(drop ? "dropped" : "through the door");
    clients_.clear();
    const std::string ann = signIn(drop ? "device-dropped" : "device-door");
    const int before = reports_;
    std::unique_ptr<MatchServer> server = matchServer();
    ProtocolPlayer player(server->port());
    player.request("", ann, MatchType::Tutorial);
    NetPacket found = player.expect(NetMessage::SERVER_MATCH_FOUND);
    const int maxPoints = found.payload<NetMatchFoundData>()->roomTree->maxPoints;
    player.send(NetMessage::CLIENT_GAME_LOADED);
    player.expect(NetMessage::SERVER_GAME_START);
    if (drop) {
      player.leave();
    } else {
      player.points(maxPoints, maxPoints);
    }
    ASSERT_TRUE(reportsTaken(before + 1));
    EXPECT_EQ(solvedTutorial(0), !drop);
  }
}

TEST_F(BothServers, ForgedRepeatedAndStrangersReportsAreRefused) {
  const std::string ann = signIn("device-ann");
  testing_support::LogCapture log;
  MatchResultReport report = sampleReport();
  report.users = {ann, ""};
  report.player = 0;
  auto send = [this](const std::string& signedReport) {
    raw_websocket::Client raw(backend_.port());
    raw.sendText(nlohmann::json{{"id", 1}, {"type", MATCH_REPORT_REQUEST}, {"report", signedReport}}.dump());
    std::optional<raw_websocket::Frame> frame = raw.next();
    return frame ? nlohmann::json::parse(frame->payload, nullptr, false) : nlohmann::json();
  };
  MatchResultReport stranger = report;
  stranger.users = {"nobody-at-all", ""};
  EXPECT_TRUE(send(signMatchReport(report, "not the secret")).contains("errors"));
  EXPECT_TRUE(log.contains("not signed by the match server", engine::LogLevel::Warning));
  EXPECT_TRUE(send(signMatchReport(stranger, SECRET)).contains("errors"));
  EXPECT_TRUE(log.contains("unknown user", engine::LogLevel::Warning));
  EXPECT_FALSE(send(signMatchReport(report, SECRET)).contains("errors"));
  EXPECT_TRUE(awards(0));
  EXPECT_TRUE(send(signMatchReport(report, SECRET)).contains("errors"));
  EXPECT_TRUE(log.contains("repeated match result", engine::LogLevel::Warning));
  EXPECT_FALSE(awards(0));
}

TEST_F(BothServers, ABackendStartedLaterGetsTheResultsWithTheAddressFromItsFile) {
  const std::string ann = signIn("device-ann");
  const std::string bob = signIn("device-bob");
  testing_support::TempDir folder("match-results");
  ResultReporterSettings reporting;
  reporting.backendUrlFile = folder.path() / "backend-url";
  std::unique_ptr<MatchServer> server = matchServer(reporting);
  Players players = startMatch(*server, ann, bob);
  players.second->send(NetMessage::CLIENT_LEFT_GAME);
  players.first->expect(NetMessage::SERVER_GAME_FINISHED);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(reports_, 0);
  folder.write("backend-url", backend_.url() + "\n");
  ASSERT_TRUE(reportsTaken(2));
  EXPECT_TRUE(awards(0));
}

}  // namespace
