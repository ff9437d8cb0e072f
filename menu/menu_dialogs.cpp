// The menu's error screen (one fixed text, the cause only in the log; after a time-out closing it
// signs the player out), the open and close animation every dialog window shares (finished by the
// frame's tween group A), the steps the dialogs share around it, and sounds held back until the
// opening fade is nearly over.
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "framework/effects/ui_blur.h"
#include "framework/localization/localization.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween_create.h"
#include "menu/menu.h"
#include "menu/menu_dialogs_parts.h"
#include "ui/screens/dialogs_ui.h"
#include "ui/screens/error_ui.h"

void Menu::showErrorDialog(const std::string& logError) {
  ErrorUI::SafeArea_ErrorDialog_Text->text = Localization::lookupInDictionary("wentWrong");
  ErrorUI::root->gameObject()->setActive(true);
  engine::logException("Menu error dialog: " + logError);
}

void Menu::closeErrorDialog() {
  Services& services = *Services::instance;
  if (services.timedOut) {
    services.timedOut = false;
    services.logout(false);
    return;
  }
  ErrorUI::root->gameObject()->setActive(false);
}

// Starting a window animation replaces the one under way, which stops where it was.
void Menu::tweenDialogOpening(engine::RectTransform* dialogRoot, engine::RectTransform* buttonLayout,
                              engine::RectTransform* lootBoxGoldLayout) {
  mainMenu.windowTweeningRectTransform = dialogRoot;
  mainMenu.windowAlphaTween = CorvelTween::tweenFloat(0.0f, 1.0f, 0.08f);
  CorvelTween::Extras physical;
  physical.easeCurve = CorvelTween::EaseCurve::Physical();
  mainMenu.windowScaleTween = CorvelTween::tweenScale(dialogRoot, engine::Vector3(0.7f, 0.7f, 0.7f),
                                                      engine::Vector3(1.0f, 1.0f, 1.0f), 0.2f, physical);
  if (audioLib) CorvelAudio::play2D(audioLib->DialogOpen, 0.0f);
  if (buttonLayout) engine::LayoutRebuilder::forceRebuildLayoutImmediate(buttonLayout);
  if (lootBoxGoldLayout) engine::LayoutRebuilder::forceRebuildLayoutImmediate(lootBoxGoldLayout);
}

void Menu::tweenDialogClosing(engine::RectTransform* dialogMainImage) {
  mainMenu.windowTweeningRectTransform = dialogMainImage;
  CorvelTween::Extras fade;
  fade.easeCurve = ZarvoEaseCurve::FadeClosing();
  mainMenu.windowAlphaTween = CorvelTween::tweenFloat(1.0f, 0.0f, 0.2f, fade);
  CorvelTween::Extras shrink;
  shrink.easeCurve = ZarvoEaseCurve::DialogClosing();
  mainMenu.windowScaleTween = CorvelTween::tweenScale(dialogMainImage, engine::Vector3(1.0f, 1.0f, 1.0f),
                                                      engine::Vector3(0.85f, 0.85f, 0.85f), 0.2f, shrink);
  if (audioLib) CorvelAudio::play2D(audioLib->DialogClose, 0.0f);
}

// While the opening fade runs the sound waits for its end shifted by `delay`; a shift that would
// start it at once waits for the fade's end instead.
void Menu::delaySound(const CorvelAudioClipRef& audio, float delay) {
  const float remaining = blackOverlayTween ? blackOverlayTween->duration - blackOverlayTween->elapsed : 0.0f;
  if (remaining <= 0.0f) {
    CorvelAudio::play2D(audio, 0.0f);
    return;
  }
  const float wait = remaining + delay > 0.0f ? remaining + delay : remaining;
  std::shared_ptr<CorvelTween::TweenFloat> timer = CorvelTween::tweenFloat(*twPlayer, 0.0f, 1.0f, wait);
  timer->onEnd = [audio] { CorvelAudio::play2D(audio, 0.0f); };
}

namespace menu_dialogs {

void showPart(engine::Component* part, bool shown) {
  if (part) part->gameObject()->setActive(shown);
}

void presentPanel(Menu& m, engine::Image* panel, engine::RectTransform* actionLayout) {
  showPart(DialogsUI::root.get(), true);
  if (engine::Button* blur = DialogsUI::Blur.get()) {
    blur->gameObject()->setActive(false);
    engine::startRoutine(m, UIBlur::grab(blur->gameObject(), 8));
  }
  if (!panel) return;
  panel->gameObject()->setActive(true);
  panel->transform()->setLocalScale(engine::Vector3(0, 0, 0));
  m.tweenDialogOpening(panel->rectTransform(), actionLayout, nullptr);
}

// A close during the panel's own animation ends that animation as a finished close: were it left
// running, the end of an opening would find the panel at full size and show it again.
void closePanel(Menu& m, engine::Image* panel) {
  if (!panel) return;
  MenuTabs& mainMenu = m.mainMenu;
  if (!mainMenu.windowScaleTween) {
    m.tweenDialogClosing(panel->rectTransform());
    return;
  }
  panel->transform()->setLocalScale(engine::Vector3(0, 0, 0));
  panel->gameObject()->setActive(false);
  if (mainMenu.windowScaleTween->transform.get() != panel->transform()) return;
  mainMenu.windowScaleTween = nullptr;
  mainMenu.windowAlphaTween = nullptr;
  mainMenu.windowTweeningRectTransform = nullptr;
  showPart(DialogsUI::Blur.get(), false);
  showPart(DialogsUI::root.get(), false);
  if (m.checkOSNotification) {
    m.checkOSNotification = false;
    m.checkOSNotificationIntent();
  }
}

void colourAction(const Menu& m, engine::Text* actionText, bool affordable) {
  const FinalMenuGraphicLib* graphics = m.graphicsLib.get();
  if (!actionText || !graphics) return;
  actionText->color = affordable ? graphics->enoughCurrencyTextColor : graphics->notEnoughCurrencyTextColor;
  actionText->outlineColor =
      affordable ? graphics->enoughCurrencyTextOutlineColor : graphics->notEnoughCurrencyTextOutlineColor;
}

}  // namespace menu_dialogs
