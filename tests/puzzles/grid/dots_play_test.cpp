// The colour-chain play as the room drives it: chains built and shortened by the finger, clears
// with their effects, sounds and falling gems, the undo through the reset button, and the solved
// test; each on a hand-made board laid out by the set-up's own placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/scene/templates.h"
#include "puzzles/grid/dots.h"
#include "puzzles/grid/dots_boards.h"
#include "room/room_shared.h"
#include "tests/support/expect_near.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_script.h"

namespace {

using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;
using ChainCells = std::vector<std::pair<int, int>>;

// Rows top to bottom, digits 0 (empty) to 5, spaces ignored.
DotsBoard dotsBoardOf(std::string digits) {
  std::erase(digits, ' ');
  DotsBoard board;
  for (int k = 0; k < DotsBoard::CELLS; ++k) {
    board.cells[static_cast<std::size_t>(k / 5)][static_cast<std::size_t>(k % 5)] =
        static_cast<GemColor>(digits[static_cast<std::size_t>(k)] - '0');
  }
  return board;
}

// The centre 1 has a neighbour of its colour on every side and one diagonally up left.
constexpr const char* kCross =
    "22334"
    "41154"
    "51112"
    "33152"
    "44553";

struct DotsPlay {
  PuzzleHarness harness;
  Dots& puzzle;

  // The office's template with level 0's first board, then `layout` laid over it.
  explicit DotsPlay(const char* layout = kCross)
      : harness(engine::instantiate(engine::Templates::load("Puzzles/Dots"))), puzzle(harness.puzzle<Dots>()) {
    ScriptedRandomRange draws;
    draws.expect(0, 500, 0);
    harness.init(draws.binding(), 3, 3, 4);
    if (layout) puzzle.layOut(dotsBoardOf(layout));
    harness.frames(1);  // the set-up's gems are gone
  }

  Dots::GridPoint& at(int r, int c) { return puzzle.gridPoints[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
  engine::GameObject* gem(int r, int c) { return at(r, c).gemGO.get(); }

  // Down on the first cell, a move onto each further one.
  void press(const ChainCells& cells) {
    harness.down(gem(cells.front().first, cells.front().second));
    for (std::size_t i = 1; i < cells.size(); ++i) harness.move(gem(cells[i].first, cells[i].second));
  }
  // The chain pressed and let go on its last cell.
  void clear(const ChainCells& cells) {
    press(cells);
    harness.up(gem(cells.back().first, cells.back().second));
  }
  void settle() {
    for (int n = 0; n < 600 && (puzzle.animating || !puzzle.animationList.empty()); ++n) harness.frames(1);
    harness.frames(1);
  }

  std::string digits() const { return puzzle.board().digits(); }
  ChainCells chain() const {
    ChainCells cells;
    for (const Dots::GridPoint* point : puzzle.connectedPoints) cells.emplace_back(point->X, point->Y);
    return cells;
  }
  engine::Color shown(int r, int c) { return ScriptableOperations::getColor(gem(r, c)); }
  engine::Color plain(int r, int c) { return puzzle.colorNormal[static_cast<std::size_t>(at(r, c).color) - 1]; }
  engine::Color lit(int r, int c) { return puzzle.colorHighlight[static_cast<std::size_t>(at(r, c).color) - 1]; }
  // Every gem stands at its cell, active and of its cell's colour, and an empty cell has none.
  void expectGemsAtTheirCells() {
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 5; ++c) {
        Dots::GridPoint& point = at(r, c);
        if (point.color == GemColor::Empty) {
          EXPECT_FALSE(point.gemGO) << r << "," << c;
          continue;
        }
        ASSERT_TRUE(point.gemGO) << r << "," << c;
        EXPECT_TRUE(point.gemGO->activeSelf()) << r << "," << c;
        EXPECT_EQ(point.gemGO->name(), "gem" + std::to_string(static_cast<int>(point.color)) + "(Clone)");
        testing_support::expectNear(point.gemGO->transform()->position(), point.pointGO->transform()->position());
      }
    }
  }
  int count(const std::string& sound) const {
    int n = 0;
    for (const std::string& played : harness.sounds()) n += played == sound;
    return n;
  }
};

// A poof template of the office's kind, for the room's effect prefabs.
void givePoof(PuzzleHarness& harness) { harness.room().shared->scriptablePrefabs.particleSmallPoof = engine::TemplateRef("Effects/SmallPoof"); }

}  // namespace

TEST(DotsPlay, AChainOfOneClearsNothingTakesNoSnapshotAndItsGemIsPlainAgain) {
  DotsPlay f;
  f.harness.down(f.gem(2, 2));
  EXPECT_TRUE(f.puzzle.connecting);
  EXPECT_EQ(f.shown(2, 2), f.lit(2, 2));
  f.harness.up(f.gem(2, 2));
  f.harness.frames(1);
  EXPECT_FALSE(f.puzzle.connecting);
  EXPECT_TRUE(f.puzzle.connectedPoints.empty());
  EXPECT_TRUE(f.puzzle.gridPointsUndo.empty());
  EXPECT_EQ(f.shown(2, 2), f.plain(2, 2));
  EXPECT_EQ(f.digits(), dotsBoardOf(kCross).digits());
  EXPECT_EQ(f.count("connectTheDotsPoof"), 0);
  f.expectGemsAtTheirCells();
}

TEST(DotsPlay, TheFingerJoinsOnlySameColouredNeighboursAndGoesBackOneStepAtATime) {
  struct Case {
    const char* what;
    ChainCells pressed;  // down on the first, moves onto the rest
    ChainCells chain;
    std::vector<float> linkAngles;
  };
  const Case cases[] = {
      {"right", {{2, 2}, {2, 3}}, {{2, 2}, {2, 3}}, {0.0f}},
      {"left", {{2, 2}, {2, 1}}, {{2, 2}, {2, 1}}, {180.0f}},
      {"down", {{2, 2}, {3, 2}}, {{2, 2}, {3, 2}}, {270.0f}},
      {"up", {{2, 2}, {1, 2}}, {{2, 2}, {1, 2}}, {90.0f}},
      {"diagonal", {{2, 2}, {1, 1}}, {{2, 2}}, {}},
      {"other colour", {{2, 3}, {1, 3}}, {{2, 3}}, {}},
      {"a cell not next to the last", {{2, 1}, {2, 3}}, {{2, 1}}, {}},
      {"an older chain cell beside the last", {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {1, 1}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}},
       {0.0f, 270.0f, 180.0f}},
      {"back one step", {{2, 1}, {2, 2}, {2, 3}, {2, 2}}, {{2, 1}, {2, 2}}, {0.0f}},
      {"back two at once", {{2, 1}, {2, 2}, {2, 3}, {2, 1}}, {{2, 1}, {2, 2}, {2, 3}}, {0.0f, 0.0f}},
      {"back to the first and on again", {{2, 1}, {2, 2}, {2, 1}, {1, 1}}, {{2, 1}, {1, 1}}, {90.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DotsPlay f;
    std::vector<engine::Ref<engine::GameObject>> links;
    f.harness.down(f.gem(c.pressed.front().first, c.pressed.front().second));
    for (std::size_t i = 1; i < c.pressed.size(); ++i) {
      f.harness.move(f.gem(c.pressed[i].first, c.pressed[i].second));
      for (const auto& link : f.puzzle.linesOnGrid) {
        if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
      }
    }
    f.harness.frames(1);
    EXPECT_EQ(f.chain(), c.chain);
    ASSERT_EQ(f.puzzle.linesOnGrid.size(), c.linkAngles.size());
    for (std::size_t i = 0; i < c.linkAngles.size(); ++i) {
      engine::GameObject* link = f.puzzle.linesOnGrid[i];
      ASSERT_TRUE(link) << i;
      engine::Transform* from = f.gem(c.chain[i].first, c.chain[i].second)->transform();
      EXPECT_TRUE(link->activeSelf());
      EXPECT_EQ(link->transform()->parent(), from);
      testing_support::expectNear(link->transform()->position(), from->position());
      const engine::Quaternion turned = from->rotation() * engine::Quaternion::angleAxis(c.linkAngles[i], engine::Vector3::up);
      EXPECT_NEAR(engine::Quaternion::angle(link->transform()->rotation(), turned), 0.0f, 0.01f) << i;
    }
    // A link dropped by a step back is destroyed; the chain's own stand.
    int standing = 0;
    for (const auto& link : links) standing += link != nullptr;
    EXPECT_EQ(standing, static_cast<int>(c.linkAngles.size()));
    for (int r = 0; r < 5; ++r) {
      for (int col = 0; col < 5; ++col) {
        const bool chained = std::find(c.chain.begin(), c.chain.end(), std::pair(r, col)) != c.chain.end();
        EXPECT_EQ(f.shown(r, col), chained ? f.lit(r, col) : f.plain(r, col)) << r << "," << col;
      }
    }
  }
}

TEST(DotsPlay, AnInterruptPutsTheColoursBackAndDropsChainAndLinks) {
  DotsPlay f;
  f.press({{2, 1}, {2, 2}, {2, 3}});
  const std::vector<engine::Ref<engine::GameObject>> links = f.puzzle.linesOnGrid;
  f.harness.interrupt();
  f.harness.frames(1);
  EXPECT_FALSE(f.puzzle.connecting);
  EXPECT_TRUE(f.puzzle.connectedPoints.empty());
  EXPECT_TRUE(f.puzzle.linesOnGrid.empty());
  for (const auto& link : links) EXPECT_FALSE(link);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(f.shown(2, c), f.plain(2, c)) << c;
  EXPECT_EQ(f.digits(), dotsBoardOf(kCross).digits());
  EXPECT_TRUE(f.puzzle.gridPointsUndo.empty());
}

TEST(DotsPlay, TheChainSoundPlaysAtMostOnceATenthOfASecond) {
  DotsPlay f;
  f.press({{2, 1}, {2, 2}, {2, 3}, {2, 2}, {1, 2}});  // down, three joins and a step back at once
  EXPECT_EQ(f.chain(), (ChainCells{{2, 1}, {2, 2}, {1, 2}}));
  EXPECT_EQ(f.count("connectTheDots"), 1);
  f.harness.seconds(0.05f);
  f.harness.move(f.gem(1, 1));
  EXPECT_EQ(f.chain().size(), 4u);
  EXPECT_EQ(f.count("connectTheDots"), 1);
  f.harness.seconds(0.06f);
  f.harness.move(f.gem(1, 2));  // back one step, a tenth of a second after the first sound
  EXPECT_EQ(f.chain().size(), 3u);
  EXPECT_EQ(f.count("connectTheDots"), 2);
}

// Column 0 holds gems above two cells of the chain; column 1 loses three cells under one gem.
TEST(DotsPlay, AReleaseClearsWithPoofsSnapshotAndGemsFallingAtTheirSpeed) {
  DotsPlay f(
      "23452"
      "11345"
      "41345"
      "11345"
      "52345");
  givePoof(f.harness);
  engine::GameObject* a = f.gem(0, 0);
  engine::GameObject* b = f.gem(2, 0);
  engine::GameObject* d = f.gem(0, 1);
  const ChainCells chain{{1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 0}};
  std::vector<engine::Ref<engine::GameObject>> cleared;
  for (const auto& [r, c] : chain) cleared.emplace_back(f.gem(r, c));
  std::vector<engine::Vector3> poofAt;
  for (const auto& [r, c] : chain) poofAt.push_back(f.gem(r, c)->transform()->localPosition());
  f.press(chain);
  const std::vector<engine::Ref<engine::GameObject>> links = f.puzzle.linesOnGrid;
  ASSERT_EQ(links.size(), 4u);
  const int holderChildren = f.puzzle.mainHolder->transform()->childCount();
  f.harness.up(f.gem(3, 0));

  EXPECT_EQ(f.count("connectTheDotsPoof"), 1);
  ASSERT_EQ(f.puzzle.gridPointsUndo.size(), 1u);
  EXPECT_EQ(f.puzzle.gridPointsUndo[0], f.puzzle.initialGrid);
  EXPECT_FALSE(f.puzzle.connecting);
  EXPECT_TRUE(f.puzzle.linesOnGrid.empty());
  EXPECT_EQ(f.digits(),
            "00452"
            "00345"
            "20345"
            "43345"
            "52345");
  // The falls, column by column from the bottom up.
  std::vector<engine::GameObject*> fell;
  for (const Dots::GridPoint* point : f.puzzle.animationList) fell.push_back(point->gemGO.get());
  EXPECT_EQ(fell, (std::vector<engine::GameObject*>{b, a, d}));
  EXPECT_EQ(f.gem(3, 0), b);
  EXPECT_EQ(f.gem(2, 0), a);
  EXPECT_EQ(f.gem(3, 1), d);
  // One effect per cleared gem, under the holder where the gem stood.
  engine::Transform* holder = f.puzzle.mainHolder->transform();
  std::vector<engine::Ref<engine::GameObject>> poofs;
  for (int i = holderChildren; i < holder->childCount(); ++i) poofs.emplace_back(holder->getChild(i)->gameObject());
  ASSERT_EQ(poofs.size(), chain.size());
  for (std::size_t i = 0; i < poofs.size(); ++i) {
    EXPECT_EQ(poofs[i]->name(), "SmallPoof(Clone)");
    testing_support::expectNear(poofs[i]->transform()->localPosition(), poofAt[i]);
  }

  // 0.6 units a second, a cell 0.06 apart: 6 frames a cell at the 60 Hz step.
  const engine::Vector3 aStart = a->transform()->position();
  f.harness.frames(1);
  for (const auto& gem : cleared) EXPECT_FALSE(gem);
  for (const auto& link : links) EXPECT_FALSE(link);
  EXPECT_TRUE(f.puzzle.animating);
  EXPECT_NEAR((a->transform()->position() - aStart).magnitude(), 0.6f / 60.0f, 1e-4f);
  f.harness.down(f.gem(4, 2));  // no chain while gems fall
  EXPECT_FALSE(f.puzzle.connecting);
  f.harness.up(f.gem(4, 2));
  int frame = 1;
  std::vector<int> arrivals;
  std::size_t falling = f.puzzle.animationList.size();
  while (!f.puzzle.animationList.empty() && frame < 100) {
    f.harness.frames(1);
    ++frame;
    for (std::size_t n = f.puzzle.animationList.size(); n < falling; ++n) arrivals.push_back(frame);
    falling = f.puzzle.animationList.size();
  }
  EXPECT_EQ(arrivals, (std::vector<int>{6, 12, 18}));
  EXPECT_TRUE(f.puzzle.animating);  // until the frame that finds no gem falling
  f.expectGemsAtTheirCells();
  f.harness.frames(1);
  EXPECT_FALSE(f.puzzle.animating);
  // The effects last 0.9 s from the release, 19 frames ago.
  f.harness.seconds(0.85f - 19.0f / 60.0f);
  for (const auto& poof : poofs) EXPECT_TRUE(poof);
  f.harness.seconds(0.1f);
  for (const auto& poof : poofs) EXPECT_FALSE(poof);
  f.harness.down(f.gem(4, 2));
  EXPECT_TRUE(f.puzzle.connecting);
  EXPECT_FALSE(f.puzzle.finished);
}

// Each row's pairs stand over the next row's: every clear takes a pair off the bottom row and its
// two columns fall one cell.
TEST(DotsPlay, SixClearsThenUndosStepBackFiveBoardsNewestFirstThenToTheStartAgainAndAgain) {
  DotsPlay f(
      "44553"
      "33441"
      "22335"
      "55112"
      "11224");
  const ChainCells left{{4, 0}, {4, 1}};
  const ChainCells middle{{4, 2}, {4, 3}};
  const ChainCells clears[] = {left, left, left, middle, middle, middle};
  std::vector<std::string> before;
  for (const ChainCells& chain : clears) {
    before.push_back(f.digits());
    ASSERT_TRUE(f.puzzle.board().isChain({{chain[0].first, chain[0].second}, {chain[1].first, chain[1].second}}))
        << f.digits();
    f.clear(chain);
    f.settle();
    EXPECT_NE(f.digits(), before.back());
  }
  EXPECT_EQ(f.puzzle.gridPointsUndo.size(), 5u);
  for (int undo = 0; undo < 5; ++undo) {
    f.puzzle.reset();
    f.harness.frames(1);
    EXPECT_EQ(f.digits(), before[static_cast<std::size_t>(5 - undo)]) << "undo " << undo + 1;
    f.expectGemsAtTheirCells();
  }
  for (int undo = 5; undo < 8; ++undo) {
    f.puzzle.reset();
    f.harness.frames(1);
    EXPECT_EQ(f.digits(), before[0]) << "undo " << undo + 1;
    EXPECT_TRUE(f.puzzle.gridPointsUndo.empty());
    f.expectGemsAtTheirCells();
  }
  // The gems before the undo are gone, one per cell stands.
  EXPECT_EQ(f.puzzle.mainHolder->transform()->childCount(), 25 + 5 + 1 + 25);
}

TEST(DotsPlay, TheBoardIsSolvedInTheFirstFrameWithoutFallingGemsOnceTheBottomRowIsEmpty) {
  DotsPlay f(
      "00000"
      "00000"
      "00000"
      "20000"
      "21100");
  f.clear({{4, 1}, {4, 2}});
  EXPECT_FALSE(f.puzzle.finished);
  f.harness.frames(1);
  EXPECT_FALSE(f.puzzle.finished);
  f.clear({{3, 0}, {4, 0}});
  EXPECT_FALSE(f.puzzle.finished);
  EXPECT_FALSE(f.harness.solved());
  f.harness.frames(1);
  EXPECT_TRUE(f.puzzle.finished);
  EXPECT_TRUE(f.harness.solved());
}

// A hidden gem counts as a gem: it falls with its column while hidden and shows where it landed.
TEST(DotsPlay, AHiddenGemFallsWhileHiddenKeepsTheBoardUnsolvedAndShowsWhereItLanded) {
  DotsPlay f(
      "00200"
      "00100"
      "00100"
      "00100"
      "00100");
  engine::GameObject* hidden = f.gem(0, 2);
  hidden->setActive(false);
  f.puzzle.piecesShown = false;
  f.harness.setFocus(false);
  f.harness.frames(1);
  f.clear({{1, 2}, {2, 2}, {3, 2}, {4, 2}});
  EXPECT_EQ(f.puzzle.animationList.size(), 1u);
  f.settle();
  EXPECT_EQ(f.gem(4, 2), hidden);
  EXPECT_FALSE(hidden->activeSelf());
  testing_support::expectNear(hidden->transform()->position(), f.at(4, 2).pointGO->transform()->position());
  EXPECT_FALSE(f.puzzle.finished);
  f.harness.setFocus(true);
  f.harness.frames(1);
  EXPECT_TRUE(hidden->activeSelf());
  EXPECT_TRUE(f.puzzle.piecesShown);
  EXPECT_FALSE(f.puzzle.finished);
}

// The reset button under another finger during a drag: the chain ends, so its release clears
// none of the gems the undo put back.
TEST(DotsPlay, AnUndoDuringADragEndsTheChainAndTheReleaseClearsNothing) {
  DotsPlay f;
  f.clear({{2, 1}, {2, 2}});
  f.settle();
  ASSERT_EQ(f.puzzle.gridPointsUndo.size(), 1u);
  f.press({{2, 2}, {2, 3}});  // a 1 fell onto (2, 2)
  ASSERT_EQ(f.chain().size(), 2u);
  f.puzzle.reset();
  EXPECT_FALSE(f.puzzle.connecting);
  EXPECT_TRUE(f.puzzle.connectedPoints.empty());
  EXPECT_TRUE(f.puzzle.linesOnGrid.empty());
  f.harness.up(f.gem(2, 3));
  f.harness.frames(1);
  EXPECT_EQ(f.digits(), dotsBoardOf(kCross).digits());
  EXPECT_TRUE(f.puzzle.gridPointsUndo.empty());
  EXPECT_TRUE(f.puzzle.animationList.empty());
  f.expectGemsAtTheirCells();
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) EXPECT_EQ(f.shown(r, c), f.plain(r, c)) << r << "," << c;
  }
}

// A falling cell whose gem is gone (an undo replaced it) is dropped from the fall; an effect
// template the room lacks leaves the clear without effects.
TEST(DotsPlay, AFallingCellWithoutItsGemAndAMissingEffectAreSkipped) {
  DotsPlay f(
      "30000"
      "10000"
      "10000"
      "20000"
      "20000");
  f.harness.room().shared->scriptablePrefabs.particleSmallPoof = engine::TemplateRef();
  const int children = f.puzzle.mainHolder->transform()->childCount();
  f.clear({{3, 0}, {4, 0}});
  EXPECT_EQ(f.puzzle.mainHolder->transform()->childCount(), children);
  ASSERT_EQ(f.puzzle.animationList.size(), 3u);
  engine::destroyImmediate(f.gem(4, 0));
  f.harness.frames(1);
  EXPECT_EQ(f.puzzle.animationList.size(), 2u);
  f.settle();
  EXPECT_TRUE(f.puzzle.animationList.empty());
  EXPECT_FALSE(f.puzzle.animating);
}

// The board's witness, one chain at a time through the room's touches, until the room rewards
// the solve.
TEST(DotsPlay, TheWitnessOfATableBoardPlayedByTouchesFinishesThePuzzle) {
  for (const auto& [level, index] : {std::pair(0, 0), std::pair(0, 137), std::pair(1, 3), std::pair(1, 499)}) {
    SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(index));
    PuzzleHarness harness(engine::instantiate(engine::Templates::load("Puzzles/Dots")));
    Dots& puzzle = harness.puzzle<Dots>();
    ScriptedRandomRange draws;
    draws.expect(0, 500, index);
    harness.init(draws.binding(), 3 + level, 3, 4);
    const DotsBoard start = (*DotsBoards::builtIn())[static_cast<std::size_t>(level)][static_cast<std::size_t>(index)];
    ASSERT_EQ(puzzle.board(), start);
    const std::optional<std::vector<DotsChain>> witness = start.solve();
    ASSERT_TRUE(witness);
    for (const DotsChain& chain : *witness) {
      auto gem = [&](const DotsCell& cell) {
        return puzzle.gridPoints[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)].gemGO.get();
      };
      harness.down(gem(chain.front()));
      for (std::size_t i = 1; i < chain.size(); ++i) harness.move(gem(chain[i]));
      harness.up(gem(chain.back()));
      for (int n = 0; n < 600 && !puzzle.animationList.empty(); ++n) harness.frames(1);
      harness.frames(1);
    }
    EXPECT_TRUE(puzzle.board().isEmpty());
    EXPECT_TRUE(puzzle.finished);
    EXPECT_EQ(harness.solvedCount(), 1);
  }
}
