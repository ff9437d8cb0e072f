#pragma once
// One flying currency icon of the menu: a gem, coin or key image of its own on its way from the
// icons' start point to a counter (or, for keys, the vault button) along a quadratic curve. The
// position tween only keeps time: its elapsed share, shaped by the menu's curve, is the progress
// along the path, and its start and end are the path's ends.
#include <memory>

#include "backend/services/currency_type.h"
#include "engine/math/vector3.h"
#include "engine/object/object.h"
#include "engine/ui/graphic.h"
#include "framework/tween/tween.h"

struct CurrencyAnim {
  CurrencyType type = CurrencyType::Gems;
  engine::Ref<engine::Image> image;
  engine::Vector3 controlPointPos;
  std::shared_ptr<CorvelTween::TweenVec3> posTween;
};
