/*
 * Plays the turning-tile puzzle through the harness: scripted draws choose the picture and the
 * quarters, taps raise targetCurrents, and frames carry each tile's looping value towards its
 * target. One quarter is 0.25 of the loop, so quarter 3 rests at 0.75 and reaches upright by
 * running on to 1, which wraps to 0. Once every tile rests at its initialHotspots quarter, a
 * puzzle with a background brightens it before it is solved, and one without is solved at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "puzzles/picture/tile_rot.h"
#include "puzzles/picture/tile_rot_board.h"
#include "puzzles/picture/tile_turn.h"
#include "tests/puzzles/picture/tile_templates.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

using Quarters = std::vector<int>;

// Four off quarter 0: tile 0 three quarters round, tiles 1 to 3 one quarter.
const Quarters kScramble{3, 1, 1, 1, 0, 0, 0, 0, 0};

// The second material's name decides whether there is a background to brighten: "puzzle1" gives
// one, "plain" leaves backgroundMaterial null.
engine::GameObject* imported(const std::string& background = "puzzle1") {
  engine::GameObject* tree = tile_templates::bareTileRot();
  tree->getComponent<engine::MeshRenderer>()->materials()[1]->setName(background);
  tile_templates::importTileRot(tree);
  return tree;
}

struct TileRotFixture {
  explicit TileRotFixture(engine::GameObject* tree = imported()) : harness(tree) {
    // Four pictures give the picture draw the range (0, 4) that init scripts.
    for (int i = 0; i < 4; ++i) {
      harness.room().svgTextures.push_back(std::make_shared<engine::Texture>(8, 8));
      harness.room().svgTexturesBorder.push_back(std::make_shared<engine::Texture>(8, 8));
    }
  }
  // The picture at the easiest difficulty (one draw), then one pass giving these quarters.
  void init(const Quarters& quarters = kScramble) {
    // Expectations are in draw order. At least four quarters must be off 0, or the pass is
    // rejected and the script has no draws left for another.
    testing_support::ScriptedRandomRange random;
    random.expect(0, 4, 0);
    for (int q : quarters) random.expect(0, 4, q);
    harness.init(random.binding(), 3, 3, 5);
  }
  TileRot& puzzle() { return harness.puzzle<TileRot>(); }
  AnimatedTransform& tile(int i) { return *puzzle().tiles[static_cast<std::size_t>(i)]; }
  engine::GameObject* tileObject(int i) { return tile(i).gameObject(); }
  bool atRest() {
    for (std::size_t i = 0; i < puzzle().tiles.size(); ++i) {
      if (!TileTurn::atRest(*puzzle().tiles[i], *puzzle().empties[i], puzzle().targetCurrents[i])) return false;
    }
    return true;
  }
  // Down and up arrive with no frame between them, so the animation has not moved when the tap
  // ends.
  void tap(int i) {
    harness.down(tileObject(i));
    harness.up(tileObject(i));
  }
  // Frames until every tile and holder rests (at most 3 s).
  void rest() {
    // Rest is tested before each step, so a still puzzle uses no frame, and the cap ends the wait
    // for a tile that never settles.
    for (int n = 0; n < 180 && !atRest(); ++n) harness.frames(1);
  }
  // The bot: solve()'s taps per tile, each followed by the wait for rest.
  void playSolve() {
    // The board is a copy of the tiles' present quarters, and all taps are worked out before the
    // first is made. For kScramble that is one tap for tile 0 and three each for tiles 1 to 3.
    TileRotBoard board;
    for (std::size_t i = 0; i < puzzle().tiles.size(); ++i) board.hotspots.push_back(puzzle().tiles[i]->currentHotspot);
    board.initialHotspots = puzzle().initialHotspots;
    const std::vector<int> taps = board.solve();
    for (std::size_t i = 0; i < taps.size(); ++i) {
      // Each turn has to finish before the next tap, because a tap in the first half of a turn
      // adds nothing and the tile would end short of upright.
      for (int t = 0; t < taps[i]; ++t) {
        tap(static_cast<int>(i));
        harness.frames(1);
        rest();
      }
    }
  }
  engine::Material& background() { return *puzzle().getComponent<engine::MeshRenderer>()->materials()[1]; }

  testing_support::PuzzleHarness harness;
};

}  // namespace

TEST(TileRot, InitDrawsThePictureThenWholePassesUntilFourAreTurned) {
  TileRotFixture f;
  testing_support::ScriptedRandomRange random;
  // The picture is drawn once only; a rejected pass repeats the nine quarters but not this draw.
  random.expect(0, 4, 2);
  for (int q : {0, 1, 2, 0, 3, 0, 0, 0, 0}) random.expect(0, 4, q);  // three turned: drawn again
  for (int q : kScramble) random.expect(0, 4, q);
  f.harness.init(random.binding(), 3, 3, 5);

  TileRot& p = f.puzzle();
  EXPECT_EQ(p.initialHotspots, Quarters(9, 0));
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(f.tile(i).currentHotspot, kScramble[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(p.targetCurrents[static_cast<std::size_t>(i)], kScramble[static_cast<std::size_t>(i)] / 4.0f) << i;
    // Tiles start muted, and a tap unmutes the tile it lands on.
    EXPECT_TRUE(f.tile(i).ignoreSounds) << i;
    EXPECT_EQ(f.tileObject(i)->getComponent<engine::MeshRenderer>()->material()->mainTexture(), p.selectedTexture) << i;
  }
  ASSERT_NE(p.selectedTexture, nullptr);
  // This is the renderer's own material, not a copy, so a colour change made through
  // backgroundMaterial shows on the object.
  EXPECT_EQ(p.backgroundMaterial.get(), &f.background());
  EXPECT_EQ(f.background().mainTexture(), p.selectedTexture);
  EXPECT_EQ(p.timeStartFading, 0.0f);
}

TEST(TileRot, ATileAtThreeQuartersTurnsForwardToUprightWithOneTap) {
  TileRotFixture f;
  f.init();
  f.tap(0);
  EXPECT_FALSE(f.tile(0).ignoreSounds);
  // From 0.75 the target becomes 1, not 0: a target of 0 would lie behind the tile and call for a
  // backward turn.
  EXPECT_EQ(f.puzzle().targetCurrents[0], 1.0f);
  // Forward only: the value falls only where the loop wraps, and where the wrapped tile is set
  // onto 1, which the loop shows as 0 (upright).
  float previous = f.tile(0).current;
  bool wrapped = false;
  // Both conditions are needed to stop, so a tile that came to rest without wrapping would use up
  // the 60 frames and fail below.
  for (int n = 0; n < 60 && !(wrapped && f.atRest()); ++n) {
    f.harness.frames(1);
    const float now = f.tile(0).current;
    // A wrap such as 0.98 to 0.01 drops by more than half the loop. A smaller drop is allowed only
    // when it lands exactly on 0.
    if (now < previous) {
      EXPECT_TRUE(previous - now > 0.5f || now == 0.0f) << "turned back at frame " << n << " to " << now;
      wrapped = true;
    }
    previous = now;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(f.atRest());
  EXPECT_EQ(f.tile(0).currentHotspot, 0);
}

TEST(TileRot, ASecondFastTapAddsNothingBeforeTheFirstTurnIsHalfDone) {
  TileRotFixture f;
  f.init();
  f.tap(1);  // quarter 1 toward 2
  f.harness.frames(3);
  // The turn runs from 0.25 to 0.5, so 0.375 is its midpoint. Past that point the second tap would
  // no longer be the early one this test is about.
  ASSERT_LT(f.tile(1).current, 0.375f);
  f.tap(1);
  EXPECT_EQ(f.puzzle().targetCurrents[1], 0.5f);
  f.rest();
  EXPECT_EQ(f.tile(1).currentHotspot, 2);
}

TEST(TileRot, AWholePictureBrightensTheBackgroundWithinASecondThenFinishes) {
  TileRotFixture f;
  f.init();
  f.playSolve();
  EXPECT_FALSE(f.harness.solved());
  EXPECT_TRUE(f.puzzle().backgroundFading);
  const float start = engine::Time::time();
  for (int n = 0; n < 90 && !f.harness.solved(); ++n) f.harness.frames(1);
  EXPECT_TRUE(f.harness.solved());
  EXPECT_LE(engine::Time::time() - start, 1.1f);
  EXPECT_EQ(f.background().color(), TileRot::defaultColor);
  // With the material released, the puzzle is in the same state as one that has no background, so
  // nothing is left to brighten again.
  EXPECT_EQ(f.puzzle().backgroundMaterial, nullptr);
  EXPECT_FALSE(f.puzzle().backgroundFading);
}

TEST(TileRot, ATapDuringTheBrighteningBreaksThePictureButNoSecondBrighteningFollows) {
  TileRotFixture f;
  f.init();
  f.playSolve();
  ASSERT_TRUE(f.puzzle().backgroundFading);
  f.harness.frames(5);
  f.tap(4);
  // The brightening completes while the tile turns away; upright again, the puzzle finishes.
  f.harness.seconds(1.2f);
  EXPECT_EQ(f.background().color(), TileRot::defaultColor);
  // A completed brightening does not solve the puzzle by itself; the tiles must also be whole and
  // still.
  EXPECT_FALSE(f.harness.solved());
  // The earlier tap left tile 4 at quarter 1, so three more take it through 2 and 3 to 0.
  for (int t = 0; t < 3; ++t) {
    f.tap(4);
    f.harness.frames(1);
    f.rest();
  }
  f.harness.frames(1);
  EXPECT_TRUE(f.harness.solved());
  EXPECT_FALSE(f.puzzle().backgroundFading);
}

TEST(TileRot, WithoutABackgroundItFinishesOnTheFirstWholeStillFrame) {
  TileRotFixture f(imported("plain"));
  f.init();
  EXPECT_EQ(f.puzzle().backgroundMaterial, nullptr);
  f.playSolve();
  // playSolve stops at the first frame of rest: that frame finished it.
  EXPECT_TRUE(f.harness.solved());
}

TEST(TileRot, ASecondInitKeepsTheFirstRecordOfTheWholePicture) {
  TileRotFixture f;
  f.init();
  // The first picture has left the pool: three to draw from.
  testing_support::ScriptedRandomRange again;
  again.expect(0, 3, 0);
  for (int q : {1, 1, 1, 1, 2, 0, 0, 0, 0}) again.expect(0, 4, q);
  f.harness.init(again.binding(), 3, 3, 5);
  // The tiles were still scrambled when the second init began. Recording them again would have
  // made 3, 1, 1, 1 the solution instead of nine zeros.
  EXPECT_EQ(f.puzzle().initialHotspots, Quarters(9, 0));
  EXPECT_EQ(f.tile(4).currentHotspot, 2);
}

TEST(TileRot, ATapThroughTheRoomsInputTurnsTheTile) {
  TileRotFixture f;
  f.init();
  engine::ScriptedInput::press(0, f.harness.screenPointOf(f.tileObject(2)));
  engine::Input::beginFrame();
  f.harness.room().handleTouches();
  // The press alone leaves the target where it was; the quarter is added on release.
  EXPECT_EQ(f.puzzle().targetCurrents[2], 0.25f);
  engine::ScriptedInput::release(0);
  engine::Input::beginFrame();
  f.harness.room().handleTouches();
  EXPECT_EQ(f.puzzle().targetCurrents[2], 0.5f);
}

TEST(TileRot, FewerThanFourTilesAreRefusedAndATileOffItsFirstQuarterWarns) {
  engine::GameObject* small = tile_templates::bareTileRot(3);
  {
    testing_support::LogCapture log;
    tile_templates::importTileRot(small, "3", "1");
    EXPECT_TRUE(log.contains("TileRot TileRot: the frame needs 4 or more holders", engine::LogLevel::Error));
  }
  EXPECT_TRUE(small->getComponent<TileRot>()->tiles.empty());
  {
    // Init draws nothing (the script is empty) and the puzzle never finishes.
    TileRotFixture f(small);
    testing_support::ScriptedRandomRange none;
    f.harness.init(none.binding(), 3, 3, 5);
    EXPECT_TRUE(f.harness.log().contains("can never be scrambled", engine::LogLevel::Error));
    f.harness.frames(2);
    // With no tiles, none is out of place, so this shows that an empty puzzle is not taken for a
    // whole one.
    EXPECT_FALSE(f.harness.solved());
  }

  engine::GameObject* turned = tile_templates::bareTileRot(9, 1);
  testing_support::LogCapture log;
  tile_templates::importTileRot(turned);
  // Unlike too few holders, this does not stop the import: all nine tiles are still registered.
  EXPECT_TRUE(log.contains("TileRot TileRot: tile0#hotspot(4,loop)-loop is authored off quarter 0", engine::LogLevel::Warning));
  EXPECT_EQ(turned->getComponent<TileRot>()->tiles.size(), 9u);
  // No fixture takes this tree, so the test destroys it itself.
  engine::destroyImmediate(turned);
}
