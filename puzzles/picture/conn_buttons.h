#pragma once
// The pattern-button lock and its pattern board. The board (ConnButtonsHint) chooses a two-cell
// stamp and a target picture of lit tiles (ConnButtonsBoard) and shows it by hiding its dark
// tiles; the lock (ConnButtons) is a square grid of light buttons where every press toggles the
// stamp around the pressed button. Buttons animate and glow toward their new state; once the last
// has arrived the lock tests whether exactly the board's picture is lit.
#include <vector>

#include "engine/math/color.h"
#include "framework/animation/animated_transform.h"
#include "puzzles/picture/conn_buttons_board.h"
#include "puzzles/picture/lock_code.h"
#include "room/seg_scriptable.h"

class ConnButtonsHint : public SegScriptable {
 public:
  int gridHeight = 0;
  int gridWidth = 0;
  // Tile i lights cell i.
  std::vector<engine::Ref<engine::GameObject>> symbols;
  // The target (cell values, then the stamp's index) and the stamp; set on the board in the room,
  // not on its zoom copy.
  std::vector<int> currentSet;
  LockCode currentPattern;

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo&) override {}
  void reset() override {}
  void DEBUG_Solve() override {}

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("gridHeight", gridHeight);
    v("gridWidth", gridWidth);
    v("symbols", symbols);
  }
};

class ConnButtons : public SegScriptable {
 public:
  static const engine::Color LIT_COLOR;
  static constexpr float COLOR_SPEED = 2.0f;

  std::vector<engine::Ref<AnimatedTransform>> buttons;
  int gridWidth = 0;
  int gridHeight = 0;
  // Cells still moving to their new state, in the order they were toggled, without repeats.
  std::vector<int> buttonsPressedIndexes;
  std::vector<bool> buttonsStates;
  // The board's target read as lit / dark; its last entry (the stamp) is never compared.
  std::vector<bool> solution;
  // The board's stamp itself; null while the lock is inert.
  LockCode selectedPattern;
  int patternWidth = 0;
  int patternHeight = 0;
  bool animationsFinished = false;

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  // Every lit button goes dark, animated.
  void reset() override;
  // Colours the target's buttons lit (states unchanged); finished.
  void DEBUG_Solve() override;

  // The buttons to tap, in order, from the states as they are.
  std::vector<int> solve() const;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("buttons", buttons);
    v("gridWidth", gridWidth);
    v("gridHeight", gridHeight);
  }

 private:
  void press(int cell);
  void toggle(int cell);
};

ENGINE_DECLARE_COMPONENT(ConnButtonsHint)
ENGINE_DECLARE_COMPONENT(ConnButtons)
