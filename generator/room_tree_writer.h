#pragma once
// The room tree a generator run writes from the room it built: the tree of placed segments, the
// quest ids the Quest powerup points at, the quest graph in layers with points, times and
// powerups, the puzzles and the maximum points. See room_tree_writer.cpp.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/quest_node.h"
#include "room/room_shared.h"
#include "room/room_tree.h"

class Room;

inline constexpr int MIN_QUEST_POOFS = 5;
inline constexpr int MAX_QUEST_POOFS = 8;
inline constexpr float TIME_FOR_PUT = 1.0f;
inline constexpr float TIME_FOR_PICKUP = 3.0f;
inline constexpr int PUT_ITEM_PROGRESS_POINTS = 2;
inline constexpr int PICKUP_ITEM_PROGRESS_POINTS = 4;

// The tree of the room as built, or nothing, with the reason logged: too few quest poofs (unless
// `ignoreQuest`), quest points that do not add up to the room's maximum less the door's 4, or a
// count too large for its field. A quest node without a placed room segment, or a puzzle node
// without a time for its difficulty, is broken data and throws GeneratorError.
std::optional<RoomTree> createRoomTree(const Room& room, const QuestNodeList& questNodes,
                                       const PuzzleStats& puzzleStats, const std::vector<PID>& powerupsInRoom,
                                       bool ignoreQuest);

// A quest node's time in seconds, points and powerup (an index into `powerupsInRoom`, or none).
struct QuestNodeMetadata {
  float time{};
  int points{};
  std::optional<PID> powerup;
};
QuestNodeMetadata questNodeMetadata(const QuestNode& node, const PuzzleStats& puzzleStats,
                                    const std::vector<PID>& powerupsInRoom);

// The quest ids of a room from each id's poof count and the number of room segments holding its
// poofs, in the order the counts were first made.
struct QuestIdCount {
  std::string id;
  int count{};
  int roomSegs{};
};
std::vector<std::string> selectQuestIds(const std::vector<QuestIdCount>& counts);

// A quest node's time as the tree holds it: rounded half to even, its low eight bits.
std::uint8_t questTimeByte(float seconds);
