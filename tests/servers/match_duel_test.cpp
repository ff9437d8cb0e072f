// The match server's side of the duels: a cast of a powerup the thrower does not own is refused,
// the tutorial's Dream goes through, the frames a defender's Shield guards are drawn by its level,
// and overlapping duels take their moves in cast order, each defender's with its own shields.
#include <gtest/gtest.h>

#include <bit>

#include "servers/match/matchmaker.h"
#include "tests/servers/match_test_support.h"
#include "tests/support/log_capture.h"

using namespace match_testing;

namespace {

// Levels in a description's order: squid 0, freeze 1, purple shield 2, pickpocket 3, green shield 4,
// dream 5, fire 6, quest 7, red shield 8, daze 9, bugs 10, earthquake 11.
std::array<std::int32_t, 12> levels(std::initializer_list<std::pair<int, std::int32_t>> set) {
  std::array<std::int32_t, 12> all{};
  for (auto [index, level] : set) all[static_cast<std::size_t>(index)] = level;
  return all;
}

struct Duelists {
  std::unique_ptr<ProtocolPlayer> ann;
  std::unique_ptr<ProtocolPlayer> bob;
};

Duelists startWith(MatchServer& server, const std::array<std::int32_t, 12>& annLevels,
                   const std::array<std::int32_t, 12>& bobLevels) {
  Duelists d{std::make_unique<ProtocolPlayer>(server.port()), std::make_unique<ProtocolPlayer>(server.port())};
  d.ann->requestWith("", "ann", tokenWith("ann", annLevels));
  EXPECT_TRUE(d.ann->quiet());
  d.bob->requestWith("", "bob", tokenWith("bob", bobLevels));
  for (ProtocolPlayer* p : {d.ann.get(), d.bob.get()}) p->expect(NetMessage::SERVER_MATCH_FOUND);
  for (ProtocolPlayer* p : {d.ann.get(), d.bob.get()}) p->send(NetMessage::CLIENT_GAME_LOADED);
  for (ProtocolPlayer* p : {d.ann.get(), d.bob.get()}) p->expect(NetMessage::SERVER_GAME_START);
  return d;
}

void cast(ProtocolPlayer& player, const std::string& id) {
  auto powerup = std::make_shared<NetPowerup>();
  powerup->id = id;
  player.send(NetMessage::CLIENT_CAST_POWERUP, powerup);
}

void move(ProtocolPlayer& player, int field) {
  auto data = std::make_shared<NetBattleshipMove>();
  data->fieldId = field;
  player.send(NetMessage::CLIENT_BATTLESHIP_MOVE, data);
}

// Both hear the move; the shield frames they were told, the same for both.
std::int32_t relayedShields(Duelists& d, int field) {
  std::int32_t shields = -1;
  for (ProtocolPlayer* p : {d.ann.get(), d.bob.get()}) {
    NetPacket packet = p->expect(NetMessage::CLIENT_BATTLESHIP_MOVE);
    const auto* relayed = packet.payload<NetBattleshipMove>();
    if (!relayed) return -2;
    EXPECT_EQ(relayed->fieldId, field);
    if (shields < 0) shields = relayed->shieldPositions;
    EXPECT_EQ(relayed->shieldPositions, shields);
  }
  return shields;
}

constexpr int FREEZE = 1, DREAM = 5, FIRE = 6;
constexpr std::array<int, 3> SHIELDS{2, 4, 8};

// The same Shield level in every powerup set.
std::array<std::int32_t, 12> withShield(std::array<std::int32_t, 12> all, std::int32_t level) {
  for (int index : SHIELDS) all[static_cast<std::size_t>(index)] = level;
  return all;
}

TEST(MatchDuel, ACastOfAnUnownedPowerupIsRefusedAndAnOwnedOneRelayed) {
  auto server = startServer(testSettings());
  Duelists d = startWith(*server, levels({{FIRE, 2}}), levels({}));
  testing_support::LogCapture log;
  cast(*d.ann, "Freeze");
  EXPECT_TRUE(d.ann->quiet());
  EXPECT_TRUE(d.bob->quiet(std::chrono::milliseconds(0)));
  EXPECT_TRUE(log.contains("Refusing the cast of \"Freeze\"", engine::LogLevel::Warning));
  cast(*d.ann, "Fire");
  EXPECT_TRUE(d.ann->expect(NetMessage::CLIENT_CAST_POWERUP).payload<NetPowerup>()->owner);
  EXPECT_FALSE(d.bob->expect(NetMessage::CLIENT_CAST_POWERUP).payload<NetPowerup>()->owner);
  // An id that is no powerup holds no level either.
  cast(*d.bob, "Rocket");
  EXPECT_TRUE(d.ann->quiet());
}

TEST(MatchDuel, TheTutorialsDreamIsRelayedAndAnsweredByTheBot) {
  MatchServerSettings settings = testSettings();
  settings.rules.bot.longestMove = std::chrono::milliseconds(200);
  auto server = startServer(settings);
  ProtocolPlayer player(server->port());
  // The player's own levels hold no Dream: the tutorial plays its table all the same.
  player.requestWith("", "ann", tokenWith("ann", levels({}), MatchType::Tutorial));
  player.expect(NetMessage::SERVER_MATCH_FOUND);
  player.send(NetMessage::CLIENT_GAME_LOADED);
  player.expect(NetMessage::SERVER_GAME_START);
  cast(player, "Freeze");
  cast(player, "Dream");
  bool relayed = false;
  while (std::optional<NetPacket> next = player.next(std::chrono::seconds(2))) {
    if (next->message == NetMessage::CLIENT_CAST_POWERUP) {
      EXPECT_EQ(next->payload<NetPowerup>()->id, "Dream") << "the tutorial's Freeze is at level 0";
      relayed = true;
    }
    if (next->message != NetMessage::CLIENT_BATTLESHIP_MOVE) continue;
    const auto* answer = next->payload<NetBattleshipMove>();
    EXPECT_FALSE(answer->owner);
    EXPECT_GE(answer->fieldId, 0);
    EXPECT_LT(answer->fieldId, 3) << "level 1: three frames";
    break;
  }
  EXPECT_TRUE(relayed);
}

// min(level, frames) distinct frames among those in play, the same for the same seed.
TEST(MatchDuel, AShieldGuardsAsManyFramesAsItsLevel) {
  std::vector<std::int32_t> drawn;
  for (int frames : {3, 4, 6}) {
    for (int level = 0; level <= 3; ++level) {
      MatchRandom random(7);
      const std::int32_t bits = drawShieldFrames(random, level, frames);
      EXPECT_EQ(std::popcount(static_cast<std::uint32_t>(bits)), std::min(level, frames)) << level << "/" << frames;
      EXPECT_EQ(bits & ~((1 << frames) - 1), 0) << "within the frames in play";
      MatchRandom again(7);
      EXPECT_EQ(drawShieldFrames(again, level, frames), bits);
      drawn.push_back(bits);
    }
  }
  // The draws in their fixed order, as goldens (MatchRandom is the same with every library).
  EXPECT_EQ(drawn, (std::vector<std::int32_t>{0, 1, 3, 7, 0, 8, 9, 11, 0, 8, 9, 25}));
}

// Ann throws, then Bob throws back before the first duel is over: each move answers the oldest
// duel its player has not answered, and only the defender's carries its own Shield's frames.
TEST(MatchDuel, OverlappingDuelsTakeTheirMovesInCastOrder) {
  auto server = startServer(testSettings());
  Duelists d = startWith(*server, levels({{FREEZE, 3}}), withShield(levels({{FIRE, 2}}), 2));
  for (auto [thrower, id] : {std::pair{d.ann.get(), "Freeze"}, std::pair{d.bob.get(), "Fire"}}) {
    cast(*thrower, id);
    for (ProtocolPlayer* p : {d.ann.get(), d.bob.get()}) EXPECT_EQ(p->expect(NetMessage::CLIENT_CAST_POWERUP).payload<NetPowerup>()->id, id);
  }
  move(*d.ann, 0);  // attacks in the first duel
  EXPECT_EQ(relayedShields(d, 0), 0);
  move(*d.ann, 1);  // defends in the second, without a Shield
  EXPECT_EQ(relayedShields(d, 1), 0);
  move(*d.bob, 2);  // defends in the first: two of its six frames
  const std::int32_t first = relayedShields(d, 2);
  EXPECT_EQ(std::popcount(static_cast<std::uint32_t>(first)), 2);
  EXPECT_EQ(first & ~0x3F, 0);
  move(*d.bob, 3);  // attacks in the second
  EXPECT_EQ(relayedShields(d, 3), 0);
  // Both duels are answered: a further move belongs to none and is dropped.
  testing_support::LogCapture log;
  move(*d.bob, 4);
  EXPECT_TRUE(d.ann->quiet());
  EXPECT_TRUE(log.contains("outside any duel", engine::LogLevel::Warning));
}

TEST(MatchDuel, TheCoveringSettingGuardsEveryFrameInPlay) {
  MatchServerSettings settings = testSettings();
  settings.rules.shieldsCoverEveryFrame = true;
  auto server = startServer(settings);
  Duelists d = startWith(*server, levels({{DREAM, 2}}), levels({}));
  cast(*d.ann, "Dream");
  for (ProtocolPlayer* p : {d.ann.get(), d.bob.get()}) p->expect(NetMessage::CLIENT_CAST_POWERUP);
  move(*d.bob, 1000);
  EXPECT_EQ(relayedShields(d, 1000), 0xF) << "the four frames of level 2";
}

}  // namespace
