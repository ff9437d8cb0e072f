// The match start's hand-over operations: storing the found match and filling the room's
// hand-over record from it.
#include "versus/match_start.h"

#include "backend/net/net_client.h"
#include "engine/log.h"
#include "match/room.h"

// Copies the server's message field by field into the static record, which later steps read
// instead of the message. The connections alone go to the network client.
void MatchStart::setMatchStartParams(const NetMatchFoundData& data, std::optional<CorvelSound> soundtrack,
                                     bool friendly) {
  // init() comes first because the next line dereferences the instance.
  NetClient::init();
  NetClient::instance->connections = data.connections;
  MatchStartParams& params = matchStartParams;
  params.roomTree = data.roomTree;
  params.seed = data.seed;
  params.difficulty = data.difficulty;
  params.powerupIndex = data.powerupIndex;
  params.tutorial = data.tutorial;
  params.friendly = friendly;
  // The sign is tested before the cast, so the cast only sees values from 0 up. An index of -1, or
  // one equal to the number of names, takes the else branch.
  if (data.playThemeIndex >= 0 && static_cast<std::size_t>(data.playThemeIndex) < RoomThemes::names.size()) {
    params.playTheme = std::string(RoomThemes::names[static_cast<std::size_t>(data.playThemeIndex)]);
    params.playThemeIndex = data.playThemeIndex;
  } else {
    // Not a theme this client knows: no room scene is loaded, and the match ends with an error.
    engine::logError("MatchStart: the match server sent the unknown room theme " +
                     std::to_string(data.playThemeIndex));
    // The record is static and outlives a match, so without these two resets an earlier match's
    // theme would remain in it.
    params.playTheme.clear();
    params.playThemeIndex = -1;
  }
  params.soundtrack = std::move(soundtrack);
}

// Reads matchStartParams, so the found match must be stored first. Room fields not assigned here,
// such as botItems, keep their values.
void MatchStart::setRoomParams(std::shared_ptr<PowerupLevels> ownedPowerups,
                               std::shared_ptr<PowerupLevels> opponentOwnedPowerups) {
  isMultiplayer = NetClient::isMultiplayer();
  RoomParams& room = Room::roomParams;
  room.roomGenProcedure = RoomGenProcedure::Room;
  room.roomTree = matchStartParams.roomTree;
  room.seed = matchStartParams.seed;
  room.difficulty = matchStartParams.difficulty;
  room.selectedColor = matchStartParams.powerupIndex;
  room.tutorial = matchStartParams.tutorial;
  room.friendly = matchStartParams.friendly;
  room.ownedPowerups = std::move(ownedPowerups);
  room.opponentOwnedPowerups = std::move(opponentOwnedPowerups);
}

void MatchStart::setRoomParamsForTutorial() {
  auto levels = std::make_shared<PowerupLevels>(PowerupLevels{
      {PowerupIds::Shield, 0}, {PowerupIds::Freeze, 0}, {PowerupIds::Squid, 0}, {PowerupIds::Pickpocket, 0},
      {PowerupIds::Fire, 0}, {PowerupIds::Dream, 1}, {PowerupIds::Quest, 0}, {PowerupIds::Daze, 0},
      {PowerupIds::Bugs, 0}, {PowerupIds::Earthquake, 0}});
  // The same pointer goes in twice, so both players share one table and a change through either is
  // seen by both.
  setRoomParams(levels, levels);
}
