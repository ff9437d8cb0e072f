// The local match server over loopback TCP, played by bare protocol clients: pairing, friendly
// codes, cancel, the match from loading to the winner, relays, forfeits, rematches, token checks
// and repeatable draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "room/pid.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using namespace match_testing;
using testing_support::LogCapture;

namespace {

// The two ends of one match. The player who asked first is `first` and sits at index 0 of the
// connection list, the other at index 1; the tests rely on that order when they look up ids. The
// found data are copies, so they outlive the packets they came in.
struct Pair {
  std::unique_ptr<ProtocolPlayer> first;
  std::unique_ptr<ProtocolPlayer> second;
  NetMatchFoundData foundFirst;
  NetMatchFoundData foundSecond;
};

// Two players through the random lobby (or a friendly code), both at the start of the match.
Pair pairUp(MatchServer& server, bool friendly = false, bool start = true) {
  // Both connections are opened before either player asks for anything; the braces also fix the
  // order, first before second.
  Pair pair{std::make_unique<ProtocolPlayer>(server.port()), std::make_unique<ProtocolPlayer>(server.port()), {},
            {}};
  if (friendly) {
    // Asking with "codereq" opens a friendly lobby and brings back its code. The second player
    // then sends that code where a random player sends an empty string. Waiting for the code also
    // makes sure that ann's lobby exists before bob asks.
    pair.first->request("codereq", "ann");
    NetPacket code = pair.first->expect(NetMessage::FRIENDLY_CODE);
    pair.second->request(code.payload<NetFriendlyCode>()->code, "bob");
  } else {
    pair.first->request("", "ann");
    // The two requests travel over separate connections, so nothing else orders them. This wait
    // lets ann's request reach the server first, which gives her index 0, and shows that one
    // player alone is not matched.
    EXPECT_TRUE(pair.first->quiet());
    pair.second->request("", "bob");
  }
  // `expect` returns a temporary packet and `payload` points into it, so the data is copied out
  // within the same statement.
  pair.foundFirst = *pair.first->expect(NetMessage::SERVER_MATCH_FOUND).payload<NetMatchFoundData>();
  pair.foundSecond =
      *pair.second->expect(NetMessage::SERVER_MATCH_FOUND).payload<NetMatchFoundData>();
  // With `start` false the players are left before loading, for tests that drive the loading
  // themselves or need only the found data.
  if (start) {
    // Both messages must go out before either wait, because the server starts the match once both
    // have loaded. Waiting for ann's start before sending bob's message would fail.
    pair.first->send(NetMessage::CLIENT_GAME_LOADED);
    pair.second->send(NetMessage::CLIENT_GAME_LOADED);
    pair.first->expect(NetMessage::SERVER_GAME_START);
    pair.second->expect(NetMessage::SERVER_GAME_START);
  }
  return pair;
}

// The id of a player as this message gives it: index 0 for the one who asked first, 1 for the
// other. The list must be present and long enough, as neither is checked here.
std::string mmId(const NetMatchFoundData& found, int index) {
  return (*found.connections)[static_cast<std::size_t>(index)]->mmId;
}

// Reads the next result and compares it whole. `exit` tells whether the receiver is out of the
// room: a loser with bonus time left first gets false and later a second result with true. The
// failed assertion ends this helper but not the test that called it.
void expectFinished(ProtocolPlayer& player, const std::string& winner, bool exit, bool forfeited) {
  NetPacket packet = player.expect(NetMessage::SERVER_GAME_FINISHED);
  // The pointer reaches into `packet`, which is why the packet is kept in a variable until the
  // checks are done.
  auto* finished = packet.payload<NetGameFinished>();
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->winnerId, winner);
  EXPECT_EQ(finished->exit, exit);
  EXPECT_EQ(finished->loserForfeited, forfeited);
}

TEST(MatchServer, PairsTwoPlayersWithTheSameRoomAndStartsOnceBothHaveLoaded) {
  auto server = startServer(testSettings());
  Pair pair = pairUp(*server, false, false);
  for (const NetMatchFoundData* found : {&pair.foundFirst, &pair.foundSecond}) {
    ASSERT_TRUE(found->connections);
    ASSERT_EQ(found->connections->size(), 2u);
    // Each player as their token describes them.
    for (int i = 0; i < 2; ++i) {
      const NetConnection& player = *(*found->connections)[static_cast<std::size_t>(i)];
      MatchPlayerDescription expected = describedAs(i == 0 ? "Name of ann" : "Name of bob");
      EXPECT_EQ(player.authenticatedName, expected.displayName);
      // Guards the dereferences below: a missing record fails the test here and does not crash it.
      ASSERT_TRUE(player.cc && player.cc->powerups);
      EXPECT_EQ(player.cc->itemsEquiped, expected.itemsEquiped);
      EXPECT_EQ(player.cc->colorIds, expected.colorIds);
      EXPECT_EQ(player.cc->keys, expected.keys);
      EXPECT_EQ(player.cc->powerups->squidPowerup, 1);
      EXPECT_EQ(player.cc->powerups->earthquakePowerup, 1);
    }
    ASSERT_TRUE(found->roomTree);
    EXPECT_FALSE(found->tutorial);
    // The accepted indexes are 0, 1 and 2.
    EXPECT_GE(found->powerupIndex, 0);
    EXPECT_LT(found->powerupIndex, 3);
  }
  // Both messages list the players in the same order; the local flag is what differs, marking the
  // receiver's own entry. Ann sees true, false and bob sees false, true.
  EXPECT_TRUE((*pair.foundFirst.connections)[0]->isLocal);
  EXPECT_FALSE((*pair.foundFirst.connections)[1]->isLocal);
  EXPECT_FALSE((*pair.foundSecond.connections)[0]->isLocal);
  EXPECT_TRUE((*pair.foundSecond.connections)[1]->isLocal);
  EXPECT_NE(mmId(pair.foundFirst, 0), mmId(pair.foundFirst, 1));
  EXPECT_EQ(mmId(pair.foundFirst, 0), mmId(pair.foundSecond, 0));
  EXPECT_EQ(pair.foundFirst.seed, pair.foundSecond.seed);
  EXPECT_EQ(pair.foundFirst.playThemeIndex, pair.foundSecond.playThemeIndex);
  EXPECT_EQ(pair.foundFirst.difficulty, pair.foundSecond.difficulty);
  // The trees are compared as serialized bytes, which compares their contents and not the
  // addresses of the objects, as each message was decoded into its own.
  EXPECT_EQ(Serialized<RoomTree>::write(*pair.foundFirst.roomTree),
            Serialized<RoomTree>::write(*pair.foundSecond.roomTree));

  pair.first->send(NetMessage::CLIENT_GAME_LOADED);
  EXPECT_TRUE(pair.first->quiet());
  // No further wait is needed, since the line above has already given the server time to send
  // something by mistake.
  EXPECT_TRUE(pair.second->quiet(std::chrono::milliseconds(0)));
  pair.second->send(NetMessage::CLIENT_GAME_LOADED);
  pair.first->expect(NetMessage::SERVER_GAME_START);
  pair.second->expect(NetMessage::SERVER_GAME_START);
}

TEST(MatchServer, RelaysPlayWithTheOwnerFlagsAndTheDefendersShields) {
  auto server = startServer(testSettings());
  Pair pair = pairUp(*server);
  ProtocolPlayer& ann = *pair.first;
  ProtocolPlayer& bob = *pair.second;

  // A cast goes back to its sender as well as to the opponent, and the server sets `owner` per
  // receiver: true in ann's copy, false in bob's.
  auto cast = std::make_shared<NetPowerup>();
  cast->id = "Freeze";
  ann.send(NetMessage::CLIENT_CAST_POWERUP, cast);
  for (auto [player, owner] : {std::pair{&ann, true}, std::pair{&bob, false}}) {
    NetPacket packet = player->expect(NetMessage::CLIENT_CAST_POWERUP);
    EXPECT_EQ(packet.payload<NetPowerup>()->id, "Freeze");
    EXPECT_EQ(packet.payload<NetPowerup>()->owner, owner);
  }

  auto move = [](int field) {
    auto data = std::make_shared<NetBattleshipMove>();
    data->fieldId = field;
    return data;
  };
  // The defender's move carries one shielded frame among the three every duel shows.
  bob.send(NetMessage::CLIENT_BATTLESHIP_MOVE, move(4));
  // Below zero means no value read yet. The first pass stores what ann received, the second checks
  // that bob received the same, so both sides show the same shield.
  std::int32_t shields = -1;
  for (auto [player, owner] : {std::pair{&ann, false}, std::pair{&bob, true}}) {
    NetPacket packet = player->expect(NetMessage::CLIENT_BATTLESHIP_MOVE);
    auto* relayed = packet.payload<NetBattleshipMove>();
    EXPECT_EQ(relayed->fieldId, 4);
    EXPECT_EQ(relayed->owner, owner);
    if (shields < 0) shields = relayed->shieldPositions;
    EXPECT_EQ(relayed->shieldPositions, shields);
  }
  // Accepts exactly one of the three lowest bits, one per frame: 1, 2 or 4. A value such as 3
  // would mean two shields, and 0 none.
  EXPECT_TRUE(shields == 1 || shields == 2 || shields == 4) << shields;
  // The attacker's move carries none.
  ann.send(NetMessage::CLIENT_BATTLESHIP_MOVE, move(1000));
  for (auto [player, owner] : {std::pair{&ann, true}, std::pair{&bob, false}}) {
    NetPacket packet = player->expect(NetMessage::CLIENT_BATTLESHIP_MOVE);
    EXPECT_EQ(packet.payload<NetBattleshipMove>()->owner, owner);
    EXPECT_EQ(packet.payload<NetBattleshipMove>()->shieldPositions, 0);
  }

  // ProtocolPlayer data goes to the other player only, as it was sent.
  auto data = std::make_shared<NetPlayer>();
  data->position = NetVector3{1.5f, -2, 3};
  data->items = std::vector<std::optional<NetItem>>{NetItem{"Key", std::vector<std::string>{"a"}}};
  data->progress = NetRoomProgress{4, 18};
  data->hasLastKey = true;
  bob.send(NetMessage::PLAYER_DATA, data);
  NetPacket relayed = ann.expect(NetMessage::PLAYER_DATA);
  // Comparing the encodings covers every encoded field at once, whichever of them the test filled
  // in.
  EXPECT_EQ(encodeMessage(relayed), encodeMessage({NetMessage::PLAYER_DATA, data}));
  EXPECT_TRUE(bob.quiet());
}

// The server relays a player's data as the bytes it came in, even where a re-encoding would
// differ (a record version it does not know, a presence byte of 2 for null), and still reads the
// points in them.
TEST(MatchServer, PlayerDataIsRelayedAsItsOwnBytes) {
  auto server = startServer(testSettings());
  Pair pair = pairUp(*server);
  const int maxPoints = pair.foundFirst.roomTree->maxPoints;
  auto data = std::make_shared<NetPlayer>();
  data->items = std::vector<std::optional<NetItem>>{NetItem{"Key", std::vector<std::string>{"a", "b"}}};
  data->conditions = std::vector<std::optional<NetCondition>>{NetCondition{"Fire", 1, 2, 0.5f, 3}};
  // Points equal to the maximum make the server's reading of the message visible from outside,
  // because they end the match.
  data->progress = NetRoomProgress{maxPoints, maxPoints};
  // Starts from a real encoding and then changes single bytes in place, so the length stays the
  // same. The assertions pin down the offsets: if the format moves, the test stops here and does
  // not patch the wrong byte.
  std::vector<std::uint8_t> sent = encodeMessage({NetMessage::PLAYER_DATA, data});
  ASSERT_EQ(sent[0], 8);   // the code
  ASSERT_EQ(sent[1], 1);   // the record is present
  sent[2] = 7;             // of version 7
  ASSERT_EQ(sent[6], 0);   // no position
  sent[6] = 2;             // also null
  pair.second->sendBytes(sent);
  // Read as raw bytes, since decoding the message would hide the very differences the test put in.
  EXPECT_EQ(pair.first->rawBytes(sent.size()), sent);
  // The points were read: the sender has won.
  expectFinished(*pair.second, mmId(pair.foundFirst, 1), true, false);
}

TEST(MatchServer, TheWinnerLeavesAtOnceAndTheLoserWhenAlsoAtTheDoor) {
  auto server = startServer(testSettings());
  Pair pair = pairUp(*server);
  const int maxPoints = pair.foundFirst.roomTree->maxPoints;
  const std::string bob = mmId(pair.foundFirst, 1);
  // One point short of the maximum. The data is relayed but no result follows, which the quiet
  // check on ann confirms once bob has the data.
  pair.first->points(maxPoints - 1, maxPoints);
  pair.second->expect(NetMessage::PLAYER_DATA);
  EXPECT_TRUE(pair.first->quiet());
  pair.second->points(maxPoints, maxPoints);
  pair.first->expect(NetMessage::PLAYER_DATA);
  // The winner is out at once. The loser learns who won in the same moment but gets exit false and
  // stays in the room.
  expectFinished(*pair.second, bob, true, false);
  expectFinished(*pair.first, bob, false, false);
  // The loser plays on, and what they send no longer goes to the winner.
  pair.first->points(maxPoints - 1, maxPoints);
  EXPECT_TRUE(pair.second->quiet());
  // Reaching the maximum now does not change the winner. It brings the loser a second result,
  // still naming bob, this time with exit true.
  pair.first->points(maxPoints, maxPoints);
  expectFinished(*pair.first, bob, true, false);
  EXPECT_TRUE(pair.first->quiet());
  EXPECT_TRUE(pair.second->quiet(std::chrono::milliseconds(0)));
}

TEST(MatchServer, TheLoserIsSentOutWhenTheBonusTimeIsUp) {
  // The first argument is the seed, the second the bonus time, kept to 400 ms here so the test can
  // wait for it to run out.
  auto server = startServer(testSettings(1, std::chrono::milliseconds(400)));
  Pair pair = pairUp(*server);
  const int maxPoints = pair.foundFirst.roomTree->maxPoints;
  const std::string ann = mmId(pair.foundFirst, 0);
  // Before the winning points leave: the server's bonus time starts once they arrive, so the wait
  // measured from here is never shorter than it, however late the win reaches the players.
  const auto won = std::chrono::steady_clock::now();
  // More than the maximum counts as a win too, so the server must not test for equality alone.
  pair.first->points(maxPoints + 5);
  expectFinished(*pair.first, ann, true, false);
  pair.second->expect(NetMessage::PLAYER_DATA);
  expectFinished(*pair.second, ann, false, false);
  // Nothing may arrive during the first 250 ms after the loss, which catches a loser sent out
  // right away. The elapsed time checked at the end covers the full 400 ms.
  EXPECT_FALSE(pair.second->next(std::chrono::milliseconds(250)));
  expectFinished(*pair.second, ann, true, false);
  EXPECT_GE(std::chrono::steady_clock::now() - won, std::chrono::milliseconds(400));
}

TEST(MatchServer, LeavingOrALostConnectionIsAForfeitWinForTheOther) {
  for (bool disconnect : {false, true}) {
    SCOPED_TRACE(disconnect ? "connection lost" : "left the game");
    // A new server for each way of going, so that nothing left from the first match can take part
    // in the second.
    auto server = startServer(testSettings());
    Pair pair = pairUp(*server);
    if (disconnect)
      pair.first->leave();
    else
      pair.first->send(NetMessage::CLIENT_LEFT_GAME);
    // The one who stays wins although nobody reached the maximum, and is out at once: with the
    // opponent gone there is no bonus time to wait for.
    expectFinished(*pair.second, mmId(pair.foundSecond, 1), true, true);
    EXPECT_TRUE(pair.second->quiet());
  }
  // The leaver hears the end as well.
  {
    auto server = startServer(testSettings());
    Pair pair = pairUp(*server);
    pair.first->send(NetMessage::CLIENT_LEFT_GAME);
    expectFinished(*pair.first, mmId(pair.foundFirst, 1), true, true);
    expectFinished(*pair.second, mmId(pair.foundFirst, 1), true, true);
  }
  // The loser's early way out of the bonus time is a forfeit too: the leaver gets their loss, the
  // winner, out through the door with their result already, nothing more.
  auto server = startServer(testSettings());
  Pair pair = pairUp(*server);
  const std::string ann = mmId(pair.foundFirst, 0);
  pair.first->points(pair.foundFirst.roomTree->maxPoints);
  expectFinished(*pair.first, ann, true, false);
  pair.second->expect(NetMessage::PLAYER_DATA);
  expectFinished(*pair.second, ann, false, false);
  pair.second->send(NetMessage::CLIENT_LEFT_GAME);
  // The winner is still ann. Against the loser's first result, which was false and false, both
  // exit and forfeit have turned true.
  expectFinished(*pair.second, ann, true, true);
  EXPECT_TRUE(pair.first->quiet());
  EXPECT_TRUE(pair.second->quiet(std::chrono::milliseconds(0)));
}

TEST(MatchServer, FriendlyCodesJoinTheirLobbyAndCancelsAreAnswered) {
  auto server = startServer(testSettings());
  ProtocolPlayer host(server->port());
  host.request("codereq", "ann");
  std::string code = host.expect(NetMessage::FRIENDLY_CODE).payload<NetFriendlyCode>()->code;
  // Codes are five lowercase letters. The upper-case copy made further down depends on this check.
  ASSERT_EQ(code.size(), 5u);
  for (char c : code) EXPECT_TRUE(c >= 'a' && c <= 'z') << code;

  // A random player is not paired with a friendly lobby.
  ProtocolPlayer stranger(server->port());
  // Eve stays in the random queue from here until she cancels below.
  stranger.request("", "eve");
  EXPECT_TRUE(host.quiet());

  ProtocolPlayer friendPlayer(server->port());
  std::string upper = code;
  // Shifts each letter by the distance between the cases, so "abcde" becomes "ABCDE". The server
  // must find the lobby whichever case the friend types.
  for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
  friendPlayer.request(upper, "bob");
  NetPacket found = friendPlayer.expect(NetMessage::SERVER_MATCH_FOUND);
  // The host keeps index 0 in a friendly lobby too, here seen from the friend's side.
  EXPECT_EQ((*found.payload<NetMatchFoundData>()->connections)[0]->authenticatedName, "Name of ann");
  host.expect(NetMessage::SERVER_MATCH_FOUND);

  // A cancelled search leaves its lobby: the code opens nothing any more.
  stranger.send(NetMessage::CLIENT_STOP_REQUEST_MATCH, std::make_shared<NetStopRequestMatchData>());
  stranger.expect(NetMessage::SERVER_MATCH_CANCELED);
  ProtocolPlayer cancelling(server->port());
  cancelling.request("codereq", "cid");
  std::string closedCode =
      cancelling.expect(NetMessage::FRIENDLY_CODE).payload<NetFriendlyCode>()->code;
  cancelling.send(NetMessage::CLIENT_STOP_REQUEST_MATCH, std::make_shared<NetStopRequestMatchData>());
  cancelling.expect(NetMessage::SERVER_MATCH_CANCELED);
  // Capture begins after the earlier traffic, and the text is looked for once the connection has
  // closed, so the server has dealt with the request by then.
  LogCapture log;
  ProtocolPlayer late(server->port());
  late.request(closedCode, "dan");
  EXPECT_TRUE(late.closedByServer());
  EXPECT_TRUE(log.contains("opens no lobby"));

  // The cancelled random player is not paired either.
  ProtocolPlayer next(server->port());
  next.request("", "fay");
  EXPECT_TRUE(stranger.quiet());
  EXPECT_TRUE(next.quiet(std::chrono::milliseconds(0)));
}

TEST(MatchServer, ABadOrExpiredTokenClosesTheConnectionWithoutLoggingIt) {
  auto server = startServer(testSettings());
  struct Case {
    const char* name;
    std::string user;
    std::string token;
  };
  // The underscore is there because `signed` is a C++ keyword. Varying one argument gives a wrong
  // user, a past expiry or a foreign signature.
  auto signed_ = [](const std::string& user, std::int64_t expiry, const std::string& secret) {
    MatchTokenClaims claims;
    claims.userId = user;
    claims.expiryEpochSeconds = expiry;
    return signMatchToken(claims, secret);
  };
  std::string good = tokenFor("ann");
  // The same claims with a longer name, under the old MAC.
  std::string changed = tokenFor("ann");
  {
    MatchTokenClaims claims = *verifyMatchToken(changed, SECRET, nowSeconds());
    claims.player.displayName += "!";
    std::string resigned = signMatchToken(claims, "not-the-secret");
    changed = resigned.substr(0, resigned.rfind('.')) + good.substr(good.rfind('.'));
  }
  // In the third case the token itself is genuine and unexpired, but it belongs to bob while the
  // request says ann, so the server has to compare the two.
  const std::vector<Case> cases = {
      {"another secret", "ann", signed_("ann", nowSeconds() + 3600, "not-the-secret")},
      {"expired", "ann", signed_("ann", nowSeconds() - 1, SECRET)},
      {"another user's token", "ann", tokenFor("bob")},
      {"changed claims", "ann", changed},
      {"garbage", "ann", "ann.garbage"},
  };
  for (const Case& bad : cases) {
    SCOPED_TRACE(bad.name);
    LogCapture log;
    // Each case needs its own connection, because the refusal closes it.
    ProtocolPlayer player(server->port());
    player.requestWith("", bad.user, bad.token);
    EXPECT_TRUE(player.closedByServer());
    EXPECT_TRUE(log.contains("invalid or expired token"));
    // Looks through every captured message for the token's full text, not just the one that
    // reports the refusal.
    for (const auto& entry : log.entries())
      EXPECT_EQ(entry.message.find(bad.token), std::string::npos) << entry.message;
  }
  // Refused players never joined a lobby.
  ProtocolPlayer first(server->port());
  first.request("", "ann");
  EXPECT_TRUE(first.quiet());
}

TEST(MatchServer, AFriendlyRematchNeedsBothYesAndANoEndsIt) {
  auto server = startServer(testSettings());
  Pair pair = pairUp(*server, true);
  // Plays to the point where both are out: first wins, second receives the relayed points and the
  // loss, then reaches the maximum and gets the exit. The found data is a parameter because a
  // rematch brings its own room tree, whose maximum may differ.
  auto finishMatch = [&](const NetMatchFoundData& found) {
    pair.first->points(found.roomTree->maxPoints);
    pair.first->expect(NetMessage::SERVER_GAME_FINISHED);
    pair.second->expect(NetMessage::PLAYER_DATA);
    pair.second->expect(NetMessage::SERVER_GAME_FINISHED);
    pair.second->points(found.roomTree->maxPoints);
    pair.second->expect(NetMessage::SERVER_GAME_FINISHED);
  };
  // Exactly one of the two flags is set, so a signal is a clear yes or a clear no.
  auto signal = [](bool yes) {
    auto data = std::make_shared<NetReconnectSignal>();
    data->wantsToReconnect = yes;
    data->wantsToDisconnect = !yes;
    return data;
  };
  auto expectStatus = [](ProtocolPlayer& player, bool first, bool second) {
    NetPacket packet = player.expect(NetMessage::RECONNECT_STATUS);
    EXPECT_EQ(packet.payload<NetReconnectStatus>()->player1Status, first);
    EXPECT_EQ(packet.payload<NetReconnectStatus>()->player2Status, second);
  };
  finishMatch(pair.foundFirst);
  // Every yes is reported to both players. Status 1 belongs to index 0, so bob's yes alone reads
  // false, true.
  pair.second->send(NetMessage::RECONNECT_SIGNAL, signal(true));
  expectStatus(*pair.first, false, true);
  expectStatus(*pair.second, false, true);
  pair.first->send(NetMessage::RECONNECT_SIGNAL, signal(true));
  expectStatus(*pair.first, true, true);
  expectStatus(*pair.second, true, true);
  // The rematch keeps the players in their places.
  NetMatchFoundData again =
      *pair.first->expect(NetMessage::SERVER_MATCH_FOUND).payload<NetMatchFoundData>();
  pair.second->expect(NetMessage::SERVER_MATCH_FOUND);
  EXPECT_EQ(mmId(again, 0), mmId(pair.foundFirst, 0));
  EXPECT_TRUE((*again.connections)[0]->isLocal);

  // A rematch goes through loading again before it starts.
  pair.first->send(NetMessage::CLIENT_GAME_LOADED);
  pair.second->send(NetMessage::CLIENT_GAME_LOADED);
  pair.first->expect(NetMessage::SERVER_GAME_START);
  pair.second->expect(NetMessage::SERVER_GAME_START);
  finishMatch(again);
  // Yes, then the friend's no: the one who waits loses the connection, read as the friend's no.
  pair.first->send(NetMessage::RECONNECT_SIGNAL, signal(true));
  expectStatus(*pair.first, true, false);
  expectStatus(*pair.second, true, false);
  pair.second->send(NetMessage::RECONNECT_SIGNAL, signal(false));
  expectStatus(*pair.second, true, false);
  EXPECT_TRUE(pair.first->closedByServer());
  EXPECT_TRUE(pair.second->quiet());
}

TEST(MatchServer, AFriendWhoLeavesEndsTheRematchWait) {
  auto server = startServer(testSettings());
  Pair pair = pairUp(*server, true);
  pair.first->send(NetMessage::CLIENT_LEFT_GAME);
  pair.second->expect(NetMessage::SERVER_GAME_FINISHED);
  // The friend is gone before ann answers, so her yes has nobody to wait for and the server closes
  // her connection.
  pair.second->leave();
  auto yes = std::make_shared<NetReconnectSignal>();
  yes->wantsToReconnect = true;
  pair.first->send(NetMessage::RECONNECT_SIGNAL, yes);
  EXPECT_TRUE(pair.first->closedByServer());
}

TEST(MatchServer, AFriendWhoseConnectionIsLostDuringTheMatchEndsTheRematchWait) {
  // One message object serves both blocks, as both send the same yes.
  auto yes = std::make_shared<NetReconnectSignal>();
  yes->wantsToReconnect = true;
  {
    SCOPED_TRACE("lost before anyone won");
    auto server = startServer(testSettings());
    Pair pair = pairUp(*server, true);
    pair.first->leave();
    pair.second->expect(NetMessage::SERVER_GAME_FINISHED);
    pair.second->send(NetMessage::RECONNECT_SIGNAL, yes);
    EXPECT_TRUE(pair.second->closedByServer());
  }
  {
    SCOPED_TRACE("the winner lost during the bonus time");
    // A short bonus time, so that the loser's exit comes soon after the winner's connection is
    // lost.
    auto server = startServer(testSettings(1, std::chrono::milliseconds(100)));
    Pair pair = pairUp(*server, true);
    pair.first->points(pair.foundFirst.roomTree->maxPoints);
    pair.first->expect(NetMessage::SERVER_GAME_FINISHED);
    pair.first->leave();
    pair.second->expect(NetMessage::PLAYER_DATA);
    // The loser gets two results: first the loss, then the exit that ends the bonus time. Both
    // must be read before the yes, which is meant for a match that is over.
    pair.second->expect(NetMessage::SERVER_GAME_FINISHED);
    pair.second->expect(NetMessage::SERVER_GAME_FINISHED);
    pair.second->send(NetMessage::RECONNECT_SIGNAL, yes);
    EXPECT_TRUE(pair.second->closedByServer());
  }
}

TEST(MatchServer, ManyMatchesRunAtOnceWithoutCrossing) {
  auto server = startServer(testSettings());
  constexpr int PAIRS = 12;
  std::vector<std::unique_ptr<ProtocolPlayer>> players;
  for (int i = 0; i < 2 * PAIRS; ++i) {
    players.push_back(std::make_unique<ProtocolPlayer>(server->port()));
    players.back()->request("", "user" + std::to_string(i));
    // Each arrival completes the pair of the one before it.
    if (i % 2 == 1) {
      // Waiting for the match here keeps the pairs to neighbours, 0 with 1, 2 with 3 and so on.
      // Which of the two arrives first does not matter, as the test asks only who the partner is.
      players[static_cast<std::size_t>(i - 1)]->expect(NetMessage::SERVER_MATCH_FOUND);
      players.back()->expect(NetMessage::SERVER_MATCH_FOUND);
    }
  }
  for (auto& player : players) player->send(NetMessage::CLIENT_GAME_LOADED);
  for (auto& player : players) player->expect(NetMessage::SERVER_GAME_START);
  // Each sends its own number, which only its partner receives.
  for (int i = 0; i < 2 * PAIRS; ++i) players[static_cast<std::size_t>(i)]->points(0, i);
  for (int i = 0; i < 2 * PAIRS; ++i) {
    NetPacket packet = players[static_cast<std::size_t>(i)]->expect(NetMessage::PLAYER_DATA);
    ASSERT_TRUE(packet.payload<NetPlayer>());
    // Flipping the lowest bit gives the partner's number: player 6 must receive 7, and player 7
    // must receive 6.
    EXPECT_EQ(packet.payload<NetPlayer>()->progress->maxPoints, i ^ 1);
  }
}

TEST(MatchServer, AConnectionThatSendsWhatCannotBeReadIsDropped) {
  auto server = startServer(testSettings());
  Pair pair = pairUp(*server);
  // RECONNECT_STATUS is not a message a player sends.
  pair.first->sendBytes({16, 1, 0, 0, 0, 0, 1, 1});
  EXPECT_TRUE(pair.first->closedByServer());
  // Being dropped in a match counts like leaving it: the other player wins by forfeit.
  expectFinished(*pair.second, mmId(pair.foundSecond, 1), true, true);
  // This player has not asked for a match, so the rule holds for connections outside a match as
  // well.
  ProtocolPlayer garbage(server->port());
  garbage.sendBytes({2, 1, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff});
  EXPECT_TRUE(garbage.closedByServer());
}

// Plays the same arrivals against a server and returns every draw it made.
std::vector<std::string> drawsWithSeed(std::uint64_t seed) {
  auto server = startServer(testSettings(seed));
  std::vector<std::string> draws;
  for (int round = 0; round < 4; ++round) {
    // Rounds 0 and 2 are random pairs, rounds 1 and 3 friendly ones, so draws from both kinds of
    // lobby are covered. The matches are not started, as the draws arrive with the found message.
    Pair pair = pairUp(*server, round % 2 == 1, false);
    const NetMatchFoundData& found = pair.foundFirst;
    draws.push_back(std::to_string(found.playThemeIndex) + "/" + std::to_string(found.difficulty) +
                    "/" + std::to_string(found.powerupIndex) + "/" + std::to_string(found.seed));
  }
  ProtocolPlayer host(server->port());
  host.request("codereq", "ann");
  draws.push_back(host.expect(NetMessage::FRIENDLY_CODE).payload<NetFriendlyCode>()->code);
  return draws;
}

// Each call runs its own server, so equal lists come from the seed and not from shared state. For
// the other seed, one differing entry among the five is enough.
TEST(MatchServer, TheSameSeedDrawsTheSameMatchesAndCodes) {
  std::vector<std::string> first = drawsWithSeed(42);
  EXPECT_EQ(drawsWithSeed(42), first);
  EXPECT_NE(drawsWithSeed(43), first);
}

TEST(MatchRoomLibrary, ReadsTheTreeFilesAndRefusesWhatDoesNotFit) {
  std::string error;
  // A failed load returns nothing and puts the reason in `error`, which the assertions print.
  std::optional<RoomLibrary> rooms =
      RoomLibrary::load(std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms", error);
  ASSERT_TRUE(rooms) << error;
  namespace fs = std::filesystem;
  // The server hands out only themes whose room scene the game has.
  for (const RoomEntry& room : rooms->entries()) {
    EXPECT_GT(room.tree.maxPoints, 0);
    EXPECT_TRUE(room.tree.roomSegs && !room.tree.roomSegs->empty());
    const std::string theme(RoomThemes::names[static_cast<std::size_t>(room.themeIndex)]);
    EXPECT_TRUE(fs::exists(fs::path(QUORVIA_DATA_ROOT) / "scenes" / (theme + ".json"))) << theme;
  }
  ASSERT_EQ(rooms->tutorials().size(), 1u);
  EXPECT_GT(rooms->tutorials()[0].tree.maxPoints, 0);

  // Trees of two themes side by side: the game's and a fixture theme's, each with its index.
  testing_support::TempDir folder("quorvia-rooms");
  const fs::path& root = folder.path();
  fs::copy(fs::path(QUORVIA_DATA_ROOT) / "rooms", root, fs::copy_options::recursive);
  // The second copy merges into the folders of the first. Without an overwrite option, `fs::copy`
  // throws if a file already exists, so the fixture must not reuse a path of the game's rooms.
  fs::copy(fs::path(QUORVIA_FIXTURES) / "rooms", root, fs::copy_options::recursive);
  std::optional<RoomLibrary> two = RoomLibrary::load(root, error);
  ASSERT_TRUE(two) << error;
  std::set<int> themes;
  for (const RoomEntry& room : two->entries()) themes.insert(room.themeIndex);
  EXPECT_EQ(themes, (std::set<int>{0, 1}));
  // The fixture adds one room and one tutorial, so the totals also show that the game's own trees
  // are all still there.
  EXPECT_EQ(two->entries().size(), rooms->entries().size() + 1);
  EXPECT_EQ(two->tutorials().size(), 2u);
  struct Case {
    const char* file;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> good = Serialized<RoomTree>::write(rooms->entries()[0].tree);
  const std::vector<Case> bad = {
      {"Atlantis/1/a.tree", good},
      {"WitchHouse/zero/a.tree", good},
      {"WitchHouse/1/a.txt", good},
      {"WitchHouse/a.tree", good},
      {"WitchHouse/1/a.tree", {1, 0, 0, 0, 0, 1, 5}},
      {"WitchHouse/1/a.tree", {0}},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.file);
    // Every case starts from an empty folder, with its own file as the only one in it.
    fs::remove_all(root);
    folder.write(c.file, std::string(c.bytes.begin(), c.bytes.end()));
    // Emptied so that a message from an earlier load cannot satisfy the check below.
    error.clear();
    EXPECT_FALSE(RoomLibrary::load(root, error));
    EXPECT_FALSE(error.empty());
  }
  // The tutorial's trees are apart from the others, and both kinds must be there.
  fs::remove_all(root);
  folder.write("WitchHouse/1/a.tree", std::string(good.begin(), good.end()));
  EXPECT_FALSE(RoomLibrary::load(root, error));
  EXPECT_NE(error.find("tutorial"), std::string::npos) << error;
  folder.write("Tutorial/DetectiveOffice/2/t.tree", std::string(good.begin(), good.end()));
  std::optional<RoomLibrary> both = RoomLibrary::load(root, error);
  ASSERT_TRUE(both) << error;
  EXPECT_EQ(both->entries().size(), 1u);
  ASSERT_EQ(both->tutorials().size(), 1u);
  // The difficulty comes from the numbered folder in the path: Tutorial/DetectiveOffice/2/t.tree
  // gives 2.
  EXPECT_EQ(both->tutorials()[0].difficulty, 2);
  // Here the number folder is missing. The two good trees are still in place, so one misplaced
  // file is enough to refuse the whole library.
  folder.write("Tutorial/DetectiveOffice/t.tree", std::string(good.begin(), good.end()));
  EXPECT_FALSE(RoomLibrary::load(root, error));
  fs::remove_all(root);
  // A folder that exists but holds no trees is refused too, not loaded as an empty library.
  fs::create_directories(root);
  EXPECT_FALSE(RoomLibrary::load(root, error));
}

}  // namespace
