#pragma once
// The fill-the-grid puzzle in the room: a board of n x n flip tiles carrying a picture from the
// room's pool. A touch down on a tile starts a stroke; moving onto an adjacent dark tile lights it;
// a release with dark tiles left returns the board to its start. The rules and the generator are
// FillGridBoard's; this glue finds the touched tile by its touch box, plays the open-close sound
// and turns each tile's flip toward its state every frame.
#include <vector>

#include "framework/animation/animated_transform.h"
#include "puzzles/grid/fill_grid_board.h"
#include "room/room_content.h"

class FillGrid : public SegScriptable {
 public:
  static constexpr float FLIP_LIT = 0.5f;

  std::vector<engine::Ref<AnimatedTransform>> rawTiles;            // by cell number
  std::vector<engine::Ref<engine::GameObject>> rawColliderObjects;  // touch boxes, by cell
  engine::Ref<engine::GameObject> blocker;
  int width = 0;
  int height = 0;
  FillGridBoard board;  // play state: the record, the states and the stroke

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("rawTiles", rawTiles);
    v("rawColliderObjects", rawColliderObjects);
    v("blocker", blocker);
    v("width", width);
    v("height", height);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override {}
  void DEBUG_Solve() override;
  // Ends the stroke in progress.
  void deactivateSelecting() { board.endStroke(); }

 private:
  // The cell whose touch box the first hit belongs to, or -1.
  int touchedCell(const ScriptableUpdateInfo& info) const;
  void flipTiles();
};
ENGINE_DECLARE_COMPONENT(FillGrid)
