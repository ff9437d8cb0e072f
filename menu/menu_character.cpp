// The display character's drag rotation: a press on the model starts tracking the drag, each
// held frame turns it by the pointer's horizontal motion and notes the yaw change in a ring of
// 24 samples; the release spins it on at the ring's mean speed, slowing to a stop in 0.35 s, or,
// on the Battle tab when the drag did not turn it, opens the customise tab as a tap.
#include <algorithm>

#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "engine/time.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"

namespace {

constexpr float kDegreesPerPixel = 0.35f;
constexpr float kTurnedQuaternionY = 0.03f;
constexpr float kMaxSpinSpeed = 1080.0f;  // degrees per second
constexpr float kSpinSeconds = 0.35f;

engine::Transform* displayTransform(const Menu& m) {
  return m.characterDisplay ? m.characterDisplay->transform() : nullptr;
}

// The yaw in 0..360.
float yawOf(const engine::Transform& transform) { return engine::Mathf::repeat(transform.eulerAngles().y, 360.0f); }

void addYaw(engine::Transform& transform, float degrees) {
  engine::Vector3 euler = transform.eulerAngles();
  euler.y += degrees;
  transform.setEulerAngles(euler);
}

// Samples previous minus new yaw, so the spin, which subtracts its speed, goes on the drag's way.
void dragCharacter(Menu& m, engine::Transform& character) {
  CharRotTracking& tracking = *m.rotTracking;
  // 1. Only the horizontal motion turns it.
  const engine::Vector3 pointer = engine::Input::mousePosition();
  const float dx = pointer.x - m.lastFrameTouchPos.x;
  m.lastFrameTouchPos = engine::Vector2(pointer.x, pointer.y);
  // 2.-3.
  addYaw(character, -kDegreesPerPixel * dx);
  const float yaw = yawOf(character);
  const float change = engine::Mathf::deltaAngle(yaw, tracking.lastFrameRotation);
  tracking.lastFrameRotation = yaw;
  // 4.
  tracking.frames[static_cast<std::size_t>(tracking.at)] = {change, engine::Time::deltaTime()};
  tracking.at = (tracking.at + 1) % CharRotTracking::FRAMES;
  // 5.
  if (std::abs(tracking.startRotValueY - character.rotation().y) > kTurnedQuaternionY) tracking.isRotated = true;
}

void releaseCharacter(Menu& m) {
  const CharRotTracking& tracking = *m.rotTracking;
  const bool searching = m.battleTab.initNewMatch || m.battleTab.cancellingMatchMaking;
  if (tracking.isRotated || m.activeTab.value != MenuTab::Battle || searching) {
    // 1. The mean over the ring, its pauses included.
    float angles = 0.0f;
    float seconds = 0.0f;
    for (const auto& sample : tracking.frames) {
      angles += sample[0];
      seconds += sample[1];
    }
    if (seconds > 0.0f) {
      const float speed = std::clamp(angles / seconds, -kMaxSpinSpeed, kMaxSpinSpeed);
      m.rotPerSecondTween = CorvelTween::tweenFloat(speed, 0.0f, kSpinSeconds);
    }
  } else {
    // 2. A tap.
    m.gotoCustomiseTab();
    CorvelAudio::play2D(m.buttonAudioClip, 0.0f);
    CorvelAudio::play2D(m.buttonSecondaryClip, 0.0f);
  }
  // 3.
  m.rotTracking.reset();
}

// The spin's last value still turns the character on its end frame.
void spinCharacter(Menu& m, engine::Transform& character) {
  const auto [speed, ended] = CorvelTween::eval(*m.rotPerSecondTween, -1.0f);
  if (ended) m.rotPerSecondTween = nullptr;
  addYaw(character, -speed * engine::Time::deltaTime());
}

}  // namespace

void Menu::characterPress(const engine::Vector2& position) {
  engine::Transform* character = displayTransform(*this);
  if (!character || !mainCamera) return;
  // 1. The press's first hit must be the character's own collider.
  engine::RaycastHit hit;
  const engine::Ray ray = mainCamera->screenPointToRay(engine::Vector3(position.x, position.y, 0.0f));
  if (!engine::Physics::raycast(ray, hit) || !hit.collider || hit.collider->gameObject() != characterDisplay.get()) {
    return;
  }
  // 2.-3.
  rotTracking = CharRotTracking{};
  rotTracking->lastFrameRotation = yawOf(*character);
  rotTracking->startRotValueY = character->rotation().y;
  // 4.
  lastFrameTouchPos = position;
  // 5. A running spin stops at once.
  rotPerSecondTween = nullptr;
}

// Step 5, while the character shows and no screen-moving tween runs. The press is taken after the
// drag and release of this frame, as the event system raises it: its first sample is the next
// frame's motion.
void Menu::updateCharacterRotation() {
  engine::Transform* character = displayTransform(*this);
  if (!character) return;
  if (rotTracking && engine::Input::getMouseButton(0)) {
    dragCharacter(*this, *character);
  } else if (rotTracking && engine::Input::getMouseButtonUp(0)) {
    releaseCharacter(*this);
  }
  if (rotPerSecondTween) spinCharacter(*this, *character);
  // A press the UI takes is not the character's.
  if (engine::Input::getMouseButtonDown(0)) {
    const int finger = engine::Input::touchCount() > 0 ? engine::Input::getTouch(0).fingerId : -1;
    if (!engine::Input::isPointerOverUI(finger)) {
      const engine::Vector3 pointer = engine::Input::mousePosition();
      characterPress(engine::Vector2(pointer.x, pointer.y));
    }
  }
}
