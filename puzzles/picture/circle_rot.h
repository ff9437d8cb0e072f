#pragma once
// The gem-circle puzzle in the room: overlapping circles of gems, a gem on a crossing belonging
// to both. A drag along a circle turns its gems about the circle's centre; let go, they glide
// into the nearest slots and the crossings take the gems now standing on them. Solved when every
// target slot (where the blue gems stand in the authored scene) holds a blue gem. The rules are
// CircleRotBoard's, on gem numbers (places in `gemsRaw`); the scramble draws only through the
// random source `init` gets.
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "framework/audio/corvel_audio.h"
#include "puzzles/picture/circle_rot_board.h"
#include "room/room_content.h"

class CircleRot : public SegScriptable {
 public:
  static constexpr float GEM_SNAPPING_SPEED = 0.3f;    // world units a second
  static constexpr float GEM_HIGHLIGHT_SPEED = 0.02f;  // per channel a frame
  static const engine::Color GEM_HIGHLIGHT_COLOR;
  // Within this of its slot a gliding gem has arrived.
  static constexpr float SNAP_EPSILON = 0.001f;
  // The finger must have gone this many pixels from where it began before a circle is picked.
  static constexpr float PICK_PIXELS = 2.0f;

  std::vector<engine::Ref<engine::GameObject>> colliderCircles;  // the touch discs, by name number
  std::vector<engine::Ref<engine::GameObject>> gemsRaw;          // every gem, in scene order

  // Play state, not scene data.
  CircleRotBoard board;
  std::vector<std::vector<engine::Vector3>> gemPositions;  // per circle and slot, as authored
  std::vector<engine::Vector3> pivotPositions;
  int activeCircleIndex = -1;
  int snappingCircleIndex = -1;
  int closestGem = -1;  // a place in gemsRaw
  float initialHitpointOffset = 0.0f;
  CorvelSoundRef dragSound;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("colliderCircles", colliderCircles);
    v("gemsRaw", gemsRaw);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  void DEBUG_Solve() override { finished = true; }

  engine::GameObject* gem(int index) const { return gemsRaw[static_cast<std::size_t>(index)].get(); }
  // The gems now on circle `circle`, in slot order.
  std::vector<engine::GameObject*> circleGems(int circle) const;
  // The fewest whole-slot turns that solve the board as it stands (CircleRotBoard::solve).
  std::vector<CircleRotBoard::Turn> solve() const { return board.solve(); }

 private:
  void pick(const ScriptableUpdateInfo& info);
  void release();
  void interrupt();
  void frame(const ScriptableUpdateInfo& info);
  void stopDragSound();
  void placeGems(int circle);
};
ENGINE_DECLARE_COMPONENT(CircleRot)
