// Linked into every test program: the game's scene files load in tests as in the game, with the
// component types that only the game's own entry point would otherwise register.
#include "backend/scene_components.h"

namespace {
const bool registered = (registerSceneComponents(), true);
}  // namespace
