// The info bubble: opened beside its target on the first side with room for it, with the arrow
// on the window's edge facing the target; faded and grown in, shrunk and faded out, and hidden
// when the shrinking ends. The placement works in the menu camera's viewport (0 to 1 across the
// screen); the menu's canvases lay out in screen pixels, so a rect's place is its screen point.
#include <array>
#include <cmath>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween_create.h"
#include "menu/popup.h"
#include "ui/audio_libs.h"
#include "ui/screens/main_menu_ui.h"

namespace {

using M = MainMenuUI;

engine::Vector3 toViewport(const engine::Camera& camera, const engine::Vector3& world) {
  return camera.screenToViewportPoint(world);
}

// The layout is redone at once rather than at a later layout pass, since open reads the window's
// size in the same call. A null component, or one whose transform is not a RectTransform, is
// skipped.
void rebuild(engine::Component* component) {
  if (!component) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(component->transform())) {
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(rect);
  }
}

void setBubbleText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

void hideBubblePart(engine::Component* part) {
  if (part) part->gameObject()->setActive(false);
}

// The close action of an opening runs once: it is taken out before it runs.
void runOnClose(PopupWindow& window) {
  if (!window.onClose) return;
  // The action may itself open or close a bubble, so it is moved to a local first and the field is
  // free for a new one. A moved-from std::function has an unspecified value, hence the explicit
  // null after it.
  const std::function<void()> onClose = std::move(window.onClose);
  window.onClose = nullptr;
  onClose();
}

}  // namespace

// Sides are tried in a fixed order: below, above, right, left. The bubble's place lies w or o
// beyond the target's edge, so twice that distance must fit on the screen; below and above also
// need o free on both sides of the target's centre. With w 0.1, o 0.2, centre x 0.5 and a bottom
// edge at 0.45, below leaves 0.25 and wins. With the bottom edge at 0.1 it does not fit, and above
// is tried. With centre x 0.1 neither passes, and right comes next.
std::optional<Popup::Side> Popup::chooseSide(const engine::Vector2& t, const engine::Vector2& bl,
                                             const engine::Vector2& tr, float w, float o) {
  const bool centredFits = t.x - o >= 0.0f && t.x + o <= 1.0f;
  if (bl.y - 2.0f * w >= 0.0f && centredFits) return Side{{t.x, bl.y}, {0.0f, -1.0f}};
  if (tr.y + 2.0f * w <= 1.0f && centredFits) return Side{{t.x, tr.y}, {0.0f, 1.0f}};
  if (tr.x + 2.0f * o <= 1.0f) return Side{{tr.x, t.y}, {1.0f, 0.0f}};
  if (bl.x - 2.0f * o >= 0.0f) return Side{{bl.x, t.y}, {-1.0f, 0.0f}};
  return std::nullopt;
}

void Popup::open(PopupWindow& window, engine::RectTransform* targetRect, engine::Camera* camera,
                 FinalMenuAudioLib* audioLib, const std::string& header, const std::string& content,
                 const std::function<void()>& setupUI, const std::function<void()>& onClose) {
  // 1.
  if (targetRect == window.lastTargetRect.get()) {
    // A second tap on the same target works as a toggle. While the bubble is still closing the
    // target is still remembered, so the tap ends here too and close does nothing.
    close(window, audioLib);
    return;
  }
  // 2. The earlier opening ends here, whether it was open or still closing.
  if (window.isOpen || window.lastTargetRect) runOnClose(window);
  // 3.
  engine::RectTransform* bubble = M::SafeArea_Popup.get();
  engine::Image* windowImage = M::SafeArea_Popup_Window.get();
  if (!bubble || !windowImage) return;
  window.isOpen = true;
  bubble->gameObject()->setActive(true);
  setBubbleText(M::SafeArea_Popup_Window_Header.get(), header);
  setBubbleText(M::SafeArea_Popup_Window_Content.get(), content);
  hideBubblePart(M::SafeArea_Popup_Window_PowerupLevelupAnim.get());
  hideBubblePart(M::SafeArea_Popup_Window_RoomCCSet.get());
  // Runs after the two optional parts are hidden, so that it can show the one it needs, and before
  // the layout is rebuilt, so that what it changes counts in the measured size.
  if (setupUI) setupUI();
  // 4.
  bubble->setLocalScale(engine::Vector3(1, 1, 1));
  // The texts are rebuilt before the window around them, and the scale is already back at 1: a
  // closing cut short leaves the bubble shrunk, which would make the height measured below too
  // small.
  rebuild(M::SafeArea_Popup_Window_Content.get());
  rebuild(M::SafeArea_Popup_Window_Header.get());
  rebuild(windowImage);
  // 5.
  std::optional<Side> side;
  engine::RectTransform* windowRect = windowImage->rectTransform();
  const engine::Rect windowSize = windowRect->rect();
  float w = 0.0f;
  float o = 0.0f;
  // With the camera, the target or the offset marker lacking, no side is chosen and the warning
  // branch below returns. Past that branch the camera is therefore known to be set.
  if (camera && targetRect && M::SafeArea_Popup_HorizontalOffset) {
    const engine::Vector3 p = toViewport(*camera, bubble->position());
    // The vertical distance is 0.8 of the window's height as a share of the screen. A window 200
    // pixels high on a screen of 1000 gives 0.16, so a place below or above needs 0.32 of free
    // height.
    w = 0.8f * (toViewport(*camera, bubble->transformPoint(engine::Vector3(0.0f, windowSize.height, 0.0f))).y - p.y);
    o = toViewport(*camera, M::SafeArea_Popup_HorizontalOffset->position()).x - p.x;
    const engine::Vector3 t = toViewport(*camera, targetRect->position());
    // Corner 0 is the bottom left and corner 2 the top right; these two give the four edges that
    // the choice of side needs.
    const std::array<engine::Vector3, 4> corners = targetRect->worldCorners();
    const engine::Vector3 bl = toViewport(*camera, corners[0]);
    const engine::Vector3 tr = toViewport(*camera, corners[2]);
    // 6.
    side = chooseSide({t.x, t.y}, {bl.x, bl.y}, {tr.x, tr.y}, w, o);
  }
  if (!side) {
    // The bubble stays as it is, but it now belongs to this target: its close action is the one
    // the next opening or closing runs.
    engine::logWarning("Unable to find position for popup dialog");
    // Remembering the target keeps the toggle working here as well: a second tap on it closes the
    // bubble.
    window.lastTargetRect = targetRect;
    window.onClose = onClose;
    return;
  }
  // 7. On the canvas's plane.
  const engine::Vector2 d = side->direction;
  // One component of the direction is 0, so the bubble moves along one axis only. Below a target
  // whose bottom edge is at 0.45, with w 0.1, it goes to y 0.35 and keeps the target's x.
  const engine::Vector2 point = side->anchor + engine::Vector2(o * d.x, w * d.y);
  const engine::Vector3 screen = camera->viewportToScreenPoint(engine::Vector3(point.x, point.y, 0.0f));
  bubble->setPosition(engine::Vector3(screen.x, screen.y, bubble->position().z));
  // 8.
  if (engine::RectTransform* arrow = M::SafeArea_Popup_Arrow.get()) {
    // The arrow goes to the edge opposite the direction of the move. For a 400 by 200 window below
    // its target, direction (0, -1), that is (0, 100), the middle of the top edge.
    arrow->setLocalPosition(engine::Vector3(-0.5f * windowSize.width * d.x, -0.5f * windowSize.height * d.y, 0.0f));
    // The angle is 0 below the target, 180 above it, 90 to its right and -90 to its left, so the
    // unturned arrow has to point up. The factor turns radians into degrees.
    arrow->setLocalRotation(engine::Quaternion::euler(0.0f, 0.0f, std::atan2(d.x, -d.y) * 57.29578f));
  }
  // 9.
  window.alphaTween = CorvelTween::tweenFloat(0.0f, 1.0f, ALPHA_TWEEN_DURATION);
  CorvelTween::Extras physical;
  physical.easeCurve = CorvelTween::EaseCurve::Physical();
  // This replaces a closing shrink that may still run. Together with isOpen being true, it keeps
  // update from hiding the bubble that has just been opened.
  window.scaleTween = CorvelTween::tweenScale(bubble, engine::Vector3(0.7f, 0.7f, 0.7f), engine::Vector3(1, 1, 1),
                                              SCALE_TWEEN_DURATION, physical);
  // 10.
  window.lastTargetRect = targetRect;
  window.onClose = onClose;
  if (audioLib) CorvelAudio::play2D(audioLib->DialogOpen, 0.0f);
}

// Only starts the closing. The target and the close action are kept until update sees the shrink
// end, and a second call meanwhile returns at once, so the animation is not restarted.
void Popup::close(PopupWindow& window, FinalMenuAudioLib* audioLib) {
  if (!window.isOpen) return;
  window.isOpen = false;
  CorvelTween::Extras fade;
  fade.easeCurve = ZarvoEaseCurve::FadeClosing();
  window.alphaTween = CorvelTween::tweenFloat(1.0f, 0.0f, CLOSE_TWEEN_DURATION, fade);
  CorvelTween::Extras shrink;
  shrink.easeCurve = ZarvoEaseCurve::DialogClosing();
  window.scaleTween = CorvelTween::tweenScale(M::SafeArea_Popup.get(), engine::Vector3(1, 1, 1),
                                              engine::Vector3(0.85f, 0.85f, 0.85f), CLOSE_TWEEN_DURATION, shrink);
  if (audioLib) CorvelAudio::play2D(audioLib->DialogClose, 0.0f);
}

// Has to be called repeatedly while a tween runs, as the fade, the growth and the final hiding
// advance only here.
void Popup::update(PopupWindow& window) {
  engine::RectTransform* bubble = M::SafeArea_Popup.get();
  // 1.
  if (window.alphaTween) {
    auto [alpha, ended] = CorvelTween::eval(*window.alphaTween, -1.0f);
    if (bubble) {
      if (auto* group = bubble->gameObject()->getComponent<engine::CanvasGroup>()) group->alpha = alpha;
    }
    if (ended) window.alphaTween = nullptr;
  }
  // 2.
  if (window.scaleTween && CorvelTween::eval(*window.scaleTween, -1.0f)) {
    // Dropped before the close action runs: if that action opens a bubble again, its new tween
    // must not be wiped afterwards.
    window.scaleTween = nullptr;
    // Openings and closings share this tween slot, and isOpen tells them apart: the end of an
    // opening only drops the tween.
    if (!window.isOpen) {
      if (bubble) bubble->gameObject()->setActive(false);
      // Forgotten before the close action runs, so that an action opening the bubble on the same
      // target gets a new opening and not the toggle.
      window.lastTargetRect = nullptr;
      runOnClose(window);
    }
  }
}
