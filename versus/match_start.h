#pragma once
// The match start's hand-over: every path into a match stores the found match in
// `MatchStart::matchStartParams`, and the room's hand-over record `Room::roomParams` is filled from
// it. The match-start scene itself (players, powerups, the delayed room load) comes with its scene.
#include <optional>
#include <string>

#include "backend/net/messages.h"
#include "framework/audio/corvel_audio.h"
#include "room/pid.h"
#include "room/room_params.h"
#include "room/room_tree.h"

struct MatchStartParams {
  std::string playTheme;     // the room scene to load; "" when the theme is unknown
  int playThemeIndex = -1;   // index into RoomThemes::names
  int difficulty = -1;
  int seed = -1;
  std::optional<RoomTree> roomTree;
  int powerupIndex = -1;     // the match colour, kept as sent: the build maps any but 0 and 1 to set 2
  std::optional<CorvelSound> soundtrack;  // music playing on from the previous scene
  bool tutorial = false;
  bool friendly = false;
};

class MatchStart {
 public:
  static inline MatchStartParams matchStartParams;
  static inline bool isMultiplayer = false;

  // Stores the found match: the connections go to the network client, the rest here. A theme
  // index outside RoomThemes::names is logged and treated as absent: `playTheme` stays "", so no
  // room scene is loaded and the match ends with an error.
  static void setMatchStartParams(const NetMatchFoundData& data, std::optional<CorvelSound> soundtrack,
                                  bool friendly);
  // Fills Room::roomParams for a match built from the tree: procedure Room, tree, seed,
  // difficulty, colour, flags, and the two level tables (shared with the caller, not copied).
  static void setRoomParams(std::shared_ptr<PowerupLevels> ownedPowerups,
                            std::shared_ptr<PowerupLevels> opponentOwnedPowerups);
  // The tutorial's one level table (Dream at 1, the rest at 0), for both players.
  static void setRoomParamsForTutorial();
};
