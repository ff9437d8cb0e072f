#pragma once
// The opponent the match server plays itself, for the tutorial and for a player nobody else
// pairs with. It speaks the protocol as a player would: it reports loading at once, sends its
// progress at a steady pace, its points rising towards the room's maximum, and picks a frame in
// every duel it defends, answering the duels in the order they were cast. It never throws
// powerups. Every choice it makes is drawn from the
// server's one seeded generator, so a run with the same seed plays the same bot.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "backend/net/messages.h"
#include "platform/match_token.h"
#include "servers/match/match_random.h"

struct MatchBotSettings {
  // How long the bot takes to reach the door, per difficulty level of the room.
  std::chrono::milliseconds timePerDifficulty{90'000};
  // How often it reports its progress; the game blocks after three seconds of silence.
  std::chrono::milliseconds pace{500};
  // The longest it thinks in a duel, well inside the ten seconds a duel allows; it thinks at
  // least an eighth of that.
  std::chrono::milliseconds longestMove{8'000};
};

class MatchBot {
 public:
  using Clock = std::chrono::steady_clock;

  MatchBot(const MatchBotSettings& settings, MatchRandom& random) : settings_(settings), random_(random) {}

  // A bot's look as the game recognises one (item and colour -2), with a drawn name, gender,
  // keys and powerup levels.
  static MatchPlayerDescription describe(MatchRandom& random);
  // The frames a duel shows for the attacker's level of the thrown powerup: 6, 4, else 3.
  static int framesFor(int attackerLevel);

  // A message the server sends the bot; `attackerLevel` is the thrower's level of a thrown powerup.
  void received(const NetPacket& packet, int attackerLevel, Clock::time_point now);
  // What the bot sends by `now`, in order.
  std::vector<NetPacket> act(Clock::time_point now);
  std::optional<Clock::time_point> nextDeadline() const;
  // Its match has ended for it.
  bool done() const { return done_; }

 private:
  NetPacket progress(Clock::time_point now) const;

  const MatchBotSettings& settings_;
  MatchRandom& random_;
  bool loadPending_ = false;
  bool playing_ = false;
  bool done_ = false;
  int maxPoints_ = 0;
  Clock::time_point started_{};
  Clock::duration finishTime_{};
  Clock::time_point nextReport_{};
  std::vector<std::pair<Clock::time_point, std::int32_t>> moves_;  // due time, frame; in cast order
};
