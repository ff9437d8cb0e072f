// The maze puzzle in a room: walls and fillers from the authoring step's templates, the token
// placed on the carved level, and drags, settling, interrupts and the win played through the
// room's own delivery (a held finger's frameDeltaRel set on the room's first touch).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "puzzles/grid/maze.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using engine::Vector3;
using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;

namespace {

constexpr float kMazeSpacing = 0.2f;

// A bare maze as the authoring step finds it: anchors one spacing apart, +x per column and -y per
// row (created last to first so only the sort orders them), token, goal, filler and wall.
Maze* buildMaze(int width, int height) {
  Maze* puzzle = nullptr;
  engine::buildTree("Maze", [&](engine::GameObject& root) {
    engine::GameObject* parts = engine::GameObject::create("maze", root.transform());
    for (int p = width * height - 1; p >= 0; --p) {
      engine::GameObject* anchor = engine::GameObject::create("mazeEmp" + std::to_string(p), parts->transform());
      anchor->transform()->setLocalPosition(Vector3(static_cast<float>(p % width) * kMazeSpacing,
                                                    -static_cast<float>(p / width) * kMazeSpacing, 0.0f));
    }
    for (const char* name : {"Goal", "Token", "Fill", "wall"}) {
      engine::GameObject* part = engine::GameObject::create(name, parts->transform());
      part->transform()->setLocalScale(Vector3(0.05f, 0.05f, 0.05f));
    }
    auto* seg = root.addComponent<Segment>();
    puzzle = root.addComponent<Maze>();
    puzzle->seg = seg;
    puzzle->isPuzzle = true;
    seg->scriptable = puzzle;
    seg->pieces.emplace_back(puzzle);
    puzzle->import(ScriptableImportInfo{{std::to_string(width), std::to_string(height)}});
  });
  return puzzle;
}

// The finger's movement of every following frame, in screen-relative units.
void hold(PuzzleHarness& h, engine::Vector2 frameDeltaRel) {
  ASSERT_TRUE(h.room().touchInteraction && h.room().touchInteraction->firstTouch);
  h.room().touchInteraction->firstTouch->frameDeltaRel = frameDeltaRel;
}

Vector3 anchorOf(const Maze& maze, int p) { return maze.empties[p]->transform()->position(); }

int copiesNamed(const Maze& maze, const std::string& prefix) {
  int copies = 0;
  for (int i = 0; i < maze.transform()->childCount(); ++i) {
    if (maze.transform()->getChild(i)->gameObject()->name().rfind(prefix, 0) == 0) ++copies;
  }
  return copies;
}

// 2 x 2 from the draw "east" at (0, 0): 0 - 1, 1 | 3, 3 - 2; the goal is 2.
void expectHook(ScriptedRandomRange& draws) { draws.expect(0, 2, 0); }

}  // namespace

TEST(Maze, InitBuildsOneWallPerStandingInnerSideAndAFillerPerInnerCorner) {
  PuzzleHarness h(buildMaze(6, 6)->gameObject());
  testing_support::RecordingRandomRange draws(7);
  h.init(draws.binding());
  auto& maze = h.puzzle<Maze>();
  EXPECT_TRUE(maze.sphereCast);
  EXPECT_FALSE(maze.canBeReset);
  EXPECT_TRUE(maze.isDiscarded);
  ASSERT_EQ(maze.board.currentSet.size(), 37u);
  EXPECT_EQ(maze.board.line_points.size(), 35u);
  // 60 inner sides, 35 of them opened.
  EXPECT_EQ(copiesNamed(maze, "wall"), 25);
  EXPECT_EQ(copiesNamed(maze, "Fill"), 25);
  EXPECT_FALSE(maze.rawWall->activeSelf());
  EXPECT_FALSE(maze.rawFill->activeSelf());
  EXPECT_EQ(maze.rawToken->transform()->position(), anchorOf(maze, 0));
  EXPECT_EQ(maze.rawGoal->transform()->position(), anchorOf(maze, maze.board.goalPoint()));
  EXPECT_EQ(maze.iLine, -1);
  EXPECT_EQ(maze.iPoint, 0);
}

namespace {

void dragThroughTheCorridors(float wall) {
  PuzzleHarness h(buildMaze(2, 2)->gameObject());
  h.puzzle<Maze>().transform()->setRotation(engine::Quaternion::euler(0.0f, wall, 0.0f));
  ScriptedRandomRange draws;
  expectHook(draws);
  h.init(draws.binding());
  auto& maze = h.puzzle<Maze>();
  ASSERT_EQ(maze.board.goalPoint(), 2);

  h.down(maze.rawToken);
  EXPECT_TRUE(maze.tokenActive);
  hold(h, {0.0f, 0.1f});  // up the screen: into the wall north of 0, and south is walled too
  h.frames(3);
  EXPECT_EQ(maze.rawToken->transform()->position(), anchorOf(maze, 0));
  hold(h, {-0.05f, 0.0f});  // along +x: the corridor to 1, then the wall east of 1
  h.seconds(1.0f);
  EXPECT_EQ(maze.iPoint, 1);
  EXPECT_LT(Vector3::distance(maze.rawToken->transform()->position(), anchorOf(maze, 1)), Maze::TOKEN_TURN_RADIUS);
  EXPECT_FALSE(h.solved());
  hold(h, {0.0f, -0.05f});  // down the screen: the turn at 1 into the corridor to 3
  h.seconds(1.0f);
  EXPECT_EQ(maze.iPoint, 3);
  hold(h, {0.05f, 0.0f});  // along -x to the goal, still held
  h.seconds(1.0f);
  EXPECT_TRUE(h.solved());
}

}  // namespace

// On a wall turned about the vertical (its camera turned with it) the same finger plays the same.
TEST(Maze, DragsFollowTheCorridorsTurnAtCornersAndStopAtWalls) {
  for (float wall : {0.0f, 90.0f, 270.0f}) {
    SCOPED_TRACE(wall);
    dragThroughTheCorridors(wall);
  }
}

TEST(Maze, AnInterruptPutsTheTokenBackOffTheLine) {
  PuzzleHarness h(buildMaze(2, 2)->gameObject());
  ScriptedRandomRange draws;
  expectHook(draws);
  h.init(draws.binding());
  auto& maze = h.puzzle<Maze>();
  h.down(maze.rawToken);
  hold(h, {-0.01f, 0.0f});
  h.frames(2);
  ASSERT_NE(maze.iLine, -1);  // on the line 0 - 1
  h.interrupt();
  EXPECT_FALSE(maze.tokenActive);
  EXPECT_EQ(maze.rawToken->transform()->position(), anchorOf(maze, 0));
  EXPECT_EQ(maze.iPoint, 0);
  EXPECT_EQ(maze.iClosest, 0);
  EXPECT_EQ(maze.iLine, -1);
}

TEST(Maze, ReleasedNearACellOnlyATurnPullsButEitherBecomesTheRestingCell) {
  // 3 x 1 carves without a draw: 0 - 1 - 2, all straight.
  {
    PuzzleHarness h(buildMaze(3, 1)->gameObject());
    ScriptedRandomRange draws;
    h.init(draws.binding());
    auto& maze = h.puzzle<Maze>();
    const Vector3 near = anchorOf(maze, 1) + Vector3(0.005f, 0.0f, 0.0f);
    maze.rawToken->transform()->setPosition(near);
    maze.iClosest = 1;
    h.frames(1);
    EXPECT_EQ(maze.rawToken->transform()->position(), near);
    EXPECT_EQ(maze.startPosition, 1);
  }
  PuzzleHarness h(buildMaze(2, 2)->gameObject());
  ScriptedRandomRange draws;
  expectHook(draws);
  h.init(draws.binding());
  auto& maze = h.puzzle<Maze>();
  const Vector3 near = anchorOf(maze, 1) + Vector3(0.005f, 0.0f, 0.0f);
  maze.rawToken->transform()->setPosition(near);
  maze.iClosest = 1;
  h.frames(1);
  EXPECT_LT(Vector3::distance(maze.rawToken->transform()->position(), anchorOf(maze, 1)), 0.005f);
  EXPECT_EQ(maze.startPosition, 1);
  // Exactly on a centre: nothing.
  maze.rawToken->transform()->setPosition(anchorOf(maze, 3));
  maze.iClosest = 3;
  h.frames(1);
  EXPECT_EQ(maze.startPosition, 1);
}

TEST(Maze, UnderTwoCellsIsRefusedWithoutDrawing) {
  testing_support::LogCapture log;
  Maze* one = buildMaze(1, 1);
  EXPECT_TRUE(log.contains("Unsupported Maze size (1x1)", engine::LogLevel::Error));
  PuzzleHarness h(one->gameObject());
  ScriptedRandomRange draws;
  h.init(draws.binding());
  EXPECT_TRUE(one->board.currentSet.empty());
  h.frames(1);
  EXPECT_FALSE(h.solved());
}
