// The colour-chain puzzle's authoring step and set-up as the room runs them: the parts it
// collects, the board drawn from the table, the gems laid out, and the draws that hide a gem per
// missing item; and each board it refuses before any draw.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/templates.h"
#include "framework/touch/touch_target.h"
#include "puzzles/grid/dots.h"
#include "puzzles/grid/dots_boards.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_script.h"
#include "tests/support/temp_dir.h"
#include "tools/puzzle_templates/puzzle_templates.h"

namespace {

using testing_support::PuzzleHarness;
using testing_support::ScriptedRandomRange;

// One digit per cell, row by row, so row r and column c sit at index r * 5 + c: row 3, column 2 is
// index 17, a 3, which is Red.
constexpr const char* kDotsBoard0 = "5131151331544245433433222";  // level 0, board 0

// A bare board whose parts stand in reverse order, with names that test the authoring step's
// order of tests: cell 7 is "gem_tile07" (a cell), template 3 "line_gem3" (a gem).
struct BareDots {
  // The defaults make the one board the authoring step accepts; each refusal case alters a count,
  // the link or the size.
  int cells = 25;
  int gems = 5;
  bool line = true;
  std::string size = "5";

  engine::GameObject* import() const {
    // The lambda captures this copy by value, so it does not lean on the BareDots itself, which
    // may be a temporary as in BareDots{}.import().
    const BareDots shape = *this;
    return engine::buildTree("Dots", [shape](engine::GameObject& root) {
      Dots* puzzle = puzzleSegment<Dots>(root, "Dots");
      engine::GameObject* holder = engine::GameObject::create("board", root.transform());
      if (shape.line) engine::GameObject::create("line", holder->transform());
      // Counting down makes the children stand as gem 5 to gem 1, so an ascending gemsRaw can only
      // come from sorting, not from child order. The cells below count down for the same reason.
      for (int k = shape.gems; k >= 1; --k) {
        engine::GameObject* gem = engine::GameObject::create(k == 3 ? "line_gem3" : "gem" + std::to_string(k), holder->transform());
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->setBounds(engine::Bounds(engine::Vector3::zero, engine::Vector3(0.05f, 0.02f, 0.05f)));
        gem->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
        auto material = std::make_shared<engine::Material>();
        material->setColor(engine::Color(0.1f * static_cast<float>(k), 0.2f, 0.3f, 1.0f));
        gem->addComponent<engine::MeshRenderer>()->setSharedMaterial(material);
      }
      for (int c = shape.cells - 1; c >= 0; --c) {
        // Padded to two digits, so the names run tile00, tile01 and on to tile24, or tile35 on the
        // 36-cell board.
        const std::string number = (c < 10 ? "0" : "") + std::to_string(c);
        engine::GameObject* cell = engine::GameObject::create(c == 7 ? "gem_tile07" : "tile" + number, holder->transform());
        // Five cells to a row, with columns and rows both running towards negative: cell 7 is
        // column 2 of row 1, at (-0.12, -0.06, 0).
        cell->transform()->setLocalPosition(engine::Vector3(-0.06f * static_cast<float>(c % 5), -0.06f * static_cast<float>(c / 5), 0));
      }
      // Has to come after the children are created, because this step collects them. The one size
      // text serves as both width and height.
      puzzle->import(ScriptableImportInfo{{shape.size, shape.size}});
    });
  }
};

// The instantiated copy is named "Dots(Clone)", which is why log lines from this tree read "Dots
// Dots(Clone)" while those from a BareDots tree read "Dots Dots".
engine::GameObject* dotsTemplate() { return engine::instantiate(engine::Templates::load("Puzzles/Dots")); }

// The template's bare tree with its authoring step run, without the data folder.
engine::GameObject* importedDotsTemplate() {
  for (const PuzzleTemplate& entry : puzzleTemplates()) {
    if (entry.name == "Puzzles/Dots") return buildImported(entry);
  }
  return nullptr;
}

// A missing item with this id, under the puzzle's tree.
void addDotsMissingItem(Dots& puzzle, const std::string& id) {
  // Call this before init: the hiding draws are made there, for the items listed by then and in
  // list order.
  engine::GameObject* object = engine::GameObject::create("item" + id, puzzle.transform());
  auto* item = object->addComponent<SegItem>();
  item->id = PID(id);
  puzzle.missingItems.emplace_back(item);
}

struct DotsFixture {
  PuzzleHarness harness;
  // Bound from the harness, so it must stay declared after it: members are initialised in
  // declaration order.
  Dots& puzzle;
  ScriptedRandomRange draws;

  explicit DotsFixture(engine::GameObject* tree = dotsTemplate()) : harness(tree), puzzle(harness.puzzle<Dots>()) {}

  // Row first, then column. Usable only after an init that laid the board out, as gridPoints is
  // empty until then and stays empty when the board is refused.
  Dots::GridPoint& at(int r, int c) { return puzzle.gridPoints[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
  // The colours laid out, as the table writes them.
  std::string digits() {
    std::string text;
    for (const auto& row : puzzle.gridPoints) {
      for (const Dots::GridPoint& point : row) text += static_cast<char>('0' + static_cast<int>(point.color));
    }
    return text;
  }
  // Cells come out in row-major order whatever order they were hidden in, so expected lists must
  // be written that way. A hidden gem is inactive but still present in its grid point.
  std::vector<std::pair<int, int>> hidden() {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 5; ++c) {
        if (!at(r, c).gemGO->activeSelf()) cells.emplace_back(r, c);
      }
    }
    return cells;
  }
  // The scripted draws end with the init: every one must have been asked for.
  void init(int difficulty, int minDifficulty = 3, int maxDifficulty = 4) {
    // With the default range of 3 to 4, difficulty 3 plays level 0 and difficulty 4 plays level 1.
    harness.init(draws.binding(), difficulty, minDifficulty, maxDifficulty);
    EXPECT_EQ(draws.remaining(), 0u);
  }
  // Scripts one try at a cell as two draws, the row before the column; cell(4, 0) answers 4 and
  // then 0.
  ScriptedRandomRange& cell(int r, int c) { return draws.expect(0, 5, r).expect(0, 5, c); }
};

}  // namespace

TEST(Dots, ImportTakesCellsBeforeGemsBeforeTheLinkAndSortsThemByNumber) {
  testing_support::LogCapture log;
  engine::GameObject* tree = BareDots{}.import();
  Dots& puzzle = *tree->getComponent<Dots>();
  EXPECT_FALSE(log.contains("", engine::LogLevel::Error));
  EXPECT_TRUE(puzzle.canBeReset);
  EXPECT_TRUE(puzzle.sphereCast);
  EXPECT_EQ(puzzle.requiredDifficulyMin, 3);
  EXPECT_EQ(puzzle.requiredDifficulyMax, 4);
  EXPECT_EQ(puzzle.width, 5);
  EXPECT_EQ(puzzle.height, 5);
  EXPECT_EQ(puzzle.mainHolder->name(), "board");
  ASSERT_EQ(puzzle.empties1D.size(), 25u);
  for (int c = 0; c < 25; ++c) {
    const std::string number = (c < 10 ? "0" : "") + std::to_string(c);
    EXPECT_EQ(puzzle.empties1D[static_cast<std::size_t>(c)]->name(), c == 7 ? "gem_tile07" : "tile" + number);
    // Only the gems take touches; the cells merely mark positions.
    EXPECT_FALSE(puzzle.empties1D[static_cast<std::size_t>(c)]->getComponent<TouchTarget>()) << c;
  }
  ASSERT_EQ(puzzle.gemsRaw.size(), 5u);
  for (int k = 1; k <= 5; ++k) {
    engine::GameObject* gem = puzzle.gemsRaw[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(gem->name(), k == 3 ? "line_gem3" : "gem" + std::to_string(k));
    EXPECT_FALSE(gem->activeSelf());
    auto* target = gem->getComponent<TouchTarget>();
    ASSERT_TRUE(target) << k;
    EXPECT_EQ(target->action, TTAction::Interaction);
    EXPECT_EQ(target->seg.get(), puzzle.seg.get());
    EXPECT_EQ(target->piece.get(), &puzzle);
    EXPECT_TRUE(gem->getComponent<engine::BoxCollider>()) << k;
  }
  EXPECT_EQ(puzzle.lineRaw->name(), "line");
  EXPECT_FALSE(puzzle.lineRaw->activeSelf());
  EXPECT_FALSE(puzzle.lineRaw->getComponent<TouchTarget>());
  // No harness holds this tree, so the test destroys it itself.
  engine::destroyImmediate(tree);
}

TEST(Dots, ABoardLackingPartsIsRefusedByImportAndByInitBeforeAnyDraw) {
  struct Case {
    BareDots bare;
    const char* error;
  };
  // The count must be exact, so 26 cells fail just as 24 do. The last case has the 36 cells that a
  // 6 x 6 board needs, which leaves the size itself as the reason for refusal.
  const Case cases[] = {
      {{24, 5, true, "5"}, "the board lacks 25 cells"},
      {{26, 5, true, "5"}, "the board lacks 25 cells"},
      {{25, 4, true, "5"}, "the board lacks 5 gem templates"},
      {{25, 5, false, "5"}, "the board lacks a link template"},
      {{36, 5, true, "6"}, "the board is 6 x 6, not 5 x 5"},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    // The capture above must already exist here, since import() logs its error while the fixture's
    // argument is being evaluated. What init logs is read from the harness's own log instead.
    DotsFixture f(c.bare.import());
    EXPECT_TRUE(log.contains(std::string("Dots Dots: ") + c.error, engine::LogLevel::Error)) << c.error;
    f.init(3);  // nothing scripted: a draw fails the test
    // Only the common start of the message is matched: init words the 6 x 6 case as lacking
    // something too, although import named its size.
    EXPECT_TRUE(f.harness.log().contains("Dots Dots: the board lacks", engine::LogLevel::Error)) << c.error;
    EXPECT_TRUE(f.puzzle.gridPoints.empty());
  }
}

TEST(Dots, SetUpLaysTheDrawnBoardOutWithUprightGemsOfTheTemplatesColours) {
  DotsFixture f;
  // The only draw when no item is missing: it picks the board within the level, here the first.
  f.draws.expect(0, 500, 0);
  f.init(3);
  EXPECT_EQ(f.digits(), kDotsBoard0);
  EXPECT_TRUE(f.puzzle.piecesShown);
  EXPECT_TRUE(f.hidden().empty());
  const engine::Quaternion upright = engine::Quaternion::angleAxis(-90.0f, engine::Vector3::right);
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      Dots::GridPoint& point = f.at(r, c);
      EXPECT_EQ(point.X, r);
      EXPECT_EQ(point.Y, c);
      // Ties the grid to the sorted cell list: row 3, column 2 must be entry 17.
      EXPECT_EQ(point.pointGO.get(), f.puzzle.empties1D[static_cast<std::size_t>(r * 5 + c)].get());
      engine::GameObject* gem = point.gemGO;
      ASSERT_TRUE(gem);
      // Digit k must be a copy of template k, and instantiating adds the "(Clone)" suffix.
      EXPECT_EQ(gem->name(), "gem" + std::to_string(static_cast<int>(point.color)) + "(Clone)");
      // Gems hang beside the cells under the holder, not under the cell they cover, so their world
      // positions are compared next.
      EXPECT_EQ(gem->transform()->parent(), f.puzzle.mainHolder->transform());
      testing_support::expectNear(gem->transform()->position(), point.pointGO->transform()->position());
      EXPECT_NEAR(engine::Quaternion::angle(gem->transform()->rotation(), upright), 0.0f, 0.01f);
      // Copies keep the template's touch target: touches on a gem reach the puzzle.
      auto* target = gem->getComponent<TouchTarget>();
      ASSERT_TRUE(target);
      EXPECT_EQ(target->piece.get(), &f.puzzle);
      EXPECT_EQ(f.puzzle.initialGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], point.color);
    }
  }
  for (std::size_t k = 0; k < 5; ++k) {
    const engine::Color colour =
        f.puzzle.gemsRaw[k]->getComponent<engine::MeshRenderer>()->sharedMaterial()->color();
    EXPECT_EQ(f.puzzle.colorNormal[k], colour) << k;
    // The factor applies to all four channels, alpha included.
    EXPECT_EQ(f.puzzle.colorHighlight[k], engine::Color(colour.r * 1.5f, colour.g * 1.5f, colour.b * 1.5f, colour.a * 1.5f));
  }
  // Without this, the loop above would also pass if every template had the same colour.
  EXPECT_NE(f.puzzle.colorNormal[0], f.puzzle.colorNormal[1]);
  EXPECT_TRUE(f.puzzle.gridPointsUndo.empty());
  EXPECT_FALSE(f.puzzle.animating);
  EXPECT_FALSE(f.puzzle.connecting);
}

TEST(Dots, TheLevelIsTheDifficultyAboveTheRangesMinimumAndAnyOtherIsPlayedAsLevelZero) {
  struct Case {
    int difficulty;
    int min;
    int max;
    const char* board1;
    const char* error;
  };
  const char* level0 = "4233541135441354213522111";
  const char* level1 = "2321343115444252222333222";
  // The level is difficulty minus minimum: 4 - 3 is 1, 4 - 4 is 0, while 5 - 3 gives 2 and 2 - 3
  // gives -1, neither of which exists.
  const Case cases[] = {
      {3, 3, 4, level0, nullptr},
      {4, 3, 4, level1, nullptr},
      {4, 4, 4, level0, nullptr},
      {5, 3, 4, level0, "Dots Dots(Clone): no level 2 (difficulty 5); level 0 is played"},
      {2, 3, 4, level0, "Dots Dots(Clone): no level -1 (difficulty 2); level 0 is played"},
  };
  for (const Case& c : cases) {
    DotsFixture f;
    testing_support::LogCapture& log = f.harness.log();
    // The same answer in every case, so boards differ by level alone. A refused level still costs
    // exactly one draw.
    f.draws.expect(0, 500, 1);
    f.init(c.difficulty, c.min, c.max);
    EXPECT_EQ(f.digits(), c.board1) << c.difficulty << " in " << c.min << ".." << c.max;
    EXPECT_EQ(log.contains("", engine::LogLevel::Error), c.error != nullptr);
    if (c.error) {
      EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.error;
    }
  }
}

TEST(Dots, AMissingItemHidesAGemOfItsDigitsColourDrawnRowThenColumn) {
  DotsFixture f;
  // The 3 in the id selects the colour. The tries below meet a 5 and a 2, which are passed over,
  // then a 3, which is hidden.
  addDotsMissingItem(f.puzzle, "Gem3");
  f.draws.expect(0, 500, 0);
  f.cell(0, 0);  // Purple
  f.cell(4, 4);  // Cyan
  f.cell(3, 2);  // Red: one of the seven
  f.init(3);
  EXPECT_FALSE(f.puzzle.piecesShown);
  EXPECT_EQ(f.hidden(), (std::vector<std::pair<int, int>>{{3, 2}}));
  EXPECT_EQ(f.at(3, 2).color, GemColor::Red);
  // Hiding a gem leaves its colour in both grids.
  EXPECT_EQ(f.puzzle.initialGrid[3][2], GemColor::Red);
}

TEST(Dots, TwoItemsOfOneDigitHideTwoGemsAndAnIdWithoutADigitDrawsNothing) {
  DotsFixture f;
  addDotsMissingItem(f.puzzle, "GemA3");
  // Placed between the two others to show that an id without a digit is skipped and does not end
  // the pass over the items.
  addDotsMissingItem(f.puzzle, "keyx");
  addDotsMissingItem(f.puzzle, "GemB3");
  f.draws.expect(0, 500, 0);
  f.cell(1, 2);  // Red: hidden for the first item
  f.cell(1, 2);  // the same gem, now hidden: the second item draws on
  f.cell(4, 0);  // Red
  f.init(3);
  EXPECT_EQ(f.hidden(), (std::vector<std::pair<int, int>>{{1, 2}, {4, 0}}));
  EXPECT_EQ(f.digits(), kDotsBoard0);
}

TEST(Dots, ADigitNamingNoColourEndsAfterAHundredTriesAndHidesTheNextDrawnCell) {
  for (const char* id : {"part0", "part9"}) {
    DotsFixture f;
    addDotsMissingItem(f.puzzle, id);
    f.draws.expect(0, 500, 0);
    // The pairs sweep all 25 cells four times, so the digit is shown to match no colour anywhere
    // on the board.
    for (int t = 0; t < 100; ++t) f.cell(t % 5, (t / 5) % 5);
    f.cell(2, 3);  // the 101st pair: hidden whatever it holds
    f.init(3);
    // One draw for the board, 200 for the hundred failed tries and 2 for the final cell.
    EXPECT_EQ(f.draws.drawn(), 203u) << id;
    EXPECT_EQ(f.hidden(), (std::vector<std::pair<int, int>>{{2, 3}})) << id;
  }
}

TEST(Dots, WithoutItsTableTheBoardIsNotLaidOutAndNothingIsDrawn) {
  // Declared before the fixture so that the temporary data root is in place for set-up and
  // outlives it.
  testing_support::TempDataRoot root("dots-no-table");
  DotsFixture f(importedDotsTemplate());
  testing_support::LogCapture& log = f.harness.log();
  f.init(3);
  EXPECT_TRUE(log.contains("Dots: the board table \"Puzzles/DotsBoards\" is missing", engine::LogLevel::Error));
  EXPECT_TRUE(log.contains("Dots Dots: no board table; nothing is laid out", engine::LogLevel::Error));
  EXPECT_TRUE(f.puzzle.gridPoints.empty());
  // The 25 cells, 5 gem templates and the link are still the only children, so no gem was copied.
  EXPECT_EQ(f.puzzle.mainHolder->transform()->childCount(), 25 + 5 + 1);
}

TEST(Dots, TheTemplatesLinkTurnedAsThePlayTurnsItReachesTheNeighbour) {
  DotsFixture f;
  f.draws.expect(0, 500, 0);
  f.init(3);
  struct Turn {
    int dr;
    int dc;
    float angle;
  };
  // Row and column step with the turn for it: the unturned link points to the next column, and 270
  // degrees points to the next row.
  const Turn turns[] = {{0, 1, 0.0f}, {0, -1, 180.0f}, {1, 0, 270.0f}, {-1, 0, 90.0f}};
  // The centre cell is used because it has a neighbour on all four sides.
  engine::Transform* gem = f.at(2, 2).gemGO->transform();
  for (const Turn& turn : turns) {
    // The turn is multiplied on the right of the gem's rotation, so it is about the gem's own up
    // axis; the gem stands rotated, and swapping the factors would turn the link about the world's
    // axis.
    engine::GameObject* link =
        engine::instantiate(f.puzzle.lineRaw.get(), gem->position(),
                            gem->rotation() * engine::Quaternion::angleAxis(turn.angle, engine::Vector3::up), gem);
    ASSERT_EQ(link->transform()->childCount(), 1);
    const engine::Vector3 middle = (f.at(2, 2).pointGO->transform()->position() +
                                    f.at(2 + turn.dr, 2 + turn.dc).pointGO->transform()->position()) *
                                   0.5f;
    // The link's root sits on the gem, and its child must land halfway to the neighbour.
    testing_support::expectNear(link->transform()->getChild(0)->position(), middle);
  }
}
