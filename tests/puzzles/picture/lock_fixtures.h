#pragma once
// Small lock and hint-board trees built in code, each as its `import` leaves it, and the room's
// pair wiring (board, its zoom copy, then the lock) for tests that drive the glue directly.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "framework/animation/animated_transform.h"
#include "puzzles/picture/arrow_lock.h"
#include "puzzles/picture/comb_lock.h"
#include "puzzles/picture/conn_buttons.h"
#include "puzzles/picture/seq_lock.h"
#include "room/scriptable_records.h"
#include "room/srand.h"

namespace lock_fixtures {

// A child at `at` with a mesh renderer of its own white material and a box mesh of `meshSize`.
engine::GameObject* part(const std::string& name, engine::Transform* parent, float meshSize = 0.1f,
                         engine::Vector3 at = {});
// Such a child with a keyframed animation (standing still at `at`) of `hotspots` positions, 0 none.
AnimatedTransform* animatedPart(const std::string& name, engine::Transform* parent, int hotspots,
                                HotspotType type = HotspotType::Clamp, bool loop = false,
                                engine::Vector3 at = {});

template <class T>
T* puzzle(const std::string& name) {
  return engine::GameObject::create(name)->addComponent<T>();
}

// Four symbol tiles ("Symbol1".."Symbol4", authored out of order).
ArrowHint* arrowHint();
// A knob of mesh width 0.04 and four lamps.
ArrowLock* arrowLock();
CombHint* combHint(int tiles = 4);
// `buttons` looping buttons of `sides` positions.
CombLock* combLock(int buttons = 4, int sides = 6);
SeqHint* seqHint(std::vector<int> notches = {3, 3, 3, 3});
SeqLock* seqLock(bool withLever, std::vector<int> notches = {3, 3, 3, 3});
ConnButtonsHint* connButtonsHint(int n = 5);
ConnButtons* connButtons(int n = 5);

// As the room wires a pair: links, then board, zoom copy (when given) and lock initialised in
// that order with the same difficulty and random source. Returns the draws each init made.
struct WireDraws {
  std::size_t board = 0;
  std::size_t copy = 0;
  std::size_t lock = 0;
};
WireDraws wire(SegScriptable& board, SegScriptable* copy, SegScriptable& lock, const RandomRange& randomRange,
               int difficulty = 5);

// A room-side event record: the event and, for touch-downs, one hit on the object.
ScriptableUpdateInfo event(ScriptableEvent e, engine::GameObject* hitObject = nullptr);

}  // namespace lock_fixtures
