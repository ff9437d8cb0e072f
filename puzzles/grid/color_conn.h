#pragma once
// The connect-the-colours puzzle in the room: a square board of 5, 6 or 7 cells a side showing
// pairs of coloured endpoints, one pair per colour in play. The player drags paths along rows and
// columns between the endpoints of each colour; the puzzle is finished when every colour is
// connected and no cell is empty. Each cell is a tile that flips to show its new colour on its
// other side. The level comes from a level source, by default the generator on the room's seeded
// source (both players get one board), and seven more draws give the pairs their colours. The
// touch rules are ColorConnPlay's; this glue finds the touched cell, flips tiles, plays the sound,
// and rocks the empty cells once every colour is connected.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "puzzles/grid/cc_tile.h"
#include "puzzles/grid/color_conn_board.h"
#include "puzzles/grid/color_conn_play.h"
#include "room/room_content.h"

// A level: seven pairs of tile ids (-1 twice for a pair not in play) and, when the source has
// them, the cells of a solution path per pair, first endpoint to second.
struct ColorConnLevel {
  ColorConnBoard::Level pairs{};
  std::vector<std::vector<int>> paths;
};

// Gives the level of a board of width x height at a difficulty, drawing from the random source;
// none when it has no level.
using ColorConnLevelSource =
    std::function<std::optional<ColorConnLevel>(const RandomRange& randomRange, int width, int height, int difficulty)>;

// One touch of a solution: the event on a tile (its marker carries the touch box).
struct ColorConnMove {
  ScriptableEvent event = ScriptableEvent::TouchDown;
  int tile = ColorConnPlay::NO_TILE;
  bool operator==(const ColorConnMove&) const = default;
};

class ColorConn : public SegScriptable {
 public:
  static constexpr float FLIP_BACK = 0.5f;

  std::vector<engine::Ref<engine::GameObject>> pointPropsStart;  // marker templates by colour slot
  std::vector<engine::Ref<engine::GameObject>> pointPropsEnd;
  std::vector<CC_Tile> board;  // the index is the tile's id
  int rowCount = 0;
  int colCount = 0;
  // Play state, not scene data: startTile, lastDragTile and solved.
  ColorConnPlay play;
  int width = 0;   // handed to the generator: rowCount
  int height = 0;  // colCount

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("pointPropsStart", pointPropsStart);
    v("pointPropsEnd", pointPropsEnd);
    v("board", board);
    v("rowCount", rowCount);
    v("colCount", colCount);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override {}
  void DEBUG_Solve() override { finished = true; }

  // Where this instance's `init` takes its level from; unset, the generator.
  void setLevelSource(ColorConnLevelSource source) { levelSource_ = std::move(source); }
  // The generator's level for the board: attempts until one comes, on the room's source.
  static std::optional<ColorConnLevel> generatedLevel(const RandomRange& randomRange, int width, int height,
                                                      int difficulty);

  // Index of the first tile whose marker has this transform, else -1.
  int getTileIndexWithColliderTransform(const engine::Transform* transform) const;
  // Gives the tile its colour on the hidden side and starts the flip (at once when `instant`).
  static void setOtherSideTileColor(CC_Tile& tile, CC_TileColor color, bool instant);

  // The touches that finish the board from its start: per pair in play, down on its first
  // endpoint, a move onto each next cell of its solution path, up. Empty without paths.
  std::vector<ColorConnMove> solveMoves() const;

 private:
  bool checkLevel(const ColorConnLevel& level) const;
  void flipTiles();
  void moveEmptyFaces();

  ColorConnLevelSource levelSource_;
  std::vector<std::vector<int>> paths_;  // the level's solution paths, by pair
  // Per tile, the two Empty faces' angles: X kept here (read back from a rotation near -90 it
  // would be singular), Y and Z as authored.
  std::vector<std::array<engine::Vector3, 2>> emptyFaceAngles_;
};
ENGINE_DECLARE_COMPONENT(ColorConn)
