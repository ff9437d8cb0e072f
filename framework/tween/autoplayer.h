#pragma once
// The per-frame player of registered tweens, tween groups and removal by tag. A scene controller
// that animates owns one player and calls autoplay(player, -1) as the last step of its frame.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/object/object.h"
#include "engine/ui/canvas.h"
#include "framework/tween/tween.h"

namespace CorvelTween {

struct TweenGroup {
  Callback onEnd;               // invoked once, when the last member has been removed
  std::vector<TweenRef> tweens;  // members still running
};
using TweenGroupRef = std::shared_ptr<TweenGroup>;

struct Autoplayer {
  std::vector<TweenRef> tweens;        // registered tweens; a pass steps them in this order
  std::vector<TweenGroupRef> groups;   // open groups in order of creation
  Extras defaults;                     // a copy of tweenDefaults taken at creation

  Autoplayer() : defaults(tweenDefaults()) {}
};

// The show-and-hide pair of one dialog of the dialog stack, which fills it and steps its tweens.
struct ToggleTweens {
  engine::Ref<engine::CanvasGroup> canvasGroup;  // the group whose alpha is faded
  std::shared_ptr<TweenFloat> alpha;
  std::shared_ptr<TweenScale> scale;
};

// One pass: steps every registered tween once, invokes its callbacks, removes the finished ones,
// registers their chains (first stepped in the next pass) and ends groups whose last member went.
// A negative deltaTime stands for the last frame's duration.
void autoplay(Autoplayer& player, float deltaTime);

// A group that ends when all the given tweens (with includeChains, also their chains, depth
// first) have been removed from the player. It registers nothing itself.
TweenGroupRef tweenGroup(Autoplayer& player, Callback onEnd, bool includeChains,
                         std::initializer_list<TweenRef> tweens);
TweenGroupRef tweenGroup(Autoplayer& player, Callback onEnd, bool includeChains,
                         const std::vector<TweenRef>& tweens);

// Removes, without callbacks, chains or group updates, every tween whose tags hold all bits of
// `tag`; a tag of 0 removes every tween.
void removeWithTag(Autoplayer& player, std::uint32_t tag);

}  // namespace CorvelTween
