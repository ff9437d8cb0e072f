#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/device.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Canvas)
ENGINE_DEFINE_COMPONENT(CanvasScaler)
ENGINE_DEFINE_COMPONENT(CanvasGroup)
namespace {

std::vector<Canvas*>& canvases() {
  static std::vector<Canvas*> enabled;
  return enabled;
}

// Calls `visit` with each enabled group from the object up, until one ignores its parents or
// `visit` returns false; false when a visit did.
template <class F>
bool forEachGroup(const GameObject& object, F&& visit) {
  for (const Transform* at = object.transform(); at; at = at->parent()) {
    bool stop = false;
    for (CanvasGroup* group : at->gameObject()->getComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!visit(*group)) return false;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace

RectTransform* Canvas::rectTransform() const { return detail::componentAs<RectTransform>(transform()); }

bool Canvas::isRootCanvas() const {
  Transform* parent = transform()->parent();
  return !parent || !parent->gameObject()->getComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (Transform* at = transform()->parent(); at; at = at->parent()) {
    if (Canvas* above = at->gameObject()->getComponent<Canvas>()) root = above;
  }
  return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  auto* scaler = root->gameObject()->getComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  float factor = scaler->computeScaleFactor(
      Vector2(static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())));
  return factor > 0.0f && std::isfinite(factor) ? factor : 1.0f;
}

void Canvas::refresh() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  RectTransform* rect = rectTransform();
  if (!rect) return;
  Vector2 screen(static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight()));
  float scale = scaleFactor();
  if (screen.equals(fittedScreen_) && scale == fittedScale_) return;
  fittedScreen_ = screen;
  fittedScale_ = scale;
  rect->setAnchorMin(Vector2::zero);
  rect->setAnchorMax(Vector2::zero);
  rect->setPivot(Vector2(0.5f, 0.5f));
  rect->setSizeDelta(screen / scale);
  rect->setRotation(Quaternion::identity);
  Vector3 above = rect->parent() ? rect->parent()->lossyScale() : Vector3::one;
  auto share = [scale](float parent) { return parent != 0.0f ? scale / parent : scale; };
  rect->setLocalScale(Vector3(share(above.x), share(above.y), share(above.z)));
  rect->setPosition(Vector3(screen.x / 2.0f, screen.y / 2.0f, 0.0f));
}

const std::vector<Canvas*>& Canvas::enabledCanvases() { return canvases(); }

void Canvas::awake() {
  if (!rectTransform()) gameObject()->addComponent<RectTransform>();
}

void Canvas::onEnable() {
  canvases().push_back(this);
  UISystem::install();
  fittedScale_ = 0.0f;  // fit again
  refresh();
}

void Canvas::onDisable() { std::erase(canvases(), this); }

float CanvasScaler::computeScaleFactor(const Vector2& screenSize) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  float byWidth = screenSize.x / referenceResolution.x;
  float byHeight = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  float logWidth = std::log2(byWidth);
  float logHeight = std::log2(byHeight);
  return std::pow(2.0f, Mathf::lerp(logWidth, logHeight, matchWidthOrHeight));
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
  return forEachGroup(object, [](const CanvasGroup& group) { return group.interactable; });
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
  return forEachGroup(object, [](const CanvasGroup& group) { return group.blocksRaycasts; });
}

}  // namespace engine
