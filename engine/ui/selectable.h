#pragma once
// The controls: buttons, toggles (alone or in a group of which one is on) and text input fields.
// A control takes input while it is interactable, active and enabled and no canvas group above
// it forbids interaction; pressing it selects it in the current event system.
#include <string>
#include <vector>

#include "engine/object/component_type.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Text;
class ToggleGroup;

class Selectable : public Component, public PointerDownHandler, public SelectHandler {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool interactable) { interactable_ = interactable; }
  // Interactable, and allowed by the canvas groups above.
  bool isInteractable() const;

  // Makes it the current event system's selection.
  void select();

  void onPointerDown(PointerEventData& eventData) override;
  void onSelect() override {}

 protected:
  template <class V>
  void selectableFields(V& v) {
    v("interactable", interactable_);
  }
  // Takes input now: active, enabled and interactable.
  bool takesInput() const { return isActiveAndEnabled() && isInteractable(); }

 private:
  bool interactable_ = true;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  UIEvent<> onClick;

  void onPointerClick(PointerEventData& eventData) override;

  template <class V>
  void fields(V& v) {
    selectableFields(v);
  }
};
ENGINE_DECLARE_COMPONENT(Button)

class Toggle : public Selectable, public PointerClickHandler {
 public:
  // Called with the new value whenever it changes.
  UIEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // In a group that must keep one toggle on, switching off the only one that is on leaves it
  // on (and still reports it); switching one on switches the others off.
  void setIsOn(bool on) { set(on, true); }
  void setIsOnWithoutNotify(bool on) { set(on, false); }

  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* group);

  void onPointerClick(PointerEventData& eventData) override;

  template <class V>
  void fields(V& v) {
    selectableFields(v);
    v("isOn", isOn_);
    v("group", group_);
  }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void set(bool on, bool notify);

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
  Ref<ToggleGroup> registeredWith_;
};
ENGINE_DECLARE_COMPONENT(Toggle)

class ToggleGroup : public Component {
 public:
  // Whether all its toggles may be off.
  bool allowSwitchOff = false;

  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;

  // Toggles: their membership while they are enabled, and their being switched on.
  void registerToggle(Toggle& toggle);
  void unregisterToggle(Toggle& toggle);
  void notifyToggleOn(Toggle& toggle, bool sendCallback);

  template <class V>
  void fields(V& v) {
    v("allowSwitchOff", allowSwitchOff);
  }

 protected:
  // One toggle on, unless all may be off; never more than one.
  void start() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};
ENGINE_DECLARE_COMPONENT(ToggleGroup)

// A one-line text input. Selecting it (pressing it) starts editing: the frame's typed text goes
// into it ("\b" erases a character) until a line end or a deselection ends the edit, which
// reports the text to onEndEdit. The text also shows in its text component.
class InputField : public Selectable, public PointerClickHandler, public DeselectHandler {
 public:
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  void setTextWithoutNotify(const std::string& text);

  Text* textComponent() const { return textComponent_.get(); }
  void setTextComponent(Text* text);

  bool isFocused() const { return focused_; }
  void activateInputField();
  void deactivateInputField();

  void onSelect() override;
  void onDeselect() override;
  void onPointerClick(PointerEventData& eventData) override;

  template <class V>
  void fields(V& v) {
    selectableFields(v);
    v("text", text_);
    v("textComponent", textComponent_);
  }

 protected:
  void update() override;
  void onDisable() override;

 private:
  void show();

  std::string text_;
  Ref<Text> textComponent_;
  bool focused_ = false;
};
ENGINE_DECLARE_COMPONENT(InputField)

}  // namespace engine
