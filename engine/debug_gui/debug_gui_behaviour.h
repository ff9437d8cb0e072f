#pragma once
// A component that draws a debug panel: its onGUI runs in the interface pass of every frame
// while it is active and enabled, in the order such components were enabled. The pass runs
// with the frame's systems, after input and the UI, before the component updates, so a click
// handled in it takes effect in the same frame's updates.
#include "engine/object/component.h"

namespace engine {

class DebugGuiBehaviour : public Component {
 public:
  // Draws with DebugGui and DebugGuiLayout.
  virtual void onGUI() = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
