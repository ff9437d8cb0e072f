/*
 * Drives one drag at a time over the tile records. The drag's own state is two ids, startTile and
 * lastDragTile, while the path itself lives in the tiles as a colour plus a place counted from the
 * start endpoint. touchDown sets both ids, touchMove advances the head tile by tile, and touchUp
 * or touchInterrupt ends the drag; while the head is NO_TILE, those last three return at once.
 * killColorPath is the common way back: it empties a colour's path and clears its solved flag. The
 * last two functions compute the tilt of Empty faces and keep no state.
 */
#include "puzzles/grid/color_conn_play.h"

#include <cstddef>
#include <cstdlib>

#include "engine/math/mathf.h"

namespace {

constexpr float kRestAngle = -90.0f;
constexpr float kRockUp = -75.0f;
constexpr float kRockDown = -105.0f;
constexpr float kRockStep = 0.07f;

// Not range-checked: touchDown, touchUp and killColorPath compare the result with COLORS before
// indexing solved.
std::size_t slot(CC_TileColor color) { return static_cast<std::size_t>(color); }

}  // namespace

// The cast takes back the const added for the shared lookup; the board itself came in mutable.
CC_Tile* ColorConnPlay::getTileWithID(Board& board, int id) {
  return const_cast<CC_Tile*>(getTileWithID(static_cast<const Board&>(board), id));
}

const CC_Tile* ColorConnPlay::getTileWithID(const Board& board, int id) {
  // The authoring step files every tile at its id; the search covers any other order.
  if (id >= 0 && static_cast<std::size_t>(id) < board.size() && board[static_cast<std::size_t>(id)].id == id) {
    return &board[static_cast<std::size_t>(id)];
  }
  for (const CC_Tile& tile : board) {
    if (tile.id == id) return &tile;
  }
  return nullptr;
}

void ColorConnPlay::recolor(CC_Tile& tile, CC_TileColor color, bool instant, ColorConnSink& sink) {
  tile.color = color;
  sink.setOtherSideTileColor(tile, color, instant);
}

// Reads the start endpoint, not the head. Endpoints are not recoloured during a drag, so the
// answer stays the same until the next touchDown.
CC_TileColor ColorConnPlay::dragColor(const Board& board) const {
  const CC_Tile* start = getTileWithID(board, startTile);
  return start ? start->color : CC_TileColor::Empty;
}

void ColorConnPlay::touchDown(Board& board, int tile, ColorConnSink& sink) {
  CC_Tile* touched = getTileWithID(board, tile);
  if (!touched || !touched->isPoint || slot(touched->color) >= COLORS) return;
  // A connected colour touched again is drawn anew.
  if (solved[slot(touched->color)]) killColorPath(board, touched->color, NO_TILE, sink);
  startTile = lastDragTile = tile;
  // Place 0 marks the start: touchMove counts up from it and uses it to tell the start from the
  // second endpoint, whose place is above 0.
  touched->order = 0;
}

void ColorConnPlay::touchMove(Board& board, int tile, ColorConnSink& sink) {
  if (lastDragTile == NO_TILE || tile == lastDragTile || !getTileWithID(board, tile)) return;
  if (!areTilesOnSameAxis(tile, lastDragTile)) {
    killColorPath(board, dragColor(board), NO_TILE, sink);
    endDrag();
    return;
  }
  // The cells from the one next to the head up to the touched one: a jump takes those between.
  const bool sameRow = tile / colCount == lastDragTile / colCount;
  const int stride = sameRow ? 1 : colCount;
  // The shared row or column makes the steps land exactly on the touched tile. With 5 columns, a
  // jump from 7 to 17 has step 5 and visits 12 and 17.
  const int step = tile > lastDragTile ? stride : -stride;
  for (int id = lastDragTile + step;; id += step) {
    CC_Tile* t = getTileWithID(board, id);
    CC_Tile* d = getTileWithID(board, lastDragTile);
    if (!t || !d) return;
    const CC_TileColor color = d->color;  // d may be emptied below
    if (t->isPoint) {
      if (t->color != color || id == startTile) {
        killColorPath(board, color, NO_TILE, sink);
        endDrag();
        return;
      }
      // Set while the finger is still down; touchUp confirms it or clears it through
      // killColorPath.
      solved[slot(color)] = true;
      t->order = d->order + 1;
      lastDragTile = id;
    } else {
      // The crossed tile is spared from the cut because the branch that extends the path recolours
      // it directly, so it flips once instead of twice.
      if (t->color != CC_TileColor::Empty && t->color != color) killColorPath(board, t->color, id, sink);
      if (t->color == color) {
        // Back over its own path: what lay beyond is emptied.
        for (CC_Tile& beyond : board) {
          // With places 0 to 4 drawn, moving back to place 2 empties 3 and 4. The strict
          // comparison keeps the touched tile itself.
          if (!beyond.isPoint && beyond.color == color && beyond.order > t->order) {
            recolor(beyond, CC_TileColor::Empty, false, sink);
          }
        }
        lastDragTile = id;
      } else if (!d->isPoint || d->order == 0) {
        // The head's place is still valid here, since a cut made in this pass was of another
        // colour.
        t->order = d->order + 1;
        lastDragTile = id;
        recolor(*t, color, false, sink);
        sink.playOpenClose(EXTEND_SPACING);
      }
      // Else the path has reached its second endpoint and grows no further; a tile of another
      // colour crossed here keeps that colour although its path was cut.
    }
    if (id == tile) return;
  }
}

// Unlike touchUp, this discards the path even if it already connects both endpoints.
void ColorConnPlay::touchInterrupt(Board& board, ColorConnSink& sink) {
  if (lastDragTile == NO_TILE) return;
  killColorPath(board, dragColor(board), NO_TILE, sink);
  endDrag();
}

void ColorConnPlay::touchUp(Board& board, ColorConnSink& sink) {
  if (lastDragTile == NO_TILE) return;
  const CC_TileColor color = dragColor(board);
  if (isCurrentColorPathValid(board)) {
    // Needed for a path that stops beside the second endpoint, which touchMove has not marked.
    if (slot(color) < COLORS) solved[slot(color)] = true;
  } else {
    killColorPath(board, color, NO_TILE, sink);
  }
  endDrag();
}

void ColorConnPlay::killColorPath(Board& board, CC_TileColor color, int ignoreTile, ColorConnSink& sink) {
  for (CC_Tile& tile : board) {
    if (tile.isPoint || tile.color != color || tile.id == ignoreTile) continue;
    recolor(tile, CC_TileColor::Empty, false, sink);
    tile.order = -1;
    sink.playOpenClose(CUT_SPACING);
  }
  if (slot(color) < COLORS) solved[slot(color)] = false;
}

bool ColorConnPlay::areTilesOnSameAxis(int tile1, int tile2) const {
  if (colCount <= 0) return false;
  return tile1 / colCount == tile2 / colCount || tile1 % colCount == tile2 % colCount;
}

bool ColorConnPlay::areTilesNeighbors(int tile1, int tile2) const {
  if (colCount <= 0) return false;
  const int row = tile1 / colCount;
  const int column = tile1 % colCount;
  // The column tests stop wrapping: with 5 columns, ids 4 and 5 differ by one but lie on different
  // rows.
  return (column > 0 && tile2 == tile1 - 1) || (column < colCount - 1 && tile2 == tile1 + 1) ||
         (row > 0 && tile2 == tile1 - colCount) || (row < rowCount - 1 && tile2 == tile1 + colCount);
}

// Decides on the first endpoint of the colour that is not the start, so it relies on two endpoints
// per colour. Without another endpoint the path is invalid.
bool ColorConnPlay::isCurrentColorPathValid(const Board& board) const {
  const CC_TileColor color = dragColor(board);
  for (const CC_Tile& tile : board) {
    if (!tile.isPoint || tile.color != color || tile.id == startTile) continue;
    return tile.id == lastDragTile || areTilesNeighbors(lastDragTile, tile.id);
  }
  return false;
}

bool ColorConnPlay::allSolved() const {
  for (bool connected : solved) {
    if (!connected) return false;
  }
  return true;
}

bool ColorConnPlay::isFinished(const Board& board) const {
  if (!allSolved()) return false;
  for (const CC_Tile& tile : board) {
    if (tile.color == CC_TileColor::Empty) return false;
  }
  return true;
}

float ColorConnPlay::emptyFaceTarget(bool rocking, float time, int index) {
  if (!rocking) return kRestAngle;
  // The index shifts the phase so entries rock out of step: at time 0, entry 1 gives 0.73 and
  // tilts down, entry 2 gives 1.46 and tilts up.
  const float t = time * 1.3f + static_cast<float>(index) * 0.73f;
  return engine::Mathf::pingPong(t, 1.5f) > 0.75f ? kRockUp : kRockDown;
}

float ColorConnPlay::stepEmptyFace(float angle, float target) {
  // The step shrinks as the face nears its target: from -90 towards -75 the first one is 1.05
  // degrees. It does not scale with time, so the speed follows the call rate.
  return angle + engine::Mathf::deltaAngle(angle, target) * kRockStep;
}
