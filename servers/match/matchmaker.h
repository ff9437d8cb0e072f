#pragma once
// The match server's rules, apart from its sockets: checks each player's token, which says who
// the player is, how they look and which match they asked for; starts a tutorial against the
// server's bot at once; pairs regular players at random (with a bot after a wait) and friends
// through friendly codes; hands both the same room, starts the match once both have loaded it,
// relays what the players send each other, names the winner and arranges friendly rematches.
// A cast of a powerup the thrower does not own is refused; every relayed cast opens a duel, and the
// duels take their moves in cast order, as the game does, the defender's with the frames its
// Shield guards.
// Every drawn decision comes from the one seeded generator it is given, so a run with the same
// seed and the same arrivals repeats itself.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "backend/net/messages.h"
#include "platform/match_report.h"
#include "platform/match_token.h"
#include "servers/match/match_bot.h"
#include "servers/match/match_random.h"
#include "servers/match/room_library.h"

// The frames a defender's Shield of this level guards among the frames in play: min(level,
// frames) distinct ones, drawn in a fixed order (each an index among the frames still free, in
// ascending order); bit i set for frame i.
std::int32_t drawShieldFrames(MatchRandom& random, int level, int frames);

struct MatchmakerSettings {
  std::string tokenSecret;  // shared with the backend, which signs the tokens
  // How long the loser plays on after the winner has left through the door.
  std::chrono::milliseconds bonusTime{70'000};
  // How long a player waits in the random lobby before the server's bot takes the other seat.
  std::chrono::milliseconds botWait{5'000};
  MatchBotSettings bot;
  // For tests: a defender's Shield guards every frame in play, whatever its level.
  bool shieldsCoverEveryFrame = false;
};

class Matchmaker {
 public:
  using SessionId = std::uint64_t;
  using Clock = std::chrono::steady_clock;

  // What the rules need of the connections.
  class Transport {
   public:
    virtual ~Transport() = default;
    virtual void send(SessionId session, const NetPacket& packet) = 0;
    // Closes the connection after what was sent to it; the matchmaker has already forgotten it.
    virtual void close(SessionId session) = 0;
    // A player's result, once known (the winner's as it leaves, the loser's at its end), for the
    // backend; never for the server's bot.
    virtual void report(const MatchResultReport& /*result*/) {}
  };

  Matchmaker(MatchmakerSettings settings, const RoomLibrary& rooms, MatchRandom& random,
             Transport& transport);

  void connected(SessionId session);
  void received(SessionId session, const NetPacket& packet, Clock::time_point now);
  void disconnected(SessionId session);
  // The next moment `tick` has something to do, if any.
  std::optional<Clock::time_point> nextDeadline() const;
  void tick(Clock::time_point now);

  static constexpr const char* FRIENDLY_CODE_REQUEST = "codereq";
  static constexpr int FRIENDLY_CODE_LENGTH = 5;

 private:
  struct Match;
  struct Duel {
    int caster = 0;  // the other one defends
    int frames = 3;  // in play, by the caster's level of the powerup
    std::array<bool, 2> moved{};
  };
  enum class Place { Idle, RandomLobby, FriendlyLobby, InMatch };
  struct Session {
    std::string userId;  // set by the first valid match request
    std::string mmId;
    MatchPlayerDescription player;  // from the token of the last valid match request
    Place place = Place::Idle;
    Clock::time_point waitingSince{};  // while in RandomLobby
    std::string friendlyCode;  // the lobby it opened, while in FriendlyLobby
    std::shared_ptr<Match> match;
    std::unique_ptr<MatchBot> bot;  // set for the server's own player
  };
  struct Match {
    std::string id;  // random, for the backend to tell reports apart
    std::array<SessionId, 2> players{};  // in the order of the match-found connections
    std::array<std::string, 2> users;    // backend user ids, "" for the bot
    std::array<std::string, 2> mmIds;
    bool friendly = false;
    bool tutorial = false;
    int powerupIndex = 0;
    int maxPoints = 0;
    std::array<bool, 2> loaded{};
    bool started = false;
    int winner = -1;
    std::array<bool, 2> exited{};  // sent the finish with the exit flag
    bool over = false;
    bool forfeit = false;       // the loser gave up
    bool disconnected = false;  // the loser lost the connection
    Clock::time_point winnerExitAt{};
    std::optional<std::int64_t> loserDoorMs;  // after the winner's exit
    Clock::time_point bonusEnds{};
    // The players' powerup levels as the match plays them: the tutorial's own table there.
    std::array<std::array<std::int32_t, 12>, 2> levels{};
    // The duels not yet answered by both, oldest first.
    std::deque<Duel> duels;
    std::array<std::optional<bool>, 2> rematch;
    bool rematchOff = false;
  };

  void requestMatch(SessionId id, Session& session, const NetRequestMatchData& request);
  void stopRequest(SessionId id, Session& session);
  void leaveLobby(SessionId id, Session& session);
  void startMatch(SessionId first, SessionId second, MatchType type);
  // Seats the server's bot opposite the player.
  void startBotMatch(SessionId id, MatchType type);
  // Lets every bot send what it has to by now.
  void runBots(Clock::time_point now);
  void gameLoaded(SessionId id, Match& match);
  void relayPowerup(SessionId id, Match& match, const NetPowerup& powerup);
  void relayMove(SessionId id, Match& match, const NetBattleshipMove& move);
  void playerData(SessionId id, const std::shared_ptr<Match>& match, const NetPacket& packet,
                  Clock::time_point now);
  void reconnectSignal(SessionId id, Match& match, const NetReconnectSignal& signal);
  // A player leaves or loses the connection: a forfeit while nobody has won, the loser's end
  // when the winner is known.
  void leaveMatch(SessionId id, const std::shared_ptr<Match>& match, bool lostConnection);
  // The loser reached the door too (`throughDoor`), or the bonus time is up: their match ends as well.
  void endBonusTime(const std::shared_ptr<Match>& match, bool throughDoor);
  // A player gives a finished match's rematch up (by leaving, disconnecting or a new request).
  void dropRematch(SessionId id, Match& match);
  // Tells the player the match is over for them, and reports their result.
  void finish(Match& match, int player, bool forfeited);
  void closeSession(SessionId id, const std::string& reason);
  void send(SessionId id, NetMessage message, std::shared_ptr<NetPacketData> data = nullptr);
  // A player's level of a powerup in the match's colour (0 for an id the levels do not hold).
  static int powerupLevel(const Match& match, int player, const std::string& powerupId);
  // The frames a defender's Shield guards: min(level, frames) of them, drawn.
  std::int32_t shieldFrames(const Match& match, const Duel& duel);
  std::string freshFriendlyCode();
  static int indexOf(const Match& match, SessionId id);

  MatchmakerSettings settings_;
  const RoomLibrary& rooms_;
  MatchRandom& random_;
  Transport& transport_;
  std::map<SessionId, Session> sessions_;
  std::deque<SessionId> randomLobby_;
  std::map<std::string, SessionId> friendlyLobbies_;
  std::set<std::shared_ptr<Match>> inBonusTime_;
  // Bots are sessions of their own, numbered apart from the connections.
  SessionId nextBot_ = SessionId{1} << 62;
  Clock::time_point now_{};  // of the event being handled
};
