#pragma once
// The joystick lock and its arrow board. The board (ArrowHint) draws four directions and shows
// them as atlas arrows; the lock (ArrowLock) is a knob on a plus-shaped track with four lamps,
// which opens when the last four pushes, read oldest first, are the board's arrows and the knob
// rests in the centre untouched. The rules (the draw, the push window) are lock_rules'; this file
// turns the finger into knob movement along the track and the window into lamps and a sound.
#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "puzzles/picture/lock_code.h"
#include "puzzles/picture/lock_rules.h"
#include "room/seg_scriptable.h"

class ArrowHint : public SegScriptable {
 public:
  // Tile i shows the i-th arrow.
  std::vector<engine::Ref<engine::GameObject>> symbols;
  LockCode solution;

  // The atlas character of each direction code.
  static constexpr std::array<char, lock_rules::DIRECTIONS> ARROW_SYMBOLS{
      TEX_SYMBOL_ARROW_UP, TEX_SYMBOL_ARROW_RIGHT, TEX_SYMBOL_ARROW_DOWN, TEX_SYMBOL_ARROW_LEFT};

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

class ArrowLock : public SegScriptable {
 public:
  static constexpr float MOVER_TURN_RADIUS = 0.002f;
  static constexpr float ARROW_HIGHLIGHT_CHANGE_SPEED = 0.015f;
  static constexpr float MOVER_HGHLIGHT_CHANGE_SPEED = 0.015f;
  static constexpr float MOVER_RETURN_SPEED = 0.25f;
  static constexpr float ARRIVAL_DISTANCE = 0.003f;
  static const engine::Color ARROW_DEFAULT_COLOR;
  static const engine::Color ARROW_HIGHLIGHT_COLOR;
  static const engine::Color MOVER_LIT_COLOR;

  engine::Ref<engine::GameObject> mover;
  // By direction code: up, right, down, left.
  std::vector<engine::Ref<engine::GameObject>> arrows;
  engine::Vector3 moverPositionAtCenter;
  engine::Vector3 moverSize;
  bool moverActive = false;
  // The board's code itself; null while the lock is inert (no board of its kind).
  LockCode solution;
  // The last pushes and whether a push counts now.
  lock_rules::PushWindow window;
  std::array<bool, lock_rules::DIRECTIONS> arrowsLit{};
  bool moverLit = false;
  std::vector<engine::GameObject*> moveEmpties;
  int iPoint = lock_rules::CENTRE_POINT;
  int iLine = -1;
  int iClosest = lock_rules::CENTRE_POINT;
  std::vector<engine::Vector2Int> linePoints;
  std::vector<std::vector<int>> pointLines;
  engine::Vector3 movement;

  void import(const ScriptableImportInfo& info) override;
  void init(ScriptableInitInfo& info) override;
  void update(ScriptableUpdateInfo& info) override;
  void reset() override {}
  void DEBUG_Solve() override { finished = true; }

  // The directions that open the lock, in order: push the knob each way until it arrives.
  std::vector<int> solve() const;

  template <class V>
  void fields(V& v) {
    SegScriptable::fields(v);
    v("mover", mover);
    v("arrows", arrows);
  }

 private:
  void step(const ScriptableUpdateInfo& info);
};

ENGINE_DECLARE_COMPONENT(ArrowHint)
ENGINE_DECLARE_COMPONENT(ArrowLock)
