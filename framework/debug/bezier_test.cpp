#include "framework/debug/bezier_test.h"

#include <algorithm>

#include "engine/device.h"
#include "engine/input/input.h"
#include "engine/object/instantiate.h"
#include "engine/time.h"

ENGINE_DEFINE_COMPONENT(BezierTest)

namespace {

constexpr float SPAWN_INTERVAL = 0.1f;

engine::Vector2 bezier(const Play& play, float t) {
  const float u = 1.0f - t;
  return play.startPos * (u * u) + play.controlPos * (2.0f * t * u) + play.endPos * (t * t);
}

}  // namespace

void BezierTest::start() {
  plays.clear();
  spawnTimestamp = engine::Time::time();
}

void BezierTest::update() {
  using engine::Input;
  using engine::Vector2;
  if (!startHandle || !end || !control) return;
  const int big = std::max(engine::Device::screenWidth(), engine::Device::screenHeight());
  const int small = std::min(engine::Device::screenWidth(), engine::Device::screenHeight());
  const Vector2 pointer = Vector2(Input::mousePosition());

  if (Input::getMouseButtonDown(0)) {
    pressed = Vector2::distance(pointer, Vector2(startHandle->position())) < static_cast<float>(big / 20);
  }
  if (Input::getMouseButtonUp(0)) pressed = false;
  if (pressed) startHandle->setPosition(engine::Vector3(pointer.x, pointer.y, 0.0f));

  const Vector2 startAt = startHandle->anchoredPosition();
  const Vector2 endAt = end->anchoredPosition();
  const Vector2 line = endAt - startAt;
  const Vector2 direction = line.normalized();
  const float length = line.magnitude();
  // The side away from the lower handle.
  const Vector2 side = startAt.y > endAt.y ? Vector2(direction.y, -direction.x)
                                           : Vector2(-direction.y, direction.x);
  control->setAnchoredPosition(startAt + direction * length * 0.5f +
                               side * (length / static_cast<float>(big) * static_cast<float>(small) * 0.8f));

  const float now = engine::Time::time();
  if (now - spawnTimestamp > SPAWN_INTERVAL && playPref) {
    spawnTimestamp = now;
    engine::GameObject* copy = engine::instantiate(playPref.get(), playPref->transform()->parent());
    plays.push_back({copy, startAt, endAt, control->anchoredPosition(), now,
                     length / static_cast<float>(big) * 6.0f});
  }

  for (std::size_t i = plays.size(); i-- > 0;) {
    Play& play = plays[i];
    // A curve of no length is done at once, at its end.
    const float t = play.duration > 0.0f ? (now - play.timestamp) / play.duration : 1.0f;
    if (play.go) {
      if (auto* rect = dynamic_cast<engine::RectTransform*>(play.go->transform())) {
        rect->setAnchoredPosition(bezier(play, t));
      }
    }
    if (t >= 1.0f) {
      if (play.go) engine::destroyImmediate(play.go.get());
      plays.erase(plays.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}
