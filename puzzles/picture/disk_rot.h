#pragma once
// The ring-rotation picture puzzle in the room: a round picture cut into three concentric rings,
// each turned away from upright by its start angle; the finger turns a ring about the common
// centre, a ring let go within SNAP_DISTANCE of upright glides upright, and the puzzle is solved
// in the first frame in which all three rest exactly upright with none held. A ring named by a
// missing item stays hidden until the items are in and the puzzle is in focus. The picture is
// the puzzle's one draw; the built-in set is chosen by a draw that takes nothing from the room's
// generator.
#include <array>
#include <vector>

#include "framework/animation/animated_transform.h"
#include "room/room_content.h"

class DiskRot : public SegScriptable {
 public:
  static constexpr int RING_COUNT = 3;
  // A fraction of a full turn (9 degrees): the snap zone on either side of upright.
  static constexpr float SNAP_DISTANCE = 0.025f;
  // A set: rows 0 to 2 are the link rows of rings 0 to 2, entries 2j and 2j + 1 belonging to ring
  // j for a forward and a backward turn (a ring's own pair says whether it may turn that way);
  // row 3 holds the start angles in degrees.
  using RingSet = std::array<std::array<int, 2 * RING_COUNT>, RING_COUNT + 1>;
  static const std::vector<RingSet>& builtInSets();

  engine::Ref<AnimatedTransform> ring1;
  engine::Ref<AnimatedTransform> ring2;
  engine::Ref<AnimatedTransform> ring3;

  // Play state, not scene data.
  std::vector<engine::Ref<AnimatedTransform>> rings;  // ring1, ring2, ring3
  int activeRingIndex = -1;
  RingSet currentSet{};
  bool piecesShown = false;
  float startRotation = 0.0f;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("ring1", ring1);
    v("ring2", ring2);
    v("ring3", ring3);
  }

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // The puzzle cannot be reset.
  void reset() override {}
  // Every ring upright (its sounds on), and finished.
  void DEBUG_Solve() override;

  // A turn from `oldValue` to `newValue` of a full-turn ring as a signed fraction of a turn in
  // [-0.5, 0.5], taken across the seam the short way; positive is forward.
  static float signedTurn(float oldValue, float newValue);

 private:
  bool partsComplete() const;
  void turnHeldRing(const ScriptableUpdateInfo& info);
  void frame();
};
ENGINE_DECLARE_COMPONENT(DiskRot)
