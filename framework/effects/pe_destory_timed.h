#pragma once
// A marker that effect templates carry; it has no fields and no behaviour.
#include "engine/object/component_type.h"

class PEDestoryTimed : public engine::Component {};
ENGINE_DECLARE_COMPONENT(PEDestoryTimed)
