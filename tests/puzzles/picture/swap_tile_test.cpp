/*
 * Checks how tiles are lifted, paired, swapped and put down by the motion functions, which work on
 * lists owned by the fixture. A tap lifts a tile, gives it a height and a slot in a pair. Each
 * frame advances the moves and then the pairs; once both tiles of a pair rest lifted, they glide
 * to each other's place and settle. A callback then reports the swap, and the tests compare the
 * pairs, heights, sounds and positions along the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/host.h"
#include "engine/object/game_object.h"
#include "engine/time.h"
#include "puzzles/picture/swap_tile.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_capture.h"

using engine::Vector3;

namespace {

// Each index is also the tile's starting x, so after A and B swap, tile A is expected at x = 1.
constexpr int A = 0, B = 1, C = 2;

// Nine tiles one unit apart along x, driven frame by frame as a puzzle drives them.
class SwapTileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The fixed step makes frame counts stand for time: 60 frames are one second.
    engine::Host::setFixedStep(1.0f / 60.0f);
    for (int k = 0; k < 9; ++k) {
      SwapTile tile;
      tile.gameObject = engine::GameObject::create("tile" + std::to_string(k));
      tile.gameObject->transform()->setPosition(Vector3(static_cast<float>(k), 0.0f, 0.0f));
      tiles.push_back(std::move(tile));
    }
    // One sound slot per tile, reached by the same index, so the two lists must keep equal length.
    sounds.resize(tiles.size());
  }

  void tap(int k) { SwapTileMotion::touchDown(tiles, sounds, activePairs, takenDistances, k, clips); }

  void frame() {
    // The clock steps first so that deltaTime is current. Moves go before pairs so that a lift
    // ending in this frame is already at rest when the pairs are examined.
    engine::Host::step();
    SwapTileMotion::updateMoves(tiles, sounds, engine::Time::deltaTime());
    SwapTileMotion::updatePairs(tiles, sounds, activePairs, takenDistances, clips,
                                [this](int a, int b) { swaps.emplace_back(a, b); });
  }
  template <class Done>
  void framesUntil(Done done) {
    // The condition is tested before each frame, so no frame runs if it already holds. After 600
    // frames, or 10 s, the loop ends without failing.
    for (int i = 0; i < 600 && !done(); ++i) frame();
  }
  void framesUntilRest(int k) {
    framesUntil([&] { return !SwapTileMotion::isMoving(tiles[k]); });
  }
  void seconds(float s) {
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off, so 2 s give
    // 120 frames.
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) frame();
  }

  Vector3 position(int k) const { return tiles[k].gameObject->transform()->position(); }

  testing_support::SoundCapture capture;
  SwapTileSounds clips{testing_support::testClip("rise"), testing_support::testClip("fall")};
  std::vector<SwapTile> tiles;
  std::vector<CorvelSoundRef> sounds;
  std::vector<SwapTilePair> activePairs;
  std::vector<int> takenDistances;
  std::vector<std::pair<int, int>> swaps;
};

constexpr int NO = SwapTileMotion::NO_TILE;

}  // namespace

TEST_F(SwapTileTest, ASecondTapWhileLiftingDoesNothingAndAfterTheLiftPutsTheTileDown) {
  tap(A);
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{A, NO}}));
  // Heights count in hundredths of a unit, so 4 is a lift to z = 0.04.
  EXPECT_EQ(takenDistances, (std::vector<int>{4}));
  tap(A);  // still lifting
  EXPECT_EQ(tiles[A].posTweenList.size(), 1u);
  EXPECT_EQ(capture.played(), (std::vector<std::string>{"rise"}));

  framesUntilRest(A);
  testing_support::expectNear(position(A), Vector3(0.0f, 0.0f, 0.04f));
  tap(A);
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{NO, NO}}));  // the emptied pair stays
  // The height is given back at the tap, while the tile is still on its way down.
  EXPECT_TRUE(takenDistances.empty());
  EXPECT_EQ(capture.played(), (std::vector<std::string>{"rise", "fall"}));
  framesUntilRest(A);
  testing_support::expectNear(position(A), Vector3(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(swaps.empty());

  // The next lift takes the emptied pair's first slot.
  tap(B);
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{B, NO}}));
}

TEST_F(SwapTileTest, TwoTapsSwapAfterTheLiftsTheGlideAndTheSettle) {
  tap(A);
  tap(B);
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{A, B}}));
  EXPECT_EQ(takenDistances, (std::vector<int>{4, 5}));
  // The swap starts in the frame in which both lifts end.
  framesUntil([&] { return tiles[A].swapped; });
  EXPECT_TRUE(tiles[B].swapped);
  // The glide is queued after this frame's moves have run, so the tile has not left its lifted
  // position yet.
  testing_support::expectNear(position(A), Vector3(0.0f, 0.0f, 0.04f));
  ASSERT_EQ(tiles[A].posTweenList.size(), 2u);
  EXPECT_EQ(tiles[A].posTweenList[0]->start, Vector3(0.0f, 0.0f, 0.04f));
  EXPECT_EQ(tiles[A].posTweenList[0]->end, Vector3(1.0f, 0.0f, 0.04f));
  EXPECT_EQ(tiles[A].posTweenList[0]->duration, 0.5f);
  EXPECT_EQ(tiles[A].posTweenList[1]->end, Vector3(1.0f, 0.0f, 0.0f));
  // Each tile glides at its own height, 0.04 and 0.05, which keeps the two apart as they pass each
  // other in x.
  EXPECT_EQ(tiles[B].posTweenList[0]->start, Vector3(1.0f, 0.0f, 0.05f));
  EXPECT_EQ(tiles[B].posTweenList[0]->end, Vector3(0.0f, 0.0f, 0.05f));

  // Taps on gliding tiles change nothing and play nothing.
  capture.clear();
  tap(A);
  tap(B);
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{A, B}}));
  EXPECT_TRUE(capture.played().empty());

  // The exchange comes in the frame in which both settles end.
  framesUntil([&] { return !swaps.empty(); });
  EXPECT_FALSE(SwapTileMotion::anyMoving(tiles));
  EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{A, B}}));
  EXPECT_TRUE(activePairs.empty());
  EXPECT_TRUE(takenDistances.empty());
  EXPECT_FALSE(tiles[A].swapped || tiles[B].swapped);
  // The rise sounds were cleared above. The two settling tiles play one fall between them.
  EXPECT_EQ(capture.played(), (std::vector<std::string>{"fall"}));
  // The entries in the tile list keep their indices and only the objects move. Telling the owner
  // about the exchange is left to the callback.
  testing_support::expectNear(position(A), Vector3(1.0f, 0.0f, 0.0f));
  testing_support::expectNear(position(B), Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(SwapTileTest, AThirdTapOpensANewPairThatWaits) {
  tap(A);
  tap(B);
  tap(C);
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{A, B}, {C, NO}}));
  EXPECT_EQ(takenDistances, (std::vector<int>{4, 5, 6}));
  seconds(2.0f);
  EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{A, B}}));
  // The finished pair is erased, so the waiting pair moves to the front. Its tile stays lifted at
  // height 6.
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{C, NO}}));
  testing_support::expectNear(position(C), Vector3(2.0f, 0.0f, 0.06f));
}

TEST_F(SwapTileTest, APairedTilePutDownWhileItsPartnerLiftsLeavesThePartnerForTheNextLift) {
  tap(A);
  framesUntilRest(A);
  tap(B);
  tap(A);  // A rests lifted, B is still lifting
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{NO, B}}));
  EXPECT_EQ(takenDistances, (std::vector<int>{5}));
  // A pair with one empty slot must not start a swap, however long its tile has been resting.
  seconds(1.0f);
  EXPECT_TRUE(swaps.empty());
  tap(C);  // joins B in the freed slot and takes the freed height
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{C, B}}));
  // Heights 4 and 6 to 11 are free at this point, and the lowest one is taken.
  EXPECT_EQ(tiles[C].takenDistance, 4);
  seconds(2.0f);
  EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{C, B}}));
  testing_support::expectNear(position(A), Vector3(0.0f, 0.0f, 0.0f));
  testing_support::expectNear(position(B), Vector3(2.0f, 0.0f, 0.0f));
  testing_support::expectNear(position(C), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(SwapTileTest, LiftedTilesTakeDistinctHeightsAndANinthGetsNone) {
  for (int k = 0; k < 9; ++k) tap(k);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(tiles[k].takenDistance, 4 + k);
  EXPECT_EQ(tiles[8].takenDistance, 0);
  EXPECT_EQ(tiles[8].posLifted, Vector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(takenDistances, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11}));
  // posLifted is an offset from the resting place, not a position: tile 7 stands at x = 7, yet its
  // x here is 0. The ninth tile's zero offset therefore means no rise.
  testing_support::expectNear(tiles[7].posLifted, Vector3(0.0f, 0.0f, 0.11f));

  // Four swaps run at once; the ninth tile waits.
  seconds(2.0f);
  EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}, {4, 5}, {6, 7}}));
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{8, NO}}));
}

TEST_F(SwapTileTest, ALoweringTileIgnoresTaps) {
  tap(A);
  framesUntilRest(A);
  tap(A);
  capture.clear();
  // The pair slot and height are already released, so a tap accepted here would lift the tile
  // again and enter it in a pair.
  tap(A);
  EXPECT_EQ(activePairs, (std::vector<SwapTilePair>{{NO, NO}}));
  EXPECT_TRUE(takenDistances.empty());
  EXPECT_EQ(tiles[A].posTweenList.size(), 1u);
  EXPECT_TRUE(capture.played().empty());
}

TEST_F(SwapTileTest, AMoveEndingOnAnEmptySoundSlotLogsTheMissingSound) {
  clips = SwapTileSounds{};  // the room's library lacks both clips: nothing plays
  testing_support::LogCapture log;
  tap(A);
  EXPECT_EQ(sounds[A], nullptr);
  // The message is looked for only after the lift has ended, and the missing sound must not keep
  // the tile from reaching its height.
  framesUntilRest(A);
  EXPECT_TRUE(log.contains("Sound is NULL!!!", engine::LogLevel::Error));
  testing_support::expectNear(position(A), Vector3(0.0f, 0.0f, 0.04f));
}
