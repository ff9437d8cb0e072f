// The obstacle board bench as drawn: the squares under the holder and their places, scales and
// colours, a new drawing replacing the old one at the end of the frame, and the R key's fresh seed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/random.h"
#include "tests/puzzles/place/sets_creation_fixture.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Vector3;

// Printed by tests/puzzles/place/sets_creation_reference.py.
const std::vector<std::string> kBoard6x4Seed3{".#....", ".#.##.", ".#.##.", "...#.."};

}  // namespace

TEST(SetsCreationDrawing, ASixByFourBoardIsABackgroundAndTwentyFourSquaresInFrontOfIt) {
  // The bench stays disabled, so the only drawing is the explicit generateBoard below, made after
  // the material is in place.
  SetsCreation& bench = obstacle_bench::idleBench({.width = 6, .height = 4, .seed = 3});
  bench.mainMaterial = std::make_shared<engine::Material>();
  bench.mainMaterial->setName("BenchSquare");
  bench.mainMaterial->setColor(engine::Color::magenta);
  bench.generateBoard();

  ASSERT_NE(bench.holder(), nullptr);
  EXPECT_EQ(bench.holder()->name(), "Holder");
  const std::vector<engine::GameObject*> squares = obstacle_bench::liveSquares(bench);
  ASSERT_EQ(squares.size(), 25u);
  for (engine::GameObject* square : squares) {
    const auto material = square->getComponent<engine::MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(material->name(), "BenchSquare (Instance)") << "each square colours a copy of its own";
  }
  // Colouring the squares must leave the shared material as it was set; writing to it directly
  // would give every square the colour written last.
  EXPECT_EQ(bench.mainMaterial->color(), engine::Color::magenta);

  const engine::Transform* background = squares[0]->transform();
  EXPECT_EQ(background->position(), Vector3::zero);
  EXPECT_EQ(background->localScale(), Vector3::one);
  EXPECT_EQ(obstacle_bench::squareColor(*squares[0]), SetsCreation::BACKGROUND_COLOR);

  // Column 0 at the left, row 0 at the top, 0.05 in front of the background.
  const std::pair<int, Vector3> corners[] = {
      {1, {-0.5f + 0.5f / 6, 0.5f - 0.5f / 4, -0.05f}},
      {6, {0.5f - 0.5f / 6, 0.5f - 0.5f / 4, -0.05f}},
      {19, {-0.5f + 0.5f / 6, -0.5f + 0.5f / 4, -0.05f}},
      {24, {0.5f - 0.5f / 6, -0.5f + 0.5f / 4, -0.05f}},
  };
  // Tiles follow the background row by row, so a tile's index is 1 + row * 6 + column: the last
  // row's first tile is 1 + 3 * 6 + 0 = 19 and its last is 24. A cell is 1/6 wide and 1/4 high on
  // a board of side 1 centred on the origin, which puts the centre of tile 1 at x = -0.4167, y =
  // 0.375.
  for (const auto& [index, position] : corners) {
    SCOPED_TRACE(index);
    testing_support::expectNear(squares[static_cast<std::size_t>(index)]->transform()->position(), position, 1e-6f);
  }
  // Starts at 1 to pass over the background, which keeps full scale. A tile fills 95% of its cell,
  // 0.1583 of 0.1667 across, so a strip of background stays visible between neighbours.
  for (std::size_t i = 1; i < squares.size(); ++i) {
    EXPECT_EQ(squares[i]->transform()->localScale(), Vector3(0.95f / 6, 0.95f / 4, 0.95f)) << i;
    EXPECT_EQ(squares[i]->transform()->rotation(), background->rotation()) << i;
  }
  EXPECT_EQ(obstacle_bench::drawnRows(bench), kBoard6x4Seed3) << "the squares' colours are tiles [column][row]";
}

TEST(SetsCreationDrawing, ANewBoardKeepsTheHolderAndItsOldSquaresGoAtTheEndOfTheFrame) {
  SetsCreation& bench = obstacle_bench::idleBench({.width = 6, .height = 4, .seed = 10});
  bench.generateBoard();
  engine::GameObject* holder = bench.holder();
  // Refs rather than raw pointers, because they are tested after the squares are destroyed and a
  // Ref then reads as false.
  std::vector<engine::Ref<engine::GameObject>> old;
  for (engine::GameObject* square : obstacle_bench::liveSquares(bench)) old.emplace_back(square);

  // The first board came from seed 10, so a match with the seed 3 rows can only come from the
  // second drawing.
  bench.seed = 3;
  bench.generateBoard();
  EXPECT_EQ(bench.holder(), holder);
  EXPECT_EQ(holder->transform()->childCount(), 50) << "the old squares stay until the frame ends";
  engine::Host::step(1);
  EXPECT_EQ(holder->transform()->childCount(), 25);
  for (const auto& square : old) EXPECT_FALSE(square) << "an old square outlived the frame";
  EXPECT_EQ(obstacle_bench::drawnRows(bench), kBoard6x4Seed3);
  int holders = 0;
  // Returning false for each object keeps the search going past the first match, so a second
  // Holder would be counted too.
  engine::detail::findObject([&](engine::GameObject& object) {
    holders += object.name() == "Holder" ? 1 : 0;
    return false;
  });
  EXPECT_EQ(holders, 1);
}

TEST(SetsCreationDrawing, StartDrawsAndTheRKeyRedrawsFromAGlobalRandomSeed) {
  // The script holds a single value, so a second integer draw would throw from at() instead of
  // passing unnoticed.
  auto draws = obstacle_bench::scriptBenchSeeds({3});
  engine::GameObject* object = engine::GameObject::create("Bench");
  auto* bench = object->addComponent<SetsCreation>();
  bench->width = 6;
  bench->height = 4;
  bench->seed = 10;

  engine::Host::step(1);
  ASSERT_NE(bench->holder(), nullptr) << "the start hook draws";
  const std::vector<std::string> first = obstacle_bench::drawnRows(*bench);
  engine::Host::step(1);
  EXPECT_EQ(bench->holder()->transform()->childCount(), 25) << "no key, no new board";

  // Capturing starts after the first board is drawn, so the logged tile belongs to the redraw.
  testing_support::LogCapture log;
  engine::ScriptedInput::pressKey(engine::KeyCode::R);
  engine::Host::step(1);
  // One draw in all: the board drawn at the start used the bench's own seed, 10, and took nothing
  // from the global source.
  EXPECT_EQ(*draws, (std::vector<std::pair<int, int>>{{0, 1000000}}));
  EXPECT_EQ(bench->seed, 3);
  EXPECT_TRUE(log.contains("Random tile: 5, 2")) << "the first test of seed 3";
  EXPECT_EQ(obstacle_bench::drawnRows(*bench), kBoard6x4Seed3);
  // Shows that seeds 10 and 3 give different boards; otherwise the match above would hold even
  // without a redraw.
  EXPECT_NE(first, kBoard6x4Seed3);

  engine::Host::step(1);  // still held: no new board
  EXPECT_EQ(draws->size(), 1u);
  // The generator is global and its script is used up, so leaving it installed would make a later
  // test's integer draw throw.
  engine::Random::setGenerator(nullptr);
}
