#pragma once
// Match tokens: the backend hands one to a signed-in player, who shows it to the match server.
// Both servers share a secret. A token carries signed claims, so the match server learns who the
// player is, what kind of match they asked for and how they look without asking the backend, and
// the player can change none of it.
//
// Format, version 1:  "1.<claims>.<mac>"
//   <claims>  the claims as a JSON object, UTF-8, in base64url without padding
//   <mac>     64 lower-case hex digits of HMAC-SHA256 over "1.<claims>" (everything before the
//             last dot)
// The claims object:
//   "user"      text, the backend user id
//   "exp"       integer, epoch seconds; the token is valid while now is before it
//   "type"      "tutorial", "regular" or "friendly"
//   "name"      text, the display name shown to the opponent
//   "items"     integer list, the equipped item ids
//   "colors"    integer list, the colour ids
//   "female"    boolean
//   "keys"      integer
//   "premium"   boolean
//   "powerups"  12 integers, the powerup levels in the match protocol's order (squid, freeze,
//               purple shield, pickpocket, green shield, dream, fire, quest, red shield, daze,
//               bugs, earthquake)
// A later version changes the leading number; a token of another version is refused.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MatchType { Tutorial, Regular, Friendly };

// "tutorial", "regular", "friendly"; nothing for any other text.
std::optional<MatchType> matchTypeFromName(std::string_view name);
const char* matchTypeName(MatchType type);

// How a player shows in a match.
struct MatchPlayerDescription {
  std::string displayName;
  std::vector<std::int32_t> itemsEquiped;
  std::vector<std::int32_t> colorIds;
  bool female = false;
  std::int32_t keys = 0;
  bool premium = false;
  std::array<std::int32_t, 12> powerups{};

  bool operator==(const MatchPlayerDescription&) const = default;
};

struct MatchTokenClaims {
  std::string userId;
  std::int64_t expiryEpochSeconds = 0;
  MatchType matchType = MatchType::Regular;
  MatchPlayerDescription player;

  bool operator==(const MatchTokenClaims&) const = default;
};

inline constexpr int MATCH_TOKEN_VERSION = 1;
// The most entries a look list may have, and the longest display name in bytes; larger claims
// are no token of ours.
inline constexpr std::size_t MATCH_TOKEN_MAX_LIST = 64;
inline constexpr std::size_t MATCH_TOKEN_MAX_NAME_BYTES = 256;

std::string signMatchToken(const MatchTokenClaims& claims, const std::string& secret);

// The claims when the MAC matches (compared in constant time, before the claims are read), the
// claims are whole and well formed, and the token has not expired; nothing otherwise.
std::optional<MatchTokenClaims> verifyMatchToken(const std::string& token,
                                                 const std::string& secret,
                                                 std::int64_t nowEpochSeconds);
