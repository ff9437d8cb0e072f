#pragma once
// The records of the powerup tasks: a found quest poof flying to the quest panel, and a butterfly
// of the Bugs powerup with its scene component.
#include <memory>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/ui/graphic.h"
#include "framework/animation/animated_transform.h"
#include "framework/touch/touch_target.h"
#include "framework/tween/tween.h"
#include "match/inventory.h"

class SegPiece;

// A quest poof found: a copy of the panel's picture on its way to the picture.
struct QuestItemAnim {
  engine::Ref<engine::RawImage> image;
  BezeirAnim bezeir;
};

// The component of the butterfly template: its wing flaps and the target a tap on it meets.
class Butterfly : public engine::Component {
 public:
  std::vector<engine::Ref<AnimatedTransform>> anims;
  engine::Ref<TouchTarget> tt;

  template <class V>
  void fields(V& v) {
    v("anims", anims);
    v("tt", tt);
  }
};
ENGINE_DECLARE_COMPONENT(Butterfly)

// One butterfly on a room item or poof, from its placement until it has flown off.
struct ItemButterfly {
  engine::Ref<SegPiece> item;
  engine::Ref<Butterfly> butterfly;
  engine::Vector3 leftLocalPos;   // the flutter's ends, in the item's parent's space
  engine::Vector3 rightLocalPos;
  engine::Vector3 outPos;         // where it flies once beaten
  float timestamp = 0.0f;         // origin of the flutter; once beaten, the time of the last hit
  int healthPoints = 0;           // hits still needed
  std::shared_ptr<CorvelTween::TweenScale> hitTween;
};
