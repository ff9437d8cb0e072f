/*
 * Exercises the steps of building a room from its theme: lookups over the template pool, the
 * seeded draw source, the choice of a room size and the refusal of a pool with a repeated pname.
 * The lookup and draw tests load the theme scene, set the static Room::roomParams and then call
 * initGen, which fills room->gen; lookups and draws are made after that. The size test works on a
 * bare Room built in code, and the last test goes through runRoomGeneration with a request.
 * Expected lists are exact and ordered, so adding or moving a template in the theme changes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "engine/scene/scene.h"
#include "engine/time.h"
#include "generator/room_generation_run.h"
#include "match/room.h"
#include "tests/support/log_capture.h"

namespace {

// Gives null both when the scene fails to load and when no root object carries a Room, so callers
// assert on the pointer before using it.
Room* loadTheme() {
  if (!engine::SceneManager::loadScene("DetectiveOffice")) return nullptr;
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

// Reads the names of the game objects, not the pnames, and keeps the list's order and repeats, so
// a comparison also catches a reordered or doubled entry.
template <class T>
std::vector<std::string> names(const std::vector<engine::Ref<T>>& list) {
  std::vector<std::string> out;
  for (const auto& entry : list) out.push_back(entry->gameObject()->name());
  return out;
}

// The parameters are static and outlive a single room, so the whole struct is replaced first; a
// procedure or seed set by an earlier step cannot leak into the next initGen.
void matchParams(int seed, int difficulty = 1) {
  Room::roomParams = RoomParams();
  Room::roomParams.seed = seed;
  Room::roomParams.difficulty = difficulty;
  Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
}

}  // namespace

TEST(RoomGeneration, LookupsKeepPoolOrderAndHandOutCopies) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  matchParams(0);
  testing_support::LogCapture log;
  // The lookups below read room->gen, so a failed initGen has to stop the test here.
  ASSERT_TRUE(room->initGen());
  EXPECT_TRUE(log.contains("Room size: 0"));
  // These compare addresses: the context points into the room's own collection instead of copying
  // it. The slot pointer leads into element 0 of the rooms vector, so reallocating that vector
  // would leave it dangling.
  EXPECT_EQ(room->gen->segPool, &room->roomCollection.segs);
  EXPECT_EQ(room->gen->allRoomSlots, &room->roomCollection.rooms[0].roomSlots);
  EXPECT_EQ(room->gen->puzzlesIds, &room->roomCollection.puzzlesIds);

  // PID::None selects the 32 segments that stand in the room itself; those that go into a slot of
  // other furniture are found under that slot's id, as with "Small" below.
  EXPECT_EQ(names(room->getSegsWithId(PID::None)),
            (std::vector<std::string>{"Wall3#roomseg", "Wall2#roomseg", "Wall1#roomseg", "Picture#roomseg-hang",
                                      "Curtain3#roomseg", "Shelves2#roomseg", "Map2#roomseg", "Window2#roomseg",
                                      "Coatrack#roomseg", "Lamp#roomseg", "Plant#roomseg", "Clock#roomseg",
                                      "Diploma#roomseg-hang", "Mirror#roomseg-hang", "Chandelier#roomseg-hang",
                                      "Vase#roomseg", "Globe#roomseg", "Typewriter#roomseg", "Radio#roomseg",
                                      "Bust#roomseg", "Inkwell#roomseg", "Door#roomsegdoor", "Desk#roomseg", "Cabinet#roomseg", "Sideboard#roomseg",
                                      "Study#roomseg", "Bureau#roomseg", "Bookcase#roomseg", "Chest#roomseg",
                                      "Crate#roomseg", "Stool#roomseg", "Basket#roomseg"}));
  EXPECT_EQ(names(room->getSegsWithId(PID("Small"))),
            (std::vector<std::string>{"KeyBox#segSmall", "Magnifier#segSmall", "Papers#segSmall", "Clue#segSmall",
                                      "ArrowLock#segSmall", "ArrowCode#segSmall", "CombLock#segSmall",
                                      "CombCode#segSmall", "SeqLock#segSmall", "SeqCode#segSmall",
                                      "ConnButtons#segSmall", "PatternCode#segSmall", "Maze#segSmall",
                                      "KnightMove4x4#segSmall", "KnightMove5x5#segSmall", "KnightMove6x6#segSmall",
                                      "FillGrid4x4#segSmall", "FillGrid5x5#segSmall", "SlidePuzzle#segSmall",
                                      "TileSwap#segSmall", "TileRot#segSmall", "TileSlide#segSmall",
                                      "ColorConn5x5#segSmall", "ColorConn6x6#segSmall", "ColorConn7x7#segSmall",
                                      "Notebook#segSmall", "KeyCase#segSmall", "Clutter#segSmall", "BookGap#segSmall",
                                      "GemBoxA#segSmall", "GemBoxB#segSmall", "RotPieceBox#segSmall", "StudyKey#segSmall",
                                      "FreezePowerup#segSmall", "DreamPowerup#segSmall", "FirePowerup#segSmall",
                                      "SquidPowerup#segSmall", "ShieldPowerup#segSmall", "QuestPowerup#segSmall",
                                      "PickpocketPowerup#segSmall", "DazePowerup#segSmall", "BugsPowerup#segSmall",
                                      "EarthquakePowerup#segSmall", "UnblockPuzzle#segSmall",
                                      "Dots#segSmall", "MultiMove#segSmall",
                                      "Tetromino#segSmall", "Reflection#segSmall", "MathSwap#segSmall",
                                      "NumberTileBox#segSmall", "DiskRot#segSmall", "Memory#segSmall",
                                      "Simon#segSmall", "RingPieceBox#segSmall",
                                      "Jigsaw#segSmall", "CircleRot#segSmall"}));
  // Emptying the returned list must leave the pool alone: the next lookup still finds all 56 small
  // segments. An id that no segment has gives an empty list.
  std::vector<engine::Ref<Segment>> copy = room->getSegsWithId(PID("Small"));
  copy.clear();
  EXPECT_EQ(room->getSegsWithId(PID("Small")).size(), 56u);
  EXPECT_TRUE(room->getSegsWithId(PID("Nothing")).empty());
  // Filtering by item keeps pool order too: these three stand in the same relative order in the
  // "Small" list above.
  EXPECT_EQ(names(room->getSegsWithPickupItem(PID("Key"))),
            (std::vector<std::string>{"KeyBox#segSmall", "KeyCase#segSmall", "StudyKey#segSmall"}));
  EXPECT_EQ(names(room->getSegsWithPutItem(PID("Key"))), std::vector<std::string>{"Door#roomsegdoor"});
  EXPECT_EQ(names(room->getSegsWithScriptable(PID("TileRot"))), std::vector<std::string>{"TileRot#segSmall"});
  EXPECT_TRUE(room->getSegsWithScriptable(PID("Nothing")).empty());

  Segment* drawer = room->getSegWithPName(PName{"Drawer"});
  ASSERT_NE(drawer, nullptr);
  // Slot names repeat across the pool, and equal names are not merged: Drawer1 is listed twice.
  EXPECT_EQ(names(room->getSlotsFor(*drawer)),
            (std::vector<std::string>{"Drawer1#slotDrawer", "Drawer2#slotDrawer", "Drawer3#slotDrawer",
                                      "Drawer1#slotDrawer"}));
  // A room segment fits the slots whose fitSegId is "": this theme has none.
  EXPECT_TRUE(room->getSlotsFor(*room->getSegWithPName(PName{"Desk"})).empty());
  // One small template fits 32 slots across the theme, among them slots that belong to other small
  // templates, so placements can nest.
  EXPECT_EQ(names(room->getSlotsFor(*room->getSegWithPName(PName{"KeyBox"}))),
            (std::vector<std::string>{"Shelf1#slotSmall", "Shelf2#slotSmall", "Shelf3#slotSmall", "Shelf1#slotSmall",
                                      "Shelf2#slotSmall", "Shelf1#slotSmall", "Inside#slotSmall", "Inside#slotSmall",
                                      "Shelf1#slotSmall", "Shelf2#slotSmall", "Inside#slotSmall",
                                      "Gem#slotSmall", "Gem2#slotSmall", "RotPiece#slotSmall", "Key#slotSmall",
                                      "Swap#slotSmall", "Rot#slotSmall", "Lock#slotSmall", "Hint#slotSmall",
                                      "Lock#slotSmall", "Top#slotSmall", "Lock#slotSmall", "Top#slotSmall",
                                      "Lock#slotSmall", "Top#slotSmall", "Lock#slotSmall", "Top#slotSmall",
                                      "Lock#slotSmall", "Top#slotSmall", "Lock#slotSmall", "Top#slotSmall",
                                      "Inside#slotSmall"}));
  // Desks, drawers, cabinets, sideboards, the tutorial's drawers, powerup boxes, trays and the six
  // pieces of furniture whose lock opens two trays.
  EXPECT_EQ(room->gen->enablerSegGroups.size(), 13u);
  // Keys, pickups, hint items, powerups and powerup cases.
  EXPECT_EQ(room->gen->pickupSegGroups.size(), 5u);
  EXPECT_EQ(room->gen->putSegGroups.size(), 2u);  // the door, the tutorial's book gap
  // The search by object name and the search by pname must end at the same segment object, not
  // merely at equal ones.
  EXPECT_EQ(room->DEBUG_getSegWithName("Clue#segSmall"), room->getSegWithPName(PName{"Clue"}));
}

TEST(RoomGeneration, SeedsAndDraws) {
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);

  // Seed 0 is an ordinary seed.
  matchParams(0);
  ASSERT_TRUE(room->initGen());
  EXPECT_EQ(room->seed, 0);
  // The twin is a second source with the same seed. It has to make the same draws in the same
  // order as the room, so an extra draw added to initGen or to either call below would put the two
  // out of step.
  CorvelUtils::Srand twin;
  CorvelUtils::Srand::init(twin, 0);
  EXPECT_EQ(room->randomRange(0, 100), CorvelUtils::Srand::next(twin, 0, 100));
  std::vector<int> pool = Room::createArrayIndices(4);
  const int picked = room->nextRandomIndex(pool);
  // The draw from 0 up to but not including 4 is a position in the pool; the value there is
  // returned and taken out, which leaves 3 entries. On a fresh pool position and value are equal.
  EXPECT_EQ(picked, std::vector<int>({0, 1, 2, 3})[static_cast<std::size_t>(CorvelUtils::Srand::next(twin, 0, 4))]);
  EXPECT_EQ(pool.size(), 3u);

  // -1 takes the clock in a debug room ...
  Room::roomParams.roomGenProcedure = RoomGenProcedure::ScriptableTesting;
  Room::roomParams.seed = -1;
  // The clock is fixed at a value wider than 32 bits, so the cut to the seed's width shows. With a
  // local offset of zero the low half 0x9ABCDEF0 becomes the seed -1698898192; a negative seed is
  // valid here.
  engine::Time::setUtcNowTicks(0x1234'5678'9ABC'DEF0);
  ASSERT_TRUE(room->initGen());
  EXPECT_EQ(room->seed, static_cast<std::int32_t>(static_cast<std::uint32_t>(engine::Time::localNowTicks())));

  // ... and is refused in a match, which then has no context to draw from.
  matchParams(-1);
  testing_support::LogCapture log;
  // The room still held a context from the debug run above. A refused seed must clear it as well
  // as return false, or later draws would quietly continue from the old seed.
  EXPECT_FALSE(room->initGen());
  EXPECT_EQ(room->gen, nullptr);
  EXPECT_TRUE(log.contains("seed -1", engine::LogLevel::Error));
  // Without a context a draw logs an error and gives the lower bound, here 3.
  EXPECT_EQ(room->randomRange(3, 9), 3);
  EXPECT_TRUE(log.contains("no room is being built", engine::LogLevel::Error));
}

TEST(RoomGeneration, RoomSizeByDifficultyAndTheme) {
  std::vector<engine::GameObject*> roots;
  Room* room = nullptr;
  engine::buildTree("Room", [&](engine::GameObject& object) {
    room = object.addComponent<Room>();
    for (int i = 0; i < 3; ++i) {
      RoomData size;
      // Each size gets its own child object, because choosing a size is visible only as one root
      // being active and the others not.
      size.rootTransform = engine::GameObject::create("Size" + std::to_string(i), object.transform());
      room->roomCollection.rooms.push_back(size);
    }
  });
  struct Case {
    const char* theme;
    int sizes;
    int difficulty;
    int index;
  };
  // With three sizes, DetectiveOffice gives index 0 at difficulty 3, index 1 at 4 and 6, and index
  // 2 at 7, while the other two themes already start at index 1. With one size the index is 0
  // whatever the theme or difficulty. The rows with one size must stay last: growing the list
  // again would add entries without a root transform.
  const Case cases[] = {
      {"DetectiveOffice", 3, 3, 0}, {"DetectiveOffice", 3, 4, 1}, {"DetectiveOffice", 3, 6, 1},
      {"DetectiveOffice", 3, 7, 2}, {"PirateShip", 3, 1, 1},      {"WesternSaloon", 3, 1, 1},
      {"PirateShip", 3, 8, 2},      {"DetectiveOffice", 1, 9, 0}, {"PirateShip", 1, 1, 0},
  };
  for (const Case& c : cases) {
    room->roomCollection.theme = c.theme;
    room->roomCollection.rooms.resize(static_cast<std::size_t>(c.sizes));
    matchParams(5, c.difficulty);
    // The same room is initialised for each row, so initGen has to switch a root back on that an
    // earlier row switched off, as when index 1 follows index 0.
    ASSERT_TRUE(room->initGen()) << c.theme;
    EXPECT_EQ(room->roomDataIndex, c.index) << c.theme << " " << c.difficulty;
    for (int i = 0; i < c.sizes; ++i) {
      EXPECT_EQ(room->roomCollection.rooms[static_cast<std::size_t>(i)].rootTransform->activeSelf(), i == c.index);
    }
  }
}

TEST(RoomGeneration, OwnedPowerupsInTheMapsOrder) {
  // A level of 0 means not owned, so Freeze drops out; the others keep the order in which they
  // were inserted, not an order by id or level.
  engine::OrderedMap<PID, int> levels{{PowerupIds::Squid, 2}, {PowerupIds::Freeze, 0}, {PowerupIds::Bugs, 1}};
  EXPECT_EQ(Room::ownedPowerupsFromLevel(levels), (std::vector<PID>{PowerupIds::Squid, PowerupIds::Bugs}));
}

// A tree names a template by its pname: two templates sharing one would build another room than
// the generator placed, so the theme with such a pair generates nothing.
TEST(RoomGeneration, TwoTemplatesSharingAPnameGenerateNoTree) {
  GenerationRequest request;
  request.difficulty = 2;
  request.seed = 101;
  Room* room = loadTheme();
  ASSERT_NE(room, nullptr);
  // The untouched theme gives a tree for this request, so the failure below can only come from the
  // changed pname.
  EXPECT_TRUE(runRoomGeneration(*room, request).tree);

  // The scene is loaded again so that the second run does not start from a room the first run has
  // already worked on.
  room = loadTheme();
  ASSERT_NE(room, nullptr);
  // Entries 0 and 1 are Wall3 and Wall2, so both now answer to Wall3. The log names the two
  // objects, while the returned error names only the stage that stopped.
  room->roomCollection.segs[1]->pname = room->roomCollection.segs[0]->pname;
  testing_support::LogCapture log;
  const GeneratedRoom generated = runRoomGeneration(*room, request);
  EXPECT_FALSE(generated.tree);
  EXPECT_EQ(generated.error, "the generator gave no tree: its inputs stage gave up");
  EXPECT_TRUE(log.contains("Room.generateRoomTree: the templates Wall3#roomseg and Wall2#roomseg share the pname Wall3",
                           engine::LogLevel::Error));
}
