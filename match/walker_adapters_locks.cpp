// The room walker's adapters of the locks: the joystick lock, the slider lock and the
// pattern-button lock.
#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "framework/animation/animated_transform.h"
#include "match/walker_adapters.h"
#include "puzzles/picture/arrow_lock.h"
#include "puzzles/picture/conn_buttons.h"
#include "puzzles/picture/seq_lock.h"

namespace {

// The joystick turns a finger's move (dx, dy) into 0.25 * (-dx * right + 0.77 * dy * forward).
constexpr float kKnobDragScale = 0.25f;
constexpr float kKnobDragUpScale = 0.77f;
// A knob pushed a little past its arm's end still stops there.
constexpr float kKnobOvershoot = 1.3f;
// A lever drag whose turn is not measured yet: a share of the screen that turns it well past half.
constexpr float kLeverGuessedShare = 0.35f;

engine::Vector3 keyframePosition(const AnimatedTransform& anim, bool last) {
  const Frame& frame = last ? anim.timeline->frames.back() : anim.timeline->frames.front();
  const engine::Transform* parent = anim.transform()->parent();
  return parent ? parent->transformPoint(frame.position) : frame.position;
}

// A slider moved along its line from where it stands to progress `to`: the finger follows the
// slider on the screen.
std::optional<engine::Vector2> sliderDragShare(const AnimatedTransform& slider, float to) {
  if (!slider.timeline || slider.timeline->frames.empty()) return std::nullopt;
  const engine::Vector3 start = keyframePosition(slider, false);
  const engine::Vector3 line = keyframePosition(slider, true) - start;
  const std::optional<engine::Vector2> from = walker_adapters::screenPoint(start + line * slider.current);
  const std::optional<engine::Vector2> at = walker_adapters::screenPoint(start + line * to);
  if (!from || !at) return std::nullopt;
  const engine::Vector2 by = *at - *from;
  return engine::Vector2(by.x / static_cast<float>(engine::Device::screenWidth()),
                         by.y / static_cast<float>(engine::Device::screenHeight()));
}

}  // namespace

// Per direction of the code, the knob dragged along that arm of its track to its end; the pushes
// already at the window's end count as made. Nothing is touched until the knob is back home.
std::optional<PuzzleMove> arrowLockMove(SegScriptable& scriptable) {
  auto& lock = dynamic_cast<ArrowLock&>(scriptable);
  if (lock.finished) return std::nullopt;
  const std::vector<int> code = lock.solve();
  if (code.empty() || !lock.mover || lock.moveEmpties.size() != lock_rules::TRACK_POINTS) return std::nullopt;
  const std::deque<int>& window = lock.window.playerMoves;
  // The longest start of the code the last pushes already hold.
  int made = 0;
  for (int k = static_cast<int>(std::min(code.size(), window.size())); k > 0; --k) {
    if (std::equal(code.begin(), code.begin() + k, window.end() - k)) {
      made = k;
      break;
    }
  }
  const int remaining = static_cast<int>(code.size()) - made;
  if (remaining == 0) return std::nullopt;
  engine::Transform* knob = lock.mover->transform();
  if (lock.moverActive || knob->localPosition() != lock.moverPositionAtCenter || !lock.window.moverReset) {
    return PuzzleMove{nullptr, remaining};
  }
  const int direction = code[static_cast<std::size_t>(made)];
  const auto end = std::find(lock_rules::POINT_CODES.begin(), lock_rules::POINT_CODES.end(), direction);
  const engine::Vector3 arm =
      lock.moveEmpties[static_cast<std::size_t>(end - lock_rules::POINT_CODES.begin())]->transform()->position() -
      knob->position();
  const engine::Transform& frame = *lock.transform();
  const engine::Vector2 share =
      walker_adapters::fingerShareFor(arm, frame.right(), frame.forward(), kKnobDragScale, kKnobDragUpScale);
  return PuzzleMove{lock.mover, remaining, share * kKnobOvershoot};
}

// Per slider the code wants elsewhere, a drag of it to its notch, ascending; then, on a lock with
// a lever, a drag of the lever well past half way. Nothing is touched while a part moves.
std::optional<PuzzleMove> seqLockMove(SegScriptable& scriptable) {
  auto& lock = dynamic_cast<SeqLock&>(scriptable);
  if (lock.finished) return std::nullopt;
  const SeqLock::Solution solution = lock.solve();
  const int remaining = static_cast<int>(solution.moves.size()) + (solution.pullLever ? 1 : 0);
  if (remaining == 0 || !lock.solution) return std::nullopt;
  if (lock.sliderActive || lock.leverActive || lock.snapSlider || lock.snapLeverTo >= 0.0f) {
    return PuzzleMove{nullptr, remaining};
  }
  if (!solution.moves.empty()) {
    const lock_rules::DialMove& move = solution.moves.front();
    if (move.dial < 0 || move.dial >= static_cast<int>(lock.sliders.size()) || !lock.sliders[static_cast<std::size_t>(move.dial)]) {
      return std::nullopt;
    }
    AnimatedTransform& slider = *lock.sliders[static_cast<std::size_t>(move.dial)];
    if (slider.hotspotCount <= 0) return std::nullopt;
    const float notch = static_cast<float>(move.position) / static_cast<float>(slider.hotspotCount);
    const std::optional<engine::Vector2> share = sliderDragShare(slider, notch);
    if (!share) return std::nullopt;
    return PuzzleMove{slider.gameObject(), remaining, *share};
  }
  AnimatedTransform& lever = *lock.lever;
  // The lever turns by the finger's share over its calibration's ratio, along its drag direction.
  const float measured = lever.screenRelToCurrentRatio;
  const float share = measured > 0.0f && std::isfinite(measured)
                          ? std::clamp((1.0f - lever.current) * measured * 1.5f, 0.1f, 0.45f)
                          : kLeverGuessedShare;
  const float direction = lever.dragRotDirection < 0 ? -1.0f : 1.0f;
  const engine::Vector2 by = lever.dragType == DragType::RotateHorizontal ? engine::Vector2(share * direction, 0.0f)
                                                                          : engine::Vector2(0.0f, share * direction);
  return PuzzleMove{lever.gameObject(), remaining, by};
}

// A tap on each button the board's solution names, in order, once every button has arrived.
std::optional<PuzzleMove> connButtonsMove(SegScriptable& scriptable) {
  auto& lock = dynamic_cast<ConnButtons&>(scriptable);
  if (lock.finished) return std::nullopt;
  if (!lock.selectedPattern) return std::nullopt;
  const std::vector<int> presses = lock.solve();
  if (presses.empty()) return std::nullopt;
  const int remaining = static_cast<int>(presses.size());
  if (!lock.buttonsPressedIndexes.empty()) return PuzzleMove{nullptr, remaining};
  const int cell = presses.front();
  if (cell < 0 || cell >= static_cast<int>(lock.buttons.size()) || !lock.buttons[static_cast<std::size_t>(cell)]) {
    return std::nullopt;
  }
  return PuzzleMove{lock.buttons[static_cast<std::size_t>(cell)]->gameObject(), remaining};
}
