#pragma once
// The arithmetic swap grid as the room hosts it: nine number tiles (0 to 4) on a 3 x 3 board with
// plus and minus signs between them, an equals sign and a result tile at the end of each row and,
// at higher difficulties, of some columns. The numbers start scrambled; the player lifts movable
// tiles two at a time and they swap, as in the tile-swap puzzle, until every shown equation
// holds. A result tile brightens while its equation holds; the puzzle is solved once every shown
// one is fully lit. The level comes from MathSwapBoard's generator through the room's seeded
// source, so both players get the same grid; the motion is SwapTileMotion's. A missing item hides
// one tile and shows that tile's number on itself and on its inventory icon.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "puzzles/picture/math_swap_board.h"
#include "puzzles/picture/swap_tile.h"
#include "room/room_content.h"

class MathSwap : public SegScriptable {
 public:
  // A result tile whose equation holds; channels above 1 brighten the material.
  static constexpr engine::Color TILE_LIT{1.5f, 1.5f, 1.5f, 1.0f};
  static constexpr float FADE_SPEED = 2.0f;       // colour change a second
  static constexpr float PUT_DOWN_SECONDS = 0.2f;  // an interrupted lift going back down

  // Scene data, set by the authoring step.
  std::vector<engine::Ref<engine::GameObject>> columnEmpties;  // per column, its result tile's anchor
  std::vector<engine::Ref<engine::GameObject>> columnEqualSigns;
  std::vector<engine::Ref<engine::GameObject>> rowEmpties;  // per row, its result tile's anchor
  std::vector<engine::Ref<engine::GameObject>> rowEqualSigns;
  std::vector<engine::Ref<engine::GameObject>> operators;  // the twelve sign places, in reading order
  std::vector<engine::Ref<engine::GameObject>> empties;    // the nine cells, in reading order
  engine::Ref<engine::GameObject> minus;
  engine::Ref<engine::GameObject> plus;
  engine::Ref<engine::GameObject> digit;  // one cell of the symbol atlas
  engine::Ref<engine::GameObject> numberTile;
  engine::Ref<engine::GameObject> staticTile;
  engine::Ref<engine::GameObject> resultTile;

  // Play state, set by `init`.
  std::vector<SwapTile> tiles;  // tiles[c]: the tile now in cell c
  std::vector<CorvelSoundRef> sounds;  // per cell: the last sound started for its tile
  MathSwapSet currentSet;
  std::vector<SwapTilePair> activePairs;
  std::vector<SwapTile> horizontalResults;  // per row: its result tile, or none
  std::vector<SwapTile> verticalResults;    // per column: the same
  std::vector<int> takenDistances;
  bool freezeInput = false;  // the pending swap solves the grid, or it is solved
  bool piecesShown = false;
  bool animationsSwitchingFinished = false;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("columnEmpties", columnEmpties);
    v("columnEqualSigns", columnEqualSigns);
    v("rowEmpties", rowEmpties);
    v("rowEqualSigns", rowEqualSigns);
    v("operators", operators);
    v("empties", empties);
    v("minus", minus);
    v("plus", plus);
    v("digit", digit);
    v("numberTile", numberTile);
    v("staticTile", staticTile);
    v("resultTile", resultTile);
  }

  // Sorts the board's children into the anchors, signs and templates; refuses, with an error, a
  // board that is not 3 x 3 or lacks a part.
  void import(const ScriptableImportInfo& info) override;
  // The level (the generator called until it gives one), the board, and a tile hidden per
  // missing item. A board `import` would refuse builds nothing and draws nothing.
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  void DEBUG_Solve() override { finished = true; }

  void setUpBoard();
  // Whether every shown equation holds on the tiles' numbers; while no tile moves, every shown
  // result tile also fades one step toward lit (its equation holds) or white.
  bool checkForSolution();
  // The numbers the cells show now.
  MathSwapCells cellValues() const;

 private:
  // "MathSwap <segment's name>", as errors name the puzzle.
  std::string puzzleName() const;
  // What keeps the scene parts from holding the grid (empty when nothing does).
  std::string boardProblem() const;
  void touchDown(const ScriptableUpdateInfo& info);
  void interrupt(const ScriptableUpdateInfo& info);
  void frame(const ScriptableUpdateInfo& info);
  void hideMissingItems(ScriptableInitInfo& info);
  void showResult(std::vector<SwapTile>& results, engine::GameObject* anchor, engine::GameObject* equalSign,
                  int result, bool skipped);
  void fadeResult(const SwapTile& record, bool holds);
};
ENGINE_DECLARE_COMPONENT(MathSwap)
