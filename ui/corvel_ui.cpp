#include "ui/corvel_ui.h"

#include "engine/device.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/scroll_rect.h"
// Screens carry safe-area panels: registered wherever screens are bound, so their scenes load.
#include "ui/corvel_safe_area.h"
#include "ui/ui_binding_error.h"

namespace {

// What the listeners of one wiring refer to; they outlive neither object (they live on it).
struct ButtonWiring {
  engine::Ref<engine::Button> button;
  engine::Ref<engine::ScrollRect> scrollRect;
};

std::vector<std::string_view> splitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) return parts;
    start = slash + 1;
  }
}

engine::ScrollRect* nearestScrollRectAbove(const engine::GameObject& object) {
  for (engine::Transform* at = object.transform()->parent(); at; at = at->parent()) {
    if (auto* scroll = at->gameObject()->getComponent<engine::ScrollRect>()) return scroll;
  }
  return nullptr;
}

// Calls each delegate of a list by index, rereading the list (and the state it lives in) at every
// step, so that delegates added meanwhile are called too. Each call works on a copy, since the
// list may grow (and move) or be replaced while the delegate runs.
template <class List, class... Args>
void callAll(List CorvelUIState::*list, Args... args) {
  for (std::size_t i = 0; CorvelUI::state && i < (CorvelUI::state.get()->*list).size(); ++i) {
    std::shared_ptr<CorvelUIState> keep = CorvelUI::state;
    auto call = (keep.get()->*list)[i];
    call(args...);
  }
}

}  // namespace

void CorvelUI::init() { state = std::make_shared<CorvelUIState>(); }

void CorvelUI::destroy() { state.reset(); }

void CorvelUI::update() {
  // Events whose control was destroyed since they were queued are dropped: a null control would
  // match every unbound field of the handlers.
  while (state && !state->toggleClickQueue.empty()) {
    auto [toggle, value] = state->toggleClickQueue.front();
    state->toggleClickQueue.pop_front();
    if (!toggle) continue;
    callAll(&CorvelUIState::toggleChangeDelegates, toggle.get(), value);
    if (value && toggle) callAll(&CorvelUIState::toggleOnDelegates, toggle.get());
  }
  while (state && !state->buttonDownQueue.empty()) {
    engine::Ref<engine::Button> button = state->buttonDownQueue.front();
    state->buttonDownQueue.pop_front();
    if (button) callAll(&CorvelUIState::buttonDownDelegates, button.get());
  }
  engine::Ref<engine::EventSystem> events(engine::EventSystem::current());
  bool clickedSelected = false;
  while (state && !state->buttonClickQueue.empty()) {
    engine::Ref<engine::Button> button = state->buttonClickQueue.front();
    state->buttonClickQueue.pop_front();
    if (!button) continue;
    callAll(&CorvelUIState::buttonClickDelegates, button.get());
    if (button && events && events->currentSelectedGameObject() == button->gameObject()) {
      clickedSelected = true;
    }
  }
  if (clickedSelected && events) events->setSelectedGameObject(nullptr);
}

void CorvelUI::addButtonDownDelegate(ButtonDownDelegate call) {
  if (state) state->buttonDownDelegates.push_back(std::move(call));
}
void CorvelUI::addButtonClickDelegate(ButtonClickDelegate call) {
  if (state) state->buttonClickDelegates.push_back(std::move(call));
}
void CorvelUI::addToggleChangeDelegate(ToggleChangeDelegate callback) {
  if (state) state->toggleChangeDelegates.push_back(std::move(callback));
}
void CorvelUI::addToggleOnDelegates(ToggleOnDelegate callback) {
  if (state) state->toggleOnDelegates.push_back(std::move(callback));
}

void CorvelUI::buttonDown(engine::Button* button) {
  if (disabled || !state) return;
  state->buttonDownQueue.emplace_back(button);
}

void CorvelUI::buttonClick(engine::Button* button) {
  if (disabled || !state) return;
  if (state->pointerEventData) {
    // A press that dragged its scroll list far enough scrolls and does not click.
    const engine::PointerEventData& drag = *state->pointerEventData;
    float dx = (drag.position.x - drag.pressPosition.x) / static_cast<float>(engine::Device::screenWidth());
    float dy = (drag.position.y - drag.pressPosition.y) / static_cast<float>(engine::Device::screenHeight());
    if (dx * dx + dy * dy >= 0.001f) return;
  }
  state->buttonClickQueue.emplace_back(button);
}

void CorvelUI::toggleValueChange(engine::Toggle* toggle, bool value) {
  if (disabled || !state) return;
  state->toggleClickQueue.emplace_back(engine::Ref<engine::Toggle>(toggle), value);
}

engine::GameObject* CorvelUI::findRootObject(std::string_view name) {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    for (engine::GameObject* root : engine::SceneManager::sceneAt(i)->rootObjects()) {
      if (root->name() == name) return root;
    }
  }
  return nullptr;
}

engine::GameObject* CorvelUI::findUIElement(std::string_view path) {
  const std::vector<std::string_view> parts = splitPath(path);
  engine::GameObject* current = findRootObject(parts.front());
  if (!current) {
    throw ui::UIBindingError(std::string(path) + ": no root '" + std::string(parts.front()) +
                             "' in the loaded scenes");
  }
  for (std::size_t p = 1; p < parts.size(); ++p) {
    engine::Transform* at = current->transform();
    engine::GameObject* next = nullptr;
    for (int c = 0; c < at->childCount() && !next; ++c) {
      if (at->getChild(c)->gameObject()->name() == parts[p]) next = at->getChild(c)->gameObject();
    }
    if (next) {
      current = next;
    } else {
      // The search stays on the object found so far; callers rely on that, but it hides a
      // scene that lost an object, so say so.
      engine::logWarning(std::string(path) + ": no child '" + std::string(parts[p]) + "', skipped");
    }
  }
  return current;
}

engine::Button* CorvelUI::findButton(std::string_view path) {
  auto* button = findUIElement(path)->getComponent<engine::Button>();
  if (!button) throw ui::UIBindingError(std::string(path) + ": has no Button");
  addButtonListeners(button);
  return button;
}

engine::Toggle* CorvelUI::findToggle(std::string_view path) {
  auto* toggle = findUIElement(path)->getComponent<engine::Toggle>();
  if (!toggle) throw ui::UIBindingError(std::string(path) + ": has no Toggle");
  addToggleListeners(toggle);
  return toggle;
}

void CorvelUI::addButtonListeners(engine::Button* button) {
  using engine::EventTriggerType;
  using engine::PointerEventData;
  auto wiring = std::make_shared<ButtonWiring>();
  wiring->button = button;
  wiring->scrollRect = nearestScrollRectAbove(*button->gameObject());

  button->onClick.removeAllListeners();
  button->onClick.addListener([wiring] {
    if (wiring->button) buttonClick(wiring->button.get());
  });

  engine::GameObject* object = button->gameObject();
  auto* trigger = object->getComponent<engine::EventTrigger>();
  if (!trigger) trigger = object->addComponent<engine::EventTrigger>();
  trigger->add(EventTriggerType::PointerDown, [wiring](PointerEventData&) {
    if (wiring->button) buttonDown(wiring->button.get());
  });
  if (!wiring->scrollRect) return;
  // The trigger takes every pointer event of the button's object; these pass the drag on, so a
  // drag that begins on the button still scrolls its list.
  trigger->add(EventTriggerType::InitializePotentialDrag, [wiring](PointerEventData& data) {
    if (wiring->scrollRect) wiring->scrollRect->onInitializePotentialDrag(data);
  });
  trigger->add(EventTriggerType::BeginDrag, [wiring](PointerEventData& data) {
    if (wiring->scrollRect) wiring->scrollRect->onBeginDrag(data);
  });
  trigger->add(EventTriggerType::Drag, [wiring](PointerEventData& data) {
    if (wiring->scrollRect) wiring->scrollRect->onDrag(data);
    if (state) state->pointerEventData = data;
  });
  trigger->add(EventTriggerType::EndDrag, [wiring](PointerEventData& data) {
    if (wiring->scrollRect) wiring->scrollRect->onEndDrag(data);
    if (state) state->pointerEventData.reset();
  });
}

void CorvelUI::addToggleListeners(engine::Toggle* toggle) {
  engine::Ref<engine::Toggle> wired(toggle);
  toggle->onValueChanged.removeAllListeners();
  toggle->onValueChanged.addListener([wired](bool value) {
    if (wired) toggleValueChange(wired.get(), value);
  });
}
