#pragma once
// Match results: the match server reports each player's result to the backend, which writes that
// player's match awards from it. The two servers share the secret that signs match tokens; a
// report signed with anything else is refused.
//
// Format, version 1:  "1.<report>.<mac>", as a match token: the report as a JSON object in
// base64url without padding, and 64 lower-case hex digits of HMAC-SHA256 over "1.<report>".
// The report object:
//   "match"     text, the match's id: random, never repeated by any run of the server
//   "player"    0 or 1, whose result this is (an index into "users")
//   "users"     two texts, the backend user ids of both seats ("" for the server's bot)
//   "type"      "tutorial", "regular" or "friendly"
//   "winner"    0 or 1
//   "forfeit"   boolean, the loser gave up
//   "disconnected" boolean, the loser lost the connection
//   "loserDoorMs"  integer or null: how long after the winner the loser went through the door
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/match_token.h"

struct MatchResultReport {
  std::string matchId;
  int player = 0;
  std::array<std::string, 2> users;
  MatchType matchType = MatchType::Regular;
  int winner = 0;
  bool forfeit = false;
  bool disconnected = false;
  std::optional<std::int64_t> loserDoorMs;

  const std::string& userId() const { return users[static_cast<std::size_t>(player)]; }
  bool won() const { return player == winner; }
  // The player left the room through its door: the winner of a match nobody gave up, or a loser
  // who reached the door after the winner.
  bool leftThroughDoor() const { return won() ? !forfeit && !disconnected : loserDoorMs.has_value(); }

  bool operator==(const MatchResultReport&) const = default;
};

inline constexpr int MATCH_REPORT_VERSION = 1;
// The backend request type a report travels under.
inline constexpr const char* MATCH_REPORT_REQUEST = "MatchReport";
// Longer ids or user ids are no report of ours.
inline constexpr std::size_t MATCH_REPORT_MAX_ID_BYTES = 128;

std::string signMatchReport(const MatchResultReport& report, const std::string& secret);
// The report when the MAC matches (compared in constant time, before the report is read) and
// the report is whole and well formed; nothing otherwise.
std::optional<MatchResultReport> verifyMatchReport(const std::string& signedReport, const std::string& secret);
