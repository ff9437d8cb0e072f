// The first theme's door as its scene data builds it: three unlit locks in their order, the
// lock and zoom targets switched by a lit lock, and a penalty puzzle opened from the theme's own
// templates in front of the modal camera.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/renderer.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "room/room_shared.h"
#include "servers/match/room_library.h"
#include "tests/support/room_harness.h"

namespace {

using ThemeDoor = testing_support::RoomSceneTest;

// Whether the colliders of the door's targets with that action are enabled; all of them or none.
int enabledTargets(Room& room, TTAction action, int& count) {
  // The result and count come from one pass over the same targets, so a caller reads 0 as all off
  // and a result equal to count as all on; any value between means the targets were switched
  // unevenly.
  int enabled = 0;
  count = 0;
  for (TouchTarget* tt : room.doorSeg->getComponentsInChildren<TouchTarget>()) {
    // A target without a collider is left out of both numbers; counted in one of them alone, it
    // would make a fully enabled set look partly off.
    if (tt->action != action || !tt->ttCollider || !tt->ttCollider->col) continue;
    ++count;
    enabled += tt->ttCollider->col->enabled() ? 1 : 0;
  }
  return enabled;
}

// A room tree of the first theme from the shipped library.
std::optional<RoomEntry> firstThemeTree() {
  std::string error;
  std::optional<RoomLibrary> library = RoomLibrary::load(std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms", error);
  // A library that does not load and one without the theme both end in nullopt, which the test's
  // first assertion turns into a failure.
  if (!library) return std::nullopt;
  for (const RoomEntry& entry : library->entries()) {
    // The first match in the library's order is taken, so the difficulty handed to the room is
    // whatever that entry carries.
    if (std::string(RoomThemes::names[static_cast<std::size_t>(entry.themeIndex)]) == "DetectiveOffice") return entry;
  }
  return std::nullopt;
}

TEST_F(ThemeDoor, HasThreeLocksAndOpensAPenaltyPuzzleFromTheThemesTemplates) {
  const std::optional<RoomEntry> entry = firstThemeTree();
  ASSERT_TRUE(entry);
  Room::roomParams.roomTree = entry->tree;
  Room::roomParams.difficulty = entry->difficulty;
  Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
  ASSERT_NE(start(), nullptr);
  ASSERT_TRUE(room->doorSeg);
  const std::vector<DoorLock*> locks = room->getDoorLocks();
  ASSERT_EQ(locks.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    // Lock numbers start at 1 and the list at 0: lock 2 is element 1, has number 2 and is named
    // Lock2.
    DoorLock* lock = locks[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(lock->number, n);
    EXPECT_EQ(lock->gameObject()->name(), "Lock" + std::to_string(n));
    engine::Renderer* renderer = lock->gameObject()->getComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->enabled()) << "unlit while the door is open";
  }
  int lockTargets = 0, zoomTargets = 0;
  EXPECT_EQ(enabledTargets(*room, TTAction::DoorLock, lockTargets), 0);
  // EXPECT_EQ takes its arguments by reference, so zoomTargets is compared after the call beside
  // it has filled it in.
  EXPECT_EQ(enabledTargets(*room, TTAction::Zoom, zoomTargets), zoomTargets);
  // Without these two checks a door with no such targets would pass the comparisons above as 0
  // equal to 0.
  EXPECT_GT(lockTargets, 0);
  EXPECT_GT(zoomTargets, 0);
  int exitTargets = 0;
  // Only the count matters here, so the number of enabled targets is dropped.
  enabledTargets(*room, TTAction::Exit, exitTargets);
  EXPECT_EQ(exitTargets, 1);

  room->addDoorLock();
  EXPECT_TRUE(locks[0]->gameObject()->getComponent<engine::Renderer>()->enabled());
  // Lighting one of the three locks is enough to swap the two sets: every lock target on, every
  // zoom target off.
  EXPECT_EQ(enabledTargets(*room, TTAction::DoorLock, lockTargets), lockTargets);
  EXPECT_EQ(enabledTargets(*room, TTAction::Zoom, zoomTargets), 0);

  ASSERT_FALSE(room->penaltyPuzzleSegProps.empty()) << "the theme's collection has tile puzzles";
  room->spawnModalScriptable();
  ASSERT_TRUE(room->modalScriptable);
  SegScriptable* puzzle = room->modalScriptable->scriptable.get();
  ASSERT_NE(puzzle, nullptr);
  // With a segment around the puzzle, the segment's object is the one hung under the modal
  // container; otherwise it is the puzzle's own.
  engine::GameObject* copy = puzzle->seg ? puzzle->seg->gameObject() : puzzle->gameObject();
  ASSERT_TRUE(room->shared->modalContainer);
  EXPECT_EQ(room->shared->modalContainer->transform()->position(), engine::Vector3::zero);
  EXPECT_EQ(copy->transform()->parent(), room->shared->modalContainer->transform());
  EXPECT_TRUE(copy->activeInHierarchy());
  const int modalLayer = engine::LayerMask::nameToLayer("ModalCam");
  EXPECT_EQ(puzzle->gameObject()->layer(), modalLayer);
  ASSERT_TRUE(room->player.modalCamera);
  EXPECT_TRUE(room->player.modalCamera->enabled());
  // A culling mask has one bit per layer, so a layer number of 5, say, would give 32, and any
  // further layer drawn would break the equality.
  EXPECT_EQ(room->player.modalCamera->cullingMask, 1 << modalLayer) << "the modal camera draws the puzzle only";
  EXPECT_TRUE(room->shared->modalBackPlane->activeSelf());

  // Size and plane colour are read only after these frames, which give the opening time to settle
  // at full scale and an alpha of 0.75.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(copy->transform()->localScale(), engine::Vector3::one);
  engine::Renderer* plane = room->shared->modalBackPlane->getComponent<engine::Renderer>();
  ASSERT_NE(plane, nullptr);
  EXPECT_FLOAT_EQ(plane->material()->color().a, 0.75f);
}

}  // namespace
