#pragma once
// The records of a finger moving a room animation: the drag while the finger is down, and the
// coast that carries the animation on after the finger lifts until it rests.
#include <array>
#include <memory>
#include <optional>

#include "engine/math/animation_curve.h"
#include "engine/object/object.h"
#include "framework/tween/tween.h"
#include "room/segment.h"

// One recorded frame of a drag: game time and the animation's progress then.
struct SegAnimDragFrame {
  float timestamp{};
  float current{};
};

// A piece coasting after the finger lifted.
struct SegAnimDragStop {
  engine::Ref<SegPiece> piece;
  float timestamp{};         // game time of the last step
  float currentPerSecond{};  // speed at release, in progress per second
  float direction{};         // +1 toward the end (1), -1 toward the start (0)
  // Speed factor by the progress covered in `direction`, or none. A copy of the room's curve:
  // a coast never depends on the shared references staying alive.
  std::optional<engine::AnimationCurve> decelerationCurve;
  // For a piece that does not snap: the speed falling to 0 over 1 s; null otherwise.
  std::shared_ptr<CorvelTween::TweenFloat> noSnapDeceleration;
};

// The drag in progress; the room holds at most one.
struct SegAnimDrag {
  static constexpr int FRAME_COUNT = 32;

  // A real move: a click, a resumed coast, or a drag whose summed travel exceeded 0.1.
  bool valid{};
  engine::Ref<SegPiece> piece;  // a SegAnimation, or the SegItem being inserted
  float startCurrent{};         // the progress when the finger came down
  int frameCount{};             // frames recorded so far
  // The last 32 recorded frames, frame k at k mod 32.
  std::array<SegAnimDragFrame, FRAME_COUNT> frames{};
  // The coast the finger caught on this piece.
  std::optional<SegAnimDragStop> interruptedDragStop;
};
