/*
 * Turns the safe area in pixels into panel anchors from 0 to 1. `awake` finds the panel and fits
 * it at once, and `update` then calls `Refresh`, which does work only when the area or orientation
 * differs from the last one stored.
 */
#include "ui/corvel_safe_area.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object/game_object.h"

ENGINE_DEFINE_COMPONENT(CorvelSafeArea)

void CorvelSafeArea::awake() {
  Panel = dynamic_cast<engine::RectTransform*>(transform());
  if (!Panel) {
    engine::logError("Cannot apply safe area - no RectTransform found on " + gameObject()->name());
    engine::destroy(gameObject());
    return;
  }
  // An in-match panel that is not the root point keeps the anchors it was laid out with.
  setEnabled(!isInGameUI || isRootSafeAreaPoint);
  // `Refresh` does not look at the enabled state itself, so without this test a panel just
  // disabled would still be fitted once.
  if (enabled()) Refresh();
}

engine::ScreenOrientation CorvelSafeArea::currentOrientation() {
  return engine::Device::inEditor() ? SimOrientation : engine::Device::orientation();
}

void CorvelSafeArea::Refresh() {
  engine::Rect safeArea = GetSafeArea();
  engine::ScreenOrientation orientation = currentOrientation();
  // The raw area is compared, so changing a Conform or equalize flag later shows only at the next
  // change of area or orientation.
  if (safeArea != lastSafeArea || orientation != lastOrientation) ApplySafeArea(safeArea, orientation);
}

engine::Rect CorvelSafeArea::GetSafeArea() const {
  const engine::SafeArea area = engine::Device::safeArea();
  engine::Rect safeArea(area.x, area.y, area.width, area.height);
  if (!engine::Device::inEditor() || Sim == SimDevice::None) return safeArea;
  const std::array<engine::Rect, 2>* pair = nullptr;
  switch (Sim) {
    case SimDevice::iPhoneX: pair = &NSA_iPhoneX; break;
    case SimDevice::iPhoneXsMax: pair = &NSA_iPhoneXsMax; break;
    case SimDevice::Pixel3XL_LSL: pair = &NSA_Pixel3XL_LSL; break;
    case SimDevice::Pixel3XL_LSR: pair = &NSA_Pixel3XL_LSR; break;
    case SimDevice::None: return safeArea;
  }
  const float width = static_cast<float>(engine::Device::screenWidth());
  const float height = static_cast<float>(engine::Device::screenHeight());
  // A square screen counts as landscape.
  const engine::Rect& simulated = (*pair)[width < height ? 0 : 1];
  // For iPhoneX on a 2436 x 1125 screen this gives x 132, y 63, width 2172, height 1062.
  return engine::Rect(simulated.x * width, simulated.y * height, simulated.width * width,
                      simulated.height * height);
}

void CorvelSafeArea::ApplySafeArea(engine::Rect r, engine::ScreenOrientation orientation) {
  // Stored before the axes below are overwritten; otherwise `Refresh` would see a difference every
  // frame.
  lastSafeArea = r;
  lastOrientation = orientation;
  const float width = static_cast<float>(engine::Device::screenWidth());
  const float height = static_cast<float>(engine::Device::screenHeight());
  if (!ConformX) {
    r.x = 0.0f;
    r.width = width;
  }
  if (!ConformY) {
    r.y = 0.0f;
    r.height = height;
  }
  engine::Vector2 anchorMin(r.x / width, r.y / height);
  engine::Vector2 anchorMax((r.x + r.width) / width, (r.y + r.height) / height);
  // The larger inset goes to both sides: anchors 0 and 0.94 become 0.06 and 0.94. The minimum is
  // set first because the maximum mirrors it.
  if (equalizeHorizontal && !(anchorMin.x == 0.0f && anchorMax.x == 1.0f)) {
    anchorMin.x = std::max(anchorMin.x, 1.0f - anchorMax.x);
    anchorMax.x = 1.0f - anchorMin.x;
  }
  if (equalizeVertical && !(anchorMin.y == 0.0f && anchorMax.y == 1.0f)) {
    anchorMin.y = std::max(anchorMin.y, 1.0f - anchorMax.y);
    anchorMax.y = 1.0f - anchorMin.y;
  }
  if (!Panel) return;
  Panel->setAnchorMin(anchorMin);
  Panel->setAnchorMax(anchorMax);
}
