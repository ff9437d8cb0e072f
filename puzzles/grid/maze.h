#pragma once
// The maze puzzle in the room: a token dragged from the first cell along the open corridors of a
// maze carved at room build, solved when it reaches the farthest cell. The carving, the record
// and the network are MazeBoard's; this glue builds the inner walls and corner fillers from two
// templates, turns the finger's movement into a drag along the network and settles the token into
// turn cells.
#include <vector>

#include "puzzles/grid/maze_board.h"
#include "room/room_content.h"

class Maze : public SegScriptable {
 public:
  static constexpr float TOKEN_TURN_RADIUS = 0.007f;
  static constexpr float TOKEN_FINISH_DISTANCE = 0.01f;
  static constexpr float TOKEN_SETTLE_SPEED = 0.3f;  // world units a second

  engine::Ref<engine::GameObject> rawToken;
  engine::Ref<engine::GameObject> rawWall;
  engine::Ref<engine::GameObject> rawGoal;
  engine::Ref<engine::GameObject> rawFill;
  std::vector<engine::Ref<engine::GameObject>> empties;  // cell anchors, p = x + y * width
  int width = 0;
  int height = 0;

  // Play state, not scene data.
  MazeBoard board;  // the carving, the record (`currentSet`) and the network
  int iPoint = 0;
  int iLine = -1;
  int iClosest = 0;
  int startPosition = 0;
  engine::Vector3 movement;
  bool tokenActive = false;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("rawToken", rawToken);
    v("rawWall", rawWall);
    v("rawGoal", rawGoal);
    v("rawFill", rawFill);
    v("empties", empties);
    v("width", width);
    v("height", height);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override {}
  void DEBUG_Solve() override;

  // The inner walls and the inner corner fillers of a record, each copied once.
  void mazePuzzleBuildWalls(const MazeBoard::Record& currentSet);

 private:
  bool complete() const;
};
ENGINE_DECLARE_COMPONENT(Maze)
