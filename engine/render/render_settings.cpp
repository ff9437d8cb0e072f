#include "engine/render/render_settings.h"

namespace engine {

namespace {
bool fogOn = false;
}  // namespace

bool RenderSettings::fog() { return fogOn; }

void RenderSettings::setFog(bool fog) { fogOn = fog; }

}  // namespace engine
