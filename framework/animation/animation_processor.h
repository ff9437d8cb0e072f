#pragma once
// Attaching the animations of an animation file to a tree of scene objects: an object whose full
// name (tags included) equals an animation's name gets an AnimatedTransform with that timeline,
// configured by the tags of its name (drag type, click, autoplay, snap, loop, duration, hotspots).
#include <vector>

#include "engine/object/game_object.h"
#include "framework/animation/animated_transform.h"
#include "framework/animation/animation_file.h"

class AnimationProcessor {
 public:
  // Every descendant of `go` (not `go` itself), depth first in pre-order; the components made are
  // appended to `collectedAnims` in that order when it is given.
  static void processAnimsRecurisve(engine::GameObject* go, const AnimationFile& animationFile,
                                    std::vector<AnimatedTransform*>* collectedAnims);
  // The new component, or null when the object's name is not in the file (or its timeline has no
  // keyframes, which is logged).
  static AnimatedTransform* checkForAndCreateAnim(engine::GameObject* gameObject, const AnimationFile& animationFile);
};
