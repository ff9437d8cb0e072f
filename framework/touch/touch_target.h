#pragma once
// Touch targets: a TouchTarget marks a scene object as touchable and ties it to the room model
// (its segment and piece) and to the action a touch on it triggers; a TTCollider on the object
// that carries the target's collider leads from a hit collider back to the target.
//
// Segment and SegPiece belong to the room's content model, which stands on this file: they are
// only declared here, and the target's field visitor is compiled where they are complete.
#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/physics/collider.h"

class Segment;
class SegPiece;
class TTCollider;

// What a touch on a target does; the room's touch handling gives each its meaning.
enum class TTAction : std::int32_t {
  Zoom = 0,
  Pickup = 1,
  Put = 2,
  Poof = 3,
  Exit = 4,
  DEBUG_ScriptableSolve = 5,
  Interaction = 6,
  Block = 7,
  ExtinguishFire = 8,
  PowerupAim = 9,
  RemoveInk = 10,
  DoorLock = 11,
  CamBlock = 12,
  Bugs = 13,
};

class TouchTarget : public engine::Component {
 public:
  TTAction action = TTAction::Zoom;
  // May be empty.
  engine::Ref<Segment> seg;
  engine::Ref<SegPiece> piece;
  engine::Ref<TTCollider> ttCollider;

  // Adds a target to `go`. Its collider goes on `go`, or on the last of `go`'s direct children
  // tagged "collider" (each of them loses its renderer); a mesh collider when asked or when
  // `go`'s name has the "meshcoll" tag, else a box fitted to the host's renderer.
  static TouchTarget* add(engine::GameObject* go, TTAction action, engine::Ref<Segment> seg,
                          engine::Ref<SegPiece> piece, bool meshCollider = false);
  // Disables the collider, the link and the target, in that order; all stay in place.
  static void remove(TouchTarget* tt);
  // Enables the same three, in the same order.
  static void reactivate(TouchTarget* tt);
  // Removes the first target of `go` with the action, even one already removed, and stops.
  static void findAndRemove(engine::GameObject* go, TTAction action);
  static void findAndRemoveIfExists(engine::GameObject* go, TTAction action);

  template <class V>
  void fields(V& v);
};

class TTCollider : public engine::Component {
 public:
  engine::Ref<engine::Collider> col;
  engine::Ref<TouchTarget> tt;

  template <class V>
  void fields(V& v) {
    v("col", col);
    v("tt", tt);
  }
};

ENGINE_DECLARE_COMPONENT(TouchTarget)
ENGINE_DECLARE_COMPONENT(TTCollider)
