#include "servers/match/matchmaker.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "backend/net/log_text.h"
#include "engine/log.h"
#include "platform/match_token.h"
#include "platform/signed_text.h"

namespace {

std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::int64_t epochSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

NetConnection describe(const std::string& mmId, const MatchPlayerDescription& player,
                       const std::array<std::int32_t, 12>& p, bool isLocal) {
  NetConnection connection;
  connection.isLocal = isLocal;
  connection.mmId = mmId;
  connection.authenticatedName = player.displayName;
  NetCharacterCustomization look;
  look.itemsEquiped = player.itemsEquiped;
  look.colorIds = player.colorIds;
  look.characterIsFemale = player.female;
  look.keys = player.keys;
  look.premium = player.premium;
  look.powerups = NetOwnedPowerups{p[0], p[1], p[2], p[3], p[4],  p[5],
                                   p[6], p[7], p[8], p[9], p[10], p[11]};
  connection.cc = std::move(look);
  return connection;
}

// Where each powerup's level sits among the twelve of a description; the shield's depends on
// the match's powerup set.
int levelIndex(const std::string& powerupId, int powerupIndex) {
  static const std::pair<const char*, int> INDICES[] = {
      {"Squid", 0}, {"Freeze", 1}, {"Pickpocket", 3}, {"Dream", 5}, {"Fire", 6},
      {"Quest", 7}, {"Daze", 9},   {"Bugs", 10},      {"Earthquake", 11}};
  if (powerupId == "Shield") return powerupIndex == 0 ? 2 : powerupIndex == 1 ? 4 : 8;
  for (const auto& [id, index] : INDICES)
    if (powerupId == id) return index;
  return -1;
}

// The tutorial's levels for both players, as the game's tutorial plays them: Dream at 1, the
// rest at 0.
constexpr std::array<std::int32_t, 12> TUTORIAL_LEVELS{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
// The tutorial's powerup set: the one that holds its Dream.
constexpr std::int32_t TUTORIAL_POWERUP_INDEX = 1;

}  // namespace

Matchmaker::Matchmaker(MatchmakerSettings settings, const RoomLibrary& rooms, MatchRandom& random,
                       Transport& transport)
    : settings_(std::move(settings)), rooms_(rooms), random_(random), transport_(transport) {}

void Matchmaker::connected(SessionId id) { sessions_[id].mmId = "mm" + std::to_string(id); }

void Matchmaker::received(SessionId id, const NetPacket& packet, Clock::time_point now) {
  now_ = now;
  auto found = sessions_.find(id);
  if (found == sessions_.end()) return;
  Session& session = found->second;
  std::shared_ptr<Match> match = session.match;
  switch (packet.message) {
    case NetMessage::CLIENT_REQUEST_MATCH:
      if (auto* request = packet.payload<NetRequestMatchData>()) requestMatch(id, session, *request);
      return;
    case NetMessage::CLIENT_STOP_REQUEST_MATCH:
      stopRequest(id, session);
      return;
    case NetMessage::CLIENT_GAME_LOADED:
      if (match) gameLoaded(id, *match);
      return;
    case NetMessage::CLIENT_LEFT_GAME:
      if (match && !match->over) leaveMatch(id, match, false);
      return;
    case NetMessage::CLIENT_CAST_POWERUP:
      if (auto* powerup = packet.payload<NetPowerup>(); match && powerup)
        relayPowerup(id, *match, *powerup);
      return;
    case NetMessage::CLIENT_BATTLESHIP_MOVE:
      if (auto* move = packet.payload<NetBattleshipMove>(); match && move)
        relayMove(id, *match, *move);
      return;
    case NetMessage::PLAYER_DATA:
      if (match) playerData(id, match, packet, now);
      return;
    case NetMessage::RECONNECT_SIGNAL:
      if (auto* signal = packet.payload<NetReconnectSignal>(); match && signal)
        reconnectSignal(id, *match, *signal);
      return;
    case NetMessage::DEBUG_BOT:
      engine::log("Ignoring a debug bot action from " + session.mmId);
      return;
    default:  // Ping, and nothing else reaches here
      return;
  }
}

void Matchmaker::requestMatch(SessionId id, Session& session, const NetRequestMatchData& request) {
  // The token is never logged: it is the player's credential for the match server.
  std::optional<MatchTokenClaims> claims =
      verifyMatchToken(request.token, settings_.tokenSecret, epochSeconds());
  if (!claims || claims->userId != request.backendUserId) {
    closeSession(id, "a match request with an invalid or expired token");
    return;
  }
  std::string lobby = lowerCase(request.lobbyId);
  bool friendlyLobby = !lobby.empty();
  if (claims->matchType != MatchType::Tutorial &&
      friendlyLobby != (claims->matchType == MatchType::Friendly)) {
    closeSession(id, std::string("a ") + matchTypeName(claims->matchType) + " token for the " +
                         (friendlyLobby ? "friendly lobby \"" + escapeForLog(lobby) + "\""
                                        : std::string("random lobby")));
    return;
  }
  if (session.match) {
    if (!session.match->over) {
      engine::logWarning("Ignoring a match request from " + session.mmId + " during its match");
      return;
    }
    dropRematch(id, *session.match);
    session.match.reset();
    session.place = Place::Idle;
  }
  leaveLobby(id, session);
  session.userId = claims->userId;
  session.player = std::move(claims->player);
  if (claims->matchType == MatchType::Tutorial) {
    engine::log("Tutorial for " + session.mmId);
    startBotMatch(id, MatchType::Tutorial);
    return;
  }
  if (!friendlyLobby) {
    auto partner = std::find_if(randomLobby_.begin(), randomLobby_.end(),
                                [id](SessionId waiting) { return waiting != id; });
    if (partner == randomLobby_.end()) {
      engine::log(session.mmId + " waits for an opponent");
      session.place = Place::RandomLobby;
      session.waitingSince = now_;
      randomLobby_.push_back(id);
      return;
    }
    SessionId first = *partner;
    leaveLobby(first, sessions_.at(first));
    startMatch(first, id, MatchType::Regular);
    return;
  }
  if (lobby == FRIENDLY_CODE_REQUEST) {
    std::string code = freshFriendlyCode();
    friendlyLobbies_[code] = id;
    session.place = Place::FriendlyLobby;
    session.friendlyCode = code;
    engine::log(session.mmId + " opens the friendly lobby " + code);
    auto data = std::make_shared<NetFriendlyCode>();
    data->code = code;
    send(id, NetMessage::FRIENDLY_CODE, std::move(data));
    return;
  }
  auto host = friendlyLobbies_.find(lobby);
  if (host == friendlyLobbies_.end()) {
    closeSession(id, "a friendly code that opens no lobby (\"" + escapeForLog(lobby) + "\")");
    return;
  }
  SessionId first = host->second;
  leaveLobby(first, sessions_.at(first));
  startMatch(first, id, MatchType::Friendly);
}

void Matchmaker::stopRequest(SessionId id, Session& session) {
  leaveLobby(id, session);
  send(id, NetMessage::SERVER_MATCH_CANCELED);
}

void Matchmaker::leaveLobby(SessionId id, Session& session) {
  if (session.place == Place::RandomLobby) {
    randomLobby_.erase(std::remove(randomLobby_.begin(), randomLobby_.end(), id),
                       randomLobby_.end());
    session.place = Place::Idle;
  } else if (session.place == Place::FriendlyLobby) {
    friendlyLobbies_.erase(session.friendlyCode);
    session.friendlyCode.clear();
    session.place = Place::Idle;
  }
}

void Matchmaker::startBotMatch(SessionId id, MatchType type) {
  SessionId botId = nextBot_++;
  Session& bot = sessions_[botId];
  bot.mmId = "mm" + std::to_string(botId);
  bot.player = MatchBot::describe(random_);
  bot.bot = std::make_unique<MatchBot>(settings_.bot, random_);
  engine::log("The bot " + bot.mmId + " (" + bot.player.displayName + ") plays " +
              sessions_.at(id).mmId);
  startMatch(id, botId, type);
}

void Matchmaker::startMatch(SessionId first, SessionId second, MatchType type) {
  const std::vector<RoomEntry>& rooms =
      type == MatchType::Tutorial ? rooms_.tutorials() : rooms_.entries();
  // The draws, always in this order: the room, the powerup set, the seed.
  const RoomEntry& room =
      rooms[static_cast<std::size_t>(random_.range(0, static_cast<std::int64_t>(rooms.size())))];
  auto powerupIndex = static_cast<std::int32_t>(random_.range(0, 3));
  if (type == MatchType::Tutorial) powerupIndex = TUTORIAL_POWERUP_INDEX;
  auto seed = static_cast<std::int32_t>(random_.range(0, std::numeric_limits<std::int32_t>::max()));

  auto match = std::make_shared<Match>();
  // Not from the seeded generator: a rerun with the same seed must not repeat a match the
  // backend has seen.
  match->id = randomHexBytes(16);
  match->players = {first, second};
  match->friendly = type == MatchType::Friendly;
  match->tutorial = type == MatchType::Tutorial;
  match->powerupIndex = powerupIndex;
  match->maxPoints = room.tree.maxPoints;
  for (int i = 0; i < 2; ++i) {
    Session& player = sessions_.at(match->players[i]);
    match->mmIds[i] = player.mmId;
    match->users[i] = player.bot ? std::string() : player.userId;
    player.place = Place::InMatch;
    player.match = match;
    match->levels[i] = match->tutorial ? TUTORIAL_LEVELS : player.player.powerups;
  }
  engine::log(std::string(matchTypeName(type)) + " match " + match->mmIds[0] + " against " +
              match->mmIds[1] + " in " + room.file.filename().string() + ", seed " +
              std::to_string(seed));
  for (int receiver = 0; receiver < 2; ++receiver) {
    auto found = std::make_shared<NetMatchFoundData>();
    found->connections.emplace();
    for (int i = 0; i < 2; ++i)
      found->connections->push_back(describe(match->mmIds[i], sessions_.at(match->players[i]).player,
                                             match->levels[i], i == receiver));
    found->difficulty = room.difficulty;
    found->playThemeIndex = room.themeIndex;
    found->powerupIndex = powerupIndex;
    found->roomTree = room.tree;
    found->seed = seed;
    found->tutorial = match->tutorial;
    send(match->players[receiver], NetMessage::SERVER_MATCH_FOUND, std::move(found));
  }
}

void Matchmaker::gameLoaded(SessionId id, Match& match) {
  if (match.started) return;
  match.loaded[indexOf(match, id)] = true;
  if (!match.loaded[0] || !match.loaded[1]) return;
  match.started = true;
  for (SessionId player : match.players) send(player, NetMessage::SERVER_GAME_START);
}

void Matchmaker::relayPowerup(SessionId id, Match& match, const NetPowerup& powerup) {
  if (!match.started || match.over) return;
  int thrower = indexOf(match, id);
  // A powerup the thrower does not own would put a condition on the other that its room cannot
  // end; the thrower's slot frees itself when no relay comes.
  int level = powerupLevel(match, thrower, powerup.id);
  if (level <= 0) {
    engine::logWarning("Refusing the cast of \"" + escapeForLog(powerup.id) + "\" by " +
                       match.mmIds[thrower] + ", who does not own it");
    return;
  }
  match.duels.push_back(Duel{thrower, MatchBot::framesFor(level), {}});
  for (int receiver = 0; receiver < 2; ++receiver) {
    if (match.exited[receiver]) continue;
    auto copy = std::make_shared<NetPowerup>(powerup);
    copy->owner = receiver == thrower;
    send(match.players[receiver], NetMessage::CLIENT_CAST_POWERUP, std::move(copy));
  }
}

void Matchmaker::relayMove(SessionId id, Match& match, const NetBattleshipMove& move) {
  if (!match.started || match.over) return;
  int mover = indexOf(match, id);
  // The move answers the oldest duel this player has not answered yet, as on the clients.
  auto duel = std::find_if(match.duels.begin(), match.duels.end(),
                           [mover](const Duel& d) { return !d.moved[mover]; });
  if (duel == match.duels.end()) {
    engine::logWarning("Dropping a duel move of " + match.mmIds[mover] + " outside any duel");
    return;
  }
  duel->moved[mover] = true;
  // The defender's move carries the frames its Shield guards, drawn here so that both players
  // see the same.
  std::int32_t shields = mover != duel->caster ? shieldFrames(match, *duel) : 0;
  if (duel->moved[0] && duel->moved[1]) match.duels.erase(duel);
  for (int receiver = 0; receiver < 2; ++receiver) {
    if (match.exited[receiver]) continue;
    auto copy = std::make_shared<NetBattleshipMove>(move);
    copy->owner = receiver == mover;
    copy->shieldPositions = shields;
    send(match.players[receiver], NetMessage::CLIENT_BATTLESHIP_MOVE, std::move(copy));
  }
}

std::int32_t drawShieldFrames(MatchRandom& random, int level, int frames) {
  std::vector<int> free;
  for (int frame = 0; frame < frames; ++frame) free.push_back(frame);
  std::int32_t shields = 0;
  for (int drawn = 0; drawn < std::min(level, frames); ++drawn) {
    auto at = static_cast<std::size_t>(random.range(0, static_cast<std::int64_t>(free.size())));
    shields |= std::int32_t{1} << free[at];
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return shields;
}

std::int32_t Matchmaker::shieldFrames(const Match& match, const Duel& duel) {
  if (settings_.shieldsCoverEveryFrame) return (std::int32_t{1} << duel.frames) - 1;
  return drawShieldFrames(random_, powerupLevel(match, 1 - duel.caster, "Shield"), duel.frames);
}

void Matchmaker::playerData(SessionId id, const std::shared_ptr<Match>& match,
                            const NetPacket& packet, Clock::time_point now) {
  if (!match->started || match->over) return;
  int sender = indexOf(*match, id);
  int other = 1 - sender;
  // A player's message is relayed as the bytes it came in; a bot's is a record.
  if (!match->exited[other]) send(match->players[other], NetMessage::PLAYER_DATA, packet.data);
  const std::optional<NetRoomProgress>* progress = nullptr;
  if (const auto* relayed = packet.payload<NetPlayerRelay>()) progress = &relayed->progress;
  if (const auto* player = packet.payload<NetPlayer>()) progress = &player->progress;
  if (!progress || !*progress || (*progress)->points < match->maxPoints) return;
  if (match->winner < 0) {
    // The winner leaves at once; the other plays on until they reach the door too or the bonus
    // time is up.
    match->winner = sender;
    match->winnerExitAt = now;
    engine::log(match->mmIds[sender] + " wins the match against " + match->mmIds[other]);
    finish(*match, sender, false);
    auto notYet = std::make_shared<NetGameFinished>();
    notYet->winnerId = match->mmIds[sender];
    send(match->players[other], NetMessage::SERVER_GAME_FINISHED, std::move(notYet));
    match->bonusEnds = now + settings_.bonusTime;
    inBonusTime_.insert(match);
  } else if (sender != match->winner && !match->exited[sender]) {
    endBonusTime(match, true);
  }
}

void Matchmaker::finish(Match& match, int player, bool forfeited) {
  auto finished = std::make_shared<NetGameFinished>();
  finished->winnerId = match.mmIds[match.winner];
  finished->exit = true;
  finished->loserForfeited = forfeited;
  send(match.players[player], NetMessage::SERVER_GAME_FINISHED, std::move(finished));
  match.exited[player] = true;
  if (match.users[static_cast<std::size_t>(player)].empty()) return;
  MatchResultReport result;
  result.matchId = match.id;
  result.player = player;
  result.users = match.users;
  result.matchType = match.friendly ? MatchType::Friendly : match.tutorial ? MatchType::Tutorial : MatchType::Regular;
  result.winner = match.winner;
  result.forfeit = match.forfeit;
  result.disconnected = match.disconnected;
  result.loserDoorMs = match.loserDoorMs;
  transport_.report(result);
}

void Matchmaker::leaveMatch(SessionId id, const std::shared_ptr<Match>& match, bool lostConnection) {
  int leaver = indexOf(*match, id);
  int other = 1 - leaver;
  if (match->winner == leaver) return;  // gone through the door already; the bonus time runs on
  (lostConnection ? match->disconnected : match->forfeit) = true;
  // A forfeit, also the loser's early way out of the bonus time: the leaver hears that the other
  // won (a lost connection hears nothing), and so does the other unless already out through the
  // door with their result.
  if (match->winner < 0) match->winner = other;
  if (!match->exited[other]) finish(*match, other, true);
  finish(*match, leaver, true);
  match->over = true;
  inBonusTime_.erase(match);
  engine::log(match->mmIds[leaver] + " forfeits the match to " + match->mmIds[other]);
}

void Matchmaker::endBonusTime(const std::shared_ptr<Match>& match, bool throughDoor) {
  if (throughDoor) {
    match->loserDoorMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now_ - match->winnerExitAt).count();
  }
  finish(*match, 1 - match->winner, false);
  match->over = true;
  inBonusTime_.erase(match);
}

void Matchmaker::reconnectSignal(SessionId id, Match& match, const NetReconnectSignal& signal) {
  if (!match.over || !match.friendly) {
    engine::logWarning("Ignoring a rematch answer outside a finished friendly match");
    return;
  }
  int player = indexOf(match, id);
  int other = 1 - player;
  bool yes = signal.wantsToReconnect && !signal.wantsToDisconnect;
  if (match.rematchOff && yes) {
    // The friend has gone: the client reads a lost connection as the friend's no.
    closeSession(id, "a rematch the friend has declined");
    return;
  }
  match.rematch[player] = yes;
  auto status = std::make_shared<NetReconnectStatus>();
  status->player1Status = match.rematch[0].value_or(false);
  status->player2Status = match.rematch[1].value_or(false);
  for (SessionId receiver : match.players)
    send(receiver, NetMessage::RECONNECT_STATUS, std::make_shared<NetReconnectStatus>(*status));
  if (!yes) {
    dropRematch(id, match);
    return;
  }
  if (match.rematch[other].value_or(false))
    startMatch(match.players[0], match.players[1], MatchType::Friendly);
}

void Matchmaker::dropRematch(SessionId id, Match& match) {
  if (!match.friendly || match.rematchOff) return;
  match.rematchOff = true;
  int other = 1 - indexOf(match, id);
  if (match.rematch[other].value_or(false))
    closeSession(match.players[other], "a rematch the friend has declined");
}

void Matchmaker::disconnected(SessionId id) {
  now_ = std::max(now_, Clock::now());
  auto found = sessions_.find(id);
  if (found == sessions_.end()) return;
  leaveLobby(id, found->second);
  std::shared_ptr<Match> match = found->second.match;
  sessions_.erase(found);
  if (!match) return;
  if (!match->over) leaveMatch(id, match, true);
  // Gone for good, so whatever the match's end, there is no rematch with this player.
  dropRematch(id, *match);
}

std::optional<Matchmaker::Clock::time_point> Matchmaker::nextDeadline() const {
  std::optional<Clock::time_point> next;
  auto consider = [&next](Clock::time_point at) {
    if (!next || at < *next) next = at;
  };
  for (const auto& match : inBonusTime_) consider(match->bonusEnds);
  // The lobby is in arrival order, so its first player is the first to get a bot.
  if (!randomLobby_.empty()) consider(sessions_.at(randomLobby_.front()).waitingSince + settings_.botWait);
  for (const auto& [id, session] : sessions_) {
    if (!session.bot) continue;
    if (session.bot->done() || !session.match || session.match->over)
      consider(Clock::time_point{});  // to be cleared away at once
    else if (std::optional<Clock::time_point> at = session.bot->nextDeadline())
      consider(*at);
  }
  return next;
}

void Matchmaker::tick(Clock::time_point now) {
  now_ = now;
  std::vector<std::shared_ptr<Match>> ended;
  for (const auto& match : inBonusTime_)
    if (match->bonusEnds <= now) ended.push_back(match);
  for (const auto& match : ended) endBonusTime(match, false);
  while (!randomLobby_.empty() &&
         sessions_.at(randomLobby_.front()).waitingSince + settings_.botWait <= now) {
    SessionId waiting = randomLobby_.front();
    leaveLobby(waiting, sessions_.at(waiting));
    startBotMatch(waiting, MatchType::Regular);
  }
  runBots(now);
}

void Matchmaker::runBots(Clock::time_point now) {
  std::vector<SessionId> bots;
  for (const auto& [id, session] : sessions_)
    if (session.bot) bots.push_back(id);
  for (SessionId id : bots) {
    for (const NetPacket& packet : sessions_.at(id).bot->act(now)) received(id, packet, now);
    Session& bot = sessions_.at(id);
    // A bot lives as long as its match.
    if (bot.bot->done() || !bot.match || bot.match->over) sessions_.erase(id);
  }
}

void Matchmaker::closeSession(SessionId id, const std::string& reason) {
  auto found = sessions_.find(id);
  if (found == sessions_.end()) return;
  engine::log("Closing the connection of " + found->second.mmId + ": " + reason);
  disconnected(id);
  transport_.close(id);
}

void Matchmaker::send(SessionId id, NetMessage message, std::shared_ptr<NetPacketData> data) {
  auto found = sessions_.find(id);
  if (found == sessions_.end()) return;
  NetPacket packet{message, std::move(data)};
  Session& session = found->second;
  if (!session.bot) {
    transport_.send(id, packet);
    return;
  }
  int attackerLevel = 0;
  if (auto* powerup = packet.payload<NetPowerup>(); powerup && session.match)
    attackerLevel = powerupLevel(*session.match, 1 - indexOf(*session.match, id), powerup->id);
  session.bot->received(packet, attackerLevel, now_);
}

int Matchmaker::powerupLevel(const Match& match, int player, const std::string& powerupId) {
  int index = levelIndex(powerupId, match.powerupIndex);
  if (index < 0) return 0;
  return match.levels[static_cast<std::size_t>(player)][static_cast<std::size_t>(index)];
}

std::string Matchmaker::freshFriendlyCode() {
  while (true) {
    std::string code;
    for (int i = 0; i < FRIENDLY_CODE_LENGTH; ++i)
      code += static_cast<char>('a' + random_.range(0, 26));
    if (!friendlyLobbies_.count(code)) return code;
  }
}

int Matchmaker::indexOf(const Match& match, SessionId id) { return match.players[1] == id ? 1 : 0; }
