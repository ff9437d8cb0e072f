#pragma once
// The tile-swap picture puzzle as the room hosts it: a picture on nine tiles of a 3 x 3 board,
// scrambled. A tapped tile lifts, a second tapped tile joins it, and the two glide past each other
// into each other's place; a lifted tile waiting for a partner is put down by a second tap. The
// puzzle is solved when every tile is home and nothing moves. The rules live in TileSwapBoard, the
// lift, pair and swap motion in SwapTileMotion; this glue turns touches into that motion and the
// settled swaps into the board's. Picture and order are drawn through the random source `init`
// gets: the room's seeded one in the room build (both players alike), the engine's own for a
// penalty copy. Tiles 0.. stay hidden, one per missing item, until the items are in and the player
// looks at the puzzle.
#include <vector>

#include "engine/math/vector3.h"
#include "puzzles/picture/swap_tile.h"
#include "puzzles/picture/tile_swap_board.h"
#include "room/room_content.h"

class TileSwap : public SegScriptable {
 public:
  std::vector<SwapTile> tiles;  // tile k's home is place k

  // Play state, not scene data.
  std::vector<CorvelSoundRef> sounds;  // per tile: the last sound started for it
  TileSwapBoard board;                 // tileIndexes: the place each tile holds now
  std::vector<engine::Vector3> tilePositions;  // world position of place k
  std::vector<SwapTilePair> activePairs;
  std::vector<int> takenDistances;
  bool piecesShown = false;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("tiles", tiles);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  // Every tile onto its home place, and finished; the board and queued moves stay as they are.
  void DEBUG_Solve() override;

 private:
  void frame(const ScriptableUpdateInfo& info);
};
ENGINE_REGISTER_COMPONENT(TileSwap)
