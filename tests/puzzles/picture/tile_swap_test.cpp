#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "puzzles/picture/tile_swap.h"
#include "room/generation.h"
#include "tests/puzzles/picture/tile_templates.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

using Order = std::array<int, 9>;

// Scripts one level attempt: the draws that give tile k the place order[k].
void expectSwapAttempt(testing_support::ScriptedRandomRange& random, const Order& order) {
  std::vector<int> left{0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int place : order) {
    const auto at = std::find(left.begin(), left.end(), place);
    random.expect(0, static_cast<int>(left.size()), static_cast<int>(at - left.begin()));
    left.erase(at);
  }
}

// Tile 2 home only.
const Order kSwapLevel{1, 0, 2, 4, 3, 6, 5, 8, 7};

struct TileSwapFixture {
  explicit TileSwapFixture(engine::GameObject* tree = nullptr) : harness(tree ? tree : imported()) {
    for (int i = 0; i < 4; ++i) {
      harness.room().svgTextures.push_back(std::make_shared<engine::Texture>(8, 8));
      harness.room().svgTexturesBorder.push_back(std::make_shared<engine::Texture>(8, 8));
    }
  }
  static engine::GameObject* imported() {
    engine::GameObject* tree = tile_templates::bareTileSwap();
    tile_templates::importTileSwap(tree);
    return tree;
  }
  // The picture at the easiest difficulty (one draw), then the given order in one attempt.
  void init(const Order& order = kSwapLevel) {
    testing_support::ScriptedRandomRange random;
    random.expect(0, 4, 0);
    expectSwapAttempt(random, order);
    harness.init(random.binding(), 2, 2, 4);
  }
  engine::GameObject* tile(int k) { return puzzle().tiles[static_cast<std::size_t>(k)].gameObject; }
  TileSwap& puzzle() { return harness.puzzle<TileSwap>(); }
  bool moving() { return SwapTileMotion::anyMoving(puzzle().tiles); }
  // Frames until no tile moves (at most 3 s).
  void settle() {
    for (int i = 0; i < 180 && moving(); ++i) harness.frames(1);
  }
  // The bot: each of solve()'s swaps as two taps, then the wait for the settle.
  void playSolve() {
    for (const auto& [a, b] : puzzle().board.solve()) {
      harness.down(tile(a));
      harness.up(tile(a));
      harness.down(tile(b));
      harness.up(tile(b));
      settle();
    }
  }

  testing_support::PuzzleHarness harness;
};

// Answers the engine's random range from a script; floats are not expected.
class ScriptedEngineRandom : public engine::Random::Generator {
 public:
  explicit ScriptedEngineRandom(testing_support::ScriptedRandomRange& script) : script_(script) {}
  int range(int min, int max) override { return script_(min, max); }
  float range(float, float) override {
    ADD_FAILURE() << "unexpected float draw";
    return 0.0f;
  }
  float value() override {
    ADD_FAILURE() << "unexpected float draw";
    return 0.0f;
  }

 private:
  testing_support::ScriptedRandomRange& script_;
};

}  // namespace

TEST(TileSwap, InitDrawsThePictureThenAttemptsUntilAtMostTwoTilesAreHome) {
  TileSwapFixture f;
  testing_support::ScriptedRandomRange random;
  random.expect(0, 4, 3);
  expectSwapAttempt(random, {0, 1, 2, 4, 3, 6, 5, 8, 7});  // three home: drawn again
  expectSwapAttempt(random, kSwapLevel);
  f.harness.init(random.binding(), 2, 2, 4);

  TileSwap& p = f.puzzle();
  EXPECT_EQ(p.board.tileIndexes, kSwapLevel);
  ASSERT_EQ(p.tilePositions.size(), 9u);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(p.tilePositions[static_cast<std::size_t>(k)], tile_templates::CELL * engine::Vector3(k % 3 - 1, -(k / 3 - 1), 0)) << k;
    EXPECT_EQ(f.tile(k)->transform()->position(), p.tilePositions[static_cast<std::size_t>(kSwapLevel[k])]) << k;
    EXPECT_EQ(f.tile(k)->getComponent<engine::MeshRenderer>()->material()->mainTexture(), p.selectedTexture) << k;
  }
  EXPECT_NE(p.selectedTexture, nullptr);
  EXPECT_TRUE(p.piecesShown);
  EXPECT_EQ(p.sounds.size(), 9u);
}

TEST(TileSwap, TheBotsSwapsFinishItAsTheRoomSeesIt) {
  for (int seed : {1, 7, 42}) {
    TileSwapFixture f;
    testing_support::RecordingRandomRange random(seed);
    f.harness.init(random.binding(), 3, 2, 4);
    // The border draw and the picture, then whole attempts of nine.
    const auto& draws = random.draws();
    ASSERT_EQ((draws.size() - 2) % 9, 0u) << seed;
    for (std::size_t i = 2; i < draws.size(); ++i) EXPECT_EQ(draws[i].max, 9 - static_cast<int>((i - 2) % 9)) << seed;
    EXPECT_LE(f.puzzle().board.tilesHome(), 2) << seed;

    f.playSolve();
    EXPECT_TRUE(f.harness.solved()) << seed;
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(f.tile(k)->transform()->position(), f.puzzle().tilePositions[static_cast<std::size_t>(k)]) << seed;
    }
  }
}

TEST(TileSwap, ASwapSettlesAndFinishesInTheFrameItsLastMoveEnds) {
  TileSwapFixture f;
  // One swap short of whole: tiles 0 and 1 on each other's places.
  f.init(kSwapLevel);
  f.puzzle().board.tileIndexes = {1, 0, 2, 3, 4, 5, 6, 7, 8};
  f.harness.down(f.tile(0));
  f.harness.up(f.tile(0));
  f.harness.frames(3);
  // A tap on a tile that is still lifting changes nothing and plays nothing.
  f.harness.down(f.tile(0));
  EXPECT_EQ(f.puzzle().activePairs.size(), 1u);
  f.harness.down(f.tile(1));
  EXPECT_EQ(f.harness.sounds(), (std::vector<std::string>{"puzzleSegmentRise", "puzzleSegmentRise"}));
  EXPECT_EQ(f.puzzle().tiles[0].takenDistance, 4);
  EXPECT_EQ(f.puzzle().tiles[1].takenDistance, 5);

  int frames = 0;
  while (!f.harness.solved() && frames < 120) {
    const bool movingBefore = f.moving();
    f.harness.frames(1);
    ++frames;
    if (f.harness.solved()) {
      EXPECT_TRUE(movingBefore);
    }
  }
  EXPECT_TRUE(f.harness.solved());
  EXPECT_FALSE(f.moving());
  EXPECT_TRUE(f.puzzle().activePairs.empty());
  EXPECT_TRUE(f.puzzle().takenDistances.empty());
  EXPECT_EQ(f.harness.sounds().back(), "puzzleSegmentFall");
  // Lift, glide and settle of the second tile: 0.2 + 0.5 + 0.2 s at 60 frames a second.
  EXPECT_NEAR(frames, 54, 2);
}

TEST(TileSwap, TilesOfMissingItemsStayHiddenUntilTheItemsAreInAndThePuzzleIsInFocus) {
  TileSwapFixture f;
  f.puzzle().missingItems = {nullptr, nullptr};
  f.init();
  EXPECT_FALSE(f.puzzle().piecesShown);
  EXPECT_FALSE(f.tile(0)->activeSelf());
  EXPECT_FALSE(f.tile(1)->activeSelf());
  EXPECT_TRUE(f.tile(2)->activeSelf());
  // While items are missing the room passes touches over.
  f.harness.down(f.tile(3));
  EXPECT_TRUE(f.puzzle().activePairs.empty());
  f.harness.up(f.tile(3));

  f.puzzle().missingItems.clear();
  f.harness.setFocus(false);
  f.harness.frames(2);
  EXPECT_FALSE(f.tile(0)->activeSelf());
  f.harness.setFocus(true);
  f.harness.frames(1);
  EXPECT_TRUE(f.tile(0)->activeSelf());
  EXPECT_TRUE(f.tile(1)->activeSelf());
  EXPECT_TRUE(f.puzzle().piecesShown);
}

TEST(TileSwap, APenaltyCopyDrawsFromTheEngineRandomAndKeepsItsStateWhenShownAgain) {
  TileSwapFixture f;
  // A room built from its seed: its Srand must not move.
  f.harness.room().gen = std::make_unique<Generation>();
  CorvelUtils::Srand::init(f.harness.room().gen->srand, 99);
  const CorvelUtils::Srand before = f.harness.room().gen->srand;

  testing_support::ScriptedRandomRange script;
  script.expect(0, 4, 1);
  expectSwapAttempt(script, kSwapLevel);
  engine::Random::setGenerator(std::make_unique<ScriptedEngineRandom>(script));
  f.harness.init([](int min, int max) { return engine::Random::range(min, max); }, 2, 2, 4);
  engine::Random::setGenerator(nullptr);
  EXPECT_EQ(f.puzzle().board.tileIndexes, kSwapLevel);
  EXPECT_EQ(f.harness.room().gen->srand.seedArray, before.seedArray);
  EXPECT_EQ(f.harness.room().gen->srand.inext, before.inext);

  // A tile lifted, the puzzle closed and shown again: no second init, the same state.
  f.harness.down(f.tile(4));
  f.harness.up(f.tile(4));
  f.settle();
  const engine::Vector3 lifted = f.tile(4)->transform()->position();
  f.puzzle().gameObject()->setActive(false);
  f.harness.frames(2);
  f.puzzle().gameObject()->setActive(true);
  EXPECT_EQ(f.puzzle().board.tileIndexes, kSwapLevel);
  EXPECT_EQ(f.tile(4)->transform()->position(), lifted);
  f.harness.down(f.tile(4));
  f.settle();
  EXPECT_EQ(f.tile(4)->transform()->position(), f.puzzle().tilePositions[static_cast<std::size_t>(kSwapLevel[4])]);
}

TEST(TileSwap, ATouchDownThroughTheRoomsInputLiftsTheTile) {
  TileSwapFixture f;
  f.init();
  engine::ScriptedInput::press(0, f.harness.screenPointOf(f.tile(5)));
  engine::Input::beginFrame();
  f.harness.room().handleTouches();
  ASSERT_EQ(f.puzzle().activePairs.size(), 1u);
  EXPECT_EQ(f.puzzle().activePairs[0][0], 5);
  EXPECT_EQ(f.harness.sounds(), (std::vector<std::string>{"puzzleSegmentRise"}));
  engine::ScriptedInput::release(0);
  engine::Input::beginFrame();
  f.harness.room().handleTouches();
  EXPECT_EQ(f.harness.room().touchInteraction, nullptr);
}

TEST(TileSwap, ABoardOfOtherThanNineTilesIsRefused) {
  // Import: an 8-tile board, and a 3 x 3 board named 2 x 4.
  engine::GameObject* shortBoard = tile_templates::bareTileSwap(8);
  {
    testing_support::LogCapture log;
    tile_templates::importTileSwap(shortBoard);
    EXPECT_TRUE(log.contains("TileSwap TileSwap: the board needs 3 x 3 tiles", engine::LogLevel::Error));
  }
  EXPECT_TRUE(shortBoard->getComponent<TileSwap>()->tiles.empty());
  EXPECT_EQ(shortBoard->getComponentInChildren<TouchTarget>(true), nullptr);
  engine::GameObject* misnamed = tile_templates::bareTileSwap();
  {
    testing_support::LogCapture log;
    tile_templates::importTileSwap(misnamed, "2", "4");
    EXPECT_TRUE(log.contains("the board needs 3 x 3 tiles", engine::LogLevel::Error));
  }
  engine::destroyImmediate(misnamed);

  // Init of a board that holds no nine tiles: an error and no draw (the script is empty).
  TileSwapFixture f(shortBoard);
  testing_support::ScriptedRandomRange none;
  f.harness.init(none.binding(), 2, 2, 4);
  EXPECT_TRUE(f.harness.log().contains("TileSwap TileSwap: the board needs nine tiles", engine::LogLevel::Error));
  f.harness.frames(2);
  EXPECT_FALSE(f.harness.solved());
}

TEST(TileSwap, MoreMissingItemsThanTilesHideEveryTileAndAStrayHitDoesNothing) {
  TileSwapFixture f;
  f.puzzle().missingItems.assign(10, nullptr);
  f.init();
  EXPECT_TRUE(f.harness.log().contains("10 missing items for nine tiles", engine::LogLevel::Warning));
  for (int k = 0; k < 9; ++k) EXPECT_FALSE(f.tile(k)->activeSelf()) << k;

  // A TouchDown whose first hit is not a tile (the backing, say) changes nothing.
  engine::GameObject* stray = engine::GameObject::create("stray", f.puzzle().transform());
  auto* collider = stray->addComponent<engine::BoxCollider>();
  engine::RaycastHit hit;
  hit.collider = collider;
  f.harness.room().scriptableDispatchEvent(&f.puzzle(), ScriptableEvent::TouchDown, {hit});
  EXPECT_TRUE(f.puzzle().activePairs.empty());
  EXPECT_TRUE(f.harness.sounds().empty());
}
