// The walker's combination-lock adapter: the buttons its board says are off, lowest first, each
// dragged up or down the short way round by as many positions as it is off, once every button
// rests. A drag turns a button by the finger's share of the screen over the ratio the button's
// calibration measures when the drag starts, from the touched point of the button; the walker
// has the calibration measure it beforehand for the point it will press, so that each turn lands
// on its digit at once, wherever the lock stands (a tray, a shelf) and however the button already
// turned.
#include <array>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "framework/animation/animated_transform.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "match/walker_adapters.h"
#include "puzzles/picture/comb_lock.h"
#include "puzzles/picture/lock_pair.h"

namespace {

// Before a button's first drag, when no press point of it takes the touch: a share that turns it
// a little, so that the drag measures its ratio.
constexpr float kGuessedCombRatio = 0.25f;
// Where a press may land on the button, as shares of its collider's extents from its centre.
constexpr std::array<std::array<float, 2>, 5> kCombPressOffsets{{{0, 0}, {-0.4f, 0}, {0.4f, 0}, {0, -0.4f}, {0, 0.4f}}};

// Where a press at `point` lands on the lock as the room's touch-down scan sees it: the first hit
// on a target that acts on a finger (a blocker, an animated part, an item, a puzzle's part), when
// that is the button's own collider.
std::optional<engine::Vector3> buttonImpact(Room& room, const CombLock& lock, const AnimatedTransform& button,
                                            const engine::Vector2& point) {
  for (const TouchTargetHit& hit : room.getTouchTargetHits(point, false, -1.0f)) {
    const TouchTarget* tt = hit.tt.get();
    if (!tt || !tt->isActiveAndEnabled()) continue;
    if (tt->action != TTAction::Interaction && tt->action != TTAction::Block) continue;
    const SegPiece* piece = tt->piece.get();
    if (piece && !room.isSegPieceEnabled(piece)) continue;
    if (piece == &lock) {
      const int part = hitPart(hit.hit, lock.buttons);
      if (part < 0 || lock.buttons[static_cast<std::size_t>(part)].get() != &button) return std::nullopt;
      return hit.hit.point;
    }
    // Another puzzle lets the finger through; anything else takes it.
    if (dynamic_cast<const SegScriptable*>(piece) == nullptr) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PuzzleMove> combLockMove(SegScriptable& scriptable) {
  auto& lock = dynamic_cast<CombLock&>(scriptable);
  const std::vector<lock_rules::DialMove> moves = lock.solve();
  if (moves.empty() || lock.buttonSides <= 0) return std::nullopt;
  const int remaining = static_cast<int>(moves.size());
  if (lock.dragButton || lock.snapButton) return PuzzleMove{nullptr, remaining};
  const lock_rules::DialMove& move = moves.front();
  AnimatedTransform& button = *lock.buttons[static_cast<std::size_t>(move.dial)];
  // The buttons turn round: the shorter way.
  const int sides = lock.buttonSides;
  int steps = ((move.position - button.currentHotspot) % sides + sides) % sides;
  if (steps > sides / 2) steps -= sides;
  const float turn = static_cast<float>(steps) / static_cast<float>(sides);
  const float direction = button.dragRotDirection < 0 ? -1.0f : 1.0f;

  Room* room = engine::findObjectOfType<Room>();
  const engine::Camera* camera = room ? room->player.camera.get() : nullptr;
  const auto* collider = button.gameObject()->getComponent<engine::Collider>();
  if (room && camera && collider && button.timeline) {
    const engine::Bounds box = collider->bounds();
    for (const auto& [across, up] : kCombPressOffsets) {
      const engine::Vector3 at = box.center + engine::Vector3(across * box.extents.x, up * box.extents.y, 0.0f);
      const std::optional<engine::Vector2> press = walker_adapters::screenPoint(at);
      if (!press) continue;
      const std::optional<engine::Vector3> impact = buttonImpact(*room, lock, button, *press);
      if (!impact) continue;
      const float ratio = AnimatedTransform::calibratedRatio(button, *impact, *camera);
      if (!(ratio > 0.0f) || !std::isfinite(ratio)) continue;
      PuzzleMove drag{button.gameObject(), remaining, engine::Vector2(0.0f, turn * ratio * direction)};
      drag.pressAt = *press;
      return drag;
    }
  }
  // No point of the button takes a press cleanly: its last drag's measure, or a guess.
  const float measured = button.screenRelToCurrentRatio;
  const float ratio = measured > 0.0f && std::isfinite(measured) ? measured : kGuessedCombRatio;
  return PuzzleMove{button.gameObject(), remaining, engine::Vector2(0.0f, turn * ratio * direction)};
}
