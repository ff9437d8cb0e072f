#pragma once
// The slider lock and its notch board. The board (SeqHint) is a replica bank of sliders set to
// the code it draws; the lock (SeqLock) has four sliders the player drags onto notches and
// perhaps a lever. Without a lever it opens when a released slider has settled and all four match;
// with one, the lever pulled past half way while all match goes on to 1 and opens it. Sliders and
// lever are keyframed animations (notches are hotspots). The draw and the test are lock_rules'.
#include <vector>

#include "framework/animation/animated_transform.h"
#include "puzzles/picture/lock_code.h"
#include "puzzles/picture/lock_rules.h"
#include "room/seg_scriptable.h"

class SeqHint : public SegScriptable {
 public:
  static constexpr int SLIDER_COUNT = 4;

  std::vector<engine::Ref<AnimatedTransform>> sliders;
  LockCode solution;

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo&) override {}
  void reset() override {}
  void DEBUG_Solve() override {}

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("sliders", sliders);
  }
};

class SeqLock : public SegScriptable {
 public:
  static constexpr int SLIDER_COUNT = 4;
  static constexpr float LEVER_OPENS_ABOVE = 0.5f;

  std::vector<engine::Ref<AnimatedTransform>> sliders;
  // Null on a lock without one.
  engine::Ref<AnimatedTransform> lever;
  // The board's code itself; null while the lock is inert.
  LockCode solution;
  bool sliderActive = false;
  bool leverActive = false;
  // Where the released lever is going (0 or 1); -1 when it is not moving.
  float snapLeverTo = -1.0f;
  engine::Ref<AnimatedTransform> dragSlider;
  engine::Ref<AnimatedTransform> snapSlider;
  int startHotspot = -1;

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override {}
  void DEBUG_Solve() override {}

  bool checkSlidersPositions() const;

  // The sliders to set, each to its notch; then, on a lock with a lever, pull it.
  struct Solution {
    std::vector<lock_rules::DialMove> moves;
    bool pullLever = false;
  };
  Solution solve() const;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("sliders", sliders);
    v("lever", lever);
  }
};

ENGINE_DECLARE_COMPONENT(SeqHint)
ENGINE_DECLARE_COMPONENT(SeqLock)
