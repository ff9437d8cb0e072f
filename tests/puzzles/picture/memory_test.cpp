#include "puzzles/picture/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "puzzles/picture/memory_board.h"
#include "room/srand.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_script.h"
#include "tools/puzzle_templates/puzzle_templates.h"

namespace {

using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;

// The template's tree before the authoring step, changed, then imported with these properties.
engine::GameObject* importedMemory(const std::vector<std::string>& properties,
                                   const std::function<void(engine::GameObject&)>& change = {}) {
  for (const PuzzleTemplate& entry : puzzleTemplates()) {
    if (entry.name != "Puzzles/Memory") continue;
    engine::GameObject* tree = entry.buildBare();
    if (change) change(*tree);
    tree->getComponent<Memory>()->import(ScriptableImportInfo{properties});
    return tree;
  }
  return nullptr;
}

// Keeps the first `count` tiles of the template.
std::function<void(engine::GameObject&)> keepTiles(int count) {
  return [count](engine::GameObject& root) {
    for (int t = count; t < 12; ++t) {
      for (int c = 0; c < root.transform()->childCount(); ++c) {
        engine::GameObject* child = root.transform()->getChild(c)->gameObject();
        if (child->name() == "tile" + std::to_string(t)) engine::destroyImmediate(child);
      }
    }
  };
}

struct MemoryFixture {
  PuzzleHarness h;
  Memory& puzzle = h.puzzle<Memory>();

  explicit MemoryFixture(engine::GameObject* tree = engine::instantiate(engine::Templates::load("Puzzles/Memory")))
      : h(tree) {}

  void init(int seed = 0) {
    ScriptedRandomRange draws;
    draws.expect(0, 10000, seed);
    h.init(draws.binding(), 5, 5, 6);
  }
  engine::GameObject* tile(int i) { return puzzle.tiles[static_cast<std::size_t>(i)]->gameObject(); }
  float flip(int i) { return puzzle.tiles[static_cast<std::size_t>(i)]->current; }
  void touch(int i) {
    h.down(tile(i));
    h.up(tile(i));
  }
  bool moving() {
    return std::any_of(puzzle.tiles.begin(), puzzle.tiles.end(),
                       [](const auto& t) { return t->current != 0.0f && t->current != Memory::FACE_UP; });
  }
  // Frames until every flip rests (at most 10 s).
  void settle() {
    h.frames(1);
    for (int n = 0; n < 600 && moving(); ++n) h.frames(1);
  }
  int count(const std::string& clip) { return static_cast<int>(std::count(h.sounds().begin(), h.sounds().end(), clip)); }
  engine::Color colorOf(engine::GameObject* go) { return go->getComponent<engine::Renderer>()->material()->color(); }
};

}  // namespace

TEST(MemoryBoard, AFindIsOneBlockOfTileNumbers) {
  struct Case {
    int n;
    std::vector<int> tiles;
    bool find;
  };
  for (const Case& c : std::vector<Case>{{2, {4, 5}, true},
                                         {2, {5, 4}, true},
                                         {2, {5, 6}, false},
                                         {2, {0, 2}, false},
                                         {3, {3, 4, 5}, true},
                                         {3, {5, 3, 4}, true},
                                         {3, {2, 3, 4}, false},
                                         {3, {0, 1, 4}, false}}) {
    EXPECT_EQ(MemoryBoard::checkIfTileGroupValid(c.tiles, c.n), c.find) << c.n << " " << ::testing::PrintToString(c.tiles);
  }
}

// With groups of three, two tiles of one block and one of another stay open together; the next
// touch turns all three back and starts a new attempt. From there the board's solution finds
// every block.
TEST(MemoryBoard, AFailedAttemptClosesAtTheNextTouchAndSolveFindsEveryBlock) {
  MemoryBoard board(9, 3);
  for (int t : {0, 1, 4}) board.touch(t);
  EXPECT_EQ(board.activeTileGroup, (std::vector<int>{0, 1, 4}));
  EXPECT_TRUE(board.flipped[0] && board.flipped[1] && board.flipped[4]);
  EXPECT_FALSE(board.matched[0]);
  board.touch(1);  // a tile of the attempt: nothing changes
  EXPECT_EQ(board.activeTileGroup, (std::vector<int>{0, 1, 4}));
  board.touch(2);
  EXPECT_EQ(board.activeTileGroup, (std::vector<int>{2}));
  EXPECT_FALSE(board.flipped[0] || board.flipped[1] || board.flipped[4]);

  const std::vector<int> touches = board.solve();
  EXPECT_EQ(touches, (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8}));
  for (int t : touches) board.touch(t);
  EXPECT_TRUE(board.allMatched());
  EXPECT_EQ(board.groupTiles[2], (std::vector<int>{0, 1}));
  EXPECT_EQ(board.groupTiles[0], (std::vector<int>{2, 1}));
}

// The template as its authoring step leaves it; `init` makes its one draw, the shuffle's seed, and
// moves tile i to where tile layout[i] stood (golden layouts from memory_reference.py).
TEST(Memory, OneDrawSeedsTheLayoutBothPlayersShare) {
  MemoryFixture f;
  EXPECT_FALSE(f.puzzle.canBeReset);
  EXPECT_TRUE(f.puzzle.sphereCast);
  EXPECT_FALSE(f.puzzle.needsTexture);
  EXPECT_EQ(f.puzzle.requiredDifficulyMin, 5);
  EXPECT_EQ(f.puzzle.requiredDifficulyMax, 6);
  EXPECT_EQ(f.puzzle.tilesToMatch, 2);
  ASSERT_EQ(f.puzzle.tiles.size(), 12u);
  ASSERT_EQ(f.puzzle.tileSymbols.size(), 12u);
  EXPECT_EQ(f.puzzle.tiles[11]->gameObject()->name(), "tile11");
  EXPECT_EQ(f.puzzle.tileSymbols[11]->name(), "symbol11");

  std::vector<engine::Vector3> places;
  for (const auto& tile : f.puzzle.tiles) places.push_back(tile->transform()->position());
  f.init(4711);
  const std::vector<int> golden{10, 2, 9, 3, 5, 8, 0, 11, 7, 6, 1, 4};
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(f.puzzle.tiles[i]->transform()->position(), places[static_cast<std::size_t>(golden[i])]) << i;
    EXPECT_EQ(f.colorOf(f.puzzle.tileSymbols[i].get()), ScriptableOperations::colorFromHex("#8DABB4")) << i;
  }
  EXPECT_TRUE(f.puzzle.piecesShown);

  for (const auto& [seed, layout] : std::vector<std::pair<int, std::vector<int>>>{
           {0, {8, 9, 1, 0, 5, 3, 11, 2, 6, 7, 10, 4}}, {9999, {5, 8, 11, 9, 1, 3, 6, 10, 4, 7, 2, 0}}}) {
    ScriptedRandomRange draws;
    draws.expect(0, 10000, seed);
    EXPECT_EQ(MemoryBoard::layout(draws.binding(), 12), layout) << seed;
  }
  // Through the room's generator: seed 1 draws 2486, and nothing else.
  CorvelUtils::Srand srand;
  CorvelUtils::Srand::init(srand, 1);
  const RandomRange room = [&](int min, int max) { return CorvelUtils::Srand::next(srand, min, max); };
  EXPECT_EQ(MemoryBoard::layout(room, 12), (std::vector<int>{5, 3, 6, 4, 8, 0, 10, 2, 7, 11, 9, 1}));
  EXPECT_EQ(CorvelUtils::Srand::next(srand, 0, 10000), [] {
    CorvelUtils::Srand again;
    CorvelUtils::Srand::init(again, 1);
    CorvelUtils::Srand::next(again, 0, 10000);
    return CorvelUtils::Srand::next(again, 0, 10000);
  }());
}

// Touches on tiles 0 and 2 (two blocks) open both for good; the next touch turns them back and
// opens its own tile. A tile of the current attempt touched again only plays the sound; a matched
// tile touched plays nothing.
TEST(Memory, AMissStaysOpenUntilTheNextTouch) {
  MemoryFixture f;
  f.init();
  f.touch(0);
  f.touch(2);
  f.settle();
  f.h.seconds(2.0f);
  EXPECT_EQ(f.flip(0), Memory::FACE_UP);
  EXPECT_EQ(f.flip(2), Memory::FACE_UP);
  EXPECT_FALSE(f.puzzle.board.matched[0]);

  f.touch(5);
  EXPECT_FALSE(f.puzzle.board.flipped[0]);
  EXPECT_FALSE(f.puzzle.board.flipped[2]);
  f.settle();
  EXPECT_EQ(f.flip(0), 0.0f);
  EXPECT_EQ(f.flip(2), 0.0f);
  EXPECT_EQ(f.flip(5), Memory::FACE_UP);
  EXPECT_EQ(f.count("memoryOpenClose"), 3);

  f.touch(5);
  EXPECT_EQ(f.count("memoryOpenClose"), 4);
  EXPECT_EQ(f.puzzle.board.activeTileGroup, (std::vector<int>{5}));

  f.touch(4);
  EXPECT_TRUE(f.puzzle.board.matched[4] && f.puzzle.board.matched[5]);
  f.settle();
  f.touch(4);
  EXPECT_EQ(f.count("memoryOpenClose"), 5);
  EXPECT_TRUE(f.puzzle.board.activeTileGroup.empty());
  EXPECT_FALSE(f.h.solved());
}

// A found pair lights up in the first frame in which both tiles are fully open: one match sound
// per tile, the tiles and symbols tweened to their lit colours, a burst under each tile that is
// gone 2.5 s later; then never again.
TEST(Memory, AFindLightsUpOnceItsLastTileIsOpen) {
  MemoryFixture f;
  f.h.room().shared->scriptablePrefabs.particleEffect1 = engine::TemplateRef("Effects/MatchSparkle");
  f.init();
  f.touch(0);
  f.settle();
  f.touch(1);
  int frames = 0;
  while (f.flip(1) != Memory::FACE_UP && frames < 600) {
    EXPECT_EQ(f.count("memoryMatch"), 0);
    f.h.frames(1);
    ++frames;
  }
  EXPECT_GT(frames, 2);
  EXPECT_EQ(f.count("memoryMatch"), 2);
  for (int t : {0, 1}) {
    EXPECT_TRUE(f.puzzle.memoryTiles[static_cast<std::size_t>(t)].tweensPlayed);
    ASSERT_EQ(f.tile(t)->transform()->childCount(), 2) << t;
    EXPECT_EQ(f.tile(t)->transform()->getChild(1)->localPosition(), engine::Vector3(0.0f, 0.0f, -0.025f));
  }
  f.h.seconds(0.8f);
  for (int t : {0, 1}) {
    EXPECT_EQ(f.colorOf(f.tile(t)), Memory::TILE_LIT) << t;
    EXPECT_EQ(f.colorOf(f.puzzle.tileSymbols[static_cast<std::size_t>(t)].get()), Memory::SYMBOL_LIT) << t;
    EXPECT_FALSE(f.puzzle.memoryTiles[static_cast<std::size_t>(t)].colorTween);
  }
  EXPECT_NE(f.colorOf(f.tile(2)), Memory::TILE_LIT);
  f.h.seconds(1.8f);
  EXPECT_EQ(f.tile(0)->transform()->childCount(), 1);
  EXPECT_EQ(f.tile(1)->transform()->childCount(), 1);
  EXPECT_EQ(f.count("memoryMatch"), 2);
}

// The board's solution, touched through the room's delivery, solves the puzzle as the room sees it,
// in the first frame in which every tile is matched and open.
TEST(Memory, SolvePlayedThroughTheRoomFinishes) {
  MemoryFixture f;
  f.init(4711);
  const std::vector<int> touches = f.puzzle.solve();
  EXPECT_EQ(touches, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  for (int t : touches) {
    EXPECT_FALSE(f.h.solved());
    f.touch(t);
    f.settle();
  }
  EXPECT_TRUE(f.h.solved());
  EXPECT_TRUE(f.puzzle.solve().empty());
}

// A missing item hides the tile its last digit numbers (1-based) until the items are in and the
// puzzle is in focus; an id ending in 0, in no digit or in a number beyond the tiles hides nothing.
TEST(Memory, MissingItemsHideTheTilesTheirDigitsName) {
  auto items = [](Memory& puzzle, const std::vector<std::string>& ids) {
    engine::GameObject* holder = engine::GameObject::create("Items");
    for (const std::string& id : ids) {
      auto* item = engine::GameObject::create(id, holder->transform())->addComponent<SegItem>();
      item->id = PID(id);
      puzzle.missingItems.emplace_back(item);
    }
  };
  MemoryFixture f;
  items(f.puzzle, {"Piece3", "Piece0", "PieceX"});
  f.init();
  EXPECT_FALSE(f.puzzle.piecesShown);
  for (int t = 0; t < 12; ++t) EXPECT_EQ(f.tile(t)->activeSelf(), t != 2) << t;
  EXPECT_TRUE(f.h.log().contains("Piece0 names no tile", engine::LogLevel::Warning));
  f.puzzle.missingItems.clear();
  f.h.setFocus(false);
  f.h.frames(2);
  EXPECT_FALSE(f.tile(2)->activeSelf());
  f.h.setFocus(true);
  f.h.frames(1);
  EXPECT_TRUE(f.tile(2)->activeSelf());
  EXPECT_TRUE(f.puzzle.piecesShown);

  MemoryFixture small(importedMemory({"2", "2"}, keepTiles(4)));
  items(small.puzzle, {"Piece7", "Piece4"});
  small.init();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(small.tile(t)->activeSelf(), t != 3) << t;
  EXPECT_TRUE(small.h.log().contains("Piece7 names no tile", engine::LogLevel::Warning));
}

// A board whose tile count is not the properties' product, or not whole groups, leaves the puzzle
// without tiles: import and init say so, init draws nothing, and touches and frames do nothing.
TEST(Memory, ABoardThatIsNotWholeGroupsIsRefused) {
  struct Case {
    std::vector<std::string> properties;
    int tiles;
  };
  for (const Case& c : std::vector<Case>{{{"4", "3"}, 11}, {{"5", "3"}, 12}, {{"4", "3", "5"}, 12}, {{"4", "x"}, 12}}) {
    SCOPED_TRACE(::testing::PrintToString(c.properties));
    testing_support::LogCapture imported;
    MemoryFixture f(importedMemory(c.properties, keepTiles(c.tiles)));
    EXPECT_TRUE(f.puzzle.tiles.empty());
    EXPECT_TRUE(imported.contains("Memory Memory: " + std::to_string(c.tiles) + " tiles", engine::LogLevel::Error));
    ScriptedRandomRange none;
    f.h.init(none.binding(), 5, 5, 6);
    EXPECT_TRUE(f.h.log().contains("Memory Memory: 0 tiles", engine::LogLevel::Error));
    EXPECT_TRUE(f.h.log().contains("cannot be played", engine::LogLevel::Error));
    f.h.frames(3);
    EXPECT_FALSE(f.h.solved());
  }
}
