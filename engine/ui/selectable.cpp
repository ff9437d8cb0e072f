#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Button)
ENGINE_DEFINE_COMPONENT(Toggle)
ENGINE_DEFINE_COMPONENT(ToggleGroup)
ENGINE_DEFINE_COMPONENT(InputField)

// Selectable -----------------------------------------------------------------------------------

bool Selectable::isInteractable() const {
  return interactable_ && CanvasGroup::allowsInteraction(*gameObject());
}

void Selectable::select() {
  EventSystem* events = EventSystem::current();
  if (events && !events->alreadySelecting()) events->setSelectedGameObject(gameObject());
}

void Selectable::onPointerDown(PointerEventData&) {
  if (takesInput()) select();
}

// Button ---------------------------------------------------------------------------------------

void Button::onPointerClick(PointerEventData&) {
  if (takesInput()) onClick.invoke();
}

// Toggle ---------------------------------------------------------------------------------------

void Toggle::set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* group = group_.get();
  if (group && group->isActiveAndEnabled() && isActiveAndEnabled()) {
    // A group that may not be left empty keeps its last toggle on.
    if (isOn_ || (!group->anyTogglesOn() && !group->allowSwitchOff)) {
      isOn_ = true;
      group->notifyToggleOn(*this, notify);
    }
  }
  if (notify) onValueChanged.invoke(isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
  if (registeredWith_) registeredWith_->unregisterToggle(*this);
  registeredWith_ = nullptr;
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->registerToggle(*this);
    registeredWith_ = group;
    if (isOn_) group->notifyToggleOn(*this, true);
  }
}

void Toggle::onPointerClick(PointerEventData&) {
  if (takesInput()) setIsOn(!isOn_);
}

void Toggle::onEnable() {
  if (group_) {
    group_->registerToggle(*this);
    registeredWith_ = group_;
  }
}

void Toggle::onDisable() {
  if (registeredWith_) registeredWith_->unregisterToggle(*this);
  registeredWith_ = nullptr;
}

// ToggleGroup ----------------------------------------------------------------------------------

bool ToggleGroup::anyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [](const Ref<Toggle>& toggle) { return toggle && toggle->isOn(); });
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& toggle : toggles_) {
    if (toggle && toggle->isOn()) on.push_back(toggle.get());
  }
  return on;
}

void ToggleGroup::registerToggle(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end()) {
    toggles_.emplace_back(&toggle);
  }
}

void ToggleGroup::unregisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [&toggle](const Ref<Toggle>& member) { return !member || member.get() == &toggle; });
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool sendCallback) {
  std::vector<Ref<Toggle>> toggles = toggles_;
  for (const Ref<Toggle>& other : toggles) {
    if (!other || other.get() == &toggle) continue;
    if (sendCallback) {
      other->setIsOn(false);
    } else {
      other->setIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::start() {
  std::erase_if(toggles_, [](const Ref<Toggle>& toggle) { return !toggle; });
  if (!allowSwitchOff && !anyTogglesOn() && !toggles_.empty()) toggles_.front()->setIsOn(true);
  std::vector<Toggle*> on = activeToggles();
  for (std::size_t i = 1; i < on.size(); ++i) on[i]->setIsOn(false);
}

// InputField -----------------------------------------------------------------------------------

void InputField::setText(const std::string& text) {
  if (text == text_) return;
  setTextWithoutNotify(text);
  onValueChanged.invoke(text_);
}

void InputField::setTextWithoutNotify(const std::string& text) {
  text_ = text;
  show();
}

void InputField::setTextComponent(Text* text) {
  textComponent_ = text;
  show();
}

void InputField::activateInputField() {
  if (takesInput()) focused_ = true;
}

void InputField::deactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.invoke(text_);
}

void InputField::onSelect() { activateInputField(); }
void InputField::onDeselect() { deactivateInputField(); }

void InputField::onPointerClick(PointerEventData&) { activateInputField(); }

void InputField::update() {
  if (!focused_) return;
  std::string edited = text_;
  bool ended = false;
  for (char c : Input::inputString()) {
    if (c == '\n' || c == '\r') {
      ended = true;
      break;
    }
    if (c == '\b') {
      // Back over one UTF-8 character.
      while (!edited.empty() && (static_cast<unsigned char>(edited.back()) & 0xC0) == 0x80) edited.pop_back();
      if (!edited.empty()) edited.pop_back();
      continue;
    }
    edited += c;
  }
  setText(edited);
  if (ended) deactivateInputField();
}

void InputField::onDisable() { deactivateInputField(); }

void InputField::show() {
  if (textComponent_) textComponent_->text = text_;
}

}  // namespace engine
