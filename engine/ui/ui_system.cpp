#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/object/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// What the pass found under one root canvas: the walks of its tree are done again only when the
// tree may have changed (the frame at rest changes nothing of it).
struct RootPlan {
  const Canvas* canvas = nullptr;
  LayoutPlan layout;
  std::uint64_t graphicsStructure = 0;
  bool graphicsFound = false;
  std::vector<Graphic*> graphics;  // below the canvas, as getComponentsInChildren finds them

  const std::vector<Graphic*>& graphicsOf(const Canvas& root) {
    if (!graphicsFound || graphicsStructure != detail::World::structure()) {
      graphics = root.getComponentsInChildren<Graphic>();
      graphicsStructure = detail::World::structure();
      graphicsFound = true;
    }
    return graphics;
  }
};

std::vector<RootPlan>& rootPlans() {
  static std::vector<RootPlan> plans;
  return plans;
}

RootPlan& planOf(const Canvas& canvas) {
  std::vector<RootPlan>& plans = rootPlans();
  auto found = std::find_if(plans.begin(), plans.end(), [&](const RootPlan& plan) { return plan.canvas == &canvas; });
  if (found != plans.end()) return *found;
  plans.emplace_back().canvas = &canvas;
  return plans.back();
}

void uiFrame() {
  const std::vector<Canvas*> canvases = Canvas::enabledCanvases();
  for (Canvas* canvas : canvases) canvas->refresh();
  // Plans of canvases no longer enabled go: a canvas made later at the same address plans anew.
  std::erase_if(rootPlans(), [&](const RootPlan& plan) {
    return std::find(canvases.begin(), canvases.end(), plan.canvas) == canvases.end();
  });
  for (Canvas* canvas : canvases) {
    if (canvas->isRootCanvas()) planOf(*canvas).layout.layOut(canvas->rectTransform());
  }
  for (Canvas* canvas : canvases) {
    if (!canvas->isRootCanvas()) continue;
    // Rebuilding one graphic's geometry changes nothing of the tree.
    for (Graphic* graphic : planOf(*canvas).graphicsOf(*canvas)) {
      if (graphic->verticesDirty() && graphic->isActiveAndEnabled()) graphic->rebuildGeometry();
    }
  }
  if (EventSystem* events = EventSystem::current()) events->processInput();
}

}  // namespace

void UISystem::install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Input::install();  // the frame's input comes first
  Host::addBeforeUpdate(&uiFrame);
}

bool UISystem::isPass(const std::function<void()>& system) {
  auto* const* target = system.target<void (*)()>();
  return target && *target == &uiFrame;
}

}  // namespace engine
