// The laser level generator: its direction operations, one attempt's draws and description, the
// attempts `generate` makes on one seeded source against an independent model's goldens, what it
// accepts, and a generated level put on the board.
#include "puzzles/place/reflection_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "puzzles/place/reflection.h"
#include "tests/support/log_capture.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"
#include "tools/puzzle_templates/puzzle_templates.h"

// Its own namespace: the names below stay apart from other tests compiled with it.
namespace reflection_generator_test {

using engine::Vector2Int;
using reflection::Direction;
using reflection::MirrorRotation;
using G = ReflectionGenerator;

namespace {

const PuzzleTemplate& generatorTemplate() {
  static const std::vector<PuzzleTemplate> all = puzzleTemplates();
  for (const PuzzleTemplate& entry : all) {
    if (entry.name == "Puzzles/Reflection") return entry;
  }
  throw std::logic_error("no Reflection template");
}

// A fresh board from the template with its holders made and nothing placed.
Reflection& freshBoard() {
  engine::GameObject* tree = buildImported(generatorTemplate());
  Reflection& puzzle = *tree->getComponentInChildren<Reflection>(true);
  EXPECT_TRUE(puzzle.prepareBoard());
  return puzzle;
}

std::uint64_t logDigest(const testing_support::LogCapture& log) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const auto& entry : log.entries()) {
    for (const char ch : entry.message + "\n") {
      hash ^= static_cast<unsigned char>(ch);
      hash *= 0x100000001B3ull;
    }
  }
  return hash;
}

// Four one-mirror chains on cells of their own, each turning its beam onto its end gem: the beam
// from the left of row 0 up at (1, 0), from the right of row 3 down at (2, 3), from the top of
// column 3 right at (3, 1), from the bottom of column 0 left at (0, 2).
reflection::Solution handMadeLevel() {
  auto state = std::make_shared<reflection::State>();
  const std::array<std::tuple<Direction, Vector2Int, MirrorRotation>, 4> chains{{
      {Direction::Right, {1, 0}, MirrorRotation::Positive},
      {Direction::Left, {2, 3}, MirrorRotation::Positive},
      {Direction::Down, {3, 1}, MirrorRotation::Negative},
      {Direction::Up, {0, 2}, MirrorRotation::Negative},
  }};
  for (const auto& [d, at, rotation] : chains) {
    reflection::Mirror* m = state->addMirror(std::make_unique<reflection::Mirror>());
    m->position = at;
    m->rotation = rotation;
    state->endpoints.push_back({d, m, G::rotate(d, rotation), m});
  }
  return reflection::Solution{state->endpoints, state->mirrors, state};
}

}  // namespace

TEST(ReflectionGenerator, DirectionOperationsFollowTheirTable) {
  struct Row {
    Direction d;
    Direction opposite, positive, negative;
    bool row, isPositive;
    int gem;  // endpointToGemIndex at (1, 2)
  };
  const std::vector<Row> rows{
      {Direction::Right, Direction::Left, Direction::Up, Direction::Down, true, true, 13},
      {Direction::Up, Direction::Down, Direction::Right, Direction::Left, false, false, 10},
      {Direction::Left, Direction::Right, Direction::Down, Direction::Up, true, false, 6},
      {Direction::Down, Direction::Up, Direction::Left, Direction::Right, false, true, 1},
      {Direction::None, Direction::None, Direction::None, Direction::None, false, false, -1},
      {static_cast<Direction>(7), Direction::None, Direction::None, Direction::None, false, false, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.d));
    EXPECT_EQ(G::oppositeDirection(r.d), r.opposite);
    EXPECT_EQ(G::rotate(r.d, MirrorRotation::Positive), r.positive);
    EXPECT_EQ(G::rotate(r.d, MirrorRotation::Negative), r.negative);
    EXPECT_EQ(G::isDirectionARow(r.d), r.row);
    EXPECT_EQ(G::isDirectionPositive(r.d), r.isPositive);
    EXPECT_EQ(G::endpointToGemIndex(r.d, {1, 2}), r.gem);
  }
  std::vector<Direction> pool{Direction::Up, Direction::Left};
  EXPECT_EQ(G::grabGemDirection(pool), Direction::Left);
  EXPECT_EQ(pool, std::vector<Direction>{Direction::Up});
}

// One attempt's draws: the 16 of the shuffle, then per pair its mirror count and an angle per
// mirror. With no swap the pool hands out Down three times, then Left; with positive mirrors
// only, chains of 2, 3, 3 and 1 mirrors start on the diagonal cells (0, 0) to (3, 3) and come out
// on cells of their own with every line free: the level the board lights.
TEST(ReflectionGenerator, OneAttemptDrawsTheShuffleThenEachPairsCountAndAngles) {
  testing_support::ScriptedRandomRange draws;
  for (int i = 0; i < 16; ++i) draws.expect(0, i + 1, i);
  for (const int mirrors : {2, 3, 3, 1}) {
    draws.expect(1, 4, mirrors);
    for (int k = 0; k < mirrors; ++k) draws.expect(0, 2, 0);
  }
  ScriptableInitInfo info;
  info.randomRange = draws.binding();
  G generator;
  testing_support::LogCapture log;
  const std::optional<reflection::Solution> level = generator.levelGenerator(info);
  EXPECT_EQ(draws.remaining(), 0u);
  const std::vector<testing_support::LogCapture::Entry> lines = log.entries();
  ASSERT_GE(lines.size(), 6u);
  const std::vector<std::string> first{"Reflections: 2", "Reflections: 3", "Reflections: 3", "Reflections: 1",
                                       "Mirrors: 9", "resolved: True"};
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(lines[i].message, first[i]);
  ASSERT_TRUE(level.has_value());
  ASSERT_EQ(level->endpoints.size(), 4u);
  const std::vector<std::array<Direction, 2>> directions{{Direction::Down, Direction::Down},
                                                         {Direction::Down, Direction::Left},
                                                         {Direction::Down, Direction::Left},
                                                         {Direction::Left, Direction::Down}};
  for (std::size_t p = 0; p < directions.size(); ++p) {
    EXPECT_EQ(level->endpoints[p].startDirection, directions[p][0]) << p;
    EXPECT_EQ(level->endpoints[p].endDirection, directions[p][1]) << p;
  }
  ASSERT_EQ(level->mirrors.size(), 9u);
  const std::vector<Vector2Int> cells{{1, 0}, {0, 0}, {2, 1}, {1, 1}, {1, 2}, {3, 2}, {2, 2}, {2, 3}, {3, 3}};
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(level->mirrors[i]->position, cells[i]) << i;
  EXPECT_TRUE(G::accepts(*level));
}

// generate on one seeded source, from an independent model of the generator and the solver
// (tests/puzzles/place/reflection_reference.py): the attempts, the level, and digests of the log
// and of the draws. Most seeds reach a level within their 32 attempts; seeds 3, 11, 13, 16 and
// 19 spend all 32 and place nothing.
TEST(ReflectionGenerator, GenerateMatchesTheReferenceModel) {
  struct Golden {
    int seed;
    int tries;
    std::vector<std::array<int, 2>> pairs;
    std::vector<std::array<int, 2>> mirrors;  // cell, angle
    std::uint64_t log;
    std::uint64_t draws;
  };
  const std::vector<Golden> goldens{
    {1, 29, {{11, 15}, {5, 10}, {13, 2}, {8, 12}}, {{0, -45}, {5, 45}, {10, 45}, {15, -45}}, 0x65E36C9FA3974792ull, 0x21FCA060FB4C1008ull},
    {2, 14, {{0, 15}, {14, 10}, {2, 6}, {12, 8}}, {{0, 45}, {5, -45}, {10, -45}, {15, -45}}, 0x60F0C8D6B98BC3A5ull, 0x66C98AEF940C4B80ull},
    {3, 32, {}, {}, 0xC16A2DAD9EB62A9Aull, 0x0448C800716B0434ull},
    {4, 10, {{0, 15}, {1, 2}, {9, 13}, {8, 7}}, {{0, 45}, {5, -45}, {6, 45}, {10, -45}, {15, 45}}, 0x4DA4E48EC1AE82F0ull, 0x59B405ECD033BD4Dull},
    {5, 15, {{0, 15}, {5, 10}, {12, 6}, {3, 7}}, {{0, 45}, {5, 45}, {14, 45}, {10, 45}, {15, -45}}, 0xC1C0F551714CF631ull, 0x9D46B75EDAEAE3DFull},
    {6, 10, {{4, 0}, {14, 10}, {12, 6}, {8, 7}}, {{0, -45}, {5, -45}, {14, 45}, {10, 45}, {15, 45}}, 0xB114555B6D0B75D9ull, 0xAA96861DD467571Dull},
    {7, 3, {{4, 11}, {1, 5}, {9, 3}, {7, 8}}, {{0, 45}, {5, -45}, {10, 45}, {11, 45}, {15, 45}}, 0xF58869953A35D616ull, 0xC8F197E61FEFF0BDull},
    {8, 16, {{11, 4}, {5, 13}, {6, 2}, {3, 12}}, {{0, 45}, {5, 45}, {9, 45}, {10, -45}, {15, 45}}, 0x2F70988A9319C9D6ull, 0x8F281C78D0BCB197ull},
    {9, 4, {{4, 0}, {1, 5}, {13, 2}, {7, 8}}, {{0, -45}, {5, -45}, {10, 45}, {15, 45}}, 0xB9F0939B4B28A517ull, 0x66AB5B6278B1ECCFull},
    {10, 15, {{1, 14}, {5, 10}, {6, 9}, {8, 7}}, {{1, 45}, {0, 45}, {4, 45}, {5, 45}, {10, 45}, {15, 45}}, 0xB0844460DADC6C22ull, 0xD8D3426EE7BE27AAull},
    {11, 32, {}, {}, 0x6FB1227AD24452FBull, 0x9C07773989962DE4ull},
    {12, 27, {{15, 0}, {5, 10}, {6, 9}, {7, 8}}, {{0, 45}, {5, 45}, {10, 45}, {15, 45}}, 0x3EC456831F761455ull, 0xD23E94FE0F602FF7ull},
    {13, 32, {}, {}, 0x19755535DE6245B5ull, 0xFE2C40AED596CE4Full},
    {14, 13, {{0, 15}, {5, 1}, {9, 3}, {7, 8}}, {{0, 45}, {5, -45}, {10, 45}, {11, 45}, {15, 45}}, 0x0616094149522CC2ull, 0x6FC95489B57FCF0Bull},
    {15, 4, {{4, 0}, {1, 5}, {2, 6}, {7, 3}}, {{0, -45}, {5, -45}, {10, -45}, {15, -45}}, 0x3D76B62FB5796F85ull, 0x3805A9EEE0C47FCCull},
    {16, 32, {}, {}, 0xCC55C7AD238745B8ull, 0xC496170429B0A962ull},
    {17, 16, {{0, 4}, {10, 14}, {2, 6}, {7, 8}}, {{0, -45}, {5, -45}, {10, -45}, {15, 45}}, 0x822448E5FAC719F0ull, 0x9FC62F7424C32800ull},
    {18, 1, {{14, 4}, {10, 5}, {6, 9}, {12, 3}}, {{4, 45}, {0, 45}, {5, 45}, {10, 45}, {15, 45}}, 0x48E7445956E3C253ull, 0xB2085827407C99AEull},
    {19, 32, {}, {}, 0x76E1A01C1E16DFB5ull, 0x2BF53F486B735B45ull},
    {20, 2, {{4, 0}, {5, 13}, {2, 6}, {8, 12}}, {{0, -45}, {5, 45}, {9, 45}, {10, -45}, {15, -45}}, 0xC166C74CEF7A5BF0ull, 0x6D325F384300F888ull},
  };
  for (const Golden& g : goldens) {
    SCOPED_TRACE("seed " + std::to_string(g.seed));
    Reflection& puzzle = freshBoard();
    testing_support::RecordingRandomRange random(g.seed);
    ScriptableInitInfo info;
    info.randomRange = random.binding();
    bool made = false;
    std::uint64_t logged = 0;
    {
      testing_support::LogCapture log;
      made = puzzle.generate(info);
      logged = logDigest(log);
    }
    EXPECT_EQ(made, !g.pairs.empty());
    EXPECT_EQ(puzzle.lastGeneratorStats.tries, g.tries);
    EXPECT_EQ(logged, g.log);
    EXPECT_EQ(testing_support::digest(random.draws()), g.draws);
    std::vector<std::array<int, 2>> mirrors;
    for (engine::GameObject* m : puzzle.placedMirrors) {
      int cell = 0;
      while (puzzle.gridSpotsLocations[static_cast<std::size_t>(cell)] != m) ++cell;
      mirrors.push_back({cell, puzzle.mirrorYaw(*m) == reflection::YAW_POSITIVE ? 45 : -45});
    }
    EXPECT_EQ(mirrors, g.mirrors);
    EXPECT_EQ(puzzle.gemColorCount, static_cast<int>(g.pairs.size()));
  }
}

// All 32 attempts failing: an error, the attempts logged, nothing placed. Each attempt spent its
// own draws: 16 for the shuffle, then per pair its count and as many angles.
TEST(ReflectionGenerator, FailedAttemptsSpendTheirDrawsAndNothingIsPlaced) {
  Reflection& puzzle = freshBoard();
  testing_support::RecordingRandomRange random(3);
  ScriptableInitInfo info;
  info.randomRange = random.binding();
  testing_support::LogCapture log;
  EXPECT_FALSE(puzzle.generate(info));
  EXPECT_TRUE(log.contains("tries: 32"));
  EXPECT_TRUE(log.contains("Reflection: no level after 32 tries", engine::LogLevel::Error));
  EXPECT_TRUE(puzzle.placedMirrors.empty());
  EXPECT_EQ(puzzle.gemColorCount, 0);

  const std::vector<testing_support::Draw>& draws = random.draws();
  std::size_t at = 0;
  int attempts = 0;
  while (at < draws.size()) {
    for (int i = 0; i < 16; ++i, ++at) {
      ASSERT_LT(at, draws.size());
      ASSERT_EQ(draws[at].min, 0);
      ASSERT_EQ(draws[at].max, i + 1) << "attempt " << attempts;
    }
    for (int pair = 0; pair < G::PAIRS; ++pair) {
      ASSERT_LT(at, draws.size());
      ASSERT_EQ(draws[at].min, 1);
      ASSERT_EQ(draws[at].max, 4);
      const int mirrors = draws[at++].result;
      for (int k = 0; k < mirrors; ++k, ++at) {
        ASSERT_LT(at, draws.size());
        ASSERT_EQ(draws[at].max, 2);
      }
    }
    ++attempts;
  }
  EXPECT_EQ(attempts, G::MAX_TRIES);
}

// Over many seeds, the levels the solver hands over and what the board makes of them: a level is
// accepted only with four pairs, 4 to 12 mirrors on cells of their own, gems on the sides their
// directions give and every pair lit; the refused ones include shared cells.
TEST(ReflectionGenerator, OnlyLevelsTheBoardLightsAreAccepted) {
  engine::setLogSink([](engine::LogLevel, const std::string&) {});  // 500 seeds' refusals: the counts say it all
  int solved = 0;
  int accepted = 0;
  int sharedCell = 0;
  int unlit = 0;
  for (int seed = 1; seed <= 500; ++seed) {
    testing_support::RecordingRandomRange random(seed);
    ScriptableInitInfo info;
    info.randomRange = random.binding();
    G generator;
    for (int attempt = 0; attempt < G::MAX_TRIES; ++attempt) {
      const std::optional<reflection::Solution> level = generator.levelGenerator(info);
      if (!level) continue;
      ++solved;
      const ReflectionBoard board = G::placedBoard(*level);
      std::vector<int> cells;
      for (const auto& m : board.mirrors) cells.push_back(m.cell);
      std::sort(cells.begin(), cells.end());
      const bool shared = std::adjacent_find(cells.begin(), cells.end()) != cells.end();
      const bool lit = board.allLit();
      sharedCell += shared;
      unlit += !lit;
      EXPECT_EQ(G::accepts(*level), !shared && lit) << "seed " << seed;
      if (!G::accepts(*level)) continue;
      ++accepted;
      EXPECT_EQ(level->endpoints.size(), 4u);
      EXPECT_GE(level->mirrors.size(), 4u);
      EXPECT_LE(level->mirrors.size(), 12u);
      for (const reflection::GemEndpoints& pair : level->endpoints) {
        const int start = G::endpointToGemIndex(pair.startDirection, pair.startMirror->position);
        EXPECT_EQ(ReflectionBoard::shootingDirection(start), pair.startDirection);
        const int end = G::endpointToGemIndex(G::oppositeDirection(pair.endDirection), pair.endMirror->position);
        EXPECT_EQ(ReflectionBoard::entryDirection(end), pair.endDirection);
      }
      break;
    }
  }
  engine::setLogSink({});
  EXPECT_GT(solved, 0);
  EXPECT_GT(sharedCell, 0) << "the acceptance is exercised";
  EXPECT_GT(unlit, 0);
  EXPECT_EQ(accepted, 315) << "seeds reaching a level, as the reference model counts them";
}

// A level put on the board: gems by pair order in colours Red to Green, mirrors on their cells at
// their angles, the pair count the beams index by, every pair lit.
TEST(ReflectionGenerator, ALevelIsPlacedWithItsPairCount) {
  const reflection::Solution level = handMadeLevel();
  EXPECT_TRUE(G::accepts(level));
  Reflection& puzzle = freshBoard();
  EXPECT_EQ(puzzle.gemTotalCount, 0);
  puzzle.placeLevel(level);
  EXPECT_EQ(puzzle.gemColorCount, 4);
  EXPECT_EQ(puzzle.gemTotalCount, 4);
  const std::vector<std::array<int, 3>> gems{{15, 1, 0}, {7, 9, 1}, {3, 5, 2}, {11, 13, 3}};
  for (const auto& [start, end, colour] : gems) {
    EXPECT_EQ(puzzle.gemSpotsLocations[static_cast<std::size_t>(start)].type, reflection::GemType::Beginning);
    EXPECT_EQ(static_cast<int>(puzzle.gemSpotsLocations[static_cast<std::size_t>(start)].color), colour);
    EXPECT_EQ(puzzle.gemSpotsLocations[static_cast<std::size_t>(end)].type, reflection::GemType::Ending);
  }
  for (const auto& [cell, yaw] : std::vector<std::pair<int, int>>{{1, 45}, {14, 45}, {7, 315}, {8, 315}}) {
    ASSERT_NE(puzzle.gridSpotsLocations[static_cast<std::size_t>(cell)], nullptr) << cell;
    EXPECT_EQ(puzzle.mirrorYaw(*puzzle.gridSpotsLocations[static_cast<std::size_t>(cell)]), yaw);
  }
  EXPECT_EQ(puzzle.board().trace().lit, (std::vector<bool>{true, true, true, true}));
}

}  // namespace reflection_generator_test
