#pragma once
// The hand-over from the match start to the room scene (RoomParams, held in the room controller's
// static `roomParams`) and the player's progress in the room. Plain records made by code.
#include <memory>
#include <optional>
#include <string>

#include "backend/save/player_data.h"
#include "engine/ordered_map.h"
#include "room/pid.h"
#include "room/room_tree.h"
#include "room/segment.h"

using PowerupLevels = engine::OrderedMap<PID, int>;

struct RoomParams {
  std::optional<RoomTree> roomTree;  // the room to build
  int seed{};                        // -1 asks for a clock seed, which only debug rooms accept
  int difficulty{};                  // 1 and up
  int selectedColor{};               // the match's powerup set
  bool tutorial{};
  bool friendly{};
  int hash{};  // the room hash, computed by the build
  // Powerup levels (0: not owned), in the order the match start listed them: that order is read.
  // The match start hands over its own tables, which stay shared with it.
  std::shared_ptr<PowerupLevels> ownedPowerups = std::make_shared<PowerupLevels>();
  std::shared_ptr<PowerupLevels> opponentOwnedPowerups = std::make_shared<PowerupLevels>();
  RoomGenProcedure roomGenProcedure{};
  std::string scriptableName;  // the debug puzzle test room's puzzle id; "None" builds none
  std::string segName;         // the debug segment test room's segment
  std::optional<PlayerDataPackage> botItems;  // a bot opponent's look; none for a human opponent
  std::string botName;
};

struct RoomProgress {
  int points{};
  int maxPoints{};  // set by the build from the tree
};
