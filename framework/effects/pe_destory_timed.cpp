// The effect templates' marker, built once.
#include "framework/effects/pe_destory_timed.h"

ENGINE_DEFINE_COMPONENT(PEDestoryTimed)
