// The quest node builders on the generator room under scripted draws: every draw's range is
// asserted, so each case pins the builder's draw sequence for one path: the shuffle, the put
// places, the nesting, the item shares and the trimming. Broken collection data gives no list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/generator/quest_bench.h"
#include "tests/support/log_capture.h"

namespace {

RoomStats chosenPuzzles(const std::vector<const char*>& ids, int itemCount) {
  RoomStats stats;
  for (const char* id : ids) stats.puzzles.push_back(PuzzleWithDiff{PID(id), 1});
  stats.itemCount = itemCount;
  return stats;
}

// The shuffle's draws that keep the order of n puzzles.
void keepOrder(testing_support::ScriptedRandomRange& draws, int n) {
  for (int i = 0; i < n; ++i) draws.expect(0, i + 1, i);
}

std::string puzzleOrder(const RoomStats& stats) {
  std::string text;
  for (const PuzzleWithDiff& p : stats.puzzles) text += (text.empty() ? "" : " ") + p.id.value();
  return text;
}

TEST(QuestNodes, TheTutorialQuestIsTheBookPlaceAndItsPickupWithoutADraw) {
  QuestBench b;
  b.room->roomStats = chosenPuzzles({"Lock"}, 6);
  int draws = 0;
  b.room->drawObserver = [&](int, int, int) { ++draws; };
  const std::optional<QuestNodeList> nodes = b.room->createTutorialQuestNodes(b.key());
  ASSERT_TRUE(nodes);
  EXPECT_EQ(questText(*nodes), "put:BookShelf{DoorKey}@0^- powerup{BookShelf,Dream}@1^0");
  EXPECT_EQ(draws, 0);
  EXPECT_TRUE(b.room->roomStats.puzzles.empty());
  EXPECT_EQ(b.room->roomStats.itemCount, 0);
}

TEST(QuestNodes, TheRandomTestQuestDrawsAHeapAndAPuzzleAndNamesEachNodeByItsNumberInTheRun) {
  QuestBench b;
  testing_support::LogCapture log;
  const RoomStats stats = chosenPuzzles({"Lock", "Safe"}, 0);
  b.draws.expect(0, 3, 1).expect(0, 2, 1);  // Lantern, Safe
  EXPECT_EQ(questText(createRandomQuestNodes(*b.room, b.key(), stats, b.bound)),
            "pick{DoorKey}@0^- put:Lantern{}@1^- pick{Lantern}@1^1 item:Safe[GemA,GemB]{}@2^- pick{GemA}@3^3 "
            "pick{GemB}@3^3");
  for (const char* line : {"keynode: 1", "putNode: Lantern 2", "putItemPickupNode: Lantern 3", "puzzleNode: Safe 4",
                           "pickupNode 0: 5", "pickupNode 1: 6"}) {
    EXPECT_TRUE(log.contains(line)) << line;
  }
  // The key's own heap gives no put place.
  b.draws.expect(0, 3, 0).expect(0, 2, 0);
  EXPECT_EQ(questText(createRandomQuestNodes(*b.room, b.key(), stats, b.bound)), "pick{DoorKey}@0^- item:Lock{}@2^-");
}

TEST(QuestNodes, ThePutBudgetIsAFifthOfTheItemsBelowTheHeapCountAndRedrawsTakenHeapsAndTheKey) {
  struct Case {
    const char* name;
    int itemCount;
    bool onlyTheKeyHeap;
    std::vector<int> heapDraws;  // results of (0, 3)
    const char* quest;
  };
  const Case cases[] = {
      {"four items: no put place", 4, false, {}, "item:Lock{}@0^-"},
      {"five items: one", 5, false, {2}, "put:BookShelf{}@0^- item:Lock{}@0^-"},
      {"a single put heap: none", 20, true, {}, "item:Lock{}@0^-"},
      {"fifteen items: two heaps' worth, the key and a taken heap redrawn", 15, false, {0, 2, 2, 1},
       "put:BookShelf{}@0^- put:Lantern{}@0^- item:Lock{}@0^-"},
  };
  for (const Case& c : cases) {
    QuestBench b;
    if (c.onlyTheKeyHeap) b.room->roomCollection.itemsIds.put.resize(1);
    RoomStats stats = chosenPuzzles({"Lock"}, c.itemCount);
    keepOrder(b.draws, 1);
    for (int h : c.heapDraws) b.draws.expect(0, 3, h);
    b.draws.expect(0, 5, 0);  // no nesting
    EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)), c.quest) << c.name;
  }
}

TEST(QuestNodes, NestingDrawsComeOnlyWithABudgetAndAPuzzleNestedLaterEndsTheList) {
  {
    QuestBench b;  // a budget of 0: no nesting draw although Lock may hold Dial
    b.nestedPairs({{"Lock", "Dial"}});
    RoomStats stats = chosenPuzzles({"Lock", "Dial"}, 0);
    keepOrder(b.draws, 2);
    b.draws.expect(0, 5, 0);
    EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)), "item:Lock{}@0^- item:Dial{}@0^-");
  }
  {
    QuestBench b;  // Lock holds Code (drawing Code's hint there): the list ends at Code, Dial gets no node
    b.nestedPairs({{"Lock", "Code"}});
    RoomStats stats = chosenPuzzles({"Lock", "Code", "Dial"}, 0);
    keepOrder(b.draws, 3);
    b.draws.expect(0, 5, 1).expect(0, 2, 0).expect(0, 1, 0);  // budget 1; other puzzles first; Code's hint
    EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)), "item:Lock(hint:Code[Note]{}@0){}@0^-");
    EXPECT_EQ(puzzleOrder(stats), "Lock Code Dial");
  }
  {
    QuestBench b;  // Dial looks no further than Code, already nested into Lock
    b.nestedPairs({{"Lock", "Code"}, {"Dial", "Code"}});
    RoomStats stats = chosenPuzzles({"Lock", "Dial", "Code"}, 0);
    keepOrder(b.draws, 3);
    b.draws.expect(0, 5, 2).expect(0, 2, 0).expect(0, 1, 0).expect(0, 2, 0);
    EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)),
              "item:Lock(hint:Code[Note]{}@0){}@0^- item:Dial{}@0^-");
  }
}

TEST(QuestNodes, PutPlacesAndPuzzlesNestIntoEachOtherAndLeaveTheirLists) {
  {
    QuestBench b;  // BookShelf goes into Lock and is no put place of the list any more
    b.nestedPairs({{"Lock", "BookShelf"}});
    RoomStats stats = chosenPuzzles({"Lock"}, 5);
    keepOrder(b.draws, 1);
    b.draws.expect(0, 3, 2).expect(0, 5, 1);
    b.draws.expect(0, 2, 1).expect(0, 2, 1);  // put places first; the puzzle into BookShelf first (no pair)
    EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)), "item:Lock(put:BookShelf{}@0){}@0^-");
  }
  {
    QuestBench b;  // Dial goes into Lantern, then Lock takes its place: neither is a puzzle of the list
    b.nestedPairs({{"Lantern", "Dial"}, {"Lantern", "Lock"}});
    RoomStats stats = chosenPuzzles({"Dial", "Lock"}, 10);
    keepOrder(b.draws, 2);
    b.draws.expect(0, 3, 1).expect(0, 5, 2);
    b.draws.expect(0, 2, 1).expect(0, 2, 1);  // Dial: put places first, the puzzle into the place first
    b.draws.expect(0, 2, 1).expect(0, 2, 0);  // Lock: put places first, the place into the puzzle first
    EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)), "put:Lantern(item:Lock{}@0){}@0^-");
  }
}

TEST(QuestNodes, TheItemBudgetIsSharedAmongThePuzzlesThatNeedItemsAndTrimsTheirLists) {
  struct Case {
    const char* name;
    std::vector<const char*> puzzles;
    int itemCount;
    std::function<void(testing_support::ScriptedRandomRange&)> script;  // after the shuffle
    const char* quest;
  };
  const Case cases[] = {
      {"a share of one trims Safe's two gems to one", {"Safe"}, 1,
       [](auto& d) { d.expect(0, 5, 0).expect(0, 2, 0); }, "item:Safe[GemB]{}@0^-"},
      {"Safe takes a second share and leaves the open list at its two gems", {"Safe"}, 3,
       [](auto& d) { d.expect(0, 5, 0).expect(0, 1, 0); }, "item:Safe[GemA,GemB]{}@0^-"},
      // Vault's one coin is its maximum from the start, so it stays open and takes shares beyond it.
      {"a puzzle of one item never leaves the open list", {"Vault", "Safe"}, 6,
       [](auto& d) { d.expect(0, 3, 2).expect(0, 5, 0).expect(0, 2, 0).expect(0, 2, 1).expect(0, 1, 0); },
       "put:BookShelf{}@0^- item:Vault[Coin]{}@0^- item:Safe[GemA,GemB]{}@0^-"},
  };
  for (const Case& c : cases) {
    QuestBench b;
    b.room->roomCollection.puzzlesIds.reqItems.push_back(PID("Vault"));
    b.room->roomCollection.itemsIds.puzzle.push_back(ItemHeap{PID("Vault"), {PID("Coin")}});
    RoomStats stats;
    for (const char* id : c.puzzles) stats.puzzles.push_back(PuzzleWithDiff{PID(id), 4});
    stats.itemCount = c.itemCount;
    keepOrder(b.draws, static_cast<int>(c.puzzles.size()));
    c.script(b.draws);
    EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)), c.quest) << c.name;
  }
}

TEST(QuestNodes, APuzzleAfterOneThatWentIntoAPutPlaceGetsItsOwnShare) {
  QuestBench b;
  b.nestedPairs({{"Lantern", "Dial"}});
  RoomStats stats = chosenPuzzles({"Dial", "Safe"}, 5);
  keepOrder(b.draws, 2);
  b.draws.expect(0, 3, 1).expect(0, 5, 1).expect(0, 2, 1).expect(0, 2, 1);  // Dial into Lantern
  b.draws.expect(0, 1, 0);  // Safe's second share
  // Safe is first of the puzzle list; the share of list position 0 would be Dial's none.
  EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)),
            "put:Lantern(item:Dial{}@0){}@0^- item:Safe[GemA,GemB]{}@0^-");
}

TEST(QuestNodes, AnUnknownPuzzleIsLoggedWithoutANodeAndAHintPuzzleDrawsItsHint) {
  QuestBench b;
  testing_support::LogCapture log;
  const ScriptableHint code = b.hint("Code");
  b.room->roomCollection.itemsIds.puzzleHint.push_back(ScriptableHint{code.scriptable, b.hint("Lever").parts});
  RoomStats stats = chosenPuzzles({"Mystery", "Code"}, 0);
  keepOrder(b.draws, 2);
  b.draws.expect(0, 5, 0).expect(0, 2, 1);  // the second of Code's two hints
  EXPECT_EQ(questText(createQuestNodes(*b.room, stats, b.key(), b.bound)), "hint:Code[Plan]{}@0^-");
  EXPECT_TRUE(log.contains("Unkown puzzle type Mystery!", engine::LogLevel::Error));
}

TEST(QuestNodes, BrokenCollectionDataGivesNoListAndNamesTheProblem) {
  struct Case {
    const char* name;
    std::function<void(QuestBench&)> breakIt;
    std::function<std::optional<QuestNodeList>(QuestBench&)> build;
    const char* error;
  };
  // The shuffle's draws and, when there are any, the nesting budget's and the hint's.
  auto regular = [](std::vector<const char*> puzzles, int draws, bool hintDraw = false) {
    return [puzzles, draws, hintDraw](QuestBench& b) {
      RoomStats stats = chosenPuzzles(puzzles, 0);
      keepOrder(b.draws, draws);
      if (draws > 0) b.draws.expect(0, 5, 0);
      if (hintDraw) b.draws.expect(0, 1, 0);
      return createQuestNodes(*b.room, stats, b.key(), b.bound);
    };
  };
  auto randomQuest = [](std::vector<const char*> puzzles) {
    return [puzzles](QuestBench& b) { return createRandomQuestNodes(*b.room, b.key(), chosenPuzzles(puzzles, 0), b.bound); };
  };
  const Case cases[] = {
      {"a put heap without parts, before any draw",
       [](QuestBench& b) { b.room->roomCollection.itemsIds.put[1].partsIds.clear(); }, regular({"Lock"}, 0),
       "createQuestNodes: the put heap Lantern has no parts"},
      {"a hint puzzle without a hint", [](QuestBench& b) { b.room->roomCollection.itemsIds.puzzleHint.clear(); },
       regular({"Code"}, 1), "createQuestNodes: the hint puzzle Code has no hint"},
      {"a hint without a part, after its draw",
       [](QuestBench& b) { b.room->roomCollection.itemsIds.puzzleHint[0].parts.clear(); }, regular({"Code"}, 1, true),
       "createQuestNodes: a hint of the puzzle Code has no hint part"},
      {"a test quest without a put heap", [](QuestBench& b) { b.room->roomCollection.itemsIds.put.clear(); },
       randomQuest({"Lock"}), "createRandomQuestNodes: the collection has no put heap"},
      {"a test quest without a puzzle", [](QuestBench&) {}, randomQuest({}),
       "createRandomQuestNodes: the room has no chosen puzzle"},
      {"a tutorial without the Book", [](QuestBench& b) { b.room->roomCollection.itemsIds.put.pop_back(); },
       [](QuestBench& b) { return b.room->createTutorialQuestNodes(b.key()); },
       "createTutorialQuestNodes: no item heap has the part Book"},
  };
  for (const Case& c : cases) {
    QuestBench b;
    testing_support::LogCapture log;
    c.breakIt(b);
    EXPECT_FALSE(c.build(b)) << c.name;
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.name;
  }
}

}  // namespace
