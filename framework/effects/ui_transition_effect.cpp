// The transition effect's scene registration.
#include "framework/effects/ui_transition_effect.h"

ENGINE_DEFINE_COMPONENT(UITransitionEffect)
