#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(GraphicRaycaster)
ENGINE_DEFINE_COMPONENT(EventSystem)
namespace {

std::vector<BaseRaycaster*>& raycasters() {
  static std::vector<BaseRaycaster*> enabled;
  return enabled;
}

std::vector<EventSystem*>& eventSystems() {
  static std::vector<EventSystem*> enabled;
  return enabled;
}

// The handlers of type H on an object, active and enabled.
template <class H>
std::vector<Ref<Component>> handlersOn(GameObject* object) {
  std::vector<Ref<Component>> found;
  if (!object) return found;
  for (Component* component : object->components()) {
    if (dynamic_cast<H*>(component) && component->isActiveAndEnabled()) found.emplace_back(component);
  }
  return found;
}

// Raises the event on the object's handlers; false when it has none.
template <class H, class F>
bool execute(GameObject* object, F&& call) {
  std::vector<Ref<Component>> handlers = handlersOn<H>(object);
  for (const Ref<Component>& handler : handlers) {
    if (handler) call(*dynamic_cast<H*>(handler.get()));
  }
  return !handlers.empty();
}

// The nearest object at or above `start` that handles H.
template <class H>
GameObject* eventHandler(GameObject* start) {
  for (Transform* at = start ? start->transform() : nullptr; at; at = at->parent()) {
    if (!handlersOn<H>(at->gameObject()).empty()) return at->gameObject();
  }
  return nullptr;
}

// Raises the event on the nearest object at or above `start` that handles it; that object.
template <class H, class F>
GameObject* executeHierarchy(GameObject* start, F&& call) {
  GameObject* target = eventHandler<H>(start);
  if (target) execute<H>(target, call);
  return target;
}

}  // namespace

// Raycasters -----------------------------------------------------------------------------------

void BaseRaycaster::onEnable() {
  raycasters().push_back(this);
  UISystem::install();
}

void BaseRaycaster::onDisable() { std::erase(raycasters(), this); }

void GraphicRaycaster::raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* canvas = gameObject()->getComponent<Canvas>();
  if (!canvas || !canvas->isActiveAndEnabled()) return;
  int sortingOrder = canvas->rootCanvas()->sortingOrder;
  std::vector<RaycastResult> hits;
  int depth = 0;
  // Depth-first order is drawing order: what comes later lies on top.
  for (Graphic* graphic : gameObject()->getComponentsInChildren<Graphic>()) {
    if (graphic->canvas() != canvas) continue;
    ++depth;
    if (!graphic->hitBy(eventData.position)) continue;
    RaycastResult hit;
    hit.gameObject = graphic->gameObject();
    hit.module = this;
    hit.depth = depth;
    hit.sortingOrder = sortingOrder;
    hit.screenPosition = eventData.position;
    hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  results.insert(results.end(), hits.begin(), hits.end());
}

// Event system ---------------------------------------------------------------------------------

EventSystem* EventSystem::current() { return eventSystems().empty() ? nullptr : eventSystems().front(); }

void EventSystem::onEnable() {
  eventSystems().push_back(this);
  UISystem::install();
}

void EventSystem::onDisable() {
  std::erase(eventSystems(), this);
  pointers_.clear();
}

void EventSystem::setSelectedGameObject(GameObject* selected) {
  if (selecting_) {
    logError("Attempting to select " + (selected ? selected->name() : std::string("nothing")) +
             " while already selecting an object");
    return;
  }
  if (selected == selected_.get()) return;
  selecting_ = true;
  execute<DeselectHandler>(selected_.get(), [](DeselectHandler& handler) { handler.onDeselect(); });
  selected_ = selected;
  execute<SelectHandler>(selected, [](SelectHandler& handler) { handler.onSelect(); });
  selecting_ = false;
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointerData(pointerId);
  return data && data->pointerEnter;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
  auto found = pointers_.find(pointerId);
  return found == pointers_.end() ? nullptr : &found->second;
}

void EventSystem::raycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  results.clear();
  const std::vector<BaseRaycaster*> modules = raycasters();
  for (BaseRaycaster* module : modules) {
    if (module->isActiveAndEnabled()) module->raycast(eventData, results);
  }
  auto order = [&modules](const BaseRaycaster* module) {
    return std::find(modules.begin(), modules.end(), module) - modules.begin();
  };
  std::stable_sort(results.begin(), results.end(), [&](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.module != b.module) return order(a.module) > order(b.module);
    return a.depth > b.depth;
  });
}

void EventSystem::processInput() {
  if (Input::touchCount() > 0) {
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& touch : touches) {
      bool began = touch.phase == TouchPhase::Began;
      bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      auto [entry, isNew] = pointers_.try_emplace(touch.fingerId);
      PointerEventData& data = entry->second;
      data.pointerId = touch.fingerId;
      data.delta = began || isNew ? Vector2() : touch.deltaPosition;
      data.position = touch.position;
      processPointer(data, began, lifted, !lifted);
      if (lifted) pointers_.erase(touch.fingerId);
    }
    return;
  }
  auto [entry, isNew] = pointers_.try_emplace(-1);
  PointerEventData& mouse = entry->second;
  mouse.pointerId = -1;
  Vector3 position = Input::mousePosition();
  Vector2 now(position.x, position.y);
  mouse.delta = isNew ? Vector2() : now - mouse.position;
  mouse.position = now;
  processPointer(mouse, Input::getMouseButtonDown(0), Input::getMouseButtonUp(0),
                 Input::getMouseButton(0));
}

void EventSystem::processPointer(PointerEventData& data, bool pressed, bool released, bool held) {
  std::vector<RaycastResult> hits;
  raycastAll(data, hits);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
  data.pointerEnter = data.pointerCurrentRaycast.gameObject;
  processPress(data, pressed, released);
  if (held && !released) processDrag(data);
}

void EventSystem::processPress(PointerEventData& data, bool pressed, bool released) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = Vector2();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    if (eventHandler<SelectHandler>(over) != selected_.get()) setSelectedGameObject(nullptr);
    GameObject* pressedObject = executeHierarchy<PointerDownHandler>(
        over, [&data](PointerDownHandler& handler) { handler.onPointerDown(data); });
    if (!pressedObject) pressedObject = eventHandler<PointerClickHandler>(over);
    data.pointerPress = pressedObject;
    data.pointerDrag = eventHandler<DragHandler>(over);
    if (data.pointerDrag) {
      execute<InitializePotentialDragHandler>(data.pointerDrag.get(), [&data](InitializePotentialDragHandler& handler) {
        handler.onInitializePotentialDrag(data);
      });
    }
  }
  if (released) {
    execute<PointerUpHandler>(data.pointerPress.get(), [&data](PointerUpHandler& handler) { handler.onPointerUp(data); });
    GameObject* clickHandler = eventHandler<PointerClickHandler>(over);
    if (data.pointerPress && data.pointerPress.get() == clickHandler && data.eligibleForClick) {
      execute<PointerClickHandler>(clickHandler, [&data](PointerClickHandler& handler) { handler.onPointerClick(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    if (data.pointerDrag && data.dragging) {
      execute<EndDragHandler>(data.pointerDrag.get(), [&data](EndDragHandler& handler) { handler.onEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
  }
}

void EventSystem::processDrag(PointerEventData& data) {
  if (!data.isPointerMoving() || !data.pointerDrag) return;
  if (!data.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
    if (!data.useDragThreshold || far) {
      execute<BeginDragHandler>(data.pointerDrag.get(), [&data](BeginDragHandler& handler) { handler.onBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  if (data.pointerPress != data.pointerDrag) {
    // Another object took the drag: the press is over, without a click.
    execute<PointerUpHandler>(data.pointerPress.get(), [&data](PointerUpHandler& handler) { handler.onPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
  }
  if (data.pointerDrag) {
    execute<DragHandler>(data.pointerDrag.get(), [&data](DragHandler& handler) { handler.onDrag(data); });
  }
}

}  // namespace engine
