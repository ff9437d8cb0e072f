#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/object/builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "puzzles/picture/tile_slide.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

constexpr float kTileCell = 0.2f;

engine::GameObject* drawn(const std::string& name, engine::Transform* parent, engine::Vector3 position, float size) {
  engine::GameObject* object = engine::GameObject::create(name, parent);
  object->transform()->setLocalPosition(position);
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->setBounds(engine::Bounds(engine::Vector3::zero, engine::Vector3(size, size, 0.01f)));
  object->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
  object->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::make_shared<engine::Material>());
  return object;
}

// The bare tile puzzle, facing the camera (turned half round, so its right axis is the screen's
// left, as the drag assumes): a frame of nine markers and nine tiles (column towards the puzzle's
// right, row down), and a backing whose second material is the "puzzle" picture.
engine::GameObject* buildTileSlide() {
  return engine::buildTree("TileSlide", [](engine::GameObject& root) {
    root.transform()->setRotation(engine::Quaternion::angleAxis(180.0f, engine::Vector3::up));
    auto mesh = std::make_shared<engine::Mesh>();
    root.addComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto frameMaterial = std::make_shared<engine::Material>();
    frameMaterial->setName("frame");
    auto pictureMaterial = std::make_shared<engine::Material>();
    pictureMaterial->setName("puzzle picture");
    root.addComponent<engine::MeshRenderer>()->setSharedMaterials({frameMaterial, pictureMaterial});
    engine::GameObject* frame = engine::GameObject::create("frame", root.transform());
    for (int c = 0; c < 9; ++c) {
      const engine::Vector3 at((c % 3 - 1) * kTileCell, -(c / 3 - 1) * kTileCell, 0.0f);
      engine::GameObject* marker = engine::GameObject::create("Emp" + std::to_string(c), frame->transform());
      marker->transform()->setLocalPosition(at);
      drawn("Tile" + std::to_string(c), frame->transform(), at, 0.9f * kTileCell);
    }
    root.addComponent<TileSlide>()->import(ScriptableImportInfo{{"3", "3"}});
  });
}

struct TileSlideFixture {
  testing_support::PuzzleHarness harness{buildTileSlide()};
  TileSlide& puzzle = harness.puzzle<TileSlide>();

  TileSlideFixture() {
    for (int i = 0; i < 4; ++i) {
      harness.room().svgTextures.push_back(std::make_shared<engine::Texture>(8, 8));
      harness.room().svgTexturesBorder.push_back(std::make_shared<engine::Texture>(8, 8));
    }
  }
  // The picture (one draw at the easiest difficulty), then the level by cell: removed tiles A
  // and B and the tile of each cell.
  void init(int a, int b, const std::array<int, 9>& tiles) {
    testing_support::ScriptedRandomRange random;
    random.expect(0, 4, 0).expect(3, 9, a).expect(3, 9, b);
    std::vector<int> left{0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int tile : tiles) {
      const auto at = std::find(left.begin(), left.end(), tile);
      random.expect(0, static_cast<int>(left.size()), static_cast<int>(at - left.begin()));
      left.erase(at);
    }
    harness.init(random.binding(), 5, 5, 7);
  }
  engine::Vector3 marker(int cell) { return puzzle.empties[static_cast<std::size_t>(cell)]->transform()->position(); }
  engine::GameObject* tileOn(int cell) { return puzzle.tiles[static_cast<std::size_t>(puzzle.board.tileAt(cell))]; }
  // The finger's movement in a frame that moves the puzzle's drag by `world`.
  engine::Vector2 fingerFor(const engine::Vector3& world) {
    const engine::Vector3 right = puzzle.transform()->right();
    const engine::Vector3 up = puzzle.transform()->up();
    return engine::Vector2(-engine::Vector3::dot(world, right) / TileSlide::DRAG_SCALE,
                           engine::Vector3::dot(world, up) / (TileSlide::DRAG_SCALE * TileSlide::DRAG_UP_SCALE));
  }
  // Holds the tile on `from` and drags it `cells` cell lengths towards `to` over ten frames.
  void drag(int from, int to, float cells = 1.0f) {
    const engine::Vector3 step = (marker(to) - marker(from)) * (cells / 10.0f);
    harness.drag(fingerFor(step), 10);
  }
  // Lets go, and frames until the tile has glided to its cell (at most 2 s).
  void release(engine::GameObject* tile) {
    harness.up(tile);
    for (int i = 0; i < 120 && puzzle.activeTile; ++i) harness.frames(1);
  }
};

// Tiles 3 and 4 removed: holes on 3 and 4 of the level 0 1 2 | - - 8 | 5 6 7 (three at home).
const std::array<int, 9> kLevel{0, 1, 2, 3, 4, 8, 5, 6, 7};

}  // namespace

TEST(TileSlide, InitDrawsThePictureThenTheLevelAndDressesTheTiles) {
  TileSlideFixture f;
  f.init(3, 4, kLevel);
  EXPECT_EQ(f.puzzle.board.currentSet, (std::array<int, 9>{0, 1, 2, -1, -1, 8, 5, 6, 7}));
  EXPECT_FALSE(f.puzzle.rawTiles[3]->activeSelf());
  EXPECT_EQ(f.puzzle.tiles[3], nullptr);
  EXPECT_EQ(f.puzzle.rawTiles[8]->transform()->position(), f.marker(5));
  ASSERT_EQ(f.puzzle.blankEmpties.size(), 2u);
  EXPECT_EQ(f.puzzle.blankEmpties[0], f.puzzle.empties[3]);
  EXPECT_TRUE(f.puzzle.piecesShown);
  ASSERT_NE(f.puzzle.selectedTexture, nullptr);
  auto* tileRenderer = f.puzzle.rawTiles[0]->getComponent<engine::MeshRenderer>();
  EXPECT_EQ(tileRenderer->material()->mainTexture(), f.puzzle.selectedTexture);
  const auto& materials = f.puzzle.getComponent<engine::MeshRenderer>()->materials();
  EXPECT_EQ(materials[0]->mainTexture(), nullptr);
  EXPECT_EQ(materials[1]->mainTexture(), f.puzzle.selectedTexture);
}

TEST(TileSlide, DrawOrderOverSeeds) {
  for (int seed = 0; seed < 20; ++seed) {
    TileSlideFixture f;
    testing_support::RecordingRandomRange random(seed);
    f.harness.init(random.binding(), 6, 5, 7);
    // At the middle difficulty: the border draw, the picture, then whole attempts.
    const auto& draws = random.draws();
    ASSERT_GE(draws.size(), 13u);
    EXPECT_EQ(draws[0].max, 2);
    std::size_t i = 2;
    while (i < draws.size()) {
      ASSERT_EQ(draws[i].min, 3) << seed;
      for (++i; draws[i].min == 3; ++i) {
      }
      for (int n = 9; n >= 1; --n, ++i) ASSERT_EQ(draws[i].max, n) << seed;
    }
    EXPECT_EQ(f.puzzle.board.holes().size(), 2u);
  }
}

TEST(TileSlide, DragsIntoAHoleThroughTwoAndBack) {
  TileSlideFixture f;
  f.init(3, 4, kLevel);
  // Tile 8 on cell 5 into the hole on 4, on through 4 into 3 in the same drag.
  engine::GameObject* tile = f.tileOn(5);
  f.harness.down(tile);
  EXPECT_EQ(f.puzzle.activeTileIndex, 5);
  f.drag(5, 4);
  EXPECT_LT(engine::Vector3::distance(tile->transform()->position(), f.marker(4)), 0.002f);
  EXPECT_EQ(f.harness.sounds(), (std::vector<std::string>{"tileSlide"}));
  f.drag(4, 3);
  f.release(tile);
  EXPECT_EQ(f.puzzle.board.tileIndexes[8], 3);
  EXPECT_EQ(f.puzzle.board.holes(), (std::vector<int>{4, 5}));
  EXPECT_EQ(f.puzzle.activeTile, nullptr);
  EXPECT_EQ(f.puzzle.activeTileIndex, -1);

  // Tile 1 down into 4 and back up in one drag: it stays home.
  tile = f.tileOn(1);
  f.harness.down(tile);
  f.drag(1, 4);
  f.drag(4, 1);
  f.release(tile);
  EXPECT_EQ(f.puzzle.board.tileIndexes[1], 1);
  EXPECT_EQ(tile->transform()->position(), f.marker(1));
}

TEST(TileSlide, AReleaseMidLineSnapsToTheNearerEnd) {
  for (float part : {0.3f, 0.7f}) {
    TileSlideFixture f;
    f.init(3, 4, kLevel);
    engine::GameObject* tile = f.tileOn(5);
    f.harness.down(tile);
    f.drag(5, 4, part);
    f.release(tile);
    EXPECT_EQ(f.puzzle.board.tileIndexes[8], part < 0.5f ? 5 : 4) << part;
    EXPECT_EQ(tile->transform()->position(), f.marker(part < 0.5f ? 5 : 4)) << part;
  }
}

TEST(TileSlide, ARowEndNeighbourPassesTheTestButStays) {
  TileSlideFixture f;
  f.init(3, 4, kLevel);
  engine::GameObject* tile = f.tileOn(2);  // beside hole 3 across the row end
  f.harness.down(tile);
  EXPECT_EQ(f.puzzle.activeTile, tile);
  f.drag(2, 3);
  f.release(tile);
  EXPECT_EQ(f.puzzle.board.tileIndexes[2], 2);
  EXPECT_EQ(tile->transform()->position(), f.marker(2));
}

TEST(TileSlide, AnInterruptPutsTheTileBackAndADownUpWithoutAFrameLeavesItHome) {
  TileSlideFixture f;
  f.init(3, 4, kLevel);
  engine::GameObject* tile = f.tileOn(5);
  f.harness.down(tile);
  f.drag(5, 4, 0.8f);
  f.harness.interrupt();
  EXPECT_EQ(tile->transform()->position(), f.marker(5));
  EXPECT_EQ(f.puzzle.activeTile, nullptr);
  EXPECT_FALSE(f.puzzle.snapping);
  f.harness.frames(5);
  EXPECT_EQ(f.puzzle.board.tileIndexes[8], 5);

  // Tile 0 down into 3; then tile 1 (beside the holes on 0 and 4) gets a down and an up with no
  // frame between: it snaps back to its own cell, not to cell 3 where the last drag ended.
  engine::GameObject* first = f.tileOn(0);
  f.harness.down(first);
  f.drag(0, 3);
  f.release(first);
  ASSERT_EQ(f.puzzle.board.tileIndexes[0], 3);
  engine::GameObject* tapped = f.tileOn(1);
  f.harness.down(tapped);
  f.harness.up(tapped);
  f.harness.frames(5);
  EXPECT_EQ(f.puzzle.board.tileIndexes[1], 1);
  EXPECT_EQ(f.puzzle.board.holes(), (std::vector<int>{0, 4}));
}

TEST(TileSlide, HiddenTilesComeBackInFocusOnceTheItemsAreIn) {
  TileSlideFixture f;
  f.puzzle.missingItems = {nullptr, nullptr};
  f.init(3, 4, kLevel);
  EXPECT_FALSE(f.puzzle.piecesShown);
  EXPECT_FALSE(f.puzzle.tiles[0]->activeSelf());
  EXPECT_FALSE(f.puzzle.tiles[1]->activeSelf());
  EXPECT_TRUE(f.puzzle.tiles[2]->activeSelf());
  f.harness.frames(2);
  EXPECT_FALSE(f.puzzle.tiles[0]->activeSelf());
  f.puzzle.missingItems.clear();
  f.harness.setFocus(false);
  f.harness.frames(2);
  EXPECT_FALSE(f.puzzle.tiles[0]->activeSelf());
  f.harness.setFocus(true);
  f.harness.frames(1);
  EXPECT_TRUE(f.puzzle.tiles[0]->activeSelf());
  EXPECT_TRUE(f.puzzle.piecesShown);
}

TEST(TileSlide, ADragFrameWithoutAFingerMovesNothing) {
  TileSlideFixture f;
  f.init(3, 4, kLevel);
  engine::GameObject* tile = f.tileOn(5);
  f.harness.down(tile);
  // The room's gesture is gone (no first touch): the puzzle's frames read no input.
  f.harness.room().touchInteraction.reset();
  f.harness.frames(3);
  EXPECT_EQ(tile->transform()->position(), f.marker(5));
  EXPECT_EQ(f.puzzle.activeTile, tile);
}

TEST(TileSlide, TheSolvedTestDoesNotWaitForHiddenTiles) {
  TileSlideFixture f;
  f.puzzle.missingItems = {nullptr, nullptr};
  f.init(3, 4, kLevel);
  // Every present tile home (as DEBUG_Solve's board would be) while tiles 0 and 1 are hidden.
  f.puzzle.board.tileIndexes = f.puzzle.board.tileIndexesBase;
  f.harness.frames(1);
  EXPECT_TRUE(f.harness.solved());
  EXPECT_FALSE(f.puzzle.tiles[0]->activeSelf());
}

TEST(TileSlide, ATouchDownThroughTheRoomsInputTakesTheTile) {
  TileSlideFixture f;
  f.init(3, 4, kLevel);
  engine::GameObject* tile = f.tileOn(5);
  engine::ScriptedInput::press(0, f.harness.screenPointOf(tile));
  engine::Input::beginFrame();
  f.harness.room().handleTouches();
  EXPECT_EQ(f.puzzle.activeTile, tile);
  EXPECT_EQ(f.puzzle.activeTileIndex, 5);
  engine::ScriptedInput::release(0);
  engine::Input::beginFrame();
  f.harness.room().handleTouches();
  EXPECT_TRUE(f.puzzle.snapping);
}

TEST(TileSlide, MoreMissingItemsThanTilesHideEveryTile) {
  TileSlideFixture f;
  f.puzzle.missingItems.assign(10, nullptr);
  f.init(3, 4, kLevel);
  EXPECT_TRUE(f.harness.log().contains("missing items", engine::LogLevel::Warning));
  for (engine::GameObject* tile : f.puzzle.tiles) {
    if (tile) {
      EXPECT_FALSE(tile->activeSelf());
    }
  }
}

TEST(TileSlide, TheSolversDragsFinishItForSomeSeeds) {
  for (int seed : {3, 11}) {
    TileSlideFixture f;
    testing_support::RecordingRandomRange random(seed);
    f.harness.init(random.binding(), 5, 5, 7);
    for (const auto& move : f.puzzle.board.solve()) {
      EXPECT_FALSE(f.harness.solved()) << seed;
      engine::GameObject* tile = f.puzzle.tiles[static_cast<std::size_t>(move.tile)];
      const int from = f.puzzle.board.tileIndexes[static_cast<std::size_t>(move.tile)];
      f.harness.down(tile);
      f.drag(from, move.cell);
      f.release(tile);
      ASSERT_EQ(f.puzzle.board.tileIndexes[static_cast<std::size_t>(move.tile)], move.cell) << seed;
    }
    // The solved test runs in the first frame after the last snap.
    f.harness.frames(1);
    EXPECT_TRUE(f.harness.solved()) << seed;
  }
}
