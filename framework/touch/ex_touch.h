#pragma once
// Touch records: one record per finger on the screen, kept up to date once per frame by
// TouchInput::query with absolute, per-frame and screen-relative movement, a latched "moved"
// flag and a long-hold flag. The caller owns the list and removes released records itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector2.h"

struct ExTouch {
  // Unique over the whole run, never 0: tells one touch from the next even when the platform
  // reuses a finger number.
  std::uint32_t id = 0;
  std::int32_t fingerId = 0;
  bool isUI = false;
  // The caller's list was empty when this record was made.
  bool first = false;
  engine::Vector2 startPos;
  engine::Vector2 lastFramePos;
  engine::Vector2 pos;
  engine::Vector2 frameDelta;
  // frameDelta over the screen's width and height.
  engine::Vector2 frameDeltaRel;
  engine::Vector2 delta;
  engine::Vector2 deltaRel;
  // Per axis, the sums of the absolute frame deltas so far.
  engine::Vector2 traveled;
  engine::Vector2 traveledRel;
  // Only in the frame the record was made.
  bool pressed = false;
  // The touch ended or was cancelled in this frame.
  bool released = false;
  // Game time when the record was made.
  float pressTimestamp = 0.0f;
  bool moved = false;
  bool longhold = false;
};

// Records are shared so that the room can point at "the first touch" of a gesture while the
// list grows.
using ExTouchRef = std::shared_ptr<ExTouch>;

class TouchInput {
 public:
  // The last id handed out.
  static inline std::uint32_t idCounter = 0;

  // Brings the records up to date with the platform's touches of this frame: a touch that
  // begins makes a record (appended even when its finger still has one), any other touch
  // updates the first record of its finger, or is logged as untracked. Never removes records.
  static void query(std::vector<ExTouchRef>& touches);

 private:
  static ExTouchRef create(int fingerId, bool isUI, bool first, const engine::Vector2& startPos);
  static void update(ExTouch& touch, const engine::Vector2& position, bool released);
};
