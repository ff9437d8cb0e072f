// The finger's drags of room animations (drawers, lids, levers, an item being inserted): the drag
// follows the finger and records its last 32 frames; on release the frames decide whether the
// piece plays (Click), resumes a caught coast, glides out (no snap), coasts after a fling or snaps
// to its nearer end. Coasts advance in the frame step, and reaching 1 finishes the piece.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/time.h"
#include "framework/animation/animated_transform.h"
#include "framework/touch/touch_target.h"
#include "framework/tween/tween_create.h"
#include "match/room.h"

namespace {

constexpr float SNAP_TIME = 0.25f;
constexpr float MAX_SPEED = 3.0f;
constexpr float VALID_TRAVEL = 0.1f;
constexpr float NEAR_END = 0.05f;
constexpr float NO_SNAP_GLIDE_TIME = 1.0f;
constexpr int KEPT_SIGNS = 5;

void removeInteractionTarget(AnimatedTransform& anim) {
  TouchTarget::findAndRemoveIfExists(anim.gameObject(), TTAction::Interaction);
}

std::string pieceName(const SegPiece& piece) { return piece.gameObject()->name(); }

// Frame k of the drag, k from 0 to frameCount - 1 and within the last 32.
SegAnimDragFrame& frameAt(SegAnimDrag& drag, int k) {
  return drag.frames[static_cast<std::size_t>(k % SegAnimDrag::FRAME_COUNT)];
}

// A coast of `piece`, appended to the room's list. A piece that does not snap gets its 1-second
// deceleration and no curve.
void startCoast(Room& room, SegPiece* piece, float speed, float direction, const engine::AnimationCurve* curve,
                bool nonSnap) {
  SegAnimDragStop stop;
  stop.piece = piece;
  stop.timestamp = engine::Time::time();
  stop.currentPerSecond = speed;
  stop.direction = direction;
  if (curve) stop.decelerationCurve = *curve;
  if (nonSnap) stop.noSnapDeceleration = CorvelTween::tweenFloat(speed, 0.0f, NO_SNAP_GLIDE_TIME);
  room.segAnimDragStopList.push_back(std::move(stop));
}

const engine::AnimationCurve* sharedCurve(const Room& room, engine::AnimationCurve RoomShared::*curve) {
  const RoomShared* shared = room.shared.get();
  return shared ? &(shared->*curve) : nullptr;
}

// Toward 0 below the middle, else toward 1, in a time that shrinks with the way already covered.
void snapToNearerEnd(Room& room, SegPiece* piece, const AnimatedTransform& anim) {
  const float current = anim.current;
  const float direction = current < 0.5f ? -1.0f : 1.0f;
  const float snapTime = direction > 0.0f ? SNAP_TIME * current : SNAP_TIME * (1.0f - current);
  const float distance = direction > 0.0f ? 1.0f - current : current;
  startCoast(room, piece, distance / snapTime, direction, sharedCurve(room, &RoomShared::segAnimSnapCurve), false);
}

}  // namespace

AnimatedTransform* Room::getAnimatedTransformFromSegPiece(SegPiece* piece) {
  if (!piece) return nullptr;
  if (auto* anim = dynamic_cast<SegAnimation*>(piece)) return anim->anim.get();
  if (auto* item = dynamic_cast<SegItem*>(piece)) return item->anim.get();
  engine::logError("getAnimatedTransformFromSegPiece: '" + pieceName(*piece) + "' is neither an animation nor an item");
  return nullptr;
}

bool Room::isPieceNonSnapableSegAnim(const SegPiece* piece) {
  const auto* anim = dynamic_cast<const SegAnimation*>(piece);
  return anim && anim->anim && !anim->anim->useSnap;
}

bool Room::checkAndUpdateSegAnimIfFinished(SegPiece* piece, AnimatedTransform& anim) {
  auto atAnEnd = [&] { return anim.current == 0.0f || anim.current == 1.0f; };
  if (!piece) return atAnEnd();
  if (anim.current == 1.0f) {
    if (!isPieceSwitchableSegAnim(piece)) removeInteractionTarget(anim);
    if (!isSegPieceFinished(piece, true)) segPieceFinished(piece);
  } else if (piece->finished) {
    // Only a finish is undone: a piece that never finishes never applied its actions, and undoing
    // them would raise its targets' counters on every frame it moves.
    segPieceUnfinished(piece, true);
  }
  return atAnEnd();
}

void Room::finishSegAnimDrag() {
  if (!segAnimDrag) return;
  SegAnimDrag& drag = *segAnimDrag;
  SegPiece* piece = drag.piece.get();
  AnimatedTransform* anim = getAnimatedTransformFromSegPiece(piece);
  if (!anim) return;
  // 1. A click plays the animation to its end.
  if (anim->dragType == DragType::Click) {
    drag.valid = true;
    if (auto* segAnim = dynamic_cast<SegAnimation*>(piece)) addPlayingSegAnim(segAnim);
    removeInteractionTarget(*anim);
    return;
  }
  if (drag.frameCount > 1) {
    // 2. The recorded frames, newest pair first.
    const int n = std::min(drag.frameCount, SegAnimDrag::FRAME_COUNT);
    float elapsed = 0.0f;
    float travel = 0.0f;
    int signs = 0;
    for (int pair = 0; pair < n - 1; ++pair) {
      const SegAnimDragFrame& newer = frameAt(drag, drag.frameCount - 1 - pair);
      const SegAnimDragFrame& older = frameAt(drag, drag.frameCount - 2 - pair);
      const float change = newer.current - older.current;
      elapsed += newer.timestamp - older.timestamp;
      travel += std::fabs(change);
      if (pair < KEPT_SIGNS) signs += change >= 0.0f ? 1 : -1;
    }
    // 2.1.-2.2.
    drag.valid = travel > VALID_TRAVEL;
    const bool nonSnap = isPieceNonSnapableSegAnim(piece);
    if (checkAndUpdateSegAnimIfFinished(piece, *anim) && !nonSnap) return;
    // 2.3. Frames that share their time (time scale 0) give no speed rather than a NaN one.
    const float direction = signs >= 0 ? 1.0f : -1.0f;
    const float speed = elapsed > 0.0f ? std::min(travel / elapsed, MAX_SPEED) : 0.0f;
    // 2.4.
    if (nonSnap) {
      startCoast(*this, piece, speed, direction, nullptr, true);
      return;
    }
    // 2.5. A fling that arrives within the snap time.
    const float target = direction > 0.0f ? 1.0f : 0.0f;
    if (speed != 0.0f && anim->dragType != DragType::RotateCircular &&
        std::fabs(target - anim->current) / speed <= SNAP_TIME) {
      startCoast(*this, piece, speed, direction, sharedCurve(*this, &RoomShared::segAnimStopCurve), false);
      return;
    }
    // 2.6. A small push near an end lands there at once.
    const float nearerEnd = anim->current < 0.5f ? 0.0f : 1.0f;
    if (!drag.valid && std::fabs(nearerEnd - anim->current) <= NEAR_END) {
      AnimatedTransform::setCurrent(*anim, nearerEnd, AnimatedTransform::FLAG_ALL);
      syncAnimationsWithSegPiece(piece, *anim, true);
      checkAndUpdateSegAnimIfFinished(piece, *anim);
      return;
    }
  } else if (drag.interruptedDragStop) {
    // 3. A tap on a coasting piece lets it coast on from where it is.
    drag.valid = true;
    SegAnimDragStop stop = std::move(*drag.interruptedDragStop);
    drag.interruptedDragStop.reset();
    stop.timestamp = engine::Time::time();
    segAnimDragStopList.push_back(std::move(stop));
    return;
  }
  // 2.7. and 4.
  snapToNearerEnd(*this, piece, *anim);
}

void Room::changeTransformX(engine::Transform& transform, float x) {
  const engine::Vector3 p = transform.position();
  transform.setPosition({x, p.y, p.z});
}

void Room::changeTransformY(engine::Transform& transform, float y) {
  const engine::Vector3 p = transform.position();
  transform.setPosition({p.x, y, p.z});
}

void Room::changeTransformZ(engine::Transform& transform, float z) {
  const engine::Vector3 p = transform.position();
  transform.setPosition({p.x, p.y, z});
}

void Room::startSegAnimDrag(SegPiece* piece, const engine::Vector3& hitPoint) {
  AnimatedTransform* anim = getAnimatedTransformFromSegPiece(piece);
  if (!anim) return;
  anim->impactPoint = hitPoint;
  // The finger stops an animation's automatic play where it is.
  std::erase_if(playingSegAnims, [&](const engine::Ref<SegAnimation>& playing) { return playing.get() == piece; });
  segAnimDrag.emplace();
  SegAnimDrag& drag = *segAnimDrag;
  drag.piece = piece;
  // Kept for a click too, so that an interrupted click leaves the animation where it is.
  drag.startCurrent = anim->current;
  if (anim->dragType == DragType::Click) return;
  const auto caught = std::find_if(segAnimDragStopList.begin(), segAnimDragStopList.end(),
                                   [&](const SegAnimDragStop& stop) { return stop.piece.get() == piece; });
  if (caught != segAnimDragStopList.end()) {
    drag.interruptedDragStop = std::move(*caught);
    segAnimDragStopList.erase(caught);
  }
}

void Room::moveSegAnimDrag(const ExTouch& touch) {
  if (!segAnimDrag) return;
  SegAnimDrag& drag = *segAnimDrag;
  SegPiece* piece = drag.piece.get();
  AnimatedTransform* anim = getAnimatedTransformFromSegPiece(piece);
  if (!anim || anim->dragType == DragType::Click) return;
  if (const engine::Camera* camera = player.camera.get()) AnimatedTransform::drag(*anim, touch, *camera);
  syncAnimationsWithSegPiece(piece, *anim, false);
  frameAt(drag, drag.frameCount) = {engine::Time::time(), anim->current};
  ++drag.frameCount;
}

void Room::releaseSegAnimDrag() {
  finishSegAnimDrag();
  segAnimDrag.reset();
}

void Room::interruptSegAnimDrag() {
  if (!segAnimDrag) return;
  SegPiece* piece = segAnimDrag->piece.get();
  if (AnimatedTransform* anim = getAnimatedTransformFromSegPiece(piece)) {
    AnimatedTransform::setCurrent(*anim, segAnimDrag->startCurrent, AnimatedTransform::FLAG_ALL);
    // The linked animations followed the finger; they go back with it.
    syncAnimationsWithSegPiece(piece, *anim, false);
  }
  // A coast the finger had caught goes with the drag.
  segAnimDrag.reset();
}

void Room::updateDragStops() {
  // By index, removing as it goes.
  for (std::size_t i = segAnimDragStopList.size(); i-- > 0;) {
    SegAnimDragStop& stop = segAnimDragStopList[i];
    SegPiece* piece = stop.piece.get();
    AnimatedTransform* anim = getAnimatedTransformFromSegPiece(piece);
    if (!anim) {
      segAnimDragStopList.erase(segAnimDragStopList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const float now = engine::Time::time();
    // 1.
    float speed = 0.0f;
    if (stop.noSnapDeceleration) {
      speed = CorvelTween::eval(*stop.noSnapDeceleration, -1.0f).first;
    } else {
      const float covered = stop.direction > 0.0f ? anim->current : 1.0f - anim->current;
      speed = stop.currentPerSecond * (stop.decelerationCurve ? stop.decelerationCurve->evaluate(covered) : 1.0f);
      const float target = stop.direction > 0.0f ? 1.0f : 0.0f;
      if (!(speed > 0.0f) && anim->current != target) {
        // A curve that stops the piece short of its end would hold it there for good.
        engine::logWarning("updateDragStops: the coast of '" + pieceName(*piece) +
                           "' has no speed short of its end; it jumps there");
        AnimatedTransform::setCurrent(*anim, target, AnimatedTransform::FLAG_ALL);
        syncAnimationsWithSegPiece(piece, *anim, true);
        checkAndUpdateSegAnimIfFinished(piece, *anim);
        segAnimDragStopList.erase(segAnimDragStopList.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    // 2.
    AnimatedTransform::offsetCurrent(*anim, (now - stop.timestamp) * speed * stop.direction,
                                     AnimatedTransform::FLAG_ALL);
    syncAnimationsWithSegPiece(piece, *anim, true);
    stop.timestamp = now;
    // 3.
    const bool rests = stop.noSnapDeceleration && !(speed > 0.0f);
    if (rests || checkAndUpdateSegAnimIfFinished(piece, *anim)) {
      segAnimDragStopList.erase(segAnimDragStopList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}
