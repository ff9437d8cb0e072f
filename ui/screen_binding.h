#pragma once
// The one runtime behind every generated screen binding (see tools/ui_bindgen/): it finds each
// bound object by its path, takes the field's component and wires buttons and toggles to the UI
// event queue. The lookup is strict: a path part that names no child, a missing root or an
// object without the field's component throws ui::UIBindingError naming the screen, the field and
// the path, so a scene that lost an object fails where it is bound instead of binding a wrong
// one. Fields bound before the error keep their values; later ones are left as they were.
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ui/corvel_ui.h"
#include "ui/ui_binding_error.h"

namespace ui {

class ScreenBinder {
 public:
  // A screen of the loaded scenes: paths are full, from the root object's name on, and buttons
  // and toggles are wired as they are bound.
  explicit ScreenBinder(std::string_view screen) : screen_(screen) {}
  // A template copy: paths lead from `base` down (an empty path is `base` itself), and nothing is
  // wired while binding (the copy wires its controls once all its fields are set).
  ScreenBinder(std::string_view screen, engine::GameObject* base) : screen_(screen), base_(base) {}

  // The object at `path`, for the field named `field`.
  engine::GameObject* object(std::string_view field, std::string_view path);

  template <class T>
  void bind(engine::Ref<T>& target, std::string_view field, std::string_view path) {
    engine::GameObject* found = object(field, path);
    T* component = componentOf<T>(*found);
    if (!component) missingComponent(field, path, engine::componentType<T>().name());
    if (!base_) wire(component);
    target = component;
  }

 private:
  template <class T>
  static T* componentOf(engine::GameObject& object) {
    if constexpr (std::is_same_v<T, engine::RectTransform>) {
      return dynamic_cast<engine::RectTransform*>(object.transform());
    } else {
      return object.getComponent<T>();
    }
  }
  static void wire(engine::Button* button) { CorvelUI::addButtonListeners(button); }
  static void wire(engine::Toggle* toggle) { CorvelUI::addToggleListeners(toggle); }
  static void wire(void*) {}

  [[noreturn]] void missingComponent(std::string_view field, std::string_view path,
                                     const std::string& kind) const;
  std::string where(std::string_view field) const;

  std::string screen_;
  engine::GameObject* base_ = nullptr;
  // The objects of the last path found, part by part: fields come in depth-first order, so most
  // paths continue one found just before.
  std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> chain_;
};

// The wiring of a template copy's controls, in its field order.
inline void wireControl(const engine::Ref<engine::Button>& button) {
  if (button) CorvelUI::addButtonListeners(button.get());
}
inline void wireControl(const engine::Ref<engine::Toggle>& toggle) {
  if (toggle) CorvelUI::addToggleListeners(toggle.get());
}

}  // namespace ui
