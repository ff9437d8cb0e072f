/*
 * Builds a bare slide puzzle in code and drives it with simulated taps and frames, checking board
 * set-up, slides, blocked moves, reset and solving. The tree builder makes the objects and runs
 * the import, and the fixture wraps that tree in a harness. Most tests first script the one random
 * draw that picks a set, then tap tokens and buttons and step frames until the token rests.
 * Expected positions are read from the cell markers, so the checks follow the board's layout
 * rather than fixed coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "puzzles/picture/slide_puzzle.h"
#include "puzzles/picture/slide_puzzle_sets.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_script.h"

namespace {

using Dir = TokenMoveDirection;
// Distance between neighbouring markers. Cell 13 is column 1, row 2, so it lies at x = -(1 - 2.5)
// * 0.1 = 0.15 and y = -(2 - 2.5) * 0.1 = 0.05.
constexpr float kCell = 0.1f;

engine::GameObject* part(const std::string& name, engine::Transform* parent, engine::Vector3 position, float size,
                         bool coloured) {
  engine::GameObject* object = engine::GameObject::create(name, parent);
  object->transform()->setLocalPosition(position);
  object->transform()->setLocalScale(engine::Vector3(size, size, size));
  // Tokens and buttons ask for this. Each gets a material of its own, so a colour change on one
  // cannot show on another.
  if (coloured) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setBounds(engine::Bounds(engine::Vector3::zero, engine::Vector3::one));
    object->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
    object->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::make_shared<engine::Material>());
  }
  return object;
}

// The bare token puzzle: 36 markers (columns towards -x, rows towards -y), three tokens and goals
// in front of the board, the wall and corner templates, and four buttons below it whose press
// timeline runs 0.25 s. `markers` fewer than 36 makes a short board.
engine::GameObject* buildSlidePuzzle(int markers = 36) {
  return engine::buildTree("SlidePuzzle", [markers](engine::GameObject& root) {
    engine::GameObject* emp = engine::GameObject::create("emp", root.transform());
    for (int c = 0; c < markers; ++c) {
      part("mazeEmp" + std::to_string(c), emp->transform(),
           engine::Vector3(-(c % 6 - 2.5f) * kCell, -(c / 6 - 2.5f) * kCell, 0.0f), 0.01f, false);
    }
    for (int i = 0; i < 3; ++i) {
      part("token" + std::to_string(i), emp->transform(), engine::Vector3(0, 0, -0.02f), 0.06f, true);
      part("goal" + std::to_string(i), emp->transform(), engine::Vector3(0, 0, 0.01f), 0.06f, false);
    }
    // The templates stand at x = 1, clear of the markers, which reach only 0.25 either way.
    part("wallFill", emp->transform(), engine::Vector3(1, 0, 0), 0.02f, false);
    part("wall", emp->transform(), engine::Vector3(1, 1, 0), 0.02f, false);
    // The order must match the direction values, because the fixture's button() uses a direction
    // as an index into the puzzle's buttons.
    const char* names[] = {"buttonUp", "buttonDown", "buttonLeft", "buttonRight"};
    for (int d = 0; d < 4; ++d) {
      engine::GameObject* button =
          part(names[d], root.transform(), engine::Vector3((d - 1.5f) * 0.15f, -0.5f, -0.02f), 0.1f, true);
      auto* anim = button->addComponent<AnimatedTransform>();
      anim->duration = 250;
      anim->timeline = std::make_shared<Timeline>();
      anim->timeline->duration = 1.0f;
      const engine::Vector3 at = button->transform()->localPosition();
      // Frames hold absolute local positions, so the rest position is read from the button first.
      // The press goes 0.01 along z by the middle of the timeline and comes back at its end.
      anim->timeline->frames = {{at, engine::Quaternion::identity, button->transform()->localScale(), 0.0f},
                                {at + engine::Vector3(0, 0, 0.01f), engine::Quaternion::identity,
                                 button->transform()->localScale(), 0.5f},
                                {at, engine::Quaternion::identity, button->transform()->localScale(), 1.0f}};
    }
    auto* puzzle = root.addComponent<SlidePuzzle>();
    // Import has to come last, since it collects the markers, buttons and templates created above.
    // The two strings are the board's width and height.
    puzzle->import(ScriptableImportInfo{{"6", "6"}});
  });
}

// The harness must stay declared before the puzzle reference, which is initialised from it.
struct Fixture {
  testing_support::PuzzleHarness harness{buildSlidePuzzle()};
  SlidePuzzle& puzzle = harness.puzzle<SlidePuzzle>();

  // Level `level`, set `set` drawn.
  void init(int level, int set) {
    testing_support::ScriptedRandomRange random;
    // The draw's upper bound is the number of sets in the level, and the scripted answer is the
    // index of the wanted set. Difficulty 6 + level against a minimum of 6 selects the level, so 8
    // means level 2.
    random.expect(0, static_cast<int>((*SlidePuzzleSets::builtIn())[level].size()), set);
    harness.init(random.binding(), 6 + level, 6, 8);
  }
  engine::GameObject* token(int i) { return puzzle.tokens[static_cast<std::size_t>(i)]; }
  engine::GameObject* button(Dir d) { return puzzle.buttons[static_cast<std::size_t>(d)]->gameObject(); }
  engine::Vector3 marker(int cell) { return puzzle.empties[static_cast<std::size_t>(cell)]->transform()->position(); }
  // Taps, then frames until the token rests (at most 30 s).
  void press(Dir d) {
    harness.down(button(d));
    harness.up(button(d));
    // The loop gives up silently after 1800 frames. A token that never rests therefore shows up
    // only in the caller's later checks.
    for (int i = 0; i < 1800 && puzzle.moveDirection != Dir::None; ++i) harness.frames(1);
  }
  void select(int i) {
    harness.down(token(i));
    harness.up(token(i));
  }
  int childrenNamed(const std::string& prefix) {
    int count = 0;
    for (int c = 0; c < puzzle.transform()->childCount(); ++c) {
      const std::string& name = puzzle.transform()->getChild(c)->gameObject()->name();
      // rfind with position 0 tests for a prefix. Asking for "wall(Clone)" leaves out
      // "wallFill(Clone)", and inactive children are not counted.
      count += name.rfind(prefix, 0) == 0 && puzzle.transform()->getChild(c)->gameObject()->activeSelf() ? 1 : 0;
    }
    return count;
  }
};

}  // namespace

TEST(SlidePuzzle, ImportCollectsTheBoard) {
  Fixture f;
  EXPECT_EQ(f.puzzle.width, 6);
  EXPECT_EQ(f.puzzle.height, 6);
  EXPECT_TRUE(f.puzzle.canBeReset);
  EXPECT_TRUE(f.puzzle.sphereCast);
  EXPECT_EQ(f.puzzle.requiredDifficulyMin, 6);
  EXPECT_EQ(f.puzzle.requiredDifficulyMax, 8);
  ASSERT_EQ(f.puzzle.empties.size(), 36u);
  EXPECT_EQ(f.puzzle.empties[35]->name(), "mazeEmp35");
  ASSERT_EQ(f.puzzle.buttons.size(), 4u);
  EXPECT_EQ(f.puzzle.buttons[2]->gameObject()->name(), "buttonLeft");
  EXPECT_EQ(f.puzzle.rawFiller->name(), "wallFill");
  EXPECT_EQ(f.puzzle.rawWall->name(), "wall");
}

TEST(SlidePuzzle, EachLevelsLastSetIsBuiltAndPlacedWithOneFillerPerCorner) {
  const auto& table = *SlidePuzzleSets::builtIn();
  for (int level = 0; level < 3; ++level) {
    Fixture f;
    const int last = static_cast<int>(table[level].size()) - 1;
    f.init(level, last);
    const SlideSet& set = table[level][static_cast<std::size_t>(last)];
    EXPECT_EQ(f.puzzle.board.currentSet, set);
    // A set's last entry lists the tokens and the others are walls, so a set of 10 entries gives 9
    // wall clones.
    EXPECT_EQ(f.childrenNamed("wall(Clone)"), static_cast<int>(set.size()) - 1) << level;
    EXPECT_FALSE(f.puzzle.rawWall->activeSelf());
    EXPECT_FALSE(f.puzzle.rawFiller->activeSelf());
    for (int i = 0; i < 3; ++i) {
      // The token entry alternates start and goal: {26, 27, 12, 35} puts token 0 on 26 and token 1
      // on 12. Equality is exact, so tokens must sit right on their markers.
      EXPECT_EQ(f.token(i)->transform()->position(), f.marker(set.back()[2 * i])) << level;
    }
  }
  // Level 2, set 2: walls 0/6 and 0/1 share the corner of cells 0, 1, 6, 7 and get one piece;
  // the wall 0/6 on the left edge and 0/1 on the top edge get none outside.
  Fixture f;
  f.init(2, 2);
  // Cells 0 and 7 are diagonal neighbours, so the midpoint of their markers is the corner all four
  // cells share: (0.25, 0.25) and (0.15, 0.15) give (0.2, 0.2).
  const engine::Vector3 corner = (f.marker(0) + f.marker(7)) * 0.5f;
  int atCorner = 0;
  for (int c = 0; c < f.puzzle.transform()->childCount(); ++c) {
    engine::Transform* child = f.puzzle.transform()->getChild(c);
    if (child->gameObject()->name() == "wallFill(Clone)" && child->position() == corner) ++atCorner;
    EXPECT_TRUE(child->gameObject()->name() != "wallFill(Clone)" || child->localScale() == engine::Vector3(1, 1, 1));
  }
  EXPECT_EQ(atCorner, 1);
}

TEST(SlidePuzzle, ATokenSlidesToAWallAndTheButtonPressAnimates) {
  Fixture f;
  f.init(0, 0);  // token 0 on 12; walls 18/24 below and nothing to its right but 13 (token 2)
  f.select(0);
  // Down from 12: 18, then the wall 18/24 stops it.
  f.harness.down(f.button(Dir::Down));
  EXPECT_EQ(f.puzzle.moveDirection, Dir::Down);
  EXPECT_TRUE(f.puzzle.buttonStates[1]);
  // A press and a tap while it moves: the button animates, nothing else changes.
  f.harness.frames(3);
  // Three frames are about 0.05 s, well inside both the slide and the 0.25 s timeline of the first
  // press.
  f.harness.down(f.button(Dir::Up));
  EXPECT_TRUE(f.puzzle.buttonStates[0]);
  EXPECT_EQ(f.puzzle.moveDirection, Dir::Down);
  f.harness.down(f.token(1));
  EXPECT_EQ(f.puzzle.board.activeTokenInd, 0);
  for (int i = 0; i < 600 && f.puzzle.moveDirection != Dir::None; ++i) f.harness.frames(1);
  EXPECT_EQ(f.puzzle.board.tokenIndexes[0], 18);
  EXPECT_EQ(f.token(0)->transform()->position(), f.marker(18));
  // The second press began three frames into the slide, and it too must have run out by the time
  // the token rests.
  EXPECT_FALSE(f.puzzle.buttonStates[0]);
  EXPECT_FALSE(f.puzzle.buttonStates[1]);
}

TEST(SlidePuzzle, ABlockedPressJittersOutAndBack) {
  Fixture f;
  f.init(0, 0);
  f.select(0);  // on 12: Left is the board's edge
  f.harness.down(f.button(Dir::Left));
  EXPECT_EQ(f.puzzle.moveDirection, Dir::Jitter);
  // Columns run towards -x, so a push to the left moves the token towards +x.
  EXPECT_EQ(f.puzzle.jitterPosition, f.marker(12) + engine::Vector3(SlidePuzzle::JITTER_OFFSET, 0, 0));
  int frames = 0;
  while (f.puzzle.moveDirection == Dir::Jitter && frames < 600) f.harness.frames(1), ++frames;
  EXPECT_EQ(f.puzzle.moveDirection, Dir::Return);
  while (f.puzzle.moveDirection == Dir::Return && frames < 1200) f.harness.frames(1), ++frames;
  EXPECT_EQ(f.puzzle.moveDirection, Dir::None);
  // The way back ends within a tolerance of the marker, so this compares a distance, unlike a
  // finished slide, which lands exactly on its cell.
  EXPECT_LT(engine::Vector3::distance(f.token(0)->transform()->position(), f.marker(12)), SlidePuzzle::ARRIVED);
  EXPECT_EQ(f.puzzle.board.tokenIndexes[0], 12);
}

TEST(SlidePuzzle, ResetMidSlideAndMidJitter) {
  // Down from cell 12 starts a real slide and Left starts a jitter, so both kinds of movement are
  // interrupted.
  for (Dir press : {Dir::Down, Dir::Left}) {
    Fixture f;
    f.init(0, 0);
    f.select(1);
    f.select(0);
    f.harness.down(f.button(press));
    f.harness.frames(5);
    f.puzzle.reset();
    EXPECT_EQ(f.puzzle.moveDirection, Dir::None);
    EXPECT_EQ(f.puzzle.board.activeTokenInd, 0);
    EXPECT_EQ(f.puzzle.board.tokenIndexes, (std::vector<int>{12, 17, 13}));
    EXPECT_EQ(f.token(0)->transform()->position(), f.marker(12));
    // Further frames show that the interrupted movement does not resume and pull the token off its
    // start.
    f.harness.frames(10);
    EXPECT_EQ(f.token(0)->transform()->position(), f.marker(12));
  }
}

TEST(SlidePuzzle, ATwoTokenSetHidesTheThird) {
  Fixture f;
  f.init(0, 4);  // 26 -> 27, 12 -> 35
  EXPECT_EQ(f.puzzle.board.tokenCount(), 2);
  // The third token and goal are switched off but stay in their lists, so index 2 remains valid.
  EXPECT_FALSE(f.token(2)->activeSelf());
  EXPECT_FALSE(f.puzzle.goals[2]->activeSelf());
  EXPECT_TRUE(f.token(1)->activeSelf());
}

TEST(SlidePuzzle, TheSolversTapsFinishItAsTheRoomSeesIt) {
  Fixture f;
  f.init(1, 5);
  // The solution is worked out from the starting position, before any tap. Each slide must be
  // finished before the next tap, because taps on tokens are ignored while one moves; press()
  // waits for that.
  const auto slides = f.puzzle.board.solve();
  ASSERT_TRUE(slides.has_value());
  for (const auto& slide : *slides) {
    EXPECT_FALSE(f.harness.solved());
    f.select(slide.token);
    f.press(slide.direction);
  }
  f.harness.frames(1);
  EXPECT_TRUE(f.harness.solved());
  EXPECT_EQ(f.harness.solvedCount(), 1);
}

TEST(SlidePuzzle, ALevelOutsideTheTableIsLoggedAndPlaysLevelZero) {
  Fixture f;
  testing_support::ScriptedRandomRange random;
  // Difficulty 9 with minimum 6 gives level 3, while the table's levels are 0 to 2. The bound 14
  // is the number of sets in level 0 and must change along with that table.
  random.expect(0, 14, 3);
  f.harness.init(random.binding(), 9, 6, 9);
  EXPECT_TRUE(f.harness.log().contains("SlidePuzzle", engine::LogLevel::Error));
  EXPECT_EQ(f.puzzle.board.currentSet, (*SlidePuzzleSets::builtIn())[0][3]);
}

TEST(SlidePuzzle, AShortBoardIsRefusedWithoutADraw) {
  // The capture has to exist before the tree is built, because the error is logged during import.
  testing_support::LogCapture importLog;
  engine::GameObject* tree = buildSlidePuzzle(35);
  EXPECT_TRUE(importLog.contains("SlidePuzzle SlidePuzzle: the board lacks 36 cell markers", engine::LogLevel::Error));
  testing_support::PuzzleHarness harness{tree};
  // Nothing is scripted here, since init must stop before it draws a set. The frames that follow
  // check that a board with no set does not count as solved.
  testing_support::ScriptedRandomRange random;
  harness.init(random.binding(), 6, 6, 8);
  EXPECT_TRUE(harness.puzzle<SlidePuzzle>().board.currentSet.empty());
  harness.frames(2);
  EXPECT_FALSE(harness.solved());
}
