// Match types and the server's bot, over loopback TCP: the tutorial against the bot at once, the
// lobbies each token type may enter, a lone player paired with the bot after the wait, the bot's
// rising points and duel moves, and the same seed playing the same bot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/servers/match_test_support.h"
#include "tests/support/log_capture.h"

using namespace match_testing;

namespace {

MatchServerSettings botSettings(std::uint64_t seed = 1) {
  MatchServerSettings settings = testSettings(seed, std::chrono::milliseconds(300));
  settings.rules.botWait = std::chrono::milliseconds(300);
  settings.rules.bot.timePerDifficulty = std::chrono::milliseconds(1'500);
  settings.rules.bot.pace = std::chrono::milliseconds(100);
  settings.rules.bot.longestMove = std::chrono::milliseconds(400);
  return settings;
}

const NetConnection& opponentIn(const NetMatchFoundData& found) {
  const auto& connections = *found.connections;
  return *connections[connections[0]->isLocal ? 1 : 0];
}

// A bot's look; its drawn levels show outside the tutorial, which plays its own table.
void expectBot(const NetConnection& bot, bool tutorial = false) {
  ASSERT_TRUE(bot.cc && bot.cc->powerups);
  ASSERT_FALSE(bot.cc->itemsEquiped->empty());
  ASSERT_FALSE(bot.cc->colorIds->empty());
  EXPECT_EQ((*bot.cc->itemsEquiped)[0], -2);
  EXPECT_EQ((*bot.cc->colorIds)[0], -2);
  EXPECT_EQ(bot.authenticatedName.rfind("Player #", 0), 0u) << bot.authenticatedName;
  EXPECT_EQ(bot.authenticatedName.size(), 11u) << bot.authenticatedName;
  if (tutorial) return;
  for (std::int32_t level : {bot.cc->powerups->squidPowerup, bot.cc->powerups->earthquakePowerup}) {
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 3);
  }
}

// The tutorial's levels for both players, as the game plays them: Dream 1, the rest 0.
void expectTutorialLevels(const NetConnection& player) {
  ASSERT_TRUE(player.cc && player.cc->powerups);
  const NetOwnedPowerups& p = *player.cc->powerups;
  const std::int32_t levels[] = {p.squidPowerup, p.freezePowerup, p.purpleShield, p.pickpocketPowerup,
                                 p.greenShield,  p.dreamPowerup,  p.firePowerup,  p.questPowerup,
                                 p.redShield,    p.dazePowerup,   p.bugsPowerup,  p.earthquakePowerup};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(levels[i], i == 5 ? 1 : 0) << player.mmId << " level " << i;
}

// Loads the room, then reads the bot's progress until the server names a winner; the points
// the bot reported, in order.
std::vector<int> playUntilFinished(ProtocolPlayer& player, NetGameFinished& finished) {
  player.send(NetMessage::CLIENT_GAME_LOADED);
  player.expect(NetMessage::SERVER_GAME_START);
  std::vector<int> points;
  while (std::optional<NetPacket> packet = player.next()) {
    if (packet->message == NetMessage::SERVER_GAME_FINISHED) {
      finished = *packet->payload<NetGameFinished>();
      break;
    }
    EXPECT_EQ(packet->message, NetMessage::PLAYER_DATA);
    if (auto* data = packet->payload<NetPlayer>(); data && data->progress)
      points.push_back(data->progress->points);
  }
  return points;
}

TEST(MatchBot, ATutorialTokenGetsTheTutorialRoomAgainstTheBotAtOnce) {
  auto server = startServer(botSettings());
  ProtocolPlayer player(server->port());
  player.request("", "ann", MatchType::Tutorial);
  NetPacket packet = player.expect(NetMessage::SERVER_MATCH_FOUND);
  auto* found = packet.payload<NetMatchFoundData>();
  ASSERT_TRUE(found && found->connections && found->connections->size() == 2u);
  EXPECT_TRUE(found->tutorial);
  EXPECT_EQ((*found->connections)[0]->authenticatedName, "Name of ann");
  EXPECT_TRUE((*found->connections)[0]->isLocal);
  expectBot(opponentIn(*found), true);
  // The tutorial plays in the set that holds its Dream.
  EXPECT_EQ(found->powerupIndex, 1);
  for (const auto& connection : *found->connections) expectTutorialLevels(*connection);
  std::string error;
  std::optional<RoomLibrary> rooms =
      RoomLibrary::load(std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms", error);
  ASSERT_TRUE(rooms) << error;
  ASSERT_TRUE(found->roomTree);
  EXPECT_EQ(Serialized<RoomTree>::write(*found->roomTree),
            Serialized<RoomTree>::write(rooms->tutorials().at(0).tree));

  // The bot has loaded already: the player's loading starts the match, which ends by the
  // ordinary rules.
  NetGameFinished finished;
  std::vector<int> points = playUntilFinished(player, finished);
  EXPECT_EQ(finished.winnerId, opponentIn(*found).mmId);
  EXPECT_FALSE(finished.exit);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.back(), found->roomTree->maxPoints);
  // The bonus time runs out for the player.
  NetPacket last = player.expect(NetMessage::SERVER_GAME_FINISHED);
  EXPECT_TRUE(last.payload<NetGameFinished>()->exit);
}

TEST(MatchBot, EachTokenTypeEntersOnlyItsOwnLobbies) {
  auto server = startServer(botSettings());
  struct Case {
    const char* name;
    const char* lobby;
    MatchType type;
  };
  const Case refused[] = {
      {"friendly token in the random lobby", "", MatchType::Friendly},
      {"regular token opening a friendly lobby", "codereq", MatchType::Regular},
      {"regular token joining a friend", "abcde", MatchType::Regular},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    ProtocolPlayer player(server->port());
    player.request(c.lobby, "ann", c.type);
    EXPECT_TRUE(player.closedByServer());
    EXPECT_TRUE(log.contains("token for the"));
  }
  // A friendly host waits for its friend however long: no bot comes to a friendly lobby.
  ProtocolPlayer host(server->port());
  host.request("codereq", "ann");
  host.expect(NetMessage::FRIENDLY_CODE);
  EXPECT_TRUE(host.quiet(std::chrono::milliseconds(700)));
}

TEST(MatchBot, ALonePlayerGetsTheBotAfterTheWaitAndTheBotsPointsRiseToTheDoor) {
  auto server = startServer(botSettings());
  ProtocolPlayer player(server->port());
  auto asked = std::chrono::steady_clock::now();
  player.request("", "ann");
  NetPacket packet = player.expect(NetMessage::SERVER_MATCH_FOUND);
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(300));
  auto* found = packet.payload<NetMatchFoundData>();
  ASSERT_TRUE(found && found->roomTree);
  EXPECT_FALSE(found->tutorial);
  expectBot(opponentIn(*found));

  NetGameFinished finished;
  std::vector<int> points = playUntilFinished(player, finished);
  ASSERT_GE(points.size(), 3u);
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i], points[i - 1]);
  EXPECT_LT(points.front(), points.back());
  EXPECT_EQ(points.back(), found->roomTree->maxPoints);
  EXPECT_EQ(finished.winnerId, opponentIn(*found).mmId);
}

TEST(MatchBot, APlayerWhoReachesTheDoorFirstBeatsTheBot) {
  auto server = startServer(botSettings());
  ProtocolPlayer player(server->port());
  player.request("", "ann", MatchType::Tutorial);
  NetPacket packet = player.expect(NetMessage::SERVER_MATCH_FOUND);
  auto* found = packet.payload<NetMatchFoundData>();
  ASSERT_TRUE(found);
  player.send(NetMessage::CLIENT_GAME_LOADED);
  player.expect(NetMessage::SERVER_GAME_START);
  player.points(found->roomTree->maxPoints, found->roomTree->maxPoints);
  std::string me = (*found->connections)[0]->mmId;
  while (std::optional<NetPacket> next = player.next()) {
    if (next->message != NetMessage::SERVER_GAME_FINISHED) continue;
    EXPECT_EQ(next->payload<NetGameFinished>()->winnerId, me);
    EXPECT_TRUE(next->payload<NetGameFinished>()->exit);
    break;
  }
  EXPECT_TRUE(player.quiet(std::chrono::milliseconds(300)));
}

// The bot's name, look and levels, and its moves in three duels, as a player sees them.
std::vector<std::string> botDrawsWithSeed(std::uint64_t seed) {
  auto server = startServer(botSettings(seed));
  ProtocolPlayer player(server->port());
  player.request("", "ann", MatchType::Tutorial);
  NetPacket packet = player.expect(NetMessage::SERVER_MATCH_FOUND);
  auto* found = packet.payload<NetMatchFoundData>();
  std::vector<std::string> draws;
  if (!found) return draws;
  const NetConnection& bot = opponentIn(*found);
  draws.push_back(bot.authenticatedName + "/" + std::to_string(bot.cc->keys) + "/" +
                  std::to_string(bot.cc->characterIsFemale) + "/" +
                  std::to_string(bot.cc->powerups->squidPowerup) +
                  std::to_string(bot.cc->powerups->freezePowerup) +
                  std::to_string(bot.cc->powerups->firePowerup));
  player.send(NetMessage::CLIENT_GAME_LOADED);
  player.expect(NetMessage::SERVER_GAME_START);
  for (int duel = 0; duel < 3; ++duel) {
    // The tutorial's one powerup: the others it holds at level 0.
    auto cast = std::make_shared<NetPowerup>();
    cast->id = "Dream";
    player.send(NetMessage::CLIENT_CAST_POWERUP, cast);
    auto castAt = std::chrono::steady_clock::now();
    while (std::optional<NetPacket> next = player.next()) {
      auto* move = next->payload<NetBattleshipMove>();
      if (next->message != NetMessage::CLIENT_BATTLESHIP_MOVE || !move) continue;
      // Level 1 of the attacker: a duel of three frames.
      EXPECT_FALSE(move->owner);
      EXPECT_GE(move->fieldId, 0);
      EXPECT_LT(move->fieldId, 3);
      EXPECT_LE(std::chrono::steady_clock::now() - castAt, std::chrono::milliseconds(2'000));
      draws.push_back(std::to_string(move->fieldId) + "/" + std::to_string(move->shieldPositions));
      break;
    }
  }
  return draws;
}

TEST(MatchBot, TheSameSeedPlaysTheSameBot) {
  std::vector<std::string> first = botDrawsWithSeed(42);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(botDrawsWithSeed(42), first);
  EXPECT_NE(botDrawsWithSeed(43), first);
}

}  // namespace

namespace {

TEST(MatchServerLog, TextsAPlayerSentAreEscaped) {
  auto server = startServer(botSettings());
  testing_support::LogCapture log;
  ProtocolPlayer player(server->port());
  player.request("ab\ncd\x1b", "ann", MatchType::Friendly);
  EXPECT_TRUE(player.closedByServer());
  EXPECT_TRUE(log.contains("(\"ab\\ncd\\x1B\")"));
  for (const auto& entry : log.entries())
    EXPECT_EQ(entry.message.find('\n'), std::string::npos) << entry.message;
}

}  // namespace
