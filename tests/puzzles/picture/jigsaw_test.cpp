#include "puzzles/picture/jigsaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "framework/tween/corvel_tween.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

namespace {

using engine::Vector3;
using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;

struct JigsawFixture {
  PuzzleHarness h{engine::instantiate(engine::Templates::load("Puzzles/Jigsaw"))};
  Jigsaw& puzzle = h.puzzle<Jigsaw>();

  JigsawFixture() {
    h.camera().transform()->setPosition(Vector3(0.0f, 0.0f, -0.6f));
    for (int i = 0; i < 4; ++i) {
      h.room().svgTextures.push_back(std::make_shared<engine::Texture>(8, 8));
      h.room().svgTexturesBorder.push_back(std::make_shared<engine::Texture>(8, 8));
    }
  }
  // The easiest level: the bordered picture of this index, then the shuffle's seed.
  void init(int seed, int picture = 1) {
    ScriptedRandomRange draws;
    draws.expect(0, 4, picture).expect(0, 1000, seed);
    h.init(draws.binding(), 1, 1, 3);
  }
  engine::GameObject* piece(int t) { return puzzle.tiles[static_cast<std::size_t>(t)].gameObject.get(); }
  engine::Transform* at(int t) { return piece(t)->transform(); }
  engine::GameObject* place(int t) { return puzzle.empties[static_cast<std::size_t>(t)].get(); }
  std::vector<int> loose() {
    std::vector<int> pieces;
    for (std::size_t t = 0; t < puzzle.tiles.size(); ++t) {
      if (!puzzle.tiles[t].assigned) pieces.push_back(static_cast<int>(t));
    }
    return pieces;
  }
  // Picks the piece up and waits until its turn and lift have ended.
  void lift(int t) {
    h.down(piece(t));
    h.seconds(0.3f);
  }
  // Lifted, carried to its place's screen point and let go there.
  void carryHome(int t) {
    lift(t);
    h.move(place(t));
    h.frames(2);
    h.up(place(t));
  }
  // On the holder it was given, at its holder's turn and the small scale.
  void expectOnHolder(int t) {
    const engine::Transform* rest = puzzle.tiles[static_cast<std::size_t>(t)].assignedHolder->transform();
    EXPECT_LT(Vector3::distance(at(t)->position(), rest->position()), 1e-5f) << t;
    EXPECT_LT(engine::Quaternion::angle(at(t)->rotation(), rest->rotation()), 0.01f) << t;
    EXPECT_LT(Vector3::distance(at(t)->localScale(), Vector3::one * Jigsaw::PIECE_SIDE_SCALE), 1e-5f) << t;
  }
};

}  // namespace

TEST(Jigsaw, ImportSortsPiecesPlacesAndHolders) {
  JigsawFixture f;
  EXPECT_FALSE(f.puzzle.canBeReset);
  EXPECT_TRUE(f.puzzle.sphereCast);
  EXPECT_TRUE(f.puzzle.needsTexture);
  EXPECT_EQ(f.puzzle.requiredDifficulyMin, 1);
  EXPECT_EQ(f.puzzle.requiredDifficulyMax, 3);
  ASSERT_EQ(f.puzzle.tiles.size(), 10u);
  ASSERT_EQ(f.puzzle.empties.size(), 10u);
  ASSERT_EQ(f.puzzle.holders.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(f.piece(i)->name(), "tile" + std::to_string(i));
    EXPECT_EQ(f.place(i)->name(), "place" + std::to_string(i));
    EXPECT_EQ(f.puzzle.holders[static_cast<std::size_t>(i)]->name(), "holder" + std::to_string(i));
    EXPECT_NE(f.piece(i)->getComponent<engine::MeshCollider>(), nullptr);
  }
}

// A step of ceil(10 / top) loose pieces a level, at least one step and at most 10; a top of 0 or
// less is taken as 1 instead of dividing by zero.
TEST(Jigsaw, TheLoosePiecesGrowWithTheDifficulty) {
  struct Case {
    int difficulty, top, loose;
  };
  for (const Case& c : std::vector<Case>{{1, 3, 4}, {2, 3, 8}, {3, 3, 10}, {0, 3, 4}, {1, 4, 3}, {5, 4, 10},
                                         {2, 5, 4}, {1, 1, 10}, {1, 0, 10}, {2, -3, 10}}) {
    EXPECT_EQ(Jigsaw::missingPiecesCount(c.difficulty, c.top), c.loose) << c.difficulty << " of " << c.top;
  }
  // Through init: the picture's draws first, then the seed.
  struct Level {
    int difficulty;
    std::vector<testing_support::Draw> picture;
    std::size_t loose;
  };
  for (const Level& l : std::vector<Level>{{1, {{0, 4, 2}}, 4}, {2, {{0, 2, 1}, {0, 2, 1}}, 8}, {3, {{0, 2, 0}}, 10}}) {
    JigsawFixture f;
    ScriptedRandomRange draws;
    for (const auto& d : l.picture) draws.expect(d.min, d.max, d.result);
    draws.expect(0, 1000, 517);
    f.h.init(draws.binding(), l.difficulty, 1, 3);
    EXPECT_EQ(f.loose().size(), l.loose) << l.difficulty;
    EXPECT_EQ(f.puzzle.piecesShown, true);
  }
}

// The shuffle against the independent model (circle_rot_reference.py): the first N of the seeded
// order go to holders 0, 1, ... at scale 0.6 in their holders' turn; the rest stay in place, and
// every piece shows the picture.
TEST(Jigsaw, TheSeedChoosesTheLoosePiecesAndTheirHolders) {
  struct Case {
    int seed, difficulty;
    std::vector<int> order;
  };
  for (const Case& c : std::vector<Case>{{517, 1, {8, 5, 3, 9, 7, 6, 0, 2, 4, 1}},
                                         {0, 3, {7, 8, 1, 6, 5, 0, 9, 2, 3, 4}},
                                         {999, 3, {6, 9, 2, 8, 5, 7, 3, 0, 1, 4}}}) {
    JigsawFixture f;
    ScriptedRandomRange draws;
    draws.expect(0, c.difficulty == 1 ? 4 : 2, 1).expect(0, 1000, c.seed);
    f.h.init(draws.binding(), c.difficulty, 1, 3);
    EXPECT_EQ(f.puzzle.tileIndexes, c.order) << c.seed;
    const std::size_t n = c.difficulty == 1 ? 4 : 10;
    for (std::size_t i = 0; i < 10; ++i) {
      const int t = c.order[i];
      EXPECT_EQ(f.puzzle.boardStates[static_cast<std::size_t>(t)], i >= n) << c.seed << " piece " << t;
      if (i < n) {
        EXPECT_EQ(f.puzzle.tiles[static_cast<std::size_t>(t)].assignedHolder.get(), f.puzzle.holders[i].get());
        f.expectOnHolder(t);
      } else {
        EXPECT_EQ(f.at(t)->position(), f.place(t)->transform()->position());
      }
      EXPECT_EQ(f.piece(t)->getComponent<engine::MeshRenderer>()->material()->mainTexture(), f.puzzle.selectedTexture);
    }
    EXPECT_NE(f.puzzle.selectedTexture, nullptr);
  }
}

// Let go at 0.069 from its place a piece snaps in exactly; at 0.071 it flies back to its holder
// in 0.25 s, at 0.6 and the holder's turn. The sound plays at the pick-up and at either release.
TEST(Jigsaw, AReleaseSnapsInsideTheSnappingDistanceAndFliesBackOutside) {
  for (const float off : {0.069f, 0.071f}) {
    JigsawFixture f;
    f.init(517);
    const int t = f.loose().front();
    f.lift(t);
    EXPECT_EQ(f.puzzle.activeTile, t);
    EXPECT_LT(Vector3::distance(f.at(t)->localScale(), Vector3::one), 1e-5f);
    const Vector3 home = f.place(t)->transform()->position();
    f.at(t)->setPosition(home + Vector3(off * 0.6f, off * 0.8f, 0.0f));
    f.h.up(f.piece(t));
    EXPECT_EQ(f.puzzle.activeTile, -1);
    EXPECT_EQ(f.h.sounds(), (std::vector<std::string>{"puzzleSegmentRise", "puzzleSegmentRise"}));
    if (off < Jigsaw::SNAPPING_DISTANCE) {
      EXPECT_TRUE(f.puzzle.tiles[static_cast<std::size_t>(t)].assigned);
      EXPECT_TRUE(f.puzzle.boardStates[static_cast<std::size_t>(t)]);
      EXPECT_EQ(f.at(t)->position(), home);
      EXPECT_EQ(f.at(t)->rotation(), f.puzzle.transform()->rotation());
      EXPECT_FALSE(f.puzzle.tiles[static_cast<std::size_t>(t)].posTween);
      continue;
    }
    EXPECT_FALSE(f.puzzle.tiles[static_cast<std::size_t>(t)].assigned);
    f.h.seconds(0.2f);
    EXPECT_GT(Vector3::distance(f.at(t)->position(), f.puzzle.tiles[static_cast<std::size_t>(t)].assignedHolder->transform()->position()), 1e-3f);
    f.h.seconds(0.1f);
    f.expectOnHolder(t);
    EXPECT_FALSE(f.puzzle.tiles[static_cast<std::size_t>(t)].posTween);
  }
}

// A placed piece does not lift; a held piece follows the finger over the board's plane.
TEST(Jigsaw, APlacedPieceStaysAndAHeldOneFollowsTheFinger) {
  JigsawFixture f;
  f.init(517);
  const int placed = 4;  // not among the first four of the seeded order
  ASSERT_TRUE(f.puzzle.tiles[placed].assigned);
  const Vector3 before = f.at(placed)->position();
  f.h.down(f.piece(placed));
  f.h.frames(5);
  EXPECT_EQ(f.puzzle.activeTile, -1);
  EXPECT_EQ(f.at(placed)->position(), before);
  EXPECT_TRUE(f.h.sounds().empty());
  f.h.up(f.piece(placed));

  const int t = f.loose().front();
  f.lift(t);
  const float z = f.at(t)->position().z;
  EXPECT_NEAR(z, f.puzzle.holders[0]->transform()->position().z + Jigsaw::LIFT, 1e-5f);
  f.h.move(f.place(t));
  f.h.frames(1);
  const engine::Vector2 onScreen = f.h.screenPointOf(f.piece(t));
  const engine::Vector2 finger = f.h.screenPointOf(f.place(t));
  EXPECT_NEAR(onScreen.x, finger.x, 0.5f);
  EXPECT_NEAR(onScreen.y, finger.y, 0.5f);
  EXPECT_NEAR(f.at(t)->position().z, z, 1e-5f);
}

// Out of focus the loose pieces wait hidden on their holders and the held one is let go; back in
// focus they show again. An interrupt sends the held piece back without a sound.
TEST(Jigsaw, ZoomingOutPutsThePiecesAwayAndAnInterruptSendsBack) {
  JigsawFixture f;
  f.init(517);
  const std::vector<int> loose = f.loose();
  f.lift(loose[0]);
  f.h.setFocus(false);
  f.h.frames(1);
  EXPECT_EQ(f.puzzle.activeTile, -1);
  EXPECT_FALSE(f.puzzle.piecesShown);
  for (std::size_t i = 0; i < loose.size(); ++i) {
    EXPECT_FALSE(f.piece(loose[i])->activeSelf());
    f.expectOnHolder(loose[i]);
  }
  EXPECT_TRUE(f.piece(4)->activeSelf());
  f.h.setFocus(true);
  f.h.frames(1);
  EXPECT_TRUE(f.puzzle.piecesShown);
  for (const int t : loose) EXPECT_TRUE(f.piece(t)->activeSelf());
  f.h.up(f.piece(loose[0]));

  const std::size_t sounds = f.h.sounds().size();
  f.lift(loose[1]);
  f.h.interrupt();
  EXPECT_EQ(f.puzzle.activeTile, -1);
  EXPECT_EQ(f.h.sounds().size(), sounds + 1);
  f.h.seconds(0.3f);
  f.expectOnHolder(loose[1]);
}

// Carried home one by one the puzzle is solved, but only once no piece moves or turns; a running
// scale change does not hold it back.
TEST(Jigsaw, SolvedOnlyOnceTheLastMoveAndTurnHaveEnded) {
  JigsawFixture f;
  f.init(517);
  const std::vector<int> loose = f.loose();
  for (std::size_t i = 0; i + 1 < loose.size(); ++i) f.carryHome(loose[i]);
  EXPECT_FALSE(f.h.solved());
  f.puzzle.tiles[0].rotTween = CorvelTween::tweenRot(f.at(0), f.at(0)->rotation(), 1.0f);
  f.puzzle.tiles[1].scaTween = CorvelTween::tweenScale(f.at(1), Vector3::one, 3.0f);
  f.carryHome(loose.back());
  EXPECT_TRUE(f.puzzle.tiles[static_cast<std::size_t>(loose.back())].assigned);
  f.h.frames(1);
  EXPECT_FALSE(f.h.solved());
  f.h.seconds(0.7f);
  EXPECT_TRUE(f.h.solved());
  EXPECT_TRUE(f.puzzle.tiles[1].scaTween);
}

// Fewer holders than loose pieces asked for: as many are loose as there are holders, with a
// warning; a frame without a touch moves the held piece nowhere.
TEST(Jigsaw, LoosePiecesAreClampedToTheHoldersAndADragNeedsATouch) {
  JigsawFixture f;
  f.puzzle.holders.resize(3);
  ScriptedRandomRange draws;
  draws.expect(0, 2, 0).expect(0, 1000, 517);
  f.h.init(draws.binding(), 3, 1, 3);
  EXPECT_EQ(f.loose(), (std::vector<int>{3, 5, 8}));
  EXPECT_TRUE(f.h.log().contains("3 are loose", engine::LogLevel::Warning));

  f.puzzle.activeTile = 5;
  const Vector3 before = f.at(5)->position();
  ScriptableUpdateInfo info;
  info.e = ScriptableEvent::Update;
  info.camera = &f.h.camera();
  f.puzzle.update(info);
  EXPECT_EQ(f.at(5)->position(), before);
}

// A top of 0 draws the picture and the seed as ever and leaves all ten pieces loose.
TEST(Jigsaw, ARangeToppedAtZeroIsTakenAsOne) {
  JigsawFixture f;
  testing_support::RecordingRandomRange draws(3);
  f.h.init(draws.binding(), 1, 0, 0);
  ASSERT_FALSE(draws.draws().empty());
  EXPECT_EQ(draws.draws().back().min, 0);
  EXPECT_EQ(draws.draws().back().max, 1000);
  EXPECT_EQ(f.loose().size(), 10u);
  EXPECT_TRUE(f.h.log().contains("taken as 1", engine::LogLevel::Warning));
}
