#pragma once
// A debug test room as the test-room command runs it: the theme's scene loaded as a single-player
// room whose build is the test procedure of one puzzle or one segment, started, its placed
// segments and its digest read and, when asked, its initialised puzzles solved by the room walker
// (match/room_walker.h). A test room has no door: its walk is proven by its puzzles alone, every
// initialised one finished.
#include <functional>
#include <string>
#include <vector>

#include "room/segment.h"

class Room;

struct TestRoomCase {
  std::string scene;
  RoomGenProcedure procedure = RoomGenProcedure::ScriptableTesting;
  std::string name;  // the puzzle's id, or the segment template's pname
  // Seeds the build and the engine's global random, so a segment room repeats; -1 asks for a
  // clock seed, as the debug puzzle selector does.
  int seed = 1;
  int frameLimit = 20000;  // of a walk
};

struct TestRoomResult {
  bool ok = false;
  std::string error;
  int seed = 0;  // the seed in use (a clock seed for -1)
  // Per placed segment, in placement order: its template's name and its slot path.
  std::vector<std::string> segments;
  std::string digest;  // the room digest's hash
  int puzzles = 0;     // the initialised puzzles, once walked
  int puzzlesFinished = 0;
  // "P of P puzzles finished"
  std::string proofText() const;
};

// The room slot a placed segment stands in (for one placed in a slot, its room segment's), then
// each slot down to it: "Left#roomslot/Drawer1#slotDrawer/Inside#slotSmall".
std::string testRoomSlotPath(const Room& room, const Segment& seg);
// The ids of the room's initialised puzzles the walker has no adapter for, each once.
std::vector<std::string> puzzlesWithoutWalkerAdapter(const Room& room);
// Loads the case's scene and builds its room: the room, with `result` ok and filled; null when the
// scene or its room controller cannot be had, and not ok (the room kept) when nothing was placed
// or a puzzle room's puzzle was not set up.
Room* buildTestRoom(const TestRoomCase& c, TestRoomResult& result);
// Walks the built room until every initialised puzzle is finished: not ok, with the reason, when a
// puzzle has no walker adapter (before a touch), the walk fails or the frame limit is reached.
// `onLine` sees each of the walk's lines as it is made.
void walkTestRoom(Room& room, int frameLimit, TestRoomResult& result,
                  const std::function<void(const std::string&)>& onLine = {});
