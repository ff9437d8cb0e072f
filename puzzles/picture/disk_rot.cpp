/*
 * Lets the finger turn three picture rings and finishes when all of them stand upright. import()
 * finds the rings by name, and init() picks the picture, sets the start angles and hides rings
 * whose items are missing. Touch events choose, turn or put back the ring in activeRingIndex;
 * frame() snaps and tests only while no ring is held. A ring's angle lives in its animation's
 * current value as a fraction of a full turn, and rings stays empty if init() refuses the parts,
 * which turns update() off.
 */
#include "puzzles/picture/disk_rot.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "framework/touch/touch_target.h"

ENGINE_DEFINE_COMPONENT(DiskRot)

const std::vector<DiskRot::RingSet>& DiskRot::builtInSets() {
  // Every ring turns both ways and moves no other ring.
  static const std::vector<RingSet> sets{{{{1, 1, 0, 0, 0, 0}, {0, 0, 1, 1, 0, 0}, {0, 0, 0, 0, 1, 1}, {45, 90, 180, 0}}}};
  return sets;
}

// From 0.95 to 0.05 the plain difference is -0.9, which becomes +0.1, a small forward turn over
// the seam; from 0.05 to 0.95 it becomes -0.1. A difference of exactly half a turn keeps its sign.
float DiskRot::signedTurn(float oldValue, float newValue) {
  float c = newValue - oldValue;
  if (c > 0.5f) {
    c = newValue - (oldValue + 1.0f);
  } else if (c < -0.5f) {
    c = newValue - (oldValue - 1.0f);
  }
  return c;
}

void DiskRot::import(const ScriptableImportInfo&) {
  canBeReset = false;
  sphereCast = false;
  needsTexture = true;
  requiredDifficulyMin = 2;
  requiredDifficulyMax = 4;
  // Emptied first, so a ring that is not found now stays null and partsComplete() notices.
  ring1 = ring2 = ring3 = nullptr;
  if (transform()->childCount() == 0) {
    engine::logError("DiskRot " + gameObject()->name() + ": the rings' holder is missing");
    return;
  }
  engine::Transform* holder = transform()->getChild(0);
  for (int c = 0; c < holder->childCount(); ++c) {
    engine::GameObject* child = holder->getChild(c)->gameObject();
    TouchTarget::add(child, TTAction::Interaction, seg, this, true);
    const std::string& name = child->name();
    // The first digit that matches decides, so a name holding both 1 and 3 is taken for ring 1.
    if (name.find('1') != std::string::npos) {
      ring1 = child->getComponent<AnimatedTransform>();
    } else if (name.find('2') != std::string::npos) {
      ring2 = child->getComponent<AnimatedTransform>();
    } else if (name.find('3') != std::string::npos) {
      ring3 = child->getComponent<AnimatedTransform>();
    }
  }
  if (!partsComplete()) engine::logError("DiskRot " + gameObject()->name() + ": needs three animated rings");
}

bool DiskRot::partsComplete() const { return ring1 && ring2 && ring3; }

void DiskRot::init(ScriptableInitInfo& info) {
  // Refused before any draw: a picture taken here would be missing from the next puzzle's pool.
  if (!partsComplete()) {
    engine::logError("DiskRot " + gameObject()->name() + ": the rings are incomplete; the puzzle is left as it stands");
    return;
  }
  finished = false;
  selectTexture(info, difficulty, info.minDifficulty, info.maxDifficulty);
  const std::vector<RingSet>& sets = builtInSets();
  const int set = info.randomRange(0, static_cast<int>(sets.size()) - 1);
  // With a single set both bounds are 0; the clamp keeps the index valid whatever the draw
  // returns.
  currentSet = sets[static_cast<std::size_t>(std::clamp(set, 0, static_cast<int>(sets.size()) - 1))];
  rings = {ring1, ring2, ring3};
  for (std::size_t r = 0; r < rings.size(); ++r) {
    // Set before the ring is placed, so that the jump to its start angle makes no sound; handling
    // the ring clears it. Start angles of 45, 90 and 180 degrees become 0.125, 0.25 and 0.5.
    rings[r]->ignoreSounds = true;
    AnimatedTransform::setCurrent(*rings[r], static_cast<float>(currentSet[RING_COUNT][r]) / 360.0f,
                                  AnimatedTransform::FLAG_ROTATION);
  }
  piecesShown = missingItems.empty();
  for (const auto& item : missingItems) {
    const std::string id = item ? item->id.value() : std::string();
    const char last = id.empty() ? '\0' : id.back();
    // The last character of the id names the ring: an id ending in 2 hides rings[1]. Ids that do
    // not end in a digit are passed over without a warning.
    if (last < '0' || last > '9') continue;
    const int n = last - '0';
    // Ring pieces are numbered 1 to 3: any other number names no ring.
    if (n < 1 || n > RING_COUNT) {
      engine::logWarning("DiskRot " + gameObject()->name() + ": the missing item " + id + " names no ring");
      continue;
    }
    rings[static_cast<std::size_t>(n - 1)]->gameObject()->setActive(false);
  }
  for (const auto& ring : rings) setTexture(ring->gameObject(), selectedTexture);
  if (auto* renderer = gameObject()->getComponent<engine::Renderer>()) {
    for (const auto& material : renderer->materials()) {
      if (material && material->name().find("puzzle1") != std::string::npos) {
        setTexture(gameObject(), selectedTexture, material);
      }
    }
  }
  activeRingIndex = -1;
}

void DiskRot::update(ScriptableUpdateInfo& info) {
  if (rings.empty()) return;  // init refused the rings
  switch (info.e) {
    case ScriptableEvent::TouchDown: {
      if (info.hits.empty() || !info.hits.front().collider) return;
      const engine::GameObject* hit = info.hits.front().collider->gameObject();
      for (std::size_t r = 0; r < rings.size(); ++r) {
        if (rings[r]->gameObject() != hit) continue;
        activeRingIndex = static_cast<int>(r);
        // Kept for TouchInterrupt, which undoes the whole drag.
        startRotation = rings[r]->current;
      }
      return;
    }
    case ScriptableEvent::TouchMove: turnHeldRing(info); return;
    case ScriptableEvent::TouchInterrupt: {
      if (activeRingIndex < 0) return;
      AnimatedTransform& ring = *rings[static_cast<std::size_t>(activeRingIndex)];
      ring.ignoreSounds = false;
      AnimatedTransform::setCurrent(ring, startRotation, AnimatedTransform::FLAG_ROTATION);
      activeRingIndex = -1;
      return;
    }
    // The ring stays where the finger left it; the next frame() decides whether it snaps.
    case ScriptableEvent::TouchUp: activeRingIndex = -1; return;
    case ScriptableEvent::Update: frame(); return;
  }
}

void DiskRot::turnHeldRing(const ScriptableUpdateInfo& info) {
  if (activeRingIndex < 0 || !info.input || !info.camera) return;
  const auto r = static_cast<std::size_t>(activeRingIndex);
  AnimatedTransform& ring = *rings[r];
  // Read before the drag, because the direction is known only afterwards and a forbidden turn has
  // to be taken back. That undoes this one move, not the whole drag.
  const float oldValue = ring.current;
  ring.ignoreSounds = false;
  AnimatedTransform::drag(ring, *info.input, *info.camera);
  const float c = signedTurn(oldValue, ring.current);
  // Links to the other rings' entries would move them with this one: the built-in set has none.
  const auto& own = currentSet[r];
  if ((c > 0.0f && own[2 * r] == 0) || (c < 0.0f && own[2 * r + 1] == 0)) {
    AnimatedTransform::setCurrent(ring, oldValue, AnimatedTransform::FLAG_ROTATION);
  }
}

void DiskRot::frame() {
  if (inFocus && missingItems.empty() && !piecesShown) {
    for (const auto& ring : rings) ring->gameObject()->setActive(true);
    piecesShown = true;
  }
  // While a ring is held nothing snaps, so the glide does not pull against the finger, and
  // finished keeps its last value.
  if (activeRingIndex != -1) return;
  bool upright = true;
  for (const auto& ring : rings) {
    // The zone lies on both sides of the seam: above 0.975 or below 0.025.
    if (ring->current > 1.0f - SNAP_DISTANCE || ring->current < SNAP_DISTANCE) {
      AnimatedTransform::snap(*ring, -1.0f, AnimatedTransform::FLAG_ALL);
    }
    // Hidden rings are tested too, so one still at its start angle keeps the puzzle open.
    if (ring->current != 0.0f) upright = false;
  }
  finished = upright;
}

void DiskRot::DEBUG_Solve() {
  // Uses the three fields and not rings, which is empty when init() has refused the parts.
  for (const auto& ring : {ring1, ring2, ring3}) {
    if (!ring) continue;
    ring->ignoreSounds = false;
    AnimatedTransform::setCurrent(*ring, 0.0f, AnimatedTransform::FLAG_ROTATION);
  }
  // With the rings at 0, the next frame() comes to the same result and does not take this back.
  finished = true;
}
