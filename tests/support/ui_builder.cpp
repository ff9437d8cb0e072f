#include "tests/support/ui_builder.h"

#include "engine/ui/event_system.h"

namespace testing_support {

engine::Canvas* makeCanvas(const std::string& name, engine::Vector2 referenceResolution,
                           bool withEventSystem) {
  engine::GameObject* object = engine::GameObject::create(name);
  object->addComponent<engine::RectTransform>();
  auto* scaler = object->addComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = referenceResolution;
  auto* canvas = object->addComponent<engine::Canvas>();
  object->addComponent<engine::GraphicRaycaster>();
  if (withEventSystem) engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
  return canvas;
}

engine::RectTransform* makeRect(const std::string& name, engine::Transform* parent,
                                const Placement& placement) {
  engine::GameObject* object = engine::GameObject::create(name, parent);
  auto* rect = object->addComponent<engine::RectTransform>();
  rect->setAnchorMin(placement.anchorMin);
  rect->setAnchorMax(placement.anchorMax);
  rect->setPivot(placement.pivot);
  rect->setSizeDelta(placement.sizeDelta);
  rect->setAnchoredPosition(placement.anchoredPosition);
  return rect;
}

engine::Vector2 screenCenter(const engine::RectTransform& rect) {
  auto corners = rect.worldCorners();
  return engine::Vector2((corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f);
}

}  // namespace testing_support
