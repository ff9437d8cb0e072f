#pragma once
// The tetromino packing puzzle in the room: a board of cells, partly pre-filled, and beside it
// the pieces on their holders, each already turned the right way; solved when every cell is
// covered. The pieces, the difficulty table and the level generator are TetrominoBoard's; this
// file holds the puzzle's record, its authoring step (binding the scene parts) and its set-up,
// which lays a generated level out: fillers on their cells, the pieces small on the holders, in
// their turns. The fields the set-up leaves alone are the play's (picking, dragging and placing
// pieces, and the win when every cell is covered).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "puzzles/place/tetromino_board.h"
#include "room/room_content.h"

// The active piece: just touched and not lifted yet, or lifted and following the finger.
enum class TetrisState { Rotate = 0, Move = 1 };

class Tetris : public SegScriptable {
 public:
  static constexpr int HOLDER_COUNT = 10;  // the most holders a scene provides
  static constexpr float TETROMINO_SIDE_SCALE = 0.4f;  // a piece's scale on its holder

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
  // Touches and frames wait for the tetromino play; until then the pieces stay on their holders.
  void update(ScriptableUpdateInfo&) override {}
  void reset() override {}  // the puzzle is never offered a reset
  // Comes with the play, which owns the win.
  void DEBUG_Solve() override {}

 private:
  // What keeps the scene parts from holding a level of `pieces` pieces (empty when nothing does).
  std::string setUpProblem(int pieces) const;
  void logProblem(const std::string& problem) const;
};
ENGINE_DECLARE_COMPONENT(Tetris)
