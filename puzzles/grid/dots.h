#pragma once
// The colour-chain puzzle in the room: a 5 x 5 board of gems of five colours, taken by its place
// from the built-in table of DotsBoards with one draw from the room's seeded source, so both
// players get the same board. The player chains neighbouring gems of one colour and clears them;
// the puzzle is solved once the board is empty. Gems stand hidden for the items the puzzle still
// waits for, each chosen by the last digit of its item's id with draws of its own.
//
// The rules are DotsBoard's; the puzzle keeps the gem objects, their links, effects and sounds in
// step with them. A drag chains gems, a release of two or more clears them and lets the gems
// above fall, and the room's reset button is an undo: up to five clears back, then the board as
// it was set up, as often as it is pressed.
#include <array>
#include <vector>

#include "engine/math/color.h"
#include "puzzles/grid/dots_board.h"
#include "room/room_content.h"

class Dots : public SegScriptable {
 public:
  using GemColor = ::GemColor;

  // One cell of the board.
  struct GridPoint {
    engine::Ref<engine::GameObject> pointGO;  // the cell object
    engine::Ref<engine::GameObject> gemGO;    // the gem on the cell, maybe inactive (hidden); none when Empty
    GemColor color = GemColor::Empty;
    int X = 0;  // the row
    int Y = 0;  // the column
  };
  using ColorGrid = std::vector<std::vector<GemColor>>;  // [row][column]

  static constexpr int GEMS_COUNT = 5;
  static constexpr int MIN_CONNECTION_NUMBER = 2;
  static constexpr int UNDO_CAPACITY = 5;
  static constexpr int SIDE = DotsBoard::SIDE;
  // The try after which a hidden gem's search takes whatever cell it drew.
  static constexpr int HIDE_TRIES = 100;

  engine::Ref<engine::GameObject> mainHolder;  // the first child: parent of cells, templates and gems
  std::vector<engine::Ref<engine::GameObject>> empties1D;  // the cells, in cell-number order
  std::vector<engine::Ref<engine::GameObject>> gemsRaw;    // template k - 1 shows colour k
  engine::Ref<engine::GameObject> lineRaw;                 // the link between chained gems
  int width = 0;
  int height = 0;
  std::array<engine::Color, GEMS_COUNT> colorNormal{};
  std::array<engine::Color, GEMS_COUNT> colorHighlight{};
  std::vector<std::vector<GridPoint>> gridPoints;  // [row][column]; never resized once set up
  ColorGrid initialGrid;                           // the colours as set up: the undo's last step
  bool connecting = false;
  std::vector<GridPoint*> connectedPoints;
  std::vector<engine::Ref<engine::GameObject>> linesOnGrid;
  std::vector<ColorGrid> gridPointsUndo;  // at most UNDO_CAPACITY, oldest first
  bool animating = false;
  std::vector<GridPoint*> animationList;
  bool reseting = false;
  float soundSpacing = 0.1f;
  bool piecesShown = false;  // false while gems are hidden for missing items

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("mainHolder", mainHolder);
    v("empties1D", empties1D);
    v("gemsRaw", gemsRaw);
    v("lineRaw", lineRaw);
    v("width", width);
    v("height", height);
  }

  // Collects the cells, the gem templates (hidden, touchable) and the link template below the
  // first child; refuses a board other than 5 x 5 or one that lacks parts, with an error.
  void import(const ScriptableImportInfo& info) override;
  // Reads the template colours, builds the grid, draws the board from the table and lays its gems
  // out, then hides a gem per missing item. A board without its table or its parts is refused
  // with an error before any draw.
  void init(ScriptableInitInfo& info) override;
  // Touches build, shorten, clear or drop the chain; frames show hidden gems once the items are
  // in, let gems fall and test for the empty board.
  void update(ScriptableUpdateInfo& info) override;
  // Undo: the board before the last clear kept, or the starting board when none is kept, with
  // new gems. A chain still being dragged ends first.
  void reset() override;
  // Does nothing: the play has no debug solve.
  void DEBUG_Solve() override {}

  // The chain holds the cell; false for an empty chain.
  bool pointIsAlreadyInConnectedList(int X, int Y) const;
  // The cell is one row or one column (not diagonally) from the chain's last cell and `color`
  // is that cell's; false for an empty chain.
  bool isPointNeighbour(int X, int Y, GemColor color) const;
  // The link from the chain's last-but-one gem to its last, a child of the former's gem.
  void instantiateNewLine();
  // Empties the chain and destroys its links; those gone with a cleared gem are skipped.
  void stopConnectingDots();

  // The board's colours as the rules' record (hidden gems included).
  DotsBoard board() const;

  // The board's gems, those standing replaced, and the starting colours the undo returns to.
  void layOut(const DotsBoard& board);
  // A copy of the colour's template at the cell's world position, turned -90 degrees about x,
  // under `mainHolder`, active; the cell's gem and colour become it.
  engine::GameObject* placeGem(GridPoint& point, GemColor color);

 private:
  // The cell whose gem the touch hit first, or null.
  GridPoint* touchedPoint(const ScriptableUpdateInfo& info);
  void beginChain(ScriptableUpdateInfo& info);
  void extendOrShortenChain(ScriptableUpdateInfo& info);
  void releaseChain(ScriptableUpdateInfo& info);
  void clearChain(ScriptableUpdateInfo& info);
  void letGemsFall();
  void frame();
  // Every chained gem back to its plain colour.
  void unhighlightChain();
  void playChainSound(ScriptableUpdateInfo& info, float spacing) const;
  // All parts a 5 x 5 board needs are there; logs what is missing otherwise.
  bool partsComplete() const;
  void hideGemsForMissingItems(ScriptableInitInfo& info);
};
ENGINE_DECLARE_COMPONENT(Dots)
