// The tetromino puzzle's authoring step and set-up as the room runs them: the parts it binds, the
// level drawn from the room's source and laid out (fillers on their cells, the pieces small on
// the holders in their turns), and each board it refuses before any draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/builder.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/scene/templates.h"
#include "framework/touch/touch_target.h"
#include "puzzles/place/tetromino.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"
#include "tools/puzzle_templates/puzzle_templates.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::PuzzleHarness;

// Seed 1 on the 6 x 6 board at difficulty 4, as the reference model prints it: 62 draws.
const std::vector<int> kTetrominoSeed1 = {3,  1,  4,  0,  1,  3,  3,  2,  0,  2,  -1, 4,  -1, 5,  -1, 8,  -1,
                                          9,  -1, 10, -1, 11, -1, 14, -1, 15, -1, 16, -1, 17, -1, 18, -1, 22,
                                          -1, 23, -1, 24, -1, 32, -1, 33};

// A bare board whose parts stand in reverse order, with names that test the authoring step's
// sorting: "Holder..." is a holder (the test is on the lower-cased name), "Tetrominoes..." a cell
// marker (the group's test is not).
struct BareTetris {
  // The tests fill this struct by position, as in {9, 3, 7, 7, 1}, so the field order is part of
  // every case table: width, height, holders, pieces, fillers. A field added or moved here shifts
  // the meaning of those rows without a compile error.
  int width = 6;
  int height = 6;
  int holders = 7;
  int pieces = 7;
  int fillers = 1;

  GameObject* import() const {
    // The build function captures its own copy of the shape instead of this, so it does not depend
    // on the object import is called on, which in these tests is often a temporary.
    const BareTetris shape = *this;
    return engine::buildTree("Tetromino", [shape](GameObject& root) {
      Tetris* puzzle = puzzleSegment<Tetris>(root, "Tetromino");
      GameObject* parts = GameObject::create("elements", root.transform());
      GameObject* group = GameObject::create("the tetrominoes", parts->transform());
      // Counting down makes piece6 the first child and piece0 the last. The import test relies on
      // this to tell child order from name order.
      for (int k = shape.pieces - 1; k >= 0; --k) {
        GameObject* piece = GameObject::create("piece" + std::to_string(k), group->transform());
        // Child 0 of a piece is what the tests treat as its anchor, so a piece without a child
        // could not be placed on a cell.
        GameObject::create("anchor", piece->transform());
      }
      // The fillers stand in the same group as the pieces and are told apart by name. With a count
      // of 0 or 2 the group breaks the rule of exactly one filler.
      for (int f = 0; f < shape.fillers; ++f) GameObject::create("Empty" + std::to_string(f), group->transform());
      for (int h = shape.holders - 1; h >= 0; --h) {
        GameObject::create((h == 2 ? "Holder" : "holder") + std::to_string(h), parts->transform());
      }
      for (int c = shape.width * shape.height - 1; c >= 0; --c) {
        GameObject::create((c == 7 ? "Tetrominoes" : "cell") + std::to_string(c), parts->transform());
      }
      // Import binds the parts it finds in the tree, so it has to run after all of them are
      // created. The sizes go in as text, width first and then height.
      puzzle->import(ScriptableImportInfo{{std::to_string(shape.width), std::to_string(shape.height)}});
    });
  }
};

// As the fixture's default argument this is evaluated at each construction, so each fixture gets
// an instance of its own and no test sees another's changes.
GameObject* tetrominoTemplate() { return engine::instantiate(engine::Templates::load("Puzzles/Tetromino")); }

struct TetrisFixture {
  // The harness has to be declared before the puzzle reference: members are initialised in
  // declaration order, and the reference is obtained from the harness.
  PuzzleHarness harness;
  Tetris& puzzle;

  explicit TetrisFixture(GameObject* tree = tetrominoTemplate()) : harness(tree), puzzle(harness.puzzle<Tetris>()) {}

  // The bounds 4 and 8 are the same difficulty range that import sets on the puzzle. Only the
  // draws and the difficulty vary between tests.
  void init(const RandomRange& draws, int difficulty) { harness.init(draws, difficulty, 4, 8); }
};

}  // namespace

TEST(Tetris, ImportBindsHoldersCellsAndTemplatesAndMakesTheTemplatesTouchable) {
  testing_support::LogCapture log;
  GameObject* tree = BareTetris{}.import();
  Tetris& puzzle = *tree->getComponent<Tetris>();
  EXPECT_FALSE(log.contains("", engine::LogLevel::Error));
  EXPECT_FALSE(puzzle.canBeReset);
  EXPECT_TRUE(puzzle.sphereCast);
  EXPECT_EQ(puzzle.requiredDifficulyMin, 4);
  EXPECT_EQ(puzzle.requiredDifficulyMax, 8);
  EXPECT_EQ(puzzle.width, 6);
  EXPECT_EQ(puzzle.height, 6);
  EXPECT_EQ(puzzle.elementHolder->name(), "elements");
  ASSERT_EQ(puzzle.holders.size(), 7u);
  for (int h = 0; h < 7; ++h) {
    EXPECT_EQ(puzzle.holders[static_cast<std::size_t>(h)]->name(), (h == 2 ? "Holder" : "holder") + std::to_string(h));
  }
  ASSERT_EQ(puzzle.empties.size(), 36u);
  for (int c = 0; c < 36; ++c) {
    // The order follows the number in the name, not the name as text: as text cell10 would come
    // before cell2, and Tetrominoes7 before every cell. A marker's index is its cell number, which
    // the layout and the packing depend on.
    EXPECT_EQ(puzzle.empties[static_cast<std::size_t>(c)]->name(), (c == 7 ? "Tetrominoes" : "cell") + std::to_string(c));
  }
  EXPECT_EQ(puzzle.rawTetroEmpty->name(), "Empty0");
  ASSERT_EQ(puzzle.rawTetrominoes.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    GameObject* piece = puzzle.rawTetrominoes[static_cast<std::size_t>(k)];
    // Child order, not name order: the group lists the kinds.
    EXPECT_EQ(piece->name(), "piece" + std::to_string(6 - k));
    // The bare pieces are created with nothing but an anchor child, so the touch target and both
    // colliders found here come from import.
    auto* target = piece->getComponent<TouchTarget>();
    ASSERT_TRUE(target) << k;
    EXPECT_EQ(target->action, TTAction::Interaction);
    EXPECT_EQ(target->seg.get(), puzzle.seg.get());
    EXPECT_EQ(target->piece.get(), &puzzle);
    ASSERT_TRUE(target->ttCollider);
    EXPECT_EQ(target->ttCollider->gameObject(), piece);
    EXPECT_TRUE(dynamic_cast<engine::MeshCollider*>(target->ttCollider->col.get())) << k;
    EXPECT_TRUE(piece->getComponent<engine::BoxCollider>()) << k;
  }
  // The filler gets no touch target, so it is not set up to be picked like a piece.
  EXPECT_FALSE(puzzle.rawTetroEmpty->getComponent<TouchTarget>());
  // No harness is given this tree, so the test destroys it itself.
  engine::destroyImmediate(tree);
}

// The template's touch collider is the piece's own cells; its box is the box around them.
TEST(Tetris, TemplatePiecesAreTouchedOnTheirCellsAndBoxedAroundThem) {
  // Init is not called here: the checks are on the raw templates as they come with the loaded
  // puzzle.
  TetrisFixture f;
  for (int k = 0; k < 7; ++k) {
    GameObject* piece = f.puzzle.rawTetrominoes[static_cast<std::size_t>(k)];
    auto* mesh = dynamic_cast<engine::MeshCollider*>(piece->getComponent<TouchTarget>()->ttCollider->col.get());
    ASSERT_TRUE(mesh && mesh->sharedMesh) << k;
    // Six indices per cell are two triangles, one square, so four cells give 24. A mesh over the
    // whole bounding box would have a different count and would take touches beside the piece.
    EXPECT_EQ(mesh->sharedMesh->triangles().size(), 4u * 6u) << k;
    auto* box = piece->getComponent<engine::BoxCollider>();
    ASSERT_TRUE(box);
    testing_support::expectNear(box->size(), mesh->sharedMesh->bounds().size());
    testing_support::expectNear(box->center, mesh->sharedMesh->bounds().center);
    // The anchor sits at the piece's origin, so turning or scaling the piece leaves the anchor
    // where it is and moves only the other cells around it.
    EXPECT_EQ(piece->transform()->getChild(0)->localPosition(), Vector3::zero) << k;
  }
}

TEST(Tetris, ImportRefusesABoardTooSmallForTheRangeOrAPieceGroupOtherThanSevenAndAFiller) {
  struct Case {
    BareTetris bare;
    const char* error;
  };
  // Import judges the largest level of the range, seven pieces of four cells: 9 x 3 gives 27
  // cells, one short of 28. Each of the other rows changes a single value of the default 6, 6, 7,
  // 7, 1, so only one rule is broken at a time.
  const Case cases[] = {
      {{9, 3, 7, 7, 1}, "a 9 x 3 board has fewer than the 28 cells 7 pieces need"},
      {{6, 6, 7, 6, 1}, "its piece group holds 6 piece templates, not seven and a filler"},
      {{6, 6, 7, 8, 1}, "its piece group holds 8 piece templates, not seven and a filler"},
      {{6, 6, 7, 7, 0}, "its piece group holds 7 piece templates and no filler, not seven and a filler"},
      {{6, 6, 7, 7, 2}, "its piece group holds 2 fillers, not one"},
      {{6, 6, 6, 7, 1}, "it has 6 holders for 7 pieces (at most 10)"},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    GameObject* tree = c.bare.import();
    EXPECT_TRUE(log.contains(std::string("Tetromino puzzle 'Tetromino': ") + c.error + "; no level is laid out",
                             engine::LogLevel::Error))
        << c.error;
    Tetris& puzzle = *tree->getComponent<Tetris>();
    // After a refusal no template is made touchable, even when the piece group is right and only
    // the board or the holders are wrong.
    for (const auto& piece : puzzle.rawTetrominoes) EXPECT_FALSE(piece->getComponent<TouchTarget>()) << c.error;
    // The parts stay bound and sorted: the set-up judges them for its own difficulty.
    EXPECT_EQ(puzzle.empties.front()->name(), "cell0") << c.error;
    // cell0 and holder0 are created last among their kind, so finding them in front shows that the
    // sorting took place despite the refusal.
    EXPECT_EQ(puzzle.holders.front()->name(), "holder0") << c.error;
    engine::destroyImmediate(tree);
  }
}

// Refused by init too, before any draw: nothing is scripted, so a draw fails the test.
TEST(Tetris, InitRefusesABoardThatCannotHoldTheDifficultysLevelWithoutADraw) {
  struct Case {
    BareTetris bare;
    int difficulty;
    const char* error;
  };
  // Here the need follows the difficulty: 4 takes five pieces (20 cells, and 4 x 4 has 16), 5
  // takes six (24 cells, and 5 x 4 has 20). Holders are bounded on both sides, at least one per
  // piece and at most 10, hence the rows with 4 and 11.
  const Case cases[] = {
      {{4, 4, 7, 7, 1}, 4, "a 4 x 4 board has fewer than the 20 cells 5 pieces need"},
      {{5, 4, 7, 7, 1}, 5, "a 5 x 4 board has fewer than the 24 cells 6 pieces need"},
      {{6, 6, 7, 6, 1}, 4, "its piece group holds 6 piece templates, not seven and a filler"},
      {{6, 6, 7, 7, 0}, 6, "its piece group holds 7 piece templates and no filler, not seven and a filler"},
      {{6, 6, 4, 7, 1}, 4, "it has 4 holders for 5 pieces (at most 10)"},
      {{6, 6, 11, 7, 1}, 4, "it has 11 holders for 5 pieces (at most 10)"},
  };
  for (const Case& c : cases) {
    TetrisFixture f(c.bare.import());
    testing_support::ScriptedRandomRange draws;
    f.init(draws.binding(), c.difficulty);
    EXPECT_TRUE(f.harness.log().contains(std::string("Tetromino puzzle 'Tetromino': ") + c.error + "; no level is laid out",
                                         engine::LogLevel::Error))
        << c.error;
    // A refused init leaves no partial level behind: no set, no pieces, and nothing marked as
    // shown.
    EXPECT_FALSE(f.puzzle.tetrominoSet) << c.error;
    EXPECT_TRUE(f.puzzle.tetrominoes.empty()) << c.error;
    EXPECT_FALSE(f.puzzle.piecesShown) << c.error;
  }
}

// A source that answers every draw with its lowest value never lets a 5 x 4 board at difficulty 4
// yield: init stops after its last call, lays nothing out, and says so.
TEST(Tetris, InitGivesUpAfterTheLastGeneratorCall) {
  // 5 x 4 is 20 cells, exactly what five pieces need, so the size check passes and the generator
  // does run. The pieces would have to fill the board with no filler left over.
  TetrisFixture f(BareTetris{5, 4, 7, 7, 1}.import());
  long long drawn = 0;
  // The comma expression counts the draw and then returns the lower bound, so the source never
  // varies.
  f.init([&drawn](int min, int) { return ++drawn, min; }, 4);
  EXPECT_TRUE(f.harness.log().contains(
      "Tetromino puzzle 'Tetromino': the generator yielded no level in 100000 calls; no level is laid out",
      engine::LogLevel::Error));
  // The limit of 100000 is on generator calls, not on draws, and the draws have to outnumber the
  // calls.
  EXPECT_GT(drawn, 100000);
  EXPECT_FALSE(f.puzzle.tetrominoSet);
  EXPECT_TRUE(f.puzzle.tetrominoes.empty());
  for (const auto& marker : f.puzzle.empties) EXPECT_EQ(marker->transform()->childCount(), 0);
}

TEST(Tetris, InitLaysTheLevelOutFillersOnTheirCellsAndPiecesSmallOnTheHoldersInTheirTurns) {
  TetrisFixture f;
  testing_support::RecordingRandomRange source(1);
  f.init(source.binding(), 4);
  EXPECT_FALSE(f.harness.log().contains("", engine::LogLevel::Error));
  ASSERT_TRUE(f.puzzle.tetrominoSet);
  EXPECT_EQ(*f.puzzle.tetrominoSet, kTetrominoSeed1);
  EXPECT_EQ(source.draws().size(), 62u);
  EXPECT_TRUE(f.puzzle.piecesShown);
  // Before any drag the list sorted by distance starts out in plain cell order.
  EXPECT_EQ(f.puzzle.sortedEmpties, f.puzzle.empties);

  std::vector<bool> fillers(36, false);
  // The first ten numbers are five pairs of kind and turn; after them each -1 is followed by a
  // filler's cell. At p = 10 the entry is -1 and entry 11 marks cell 4. The 16 fillers and the 20
  // cells of the pieces make up the 36.
  for (std::size_t p = 10; p < kTetrominoSeed1.size(); p += 2) fillers[static_cast<std::size_t>(kTetrominoSeed1[p + 1])] = true;
  EXPECT_EQ(f.puzzle.boardStates, fillers);
  for (int c = 0; c < 36; ++c) {
    engine::Transform* marker = f.puzzle.empties[static_cast<std::size_t>(c)]->transform();
    // This has to be an ASSERT, because getChild(0) below needs the child to exist.
    ASSERT_EQ(marker->childCount(), fillers[static_cast<std::size_t>(c)] ? 1 : 0) << c;
    if (!fillers[static_cast<std::size_t>(c)]) continue;
    EXPECT_EQ(marker->getChild(0)->gameObject()->name(), "Empty(Clone)");
    EXPECT_EQ(marker->getChild(0)->localPosition(), Vector3::zero);
    // The copy is active although the raw filler itself is inactive once init is done, as the end
    // of this test checks.
    EXPECT_TRUE(marker->getChild(0)->gameObject()->activeSelf());
  }

  ASSERT_EQ(f.puzzle.tetrominoes.size(), 5u);
  for (std::size_t h = 0; h < f.puzzle.holders.size(); ++h) {
    engine::Transform* holder = f.puzzle.holders[h]->transform();
    ASSERT_EQ(holder->childCount(), h < 5 ? 1 : 0) << h;
    if (h >= 5) continue;
    // Holder h takes pair h of the set: for h = 1, entries 2 and 3 give kind 4 at turn 0. A kind
    // may come twice, as kind 3 does on holders 0 and 3 with turns 1 and 2.
    const int kind = kTetrominoSeed1[2 * h];
    const int turn = kTetrominoSeed1[2 * h + 1];
    const Tetromino& piece = f.puzzle.tetrominoes[h];
    engine::Transform* copy = holder->getChild(0);
    EXPECT_EQ(piece.gameObject.get(), copy->gameObject());
    EXPECT_EQ(copy->gameObject()->name(), "tetromino" + std::to_string(kind) + "(Clone)");
    EXPECT_EQ(piece.currentRotation, turn);
    // The piece keeps the cells of all its turns, and currentRotation selects the one in use.
    EXPECT_EQ(piece.rotatedCoordinates, TetrominoBoard::baseTetrominoes()[static_cast<std::size_t>(kind)].rotatedCoordinates);
    EXPECT_FALSE(piece.assigned);
    EXPECT_EQ(copy->localPosition(), Vector3::zero);
    EXPECT_EQ(copy->localScale(), Vector3::one * 0.4f);
    // A turn is 90 degrees about z, so turn 3 is 270. The angle between the rotations is compared,
    // not their components, since a quaternion and its negative are the same rotation.
    EXPECT_NEAR(engine::Quaternion::angle(copy->localRotation(),
                                          engine::Quaternion::euler(0, 0, static_cast<float>(turn) * 90.0f)),
                0.0f, 0.01f);
    EXPECT_TRUE(copy->gameObject()->getComponent<TouchTarget>());
  }
  for (const auto& raw : f.puzzle.rawTetrominoes) EXPECT_FALSE(raw->activeSelf());
  EXPECT_FALSE(f.puzzle.rawTetroEmpty->activeSelf());
}

// What the play does with a piece: full size, its anchor child on a cell. Put so on the packing's
// anchor cells, every cube of every piece lies on a cell the level leaves to the pieces, however
// the room turns the puzzle (the study's faces -z).
TEST(Tetris, ThePiecesTurnsShowTheirCellsOnTheBoard) {
  for (const Vector3 facing : {Vector3(0, 0, 0), Vector3(0, 180, 0), Vector3(0, 90, 0), Vector3(-20, 180, 0)}) {
    for (int difficulty = 4; difficulty <= 8; ++difficulty) {
      SCOPED_TRACE(testing::Message() << "turned " << facing.x << ", " << facing.y << "; difficulty " << difficulty);
      GameObject* tree = tetrominoTemplate();
      // The tree is turned before init, so the level is laid out in an already turned puzzle. A
      // turn applied in world axes instead of the holder's would show up here.
      tree->transform()->setRotation(engine::Quaternion::euler(facing));
      TetrisFixture f(tree);
      // The difficulty doubles as the seed, so each difficulty has its own repeatable level, the
      // same for every facing.
      testing_support::RecordingRandomRange source(difficulty);
      f.init(source.binding(), difficulty);
      ASSERT_TRUE(f.puzzle.tetrominoSet);
      const auto anchors = TetrominoBoard::solve(*f.puzzle.tetrominoSet, 6, 6);
      ASSERT_TRUE(anchors);
      for (std::size_t i = 0; i < f.puzzle.tetrominoes.size(); ++i) {
        const Tetromino& piece = f.puzzle.tetrominoes[i];
        engine::Transform* copy = piece.gameObject->transform();
        // The distances of the cubes from the anchor scale with the piece: at the holder scale of
        // 0.4 they would fall short of the neighbouring cells.
        copy->setLocalScale(Vector3::one);
        const int anchor = (*anchors)[i];
        // The whole piece is shifted by the gap between its anchor child and the marker, which
        // puts the anchor on the cell wherever the holder stands.
        copy->setPosition(copy->position() + f.puzzle.empties[static_cast<std::size_t>(anchor)]->transform()->position() -
                          copy->getChild(0)->position());
        const Tetromino::Cells& cells = piece.rotatedCoordinates[static_cast<std::size_t>(piece.currentRotation)];
        for (std::size_t c = 0; c < 4; ++c) {
          // The anchor index is split into row and column, and the offset is added to each. Anchor
          // 14 is row 2, column 2; an offset of x 1, y 1 gives (2 + 1) * 6 + 2 + 1 = 21.
          const int cell = (anchor / 6 + cells[c].y) * 6 + anchor % 6 + cells[c].x;
          // Child c is compared with offset c, so the template's children must be in the same
          // order as the cells in rotatedCoordinates.
          testing_support::expectNear(copy->getChild(static_cast<int>(c))->position(),
                                      f.puzzle.empties[static_cast<std::size_t>(cell)]->transform()->position());
        }
      }
    }
  }
}
