// Path groups on the path fixture: the merge rules as a table of groups and new paths (what is
// merged, the group's paths after it, `dirty`), the nested segment's draws under a script, and
// the node objects that groups holding one path share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/room.h"
#include "tests/generator/path_bench.h"
#include "tests/support/random_range_script.h"

namespace {

using testing_support::ScriptedRandomRange;
using Steps = std::vector<std::string>;

struct GroupPath {
  Steps steps;
  bool mainPath = false;
};

struct MergeCase {
  const char* name;
  std::vector<GroupPath> group;
  Steps path;
  bool overlapMustBeEnabler;
  int enablerIndex;
  bool isTutorial;
  bool merged;
  bool dirty;
  const char* added;  // the text of the group's new last path, "" when refused
  int behindEnabler;
};

std::shared_ptr<SegmentPath> pathFrom(const PathBench& b, const Steps& steps, bool mainPath = false) {
  auto p = b.path({}, mainPath);
  for (const std::string& step : steps) p->add(b.path({step})->path.front());
  return p;
}

const MergeCase kMergeCases[] = {
    {"MeetingInTheRoomSegmentThroughAnotherSlot", {{{"Drawer", "Desk@DrawerA"}}}, {"Tray", "Desk@DrawerB"},
     false, -1, false, true, true, "Tray > Desk@DrawerB", -1},
    // The same slot: the new path moves to its other slot, in a copy.
    {"TheSameSlotMovesToAFreeOtherSlot", {{{"Drawer", "Desk@DrawerA"}}}, {"Tray", "Desk@DrawerA+DrawerB"},
     false, -1, false, true, true, "Tray > Desk@DrawerB", -1},
    {"TheSameSlotWithItsOtherSlotTaken", {{{"Drawer", "Desk@DrawerA"}}, {{"Tray", "Desk@DrawerB"}}},
     {"TableDrawer", "Desk@DrawerA+DrawerB"}, false, -1, false, false, false, "", 0},
    {"TheSamePathAgainWithAFreeSlotInItsFirstHost", {{{"Tray", "Desk@DrawerA+DrawerB"}}},
     {"Tray", "Desk@DrawerA+DrawerB"}, false, -1, false, true, true, "Tray > Desk@DrawerB", -1},
    {"APathOfOneNodeNeverTwice", {{{"Poster"}}}, {"Poster"}, false, -1, false, false, false, "", 0},
    // The new path sits in the drawer the group's path starts in; then it must follow that path.
    {"ANewPathInsideAnExistingStart", {{{"Drawer", "Desk@DrawerA"}}}, {"CoinBox", "Drawer@Inside", "Desk@DrawerA"},
     false, -1, false, true, true, "CoinBox > Drawer@Inside > Desk@DrawerA", -1},
    {"ANewPathThatDivergesAfterMeeting", {{{"Drawer", "Desk@DrawerA"}}}, {"CoinBox", "Drawer@Inside", "Desk@DrawerB"},
     false, -1, false, false, false, "", 0},
    {"AnotherRoomSegmentGroup", {{{"Drawer", "Desk@DrawerA"}}}, {"GemBox", "Chest@Inside"}, false, -1, false, false,
     false, "", 0},
    // Behind an enabler: the main path's Lid opens the chest's Inside.
    {"BehindTheMainPathsEnabler", {{{"LidLock", "Chest@Lid"}, true}}, {"GemBox", "Chest@Inside"}, true, -1, false,
     true, true, "GemBox > Chest@Inside", 0},
    {"BehindAnEnablerThatOpensNothing", {{{"ClampLock", "Chest@Clamp"}, true}}, {"GemBox", "Chest@Inside"}, true, -1,
     false, false, false, "", 0},
    {"APickupThatStartsOnTheMainPath", {{{"LidLock", "Chest@Lid"}, true}}, {"Chest"}, true, -1, false, false, false,
     "", 0},
    {"AMainPathThatStartsInTheMeetingGroup", {{{"Chest"}, true}}, {"GemBox", "Chest@Inside"}, true, -1, false, false,
     false, "", 0},
    // Two main paths: without an index both are tested (the Clamp opens nothing), with one only it.
    {"EveryMainPathIsTestedWithoutAnIndex",
     {{{"LidLock", "Chest@Lid"}, true}, {{"ClampLock", "Chest@Clamp"}, true}}, {"GemBox", "Chest@Inside"}, true, -1,
     false, false, false, "", 0},
    {"OnlyTheIndexedMainPathIsTested", {{{"ClampLock", "Chest@Clamp"}, true}, {{"LidLock", "Chest@Lid"}, true}},
     {"GemBox", "Chest@Inside"}, true, 1, false, true, true, "GemBox > Chest@Inside", 1},
    {"TheIndexedMainPathOpensNothing", {{{"LidLock", "Chest@Lid"}, true}, {{"ClampLock", "Chest@Clamp"}, true}},
     {"GemBox", "Chest@Inside"}, true, 1, false, false, false, "", 0},
    // A main path without the enabler request is only met, not tested.
    {"AMainPathWithoutTheEnablerRequest", {{{"ClampLock", "Chest@Clamp"}, true}}, {"GemBox", "Chest@Inside"}, false,
     -1, false, true, true, "GemBox > Chest@Inside", -1},
    // Below a main path's meeting point the new path must be direct when no nesting is allowed.
    {"AnIndirectPathBelowAMainPath", {{{"DoorLock", "Cabinet@Door"}, true}}, {"GemBox", "Casket@In", "Crate@Hold", "Cabinet@Shelf"},
     true, -1, false, false, false, "", 0},
    // The tutorial refuses a shared slot at once, and slots in different camera areas.
    {"TheTutorialsSharedSlot", {{{"Drawer", "Desk@DrawerA"}}}, {"Tray", "Desk@DrawerA+DrawerB"}, false, -1, true,
     false, false, "", 0},
    {"TheTutorialsCameraAreas", {{{"Drawer", "Desk@DrawerA"}}}, {"Tray", "Desk@DrawerB"}, false, -1, true, false,
     false, "", 0},
    {"TheTutorialsOneCameraArea", {{{"Drawer", "Desk@DrawerA"}}}, {"Tray", "Desk@Top"}, false, -1, true, true, true,
     "Tray > Desk@Top", -1},
    // A path that starts in the meeting group has no slot there: no camera area, no segment.
    {"TheTutorialsMeetingWithoutASlot", {{{"Drawer", "Desk@DrawerA"}}}, {"CoinBox", "Drawer@Inside", "Desk@DrawerA"},
     false, -1, true, false, false, "", 0},
    // Behind the chest's Lid, a casket that the group's other path holds in its Bolt slot: the
    // casket starts there, so it has no slot to compare with the enabler's segment: refused.
    {"BehindAnEnablerStartingInAnotherPathsGroup",
     {{{"LidLock", "Chest@Lid"}, true}, {{"BoltA", "Casket@Bolt", "Chest@Inside"}}}, {"Casket", "Chest@Inside"}, true,
     -1, false, false, false, "", 0},
    {"StartingInAnotherPathsGroupWithoutTheEnablerRequest",
     {{{"LidLock", "Chest@Lid"}, true}, {{"BoltA", "Casket@Bolt", "Chest@Inside"}}}, {"Casket", "Chest@Inside"}, false,
     -1, false, true, true, "Casket > Chest@Inside", -1},
    // A slot replaced for the first path stays used when a later path refuses the merge.
    {"ARefusalAfterAReplacementIsDirty",
     {{{"Drawer", "Desk@DrawerA"}, true}, {{"CoinBox", "Tray@Inside", "Desk@Top"}}}, {"Tray", "Desk@DrawerA+DrawerB"},
     false, -1, false, false, true, "", 0},
    {"ARefusalBeforeAnyChangeIsClean", {{{"CoinBox", "Tray@Inside", "Desk@Top"}}}, {"Tray", "Desk@DrawerA+DrawerB"},
     false, -1, false, false, false, "", 0},
};

void PrintTo(const MergeCase& m, std::ostream* out) { *out << m.name; }

class PathMergeCase : public testing::TestWithParam<MergeCase> {};

TEST_P(PathMergeCase, MergesOrRefuses) {
  const MergeCase& m = GetParam();
  PathBench b;
  // DrawerB looks through a camera area of its own; DrawerA and Top through none.
  b.slot("Desk", "DrawerB")->gameObject()->addComponent<SegCamArea>();
  b.init();
  SegmentPathsGroup group;
  for (const GroupPath& g : m.group) {
    group.paths.push_back(pathFrom(b, g.steps, g.mainPath));
    group.generatingIds.emplace_back(PID("Old"), -1);
    group.behindEnabler.push_back(-1);
  }
  const std::shared_ptr<SegmentPath> path = pathFrom(b, m.path);
  const std::string before = pathText(*path);
  ScriptedRandomRange draws;  // nothing is drawn without nesting
  bool dirty = false;
  EXPECT_EQ(tryToMergePathIntoGroup(*b.room, draws.binding(), group, path, {PID("New"), 3}, m.overlapMustBeEnabler,
                                    m.enablerIndex, nullptr, m.isTutorial, dirty),
            m.merged);
  EXPECT_EQ(dirty, m.dirty);
  EXPECT_EQ(pathText(*path), before);  // a replacement changes a copy, never the path itself
  if (!m.merged) {
    EXPECT_EQ(group.paths.size(), m.group.size());
    return;
  }
  ASSERT_EQ(group.paths.size(), m.group.size() + 1);
  EXPECT_EQ(pathText(*group.paths.back()), m.added);
  EXPECT_EQ(group.paths.back() == path, pathText(*path) == m.added);
  EXPECT_EQ(group.generatingIds.back(), GeneratingId(PID("New"), 3));
  EXPECT_EQ(group.behindEnabler.back(), m.behindEnabler);
  for (const auto& node : group.paths.back()->path) {
    if (node->childSlot) {
      EXPECT_TRUE(group.usedSlots.contains(node->childSlot.get()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixture, PathMergeCase, testing::ValuesIn(kMergeCases),
                         [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST(PathMerge, ASlotReplacedForARefusedMergeStaysUsed) {
  PathBench b;
  b.init();
  SegmentPathsGroup group;
  group.paths = {pathFrom(b, {"Drawer", "Desk@DrawerA"}, true), pathFrom(b, {"CoinBox", "Tray@Inside", "Desk@Top"})};
  group.generatingIds = {{PID("A"), -1}, {PID("B"), -1}};
  group.behindEnabler = {-1, -1};
  ScriptedRandomRange draws;
  bool dirty = false;
  EXPECT_FALSE(tryToMergePathIntoGroup(*b.room, draws.binding(), group, pathFrom(b, {"Tray", "Desk@DrawerA+DrawerB"}),
                                       {PID("C"), -1}, false, -1, nullptr, false, dirty));
  EXPECT_TRUE(dirty);
  EXPECT_TRUE(group.usedSlots.contains(b.slot("Desk", "DrawerB")));
  EXPECT_EQ(group.usedSlots.size(), 4u);  // DrawerA, Tray's Inside, Top, then DrawerB
}

// The cabinet's main path and a gem below it: the casket's Bolt and the crate's Pin block the
// way to the meeting point, so one of them must take a nested segment.
struct NestBench {
  PathBench b;
  SegmentPathsGroup group;
  std::shared_ptr<SegmentPath> gem;
  ScriptedRandomRange draws;

  NestBench() {
    b.init();
    group.paths = {pathFrom(b, {"DoorLock", "Cabinet@Door"}, true)};
    group.generatingIds = {{PID("DoorLock"), 2}};
    group.behindEnabler = {-1};
    gem = pathFrom(b, {"GemBox", "Casket@In", "Crate@Hold", "Cabinet@Shelf"});
  }
  bool merge(SegmentPathsGroup& into, const std::unordered_set<const Segment*>& allowed, bool& dirty) {
    return tryToMergePathIntoGroup(*b.room, draws.binding(), into, gem, {PID("Gem"), -1}, true, -1, &allowed, false,
                                   dirty);
  }
  const Segment* seg(const char* name) const { return b.segs.at(name); }
};

TEST(PathMerge, TheNestedSegmentIsDrawnAtTheFirstNodeThatTakesOne) {
  {
    NestBench n;  // the Bolt's three segments shuffled to BoltC, BoltB, BoltA: the first allowed is BoltC
    n.draws.expect(0, 1, 0).expect(0, 2, 0).expect(0, 3, 0);
    bool dirty = false;
    EXPECT_TRUE(n.merge(n.group, {n.seg("BoltC"), n.seg("BoltB"), n.seg("PinA")}, dirty));
    EXPECT_EQ(pathText(*n.gem), "GemBox > Casket@In{BoltC in Bolt} > Crate@Hold > Cabinet@Shelf");
    EXPECT_EQ(n.group.behindEnabler.back(), 0);
  }
  {
    NestBench n;  // no Bolt segment allowed: the crate's Pin takes PinA, after one draw of its own
    n.draws.expect(0, 1, 0).expect(0, 2, 1).expect(0, 3, 2).expect(0, 1, 0);
    bool dirty = false;
    EXPECT_TRUE(n.merge(n.group, {n.seg("PinA")}, dirty));
    EXPECT_EQ(pathText(*n.gem), "GemBox > Casket@In > Crate@Hold{PinA in Pin} > Cabinet@Shelf");
  }
  {
    NestBench n;  // nothing allowed fits: every fitting segment drawn, then the merge is refused
    n.draws.expect(0, 1, 0).expect(0, 2, 1).expect(0, 3, 2).expect(0, 1, 0);
    bool dirty = true;
    EXPECT_FALSE(n.merge(n.group, {n.seg("LidLock")}, dirty));
    EXPECT_FALSE(dirty);
    EXPECT_EQ(pathText(*n.gem), "GemBox > Casket@In > Crate@Hold > Cabinet@Shelf");
  }
}

TEST(PathMerge, APathWithoutABlockingSlotIsRefusedWhenNestingIsAsked) {
  PathBench b;
  b.init();
  SegmentPathsGroup group;
  group.paths = {pathFrom(b, {"LidLock", "Chest@Lid"}, true)};
  group.generatingIds = {{PID("LidLock"), 1}};
  group.behindEnabler = {-1};
  ScriptedRandomRange draws;
  const std::unordered_set<const Segment*> allowed{b.segs.at("BoltA")};
  bool dirty = false;
  EXPECT_FALSE(tryToMergePathIntoGroup(*b.room, draws.binding(), group, pathFrom(b, {"GemBox", "Chest@Inside"}),
                                       {PID("Gem"), -1}, true, -1, &allowed, false, dirty));
}

TEST(PathMerge, ANestedSegmentOnASharedNodeIsSeenByEveryGroupOfThePath) {
  NestBench n;
  SegmentPathsGroup other = groupCopy(n.group, 1);
  other.paths.push_back(n.gem);  // a second group that already holds the same path
  n.draws.expect(0, 1, 0).expect(0, 2, 0).expect(0, 3, 0);
  bool dirty = false;
  EXPECT_TRUE(n.merge(n.group, {n.seg("BoltA")}, dirty));
  EXPECT_EQ(pathText(*other.paths.back()), "GemBox > Casket@In{BoltA in Bolt} > Crate@Hold > Cabinet@Shelf");
  EXPECT_EQ(other.paths.size(), 2u);
  EXPECT_EQ(n.group.paths.size(), 2u);
}

TEST(PathMerge, ACopyForASlotReplacementKeepsTheNestedSegment) {
  // The main path takes the cabinet's Shelf, which here opens the Door: the gem path, on the
  // Shelf too, moves to the Door in a copy, after its casket took a nested Bolt. The copy keeps
  // it, so the nested segment is placed with the path the group holds.
  PathBench b;
  b.init();
  b.opens("Cabinet", "Shelf", "Door");
  SegmentPathsGroup group;
  group.paths = {pathFrom(b, {"DoorLock", "Cabinet@Shelf"}, true)};
  group.generatingIds = {{PID("DoorLock"), 1}};
  group.behindEnabler = {-1};
  const auto gem = pathFrom(b, {"GemBox", "Casket@In", "Crate@Hold", "Cabinet@Shelf+Door"});
  ScriptedRandomRange draws;
  draws.expect(0, 1, 0).expect(0, 2, 1).expect(0, 3, 2);
  const std::unordered_set<const Segment*> allowed{b.segs.at("BoltA")};
  bool dirty = false;
  ASSERT_TRUE(tryToMergePathIntoGroup(*b.room, draws.binding(), group, gem, {PID("Gem"), -1}, true, -1, &allowed,
                                      false, dirty));
  EXPECT_EQ(pathText(*group.paths.back()), "GemBox > Casket@In{BoltA in Bolt} > Crate@Hold > Cabinet@Door");
  EXPECT_EQ(pathText(*gem), "GemBox > Casket@In{BoltA in Bolt} > Crate@Hold > Cabinet@Shelf+Door");
  EXPECT_NE(group.paths.back(), gem);
}

}  // namespace
