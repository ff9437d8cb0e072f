// The tetromino puzzle's play through the room's touch delivery: picking, lifting and dragging a
// piece, dropping it on a cell, the next nearest cells and its holder, the pieces shown and hidden
// with the camera, the win, and the interrupted and re-grabbed pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/scene/templates.h"
#include "framework/touch/ex_touch.h"
#include "framework/tween/corvel_tween.h"
#include "puzzles/place/tetromino.h"
#include "tests/support/expect_near.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The level of seed 1 at difficulty 4 on the 6 x 6 board: five pieces, then the fillers.
struct Play {
  testing_support::PuzzleHarness h{engine::instantiate(engine::Templates::load("Puzzles/Tetromino"))};
  Tetris& puzzle = h.puzzle<Tetris>();
  std::vector<int> packing;  // each piece's anchor cell

  explicit Play(int seed = 1, int difficulty = 4) {
    testing_support::RecordingRandomRange source(seed);
    h.init(source.binding(), difficulty, 4, 8);
    packing = *TetrominoBoard::solve(*puzzle.tetrominoSet, puzzle.width, puzzle.height);
  }
  Tetromino& piece(std::size_t i) { return puzzle.tetrominoes[i]; }
  GameObject* cell(int c) { return puzzle.empties[static_cast<std::size_t>(c)]; }
  Vector3 anchor(std::size_t i) { return piece(i).gameObject->transform()->getChild(0)->position(); }
  bool box(std::size_t i) { return piece(i).gameObject->getComponent<engine::BoxCollider>()->enabled(); }
  int covered() const { return static_cast<int>(std::count(puzzle.boardStates.begin(), puzzle.boardStates.end(), true)); }
  // Picked, lifted in the next frame, held over `target` for a frame and let go there.
  void dragTo(std::size_t i, GameObject* target) {
    h.down(piece(i).gameObject);
    h.frames(1);
    h.move(target);
    h.frames(1);
    h.up(target);
  }
  void place(std::size_t i) { dragTo(i, cell(packing[i])); }
  bool coversItsCells(std::size_t i) {
    for (int c : piece(i).placeIndexes) {
      if (!puzzle.boardStates[static_cast<std::size_t>(c)]) return false;
    }
    return true;
  }
};

}  // namespace

// A touch picks the piece and plays the pick sound; the next frame lifts it (full size over 0.15 s,
// 0.04 above the element holder along forward, its box off), and a drop within 0.05 of a cell
// centre where it fits puts its anchor child exactly on that centre and covers its cells.
TEST(TetrisPlay, APieceIsPickedLiftedAndPlacedOnTheCellUnderItsAnchor) {
  Play p;
  const int before = p.covered();
  p.h.down(p.piece(0).gameObject);
  EXPECT_EQ(p.puzzle.activePiece, &p.piece(0));
  EXPECT_EQ(p.puzzle.state, TetrisState::Rotate);
  EXPECT_EQ(p.h.sounds(), std::vector<std::string>{"puzzleSegmentRise"});
  p.h.frames(1);
  EXPECT_EQ(p.puzzle.state, TetrisState::Move);
  EXPECT_FALSE(p.box(0));
  ASSERT_TRUE(p.piece(0).scaTween);
  EXPECT_NEAR(p.piece(0).gameObject->transform()->position().z,
              p.puzzle.elementHolder->transform()->position().z + Tetris::TETROMINO_LIFT_DISTANCE, 1e-5f);
  p.h.seconds(0.2f);
  EXPECT_FALSE(p.piece(0).scaTween);
  testing_support::expectNear(p.piece(0).gameObject->transform()->localScale(), Vector3::one);

  GameObject* target = p.cell(p.packing[0]);
  p.h.move(target);
  p.h.frames(1);
  EXPECT_EQ(p.puzzle.activeEmpty.get(), target);
  EXPECT_EQ(p.puzzle.sortedEmpties.front().get(), target);
  p.h.up(target);
  EXPECT_TRUE(p.piece(0).assigned);
  EXPECT_EQ(p.anchor(0), target->transform()->position());
  EXPECT_EQ(p.piece(0).gameObject->transform()->localScale(), Vector3::one);
  EXPECT_EQ(p.covered(), before + 4);
  EXPECT_TRUE(p.coversItsCells(0));
  EXPECT_EQ(p.puzzle.activePiece, nullptr);
  EXPECT_EQ(p.puzzle.activeEmpty, nullptr);
  EXPECT_EQ(p.h.sounds().size(), 2u);
  EXPECT_FALSE(p.box(0));  // a lifted piece keeps its box off
}

// Let go over a cell where it does not fit, the piece goes to the first of the next nearest cells
// (in the last frame's order) where it does.
TEST(TetrisPlay, AMisfitIsPlacedOnTheNextNearestCellThatTakesIt) {
  Play p;
  // A cell where piece 0 does not fit while the second nearest to its anchor held there does.
  std::optional<int> misfit;
  p.h.down(p.piece(0).gameObject);
  p.h.frames(1);
  GameObject* second = nullptr;
  for (int c = 0; c < 36 && !misfit; ++c) {
    p.h.move(p.cell(c));
    p.h.frames(1);
    if (p.puzzle.activeEmpty.get() != p.cell(c)) continue;
    const bool fitsHere = p.puzzle.checkIfCanPlacePiece();
    p.puzzle.activeEmpty = p.puzzle.sortedEmpties[1];
    const bool fitsNext = p.puzzle.checkIfCanPlacePiece();
    p.puzzle.activeEmpty = p.cell(c);
    if (!fitsHere && fitsNext) {
      misfit = c;
      second = p.puzzle.sortedEmpties[1];
    }
  }
  ASSERT_TRUE(misfit);
  p.h.up(p.cell(*misfit));
  EXPECT_TRUE(p.piece(0).assigned);
  EXPECT_EQ(p.anchor(0), second->transform()->position());
  EXPECT_TRUE(p.coversItsCells(0));
}

// A drop farther than 0.05 from every cell centre sends the piece home: scale 0.4 after 0.15 s, on
// its holder after 0.35 s, its box still off.
TEST(TetrisPlay, ADropAwayFromTheBoardFliesHome) {
  Play p;
  const int before = p.covered();
  p.dragTo(0, p.puzzle.holders[6]);
  EXPECT_FALSE(p.piece(0).assigned);
  EXPECT_EQ(p.covered(), before);
  ASSERT_TRUE(p.piece(0).posTween && p.piece(0).scaTween);
  p.h.frames(9);
  EXPECT_FALSE(p.piece(0).scaTween);
  EXPECT_EQ(p.piece(0).gameObject->transform()->localScale(), Vector3::one * Tetris::TETROMINO_SIDE_SCALE);
  EXPECT_TRUE(p.piece(0).posTween);
  p.h.frames(12);
  EXPECT_FALSE(p.piece(0).posTween);
  EXPECT_EQ(p.piece(0).gameObject->transform()->localPosition(), Vector3::zero);
  EXPECT_FALSE(p.box(0));
}

// Lifting a placed piece frees its cells in that frame (it stays assigned until dropped); dropped
// back where it fits, they are covered again. A press and release within one frame on a placed
// piece sends it home with its cells free and its box on; on a holder piece it just goes home.
TEST(TetrisPlay, APlacedPieceIsLiftedOrTappedOffTheBoard) {
  Play p;
  p.place(1);
  const int placed = p.covered();
  p.h.down(p.piece(1).gameObject);
  EXPECT_EQ(p.covered(), placed);
  p.h.frames(1);
  EXPECT_EQ(p.covered(), placed - 4);
  EXPECT_TRUE(p.piece(1).assigned);
  p.h.move(p.cell(p.packing[1]));
  p.h.frames(1);
  p.h.up(p.cell(p.packing[1]));
  EXPECT_EQ(p.covered(), placed);
  EXPECT_TRUE(p.piece(1).assigned);

  p.h.down(p.piece(1).gameObject);
  p.h.up(p.piece(1).gameObject);
  EXPECT_EQ(p.covered(), placed - 4);
  EXPECT_FALSE(p.piece(1).assigned);
  EXPECT_TRUE(p.box(1));
  p.h.seconds(0.4f);
  EXPECT_EQ(p.piece(1).gameObject->transform()->localPosition(), Vector3::zero);
  EXPECT_EQ(p.piece(1).gameObject->transform()->localScale(), Vector3::one * Tetris::TETROMINO_SIDE_SCALE);

  p.h.down(p.piece(2).gameObject);
  p.h.up(p.piece(2).gameObject);
  EXPECT_FALSE(p.piece(2).assigned);
  EXPECT_TRUE(p.box(2));
  EXPECT_EQ(p.covered(), placed - 4);
}

// The first hit the puzzle object itself with a second hit: the piece is the collider second
// nearest the camera.
TEST(TetrisPlay, AHitOnThePuzzleItselfPicksTheNextColliderOut) {
  Play p;
  auto* own = p.puzzle.gameObject()->addComponent<engine::BoxCollider>();
  auto* nearer = p.piece(0).gameObject->getComponent<engine::BoxCollider>();
  auto* farther = p.piece(1).gameObject->getComponent<engine::BoxCollider>();
  const Vector3 eye = p.h.camera().transform()->position();
  if (Vector3::distance(nearer->transform()->position(), eye) > Vector3::distance(farther->transform()->position(), eye)) {
    std::swap(nearer, farther);
  }
  ScriptableUpdateInfo info;
  info.e = ScriptableEvent::TouchDown;
  info.camera = &p.h.camera();
  info.hits.resize(3);
  info.hits[0].collider = own;
  info.hits[1].collider = farther;
  info.hits[2].collider = nearer;
  p.puzzle.update(info);
  ASSERT_NE(p.puzzle.activePiece, nullptr);
  EXPECT_EQ(p.puzzle.activePiece->gameObject.get(), nearer->gameObject());
  info.hits.resize(1);
  p.puzzle.update(info);
  EXPECT_EQ(p.puzzle.activePiece, nullptr);  // the puzzle itself is no piece
}

// Zooming out hides the pieces on holders, those on the board stay; with an item missing zooming
// in shows nothing; in focus with every item there shows them all.
TEST(TetrisPlay, PiecesOnHoldersShowOnlyInFocusWithNothingMissing) {
  Play p;
  p.place(0);
  p.h.setFocus(false);
  p.h.frames(1);
  EXPECT_FALSE(p.puzzle.piecesShown);
  EXPECT_TRUE(p.piece(0).gameObject->activeSelf());
  for (std::size_t i = 1; i < p.puzzle.tetrominoes.size(); ++i) EXPECT_FALSE(p.piece(i).gameObject->activeSelf()) << i;
  p.puzzle.missingItems.emplace_back();
  p.h.setFocus(true);
  p.h.frames(1);
  EXPECT_FALSE(p.puzzle.piecesShown);
  EXPECT_FALSE(p.piece(1).gameObject->activeSelf());
  p.puzzle.missingItems.clear();
  p.h.frames(1);
  EXPECT_TRUE(p.puzzle.piecesShown);
  for (std::size_t i = 0; i < p.puzzle.tetrominoes.size(); ++i) EXPECT_TRUE(p.piece(i).gameObject->activeSelf()) << i;
}

// The puzzle finishes in the frame after the drop that covers the last cell, not before.
TEST(TetrisPlay, TheLastCellCoveredFinishesThePuzzle) {
  Play p;
  const std::size_t last = p.puzzle.tetrominoes.size() - 1;
  for (std::size_t i = 0; i < last; ++i) p.place(i);
  p.h.frames(2);
  EXPECT_FALSE(p.puzzle.finished);
  p.place(last);
  EXPECT_EQ(p.covered(), 36);
  EXPECT_FALSE(p.h.solved());
  p.h.frames(1);
  EXPECT_TRUE(p.puzzle.finished);
  EXPECT_EQ(p.h.solvedCount(), 1);
}

// An interrupt before the lift sends a placed piece home, hidden, and frees its cells: the puzzle
// can still be finished with every piece.
TEST(TetrisPlay, AnInterruptedPlacedPieceFreesItsCells) {
  Play p;
  p.place(0);
  const int placed = p.covered();
  p.h.down(p.piece(0).gameObject);
  p.h.interrupt();
  EXPECT_EQ(p.covered(), placed - 4);
  EXPECT_FALSE(p.piece(0).assigned);
  EXPECT_FALSE(p.piece(0).gameObject->activeSelf());
  EXPECT_EQ(p.piece(0).gameObject->transform()->localPosition(), Vector3::zero);
  EXPECT_EQ(p.puzzle.activePiece, nullptr);
  p.h.frames(1);
  for (std::size_t i = 0; i < p.puzzle.tetrominoes.size(); ++i) p.place(i);
  p.h.frames(1);
  EXPECT_TRUE(p.h.solved());
}

// A piece grabbed again during its flight home and placed stays on its cells: the flight is
// dropped with the lift. A frame without a camera drags nothing.
TEST(TetrisPlay, ARegrabbedPieceStaysWhereItIsPlaced) {
  Play p;
  p.dragTo(0, p.puzzle.holders[6]);
  p.h.frames(5);
  ASSERT_TRUE(p.piece(0).posTween);
  p.place(0);
  ASSERT_TRUE(p.piece(0).assigned);
  const Vector3 at = p.anchor(0);
  p.h.frames(3);
  EXPECT_EQ(p.anchor(0), at);
  EXPECT_EQ(at, p.cell(p.packing[0])->transform()->position());

  p.h.down(p.piece(1).gameObject);
  p.h.frames(1);
  const Vector3 lifted = p.piece(1).gameObject->transform()->position();
  ScriptableUpdateInfo info;
  info.e = ScriptableEvent::Update;
  info.input = std::make_shared<ExTouch>();
  p.puzzle.update(info);
  EXPECT_EQ(p.piece(1).gameObject->transform()->position(), lifted);
  EXPECT_EQ(p.puzzle.activeEmpty, nullptr);
}
