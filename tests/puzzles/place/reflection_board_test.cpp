// The laser board's rules apart from its objects: the geometry tables, the built-in levels, the
// beam trace on cells, the draws that set up an entry, the hiding of mirrors and the solver.
#include "puzzles/place/reflection_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/global_random_script.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

// Its own namespace: the names below stay apart from other tests compiled with it.
namespace reflection_board_test {

using Direction = reflection::Direction;
using GemColor = reflection::GemColor;
using GemType = reflection::GemType;

namespace {

// A start gem and its end gem of one colour, the pair's index `pair`.
void putPair(ReflectionBoard& b, int start, int end, GemColor color, int pair) {
  b.spots[static_cast<std::size_t>(start)] = {true, GemType::Beginning, color, Direction::None, pair};
  b.spots[static_cast<std::size_t>(end)] = {true, GemType::Ending, color, ReflectionBoard::entryDirection(end), pair};
  b.pairCount = std::max(b.pairCount, pair + 1);
}

// An entry of the table with its pairs coloured in order and its mirrors on their solution cells.
ReflectionBoard solvedEntry(const ReflectionBoard::Entry& entry) {
  ReflectionBoard b;
  for (std::size_t i = 0; i < entry.pairs.size(); ++i) {
    putPair(b, entry.pairs[i][0], entry.pairs[i][1], static_cast<GemColor>(i), static_cast<int>(i));
  }
  for (int cell : entry.positive) b.mirrors.push_back({cell, reflection::YAW_POSITIVE, true});
  for (int cell : entry.negative) b.mirrors.push_back({cell, reflection::YAW_NEGATIVE, true});
  return b;
}

}  // namespace

TEST(ReflectionBoard, GeometryTablesNumberLinesPointsAndSpots) {
  const auto& lines = ReflectionBoard::pointLinesInitial();
  EXPECT_EQ(lines[0], (std::array<int, 2>{0, 1}));
  EXPECT_EQ(lines[11], (std::array<int, 2>{14, 15}));
  EXPECT_EQ(lines[12], (std::array<int, 2>{0, 4}));
  EXPECT_EQ(lines[23], (std::array<int, 2>{11, 15}));
  const auto& at = ReflectionBoard::linesFromPoints();
  EXPECT_EQ(at[0], (std::vector<int>{0, 12}));
  EXPECT_EQ(at[5], (std::vector<int>{3, 13, 4, 17}));
  EXPECT_EQ(at[15], (std::vector<int>{11, 23}));
  for (int p = 0; p < ReflectionBoard::CELLS; ++p) {
    for (int l : at[static_cast<std::size_t>(p)]) {
      const auto& ends = lines[static_cast<std::size_t>(l)];
      EXPECT_TRUE(ends[0] == p || ends[1] == p) << "line " << l << " at point " << p;
    }
  }
  // Per spot: the shooting direction, the end gem's entry, and where a beam from the facing
  // spot's cell leaves the board again.
  for (int s = 0; s < ReflectionBoard::SPOTS; ++s) {
    const Direction shoot = ReflectionBoard::shootingDirection(s);
    const int cell = ReflectionBoard::gemPointsToClosestGridPoints()[static_cast<std::size_t>(s)];
    EXPECT_EQ(ReflectionBoard::exitSpot(cell, shoot), ReflectionBoard::gemsOnTheSameLine()[static_cast<std::size_t>(s)])
        << "spot " << s;
    EXPECT_EQ(ReflectionBoard::entryDirection(ReflectionBoard::exitSpot(cell, shoot)), shoot) << "spot " << s;
  }
  EXPECT_EQ(ReflectionBoard::exitSpot(9, Direction::Up), 1);
  EXPECT_EQ(ReflectionBoard::exitSpot(9, Direction::Right), 6);
  EXPECT_EQ(ReflectionBoard::exitSpot(9, Direction::Down), 10);
  EXPECT_EQ(ReflectionBoard::exitSpot(9, Direction::Left), 13);
  const Direction all[4] = {Direction::Right, Direction::Up, Direction::Left, Direction::Down};
  const Direction positive[4] = {Direction::Up, Direction::Right, Direction::Down, Direction::Left};
  const Direction negative[4] = {Direction::Down, Direction::Left, Direction::Up, Direction::Right};
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(ReflectionBoard::reflect(all[d], 45), positive[d]);
    EXPECT_EQ(ReflectionBoard::reflect(all[d], 315), negative[d]);
    EXPECT_EQ(ReflectionBoard::reflect(all[d], 44), all[d]) << "another yaw lets the beam through";
  }
}

// Every entry: 3 or 4 pairs on distinct spots, 3 or 4 mirrors, all lit with the mirrors on their
// solution cells; the solver finds nothing to do there.
TEST(ReflectionBoard, EveryEntryOfTheTableIsLitOnItsSolutionCells) {
  for (int level = 0; level < ReflectionBoard::LEVELS; ++level) {
    for (int e = 0; e < ReflectionBoard::ENTRIES; ++e) {
      SCOPED_TRACE("level " + std::to_string(level) + " entry " + std::to_string(e));
      const ReflectionBoard::Entry& entry = ReflectionBoard::levels()[static_cast<std::size_t>(level)][static_cast<std::size_t>(e)];
      std::set<int> spots;
      for (const auto& pair : entry.pairs) spots.insert({pair[0], pair[1]});
      EXPECT_EQ(spots.size(), entry.pairs.size() * 2) << "no spot twice";
      EXPECT_GE(entry.pairs.size(), 3u);
      EXPECT_LE(entry.pairs.size(), 4u);
      const std::size_t mirrors = entry.positive.size() + entry.negative.size();
      EXPECT_GE(mirrors, 3u);
      EXPECT_LE(mirrors, 4u);
      const ReflectionBoard b = solvedEntry(entry);
      EXPECT_TRUE(b.allLit());
      EXPECT_EQ(b.solve(), std::vector<ReflectionBoard::Move>{});
    }
  }
}

// Level 0, entry 0: the beam of 1 -> 10 enters cell 1 going down, turns right there, down at 2,
// passes 6, turns left at 10 and down at 9, and leaves below column 1: five segments.
TEST(ReflectionBoard, TheFirstEntrysFirstBeamTakesItsRoute) {
  const ReflectionBoard b = solvedEntry(ReflectionBoard::levels()[0][0]);
  const ReflectionBoard::Trace trace = b.trace();
  ASSERT_EQ(trace.beams.size(), 4u);
  const ReflectionBoard::Beam& beam = trace.beams[0];
  EXPECT_EQ(beam.spot, 1);
  EXPECT_EQ(beam.mirrors, (std::vector<int>{1, 2, 10, 9}));
  EXPECT_EQ(beam.mirrors.size() + 1, 5u) << "segments";
  EXPECT_EQ(beam.exitSpot, 10);
  EXPECT_EQ(beam.exitDirection, Direction::Down);
  EXPECT_FALSE(beam.endsAtDragged);
  EXPECT_EQ(trace.lit, (std::vector<bool>{true, true, true, true}));
}

// Beams on hand-made boards: a start gem on spot 13 (left of row 2, shooting right along it) and
// what stands on the facing spot 6 and in row 2.
TEST(ReflectionBoard, BeamsLightOnlyTheirOwnEndGemArrivingItsWay) {
  struct Case {
    std::string name;
    std::function<void(ReflectionBoard&)> setUp;
    bool lit;
  };
  const std::vector<Case> cases{
      {"a straight shot lights the facing end gem", [](ReflectionBoard&) {}, true},
      {"an end gem of another colour stays dark",
       [](ReflectionBoard& b) { b.spots[6].color = GemColor::Blue; }, false},
      {"a start gem on the exit lights nothing",
       [](ReflectionBoard& b) { b.spots[6] = {true, GemType::Beginning, GemColor::Red, Direction::None, 0}; }, false},
      {"the wrong entry direction lights nothing",
       [](ReflectionBoard& b) { b.spots[6].entry = Direction::Left; }, false},
      {"a hidden mirror in the row lets the beam through",
       [](ReflectionBoard& b) { b.mirrors.push_back({9, reflection::YAW_POSITIVE, false}); }, true},
      {"a visible mirror in the row turns it away", [](ReflectionBoard& b) { b.mirrors.push_back({9, 45, true}); },
       false},
      {"a mirror of no kind lets it through", [](ReflectionBoard& b) { b.mirrors.push_back({9, 90, true}); }, true},
      {"four mirrors turn it up, right, down and right again onto the gem",
       [](ReflectionBoard& b) { b.mirrors = {{9, 45, true}, {5, 45, true}, {6, 315, true}, {10, 315, true}}; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReflectionBoard b;
    putPair(b, 13, 6, GemColor::Red, 0);
    c.setUp(b);
    EXPECT_EQ(b.trace().lit, std::vector<bool>{c.lit});
  }
}

// The dragged mirror between two points, registered on cell 9 and travelling along row 2: beams
// along the row meet it and stop there, lighting nothing beyond; a beam down column 1 passes its
// cell. At a point (within 0.01) it turns beams again.
TEST(ReflectionBoard, TheDraggedMirrorBetweenPointsStopsBeamsAlongItsAxisOnly) {
  ReflectionBoard b;
  putPair(b, 13, 6, GemColor::Red, 0);   // along row 2
  putPair(b, 1, 10, GemColor::Blue, 1);  // down column 1
  b.mirrors.push_back({9, 45, true});
  b.drag = {9, std::array<int, 2>{-1, 2}, 0.02f};
  ReflectionBoard::Trace trace = b.trace();
  EXPECT_EQ(trace.lit, (std::vector<bool>{false, true}));
  EXPECT_TRUE(trace.beams[1].endsAtDragged) << "the row's beam";
  EXPECT_EQ(trace.beams[1].mirrors, std::vector<int>{9});
  EXPECT_FALSE(trace.beams[0].endsAtDragged) << "the column's beam";
  EXPECT_TRUE(trace.beams[0].mirrors.empty());

  b.drag.coordinates = std::array<int, 2>{1, -1};  // travelling along column 1 instead
  trace = b.trace();
  EXPECT_EQ(trace.lit, (std::vector<bool>{true, false}));
  EXPECT_TRUE(trace.beams[0].endsAtDragged);
  EXPECT_FALSE(trace.beams[1].endsAtDragged);
  EXPECT_EQ(trace.beams[1].exitSpot, 6);

  b.drag = {9, std::array<int, 2>{1, 2}, 0.005f};  // at the point: both beams turn onto start gems
  trace = b.trace();
  EXPECT_EQ(trace.lit, (std::vector<bool>{false, false}));
  EXPECT_EQ(trace.beams[0].exitSpot, 13);
  EXPECT_EQ(trace.beams[1].exitSpot, 1);
}

// Draws for level 0 entry 1 (pairs 4->13, 6->14, 10->9; positive 1, 9; negative 10, 6): the entry,
// three colour draws over the shrinking list, then a cell per mirror, drawn again on its own
// solution cell and on an earlier start.
TEST(ReflectionBoard, TheFillDrawsEntryColoursAndStartsInOrder) {
  testing_support::ScriptedRandomRange draws;
  draws.expect(0, 4, 1);
  draws.expect(0, 3, 2).expect(0, 2, 0).expect(0, 1, 0);
  draws.expect(0, 16, 1).expect(0, 16, 4);                    // its own cell, then free
  draws.expect(0, 16, 4).expect(0, 16, 9).expect(0, 16, 0);   // an earlier start, its own, free
  draws.expect(0, 16, 7);                                     // free
  draws.expect(0, 16, 7).expect(0, 16, 6).expect(0, 16, 10);  // an earlier start, its own, free
  const ReflectionBoard::Fill fill = ReflectionBoard::drawFill(draws.binding(), 0);
  EXPECT_EQ(fill.entry, 1);
  EXPECT_EQ(fill.colours, (std::vector<GemColor>{GemColor::Purple, GemColor::Red, GemColor::Blue}));
  EXPECT_EQ(fill.starts, (std::vector<int>{4, 0, 7, 10}));
}

// Level 2 entry 0 has no negative mirror: four mirror draws, none after them.
TEST(ReflectionBoard, AnEmptyNegativeListAddsNoDraws) {
  testing_support::ScriptedRandomRange draws;
  draws.expect(0, 4, 0).expect(0, 4, 3).expect(0, 3, 0).expect(0, 2, 1).expect(0, 1, 0);
  draws.expect(0, 16, 1).expect(0, 16, 3).expect(0, 16, 4).expect(0, 16, 0);
  const ReflectionBoard::Fill fill = ReflectionBoard::drawFill(draws.binding(), 2);
  EXPECT_EQ(fill.starts, (std::vector<int>{1, 3, 4, 0}));
  EXPECT_EQ(fill.colours, (std::vector<GemColor>{GemColor::Green, GemColor::Red, GemColor::Purple, GemColor::Blue}));
}

// Hiding draws from the engine's source over the mirror cells, again on a cell already chosen;
// more missing items than mirrors hide them all.
TEST(ReflectionBoard, HiddenCellsAreDistinctDrawsOfTheEnginesSource) {
  {
    testing_support::ScriptedGlobalDraws engineDraws;
    engineDraws.range(0, 4, 2).range(0, 4, 2).range(0, 4, 0);
    EXPECT_EQ(ReflectionBoard::hiddenCells({1, 5, 9, 12}, 2), (std::vector<int>{9, 1}));
  }
  {
    testing_support::ScriptedGlobalDraws engineDraws;
    engineDraws.range(0, 3, 1).range(0, 3, 1).range(0, 3, 2).range(0, 3, 0);
    EXPECT_EQ(ReflectionBoard::hiddenCells({0, 6, 7}, 5), (std::vector<int>{6, 7, 0}));
  }
  EXPECT_EQ(ReflectionBoard::hiddenCells({0, 6, 7}, 0), std::vector<int>{});
}

// From the starts the seeded draws give, per level, the solver's fewest steps light every pair;
// each step moves one visible mirror to a free neighbouring cell.
TEST(ReflectionBoard, TheSolverLightsEveryPairFromDrawnStarts) {
  for (int level = 0; level < ReflectionBoard::LEVELS; ++level) {
    for (int seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
      testing_support::RecordingRandomRange random(seed);
      const ReflectionBoard::Fill fill = ReflectionBoard::drawFill(random.binding(), level);
      const ReflectionBoard::Entry& entry = ReflectionBoard::levels()[static_cast<std::size_t>(level)][static_cast<std::size_t>(fill.entry)];
      ReflectionBoard b = solvedEntry(entry);
      for (std::size_t m = 0; m < b.mirrors.size(); ++m) b.mirrors[m].cell = fill.starts[m];
      const auto moves = b.solve();
      ASSERT_TRUE(moves.has_value());
      for (const ReflectionBoard::Move& move : *moves) {
        ReflectionBoard::Mirror& mirror = b.mirrors[static_cast<std::size_t>(move.mirror)];
        ASSERT_EQ(mirror.cell, move.from);
        ASSERT_EQ(ReflectionBoard::nextCell(move.from, move.direction), move.to);
        ASSERT_EQ(b.mirrorAt(move.to), -1) << "onto another mirror";
        mirror.cell = move.to;
      }
      EXPECT_TRUE(b.allLit());
    }
  }
}

// A hidden mirror neither moves nor blocks; a board no arrangement lights has no solution.
TEST(ReflectionBoard, TheSolverMovesOnlyVisibleMirrorsAndMayFindNone) {
  ReflectionBoard b;
  putPair(b, 13, 2, GemColor::Red, 0);  // along row 2, then up column 2
  b.mirrors = {{8, 45, false}, {11, 45, true}};
  const auto moves = b.solve();
  ASSERT_TRUE(moves.has_value());
  EXPECT_EQ(*moves, (std::vector<ReflectionBoard::Move>{{1, 11, 10, Direction::Left}}));

  ReflectionBoard none;
  putPair(none, 13, 6, GemColor::Red, 0);
  none.spots[6].color = GemColor::Blue;
  none.mirrors = {{0, 45, true}};
  EXPECT_FALSE(none.solve().has_value());
}

}  // namespace reflection_board_test
