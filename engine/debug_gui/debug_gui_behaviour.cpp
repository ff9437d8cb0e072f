#include "engine/debug_gui/debug_gui_behaviour.h"

#include <algorithm>
#include <vector>

#include "engine/debug_gui/debug_gui.h"
#include "engine/host.h"
#include "engine/object/object.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

std::vector<DebugGuiBehaviour*>& drawers() {
  static std::vector<DebugGuiBehaviour*> enabled;
  return enabled;
}

void interfacePass() {
  DebugGui::beginPass();
  std::vector<Ref<DebugGuiBehaviour>> now(drawers().begin(), drawers().end());
  for (const Ref<DebugGuiBehaviour>& drawer : now) {
    if (drawer && drawer->isActiveAndEnabled()) drawer->onGUI();
  }
  DebugGui::endPass();
}

void install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  UISystem::install();  // input and the UI come first
  Host::addBeforeUpdate(&interfacePass);
}

}  // namespace

void DebugGuiBehaviour::onEnable() {
  install();
  drawers().push_back(this);
}

void DebugGuiBehaviour::onDisable() { std::erase(drawers(), this); }

}  // namespace engine
