/*
 * Builds small puzzle trees in code and drives them without a room. Each builder creates the
 * puzzle's root object, hangs named parts under it and calls `import` last, so the children are in
 * place when it runs. The trees then go through `wire`, which links a board to its lock and
 * initialises both, and `event` makes the update records a test passes in afterwards.
 */
#include "tests/puzzles/picture/lock_fixtures.h"

#include <memory>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace lock_fixtures {

using engine::GameObject;
using engine::Transform;

GameObject* part(const std::string& name, Transform* parent, float meshSize, engine::Vector3 at) {
  GameObject* go = GameObject::create(name, parent);
  go->transform()->setLocalPosition(at);
  auto* renderer = go->addComponent<engine::MeshRenderer>();
  auto material = std::make_shared<engine::Material>();
  material->setName(name + "Material");
  material->setColor(engine::Color::white);
  renderer->setSharedMaterial(material);
  // A size of zero or less leaves the part with a renderer but no mesh filter. Otherwise the box
  // is half as high as it is wide: 0.1 gives 0.1 by 0.05 by 0.1.
  if (meshSize > 0.0f) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setBounds(engine::Bounds(engine::Vector3::zero, engine::Vector3(meshSize, meshSize / 2, meshSize)));
    go->addComponent<engine::MeshFilter>()->sharedMesh = mesh;
  }
  return go;
}

AnimatedTransform* animatedPart(const std::string& name, Transform* parent, int hotspots, HotspotType type,
                                bool loop, engine::Vector3 at) {
  GameObject* go = part(name, parent, 0.1f, at);
  auto* anim = go->addComponent<AnimatedTransform>();
  auto timeline = std::make_shared<Timeline>();
  // Both keyframes hold the same pose, so playing the timeline changes `current` without moving
  // the part away from `at`.
  timeline->frames = {Frame{at, engine::Quaternion::identity, engine::Vector3::one, 0.0f},
                      Frame{at, engine::Quaternion::identity, engine::Vector3::one, 1.0f}};
  timeline->duration = 1.0f;
  anim->timeline = timeline;
  anim->loop = loop;
  // With no hotspots `type` is ignored and the component keeps its default hotspot fields.
  if (hotspots > 0) {
    anim->hotspotType = type;
    anim->hotspotCount = hotspots;
    // The bound is inclusive, so the list has one entry more than `hotspotCount`: 3 hotspots give
    // 0, 1/3, 2/3 and 1.
    for (int i = 0; i <= hotspots; ++i)
      anim->hotspots.push_back(static_cast<float>(i) / static_cast<float>(hotspots));
  }
  return anim;
}

ArrowHint* arrowHint() {
  auto* board = puzzle<ArrowHint>("ArrowHint");
  // Child order differs from number order here, so the two cannot be confused after `import`.
  for (const char* name : {"Symbol3", "Symbol1", "Symbol4", "Symbol2"}) part(name, board->transform());
  board->import({});
  return board;
}

ArrowLock* arrowLock() {
  auto* lock = puzzle<ArrowLock>("ArrowLock");
  part("arrow2", lock->transform());
  part("arrowMover", lock->transform(), 0.04f);
  for (const char* name : {"arrow4", "arrow1", "arrow3"}) part(name, lock->transform());
  lock->import({});
  return lock;
}

CombHint* combHint(int tiles) {
  auto* board = puzzle<CombHint>("CombHint");
  for (int i = tiles; i >= 1; --i) part("Digit" + std::to_string(i), board->transform());
  board->import({});
  return board;
}

CombLock* combLock(int buttons, int sides) {
  auto* lock = puzzle<CombLock>("CombLock");
  part("Frame", lock->transform());
  for (int i = buttons; i >= 1; --i) {
    animatedPart("Button" + std::to_string(i), lock->transform(), sides, HotspotType::Loop, true,
                 {0.15f * static_cast<float>(i - 1), 0, 0});
  }
  lock->import({});
  return lock;
}

SeqHint* seqHint(std::vector<int> notches) {
  auto* board = puzzle<SeqHint>("SeqHint");
  for (std::size_t i = 0; i < notches.size(); ++i) {
    animatedPart("Slider" + std::to_string(i + 1), board->transform(), notches[i]);
  }
  board->import({});
  return board;
}

SeqLock* seqLock(bool withLever, std::vector<int> notches) {
  auto* lock = puzzle<SeqLock>("SeqLock");
  // Counting down to 1 keeps the unsigned index from wrapping below zero, and an empty list makes
  // no sliders.
  for (std::size_t i = notches.size(); i >= 1; --i) {
    animatedPart("slider" + std::to_string(i), lock->transform(), notches[i - 1], HotspotType::Clamp, false,
                 {0.15f * static_cast<float>(i - 1), 0, 0});
  }
  if (withLever) {
    GameObject* base = part("base", lock->transform(), 0.1f, {0, 0.3f, 0.2f});
    // The lever hangs under the base, not the lock; its -0.2 cancels the base's depth, leaving it
    // at (0, 0.3, 0) from the lock.
    animatedPart("Lever", base->transform(), 0, HotspotType::None, false, {0, 0, -0.2f});
  }
  lock->import({});
  return lock;
}

ConnButtonsHint* connButtonsHint(int n) {
  auto* board = puzzle<ConnButtonsHint>("ConnButtonsHint");
  GameObject* tiles = GameObject::create("Tiles", board->transform());
  for (int i = n * n; i >= 1; --i) part("Tile" + std::to_string(i), tiles->transform());
  board->import({{std::to_string(n), std::to_string(n)}});
  return board;
}

ConnButtons* connButtons(int n) {
  auto* lock = puzzle<ConnButtons>("ConnButtons");
  GameObject* grid = GameObject::create("Buttons", lock->transform());
  for (int i = 1; i <= n * n; ++i) {
    // Buttons are numbered row by row from the top left. With n = 5, button 7 is in column 1, row
    // 1, at x = -0.18, y = 0.18.
    const float x = 0.12f * static_cast<float>((i - 1) % n) - 0.3f;
    const float y = 0.3f - 0.12f * static_cast<float>((i - 1) / n);
    animatedPart("Button" + std::to_string(i), grid->transform(), 0, HotspotType::None, false, {x, y, 0});
  }
  lock->import({{std::to_string(n), std::to_string(n)}});
  return lock;
}

WireDraws wire(SegScriptable& board, SegScriptable* copy, SegScriptable& lock, const RandomRange& randomRange,
               int difficulty) {
  board.hintFor = &lock;
  if (copy) copy->hintFor = &lock;
  lock.hintedBy = &board;
  WireDraws draws;
  std::size_t* counting = nullptr;
  // Captures locals by reference, so it may be called only while `wire` runs, and `counting` must
  // point at a counter before each `init`.
  const RandomRange counted = [&](int min, int max) {
    ++*counting;
    return randomRange(min, max);
  };
  // The lock comes last so that its board is already initialised; a null copy is skipped.
  for (SegScriptable* s : {&board, copy, &lock}) {
    if (!s) continue;
    counting = s == &board ? &draws.board : (s == copy ? &draws.copy : &draws.lock);
    ScriptableInitInfo info;
    info.randomRange = counted;
    info.minDifficulty = info.maxDifficulty = difficulty;
    info.copyOf = s == copy ? &board : nullptr;
    s->difficulty = difficulty;
    s->init(info);
  }
  return draws;
}

ScriptableUpdateInfo event(ScriptableEvent e, GameObject* hitObject) {
  ScriptableUpdateInfo info;
  info.e = e;
  if (hitObject) {
    engine::RaycastHit hit;
    // `part` adds no collider, so the object must have got one elsewhere for the hit to carry it.
    hit.collider = hitObject->getComponent<engine::Collider>();
    hit.point = hitObject->transform()->position();
    info.hits.push_back(hit);
  }
  return info;
}

}  // namespace lock_fixtures
