#pragma once
// The touch rules of the connect-the-colours puzzle, on tile ids and the tile records' plain
// fields (id, colour, place along a path, endpoint). A drag starts on an endpoint and runs along
// rows and columns; crossing another colour's path cuts that path, and a colour is connected when
// its path reaches or ends beside the other endpoint. Every recolouring and every sound goes to a
// sink, in order: the glue flips the tile's faces and plays the room's sound, a test records them.
#include <array>
#include <vector>

#include "puzzles/grid/cc_tile.h"

class ColorConnSink {
 public:
  virtual ~ColorConnSink() = default;
  // The tile's record already holds its new colour; `instant` shows it without the flip.
  virtual void setOtherSideTileColor(CC_Tile& tile, CC_TileColor color, bool instant) = 0;
  // The open-close sound, not repeated within `spacing` seconds.
  virtual void playOpenClose(float spacing) = 0;
};

struct ColorConnPlay {
  static constexpr int COLORS = 7;  // slots Red .. Navy
  static constexpr int NO_TILE = -1;
  static constexpr float EXTEND_SPACING = 0.0f;
  static constexpr float CUT_SPACING = 0.1f;  // a cut sounds once

  using Board = std::vector<CC_Tile>;

  int rowCount = 0;
  int colCount = 0;
  int startTile = NO_TILE;     // the endpoint the drag began on
  int lastDragTile = NO_TILE;  // the head of the dragged path; NO_TILE without a drag
  std::array<bool, COLORS> solved{};

  // Touches on tile ids (NO_TILE: the touch hit no tile).
  void touchDown(Board& board, int tile, ColorConnSink& sink);
  void touchMove(Board& board, int tile, ColorConnSink& sink);
  void touchInterrupt(Board& board, ColorConnSink& sink);
  void touchUp(Board& board, ColorConnSink& sink);

  // Every non-endpoint tile showing `color` except `ignoreTile` turns Empty with place -1, a cut
  // sound each; the colour is no longer solved.
  void killColorPath(Board& board, CC_TileColor color, int ignoreTile, ColorConnSink& sink);
  bool areTilesOnSameAxis(int tile1, int tile2) const;
  // tile2 is left, right, above or below tile1 on the board.
  bool areTilesNeighbors(int tile1, int tile2) const;
  // The dragged path ends on, or beside, the other endpoint of its colour.
  bool isCurrentColorPathValid(const Board& board) const;
  static CC_Tile* getTileWithID(Board& board, int id);
  static const CC_Tile* getTileWithID(const Board& board, int id);

  bool allSolved() const;
  // Every colour connected and no tile left Empty.
  bool isFinished(const Board& board) const;

  // Gives the tile its new colour and hands the flip to the sink.
  static void recolor(CC_Tile& tile, CC_TileColor color, bool instant, ColorConnSink& sink);

  // The angle about X the Empty faces of board entry `index` move towards: -90, or, while every
  // colour is connected, the tile is Empty and the puzzle unfinished, a rock between -75 and -105
  // on the engine clock `time`.
  static float emptyFaceTarget(bool rocking, float time, int index);
  // One step of a face's X angle towards the target: 0.07 of the shortest difference.
  static float stepEmptyFace(float angle, float target);

 private:
  CC_TileColor dragColor(const Board& board) const;
  void endDrag() { lastDragTile = NO_TILE; }
};
