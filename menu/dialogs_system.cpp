// The stacked dialogs: opening (a copy of the template placed by priority, the backdrop beneath
// the newest copy), closing, the frame's step and the click handler.
#include "menu/dialogs_system.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween_create.h"
#include "ui/corvel_ui.h"
#include "ui/screens/action_button_prefab_ui.h"
#include "ui/screens/dialog_prefab_ui.h"
#include "ui/screens/dialogs_system_ui.h"

namespace {

constexpr std::size_t kMaxActionButtons = 3;
constexpr float kOpeningFadeSeconds = 0.08f;
// The backdrop's fades carry this tag, so that a new fade replaces one under way.
constexpr std::uint32_t kBackdropFadeTag = 1u << 0;

const engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

engine::Image* backdropImage() {
  engine::Button* backdrop = DialogsSystem::blur.get();
  return backdrop ? backdrop->gameObject()->getComponent<engine::Image>() : nullptr;
}

// A fade of the backdrop; one still under way stops where it is (a fade-out's end would hide the
// canvas under the dialog that opened meanwhile).
std::shared_ptr<CorvelTween::TweenImgCol> fadeBackdrop(const engine::Color& from, const engine::Color& to) {
  engine::Image* image = backdropImage();
  if (!image || !DialogsSystem::twPlayer) return nullptr;
  CorvelTween::removeWithTag(*DialogsSystem::twPlayer, kBackdropFadeTag);
  CorvelTween::Extras tagged;
  tagged.tags = kBackdropFadeTag;
  return CorvelTween::tweenCol(image, *DialogsSystem::twPlayer, from, to, DialogsSystem::tweenDuration, tagged);
}

void showStackCanvas(bool shown) {
  if (DialogsSystemUI::root) DialogsSystemUI::root->gameObject()->setActive(shown);
}

// The backdrop directly beneath that object, its sibling.
void placeBackdropBeneath(engine::Transform* object) {
  engine::Button* backdrop = DialogsSystem::blur.get();
  if (!backdrop || !object) return;
  engine::Transform* transform = backdrop->transform();
  const int target = object->getSiblingIndex();
  transform->setSiblingIndex(transform->getSiblingIndex() < target ? target - 1 : target);
}

engine::CanvasGroup* canvasGroupOf(const DialogPrefabUI& ui) {
  return ui.root ? ui.root->gameObject()->getComponent<engine::CanvasGroup>() : nullptr;
}

}  // namespace

void DialogsSystem::init(DialogPrefabUI* dialogPrefab, float dialogTweenDuration) {
  // 1.
  stack.clear();
  toggleTweens.clear();
  generalPrefab = dialogPrefab;
  tweenDuration = dialogTweenDuration;
  // 2.
  uiParent = DialogsSystemUI::SafeArea.get();
  blur = DialogsSystemUI::SafeArea_Blur.get();
  // 3. The copies' own buttons are wired when each copy wakes.
  CorvelUI::addButtonClickDelegate(&DialogsSystem::onButtonClick);
  if (blur) CorvelUI::addButtonListeners(blur.get());
  // 4.
  twPlayer = std::make_unique<CorvelTween::Autoplayer>();
}

std::shared_ptr<Dialog> DialogsSystem::openNewDialog(bool isCloseable, Action onClose, Action onUpdate,
                                                     DialogPriority priority,
                                                     std::optional<std::vector<Action>> buttonActions) {
  if (!buttonActions || buttonActions->size() > kMaxActionButtons ||
      std::any_of(buttonActions->begin(), buttonActions->end(), [](const Action& action) { return !action; })) {
    engine::logError("Dialog stack: a dialog needs up to 3 button actions, none of them empty");
    return nullptr;
  }
  if (!generalPrefab || !uiParent) {
    engine::logError("Dialog stack: opened before its set-up");
    return nullptr;
  }
  // 1.-2.
  showStackCanvas(true);
  auto* ui = engine::instantiate(generalPrefab.get(), uiParent.get());
  // 3.
  auto dialog = std::make_shared<Dialog>();
  dialog->isClosable = isCloseable;
  dialog->onClose = std::move(onClose);
  dialog->onUpdate = std::move(onUpdate);
  dialog->priority = priority;
  dialog->onClickActionButtons = std::move(*buttonActions);
  dialog->ui = ui;
  // 4.-5. The buttons past the actions keep the template's state.
  for (const engine::Ref<engine::Button>& button : ui->Buttons_ActionButton_List) {
    dialog->actionButtonsUI.emplace_back(button ? button->gameObject()->getComponent<ActionButtonPrefabUI>() : nullptr);
  }
  for (std::size_t i = 0; i < dialog->onClickActionButtons.size() && i < ui->Buttons_ActionButton_List.size(); ++i) {
    if (engine::Button* button = ui->Buttons_ActionButton_List[i].get()) button->gameObject()->setActive(true);
  }
  // 6.
  addDialogToStack(dialog);
  animateDialogOpening(ui);
  return dialog;
}

void DialogsSystem::addDialogToStack(std::shared_ptr<Dialog> dialog) {
  if (stack.empty()) {
    // 1.
    stack.push_back(dialog);
    fadeBackdrop(kClear, blurEndColor);
  } else {
    // 2. Above the highest dialog whose priority is not higher; below them all when every one is.
    auto above = stack.end();
    while (above != stack.begin() && (*std::prev(above))->priority > dialog->priority) --above;
    stack.insert(above, dialog);
  }
  // 3. The drawing order follows the opening order: the newest copy is the last child.
  if (blur && uiParent) blur->transform()->setSiblingIndex(uiParent->transform()->childCount() - 2);
}

void DialogsSystem::animateDialogOpening(DialogPrefabUI* ui) {
  if (!ui || !ui->root) return;
  CorvelTween::ToggleTweens entry;
  entry.canvasGroup = canvasGroupOf(*ui);
  entry.alpha = CorvelTween::tweenFloat(0.0f, 1.0f, kOpeningFadeSeconds);
  CorvelTween::Extras physical;
  physical.easeCurve = CorvelTween::EaseCurve::Physical();
  entry.scale = CorvelTween::tweenScale(ui->root->transform(), engine::Vector3(0.7f, 0.7f, 0.7f),
                                        engine::Vector3(1.0f, 1.0f, 1.0f), tweenDuration, physical);
  toggleTweens.push_back(std::move(entry));
}

void DialogsSystem::close() {
  // 1.-2.
  if (stack.empty()) return;
  std::shared_ptr<Dialog> closed = stack.back();
  stack.pop_back();
  // 3. The backdrop goes beneath the new top's copy.
  if (!stack.empty() && stack.back()->ui && stack.back()->ui->root) placeBackdropBeneath(stack.back()->ui->root->transform());
  // 4. The closing dialog's opening stops, so the two do not fight over its scale.
  DialogPrefabUI* ui = closed->ui.get();
  if (!ui || !ui->root) return;
  engine::CanvasGroup* group = canvasGroupOf(*ui);
  std::erase_if(toggleTweens, [group](const CorvelTween::ToggleTweens& entry) { return entry.canvasGroup.get() == group; });
  CorvelTween::Extras fade;
  fade.easeCurve = ZarvoEaseCurve::FadeClosing();
  CorvelTween::ToggleTweens entry;
  entry.canvasGroup = group;
  entry.alpha = CorvelTween::tweenFloat(1.0f, 0.0f, tweenDuration, fade);
  entry.scale = CorvelTween::tweenScale(ui->root->transform(), engine::Vector3(1.0f, 1.0f, 1.0f),
                                        engine::Vector3(0.85f, 0.85f, 0.85f), tweenDuration, fade);
  toggleTweens.push_back(std::move(entry));
}

void DialogsSystem::update() {
  // 1. The actions must leave the stack as it is.
  for (const std::shared_ptr<Dialog>& dialog : stack) {
    if (dialog->onUpdate) dialog->onUpdate();
  }
  // 2. An entry leaves only when both its tweens have ended, so a scale-in longer than the
  // opening fade runs to its end.
  for (std::size_t i = toggleTweens.size(); i-- > 0;) {
    CorvelTween::ToggleTweens& entry = toggleTweens[i];
    if (entry.scale && CorvelTween::eval(*entry.scale, -1.0f)) entry.scale = nullptr;
    if (entry.alpha) {
      const auto [alpha, ended] = CorvelTween::eval(*entry.alpha, -1.0f);
      if (entry.canvasGroup) entry.canvasGroup->alpha = alpha;
      if (ended) {
        entry.alpha = nullptr;
        if (alpha == 0.0f) {
          if (entry.canvasGroup) engine::destroy(entry.canvasGroup->gameObject());
          if (stack.empty()) {
            if (auto fade = fadeBackdrop(blurEndColor, kClear)) fade->onEnd = [] { showStackCanvas(false); };
          }
        }
      }
    }
    if (!entry.scale && !entry.alpha) toggleTweens.erase(toggleTweens.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // 3.
  if (twPlayer) CorvelTween::autoplay(*twPlayer, -1.0f);
}

void DialogsSystem::onButtonClick(engine::Button* button) {
  // 1.
  if (stack.empty() || !button) return;
  std::shared_ptr<Dialog> top = stack.back();
  // 2.
  const bool closeButton = top->ui && top->ui->CloseButton.get() == button;
  if (top->isClosable && (closeButton || button == blur.get())) {
    if (top->onClose) top->onClose();
    close();
  }
  // 3. Still against the dialog the click was for, also when it just closed.
  for (std::size_t i = 0; i < top->onClickActionButtons.size() && i < top->actionButtonsUI.size(); ++i) {
    ActionButtonPrefabUI* action = top->actionButtonsUI[i].get();
    if (action && action->root.get() == button) top->onClickActionButtons[i]();
  }
}
