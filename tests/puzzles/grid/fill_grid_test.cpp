// The fill-the-grid puzzle in a room: its authoring step on a bare board, the level laid out from
// the room's draws, and strokes played as touches through the room's own delivery.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "puzzles/grid/fill_grid.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_script.h"

using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;

namespace {

constexpr float kFillSpacing = 0.2f;

// A bare n x n board as the authoring step finds it: tiles (created last to first, so only the
// sort puts them in cell order) with flips and meshes smaller than their spacing, and a blocker;
// then the authoring step.
FillGrid* buildFillGrid(int n) {
  FillGrid* puzzle = nullptr;
  engine::buildTree("FillGrid", [&](engine::GameObject& root) {
    engine::GameObject* parts = engine::GameObject::create("board", root.transform());
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setBounds(engine::Bounds({0.0f, 0.0f, 0.0f}, {0.15f, 0.15f, 0.02f}));
    for (int c = n * n - 1; c >= 0; --c) {
      engine::GameObject* tile = engine::GameObject::create("tile" + std::to_string(c), parts->transform());
      const float middle = static_cast<float>(n - 1) / 2.0f;
      tile->transform()->setLocalPosition(engine::Vector3((static_cast<float>(c % n) - middle) * kFillSpacing,
                                                          (middle - static_cast<float>(c / n)) * kFillSpacing, 0.0f));
      tile->addComponent<AnimatedTransform>();
      tile->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
    }
    engine::GameObject::create("blocker", parts->transform());
    auto* seg = root.addComponent<Segment>();
    puzzle = root.addComponent<FillGrid>();
    puzzle->seg = seg;
    puzzle->isPuzzle = true;
    seg->scriptable = puzzle;
    seg->pieces.emplace_back(puzzle);
    puzzle->import(ScriptableImportInfo{{std::to_string(n), std::to_string(n)}});
  });
  return puzzle;
}

// The draws of a 4 x 4 level lit at 12, 13 (further cells), 0 (start) and 14 (end).
void expectSnakeLevel(ScriptedRandomRange& draws) {
  draws.expect(0, 16, 0).expect(0, 16, 14).expect(0, 16, 12).expect(0, 16, 13);
}

// The dark cells of that level as one stroke from the start.
const std::vector<int> kSnake{1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11, 15};

int count(const std::vector<std::string>& sounds, const std::string& clip) {
  return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
}

}  // namespace

TEST(FillGrid, ImportBindsTilesInCellOrderWithATouchBoxEach) {
  FillGrid* puzzle = buildFillGrid(4);
  EXPECT_FALSE(puzzle->canBeReset);
  EXPECT_TRUE(puzzle->sphereCast);
  EXPECT_TRUE(puzzle->needsTexture);
  EXPECT_EQ(puzzle->requiredDifficulyMin, 3);
  EXPECT_EQ(puzzle->requiredDifficulyMax, 3);
  ASSERT_EQ(puzzle->rawTiles.size(), 16u);
  ASSERT_EQ(puzzle->rawColliderObjects.size(), 16u);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(puzzle->rawTiles[c]->gameObject()->name(), "tile" + std::to_string(c));
    engine::GameObject* box = puzzle->rawColliderObjects[c];
    EXPECT_EQ(box->name(), "collider_tile" + std::to_string(c));
    EXPECT_EQ(box->transform()->parent(), puzzle->transform());
    EXPECT_EQ(box->transform()->position(), puzzle->rawTiles[c]->transform()->position());
    ASSERT_NE(box->getComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(box->getComponent<engine::BoxCollider>()->size(), (engine::Vector3{0.15f, 0.15f, 0.02f}));
  }
  ASSERT_TRUE(puzzle->blocker);
  EXPECT_EQ(puzzle->blocker->name(), "blocker");

  testing_support::LogCapture log;
  FillGrid* odd = buildFillGrid(3);
  EXPECT_TRUE(log.contains("Unsupported FillGrid size (3x3)", engine::LogLevel::Error));
  EXPECT_EQ(odd->requiredDifficulyMax, 0);
}

TEST(FillGrid, InitLaysOutTheDrawnLevelLit) {
  PuzzleHarness h(buildFillGrid(4)->gameObject());
  ScriptedRandomRange draws;
  expectSnakeLevel(draws);
  h.init(draws.binding(), 3, 3, 3);
  auto& puzzle = h.puzzle<FillGrid>();
  EXPECT_EQ(puzzle.board.currentSet[0], (std::vector<int>{12, 13, 0, 14}));
  for (int c = 0; c < 16; ++c) {
    const bool lit = c == 0 || c == 12 || c == 13 || c == 14;
    EXPECT_EQ(puzzle.rawTiles[c]->current, lit ? 0.5f : 0.0f) << c;
  }
  EXPECT_FALSE(puzzle.blocker->activeSelf());
  EXPECT_TRUE(puzzle.board.boardReset);
}

TEST(FillGrid, OneStrokeOverEveryDarkTileWinsOnceReleasedAndAtRest) {
  PuzzleHarness h(buildFillGrid(4)->gameObject());
  ScriptedRandomRange draws;
  expectSnakeLevel(draws);
  h.init(draws.binding(), 3, 3, 3);
  auto& puzzle = h.puzzle<FillGrid>();

  h.down(puzzle.rawColliderObjects[0]);  // the start: lit already, no sound
  for (int c : kSnake) h.move(puzzle.rawColliderObjects[c]);
  EXPECT_FALSE(puzzle.board.hasDark());
  EXPECT_EQ(count(h.sounds(), "fillGridOpenClose"), 12);
  // Still held: no win however long the flips take.
  h.seconds(1.5f);
  EXPECT_FALSE(h.solved());
  h.up(puzzle.rawColliderObjects[15]);
  h.frames(1);
  EXPECT_TRUE(h.solved());
  EXPECT_EQ(puzzle.rawTiles[15]->current, 0.5f);
}

TEST(FillGrid, AReleaseWithDarkTilesReturnsTheBoardWithTheSound) {
  PuzzleHarness h(buildFillGrid(4)->gameObject());
  ScriptedRandomRange draws;
  expectSnakeLevel(draws);
  h.init(draws.binding(), 3, 3, 3);
  auto& puzzle = h.puzzle<FillGrid>();

  h.down(puzzle.rawColliderObjects[0]);
  h.move(puzzle.rawColliderObjects[1]);
  h.move(puzzle.rawColliderObjects[6]);  // diagonal to the head: nothing
  EXPECT_EQ(puzzle.board.activeIndex, 1);
  h.frames(10);
  EXPECT_GT(puzzle.rawTiles[1]->current, 0.0f);
  h.up(puzzle.rawColliderObjects[1]);
  h.frames(1);
  EXPECT_EQ(puzzle.board.boardStates, puzzle.board.baseBoardStates);
  EXPECT_EQ(count(h.sounds(), "fillGridOpenClose"), 2);  // the lit tile, then the return
  h.seconds(1.0f);
  EXPECT_EQ(puzzle.rawTiles[1]->current, 0.0f);
  EXPECT_FALSE(h.solved());
  EXPECT_EQ(count(h.sounds(), "fillGridOpenClose"), 2);
}

TEST(FillGrid, AHitOnNoTouchBoxIsIgnored) {
  PuzzleHarness h(buildFillGrid(4)->gameObject());
  ScriptedRandomRange draws;
  expectSnakeLevel(draws);
  h.init(draws.binding(), 3, 3, 3);
  auto& puzzle = h.puzzle<FillGrid>();
  engine::GameObject* other = engine::GameObject::create("other");
  auto* collider = other->addComponent<engine::BoxCollider>();
  std::vector<engine::RaycastHit> hits(1);
  hits[0].collider = collider;
  h.room().scriptableDispatchEvent(&puzzle, ScriptableEvent::TouchDown, hits);
  EXPECT_EQ(puzzle.board.activeIndex, -1);
  EXPECT_TRUE(puzzle.board.boardReset);
}

// The picture is the pool's last (by grade), taken out of both lists without a draw: the script
// holds the level's draws alone, and a further draw would fail it.
TEST(FillGrid, InitTakesThePoolsLastPictureWithoutADraw) {
  PuzzleHarness h(buildFillGrid(4)->gameObject());
  ScriptableGraphics& graphics = h.room().shared->scriptableGraphics;
  for (const char* name : {"Hat", "Pipe", "Badge"}) {
    graphics.svgTextures.push_back(std::make_shared<engine::Texture>());
    graphics.svgTextures.back()->setName(name);
  }
  for (float grade : {2.0f, 0.5f, 1.0f}) graphics.difficulties.push_back({grade, false, nullptr});  // Pipe, Badge, Hat
  ScriptedRandomRange draws;
  expectSnakeLevel(draws);
  h.init(draws.binding(), 3, 3, 3);
  auto& puzzle = h.puzzle<FillGrid>();
  EXPECT_EQ(draws.drawn(), 4u);
  ASSERT_NE(puzzle.selectedTexture, nullptr);
  EXPECT_EQ(puzzle.selectedTexture->name(), "Hat");
  ASSERT_EQ(h.room().svgTextures.size(), 2u);
  EXPECT_EQ(h.room().svgTextures.back()->name(), "Badge");
  EXPECT_EQ(h.room().svgTexturesBorder.size(), 2u);
}

// A board init refuses (a size it cannot lay out) takes no picture: both pools stay whole for the
// puzzles after it.
TEST(FillGrid, ARefusedBoardLeavesThePicturePoolsWhole) {
  PuzzleHarness h(buildFillGrid(3)->gameObject());
  ScriptableGraphics& graphics = h.room().shared->scriptableGraphics;
  for (const char* name : {"Hat", "Pipe", "Badge"}) {
    graphics.svgTextures.push_back(std::make_shared<engine::Texture>());
    graphics.svgTextures.back()->setName(name);
  }
  for (float grade : {2.0f, 0.5f, 1.0f}) graphics.difficulties.push_back({grade, false, nullptr});
  ScriptedRandomRange draws;
  h.init(draws.binding(), 3, 3, 3);
  auto& puzzle = h.puzzle<FillGrid>();
  EXPECT_TRUE(puzzle.board.boardStates.empty());
  EXPECT_EQ(puzzle.selectedTexture, nullptr);
  EXPECT_EQ(draws.drawn(), 0u);
  ASSERT_EQ(h.room().svgTextures.size(), 3u);
  EXPECT_EQ(h.room().svgTextures.back()->name(), "Hat");
  EXPECT_EQ(h.room().svgTexturesBorder.size(), 3u);
}
