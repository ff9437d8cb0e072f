// The segment paths of the path fixture's content under scripted shuffles (each draw's range
// asserted): chains from each id's segments up to room segments, depth first, and the direct ones
// among them; then the whole tables for two seeds against goldens.
#include <gtest/gtest.h>

#include <string>

#include "match/room.h"
#include "tests/generator/path_bench.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_script.h"

namespace {

using testing_support::ScriptedRandomRange;

// The shuffle that keeps a list of `count` in its order: draw i answers i.
void keepSlotOrder(ScriptedRandomRange& draws, int count) {
  for (int i = 0; i < count; ++i) draws.expect(0, i + 1, i);
}

// The five slots that fit "Small", in pool order: Desk.Top, DeskTwin.TwinTop, Drawer.Inside,
// Tray.Inside, TableDrawer.Inside; kept in order, the search takes TableDrawer first, Desk last.
// Then one draw for Table's slot and two for each drawer's Desk slots.
void smallChains(ScriptedRandomRange& draws, bool swapDrawerSlots) {
  keepSlotOrder(draws, 5);
  keepSlotOrder(draws, 1);
  keepSlotOrder(draws, 2);  // Tray into Desk
  draws.expect(0, 1, 0).expect(0, 2, swapDrawerSlots ? 0 : 1);  // Drawer into Desk
}

struct PathCase {
  const char* name;
  const char* id;
  bool isTutorial;
  bool powerboxListed;
  void (*script)(ScriptedRandomRange&);
  const char* all;     // the id's entry of its full table
  const char* direct;  // and of the direct one
};

const char kSmallAll[] =
    "Coin: CoinBox > TableDrawer@Inside > Table@Drawer2Slot | CoinBox > Tray@Inside > Desk@DrawerA+DrawerB | "
    "CoinBox > Drawer@Inside > Desk@DrawerB+DrawerA | CoinBox > Desk@Top";
// The battery in its powerbox, in every slot that takes the box.
const char kBatteryInBoxes[] =
    "Battery: Battery > Powerbox@Socket > TableDrawer@Inside > Table@Drawer2Slot | "
    "Battery > Powerbox@Socket > Tray@Inside > Desk@DrawerA+DrawerB | "
    "Battery > Powerbox@Socket > Drawer@Inside > Desk@DrawerA+DrawerB | Battery > Powerbox@Socket > Desk@Top";

const PathCase kPathCases[] = {
    // A room segment that carries the content is a path of one node, without a draw.
    {"ContentInARoomSegment", "Mural", false, true, [](ScriptedRandomRange&) {}, "Mural: Poster", "Mural: Poster"},
    // Two segments of CoinBox start one path; DeskTwin's slot is drawn but never followed; the
    // drawer's two Desk slots give one step whose first slot in the shuffle is its child slot.
    {"StartsOfOneGroupAndAHostsOtherSlots", "Coin", false, true, [](ScriptedRandomRange& d) { smallChains(d, true); },
     kSmallAll, kSmallAll},
    // Only the tutorial's Book keeps the chains through a TableDrawer2 slot.
    {"TheTutorialsBookPassesTheTableDrawer", "Book", true, true, [](ScriptedRandomRange& d) { smallChains(d, false); },
     "Book: BookBox > TableDrawer@Inside > Table@Drawer2Slot", "Book: BookBox > TableDrawer@Inside > Table@Drawer2Slot"},
    {"TheBookOutsideTheTutorialIsFree", "Book", false, true, [](ScriptedRandomRange& d) { smallChains(d, false); },
     "Book: BookBox > TableDrawer@Inside > Table@Drawer2Slot | BookBox > Tray@Inside > Desk@DrawerA+DrawerB | "
     "BookBox > Drawer@Inside > Desk@DrawerA+DrawerB | BookBox > Desk@Top",
     "Book: BookBox > TableDrawer@Inside > Table@Drawer2Slot | BookBox > Tray@Inside > Desk@DrawerA+DrawerB | "
     "BookBox > Drawer@Inside > Desk@DrawerA+DrawerB | BookBox > Desk@Top"},
    {"OtherIdsOfTheTutorialAreFree", "Coin", true, true, [](ScriptedRandomRange& d) { smallChains(d, true); },
     kSmallAll, kSmallAll},
    // The powerbox's Latch opens its Socket, yet a powerbox never makes a path indirect; listed
    // as an ordinary segment, it does.
    {"APowerboxNeverGuardsAPath", "Battery", false, true,
     [](ScriptedRandomRange& d) {
       keepSlotOrder(d, 1);
       smallChains(d, false);
     },
     kBatteryInBoxes, kBatteryInBoxes},
    {"AnUnlistedBoxGuardsItsSlot", "Battery", false, false,
     [](ScriptedRandomRange& d) {
       keepSlotOrder(d, 1);
       smallChains(d, false);
     },
     kBatteryInBoxes,
     "Battery:"},
    // The chest's Lid is an animation enabler: its path stays direct with the flag. The casket's
    // Clasp sets the flag too before its Bolt (and the cabinet's Door) make the path indirect.
    {"AnAnimationEnablerKeepsAPathDirect", "Gem", false, true,
     [](ScriptedRandomRange& d) {
       keepSlotOrder(d, 2);
       keepSlotOrder(d, 1);
       keepSlotOrder(d, 1);
     },
     "Gem: GemBox > Casket@In > Crate@Hold > Cabinet@Shelf ! | GemBox > Chest@Inside !", "Gem: GemBox > Chest@Inside !"},
    // A segment whose id no slot fits ends its only path: the id is a key with no paths.
    {"ADeadEndGivesAnEmptyList", "Feather", false, true, [](ScriptedRandomRange&) {}, "Feather:", "Feather:"},
};

void PrintTo(const PathCase& p, std::ostream* out) { *out << p.name; }

class SegmentPathCase : public testing::TestWithParam<PathCase> {};

TEST_P(SegmentPathCase, PathsAndDirectPathsOfTheId) {
  const PathCase& p = GetParam();
  PathBench b;
  if (!p.powerboxListed) b.c.powerboxSegs.clear();
  Generation& gen = b.init();
  ScriptedRandomRange draws;
  p.script(draws);
  ASSERT_TRUE(precomputePaths(*b.room, std::unordered_set<PID>{PID(p.id)}, p.isTutorial, draws.binding()));
  const bool puzzle = std::string(p.id) == "Mural";
  EXPECT_EQ(tableText(puzzle ? gen.puzzleToRoomSegmentPaths : gen.pickupToRoomSegmentPaths), p.all);
  EXPECT_EQ(tableText(puzzle ? gen.directPuzzleToRoomSegmentPaths : gen.directPickupToRoomSegmentPaths), p.direct);
  EXPECT_EQ(tableText(puzzle ? gen.pickupToRoomSegmentPaths : gen.puzzleToRoomSegmentPaths), "");
  EXPECT_EQ(tableText(gen.putToRoomSegmentPaths), "");
  // The direct lists hold the full lists' own path objects.
  const auto& all = (puzzle ? gen.puzzleToRoomSegmentPaths : gen.pickupToRoomSegmentPaths).at(PID(p.id));
  for (const auto& path : (puzzle ? gen.directPuzzleToRoomSegmentPaths : gen.directPickupToRoomSegmentPaths).at(PID(p.id))) {
    EXPECT_NE(std::find(all.begin(), all.end(), path), all.end());
  }
}

INSTANTIATE_TEST_SUITE_P(Fixture, SegmentPathCase, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(SegmentPaths, ExtendedPathsShareTheirCommonNodes) {
  PathBench b;
  Generation& gen = b.init();
  ScriptedRandomRange draws;
  smallChains(draws, false);
  ASSERT_TRUE(precomputePaths(*b.room, std::unordered_set<PID>{PID("Coin")}, false, draws.binding()));
  const auto& paths = gen.pickupToRoomSegmentPaths.at(PID("Coin"));
  ASSERT_EQ(paths.size(), 4u);
  for (const auto& path : paths) EXPECT_EQ((*path)[0], (*paths[0])[0]);
  EXPECT_NE((*paths[1])[1], (*paths[2])[1]);  // Tray's step and Drawer's are paths of their own
}

TEST(SegmentPaths, AnEmptyFilterSearchesNothingAndAnAbsentOneEverything) {
  PathBench b;
  Generation& gen = b.init();
  {
    ScriptedRandomRange none;
    ASSERT_TRUE(precomputePaths(*b.room, std::unordered_set<PID>{}, false, none.binding()));
    for (const auto* table : {&gen.puzzleToRoomSegmentPaths, &gen.putToRoomSegmentPaths, &gen.pickupToRoomSegmentPaths,
                              &gen.directPuzzleToRoomSegmentPaths, &gen.directPutToRoomSegmentPaths,
                              &gen.directPickupToRoomSegmentPaths}) {
      EXPECT_TRUE(table->empty());
    }
  }
  testing_support::RecordingRandomRange draws(1);
  ASSERT_TRUE(precomputePaths(*b.room, std::nullopt, false, draws.binding()));
  std::string keys;
  for (const auto* table : {&gen.puzzleToRoomSegmentPaths, &gen.putToRoomSegmentPaths, &gen.pickupToRoomSegmentPaths}) {
    for (const auto& [id, paths] : *table) keys += id.value() + " ";
    keys += "/ ";
  }
  // Nothing puts the Book; the heap's pickup comes before Mural's parts, then the powerups.
  EXPECT_EQ(keys, "Mural / / Book Gem Coin Battery Feather / ");
}

TEST(SegmentPaths, BrokenCollectionDataEndsTheRunWithAnError) {
  {
    PathBench b;  // Gem both a part of Mural's heap and a powerup
    b.c.itemsIds.powerups.push_back(PID("Gem"));
    b.init();
    testing_support::LogCapture log;
    EXPECT_FALSE(b.room->precomputePaths(std::nullopt, false));
    EXPECT_TRUE(log.contains("the id Gem has paths already", engine::LogLevel::Error));
  }
  {
    PathBench b;  // LoopA fits LoopB's slot and LoopB LoopA's
    b.pickup(b.seg("LoopA", "LoopA", PID("LoopA"), {{"Out", "LoopB"}}), "Loop");
    b.seg("LoopB", "LoopB", PID("LoopB"), {{"Out", "LoopA"}});
    b.c.itemsIds.powerups.push_back(PID("Loop"));
    b.init();
    testing_support::LogCapture log;
    EXPECT_FALSE(b.room->precomputePaths(std::nullopt, false));
    EXPECT_TRUE(log.contains("the group LoopA is already on the path", engine::LogLevel::Error));
  }
}

TEST(SegmentPaths, PickupHoldersListEachPickupOncePerFittingSlot) {
  PathBench b;
  b.init();
  std::string text;
  for (const auto& [holder, pickups] : b.room->getAllPickupHolderSegments()) {
    text += holder->gameObject()->name() + ":";
    for (const auto& seg : pickups) text += " " + seg->gameObject()->name();
    text += "; ";
  }
  EXPECT_EQ(text,
            "Desk: CoinBoxA CoinBoxB BookBox; DeskTwin: CoinBoxA CoinBoxB BookBox; Drawer: CoinBoxA CoinBoxB BookBox; "
            "Tray: CoinBoxA CoinBoxB BookBox; TableDrawer: CoinBoxA CoinBoxB BookBox; Powerbox: Battery; "
            "Chest: GemBox; Casket: GemBox; ");
}

// The six tables of a whole search (full, then direct: puzzle, put, pickup) and its draws,
// for two seeds.
struct PathGolden {
  int seed;
  const char* tables;
  std::size_t draws;
  std::uint64_t digest;
};

void PrintTo(const PathGolden& p, std::ostream* out) { *out << "seed " << p.seed; }

class SegmentPathGolden : public testing::TestWithParam<PathGolden> {};

TEST_P(SegmentPathGolden, TablesAndDrawsOfTheWholeSearch) {
  PathBench b;
  b.init(GetParam().seed);
  std::vector<testing_support::Draw> draws;
  b.room->drawObserver = [&draws](int min, int max, int result) { draws.push_back({min, max, result}); };
  ASSERT_TRUE(b.room->precomputePaths(std::nullopt, false));
  const Generation& gen = *b.room->gen;
  std::string text;
  for (const auto* table : {&gen.puzzleToRoomSegmentPaths, &gen.putToRoomSegmentPaths, &gen.pickupToRoomSegmentPaths,
                            &gen.directPuzzleToRoomSegmentPaths, &gen.directPutToRoomSegmentPaths,
                            &gen.directPickupToRoomSegmentPaths}) {
    text += tableText(*table) + "\n";
  }
  EXPECT_EQ(text, GetParam().tables);
  EXPECT_EQ(draws.size(), GetParam().draws);
  EXPECT_EQ(testing_support::digest(draws), GetParam().digest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SegmentPathGolden,
                         testing::Values(
    PathGolden{1,
     "Mural: Poster\n"
     "\n"
     "Book: BookBox > Tray@Inside > Desk@DrawerB+DrawerA | BookBox > TableDrawer@Inside > Table@Drawer2Slot | BookBox > Desk@Top | BookBox > Drawer@Inside > Desk@DrawerA+DrawerB; "
     "Gem: GemBox > Chest@Inside ! | GemBox > Casket@In > Crate@Hold > Cabinet@Shelf !; "
     "Coin: CoinBox > Desk@Top | CoinBox > TableDrawer@Inside > Table@Drawer2Slot | CoinBox > Tray@Inside > Desk@DrawerB+DrawerA | CoinBox > Drawer@Inside > Desk@DrawerB+DrawerA; "
     "Battery: Battery > Powerbox@Socket > TableDrawer@Inside > Table@Drawer2Slot | Battery > Powerbox@Socket > Tray@Inside > Desk@DrawerA+DrawerB | Battery > Powerbox@Socket > Desk@Top | Battery > Powerbox@Socket > Drawer@Inside > Desk@DrawerA+DrawerB; "
     "Feather:\n"
     "Mural: Poster\n"
     "\n"
     "Book: BookBox > Tray@Inside > Desk@DrawerB+DrawerA | BookBox > TableDrawer@Inside > Table@Drawer2Slot | BookBox > Desk@Top | BookBox > Drawer@Inside > Desk@DrawerA+DrawerB; "
     "Gem: GemBox > Chest@Inside !; "
     "Coin: CoinBox > Desk@Top | CoinBox > TableDrawer@Inside > Table@Drawer2Slot | CoinBox > Tray@Inside > Desk@DrawerB+DrawerA | CoinBox > Drawer@Inside > Desk@DrawerB+DrawerA; "
     "Battery: Battery > Powerbox@Socket > TableDrawer@Inside > Table@Drawer2Slot | Battery > Powerbox@Socket > Tray@Inside > Desk@DrawerA+DrawerB | Battery > Powerbox@Socket > Desk@Top | Battery > Powerbox@Socket > Drawer@Inside > Desk@DrawerA+DrawerB; "
     "Feather:\n",
               35, 16699235865999766193ull},
    PathGolden{20261229,
     "Mural: Poster\n"
     "\n"
     "Book: BookBox > Desk@Top | BookBox > Tray@Inside > Desk@DrawerB+DrawerA | BookBox > Drawer@Inside > Desk@DrawerB+DrawerA | BookBox > TableDrawer@Inside > Table@Drawer2Slot; "
     "Gem: GemBox > Casket@In > Crate@Hold > Cabinet@Shelf ! | GemBox > Chest@Inside !; "
     "Coin: CoinBox > TableDrawer@Inside > Table@Drawer2Slot | CoinBox > Desk@Top | CoinBox > Tray@Inside > Desk@DrawerA+DrawerB | CoinBox > Drawer@Inside > Desk@DrawerA+DrawerB; "
     "Battery: Battery > Powerbox@Socket > Desk@Top | Battery > Powerbox@Socket > Drawer@Inside > Desk@DrawerB+DrawerA | Battery > Powerbox@Socket > Tray@Inside > Desk@DrawerA+DrawerB | Battery > Powerbox@Socket > TableDrawer@Inside > Table@Drawer2Slot; "
     "Feather:\n"
     "Mural: Poster\n"
     "\n"
     "Book: BookBox > Desk@Top | BookBox > Tray@Inside > Desk@DrawerB+DrawerA | BookBox > Drawer@Inside > Desk@DrawerB+DrawerA | BookBox > TableDrawer@Inside > Table@Drawer2Slot; "
     "Gem: GemBox > Chest@Inside !; "
     "Coin: CoinBox > TableDrawer@Inside > Table@Drawer2Slot | CoinBox > Desk@Top | CoinBox > Tray@Inside > Desk@DrawerA+DrawerB | CoinBox > Drawer@Inside > Desk@DrawerA+DrawerB; "
     "Battery: Battery > Powerbox@Socket > Desk@Top | Battery > Powerbox@Socket > Drawer@Inside > Desk@DrawerB+DrawerA | Battery > Powerbox@Socket > Tray@Inside > Desk@DrawerA+DrawerB | Battery > Powerbox@Socket > TableDrawer@Inside > Table@Drawer2Slot; "
     "Feather:\n",
               35, 15142171833639278880ull}),
                         [](const testing::TestParamInfo<PathGolden>& info) { return std::to_string(info.param.seed); });

}  // namespace
