/*
 * Builds a test room from a case and then, as a separate call, lets the room walker solve its
 * puzzles. Both stages report through one TestRoomResult: the build resets it and fills in the
 * seed, segments and digest, while the walk rewrites only the verdict, the error and the puzzle
 * counts. The build works through process-wide state (clock, random, scripted input, room
 * parameters, active scene), so a second build replaces the settings of the first.
 */
#include "match/test_room_run.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

#include "backend/services/services.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "match/room.h"
#include "match/room_digest.h"
#include "match/room_walker.h"
#include "versus/match_start.h"

namespace {

// Looks at the scene's root objects only; a Room on a child object is not found.
Room* testRoomOfActiveScene() {
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

// The room's initialised puzzles, and how many of them are finished.
std::pair<int, int> puzzleCount(const Room& room) {
  int puzzles = 0;
  int finished = 0;
  for (const engine::Ref<Segment>& seg : room.segList) {
    const SegScriptable* puzzle = seg ? seg->scriptable.get() : nullptr;
    // A puzzle that was placed but not initialised counts on neither side, so it cannot hold up a
    // walk.
    if (!puzzle || !puzzle->isPuzzle || !puzzle->initialized) continue;
    ++puzzles;
    if (puzzle->finished) ++finished;
  }
  return {puzzles, finished};
}

}  // namespace

std::string TestRoomResult::proofText() const {
  return std::to_string(puzzlesFinished) + " of " + std::to_string(puzzles) + " puzzles finished";
}

// Climbs from the segment outwards, putting each slot's name in front: for Inside in Drawer1 in
// Left the path grows from "/Inside#slotSmall" to "/Drawer1#slotDrawer/Inside#slotSmall", and the
// room slot's name then heads it. A "?" heads the path when a slot has no segment or the outermost
// segment has no room slot.
std::string testRoomSlotPath(const Room& room, const Segment& seg) {
  std::string path;
  const Segment* at = &seg;
  while (const SegSlot* slot = at->mySlot.get()) {
    path = "/" + slot->gameObject()->name() + path;
    at = slot->seg.get();
    if (!at) return "?" + path;
  }
  for (const Room::RoomSegEntry& entry : room.roomSegList) {
    if (entry.seg.get() == at && entry.roomSlot) return entry.roomSlot->gameObject()->name() + path;
  }
  return "?" + path;
}

std::vector<std::string> puzzlesWithoutWalkerAdapter(const Room& room) {
  std::vector<std::string> ids;
  for (const engine::Ref<Segment>& seg : room.segList) {
    const SegScriptable* puzzle = seg ? seg->scriptable.get() : nullptr;
    if (!puzzle || !puzzle->isPuzzle || !puzzle->initialized || PuzzleAdapters::instance().find(puzzle->id)) continue;
    if (std::find(ids.begin(), ids.end(), puzzle->id.value()) == ids.end()) ids.push_back(puzzle->id.value());
  }
  return ids;
}

Room* buildTestRoom(const TestRoomCase& c, TestRoomResult& result) {
  result = TestRoomResult();
  // A room tried alone needs no backend: none is made (unless an earlier scene made one).
  if (!Services::instance) Services::withoutBackend = true;
  engine::Host::setFixedStep(engine::Host::kDefaultFixedStep);
  engine::Time::restart();
  const std::int64_t clock = engine::Time::localNowTicks();
  // For -1 the engine's random takes the low 32 bits of the clock, while the room parameters below
  // still receive -1 itself.
  engine::Random::initState(static_cast<std::uint32_t>(c.seed == -1 ? clock : c.seed));
  engine::ScriptedInput::reset();
  MatchStart::isMultiplayer = false;
  // Starts from fresh parameters so that nothing from an earlier case remains; they must be set
  // before the step that builds the room.
  Room::roomParams = RoomParams();
  Room::roomParams.roomGenProcedure = c.procedure;
  (c.procedure == RoomGenProcedure::SegTesting ? Room::roomParams.segName : Room::roomParams.scriptableName) = c.name;
  Room::roomParams.seed = c.seed;
  Room::roomParams.difficulty = 1;
  if (!engine::SceneManager::loadScene(c.scene)) {
    result.error = "cannot load the scene " + c.scene;
    return nullptr;
  }
  Room* room = testRoomOfActiveScene();
  if (!room) {
    result.error = "the scene " + c.scene + " has no room controller";
    return nullptr;
  }
  // The room starts in its first frame, which builds it.
  std::vector<RoomDraw> draws;
  // The observer holds a reference to the local list, so it is taken off again before this
  // function can return.
  room->drawObserver = [&draws](int min, int max, int drawn) { draws.push_back(RoomDraw{min, max, drawn}); };
  engine::Host::step(1);
  room->drawObserver = nullptr;
  // Read back from the room, since the case may have asked for -1.
  result.seed = room->seed;
  for (const engine::Ref<Segment>& seg : room->segList) {
    if (seg) result.segments.push_back(seg->pname.value + " " + testRoomSlotPath(*room, *seg));
  }
  result.digest = RoomDigest::hashText(RoomDigest::fnv1a64(RoomDigest::text(*room, draws)));
  // From here on a failure still returns the room, with its digest filled in: callers must check
  // `ok`, not just the pointer.
  if (result.segments.empty()) {
    result.error = "nothing was placed (the log says why)";
    return room;
  }
  // A puzzle room whose puzzle could not be set up (its hint found no place) is no test of it.
  if (c.procedure == RoomGenProcedure::ScriptableTesting) {
    const bool setUp = std::any_of(room->segList.begin(), room->segList.end(), [&](const engine::Ref<Segment>& seg) {
      const SegScriptable* s = seg ? seg->scriptable.get() : nullptr;
      return s && s->id == PID(c.name) && s->initialized;
    });
    if (!setUp) {
      result.error = "the puzzle " + c.name + " was placed but not set up (the log says why)";
      return room;
    }
  }
  result.ok = true;
  return room;
}

void walkTestRoom(Room& room, int frameLimit, TestRoomResult& result,
                  const std::function<void(const std::string&)>& onLine) {
  // The build's verdict is dropped, but its seed, segments and digest stay.
  result.ok = false;
  result.error.clear();
  const std::vector<std::string> unsolvable = puzzlesWithoutWalkerAdapter(room);
  // The error string first serves as the joined list of ids, "A, B", and gets its sentence in
  // front afterwards.
  for (const std::string& id : unsolvable) result.error += (result.error.empty() ? "" : ", ") + id;
  if (!result.error.empty()) {
    result.error = "the walker has no adapter for the puzzle " + result.error;
    return;
  }
  // Recounted before each frame. A room with no initialised puzzles gives 0 == 0 and passes
  // without a single step.
  auto allFinished = [&] {
    const auto [puzzles, finished] = puzzleCount(room);
    return puzzles == finished;
  };
  {
    RoomWalker walker(room);
    walker.onLine = onLine;
    // Each round lets the walker act, runs one engine frame on that input, then lets the walker
    // take in the outcome. With a limit of 20000, the check fails the walk after 20000 full rounds
    // if a puzzle is still open.
    for (int frames = 0; !allFinished(); ++frames) {
      if (frames >= frameLimit) {
        result.error = "frame limit of " + std::to_string(frameLimit) + " reached";
        break;
      }
      if (!walker.step()) break;
      engine::Host::step(1);
      if (!walker.advance()) break;
    }
    // The frame limit's message takes precedence over the walker's own error.
    if (result.error.empty()) result.error = walker.error();
  }
  engine::ScriptedInput::reset();  // a walk cut short may leave a finger down
  std::tie(result.puzzles, result.puzzlesFinished) = puzzleCount(room);
  // Catches a walker that stopped without giving an error while puzzles were still open.
  if (result.error.empty() && result.puzzlesFinished != result.puzzles) result.error = "the walk ended early";
  result.ok = result.error.empty();
}
