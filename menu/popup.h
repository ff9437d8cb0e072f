#pragma once
// Popup: the menu's info bubble (a header and a text pointing at a control), opened and closed by
// the menu's clicks and frame. Its opening, placement and animation come with the info bubble's
// own work; until then opening shows nothing (menu_popup.cpp).
#include <functional>
#include <string>

#include "menu/menu_records.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class FinalMenuAudioLib;

class Popup {
 public:
  static void open(PopupWindow& window, engine::RectTransform* targetRect, engine::Camera* camera,
                   FinalMenuAudioLib* audioLib, const std::string& header, const std::string& content,
                   const std::function<void()>& setupUI, const std::function<void()>& onClose);
  static void close(PopupWindow& window, FinalMenuAudioLib* audioLib);
  static void update(PopupWindow& window);
};
