#pragma once
// The tetromino packing puzzle in the room: a board of cells, partly pre-filled, and beside it
// the pieces on their holders, each already turned the right way; solved when every cell is
// covered. The pieces, the difficulty table and the level generator are TetrominoBoard's; this
// file holds the puzzle's record, its authoring step (binding the scene parts) and its set-up,
// which lays a generated level out: fillers on their cells, the pieces small on the holders, in
// their turns. The play (tetromino_play.cpp): a touch picks a piece, the next frame lifts it to
// full size above the board and it follows the finger; let go near a cell where it fits (or on
// one of the next nearest cells) it is placed, else it flies back to its holder. Solved when
// every cell is covered. The covered cells are `boardStates`; the play moves objects, tweens and
// colliders.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "puzzles/place/tetromino_board.h"
#include "room/room_content.h"

// The active piece: just touched and not lifted yet, or lifted and following the finger.
enum class TetrisState { Rotate = 0, Move = 1 };

class Tetris : public SegScriptable {
 public:
  static constexpr int HOLDER_COUNT = 10;  // the most holders a scene provides
  static constexpr float TETROMINO_SIDE_SCALE = 0.4f;  // a piece's scale on its holder
  // World units: between a dragged piece's anchor and a cell centre that takes it; a lifted
  // piece's height above the element holder, along the world's forward axis.
  static constexpr float SNAPPING_DISTANCE = 0.05f;
  static constexpr float TETROMINO_LIFT_DISTANCE = 0.04f;
  // Seconds: a piece growing or shrinking; its flight back to its holder.
  static constexpr float SCALE_SECONDS = 0.15f;
  static constexpr float HOME_SECONDS = 0.35f;
  // The cells after the nearest that a drop tries when the nearest does not take the piece.
  static constexpr std::size_t DROP_CELLS_TRIED = 5;

  int width = 0;
  int height = 0;
  engine::Ref<engine::GameObject> elementHolder;                // the holders, cells and piece group
  std::vector<engine::Ref<engine::GameObject>> holders;         // by the number ending their names
  std::vector<engine::Ref<engine::GameObject>> empties;         // cell markers in cell-index order
  std::vector<engine::Ref<engine::GameObject>> sortedEmpties;   // re-sorted by distance in play
  std::vector<engine::Ref<engine::GameObject>> rawTetrominoes;  // piece templates in kind order
  engine::Ref<engine::GameObject> rawTetroEmpty;                // the filler template
  // Set up by `init`, not scene data.
  std::array<Tetromino, TetrominoBoard::TETRO_VARIANTS_COUNT> baseTetrominoes{};
  std::optional<std::vector<int>> tetrominoSet;  // the level; none until the generator yields
  std::vector<Tetromino> tetrominoes;            // the pieces in play, in level order
  std::vector<bool> boardStates;                 // covered cells
  bool piecesShown = false;
  // The play's.
  Tetromino* activePiece = nullptr;  // one of `tetrominoes`, or none
  engine::Ref<engine::GameObject> activeEmpty;  // the dragged piece's target cell marker, or none
  TetrisState state = TetrisState::Rotate;
  // The distances of `sortedEmpties` from the dragged piece's anchor, as last sorted.
  std::vector<float> sortedDistances;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("width", width);
    v("height", height);
    v("elementHolder", elementHolder);
    v("holders", holders);
    v("empties", empties);
    v("rawTetrominoes", rawTetrominoes);
    v("rawTetroEmpty", rawTetroEmpty);
  }

  // Binds the holders, the cell markers and the piece templates below the first child, and gives
  // each template its touch target and its box collider; refuses, with an error, a board too small
  // for the accepted difficulties or a piece group other than seven pieces and a filler.
  void import(const ScriptableImportInfo& info) override;
  // Builds the pieces, calls the generator until it yields a level, and lays the level out. A
  // board that cannot hold the difficulty's level is refused with an error before any draw; a
  // generator that has not yielded after TetrominoBoard::MAX_CALLS calls gives up with an error.
  void init(ScriptableInitInfo& info) override;
  // TouchDown picks, TouchUp drops, TouchInterrupt sends the piece home; the frame step shows and
  // hides the pieces, steps their tweens, lifts and drags the piece in hand and tests the win.
  void update(ScriptableUpdateInfo& info) override;
  void reset() override {}  // the puzzle is never offered a reset
  void DEBUG_Solve() override { finished = true; }

  // Every piece not on the board back on its holder, small and hidden.
  void hidePieces();
  // The active piece fits with its anchor on `activeEmpty`; its cells into its `placeIndexes`.
  bool checkIfCanPlacePiece();

 private:
  // What keeps the scene parts from holding a level of `pieces` pieces (empty when nothing does).
  std::string setUpProblem(int pieces) const;
  void logProblem(const std::string& problem) const;
  void touchDown(const ScriptableUpdateInfo& info);
  void touchInterrupt();
  void touchUp(const ScriptableUpdateInfo& info);
  void frame(const ScriptableUpdateInfo& info);
  void placePiece(Tetromino& piece);
  void returnToHolder(Tetromino& piece);
  void liftPiece(Tetromino& piece);
  void setCells(const Tetromino& piece, bool covered);
  void setBoxCollider(const Tetromino& piece, bool enabled);
  // `sortedEmpties` by distance from `anchor`, nearest first, with `sortedDistances`.
  void sortByDistance(const engine::Vector3& anchor);

  std::vector<std::pair<float, std::size_t>> sortKeys;  // the sort's scratch
  std::vector<engine::Ref<engine::GameObject>> sortScratch;
};
ENGINE_DECLARE_COMPONENT(Tetris)
