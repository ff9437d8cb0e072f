// The chest model's keyframed animation: the opening and the jump of the chest kind shown, and the
// particles that join the chest once it is open.
#include <algorithm>
#include <optional>
#include <vector>

#include "cosmetics/lootbox_records.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "framework/animation/animation_file.h"
#include "framework/animation/animation_processor.h"

ENGINE_DEFINE_COMPONENT(HiddenCard)
ENGINE_DEFINE_COMPONENT(LootBoxAnimate)

namespace {

// Depth first, parents before children; an object without animation rests at scale 1.
void collectChestParts(engine::GameObject* node, std::vector<AnimatedTransform*>& parts) {
  if (AnimatedTransform* anim = node->getComponent<AnimatedTransform>()) {
    parts.push_back(anim);
  } else {
    node->transform()->setLocalScale(engine::Vector3(1, 1, 1));
  }
  engine::Transform* transform = node->transform();
  for (int i = 0; i < transform->childCount(); ++i) collectChestParts(transform->getChild(i)->gameObject(), parts);
}

void setParticleSpeed(engine::ParticleSystem* particles, float speed) {
  if (particles) particles->setSimulationSpeed(speed);
}

}  // namespace

void LootBoxAnimate::load() {
  // Set ahead of the early return, because playAnims scales the chest with it even when there is
  // no box.
  chestScaleVector = engine::Vector3(defaultChestScale, defaultChestScale, defaultChestScale);
  anims.clear();
  playingAnims.clear();
  if (!boxGO) return;
  std::optional<std::vector<std::uint8_t>> bytes = engine::Resources::loadBytes(animsData);
  if (!bytes) {
    engine::logError("LootBoxAnimate: the animation file " + animsData + " is missing");
  } else {
    try {
      // A file that fails to parse is logged and loading goes on, so the parts and particles below
      // are still collected.
      AnimationProcessor::processAnimsRecurisve(boxGO.get(), AnimationFile::loadAnimationsFromBytes(*bytes), nullptr);
    } catch (const std::exception& error) {
      engine::logError("LootBoxAnimate: " + std::string(error.what()));
    }
  }
  engine::Transform* box = boxGO->transform();
  // Starts at the box's children, one per chest kind, so the box itself is neither animated nor
  // rescaled.
  for (int i = 0; i < box->childCount(); ++i) collectChestParts(box->getChild(i)->gameObject(), anims);
  if (glowEffectGO) glowParticles = glowEffectGO->getComponent<engine::ParticleSystem>();
  if (fireFliesGO) fireFliesParticles = fireFliesGO->getComponent<engine::ParticleSystem>();
}

// Gives the point in the timeline, from 0 to 1, where the opening ends and the jump begins. If the
// jump started at frame 30, a 120-frame timeline would give 0.25, while one of 20 frames is capped
// at 1. No frames also gives 1.
float LootBoxAnimate::getSecondAnimStart(const AnimatedTransform& anim) {
  const std::size_t frames = anim.timeline ? anim.timeline->frames.size() : 0;
  if (frames == 0) return 1.0f;
  return std::min(1.0f, JUMP_START_FRAME / static_cast<float>(frames));
}

void LootBoxAnimate::playAnims(int rarity, LootBoxAnimationId id) {
  myId = id;
  myRarity = rarity;
  if (mainChestGO) {
    mainChestGO->setActive(true);
    mainChestGO->transform()->setLocalScale(chestScaleVector);
  }
  if (id == LootBoxAnimationId::Open) {
    if (glowEffectGO) glowEffectGO->setActive(false);
    if (fireFliesGO) fireFliesGO->setActive(false);
    // Only an opening rearms the particles; a jump leaves them attached and running as they are.
    particlesReparented = false;
  }
  if (boxGO) {
    engine::Transform* box = boxGO->transform();
    // Has to come before the parts are chosen, since the filter below keeps only those active in
    // the hierarchy. A rarity without a matching child hides every chest and leaves nothing to
    // play.
    for (int i = 0; i < box->childCount(); ++i) box->getChild(i)->gameObject()->setActive(i == rarity);
  }
  playingAnims.clear();
  for (AnimatedTransform* anim : anims) {
    if (!anim->gameObject()->activeInHierarchy()) continue;
    const float at = id == LootBoxAnimationId::Open ? 0.0f : getSecondAnimStart(*anim);
    // Poses each part at once, so the chest does not show its old pose until the next step.
    AnimatedTransform::setCurrent(*anim, at, AnimatedTransform::FLAG_ALL);
    playingAnims.push_back(anim);
  }
}

// Parts are collected parents first, so this is the first animated part of the shown chest that is
// still playing. It becomes null once step has removed them all.
engine::Transform* LootBoxAnimate::chestTransform() const {
  return playingAnims.empty() ? nullptr : playingAnims.front()->gameObject()->transform();
}

void LootBoxAnimate::update() { step(engine::Time::deltaTime()); }

// Advances the playing parts and drops the finished ones. The time passed in drives only the
// calming of the particles; the parts are given just a speed.
void LootBoxAnimate::step(float deltaTime) {
  const bool open = myId == LootBoxAnimationId::Open;
  const float speed = open ? OPEN_SPEED : JUMP_SPEED;
  std::erase_if(playingAnims, [&](AnimatedTransform* anim) {
    const bool ended = AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ALL, speed);
    // The first part to pass the threshold takes both effects, and the flag keeps later parts and
    // later steps from moving them again.
    if (anim->current > PARTICLES_AT && !particlesReparented) {
      engine::Transform* part = anim->gameObject()->transform();
      for (engine::GameObject* effect : {glowEffectGO.get(), fireFliesGO.get()}) {
        if (!effect) continue;
        effect->transform()->setParent(part, true);
        effect->setActive(true);
      }
      setParticleSpeed(glowParticles.get(), PARTICLES_BURST_SPEED);
      setParticleSpeed(fireFliesParticles.get(), PARTICLES_BURST_SPEED);
      particlesReparented = true;
    }
    if (!open) return ended;
    // The opening holds its last pose: the jump's first frames are the jump's.
    const float jumpStart = getSecondAnimStart(*anim);
    if (anim->current < jumpStart) return false;
    // A step can overshoot, so the part is set back exactly: with the jump starting at 0.25, a
    // step landing on 0.27 is returned to 0.25, the pose playAnims starts a jump from.
    AnimatedTransform::setCurrent(*anim, jumpStart, AnimatedTransform::FLAG_ALL);
    return true;
  });
  for (engine::ParticleSystem* particles : {glowParticles.get(), fireFliesParticles.get()}) {
    if (!particles) continue;
    // Brings the burst back to normal speed gradually, and keeps doing so after the last part has
    // finished.
    particles->setSimulationSpeed(
        engine::Mathf::moveTowards(particles->simulationSpeed(), 1.0f, PARTICLES_CALM_RATE * deltaTime));
  }
}
