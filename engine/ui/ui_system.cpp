#include "engine/ui/ui_system.h"

#include <vector>

#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

void uiFrame() {
  const std::vector<Canvas*> canvases = Canvas::enabledCanvases();
  for (Canvas* canvas : canvases) canvas->refresh();
  for (Canvas* canvas : canvases) {
    if (canvas->isRootCanvas()) LayoutRebuilder::forceRebuildLayoutImmediate(canvas->rectTransform());
  }
  for (Canvas* canvas : canvases) {
    if (!canvas->isRootCanvas()) continue;
    for (Graphic* graphic : canvas->getComponentsInChildren<Graphic>()) {
      if (graphic->isActiveAndEnabled()) graphic->rebuildGeometry();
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

}  // namespace engine
