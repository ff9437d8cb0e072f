// The knight-move puzzle in a room: its authoring step on a bare board, the first board built from
// the room's draws, and taps on markers through the room's own delivery, walked out frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "engine/physics/collider.h"
#include "puzzles/grid/knight_move.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"

using testing_support::PuzzleHarness;

namespace {

// Two cells of this spacing make the 0.4 that the tap test allows for a leg, so a larger value
// also needs a longer wait there.
constexpr float kKnightSpacing = 0.2f;

// A bare n x n board as the authoring step finds it: the six templates (the marker with its
// looping rotation) and the anchors, created last to first so only the sort orders them.
KnightMove* buildKnightMove(int n) {
  KnightMove* puzzle = nullptr;
  engine::buildTree("KnightMove", [&](engine::GameObject& root) {
    engine::GameObject* parts = engine::GameObject::create("board", root.transform());
    for (const char* name : {"goal", "blockBlack", "blockWhite", "current", "clickable", "lamp"}) {
      engine::GameObject* part = engine::GameObject::create(name, parts->transform());
      part->transform()->setLocalScale(engine::Vector3(0.1f, 0.1f, 0.1f));
      if (std::string(name) == "clickable") part->addComponent<AnimatedTransform>()->loop = true;
    }
    for (int c = n * n - 1; c >= 0; --c) {
      engine::GameObject* anchor = engine::GameObject::create("emp" + std::to_string(c), parts->transform());
      const float middle = static_cast<float>(n - 1) / 2.0f;
      // Cells run row by row from the top left, centred on the parent. For n = 4, middle is 1.5,
      // so cell 0 sits at (-0.3, 0.3) and cell 15 at (0.3, -0.3).
      anchor->transform()->setLocalPosition(engine::Vector3((static_cast<float>(c % n) - middle) * kKnightSpacing,
                                                            (middle - static_cast<float>(c / n)) * kKnightSpacing, 0.0f));
    }
    auto* seg = root.addComponent<Segment>();
    puzzle = root.addComponent<KnightMove>();
    // Segment and puzzle are linked both ways by hand, and the parts already hang under the root,
    // before import runs as the last step.
    puzzle->seg = seg;
    puzzle->isPuzzle = true;
    seg->scriptable = puzzle;
    seg->pieces.emplace_back(puzzle);
    puzzle->import(ScriptableImportInfo{{std::to_string(n), std::to_string(n)}});
  });
  return puzzle;
}

// Cells come back in tile order, unsorted, so the expected lists in the tests also fix the order
// of the tiles.
std::vector<int> cellsOf(const KnightMove& puzzle, KnightTileType type) {
  std::vector<int> cells;
  for (const KnightMoveTile& tile : puzzle.tiles) {
    if (tile.type == type) cells.push_back(puzzle.board.cellAt(tile.coordinates));
  }
  return cells;
}

// Looks through the tiles whether or not their objects are active, so a hidden marker is still
// found; null means that no marker stands on the cell.
engine::GameObject* markerOn(const KnightMove& puzzle, int cell) {
  for (const KnightMoveTile& tile : puzzle.tiles) {
    if (tile.type == KnightTileType::Clickable && puzzle.board.cellAt(tile.coordinates) == cell) {
      return tile.gameObject;
    }
  }
  return nullptr;
}

int countOf(const std::vector<std::string>& sounds, const std::string& clip) {
  return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
}

}  // namespace

TEST(KnightMove, ImportBindsTheTemplatesAndAnchorsAndHidesThem) {
  KnightMove* puzzle = buildKnightMove(4);
  EXPECT_FALSE(puzzle->canBeReset);
  EXPECT_TRUE(puzzle->sphereCast);
  EXPECT_EQ(puzzle->requiredDifficulyMin, 4);
  EXPECT_EQ(puzzle->requiredDifficulyMax, 4);
  // One entry per template, indexed by the tile type's value rather than by creation order; the
  // lamp serves as the Passed tile.
  ASSERT_EQ(puzzle->rawTileGOs.size(), 6u);
  EXPECT_EQ(puzzle->rawTileGOs[static_cast<int>(KnightTileType::Goal)]->name(), "goal");
  EXPECT_EQ(puzzle->rawTileGOs[static_cast<int>(KnightTileType::Passed)]->name(), "lamp");
  ASSERT_EQ(puzzle->empties.size(), 16u);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(puzzle->empties[c]->name(), "emp" + std::to_string(c));
    EXPECT_FALSE(puzzle->empties[c]->activeSelf());
  }
  // The builder above adds no TouchTarget, so finding one here shows that import supplied it.
  EXPECT_NE(puzzle->rawTileGOs[0]->getComponent<TouchTarget>(), nullptr);

  // The capture has to exist before the build, because import runs inside it and logs the refusal
  // there.
  testing_support::LogCapture log;
  KnightMove* odd = buildKnightMove(3);
  EXPECT_TRUE(log.contains("Unsupported KnightMove size (3x3)", engine::LogLevel::Error));
  PuzzleHarness h(odd->gameObject());
  testing_support::RecordingRandomRange draws(1);
  h.init(draws.binding(), 5);
  EXPECT_TRUE(draws.draws().empty());  // nothing built, nothing drawn
  EXPECT_TRUE(odd->tiles.empty());
  h.frames(2);
  EXPECT_FALSE(h.solved());
}

TEST(KnightMove, TheFirstBoardFollowsTheLevel) {
  PuzzleHarness h(buildKnightMove(4)->gameObject());
  // The cells expected below are literal, so they hold only for this seed and for draws made in
  // the order start, obstacles, goals.
  testing_support::RecordingRandomRange draws(1);  // start 3, obstacles 10 13 4, goals 2 12 8
  h.init(draws.binding(), 9);
  auto& puzzle = h.puzzle<KnightMove>();
  // The room asks for 9, yet the board plays at 4, the value import sets as both its minimum and
  // maximum.
  EXPECT_EQ(puzzle.difficulty, 4);
  // Of the three drawn goals only the first has a tile at the start.
  EXPECT_EQ(cellsOf(puzzle, KnightTileType::Goal), std::vector<int>{2});
  EXPECT_EQ(cellsOf(puzzle, KnightTileType::Current), std::vector<int>{3});
  // Cell 10 is column 2, row 2, giving 8, and cell 13 is column 1, row 3, also 8, so both are
  // black. Cell 4 is column 0, row 1, giving 5, hence white.
  EXPECT_EQ(cellsOf(puzzle, KnightTileType::ObstacleBlack), (std::vector<int>{10, 13}));  // x + y + 4 even
  EXPECT_EQ(cellsOf(puzzle, KnightTileType::ObstacleWhite), std::vector<int>{4});
  EXPECT_EQ(cellsOf(puzzle, KnightTileType::Clickable), puzzle.board.markers(3));
  EXPECT_TRUE(cellsOf(puzzle, KnightTileType::Passed).empty());
  EXPECT_FALSE(puzzle.knightPiece.gameObject->activeSelf());
  h.frames(1);  // in focus with no missing items: the knight shows
  EXPECT_TRUE(puzzle.knightPiece.gameObject->activeSelf());
  h.setFocus(false);
  h.frames(1);
  EXPECT_FALSE(markerOn(puzzle, puzzle.board.markers(3)[0])->activeSelf());
  h.setFocus(true);
  h.frames(1);
  EXPECT_TRUE(markerOn(puzzle, puzzle.board.markers(3)[0])->activeSelf());
}

TEST(KnightMove, TapsOnMarkersWalkTheKnightThroughEveryGoal) {
  PuzzleHarness h(buildKnightMove(4)->gameObject());
  testing_support::RecordingRandomRange draws(1);
  h.init(draws.binding(), 4);
  auto& puzzle = h.puzzle<KnightMove>();
  h.frames(1);
  // Solved once, before the knight leaves its start. Each entry is the cell where a hop lands, so
  // the start itself is not in the list.
  const std::vector<int> taps = puzzle.board.solve();
  ASSERT_FALSE(taps.empty());
  for (std::size_t i = 0; i < taps.size(); ++i) {
    // Looked up anew for every hop, since the markers belong to the cell the knight stands on.
    engine::GameObject* marker = markerOn(puzzle, taps[i]);
    ASSERT_NE(marker, nullptr) << taps[i];
    h.down(marker);
    h.up(marker);
    ASSERT_TRUE(puzzle.activeHitTile.has_value());
    // A second tap while walking is ignored.
    if (i + 1 < taps.size()) {
      h.down(marker);
      h.up(marker);
    }
    // At that bound the two legs total 0.8 and take about 2.3 seconds, so the walk is over before
    // the checks below.
    h.seconds(3.0f);  // two legs of at most 0.4 at 0.35 a second
    EXPECT_FALSE(puzzle.activeHitTile.has_value());
    EXPECT_EQ(puzzle.board.knight, taps[i]);
    EXPECT_EQ(puzzle.knightPiece.gameObject->transform()->position(), puzzle.empties[taps[i]]->transform()->position());
  }
  EXPECT_TRUE(h.solved());
  EXPECT_EQ(countOf(h.sounds(), "knightCorrect"), 3);
  // Two per hop, although all hops but the last had a second tap: an ignored tap adds no sound.
  EXPECT_EQ(countOf(h.sounds(), "puzzleSegmentRise"), 2 * static_cast<int>(taps.size()));
  // Three goals sounded but only two lamps stand: the last goal, 8, gets no Passed tile.
  EXPECT_EQ(cellsOf(puzzle, KnightTileType::Passed), (std::vector<int>{12, 2}));
}

// Only markers walk the knight: a tap on the goal tile itself (no marker stands on it) does nothing.
TEST(KnightMove, ATapOnTheGoalTileDoesNothing) {
  PuzzleHarness h(buildKnightMove(4)->gameObject());
  testing_support::RecordingRandomRange draws(1);  // start 3, goals 2 12 8: no marker on 2
  h.init(draws.binding(), 4);
  auto& puzzle = h.puzzle<KnightMove>();
  h.frames(1);
  engine::GameObject* goal = nullptr;
  for (const KnightMoveTile& tile : puzzle.tiles) {
    if (tile.type == KnightTileType::Goal) goal = tile.gameObject;
  }
  ASSERT_NE(goal, nullptr);
  // A precondition: with a marker on 2 the tap could rightly start a walk. The knight on 3 is
  // right beside 2 in the same row, which is no knight's move.
  ASSERT_EQ(markerOn(puzzle, 2), nullptr);
  engine::RaycastHit hit;
  // The hit is made by hand and sent straight to the puzzle instead of through h.down, so the goal
  // is given a collider for the hit to refer to.
  hit.collider = goal->addComponent<engine::BoxCollider>();
  hit.point = goal->transform()->position();
  // Counted just before the tap, so sounds from the set-up do not matter.
  const std::size_t sounds = h.sounds().size();
  h.room().scriptableDispatchEvent(&puzzle, ScriptableEvent::TouchDown, {hit});
  // A hop of 0.4 and 0.2 at 0.35 a second lasts about 1.7 seconds, so a walk started by mistake
  // would still be under way and show in activeHitTile.
  h.seconds(1.0f);
  EXPECT_FALSE(puzzle.activeHitTile.has_value());
  EXPECT_EQ(puzzle.board.knight, 3);
  EXPECT_EQ(h.sounds().size(), sounds);
  EXPECT_FALSE(h.solved());
}
