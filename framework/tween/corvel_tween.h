#pragma once
// The tween library: records and stepping, the per-frame player, and the creating functions.
#include "framework/tween/autoplayer.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/ease_func.h"
#include "framework/tween/tween.h"
#include "framework/tween/tween_create.h"
