#pragma once
// The match end's hand-over: the room fills `MatchEnd::matchEndParams` as the match ends, and the
// match-end scene reads it when it starts. The scene itself comes with its own controller.
#include <optional>
#include <string>

#include "backend/save/player_data.h"

struct MatchEndParams {
  std::string winnerId;  // matchmaking id of the winner
  std::optional<PlayerDataPackage> botItems;
  std::string botName;
  bool loserForfeited = false;
  bool loserDisconnected = false;  // the local player lost the connection before its exit began
  bool friendly = false;
};

class MatchEnd {
 public:
  static inline MatchEndParams matchEndParams;
};
