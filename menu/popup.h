#pragma once
// Popup: the menu's info bubble, a header and a text beside the control they explain, with an
// arrow pointing at it. The clicks and the tutorial open it, any press of the screen closes it and
// the menu's frame animates it, over one PopupWindow record (menu_popup.cpp).
#include <functional>
#include <optional>
#include <string>

#include "engine/math/vector2.h"
#include "menu/menu_records.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class FinalMenuAudioLib;

class Popup {
 public:
  static constexpr float SCALE_TWEEN_DURATION = 0.3f;
  static constexpr float ALPHA_TWEEN_DURATION = 0.15f;
  static constexpr float CLOSE_TWEEN_DURATION = 0.15f;

  // The side of the target the bubble stands on: the point on the target's edge it grows from and
  // the direction away from the target.
  struct Side {
    engine::Vector2 anchor;
    engine::Vector2 direction;
  };

  // Opens the bubble beside the target, or closes it when it already points there. `setupUI` runs
  // once the texts are set, before the bubble is measured; `onClose` runs once, when this opening
  // has closed or the next one for another target begins. Both may be empty.
  static void open(PopupWindow& window, engine::RectTransform* targetRect, engine::Camera* camera,
                   FinalMenuAudioLib* audioLib, const std::string& header, const std::string& content,
                   const std::function<void()>& setupUI, const std::function<void()>& onClose);
  static void close(PopupWindow& window, FinalMenuAudioLib* audioLib);
  static void update(PopupWindow& window);

  // The first side with room, all in viewport units: below, above, right, left of the target
  // (centre t, corners bl and tr), for a bubble of reach w up and down and o sideways; none when
  // none has room.
  static std::optional<Side> chooseSide(const engine::Vector2& t, const engine::Vector2& bl, const engine::Vector2& tr,
                                        float w, float o);
};
