#pragma once
// The block-sliding puzzle as the room hosts it: a 6 x 6 board of cell markers with a main block
// and other blocks two or three cells long, each lying along a row or a column. The player drags
// a block along its own axis between the nearest blocks in its way; let go, it settles onto the
// nearest cell. When the main block is let go on the exit cell (the first cell of row 2) it glides
// out of the board and the puzzle is finished. The board's occupancy and moves are UnblockBoard's;
// this glue turns the finger's movement into block positions and keeps the block objects and the
// board in step. The layout is one draw from the built-in table, so both players get one board.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vector3.h"
#include "framework/audio/corvel_audio.h"
#include "puzzles/place/unblock_board.h"
#include "room/room_content.h"

class UnblockPuzzle : public SegScriptable {
 public:
  // World units a second: a released block settling onto its cell, the main block leaving.
  static constexpr float SNAPPING_SPEED = 0.5f;
  static constexpr float EXIT_ANIMATION_SPEED = 0.25f;
  // The finger's movement on screen, as a fraction of the screen, to the drag on the board.
  static constexpr float DRAG_SCALE = 0.75f;
  static constexpr float DRAG_UP_SCALE = 0.77f;
  // How close a moving block counts as arrived.
  static constexpr float ARRIVED = 0.001f;
  // A finger moving straight across a block's axis still reads a few 1e-8 along it: below this
  // the movement counts as across, and the drag sound stops.
  static constexpr float ALONG_AXIS = 1e-5f;
  // Where the nearest-cell search on release starts.
  static constexpr float NEAREST_START = 900.0f;

  static constexpr int HORIZONTAL = 0;
  static constexpr int VERTICAL = 1;

  // One block in play.
  struct UnblockTile {
    engine::Ref<engine::GameObject> gameObject;
    bool mainPiece = false;
    int index = 0;  // the block's first cell
    int size = 2;
    int orientation = HORIZONTAL;
  };

  // Scene data, set by the authoring step.
  int width{};
  int height{};
  engine::Ref<engine::GameObject> mainPiece;
  engine::Ref<engine::GameObject> piece2;
  engine::Ref<engine::GameObject> piece3;
  std::vector<engine::Ref<engine::GameObject>> empties;  // cell markers in cell-index order
  // Set by `init`, not scene data: the drawn layout, kept for `reset`.
  UnblockLayout currentSet;

  // The play's.
  std::vector<UnblockTile> tiles;  // in the order of the layout's pairs
  UnblockBoard board;              // the covered cells (`boardStates`), kept with the tiles
  int mainTile = -1;               // index into `tiles`
  int activeTile = -1;             // the block in hand or settling; the main block while it exits
  // The cell centres the held block's first cell can reach; none when nothing is held.
  std::optional<engine::Vector3> boundingPoint1;
  std::optional<engine::Vector3> boundingPoint2;
  // The cell centre a released block settles onto; none while no block settles. (Held apart from
  // the points themselves, so a cell at the world's origin can be settled onto.)
  std::optional<engine::Vector3> snappingPoint;
  engine::Vector3 outsidePoint;
  bool finishAnimation = false;
  CorvelSoundRef unblockDragSound;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("width", width);
    v("height", height);
    v("mainPiece", mainPiece);
    v("piece2", piece2);
    v("piece3", piece3);
    v("empties", empties);
  }

  // Binds the cell markers and the three block templates below the first child and gives every
  // template its touch target; refuses, with an error, a board the table's layouts do not fit.
  void import(const ScriptableImportInfo& info) override;
  // One draw from the level of the difficulty, then the board built from it. A missing table or
  // a board `import` would refuse builds nothing and draws nothing.
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // Back to the drawn layout, unless finished.
  void reset() override;
  void DEBUG_Solve() override { finished = true; }

  // Blocks, occupancy and block objects from `currentSet`; nothing in hand afterwards.
  void setUpBoard();
  // The reachable range of the active block's first cell, as two cell centres.
  std::pair<engine::Vector3, engine::Vector3> findBoundingEmpties();
  // Three cell spacings beyond the exit cell, away from the board.
  engine::Vector3 getOutsidePoint() const;
  void playDragSound(const ScriptableUpdateInfo& info);
  void stopDragSound();
  // The drag sound of a room theme.
  static CorvelAudioClipRef dragClip(const RoomAudioLib& audioLib, const std::string& roomName);

  engine::Vector3 cellCentre(int cell) const;

 private:
  // "UnblockPuzzle <segment's name>", as errors name the puzzle.
  std::string puzzleName() const;
  // What keeps the scene parts from holding a layout of the table (empty when nothing does).
  std::string boardProblem() const;
  void touchDown(const ScriptableUpdateInfo& info);
  void touchMove(const ScriptableUpdateInfo& info);
  void touchUp();
  void touchInterrupt();
  void frame(const ScriptableUpdateInfo& info);
};
ENGINE_DECLARE_COMPONENT(UnblockPuzzle)
