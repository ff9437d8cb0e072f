// The block-sliding puzzle from its template, hosted by a room: the draw and the set-up, the
// authoring step and what it refuses, the play by touches, the drag sound of each theme, and the
// walker's moves finishing it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/math/quaternion.h"
#include "engine/object/instantiate.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "framework/touch/touch_target.h"
#include "match/walker_adapters.h"
#include "puzzles/place/unblock_levels.h"
#include "puzzles/place/unblock_puzzle.h"
#include "tests/support/expect_near.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"
#include "tests/support/temp_dir.h"
#include "tools/puzzle_templates/puzzle_templates.h"

using engine::GameObject;
using testing_support::expectNear;
using engine::Vector2;
using engine::Vector3;

namespace {

// The list is built on the first call and kept, so the reference handed out stays valid for the
// rest of the run.
const PuzzleTemplate& unblockTemplate() {
  static const std::vector<PuzzleTemplate> all = puzzleTemplates();
  for (const PuzzleTemplate& entry : all) {
    if (entry.name == "Puzzles/UnblockPuzzle") return entry;
  }
  throw std::logic_error("no UnblockPuzzle template");
}

// The holder's children are the 36 cell markers followed by the block templates, so child 36 is
// the first template. Tests that reorder or add children count on this.
GameObject* unblockHolder(GameObject* root) { return root->transform()->getChild(0)->getChild(0)->gameObject(); }

UnblockPuzzle& unblockOn(GameObject* root) { return *root->getComponentInChildren<UnblockPuzzle>(true); }

// A hand-made board (cell = row * 6 + column):
//   row 0  A . . C C C        A: 2 long down from 0 (can reach 12)
//   row 1  A . . . . .        C: 3 long along row 0 (can reach 1)
//   row 2  . . M M . .        M: the main block on 14 (reaches 12 to 16)
//   row 3  . . . . . .
//   row 4  D . . E . B        D, E: 2 long down from 24 and 27; B: 2 long down from 29 (up to 11)
//   row 5  D F F E . B        F: boxed in between D and E
enum UnblockTileOf { kA, kC, kM, kD, kE, kB, kF };
// Pairs of first cell and kind, in the order of the enum above, since its values index the
// puzzle's tiles: kC is 1, and the second pair, 3 and 3, is the row block of three from cell 3.
// Kind 0 is the main block, 1 and 2 are two long along a row and down a column, 3 and 4 the same
// three long.
const UnblockLayout kUnblockHandMade{0, 2, 3, 3, 14, 0, 24, 2, 27, 2, 29, 2, 31, 1};

// Hosts the puzzle in a harness and turns block names and cell numbers into touches. A test calls
// `init` for a drawn board or `lay` for the hand-made one before it touches anything.
struct UnblockFixture {
  testing_support::PuzzleHarness h;
  // Bound to the component inside `h`, so it must stay declared after `h`: members are initialised
  // in the order of their declaration.
  UnblockPuzzle& puzzle;

  explicit UnblockFixture(GameObject* tree = buildImported(unblockTemplate()))
      : h(tree), puzzle(h.puzzle<UnblockPuzzle>()) {}

  // Difficulty in the template's range 4 to 8; the one draw answered with `drawn`.
  void init(int difficulty, int drawn) {
    testing_support::ScriptedRandomRange random;
    // A level has 500 layouts, so `drawn` runs from 0 to 499. The script holds one answer, for
    // this range.
    random.expect(0, 500, drawn);
    h.init(random.binding(), difficulty, 4, 8);
  }
  // The hand-made board in place of a drawn one, as a reset builds it.
  void lay(const UnblockLayout& layout = kUnblockHandMade) {
    // The set-up runs first with any drawn layout. The reset then builds from `currentSet`, which
    // is why replacing that is enough to get another board.
    init(4, 0);
    puzzle.currentSet = layout;
    puzzle.reset();
    h.frames(1);
  }
  Vector3 cell(int c) const { return puzzle.cellCentre(c); }
  // Looked up anew on each call, because a reset gives the tiles new objects.
  GameObject* block(int t) const { return puzzle.tiles[static_cast<std::size_t>(t)].gameObject; }
  Vector3 at(int t) const { return block(t)->transform()->position(); }
  int index(int t) const { return puzzle.tiles[static_cast<std::size_t>(t)].index; }
  // The finger's movement in a frame that drags the board by `world`.
  Vector2 fingerFor(const Vector3& world) const {
    // Turns the drag around: the sideways part is negated and divided by the drag scale, the part
    // up the board divided by the scale for up as well. A change to how the puzzle scales a drag
    // has to be matched here.
    return Vector2(-Vector3::dot(world, puzzle.transform()->right()) / UnblockPuzzle::DRAG_SCALE,
                   Vector3::dot(world, puzzle.transform()->forward()) /
                       (UnblockPuzzle::DRAG_SCALE * UnblockPuzzle::DRAG_UP_SCALE));
  }
  // Holds block t and drags it `share` of the way from its first cell towards cell `to`, in ten frames.
  void drag(int t, int to, float share) {
    // Leaves the block held: the caller lets go, interrupts or resets. For C from 3 to 2 with a
    // share of 0.6, each of the ten frames moves it 0.06 of a cell.
    h.down(block(t));
    const Vector3 by = (cell(to) - cell(index(t))) * share;
    h.drag(fingerFor(by * 0.1f), 10);
  }
  // Frames until no block settles and the main block is out (at most ten seconds).
  void settle() {
    // 600 frames are ten seconds at 60 a second. Running out of them is no failure here; the
    // checks after the call find a block that has not come to rest.
    for (int i = 0; i < 600 && (puzzle.snappingPoint || puzzle.finishAnimation); ++i) h.frames(1);
  }
  // In the order of the tiles, so the result compares directly with a list of first cells in the
  // layout's order.
  std::vector<int> indexes() const {
    std::vector<int> out;
    for (const auto& tile : puzzle.tiles) out.push_back(tile.index);
    return out;
  }
  std::string dragClipName() {
    const auto clip = UnblockPuzzle::dragClip(h.audioLib(), h.room().scriptableUpdateInfo.roomName);
    return clip && clip->clip ? clip->clip->name() : "";
  }
};

// The cells the blocks cover, as occupancy bits.
std::uint64_t unblockUnion(const UnblockPuzzle& puzzle) {
  // Works from the tiles alone, which makes it an independent check on the board's own occupancy.
  // B on 29 goes down its column and sets bits 29 and 35.
  std::uint64_t bits = 0;
  for (const auto& tile : puzzle.tiles) {
    for (int c = 0; c < tile.size; ++c) {
      // The shifted one has to be 64 bits wide: cells go up to 35, past the end of a 32-bit
      // number.
      bits |= std::uint64_t{1} << (tile.index + c * (tile.orientation == UnblockPuzzle::VERTICAL ? puzzle.width : 1));
    }
  }
  return bits;
}

// The first number of each pair of the hand-made layout. The two lists have to change together.
const std::vector<int> kUnblockHandMadeCells{0, 3, 14, 24, 27, 29, 31};

// A position put on a cell's centre reads back through the transforms within this.
constexpr float kUnblockExact = 1e-6f;

}  // namespace

TEST(UnblockPuzzle, InitDrawsOnceFromTheLevelOfTheDifficulty) {
  struct Case {
    int difficulty;
    int drawn;
    int level;
  };
  const auto& table = UnblockLevels::builtIn();
  ASSERT_TRUE(table);
  // The level is the difficulty less the range's lower end: 4 gives level 0, 6 level 2 and 8 level
  // 4. The draws 0 and 499 are the two ends of a level.
  for (const Case& c : std::vector<Case>{{4, 499, 0}, {8, 0, 4}, {6, 137, 2}}) {
    UnblockFixture f;
    f.init(c.difficulty, c.drawn);
    EXPECT_EQ(f.puzzle.currentSet, (*table)[static_cast<std::size_t>(c.level)][static_cast<std::size_t>(c.drawn)]);
    EXPECT_TRUE(f.h.log().contains("Puzzle difficulty: " + std::to_string(c.difficulty) +
                                   ", set index: " + std::to_string(c.drawn)));
    EXPECT_FALSE(f.h.log().contains("", engine::LogLevel::Error));
  }
}

TEST(UnblockPuzzle, TwoInitsFromOneSeedGiveOneBoard) {
  std::vector<UnblockLayout> boards;
  for (int i = 0; i < 2; ++i) {
    UnblockFixture f;
    testing_support::RecordingRandomRange random(77);
    f.h.init(random.binding(), 5, 4, 8);
    // The expected result is taken from the record itself, so this checks that there was one draw
    // over 0 to 500, whatever it gave.
    EXPECT_EQ(random.draws(), (std::vector<testing_support::Draw>{
                                  {0, 500, random.draws().front().result}}));
    boards.push_back(f.puzzle.currentSet);
  }
  EXPECT_EQ(boards[0], boards[1]);
}

// Level 2, entry 0: blocks of every kind.
TEST(UnblockPuzzle, SetUpPutsEveryBlockOnItsCellsAndTheTemplatesAway) {
  UnblockFixture f;
  f.init(6, 0);
  ASSERT_EQ(f.puzzle.tiles.size(), 11u);
  // The second numbers of the layout's pairs. They are written out here so that size and direction
  // are checked against fixed values and not against the puzzle's own reading.
  const std::vector<int> kinds{4, 3, 1, 2, 1, 2, 0, 3, 2, 3, 1};
  for (std::size_t t = 0; t < f.puzzle.tiles.size(); ++t) {
    SCOPED_TRACE(t);
    const UnblockPuzzle::UnblockTile& tile = f.puzzle.tiles[t];
    const int kind = kinds[t];
    EXPECT_EQ(tile.index, f.puzzle.currentSet[2 * t]);
    EXPECT_EQ(tile.mainPiece, kind == 0);
    // Kinds 3 and 4 are three cells long, the others, the main block among them, two.
    EXPECT_EQ(tile.size, kind >= 3 ? 3 : 2);
    EXPECT_EQ(tile.orientation, kind == 2 || kind == 4 ? UnblockPuzzle::VERTICAL : UnblockPuzzle::HORIZONTAL);
    GameObject* copy = tile.gameObject;
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform()->parent(), f.puzzle.transform());
    expectNear(copy->transform()->position(), f.cell(tile.index));
    // The body lies over the block's cells: its centre halfway between its first and last cell.
    const auto& mesh = copy->getComponent<engine::MeshFilter>()->sharedMesh;
    const int step = tile.orientation == UnblockPuzzle::VERTICAL ? 6 : 1;
    // The object's position is its first cell, while the body reaches on from there. For the first
    // block, kind 4 on cell 0, the last cell is 0 + 2 * 6 = 12, and the middle falls on cell 6.
    expectNear(copy->transform()->transformPoint(mesh->bounds().center),
               (f.cell(tile.index) + f.cell(tile.index + (tile.size - 1) * step)) * 0.5f, 1e-5f);
    EXPECT_NE(copy->getComponent<TouchTarget>(), nullptr);
  }
  // The main block is the seventh pair, 16 and 0, and tiles keep the order of the pairs.
  EXPECT_EQ(f.puzzle.mainTile, 6);
  EXPECT_EQ(f.puzzle.board.occupancy, unblockUnion(f.puzzle));
  for (GameObject* templ : {f.puzzle.mainPiece.get(), f.puzzle.piece2.get(), f.puzzle.piece3.get()}) {
    EXPECT_FALSE(templ->activeSelf()) << templ->name();
  }
  EXPECT_EQ(f.puzzle.activeTile, -1);
  EXPECT_FALSE(f.puzzle.snappingPoint || f.puzzle.boundingPoint1 || f.puzzle.finishAnimation);
}

TEST(UnblockPuzzle, TheAuthoringStepBindsCellsAndTemplatesByName) {
  GameObject* root = unblockTemplate().buildBare();
  GameObject* holder = unblockHolder(root);
  // Names with "piece" in any case are templates, touchable, never cells; only the exact names
  // fill the fields.
  for (const char* name : {"MainPiece", "extraPIECE", "2Piece"}) {
    // Copies of the first template under names that differ from the real ones in case or wording.
    // A search that ignored case could put "MainPiece" or "2Piece" into the fields checked below.
    engine::instantiate(holder->transform()->getChild(36)->gameObject(), holder->transform())->setName(name);
  }
  testing_support::LogCapture log;
  unblockOn(root).import(ScriptableImportInfo{{"6", "6"}});
  const UnblockPuzzle& puzzle = unblockOn(root);
  EXPECT_FALSE(log.contains("", engine::LogLevel::Error));
  EXPECT_TRUE(puzzle.canBeReset);
  EXPECT_FALSE(puzzle.sphereCast);
  EXPECT_EQ(puzzle.requiredDifficulyMin, 4);
  EXPECT_EQ(puzzle.requiredDifficulyMax, 8);
  ASSERT_EQ(puzzle.empties.size(), 36u);
  // None of the added pieces may have slipped in among the cells, and each cell sits at the index
  // its name gives.
  for (int c = 0; c < 36; ++c) EXPECT_EQ(puzzle.empties[static_cast<std::size_t>(c)]->name(), "cell" + std::to_string(c));
  EXPECT_EQ(puzzle.mainPiece->name(), "mainPiece");
  EXPECT_EQ(puzzle.piece2->name(), "2piece");
  EXPECT_EQ(puzzle.piece3->name(), "3piece");
  // From 36 on come the three templates and the three copies, and all six must have been made
  // touchable.
  for (int i = 36; i < holder->transform()->childCount(); ++i) {
    GameObject* child = holder->transform()->getChild(i)->gameObject();
    const TouchTarget* tt = child->getComponent<TouchTarget>();
    ASSERT_NE(tt, nullptr) << child->name();
    EXPECT_EQ(tt->action, TTAction::Interaction);
    EXPECT_EQ(tt->piece.get(), &puzzle);
    // The box on the template itself, so a hit names the block's own object.
    EXPECT_NE(child->getComponent<engine::BoxCollider>(), nullptr) << child->name();
  }
  // No harness hosts this tree, so the test removes it itself.
  engine::destroyImmediate(root);
}

// Cells are sorted by their trailing numbers, whatever their order in the holder.
TEST(UnblockPuzzle, CellsAreNumberedByTheirNames) {
  GameObject* root = unblockTemplate().buildBare();
  // Cell 0 goes to place 20 and cells 1 to 20 each move up one. Taken in the holder's order, the
  // first marker would be cell1 and the one at 20 would be cell0.
  unblockHolder(root)->transform()->getChild(0)->setSiblingIndex(20);
  unblockOn(root).import(ScriptableImportInfo{{"6", "6"}});
  EXPECT_EQ(unblockOn(root).empties[0]->name(), "cell0");
  EXPECT_EQ(unblockOn(root).empties[20]->name(), "cell20");
  engine::destroyImmediate(root);
}

// What the authoring step refuses, it names; init then builds nothing and draws nothing.
TEST(UnblockPuzzle, BoardsTheTableCannotHoldAreRefusedByImportAndInit) {
  struct Case {
    const char* what;
    std::vector<std::string> properties;
    std::function<void(GameObject* holder)> change;
    const char* error;
  };
  // Makes a change that removes the first child of the given name. It returns straight after the
  // removal, since the children behind it have moved to other indices.
  const auto destroyChild = [](const char* name) {
    return [name](GameObject* holder) {
      for (int i = 0; i < holder->transform()->childCount(); ++i) {
        if (holder->transform()->getChild(i)->gameObject()->name() == name) {
          engine::destroyImmediate(holder->transform()->getChild(i)->gameObject());
          return;
        }
      }
    };
  };
  const std::vector<Case> cases = {
      {"one property", {"6"}, nullptr, "width and height are not given as decimal numbers"},
      {"not decimal", {"6", "6.0"}, nullptr, "width and height are not given as decimal numbers"},
      {"not 6 x 6", {"5", "6"}, nullptr, "a 5 x 6 board, not 6 x 6"},
      {"a cell short", {"6", "6"}, destroyChild("cell17"), "35 cell markers for 36 cells"},
      {"a cell over",
       {"6", "6"},
       [](GameObject* holder) { engine::GameObject::create("cell36", holder->transform()); },
       "its holder has more than 36 cells"},
      {"no 3piece", {"6", "6"}, destroyChild("3piece"), "no block template \"3piece\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* root = unblockTemplate().buildBare();
    // Cases without a change hold an empty function, which must not be called.
    if (c.change) c.change(unblockHolder(root));
    {
      // The inner block ends this capture before the harness, which has a log of its own, is made.
      testing_support::LogCapture log;
      unblockOn(root).import(ScriptableImportInfo{c.properties});
      EXPECT_TRUE(log.contains(std::string("UnblockPuzzle UnblockPuzzle: ") + c.error, engine::LogLevel::Error));
    }
    testing_support::PuzzleHarness h(root);
    // A script without answers: the refused board must not draw at all.
    testing_support::ScriptedRandomRange none;
    h.init(none.binding(), 6, 4, 8);
    EXPECT_TRUE(h.log().contains("no board is built", engine::LogLevel::Error));
    EXPECT_TRUE(h.puzzle<UnblockPuzzle>().tiles.empty());
    // Frames must also pass without harm on a puzzle that has no blocks.
    h.frames(2);
  }
}

TEST(UnblockPuzzle, ALevelOutsideTheTableIsLoggedAndLevelZeroPlayed) {
  UnblockFixture f;
  // Difficulty 9 in a range from 4 gives level 5, one past the last. The draw is still used, so
  // entry 7 of level 0 is played.
  f.init(9, 7);
  EXPECT_TRUE(f.h.log().contains("UnblockPuzzle UnblockPuzzle: no level 5 (difficulty 9); level 0 is played",
                                 engine::LogLevel::Error));
  EXPECT_EQ(f.puzzle.currentSet, (*UnblockLevels::builtIn())[0][7]);
  EXPECT_EQ(f.puzzle.tiles.size(), f.puzzle.currentSet.size() / 2);
}

TEST(UnblockPuzzle, WithoutTheLevelTableNothingIsBuiltOrDrawn) {
  // The table is read once in a process, so the empty root has to be in place before anything asks
  // for it.
  testing_support::TempDataRoot empty("quorvia-unblock-puzzle");
  UnblockFixture f;
  testing_support::ScriptedRandomRange none;
  f.h.init(none.binding(), 6, 4, 8);
  EXPECT_TRUE(f.h.log().contains("UnblockPuzzle UnblockPuzzle: no level table", engine::LogLevel::Error));
  EXPECT_TRUE(f.puzzle.tiles.empty());
  f.h.frames(2);
}

// The bounds the blocks of the hand-made board reach, and what a release there does.
TEST(UnblockPuzzle, APickedBlockReachesTheCellsUpToTheNearestBlocks) {
  struct Case {
    UnblockTileOf tile;
    int first;
    int last;
  };
  // C is three long, so its first cell can be 3 at most, and A on cell 0 stops it at 1. A goes
  // down to 12, where it covers 12 and 18, because D begins on 24. B rises to 11, below the end of
  // C on cell 5. F has D and E at its sides, so both its bounds are its own cell.
  for (const Case& c : std::vector<Case>{{kA, 0, 12}, {kC, 1, 3}, {kM, 12, 16}, {kB, 11, 29}, {kF, 31, 31}}) {
    UnblockFixture f;
    f.lay();
    f.h.down(f.block(c.tile));
    ASSERT_EQ(f.puzzle.activeTile, c.tile);
    // Ends the case before the optional points are read, should the pick have set none.
    ASSERT_TRUE(f.puzzle.boundingPoint1 && f.puzzle.boundingPoint2);
    expectNear(*f.puzzle.boundingPoint1, f.cell(c.first));
    expectNear(*f.puzzle.boundingPoint2, f.cell(c.last));
    // Three cells beyond the exit, in the direction of the exit: cell 12 is column 0, so the block
    // ends up in columns -3 and -2, wholly off the board.
    if (c.tile == kM) expectNear(f.puzzle.outsidePoint, f.cell(12) + (f.cell(12) - f.cell(15)));
  }
}

// Each script plays on the hand-made board; afterwards every block rests exactly on its cell and
// the occupancy is the union of the blocks.
TEST(UnblockPuzzle, ScriptedPlay) {
  // What differs from case to case: a script, the first cells it must end on, and two flags whose
  // defaults fit a drag that does not solve the board.
  struct Case {
    const char* what;
    std::function<void(UnblockFixture&)> play;
    std::vector<int> cells;  // first cells afterwards
    bool finished = false;
    bool sound = true;  // the drag sound was started
  };
  std::vector<int> cToTwo = kUnblockHandMadeCells;
  cToTwo[kC] = 2;
  std::vector<int> aToTwelve = kUnblockHandMadeCells;
  aToTwelve[kA] = 12;
  std::vector<int> bToEleven = kUnblockHandMadeCells;
  bToEleven[kB] = 11;
  std::vector<int> mToThirteen = kUnblockHandMadeCells;
  mToThirteen[kM] = 13;
  std::vector<int> mOut = kUnblockHandMadeCells;
  mOut[kM] = 12;
  // Makes a script step that lets the block go and waits until it rests. Scripts that look at the
  // moment in between call `up` themselves.
  const auto release = [](UnblockTileOf t) {
    return [t](UnblockFixture& f) {
      f.h.up(f.block(t));
      f.settle();
    };
  };
  // A share is a part of the way to the target cell: for C from 3 to 2, a share of 0.6 lies nearer
  // to 2 and one of 0.4 nearer to 3.
  const std::vector<Case> cases = {
      {"past half-way: the nearer cell",
       [&](UnblockFixture& f) {
         f.drag(kC, 2, 0.6f);
         release(kC)(f);
       },
       cToTwo},
      {"short of half-way: back home",
       [&](UnblockFixture& f) {
         f.drag(kC, 2, 0.4f);
         release(kC)(f);
       },
       kUnblockHandMadeCells},
      {"exactly half-way: the lower index",
       [&](UnblockFixture& f) {
         f.h.down(f.block(kC));
         const Vector3 half = (f.cell(2) + f.cell(3)) * 0.5f;
         // Placed directly, because ten small drags would add rounding and miss the exact middle.
         f.block(kC)->transform()->setPosition(half);
         // If the two distances differed by even one bit, the nearer cell would win and the tie
         // would go untested.
         ASSERT_EQ(Vector3::distance(half, f.cell(2)), Vector3::distance(half, f.cell(3)));
         release(kC)(f);
       },
       cToTwo},
      {"picked and let go unmoved: home",
       [&](UnblockFixture& f) {
         // Picking a block up makes no sound by itself; the sound comes with movement.
         f.h.down(f.block(kC));
         release(kC)(f);
       },
       kUnblockHandMadeCells, false, false},
      {"boxed in: no move, no sound",
       [&](UnblockFixture& f) {
         // Both bounds of F are cell 31, so a full cell's drag leaves it where it was.
         f.drag(kF, 32, 1.0f);
         expectNear(f.at(kF), f.cell(31));
         release(kF)(f);
       },
       kUnblockHandMadeCells, false, false},
      {"a finger across the axis: no move, no sound",
       [&](UnblockFixture& f) {
         // Cell 9 lies one row below cell 3, and C slides along its row, so no part of this
         // movement counts.
         f.drag(kC, 9, 1.0f);  // straight down the screen
         expectNear(f.at(kC), f.cell(3));
         release(kC)(f);
       },
       kUnblockHandMadeCells, false, false},
      {"vertical from row 0 to its lower bound",
       [&](UnblockFixture& f) {
         // 1.3 times the two rows from 0 to 12 would be 2.6 rows; the bound holds the block at 2.
         f.drag(kA, 12, 1.3f);  // stops on the bound
         expectNear(f.at(kA), f.cell(12));
         release(kA)(f);
       },
       aToTwelve},
      {"vertical ending on row 5 up to its upper bound",
       [&](UnblockFixture& f) {
         // Three rows up, from 29 to 11. The block's end starts on row 5, the last one, so its
         // reach is tested at the board's edge.
         f.drag(kB, 11, 1.0f);
         release(kB)(f);
       },
       bToEleven},
      {"the main block one cell short of the exit settles",
       [&](UnblockFixture& f) {
         f.drag(kM, 13, 1.0f);
         release(kM)(f);
       },
       mToThirteen},
      {"the main block let go on the exit glides out",
       [&](UnblockFixture& f) {
         // 0.9 of the two cells from 14 to 12 leaves the block 0.2 of a cell short. The exit is
         // the nearest cell, which is enough to win, and the glide starts from there without
         // settling first.
         f.drag(kM, 12, 0.9f);
         const Vector3 from = f.at(kM);
         f.h.up(f.block(kM));
         EXPECT_TRUE(f.puzzle.finishAnimation);
         EXPECT_FALSE(f.puzzle.snappingPoint);
         const Vector3 to = f.cell(12) + (f.cell(12) - f.cell(15));
         expectNear(f.puzzle.outsidePoint, to);
         f.h.frames(20);
         // Straight from the release point, at the exit speed.
         const Vector3 now = f.at(kM);
         // 20 frames at 60 a second are a third of a second, so the way covered is a third of the
         // speed.
         EXPECT_NEAR(Vector3::distance(from, now), 20.0f / 60.0f * UnblockPuzzle::EXIT_ANIMATION_SPEED, 1e-4f);
         // The two parts add up to the whole way only if the block is on the straight line between
         // its ends.
         EXPECT_NEAR(Vector3::distance(from, now) + Vector3::distance(now, to), Vector3::distance(from, to), 1e-5f);
         // The puzzle counts as finished when the block is out, not when it is let go.
         EXPECT_FALSE(f.puzzle.finished);
         f.settle();
         EXPECT_FALSE(f.block(kM)->activeSelf());
         EXPECT_EQ(f.h.solvedCount(), 1);
       },
       mOut, true},
      {"an interrupt while holding: home at once",
       [&](UnblockFixture& f) {
         f.drag(kC, 2, 0.6f);
         // The block is already past half-way to cell 2. An interrupt still sends it home to 3,
         // unlike a release, which would take the nearer cell.
         f.h.interrupt();
         expectNear(f.at(kC), f.cell(3), kUnblockExact);
         EXPECT_EQ(f.puzzle.activeTile, -1);
       },
       kUnblockHandMadeCells},
      {"an interrupt while settling: onto the new cell at once",
       [&](UnblockFixture& f) {
         f.drag(kC, 2, 0.6f);
         f.h.up(f.block(kC));
         f.h.frames(2);
         // A touch begun meanwhile picks nothing, and is interrupted.
         f.h.down(f.block(kE));
         f.h.interrupt();
         // After the release the new cell is settled, so the interrupt skips the rest of the way
         // to 2 and does not undo the move.
         expectNear(f.at(kC), f.cell(2), kUnblockExact);
         EXPECT_EQ(f.puzzle.activeTile, -1);
         EXPECT_FALSE(f.puzzle.snappingPoint);
       },
       cToTwo},
      {"an interrupt during the exit glide: back on the exit, the glide goes on",
       [&](UnblockFixture& f) {
         f.drag(kM, 12, 1.0f);
         f.h.up(f.block(kM));
         f.h.frames(10);
         f.h.down(f.block(kE));
         f.h.interrupt();
         // The interrupt puts the block back on its cell, 12, but does not call off the win: the
         // glide starts over from there and still finishes the puzzle.
         expectNear(f.at(kM), f.cell(12), kUnblockExact);
         EXPECT_TRUE(f.puzzle.finishAnimation);
         f.settle();
       },
       mOut, true},
      {"a tap on another block while one settles: the release is the settling block's",
       [&](UnblockFixture& f) {
         f.drag(kC, 2, 0.7f);
         f.h.up(f.block(kC));
         f.h.frames(1);
         f.h.down(f.block(kE));
         // While C settles, a touch on E must not take over as the active block. The release that
         // follows is handled for C and must leave its target, cell 2, as it was.
         EXPECT_EQ(f.puzzle.activeTile, kC);
         f.h.up(f.block(kE));
         EXPECT_EQ(f.puzzle.activeTile, kC);
         expectNear(*f.puzzle.snappingPoint, f.cell(2), kUnblockExact);
         f.settle();
       },
       cToTwo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnblockFixture f;
    f.lay();
    c.play(f);
    // The cells, the occupancy and the positions are three records of one board. They are checked
    // one by one because a fault could leave any of them behind.
    EXPECT_EQ(f.indexes(), c.cells);
    EXPECT_EQ(f.puzzle.finished, c.finished);
    // The main block that left stays the active one: the puzzle gets no more events.
    if (!c.finished) {
      EXPECT_EQ(f.puzzle.activeTile, -1);
    }
    EXPECT_FALSE(f.puzzle.boundingPoint1 || f.puzzle.boundingPoint2 || f.puzzle.snappingPoint);
    EXPECT_EQ(f.puzzle.board.occupancy, unblockUnion(f.puzzle));
    for (std::size_t t = 0; t < f.puzzle.tiles.size(); ++t) {
      // The main block has left the board, so it no longer stands on the cell its index names.
      if (c.finished && static_cast<int>(t) == kM) continue;
      SCOPED_TRACE(t);
      expectNear(f.at(static_cast<int>(t)), f.cell(f.index(static_cast<int>(t))), kUnblockExact);
    }
    EXPECT_EQ(!f.h.sounds().empty(), c.sound);
    for (const std::string& sound : f.h.sounds()) EXPECT_EQ(sound, f.dragClipName());
  }
}

// On the screen a finger moving towards a cell slides the block towards it, each way along both
// axes.
TEST(UnblockPuzzle, AFingerMovingTowardsACellOnTheScreenSlidesTheBlockThere) {
  struct Case {
    UnblockTileOf tile;
    int from;
    int to;
  };
  // One block along a row and one down a column, which covers both axes of the finger.
  for (const Case& c : std::vector<Case>{{kC, 3, 2}, {kA, 0, 6}}) {
    UnblockFixture f;
    f.lay();
    f.h.down(f.block(c.tile));
    // There and then back, with the block still held: the second drag starts where the first one
    // left it.
    for (const auto& [a, b] : {std::pair{c.from, c.to}, std::pair{c.to, c.from}}) {
      const Vector3 sa = f.h.camera().worldToScreenPoint(f.cell(a));
      const Vector3 sb = f.h.camera().worldToScreenPoint(f.cell(b));
      // A finger's movement is given in parts of the screen's width and height, so the pixel
      // distances are divided by them.
      const Vector2 towards((sb.x - sa.x) / static_cast<float>(engine::Device::screenWidth()),
                            (sb.y - sa.y) / static_cast<float>(engine::Device::screenHeight()));
      const float before = Vector3::distance(f.at(c.tile), f.cell(b));
      f.h.drag(towards, 1);
      // The margin asks for a real approach; a block standing still with a little rounding would
      // not pass.
      EXPECT_LT(Vector3::distance(f.at(c.tile), f.cell(b)), before - 0.001f) << a << " -> " << b;
    }
  }
}

// The zero vector is a place like any other: a block on a cell at the world's origin settles.
TEST(UnblockPuzzle, ABlockSettlesOntoACellAtTheWorldsOrigin) {
  GameObject* tree = buildImported(unblockTemplate());
  UnblockFixture f(tree);
  // Shifts the whole tree so that cell 3 comes to the origin. Sums of floats may miss it by a
  // little, so the marker is then placed by itself.
  tree->transform()->setPosition(tree->transform()->position() - unblockOn(tree).cellCentre(3));
  // Cell 3's marker exactly on the origin.
  engine::Transform* marker = f.puzzle.empties[3]->transform();
  // Without a parent its world position is exactly what is set, with no transform in between to
  // round it.
  marker->setParent(nullptr);
  marker->setPosition(Vector3::zero);
  f.lay();
  ASSERT_EQ(f.cell(3), Vector3::zero);
  // Short of half-way, so the block must settle back onto cell 3, the origin.
  f.drag(kC, 2, 0.3f);
  f.h.up(f.block(kC));
  f.settle();
  EXPECT_EQ(f.puzzle.activeTile, -1);
  // Compared exactly and not within a tolerance: the marker's position is zero to the last bit.
  EXPECT_EQ(f.at(kC), Vector3::zero);
  // The marker was taken out of the tree and has to be removed on its own.
  engine::destroyImmediate(marker->gameObject());
}

TEST(UnblockPuzzle, AResetBringsBackTheDrawnBoardUnlessFinished) {
  struct Case {
    const char* what;
    std::function<void(UnblockFixture&)> into;
  };
  // One script for each state the puzzle can be in when the reset comes: at rest, held, settling
  // and gliding out.
  const std::vector<Case> cases = {
      {"idle after a move",
       [](UnblockFixture& f) {
         f.drag(kC, 2, 1.0f);
         f.h.up(f.block(kC));
         f.settle();
       }},
      {"holding", [](UnblockFixture& f) { f.drag(kC, 2, 0.6f); }},
      {"settling",
       [](UnblockFixture& f) {
         f.drag(kC, 2, 0.6f);
         f.h.up(f.block(kC));
       }},
      {"exiting",
       [](UnblockFixture& f) {
         f.drag(kM, 12, 1.0f);
         f.h.up(f.block(kM));
         f.h.frames(5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnblockFixture f;
    f.lay();
    c.into(f);
    // The objects from before the reset, kept to show that the blocks are built anew and not moved
    // back.
    const std::vector<GameObject*> before{f.block(kA), f.block(kC), f.block(kM)};
    f.puzzle.reset();
    f.h.frames(1);
    EXPECT_EQ(f.indexes(), kUnblockHandMadeCells);
    EXPECT_EQ(f.puzzle.activeTile, -1);
    EXPECT_FALSE(f.puzzle.snappingPoint || f.puzzle.boundingPoint1 || f.puzzle.finishAnimation);
    EXPECT_EQ(f.puzzle.board.occupancy, unblockUnion(f.puzzle));
    for (int t = 0; t < static_cast<int>(f.puzzle.tiles.size()); ++t) expectNear(f.at(t), f.cell(f.index(t)), kUnblockExact);
    // In the last case the main block was on its way out when the reset came; the new one must be
    // showing.
    EXPECT_TRUE(f.block(kM)->activeSelf());
    EXPECT_NE(f.block(kC), before[1]);
    // Blocks left over from the old board would make this more than 9.
    EXPECT_EQ(f.puzzle.transform()->childCount(), 2 + 7);  // the holder, the plate and the blocks
  }

  UnblockFixture f;
  f.lay();
  f.puzzle.DEBUG_Solve();
  f.puzzle.reset();
  f.h.frames(1);
  // A reset after the puzzle is solved must not add a second set of blocks beside the first.
  EXPECT_EQ(f.puzzle.transform()->childCount(), 2 + 7);
  EXPECT_EQ(f.indexes(), kUnblockHandMadeCells);
}

TEST(UnblockPuzzle, EachThemeHasItsDragSound) {
  UnblockFixture f;
  const RoomAudioLib& lib = f.h.audioLib();
  const std::vector<std::pair<const char*, const CorvelAudioClipRef*>> themes = {
      {"DetectiveOffice", &lib.unblockCars}, {"WesternSaloon", &lib.unblockCars},   {"Garage", &lib.unblockCars},
      {"Hospital", &lib.unblockCars},        {"Kitchen", &lib.unblockCars},         {"EgyptianTemple", &lib.unblockStones},
      {"PirateShip", &lib.unblockShips},     {"Spaceship", &lib.unblockSpaceship}, {"Castle", &lib.unblockCastle},
      {"WitchHouse", &lib.unblockStones},    {"", &lib.unblockStones},
  };
  for (const auto& [theme, clip] : themes) {
    EXPECT_EQ(UnblockPuzzle::dragClip(lib, theme), *clip) << theme;
    // Two references that are both unset would be equal, so the check before this one could pass
    // without any clip.
    EXPECT_NE(*clip, nullptr) << theme;
  }
  // Played in 2D, once while it still plays.
  f.lay();
  // Set before the drag, since the sound is started by the block's movement.
  f.h.room().scriptableUpdateInfo.roomName = "WitchHouse";
  f.drag(kC, 2, 0.5f);
  ASSERT_FALSE(f.h.sounds().empty());
  for (const std::string& sound : f.h.sounds()) EXPECT_EQ(sound, "unblockStones");
}

// The walker's adapter, played through the room's touch delivery, finishes drawn boards.
TEST(UnblockPuzzle, TheWalkersMovesFinishTheBoard) {
  for (int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    UnblockFixture f;
    testing_support::RecordingRandomRange random(seed);
    // Seeds 1 to 3 go with difficulties 5 to 7, which are levels 1 to 3.
    f.h.init(random.binding(), 4 + seed, 4, 8);
    int drags = 0;
    // The limit ends the loop if the adapter stops giving useful moves; the check on `solved` then
    // fails.
    for (int step = 0; step < 400 && !f.h.solved(); ++step) {
      const std::optional<PuzzleMove> move = unblockPuzzleMove(f.puzzle);
      // No move to make at this moment, so one frame passes and the adapter is asked again.
      if (!move || !move->target) {
        f.h.frames(1);
        continue;
      }
      f.h.down(move->target);
      ASSERT_GE(f.puzzle.activeTile, 0) << "the touch missed its block";
      // The move gives the whole way of the finger, spread here over ten frames.
      f.h.drag(move->dragRel * 0.1f, 10);
      f.h.up(move->target);
      ++drags;
    }
    EXPECT_TRUE(f.h.solved());
    // `currentSet` is still the layout as drawn, so this board starts where the walker started.
    UnblockBoard board = *UnblockBoard::fromLayout(f.puzzle.currentSet);
    // Each drag has to be one move of a shortest solution. A drag that fell short or went astray
    // would need another and raise the count.
    EXPECT_EQ(drags, static_cast<int>(board.solve()->size()));
  }
}

TEST(UnblockPuzzle, DragBetweenWorldPointsMovesAnObjectUnderAnotherParent) {
  GameObject* parent = GameObject::create("turned");
  parent->transform()->setPosition({1, 2, 3});
  // With the parent turned and moved, mixing up local and world coordinates would put the object
  // somewhere else.
  parent->transform()->setRotation(engine::Quaternion::angleAxis(90.0f, Vector3::up));
  GameObject* object = GameObject::create("moved", parent->transform());
  object->transform()->setPosition({0, 0, 0});
  // The last argument is a movement added to the object's place, not a place to go to. From 0, the
  // part along the line is 0.5, and the 0.5 upwards is dropped.
  ScriptableOperations::dragBetweenPoints(object, Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0.5f, 0.5f, 0));
  expectNear(object->transform()->position(), Vector3(0.5f, 0, 0));
  // 0.5 + 3 would pass the end of the line, so the object stops on it, at 1.
  ScriptableOperations::dragBetweenPoints(object, Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(3, 0, 0));
  expectNear(object->transform()->position(), Vector3(1, 0, 0));
  // At right angles to the line, so nothing of it counts and the object stays on the end, at 1.
  ScriptableOperations::dragBetweenPoints(object, Vector3(-1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1));
  expectNear(object->transform()->position(), Vector3(1, 0, 0));
  engine::destroyImmediate(parent);
}
