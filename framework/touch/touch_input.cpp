// TouchInput::query: the platform's touches of a frame into ExTouch records.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/device.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/touch/ex_touch.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

void TouchInput::query(std::vector<ExTouchRef>& touches) {
  // The count is read again after each touch, as the platform may change it.
  for (int i = 0; i < Input::touchCount(); ++i) {
    const engine::Touch touch = Input::getTouch(i);
    ExTouch* found = nullptr;
    for (const ExTouchRef& record : touches) {
      if (record->fingerId == touch.fingerId) {
        found = record.get();
        break;
      }
    }
    if (touch.phase == TouchPhase::Began) {
      touches.push_back(create(touch.fingerId, Input::isPointerOverUI(touch.fingerId), touches.empty(),
                               touch.position));
    } else if (found) {
      update(*found, touch.position, touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled);
    } else {
      engine::log("Untracked touch: " + std::to_string(touch.fingerId) +
                  ", TouchPhase: " + engine::touchPhaseName(touch.phase));
    }
  }
}

ExTouchRef TouchInput::create(int fingerId, bool isUI, bool first, const Vector2& startPos) {
  auto touch = std::make_shared<ExTouch>();
  idCounter = std::max(1u, idCounter + 1);
  touch->id = idCounter;
  touch->fingerId = fingerId;
  touch->isUI = isUI;
  touch->first = first;
  touch->startPos = startPos;
  touch->pos = startPos;
  touch->pressed = true;
  touch->released = false;
  touch->pressTimestamp = engine::Time::time();
  return touch;
}

void TouchInput::update(ExTouch& touch, const Vector2& position, bool released) {
  const float width = static_cast<float>(engine::Device::screenWidth());
  const float height = static_cast<float>(engine::Device::screenHeight());
  touch.lastFramePos = touch.pos;
  touch.pos = position;
  touch.frameDelta = touch.pos - touch.lastFramePos;
  touch.frameDeltaRel = Vector2(touch.frameDelta.x / width, touch.frameDelta.y / height);
  touch.delta = touch.pos - touch.startPos;
  touch.deltaRel = Vector2(touch.delta.x / width, touch.delta.y / height);
  touch.traveled += Vector2(std::fabs(touch.frameDelta.x), std::fabs(touch.frameDelta.y));
  touch.traveledRel += Vector2(std::fabs(touch.frameDeltaRel.x), std::fabs(touch.frameDeltaRel.y));
  touch.released = released;
  touch.pressed = false;
  // Once moved, a touch stays moved and never becomes a long hold.
  if (touch.moved) {
    touch.longhold = false;
  } else if (touch.traveledRel.sqrMagnitude() > 0.001f || touch.frameDeltaRel.sqrMagnitude() > 0.0001f) {
    touch.moved = true;
    touch.longhold = false;
  } else {
    touch.longhold = engine::Time::time() - touch.pressTimestamp > 1.0f;
  }
}
