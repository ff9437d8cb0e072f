#pragma once
// The UI's part of every frame, after the frame's input: root canvases fit the screen, layouts
// are rebuilt, active graphics whose geometry is dirty rebuild it, then the current event system
// raises the frame's pointer events. Component updates (scroll lists coasting, input fields
// taking typed text) follow in the frame's update.
#include <functional>

namespace engine {

class UISystem {
 public:
  // Once, however often asked; canvases, raycasters and event systems ask when enabled.
  static void install();
  // Whether a before-update system is the UI's (for measuring the frame against a floor).
  static bool isPass(const std::function<void()>& system);
};

}  // namespace engine
