// The match token a signed-in player gets from the local backend's "GET_TOKEN", shown to the local
// match server over the game's match connection: the address, the user id and the shared secret
// of the backend's answer must be what the match server checks.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "backend/net/net_client.h"
#include "backend/net/socket_client.h"
#include "cosmetics/catalogue.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/local_backend.h"
#include "tests/support/log_capture.h"

using testing_support::LocalBackend;

namespace {

// The port stays a string, as the backend's answer carries it and as NetClient::connect takes it.
// A field that the answer lacks becomes an empty string, so a caller checks the fields it depends
// on before using them.
struct MatchTicket {
  std::string userId;
  std::string host;
  std::string port;
  std::string token;
};

// Signs in on the backend with a device id and asks it for a match token.
MatchTicket ticketFromBackend(LocalBackend& backend, const std::string& deviceId,
                              const std::string& matchType = "friendly") {
  // This client lives only as long as the call. The ticket keeps its own strings, so it stays
  // valid after the session is gone.
  backend::Client client(testing_support::clientSettings(backend.url(), deviceId));
  backend::AuthenticationAnswer signedIn = testing_support::signInWithDevice(client);
  EXPECT_FALSE(signedIn.hasErrors()) << signedIn.errorsJson();
  backend::Answer answer = testing_support::sendEvent(
      client, "GET_TOKEN", backend::ScriptData().set("MATCH_TYPE", matchType));
  EXPECT_FALSE(answer.hasErrors()) << answer.errorsJson();
  const backend::ScriptData& data = answer.scriptData;
  // EXPECT does not stop the function, so a refused sign-in or request still reaches this line and
  // gives a ticket with empty strings.
  return {signedIn.userId, data.getString("hostname").value_or(""),
          data.getString("port").value_or(""), data.getString("token").value_or("")};
}

// The match server must be running already, because the backend has to announce the port the
// server really listens on. The secret is a parameter so that a test can make the two sides
// disagree about it.
backend_server::BackendSettings backendFor(const MatchServer& server, const std::string& secret,
                                           int tokenLifetimeSeconds = 600) {
  backend_server::BackendSettings settings = testing_support::localBackendSettings();
  settings.matchPort = static_cast<uint16_t>(server.port());
  settings.matchSecret = secret;
  settings.matchTokenLifetimeSeconds = tokenLifetimeSeconds;
  return settings;
}

// Steps the match connection frame by frame until done() holds; false after ten seconds.
bool framesUntil(const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    // The step comes before the check, so done() sees what this frame brought in. The short sleep
    // afterwards leaves the socket's threads time to work instead of spinning.
    SocketClient::update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Dereferences the static instance, so NetClient::init() must have run before the first call.
NetClient& net() { return *NetClient::instance; }

// Follows one token through the real client: the backend issues it, NetClient shows it while
// asking for a new lobby, and the lobby's code then lets a second player in. The match server has
// to start first because the backend's settings need its port.
TEST(TokenHandoff, TheBackendsTokenOpensALobbyUnderTheBackendsUserId) {
  auto server = match_testing::startServer(match_testing::testSettings());
  LocalBackend backend(backendFor(*server, match_testing::SECRET));
  MatchTicket ticket = ticketFromBackend(backend, "device-1");
  ASSERT_FALSE(ticket.userId.empty());
  EXPECT_EQ(ticket.host, "127.0.0.1");
  EXPECT_EQ(ticket.port, std::to_string(server->port()));

  NetClient::init();
  NetClient::connect(ticket.host, ticket.port);
  NetClient::joinLobby("codereq", ticket.userId, ticket.token);
  // ASSERT rather than EXPECT, since front() on an empty queue is undefined.
  ASSERT_TRUE(framesUntil([] { return !net().packets.empty(); }));
  EXPECT_EQ(net().status, NetStatus::Connected);
  ASSERT_EQ(net().packets.front().message, NetMessage::FRIENDLY_CODE);
  // The code is copied out before pop_front() destroys the packet that holds it. Removing the
  // packet also matters for the later wait: with the old one still queued, "not empty" would hold
  // at once.
  std::string code = net().packets.front().payload<NetFriendlyCode>()->code;
  net().packets.pop_front();

  // A guest joins with the code: the match shows the host as the backend signed them, a new
  // account without a name in the menu's form.
  match_testing::ProtocolPlayer guest(server->port());
  // The guest's token is made in the test with the same secret as the backend's. A lobby code that
  // is not empty makes request() sign it for a friendly match, the type the host's token also has.
  guest.request(code, "guest");
  NetPacket found = guest.expect(NetMessage::SERVER_MATCH_FOUND);
  ASSERT_TRUE(found.payload<NetMatchFoundData>());
  const auto& connections = found.payload<NetMatchFoundData>()->connections;
  ASSERT_TRUE(connections);
  ASSERT_EQ(connections->size(), 2u);
  // rfind with position 0 can match only at the start, so a result of 0 means the name begins with
  // this prefix.
  EXPECT_EQ((*connections)[0]->authenticatedName.rfind("Player #", 0), 0u);
  EXPECT_EQ((*connections)[1]->authenticatedName, "Name of guest");
  ASSERT_TRUE(framesUntil([] { return !net().packets.empty(); }));
  EXPECT_EQ(net().packets.front().message, NetMessage::SERVER_MATCH_FOUND);
  EXPECT_EQ(net().status, NetStatus::Connected);
  // The client's state is static and outlives this test, so the connection is ended here while the
  // server is still there.
  NetClient::disconnect();
}

// Each row breaks one thing the match server checks and leaves the rest right: the signature, the
// expiry or the user id. All of them must end the same way, with a connection that opens and is
// then closed without any message.
TEST(TokenHandoff, AForeignExpiredOrBorrowedTokenLosesTheConnection) {
  auto server = match_testing::startServer(match_testing::testSettings());
  struct Case {
    const char* name;
    std::string backendSecret;
    int tokenLifetimeSeconds;
    bool shownForAnotherUser;
  };
  // A lifetime of 0 seconds makes the token expire in the second it is issued, so the test need
  // not wait for it.
  const Case cases[] = {
      {"signed with another backend's secret", "another-backends-secret", 600, false},
      {"expired when shown", match_testing::SECRET, 0, false},
      {"shown with another player's user id", match_testing::SECRET, 600, true},
  };
  NetClient::init();
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The secret and the lifetime are backend settings, so each row gets its own backend, while
    // the match server stays the same for all rows.
    LocalBackend backend(backendFor(*server, row.backendSecret, row.tokenLifetimeSeconds));
    MatchTicket ticket = ticketFromBackend(backend, "device-1");
    ASSERT_FALSE(ticket.token.empty());
    // Signing in with a second device gives another valid user id. Only that id is used; the token
    // shown is still the one issued to device-1.
    std::string shownUser =
        row.shownForAnotherUser ? ticketFromBackend(backend, "device-2").userId : ticket.userId;
    ASSERT_FALSE(shownUser.empty());

    testing_support::LogCapture log;
    // The client is shared by all rows, so the queue is emptied here and the check at the end
    // speaks for this row alone.
    net().packets.clear();
    NetClient::connect(ticket.host, ticket.port);
    NetClient::joinLobby("codereq", shownUser, ticket.token);
    auto connection = SocketClient::current();
    // The connection opens, then the server ends it without an answer.
    ASSERT_TRUE(connection->waitForThreads(std::chrono::seconds(10)));
    SocketClient::update();
    // Without this line a connection that never opened would also end as Disconnected with no
    // packets, and the row would pass for the wrong reason.
    EXPECT_TRUE(log.contains("Succesfully connected to the server"));
    EXPECT_EQ(net().status, NetStatus::Disconnected);
    EXPECT_TRUE(net().packets.empty());
  }
}

// A look of default goods, no glasses and no banner.
const std::vector<int32_t> ADA_ITEMS{101, 121, 141, 161, 171, -1, 191, 201, 211, 221, 241, 251, 281, -1};
// Has 14 entries, one for each entry of ADA_ITEMS. The places without an item (-1, at indices 5
// and 13) still carry a color, 560 and 561.
const std::vector<int32_t> ADA_COLORS{530, 510, 531, 510, 500, 560, 510, 520, 500, 532, 550, 533, 500, 561};

// Changes one account in three ways, leaves another untouched, and checks that both players of a
// regular match are shown the same two descriptions.
TEST(TokenHandoff, TheMatchShowsEachPlayerAsTheBackendStoredThem) {
  auto server = match_testing::startServer(match_testing::testSettings());
  LocalBackend backend(backendFor(*server, match_testing::SECRET));
  // Ada names herself, dresses through the store and buys a powerup level; the other player
  // stays a new account.
  backend::Client ada(testing_support::clientSettings(backend.url(), "ada-device"));
  backend::AuthenticationAnswer adaIn = testing_support::signInWithDevice(ada);
  backend::Answer named = testing_support::await<backend::Answer>(ada, [&](auto callback) {
    ada.changeUserDetails({"Ada", std::nullopt, std::nullopt}, {}, std::nullopt, callback);
  });
  ASSERT_FALSE(named.hasErrors()) << named.errorsJson();
  backend::PurchaseAnswer bought = testing_support::await<backend::PurchaseAnswer>(ada, [&](auto callback) {
    ada.buyVirtualGoods(2, 1, "COMBINE_SquidPowerup_1", {}, std::nullopt, callback);
  });
  ASSERT_FALSE(bought.hasErrors()) << bought.errorsJson();
  backend::Answer dressed = testing_support::sendEvent(
      ada, "PLY_SAVE",
      backend::ScriptData().set("IID", backend::ScriptData()
                                           .set("equippedItems", ADA_ITEMS)
                                           .set("itemsColor", ADA_COLORS)
                                           .set("isFemale", false)));
  ASSERT_FALSE(dressed.hasErrors()) << dressed.errorsJson();
  // Asked for only after the name, the purchase and the look are stored: the match server learns
  // the player's description from the token, so an earlier token could not show them.
  backend::Answer adaToken = testing_support::sendEvent(
      ada, "GET_TOKEN", backend::ScriptData().set("MATCH_TYPE", "regular"));
  MatchTicket other = ticketFromBackend(backend, "other-device", "regular");

  match_testing::ProtocolPlayer first(server->port());
  // An empty lobby goes with a token of the regular type. Ada asks first, and the checks below
  // rely on her being entry 0 of the list that both players receive.
  first.requestWith("", adaIn.userId, adaToken.scriptData.getString("token").value_or(""));
  match_testing::ProtocolPlayer second(server->port());
  second.requestWith("", other.userId, other.token);
  for (match_testing::ProtocolPlayer* player : {&first, &second}) {
    NetPacket packet = player->expect(NetMessage::SERVER_MATCH_FOUND);
    // Points into the local packet, so it is valid only within this round of the loop.
    auto* found = packet.payload<NetMatchFoundData>();
    ASSERT_TRUE(found && found->connections && found->connections->size() == 2u);
    const NetConnection& shownAda = *(*found->connections)[0];
    const NetConnection& shownOther = *(*found->connections)[1];
    EXPECT_EQ(shownAda.authenticatedName, "Ada");
    ASSERT_TRUE(shownAda.cc && shownAda.cc->powerups);
    EXPECT_EQ(shownAda.cc->powerups->squidPowerup, 1);
    EXPECT_EQ(shownAda.cc->powerups->freezePowerup, 0);
    EXPECT_EQ(shownAda.cc->itemsEquiped, ADA_ITEMS);
    EXPECT_EQ(shownAda.cc->colorIds, ADA_COLORS);
    EXPECT_FALSE(shownAda.cc->characterIsFemale);
    EXPECT_EQ(shownAda.cc->keys, 0);
    EXPECT_FALSE(shownAda.cc->premium);
    // A new account without a name shows in the menu's form, the same in every match.
    EXPECT_EQ(shownOther.authenticatedName.rfind("Player #", 0), 0u);
    // The prefix "Player #" is 8 characters long, which leaves exactly 3 after it.
    EXPECT_EQ(shownOther.authenticatedName.size(), 11u);
    ASSERT_TRUE(shownOther.cc && shownOther.cc->powerups);
    EXPECT_EQ(shownOther.cc->powerups->squidPowerup, 0);
    // The new account's stored look: the cosmetics catalogue's default.
    const CatalogueLook start =
        CosmeticsCatalogue::load(testing_support::localBackendSettings().cosmeticsFile).defaultLook();
    // The expected look is read from the catalogue file that the backend's settings name, so a new
    // default there needs no change here.
    EXPECT_EQ(shownOther.cc->itemsEquiped, start.items);
    EXPECT_EQ(shownOther.cc->colorIds, start.colors);
    EXPECT_EQ(shownOther.cc->characterIsFemale, start.female);
  }
}

}  // namespace
