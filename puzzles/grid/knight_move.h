#pragma once
// The knight-move puzzle in the room: a knight on an n x n board of anchors, markers on the cells
// one knight move away, a goal tile, lamps on the goals reached and obstacles. A tap on a marker
// walks the knight there in two straight legs; reaching the last goal solves it. The level and
// the moves are KnightMoveBoard's; this glue copies the tile templates onto the anchors for every
// board, walks the knight, spins the markers and plays the sounds and the poof.
#include <array>
#include <optional>
#include <vector>

#include "framework/animation/animated_transform.h"
#include "puzzles/grid/knight_move_board.h"
#include "room/room_content.h"

enum class KnightTileType { Clickable = 0, Current = 1, Goal = 2, ObstacleBlack = 3, ObstacleWhite = 4, Passed = 5, EnumCount = 6 };

struct KnightMoveTile {
  engine::Ref<engine::GameObject> gameObject;
  KnightTileType type = KnightTileType::Clickable;
  engine::Vector2Int coordinates;
};

class KnightMove : public SegScriptable {
 public:
  static constexpr float KNIGHT_SPEED = 0.35f;  // world units a second
  static constexpr float POOF_RISE = 0.02f;
  static constexpr float POOF_SECONDS = 0.9f;

  int width = 0;
  int height = 0;
  std::vector<engine::Ref<engine::GameObject>> empties;     // anchors, by cell number
  std::vector<engine::Ref<engine::GameObject>> rawTileGOs;  // templates, by KnightTileType

  // Play state, not scene data.
  KnightMoveBoard board;
  std::vector<engine::Ref<AnimatedTransform>> clickableAnims;
  std::vector<KnightMoveTile> tiles;  // the current board's tiles, in creation order
  std::optional<KnightMoveTile> activeHitTile;
  KnightMoveTile knightPiece;
  std::vector<engine::Vector3> tokenMovementEmpties;  // the walk's waypoints left
  bool clickablesShown = false;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("width", width);
    v("height", height);
    v("empties", empties);
    v("rawTileGOs", rawTileGOs);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override {}
  void DEBUG_Solve() override;

  // The tiles for the knight on `knight` with `goal` the goal to reach; the old tiles go.
  void spawnKnightMovePuzzle(int goal, int knight);
  KnightMoveTile createNewTile(engine::Vector2Int coordinates, KnightTileType type);
  // The knight arrived on the tile's cell: true once the last goal is reached.
  bool knightMovePuzzleClicked(const KnightMoveTile& hit, ScriptableUpdateInfo& info);

 private:
  void setMarkersActive(bool active);
};
ENGINE_DECLARE_COMPONENT(KnightMove)
