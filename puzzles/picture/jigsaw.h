#pragma once
// The jigsaw in the room: the room's picture on a board of pieces, some of them lying loose on
// holders beside the board, smaller and turned like their holders. A loose piece picked up turns
// to the board, grows to full size and lifts; it follows the finger over the board's plane and,
// let go within SNAPPING_DISTANCE of its own place, snaps in, else flies back to its holder.
// Solved once every piece is placed and no piece still moves or turns. Its draws, the picture's
// and one shuffle seed, come from the random source `init` gets.
#include <memory>
#include <vector>

#include "framework/tween/tween.h"
#include "room/room_content.h"

struct JigsawTile {
  bool assigned = false;  // in its place on the board
  engine::Ref<engine::GameObject> gameObject;
  std::shared_ptr<CorvelTween::TweenPos> posTween;
  std::shared_ptr<CorvelTween::TweenScale> scaTween;
  std::shared_ptr<CorvelTween::TweenRot> rotTween;
  bool onlyZ = false;  // the move drives only the world z (the lift while the finger drags x and y)
  engine::Ref<engine::GameObject> assignedHolder;

  template <class V>
  void fields(V& v) {
    v("assigned", assigned);
    v("gameObject", gameObject);
    v("onlyZ", onlyZ);
    v("assignedHolder", assignedHolder);
  }
};

class Jigsaw : public SegScriptable {
 public:
  static constexpr float SNAPPING_DISTANCE = 0.07f;
  static constexpr float PIECE_SIDE_SCALE = 0.6f;
  static constexpr int HOLDER_COUNT = 10;
  static constexpr float LIFT = 0.02f;

  std::vector<JigsawTile> tiles;  // piece i belongs in place i
  std::vector<engine::Ref<engine::GameObject>> empties;
  std::vector<engine::Ref<engine::GameObject>> holders;

  // Play state, not scene data.
  int activeTile = -1;  // a place in `tiles`
  std::vector<bool> boardStates;
  std::vector<int> tileIndexes;
  bool piecesShown = false;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("tiles", tiles);
    v("empties", empties);
    v("holders", holders);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  // Every piece at its place, turned as the board and at full size, and finished.
  void DEBUG_Solve() override;

  // The loose pieces for the difficulty: a step of ceil(10 / maxDifficulty) a level, between one
  // step and 10. A top of the range of 0 or less is taken as 1.
  static int missingPiecesCount(int difficulty, int maxDifficulty);
  // Chooses the first `missingPiecesCount` pieces of a shuffle seeded by one draw (0, 1000) and
  // puts them on the holders in order.
  void randomizeJigsawPuzzle(ScriptableInitInfo& info, int missingPiecesCount);

 private:
  bool isLoose(int tile) const { return !tiles[static_cast<std::size_t>(tile)].assigned; }
  void pickUp(const ScriptableUpdateInfo& info);
  void letGo(const ScriptableUpdateInfo& info);
  void sendBack(JigsawTile& tile);
  void putOnHolder(JigsawTile& tile);
  void frame(const ScriptableUpdateInfo& info);
};
ENGINE_DECLARE_COMPONENT(Jigsaw)
