/*
 * Plays a scripted drag and tap on the menu's character through ScriptedInput, one frame per
 * step() call, and prints what the menu made of it. The stages run in the enum's order; each waits
 * on the menu's own state (tracking, spin tween, active tab) and resets frame_ as it hands on, so
 * the next stage counts from 1 again. The touch position left by the drag is kept for the tap.
 */
#include "app/menu_character_walk.h"

#include <cstdio>

#include "backend/services/services.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "menu/menu.h"

namespace {

constexpr int kDragMoves = 10;
constexpr float kDragStep = 20.0f;  // pixels per frame

enum CharacterStage { Drag, Spin, Tap, Customise, Back, Done };

std::string degrees(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

}  // namespace

bool MenuCharacterWalk::step(Menu& menu) {
  if (stage_ == Done) return true;
  const bool idle = menu.mainMenu.isDirty == 0 && Services::instance && !Services::instance->request;
  // Without a character or a camera there is nothing to touch, so the walk counts as over.
  if (!menu.characterDisplay || !menu.mainCamera) return true;
  engine::Transform* character = menu.characterDisplay->transform();
  ++frame_;
  switch (stage_) {
    case Drag:
      // A frame that finds the menu busy or on another tab puts frame_ back to 0, so the press is
      // tried again on the next call. Once pressed, frames 2 to 11 move by 20 pixels each, frame
      // 12 releases, and later ones wait for rotTracking to clear.
      if (frame_ == 1) {
        if (!idle || menu.activeTab.value != MenuTab::Battle) {
          frame_ = 0;
          return false;
        }
        const engine::Vector3 body =
            menu.mainCamera->worldToScreenPoint(character->position() + engine::Vector3(0.0f, 1.0f, 0.0f));
        at_ = {body.x, body.y};
        engine::ScriptedInput::press(0, at_);
      } else if (frame_ <= kDragMoves + 1) {
        at_.x += kDragStep;
        engine::ScriptedInput::move(0, at_);
      } else if (frame_ == kDragMoves + 2) {
        engine::ScriptedInput::release(0);
      } else if (!menu.rotTracking) {
        say_(menu.rotPerSecondTween ? "menu: character spins at " + degrees(menu.rotPerSecondTween->start) + " deg/s"
                                    : std::string("menu: character did not spin"));
        stage_ = Spin;
        frame_ = 0;
      }
      return false;
    case Spin:
      if (menu.rotPerSecondTween) return false;
      say_("menu: character rests at yaw " + degrees(engine::Mathf::repeat(character->eulerAngles().y, 360.0f)));
      stage_ = Tap;
      frame_ = 0;
      return false;
    case Tap:
      if (frame_ == 1) {
        // at_ ended 200 pixels right of the first press; taking off 20 * 10 puts the tap back
        // where the drag began.
        engine::ScriptedInput::press(0, at_ - engine::Vector2(kDragStep * kDragMoves, 0.0f));
      } else {
        engine::ScriptedInput::release(0);
        stage_ = Customise;
        frame_ = 0;
      }
      return false;
    case Customise:
      if (menu.activeTab.value == MenuTab::CharacterCustomisation && idle) {
        say_("menu: character tap shows Customise");
        engine::ScriptedInput::pressKey(engine::KeyCode::Escape);
        stage_ = Back;
        frame_ = 0;
      } else if (frame_ > 240) {
        say_("menu: character tap left the tab");
        stage_ = Done;
      }
      return false;
    case Back:
      if (frame_ == 1) engine::ScriptedInput::releaseKey(engine::KeyCode::Escape);
      if (menu.activeTab.value == MenuTab::Battle && idle) stage_ = Done;
      return stage_ == Done;
    default:
      return true;
  }
}
