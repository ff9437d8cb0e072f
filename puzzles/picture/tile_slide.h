#pragma once
// The tile-sliding picture puzzle as the room hosts it: a picture on nine tiles of a 3 x 3 frame,
// two of them taken out; the player drags a tile beside a hole along the grid's lines into it
// (through both holes when they are neighbours) until every tile is home. The rules live in
// TileSlideBoard; this glue turns the finger's movement into a drag along the lines, glides a
// released tile to its nearest cell and plays the drag sound. Picture and level are drawn from
// the room's seeded source, so both players get the same puzzle. Tiles 0.. stay hidden, one per
// missing item, until the items are in and the player looks at the puzzle.
#include <vector>

#include "engine/math/vector3.h"
#include "framework/audio/corvel_audio.h"
#include "puzzles/picture/tile_slide_board.h"
#include "room/room_content.h"

class TileSlide : public SegScriptable {
 public:
  // How fast a released tile glides to its cell, and the radius at which a drag rests on a cell.
  static constexpr float SNAP_SPEED = 0.3f;
  static constexpr float TURN_RADIUS = 0.001f;
  // The finger's movement on screen, as a fraction of the screen, to the drag on the puzzle.
  static constexpr float DRAG_SCALE = 0.75f;
  static constexpr float DRAG_UP_SCALE = 0.77f;

  int width{};
  int height{};
  std::vector<engine::Ref<engine::GameObject>> rawTiles;  // tile k's authored place is its home
  std::vector<engine::Ref<engine::GameObject>> empties;   // marker c on tile c's home

  // Play state, not scene data.
  engine::GameObject* activeTile = nullptr;
  std::vector<engine::GameObject*> tiles;  // by tile number; null for a removed tile
  TileSlideBoard board;                    // currentSet, tileIndexes, tileIndexesBase, linePoints
  int activeTileIndex = -1;
  std::vector<engine::Vector3> tilePositions;
  bool piecesShown = false;
  int iPoint = 0;
  int iLine = -1;
  int iClosest = 0;
  int startPosition = 0;
  engine::Vector3 movement;
  std::vector<engine::GameObject*> blankEmpties;
  bool snapping = false;
  CorvelSoundRef tileDragSound;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("width", width);
    v("height", height);
    v("rawTiles", rawTiles);
    v("empties", empties);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  // Every present tile onto its home, and finished.
  void DEBUG_Solve() override;

  void playDragSound(const ScriptableUpdateInfo& info);
  void stopDragSound(const ScriptableUpdateInfo& info);

 private:
  void touchDown(const ScriptableUpdateInfo& info);
  void frame(const ScriptableUpdateInfo& info);
  // The hole cells, from the markers in blankEmpties.
  std::vector<int> holeCells() const;
  // blankEmpties from the cells no tile names.
  void findHoles();
  // No tile is dragged or gliding any more.
  void clearActiveTile();
  int activeTileNumber() const;
};
ENGINE_REGISTER_COMPONENT(TileSlide)
