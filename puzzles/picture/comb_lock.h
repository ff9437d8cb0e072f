#pragma once
// The combination lock and its digit board. The board (CombHint) draws one digit per rotary
// button of its lock and shows digit d as the glyph of d + 1; the lock (CombLock) opens on any
// frame in which nothing moves and every button rests on its digit. Buttons are keyframed
// animations whose hotspots are their positions: the finger turns one, and released it settles on
// the nearest. The draw and the test are lock_rules'.
#include <vector>

#include "framework/animation/animated_transform.h"
#include "puzzles/picture/lock_code.h"
#include "puzzles/picture/lock_rules.h"
#include "room/seg_scriptable.h"

class CombHint : public SegScriptable {
 public:
  // Tile i shows the digit of button i.
  std::vector<engine::Ref<engine::GameObject>> symbols;
  LockCode solution;

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo&) override {}
  void reset() override {}
  void DEBUG_Solve() override {}

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("symbols", symbols);
  }
};

class CombLock : public SegScriptable {
 public:
  std::vector<engine::Ref<AnimatedTransform>> buttons;
  // The positions of every button (the first one's hotspot count).
  int buttonSides = 0;
  engine::Ref<AnimatedTransform> dragButton;
  int dragStartHotspot = 0;
  engine::Ref<AnimatedTransform> snapButton;
  // The board's code itself; null while the lock is inert.
  LockCode solution;

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override {}
  // Every button turned to its digit; finished.
  void DEBUG_Solve() override;

  // The buttons to turn, each to its digit.
  std::vector<lock_rules::DialMove> solve() const;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("buttons", buttons);
    v("buttonSides", buttonSides);
  }
};

ENGINE_DECLARE_COMPONENT(CombHint)
ENGINE_DECLARE_COMPONENT(CombLock)
