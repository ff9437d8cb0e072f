#include "puzzles/picture/circle_rot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/math/mathf.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tools/puzzle_templates/puzzle_templates.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing_support::PuzzleHarness;
using Lists = std::vector<std::vector<int>>;

// The template's gem numbers per circle and slot, as authored (solved).
const Lists kAuthored{{0, 1, 2, 3, 4, 5}, {6, 7, 1, 8, 5, 9}, {10, 11, 7, 0, 9, 12}};

// Every crossing lists one gem from both circles, and no circle lists a gem twice.
void expectConsistent(const Lists& circles) {
  std::vector<std::vector<std::pair<int, int>>> where(13);
  for (std::size_t c = 0; c < kAuthored.size(); ++c) {
    for (std::size_t s = 0; s < kAuthored[c].size(); ++s) {
      where[static_cast<std::size_t>(kAuthored[c][s])].emplace_back(static_cast<int>(c), static_cast<int>(s));
    }
  }
  for (const auto& slots : where) {
    for (const auto& [c, s] : slots) {
      EXPECT_EQ(circles[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)],
                circles[static_cast<std::size_t>(slots.front().first)][static_cast<std::size_t>(slots.front().second)])
          << "circle " << c << " slot " << s;
    }
  }
  for (const auto& circle : circles) {
    std::vector<int> sorted = circle;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  }
}

CircleRotBoard authoredBoard() {
  CircleRotBoard board;
  board.gemCircles = kAuthored;
  board.gemBlueIndexes = {{1, 3}, {2, 0}, {5}};
  board.gemsBlue = {1, 1, 3, 6, 12};
  return board;
}

// Where a finger presses each circle: between two slots whose gems lie on that circle, nearer
// the first, so the two nearest gems pick it.
constexpr float kPressAngle[3] = {140.0f, 20.0f, 30.0f};

struct CircleFixture {
  PuzzleHarness h{engine::instantiate(engine::Templates::load("Puzzles/CircleRot"))};
  CircleRot& puzzle = h.puzzle<CircleRot>();
  Vector2 finger;

  CircleFixture() { h.camera().transform()->setPosition(Vector3(0.0f, 0.0f, -0.6f)); }
  void init(int seed) {
    testing_support::RecordingRandomRange draws(seed);
    h.init(draws.binding());
  }
  Vector2 screen(const Vector3& world) {
    const Vector3 p = h.camera().worldToScreenPoint(world);
    return Vector2(p.x, p.y);
  }
  Vector3 pressPoint(int circle, float angle) {
    const float a = angle * engine::Mathf::Deg2Rad;
    return puzzle.pivotPositions[static_cast<std::size_t>(circle)] +
           Vector3(std::cos(a), std::sin(a), 0.0f) * 0.95f * 0.12f;
  }
  engine::GameObject* disc(int circle) { return puzzle.colliderCircles[static_cast<std::size_t>(circle)].get(); }
  // Presses the circle and circles the finger about its centre by `by` degrees in steps of 5, one
  // frame each; then lets the gems catch up.
  void drag(int circle, float by) {
    const float from = kPressAngle[circle];
    finger = screen(pressPoint(circle, from));
    h.down(disc(circle), finger - h.screenPointOf(disc(circle)));
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(by) / 5.0f)));
    for (int s = 1; s <= steps; ++s) {
      const Vector2 next = screen(pressPoint(circle, from + by * static_cast<float>(s) / static_cast<float>(steps)));
      const Vector2 pixels = next - finger;
      h.moveBy(Vector2(pixels.x / static_cast<float>(engine::Device::screenWidth()),
                       pixels.y / static_cast<float>(engine::Device::screenHeight())));
      finger = next;
    }
    h.frames(10);
  }
  void release(int circle) { h.up(disc(circle), finger - h.screenPointOf(disc(circle))); }
  void turn(int circle, int shift) {
    drag(circle, 60.0f * static_cast<float>(shift));
    release(circle);
    h.seconds(1.0f);
  }
  // Every gem of every circle stands on the slot that lists it.
  void expectOnSlots(float within = 0.001f) {
    for (int c = 0; c < puzzle.board.circleCount(); ++c) {
      const std::vector<engine::GameObject*> gems = puzzle.circleGems(c);
      for (std::size_t s = 0; s < gems.size(); ++s) {
        EXPECT_LE(Vector3::distance(gems[s]->transform()->position(), puzzle.gemPositions[static_cast<std::size_t>(c)][s]),
                  within)
            << "circle " << c << " slot " << s;
      }
    }
  }
};

}  // namespace

TEST(CircleRotBoard, GemNamesCarryColourCircleAndSlot) {
  struct Case {
    const char* name;
    bool valid;
    bool blue;
    std::vector<std::pair<int, int>> codes;
  };
  const std::vector<Case> cases{
      {"gemBlueC12C34", true, true, {{1, 2}, {3, 4}}},
      {"gemC11", true, false, {{1, 1}}},
      {"gemBlueC99.001", true, true, {{9, 9}}},
      {"gemRedC21", true, false, {{2, 1}}},
      {"gemblueC21", true, false, {{2, 1}}},
      {"gemBlue", true, true, {}},
      {"gemC1", false, false, {}},
      {"gemC123", false, false, {}},
      {"gemC10", false, false, {}},
      {"gemC0x", false, false, {}},
      {"gemCC11", false, false, {}},
  };
  for (const Case& c : cases) {
    const auto parsed = CircleRotBoard::parseName(c.name);
    ASSERT_EQ(parsed.has_value(), c.valid) << c.name;
    if (!parsed) continue;
    EXPECT_EQ(parsed->blue, c.blue) << c.name;
    EXPECT_EQ(parsed->codes, c.codes) << c.name;
  }
}

// Target lists grow only up to the last circle with a blue gem; a circle between without one has
// an empty list, which the solved test passes over.
TEST(CircleRotBoard, TheLayoutComesFromTheNamesAndEmptyTargetListsAreIgnored) {
  std::vector<CircleRotBoard::GemName> names;
  for (const char* name : {"gemBlueC11", "gemC12C21", "gemC22", "gemBlueC31C13", "gemC32", "gemC41"}) {
    names.push_back(*CircleRotBoard::parseName(name));
  }
  CircleRotBoard board;
  board.processGems(names);
  EXPECT_EQ(board.gemCircles, (Lists{{0, 1, 3}, {1, 2}, {3, 4}, {5}}));
  EXPECT_EQ(board.gemBlueIndexes, (Lists{{0, 2}, {}, {0}}));
  EXPECT_EQ(board.gemsBlue, (std::vector<int>{0, 3, 3}));
  EXPECT_TRUE(board.checkIfPuzzleSolved());
  board.gemCircles[1] = {2, 1};  // circle 2 has no target
  EXPECT_TRUE(board.checkIfPuzzleSolved());
  board.gemCircles[2] = {4, 3};
  EXPECT_FALSE(board.checkIfPuzzleSolved());
  EXPECT_FALSE(board.hasHoles());
  EXPECT_TRUE(board.canBeUnsolved());
}

// A circle crossing the released one twice takes, at each crossing, the gem that now stands
// there: every replacement is read from the lists as they were, so no gem is listed twice or lost.
TEST(CircleRotBoard, AReleaseGivesEveryCrossingTheGemNowOnIt) {
  struct Case {
    int circle, shift;
    Lists expected;
  };
  const std::vector<Case> cases{
      {0, 1, {{5, 0, 1, 2, 3, 4}, {6, 7, 0, 8, 4, 9}, {10, 11, 7, 5, 9, 12}}},
      {0, -1, {{1, 2, 3, 4, 5, 0}, {6, 7, 2, 8, 0, 9}, {10, 11, 7, 1, 9, 12}}},
      {1, 1, {{0, 7, 2, 3, 4, 8}, {9, 6, 7, 1, 8, 5}, {10, 11, 6, 0, 5, 12}}},
      {2, -2, {{12, 1, 2, 3, 4, 5}, {6, 9, 1, 8, 5, 10}, {7, 0, 9, 12, 10, 11}}},
  };
  for (const Case& c : cases) {
    CircleRotBoard board = authoredBoard();
    board.release(c.circle, c.shift);
    EXPECT_EQ(board.gemCircles, c.expected) << c.circle << " by " << c.shift;
    expectConsistent(board.gemCircles);
  }
}

// Breadth first over one-slot turns: the fewest turns, and turning back what was turned.
TEST(CircleRotBoard, SolveFindsTheFewestTurns) {
  CircleRotBoard board = authoredBoard();
  EXPECT_TRUE(board.solve().empty());
  board.release(1, 1);
  EXPECT_EQ(board.solve(), (std::vector<CircleRotBoard::Turn>{{1, -1}}));
  board.release(0, -1);
  const auto turns = board.solve();
  EXPECT_EQ(turns.size(), 2u);
  for (const auto& t : turns) board.release(t.circle, t.shift);
  EXPECT_TRUE(board.checkIfPuzzleSolved());
}

// Over many seeds: the scramble ends unsolved and consistent, and solve()'s turns solve it.
TEST(CircleRotBoard, SolveSolvesTheScrambleOverManySeeds) {
  for (int seed = 0; seed < 60; ++seed) {
    CircleRotBoard board = authoredBoard();
    testing_support::RecordingRandomRange draws(seed);
    board.randomizeGems(draws.binding());
    ASSERT_FALSE(board.checkIfPuzzleSolved()) << seed;
    expectConsistent(board.gemCircles);
    const auto turns = board.solve();
    ASSERT_FALSE(turns.empty()) << seed;
    for (const auto& t : turns) board.release(t.circle, t.shift);
    EXPECT_TRUE(board.checkIfPuzzleSolved()) << seed;
  }
}

// The authoring step: discs hidden with mesh colliders, sorted; gems with box colliders in scene
// order; the flags.
TEST(CircleRot, ImportFindsDiscsAndGems) {
  CircleFixture f;
  EXPECT_FALSE(f.puzzle.sphereCast);
  EXPECT_FALSE(f.puzzle.canBeReset);
  EXPECT_TRUE(f.puzzle.isDiscarded);
  ASSERT_EQ(f.puzzle.colliderCircles.size(), 3u);
  for (int c = 0; c < 3; ++c) {
    engine::GameObject* disc = f.disc(c);
    EXPECT_EQ(disc->name(), "circle" + std::to_string(c + 1));
    EXPECT_FALSE(disc->getComponent<engine::MeshRenderer>()->enabled());
    EXPECT_NE(disc->getComponent<engine::MeshCollider>(), nullptr);
  }
  ASSERT_EQ(f.puzzle.gemsRaw.size(), 13u);
  EXPECT_EQ(f.puzzle.gemsRaw[1]->name(), "gemBlueC12C23");
  EXPECT_NE(f.puzzle.gemsRaw[1]->getComponent<engine::BoxCollider>(), nullptr);
}

// A gem whose code is not two digits 1 to 9 is named in the authoring step's error, and the
// puzzle is left without gems.
TEST(CircleRot, AMisnamedGemIsAnImportError) {
  testing_support::LogCapture log;
  for (const PuzzleTemplate& entry : puzzleTemplates()) {
    if (entry.name != "Puzzles/CircleRot") continue;
    engine::GameObject* root = entry.buildBare();
    root->transform()->getChild(0)->find("gemC13")->gameObject()->setName("gemC130");
    auto* puzzle = root->getComponent<CircleRot>();
    puzzle->import(ScriptableImportInfo{});
    EXPECT_TRUE(log.contains("gemC130", engine::LogLevel::Error));
    EXPECT_TRUE(puzzle->gemsRaw.empty());
    engine::destroyImmediate(root);
  }
}

// Seeded scrambles against the independent model (circle_rot_reference.py): the lists, the
// number of draws, never solved, every gem on its slot; the same seed twice, the same scramble.
TEST(CircleRot, TheScrambleFollowsTheSeed) {
  struct Case {
    int seed;
    std::size_t draws;
    Lists circles;
  };
  const std::vector<Case> cases{
      {1, 70, {{5, 9, 4, 0, 3, 1}, {10, 11, 9, 12, 1, 6}, {8, 2, 11, 5, 6, 7}}},
      {7, 46, {{9, 6, 5, 2, 12, 0}, {7, 10, 6, 1, 0, 11}, {4, 8, 10, 9, 11, 3}}},
      {2024, 52, {{4, 8, 3, 12, 1, 0}, {10, 2, 8, 9, 0, 11}, {5, 7, 2, 4, 11, 6}}},
  };
  for (const Case& c : cases) {
    for (int twice = 0; twice < 2; ++twice) {
      CircleFixture f;
      testing_support::RecordingRandomRange draws(c.seed);
      f.h.init(draws.binding());
      EXPECT_EQ(draws.draws().size(), c.draws) << c.seed;
      EXPECT_EQ(f.puzzle.board.gemCircles, c.circles) << c.seed;
      EXPECT_EQ(f.puzzle.board.gemBlueIndexes, (Lists{{1, 3}, {2, 0}, {5}}));
      f.expectOnSlots(0.0f);
      f.h.frames(3);
      EXPECT_FALSE(f.h.solved());
    }
  }
}

// A layout solved however its gems lie is refused before any draw.
TEST(CircleRot, ALayoutThatCannotBeUnsolvedIsRefused) {
  for (const bool allBlue : {false, true}) {
    CircleFixture f;
    for (const auto& gem : f.puzzle.gemsRaw) {
      std::string name = gem->name();
      if (allBlue && name.rfind("gemBlue", 0) != 0) name.insert(3, "Blue");
      if (!allBlue && name.rfind("gemBlue", 0) == 0) name.erase(3, 4);
      gem->setName(name);
    }
    testing_support::RecordingRandomRange draws(1);
    f.h.init(draws.binding());
    EXPECT_TRUE(draws.draws().empty());
    EXPECT_TRUE(f.h.log().contains("solved however its gems lie", engine::LogLevel::Error));
    EXPECT_TRUE(f.puzzle.gemPositions.empty());
    f.h.frames(2);
    EXPECT_FALSE(f.h.solved());
  }
}

// A drag turns the circle's gems, shared ones too, and lights them; let go a whole slot further
// they glide onto the slots (within 0.001) and both circles of a crossing list the gem on it.
TEST(CircleRot, AWholeSlotTurnLandsOnTheSlotsAndCrossingsAgree) {
  for (int circle = 0; circle < 3; ++circle) {
    for (const int shift : {1, -1}) {
      CircleFixture f;
      f.init(1);
      CircleRotBoard model = f.puzzle.board;
      model.release(circle, shift);
      f.drag(circle, 60.0f * static_cast<float>(shift));
      ASSERT_EQ(f.puzzle.activeCircleIndex, circle) << circle;
      const std::vector<engine::GameObject*> gems = f.puzzle.circleGems(circle);
      for (std::size_t s = 0; s < gems.size(); ++s) {
        const auto to = static_cast<std::size_t>((static_cast<int>(s) + 6 + shift) % 6);
        EXPECT_LT(Vector3::distance(gems[s]->transform()->position(), f.puzzle.gemPositions[static_cast<std::size_t>(circle)][to]),
                  0.015f)
            << circle << " slot " << s;
        EXPECT_GT(f.puzzle.getColor(gems[s]).r, 1.0f);
      }
      f.release(circle);
      EXPECT_EQ(f.puzzle.snappingCircleIndex, circle);
      EXPECT_EQ(f.puzzle.board.gemCircles, model.gemCircles);
      expectConsistent(f.puzzle.board.gemCircles);
      f.h.seconds(1.0f);
      EXPECT_EQ(f.puzzle.snappingCircleIndex, -1);
      f.expectOnSlots();
    }
  }
}

// While a circle glides into its slots a new drag picks nothing; once it rests the next one
// does, and an interrupt puts the dragged circle back and every gem white.
TEST(CircleRot, ADragDuringASnapTurnsNothingAndAnInterruptPutsBack) {
  CircleFixture f;
  f.init(7);
  f.drag(0, 40.0f);  // let go 20 degrees short of the next slot: a glide of some frames
  f.release(0);
  ASSERT_EQ(f.puzzle.snappingCircleIndex, 0);
  const Lists after = f.puzzle.board.gemCircles;
  const engine::Vector2 press = f.screen(f.pressPoint(1, kPressAngle[1]));
  f.h.down(f.disc(1), press - f.h.screenPointOf(f.disc(1)));
  f.h.moveBy(engine::Vector2(0.01f, 0.01f));
  EXPECT_EQ(f.puzzle.activeCircleIndex, -1);
  EXPECT_EQ(f.puzzle.snappingCircleIndex, 0);
  f.h.up(f.disc(1));
  f.h.seconds(1.0f);
  EXPECT_EQ(f.puzzle.snappingCircleIndex, -1);
  EXPECT_EQ(f.puzzle.board.gemCircles, after);
  f.expectOnSlots();
  f.drag(1, 30.0f);
  ASSERT_EQ(f.puzzle.activeCircleIndex, 1);
  f.h.interrupt();
  EXPECT_EQ(f.puzzle.activeCircleIndex, -1);
  EXPECT_EQ(f.puzzle.board.gemCircles, after);
  f.expectOnSlots(0.0f);
  for (const auto& gem : f.puzzle.gemsRaw) EXPECT_EQ(f.puzzle.getColor(gem.get()), engine::Color::white);
}

// solve()'s turns, dragged one by one through the room's delivery, solve the puzzle.
TEST(CircleRot, TheSolversTurnsDraggedSolveIt) {
  for (const int seed : {1, 2024}) {
    CircleFixture f;
    f.init(seed);
    const auto turns = f.puzzle.solve();
    ASSERT_FALSE(turns.empty());
    for (const auto& t : turns) f.turn(t.circle, t.shift);
    EXPECT_TRUE(f.h.solved()) << seed;
    EXPECT_TRUE(f.puzzle.solve().empty());
  }
}
