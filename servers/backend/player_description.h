#pragma once
// How a player shows in a match, built from their account records the way the game's own sync
// reads them, so that the match shows what the menu shows: the look from the stored "cc", keys
// from the third currency, each powerup's level from the count of its "_combine" goods.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/match_token.h"
#include "servers/backend/backend_store.h"

namespace backend_server {

// The most keys a player holds, as the game caps them.
inline constexpr int64_t MAX_KEYS = 2000;

// An account without a display name shows as "Player #" and three digits, the menu's form,
// numbered by its user id so that it keeps its number from match to match.
MatchPlayerDescription describePlayer(const Account& account,
                                      const std::vector<std::pair<std::string, int64_t>>& goods);

}  // namespace backend_server
