/*
 * Plays one side of a match as a small state machine driven from outside. received() only notes
 * what a message means for the bot, act() turns whatever is due into packets, and nextDeadline()
 * tells the caller when to call act() again. Time comes in as an argument and is not read here, so
 * behaviour depends only on the messages, the times given and the random draws. Once done_ is set,
 * the bot ignores messages and sends nothing.
 */
#include "servers/match/match_bot.h"

#include <algorithm>
#include <cstdio>

int MatchBot::framesFor(int attackerLevel) {
  if (attackerLevel == 3) return 6;
  if (attackerLevel == 2) return 4;
  return 3;
}

// Adding, dropping or moving a draw shifts all later ones from the shared generator, and so
// changes what a given seed plays.
MatchPlayerDescription MatchBot::describe(MatchRandom& random) {
  // The draws, always in this order: the name's number, the gender, the keys, the twelve levels.
  MatchPlayerDescription bot;
  char name[16];
  std::snprintf(name, sizeof(name), "Player #%03d", static_cast<int>(random.range(10, 999)));
  bot.displayName = name;
  bot.itemsEquiped = {-2};
  bot.colorIds = {-2};
  bot.female = random.range(0, 2) == 1;
  bot.keys = static_cast<std::int32_t>(random.range(0, 200));
  for (std::int32_t& level : bot.powerups) level = static_cast<std::int32_t>(random.range(1, 4));
  return bot;
}

void MatchBot::received(const NetPacket& packet, int attackerLevel, Clock::time_point now) {
  if (done_) return;
  switch (packet.message) {
    case NetMessage::SERVER_MATCH_FOUND:
      if (auto* found = packet.payload<NetMatchFoundData>(); found && found->roomTree) {
        maxPoints_ = found->roomTree->maxPoints;
        // A tenth either way, so that no two bots reach the door at quite the same time.
        auto perMille = random_.range(900, 1101);
        // With 90 s per level, difficulty 2 and a draw of 900, the bot needs 162 s; a draw of 1000
        // gives 180 s. A difficulty below 1 counts as 1.
        finishTime_ = settings_.timePerDifficulty * std::max(1, found->difficulty) * perMille / 1000;
        loadPending_ = true;
      }
      return;
    case NetMessage::SERVER_GAME_START:
      playing_ = true;
      started_ = now;
      // Due at once, so the first progress report goes out with the next act().
      nextReport_ = now;
      return;
    case NetMessage::CLIENT_CAST_POWERUP:
      // The copy with the owner flag is the bot's own throw, which never happens; the other
      // opens a duel the bot defends.
      if (auto* powerup = packet.payload<NetPowerup>(); powerup && !powerup->owner && playing_) {
        std::int64_t longest = settings_.longestMove.count();
        auto delay = std::chrono::milliseconds(random_.range(longest / 8, longest + 1));
        auto frame = static_cast<std::int32_t>(random_.range(0, framesFor(attackerLevel)));
        // Never before the duel cast earlier: the server and the game take moves in cast order.
        Clock::time_point due = now + delay;
        // Keeps the due times in rising order, which act() relies on when it looks only at the
        // front.
        if (!moves_.empty()) due = std::max(due, moves_.back().first);
        moves_.emplace_back(due, frame);
      }
      return;
    case NetMessage::SERVER_GAME_FINISHED:
      // A finish without the exit flag does not end the bot, which goes on reporting.
      if (auto* finished = packet.payload<NetGameFinished>(); finished && finished->exit) done_ = true;
      return;
    default:
      return;
  }
}

NetPacket MatchBot::progress(Clock::time_point now) const {
  auto player = std::make_shared<NetPlayer>();
  player->position = NetVector3{};
  player->items.emplace();
  player->powerups.emplace();
  player->conditions.emplace();
  Clock::duration elapsed = now - started_;
  int points = maxPoints_;
  if (elapsed < finishTime_) {
    // Points rise in a straight line: with a maximum of 200 and 180 s to the door, 45 s gives 50.
    // The product is taken in 64 bits because clock ticks soon outgrow an int. The division is
    // reached only while the finish time is still ahead, so it is not by zero.
    points = static_cast<int>(static_cast<std::int64_t>(maxPoints_) * elapsed.count() /
                              finishTime_.count());
  }
  player->progress = NetRoomProgress{points, maxPoints_};
  player->hasLastKey = points >= maxPoints_;
  return NetPacket{NetMessage::PLAYER_DATA, std::move(player)};
}

// Loading is reported once and before anything else, then come the due duel moves in cast order,
// then at most one progress report.
std::vector<NetPacket> MatchBot::act(Clock::time_point now) {
  std::vector<NetPacket> sent;
  if (done_) return sent;
  if (loadPending_) {
    loadPending_ = false;
    sent.push_back(NetPacket{NetMessage::CLIENT_GAME_LOADED, nullptr});
  }
  if (!playing_) return sent;
  while (!moves_.empty() && moves_.front().first <= now) {
    auto move = std::make_shared<NetBattleshipMove>();
    move->fieldId = moves_.front().second;
    sent.push_back(NetPacket{NetMessage::CLIENT_BATTLESHIP_MOVE, std::move(move)});
    moves_.erase(moves_.begin());
  }
  if (nextReport_ <= now) {
    sent.push_back(progress(now));
    // Counted from now and not from the missed time, so a late call sends one report instead of a
    // burst to catch up.
    nextReport_ = now + settings_.pace;
  }
  return sent;
}

// Nothing means the bot waits for a message, not for time. While it plays there is always a
// deadline, the next report at the latest.
std::optional<MatchBot::Clock::time_point> MatchBot::nextDeadline() const {
  if (done_) return std::nullopt;
  if (loadPending_) return Clock::time_point{};  // at once
  if (!playing_) return std::nullopt;
  Clock::time_point next = nextReport_;
  for (const auto& move : moves_) next = std::min(next, move.first);
  return next;
}
