#include "puzzles/grid/multi_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/render/animator.h"
#include "engine/resources.h"
#include "puzzles/grid/multi_move_sets.h"
#include "room/scriptable_operations.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_script.h"
#include "tools/puzzle_templates/puzzle_templates.h"

namespace {

using TiltDir = MoveTokenDirection;
using engine::Vector3;

int boardsOf(int level) { return static_cast<int>(MultiMoveSets::builtIn()[static_cast<std::size_t>(level)].size()); }

struct Tilt {
  testing_support::PuzzleHarness h{engine::instantiate(engine::Templates::load("Puzzles/MultiMove"))};
  MultiMove& puzzle = h.puzzle<MultiMove>();
  engine::ShineEffect* shine = nullptr;

  Tilt() {
    shine = engine::GameObject::create("ResetButton")->addComponent<engine::ShineEffect>();
    shine->setEnabled(false);
    h.room().scriptableUpdateInfo.resetButtonShiny = shine;
  }
  // Board `board` of level `level` drawn, at the difficulty 6 + level of the range 6 to 9.
  void init(int level, int board) {
    testing_support::ScriptedRandomRange draws;
    draws.expect(0, boardsOf(level), board);
    h.init(draws.binding(), 6 + level, 6, 9);
  }
  engine::GameObject* button(TiltDir d) { return puzzle.buttons[static_cast<std::size_t>(d)]->gameObject(); }
  void press(TiltDir d) {
    h.down(button(d));
    h.up(button(d));
  }
  // Frames until every token rests (at most 10 s); how many.
  int settle() {
    int n = 0;
    while (puzzle.moveDirection != TiltDir::None && n < 600) {
      h.frames(1);
      ++n;
    }
    return n;
  }
  std::vector<int> cells() const {
    std::vector<int> out;
    for (const MoveToken& token : puzzle.tokens) out.push_back(token.currentPositionIndex);
    return out;
  }
  Vector3 at(int cell) const { return puzzle.cellPosition(cell); }
  Vector3 tokenAt(int i) const { return puzzle.tokens[static_cast<std::size_t>(i)].gameObject->transform()->position(); }
};

// The template's tree before the authoring step, with `change` made to it, then imported.
engine::GameObject* importedBare(const std::vector<std::string>& properties,
                                 const std::function<void(engine::GameObject&)>& change) {
  for (const PuzzleTemplate& entry : puzzleTemplates()) {
    if (entry.name != "Puzzles/MultiMove") continue;
    engine::GameObject* tree = entry.buildBare();
    change(*tree);
    tree->getComponent<MultiMove>()->import(ScriptableImportInfo{properties});
    return tree;
  }
  return nullptr;
}

engine::GameObject* childNamed(engine::GameObject& parent, const std::string& name) {
  for (int c = 0; c < parent.transform()->childCount(); ++c) {
    engine::GameObject* child = parent.transform()->getChild(c)->gameObject();
    if (child->name() == name) return child;
  }
  return nullptr;
}

}  // namespace

// The template's parts in their slots, and the board of the one draw built on them: an obstacle
// under each obstacle cell, the tokens and goals on their cells under the puzzle, the templates
// put away. Nothing else is drawn.
TEST(MultiMove, ImportAndInitBuildTheDrawnBoard) {
  Tilt t;
  EXPECT_TRUE(t.puzzle.canBeReset);
  EXPECT_TRUE(t.puzzle.sphereCast);
  EXPECT_EQ(t.puzzle.requiredDifficulyMin, 6);
  EXPECT_EQ(t.puzzle.requiredDifficulyMax, 9);
  ASSERT_EQ(t.puzzle.empties.size(), 36u);
  EXPECT_EQ(t.puzzle.empties[35]->name(), "mazeEmp35");
  EXPECT_EQ(t.button(TiltDir::Left)->name(), "buttonLeft");
  // Up is +y and Left -x of the puzzle.
  EXPECT_GT(t.at(0).y, t.at(6).y);
  EXPECT_LT(t.at(0).x, t.at(1).x);

  t.init(0, 11);
  EXPECT_EQ(t.puzzle.currentSet, (MultiMoveSet{{16, 12, 23, 26, 25}, {7, 20, 30, 17}}));
  EXPECT_EQ(t.puzzle.obstacleIndexes, (std::vector<int>{16, 12, 23, 26, 25}));
  EXPECT_EQ(t.puzzle.goalIndexes, (std::vector<int>{30, 17}));
  for (int cell = 0; cell < 36; ++cell) {
    const bool obstacle = cell == 16 || cell == 12 || cell == 23 || cell == 26 || cell == 25;
    engine::Transform* marker = t.puzzle.empties[static_cast<std::size_t>(cell)]->transform();
    ASSERT_EQ(marker->childCount(), obstacle ? 1 : 0) << cell;
    if (obstacle) {
      EXPECT_EQ(marker->getChild(0)->localPosition(), Vector3::zero);
    }
  }
  ASSERT_EQ(t.puzzle.tokens.size(), 2u);
  EXPECT_EQ(t.puzzle.tokens[1].gameObject->name(), "token(Clone)_1");
  EXPECT_EQ(t.puzzle.tokens[1].gameObject->transform()->parent(), t.puzzle.transform());
  EXPECT_EQ(t.tokenAt(0), t.at(7));
  EXPECT_EQ(t.tokenAt(1), t.at(20));
  EXPECT_EQ(t.puzzle.tokens[0].moveState, MoveTokenState::None);
  engine::GameObject* goal = childNamed(*t.puzzle.gameObject(), "goal(Clone)");
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->transform()->position(), t.at(30));
  EXPECT_EQ(goal->transform()->localScale(), Vector3::one);
  EXPECT_FALSE(t.puzzle.tokenRaw->activeSelf());
  EXPECT_FALSE(t.puzzle.goalRaw->activeSelf());
  EXPECT_FALSE(t.puzzle.blockerRaw->activeSelf());
  EXPECT_EQ(t.puzzle.moveDirection, TiltDir::None);
  EXPECT_EQ(t.puzzle.movesCounter, 0);
}

// A press resolves the tilt for every token at once: each slides at 0.3 a second and comes to
// rest a frame after it reaches its cell; a press while tokens move only plays its button.
TEST(MultiMove, APressTiltsTheBoardAndTokensArriveAFrameLate) {
  Tilt t;
  t.init(0, 11);
  t.press(TiltDir::Right);
  EXPECT_EQ(t.puzzle.moveDirection, TiltDir::Right);
  EXPECT_EQ(t.puzzle.movesCounter, 1);
  EXPECT_EQ(t.puzzle.tokens[0].targetPositionIndex, 11);
  EXPECT_EQ(t.puzzle.tokens[1].targetPositionIndex, 22);
  EXPECT_EQ(t.puzzle.tokens[1].moveState, MoveTokenState::Move);

  t.h.frames(5);
  t.press(TiltDir::Down);
  EXPECT_TRUE(t.puzzle.buttonStates[static_cast<std::size_t>(TiltDir::Down)]);
  EXPECT_EQ(t.puzzle.moveDirection, TiltDir::Right);
  EXPECT_EQ(t.puzzle.movesCounter, 1);
  EXPECT_EQ(t.puzzle.tokens[0].targetPositionIndex, 11);

  // Two cells, 0.1, in 20 frames; at rest in the 21st.
  t.h.frames(15);
  EXPECT_EQ(t.tokenAt(1), t.at(22));
  EXPECT_EQ(t.puzzle.tokens[1].moveState, MoveTokenState::Move);
  EXPECT_EQ(t.puzzle.tokens[1].currentPositionIndex, 20);
  t.h.frames(1);
  EXPECT_EQ(t.puzzle.tokens[1].moveState, MoveTokenState::None);
  EXPECT_EQ(t.puzzle.tokens[1].currentPositionIndex, 22);
  // Four cells: at rest in the 41st frame, and the board with it.
  t.h.frames(19);
  EXPECT_EQ(t.puzzle.moveDirection, TiltDir::Right);
  t.h.frames(1);
  EXPECT_EQ(t.cells(), (std::vector<int>{11, 22}));
  EXPECT_EQ(t.tokenAt(0), t.at(11));
  EXPECT_EQ(t.puzzle.moveDirection, TiltDir::None);
}

// The nudge point, 0.005 from the cell: outwards at each edge (away from the inner neighbour),
// towards an obstacle or a token that holds it.
TEST(MultiMove, NudgesPointAwayFromTheBoardOrTowardsWhatHolds) {
  {
    Tilt t;
    t.init(0, 11);
    struct Nudge {
      TiltDir direction;
      int from, to;
      Vector3 towards;
    };
    const std::vector<Nudge> nudges{
        {TiltDir::Up, 2, -4, {0, 1, 0}},     {TiltDir::Down, 32, 38, {0, -1, 0}},
        {TiltDir::Left, 12, 11, {-1, 0, 0}}, {TiltDir::Right, 17, 18, {1, 0, 0}},
        {TiltDir::Right, 15, 16, {1, 0, 0}},  // the obstacle on 16
        {TiltDir::Up, 8, 2, {0, 1, 0}},       // a token on 2
    };
    for (const Nudge& n : nudges) {
      t.puzzle.moveDirection = n.direction;
      const Vector3 point = t.puzzle.getJitterPosition(n.from, n.to);
      const Vector3 expected = t.at(n.from) + n.towards * MultiMove::TOKEN_JITTER_DISTANCE;
      EXPECT_NEAR(point.x, expected.x, 1e-6f) << n.from;
      EXPECT_NEAR(point.y, expected.y, 1e-6f) << n.from;
      EXPECT_NEAR(point.z, expected.z, 1e-6f) << n.from;
    }
  }

  // Board 19 of level 0: Left nudges the token on 18 against the edge while the one on 4 slides;
  // the nudge goes out and back at 0.03 a second and comes to rest once within 0.001 of its cell.
  Tilt u;
  u.init(0, 19);
  u.press(TiltDir::Left);
  const MoveToken& nudged = u.puzzle.tokens[0];
  EXPECT_EQ(nudged.moveState, MoveTokenState::Jitter);
  EXPECT_EQ(nudged.targetPositionIndex, 17);
  EXPECT_NEAR(nudged.jitterPosition.x, u.at(18).x - 0.005f, 1e-6f);
  EXPECT_EQ(u.puzzle.movesCounter, 1);
  u.h.frames(11);
  EXPECT_EQ(nudged.moveState, MoveTokenState::Return);
  u.settle();
  EXPECT_EQ(nudged.currentPositionIndex, 18);
  EXPECT_LT(Vector3::distance(u.tokenAt(0), u.at(18)), MultiMove::ARRIVED);
  EXPECT_EQ(u.cells(), (std::vector<int>{18, 2}));
}

// From the 17th counted move on, the reset button shines, switched on at the next frame; a reset
// puts the tokens back, logs the counter and the shine goes off at the next frame.
TEST(MultiMove, TheResetButtonShinesAfterSixteenCountedMoves) {
  Tilt t;
  t.init(0, 11);
  for (int i = 0; i < 16; ++i) {
    t.press(i % 2 == 0 ? TiltDir::Right : TiltDir::Left);
    t.settle();
  }
  EXPECT_EQ(t.puzzle.movesCounter, 16);
  t.h.frames(1);
  EXPECT_FALSE(t.shine->enabled());
  t.press(TiltDir::Right);
  EXPECT_EQ(t.puzzle.movesCounter, 17);
  EXPECT_FALSE(t.shine->enabled());
  t.h.frames(1);
  EXPECT_TRUE(t.shine->enabled());
  t.settle();
  t.h.frames(2);
  EXPECT_TRUE(t.shine->enabled());

  t.puzzle.moveDirection = TiltDir::Up;  // a reset leaves it for the next frame
  t.puzzle.reset();
  EXPECT_TRUE(t.h.log().contains("movesCounter: 0"));
  EXPECT_EQ(t.puzzle.movesCounter, 0);
  EXPECT_EQ(t.cells(), (std::vector<int>{7, 20}));
  EXPECT_EQ(t.tokenAt(1), t.at(20));
  EXPECT_EQ(t.puzzle.moveDirection, TiltDir::Up);
  EXPECT_TRUE(t.shine->enabled());
  t.h.frames(1);
  EXPECT_FALSE(t.shine->enabled());
  EXPECT_EQ(t.puzzle.moveDirection, TiltDir::None);
}

// Solved only at rest with every token on a goal: tokens on some goals at set-up are not, and the
// last tilt solves the board in the frame the last token comes to rest.
TEST(MultiMove, SolvedOnlyAtRestWithEveryTokenOnAGoal) {
  {
    Tilt some;
    some.init(0, 19);  // the token on 18 stands on a goal, the one on 4 not
    some.h.frames(1);
    EXPECT_FALSE(some.puzzle.finished);
  }

  Tilt t;
  t.init(0, 11);
  t.press(TiltDir::Right);
  t.settle();
  t.press(TiltDir::Down);
  t.settle();
  EXPECT_FALSE(t.h.solved());
  t.press(TiltDir::Left);  // the token on 17 nudges against the obstacle on 16, the other slides to 30
  EXPECT_EQ(t.puzzle.movesCounter, 3);
  int frames = 0;
  while (!t.h.solved() && frames < 600) {
    EXPECT_NE(t.puzzle.moveDirection, TiltDir::None);
    t.h.frames(1);
    ++frames;
  }
  EXPECT_TRUE(t.puzzle.finished);
  EXPECT_EQ(t.puzzle.moveDirection, TiltDir::None);
  EXPECT_EQ(t.cells(), (std::vector<int>{17, 30}));
  EXPECT_EQ(frames, 41);
  EXPECT_EQ(t.h.solvedCount(), 1);
}

// A pressed button brightens towards 1.5 while its press is under half way, back towards white
// after, at 2 a second; the frame its press ends it is idle again at position 0.
TEST(MultiMove, AButtonLightsOverItsPress) {
  Tilt t;
  t.init(0, 11);
  t.press(TiltDir::Up);
  AnimatedTransform& anim = *t.puzzle.buttons[static_cast<std::size_t>(TiltDir::Up)];
  const float step = MultiMove::BUTTON_PRESS_SPEED / 60.0f;
  float peak = 0.0f;
  int frames = 0;
  while (t.puzzle.buttonStates[0] && frames < 60) {
    const float before = ScriptableOperations::getColor(anim.gameObject()).r;
    t.h.frames(1);
    ++frames;
    const engine::Color colour = ScriptableOperations::getColor(anim.gameObject());
    EXPECT_EQ(colour.a, 1.0f);
    EXPECT_NEAR(std::abs(colour.r - before), step, 1e-4f) << frames;
    EXPECT_EQ(colour.r > before, anim.current < 0.5f) << frames;
    peak = std::max(peak, colour.r);
  }
  EXPECT_EQ(frames, 15);  // 0.25 s
  EXPECT_EQ(anim.current, 0.0f);
  EXPECT_NEAR(peak, 1.0f + 7 * step, 1e-4f);
  const float idle = ScriptableOperations::getColor(anim.gameObject()).r;
  t.h.frames(3);
  EXPECT_EQ(ScriptableOperations::getColor(anim.gameObject()).r, idle);
}

// A difficulty outside the table's levels plays level 0 and says so; DEBUG_Solve puts every token
// on its goal and finishes.
TEST(MultiMove, AMissingLevelPlaysLevelZero) {
  Tilt t;
  testing_support::ScriptedRandomRange draws;
  draws.expect(0, 22, 3);
  t.h.init(draws.binding(), 11, 6, 9);
  EXPECT_TRUE(t.h.log().contains("no level 5 (difficulty 11); level 0 is played", engine::LogLevel::Error));
  EXPECT_EQ(t.puzzle.currentSet, MultiMoveSets::builtIn()[0][3]);
  t.puzzle.DEBUG_Solve();
  EXPECT_TRUE(t.puzzle.finished);
  EXPECT_EQ(t.cells(), (std::vector<int>{10, 29}));
  EXPECT_EQ(t.tokenAt(1), t.at(29));
}

// Boards the table's cells do not fit are refused by the authoring step and by init, naming the
// puzzle: nothing is drawn or built, and presses do nothing.
TEST(MultiMove, BoardsThatDoNotFitAreRefused) {
  struct Broken {
    std::string name;
    std::vector<std::string> properties;
    std::function<void(engine::GameObject&)> change;
    std::string problem;
  };
  const auto remove = [](const std::string& parent, const std::string& name) {
    return [parent, name](engine::GameObject& root) {
      engine::GameObject* holder = parent.empty() ? &root : childNamed(root, parent);
      engine::destroyImmediate(childNamed(*holder, name));
    };
  };
  const std::vector<Broken> cases{
      {"5 x 6", {"5", "6"}, [](engine::GameObject&) {}, "a 5 x 6 board, not 6 x 6"},
      {"no size", {}, [](engine::GameObject&) {}, "a 0 x 0 board, not 6 x 6"},
      {"a cell short", {"6", "6"}, remove("emp", "mazeEmp20"), "35 cells for 36"},
      {"no right button", {"6", "6"}, remove("", "buttonRight"), "no button Right"},
      {"no blocker", {"6", "6"}, remove("emp", "blocker"), "no blocker"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture authoring;
    engine::GameObject* tree = importedBare(c.properties, c.change);
    EXPECT_TRUE(authoring.contains("MultiMove MultiMove: " + c.problem, engine::LogLevel::Error));
    testing_support::PuzzleHarness h(tree);
    testing_support::ScriptedRandomRange none;
    h.init(none.binding(), 6, 6, 9);
    EXPECT_TRUE(h.log().contains(c.problem + "; no board is built", engine::LogLevel::Error));
    auto& puzzle = h.puzzle<MultiMove>();
    EXPECT_TRUE(puzzle.tokens.empty());
    if (!puzzle.buttons.empty() && puzzle.buttons[0]) {
      h.down(puzzle.buttons[0]->gameObject());
    }
    h.frames(2);
    EXPECT_EQ(puzzle.movesCounter, 0);
    EXPECT_FALSE(h.solved());
  }
}
