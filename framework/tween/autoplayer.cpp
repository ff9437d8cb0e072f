#include "framework/tween/autoplayer.h"

#include <algorithm>
#include <cstdint>

#include "engine/log.h"
#include "engine/time.h"

namespace CorvelTween {

namespace {

// Numbers the passes of all players, so that a tween knows whether this pass already stepped it.
std::uint64_t passCounter = 0;

bool targetExists(const TweenPos& tween) { return static_cast<bool>(tween.transform); }
bool targetExists(const TweenScale& tween) { return static_cast<bool>(tween.transform); }
bool targetExists(const TweenRot& tween) { return static_cast<bool>(tween.transform); }
// A renderer's own material is gone with its renderer, like every other target.
bool targetExists(const TweenMatCol& tween) {
  return tween.material && !tween.material->ownerDestroyed();
}
bool targetExists(const TweenImgCol& tween) { return static_cast<bool>(tween.image); }
bool targetExists(const TweenAnchorPos& tween) { return static_cast<bool>(tween.transform); }

template <class R>
void stepValue(R& tween, bool& started, bool& ended, float deltaTime) {
  auto value = eval(tween, started, ended, deltaTime);
  if (started && tween.onStart) tween.onStart();
  if (tween.onEval) tween.onEval(value);
}

// Returns false when the target is gone; nothing is evaluated then.
template <class R>
bool stepTarget(R& tween, bool& started, bool& ended, float deltaTime) {
  if (!targetExists(tween)) return false;
  ended = eval(tween, started, deltaTime);
  if (started && tween.onStart) tween.onStart();
  return true;
}

// The value tweens (Float to Col) may have an onEval.
bool mayEvaluateCallback(TweenKind kind) { return kind <= TweenKind::Col; }

// A pass is bound by the memory it reaches, not by its arithmetic: every record lives in a block
// of its own, and a material tween reaches on to its material. So each step asks early for the
// record a few steps ahead and for the material of a nearer one.
constexpr std::size_t RECORDS_AHEAD = 8;
constexpr std::size_t TARGETS_AHEAD = 4;

bool repeating(Loop loop) { return loop == Loop::Repeat || loop == Loop::PingPongRepeat; }

void addChainsDepthFirst(const Tween& tween, std::vector<TweenRef>& out) {
  for (const TweenRef& chained : tween.chains) {
    out.push_back(chained);
    if (chained) addChainsDepthFirst(*chained, out);
  }
}

}  // namespace

void autoplay(Autoplayer& player, float deltaTime) {
  if (deltaTime < 0.0f) deltaTime = engine::Time::deltaTime();
  std::vector<TweenRef>& tweens = player.tweens;
  // Only the tweens present now are stepped; tweens added during the pass wait for the next one.
  std::size_t n = tweens.size();
  if (n == 0) return;
  const std::uint64_t pass = ++passCounter;

  std::size_t i = 0;
  while (i < n) {
    // Callbacks are not meant to remove tweens of this player, but if one does, the pass stays
    // inside the list.
    n = std::min(n, tweens.size());
    if (i >= n) break;
    // Written here, not in a function of its own: the compiler drops a call that only prefetches.
    if (i + RECORDS_AHEAD < n) {
      // By address, not by pointer: the lines may reach past a small record.
      if (auto at = reinterpret_cast<std::uintptr_t>(tweens[i + RECORDS_AHEAD].get())) {
        for (std::uintptr_t line = 0; line < 256; line += 64) {
          __builtin_prefetch(reinterpret_cast<const void*>(at + line));
        }
      }
    }
    if (i + TARGETS_AHEAD < n) {
      const Tween* ahead = tweens[i + TARGETS_AHEAD].get();
      if (ahead && ahead->kind() == TweenKind::MatCol) {
        __builtin_prefetch(static_cast<const TweenMatCol*>(ahead)->material.get());
      }
    }
    Tween* tween = tweens[i].get();
    if (!tween) {
      ++i;
      continue;
    }
    if (tween->lastPass_ == pass) {
      // Registered twice (a tween both registered and chained, or appended by hand twice):
      // stepping it again would run its time twice as fast and repeat its callbacks.
      engine::logError("CorvelTween: a tween is registered twice in one player; dropped the second entry");
      tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
      --n;
      continue;
    }
    tween->lastPass_ = pass;
    // Held while callbacks may run, so that one dropping the player's entry cannot free the
    // record under us; a tween without callbacks costs no reference count.
    TweenRef held;
    if (tween->onStart || tween->onEnd || mayEvaluateCallback(tween->kind())) held = tweens[i];

    bool started = false;
    bool ended = false;
    bool gone = false;
    switch (tween->kind()) {
      case TweenKind::Float:
        stepValue(static_cast<TweenFloat&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::Vec2:
        stepValue(static_cast<TweenVec2&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::Vec3:
        stepValue(static_cast<TweenVec3&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::Quat:
        stepValue(static_cast<TweenQuat&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::Col:
        stepValue(static_cast<TweenCol&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::Pos:
        gone = !stepTarget(static_cast<TweenPos&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::Scale:
        gone = !stepTarget(static_cast<TweenScale&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::Rot:
        gone = !stepTarget(static_cast<TweenRot&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::MatCol:
        gone = !stepTarget(static_cast<TweenMatCol&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::ImgCol:
        gone = !stepTarget(static_cast<TweenImgCol&>(*tween), started, ended, deltaTime);
        break;
      case TweenKind::AnchorPos:
        gone = !stepTarget(static_cast<TweenAnchorPos&>(*tween), started, ended, deltaTime);
        break;
    }

    if (!ended && !gone) {
      ++i;
      continue;
    }
    if (gone) {
      engine::log("CorvelTween: tween terminated!!!");
    } else {
      if (tween->onEnd) tween->onEnd();
      if (repeating(tween->loop)) {
        ++i;
        continue;
      }
    }

    // No callback has run unless it is held already, so the entry is still at i.
    if (!held) held = tweens[i];
    // Remove the entry; the next tween moves up to index i.
    if (i < tweens.size() && tweens[i] == held) {
      tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
      --n;
    } else if (auto found = std::find(tweens.begin(), tweens.end(), held); found != tweens.end()) {
      // A callback moved the list under us: remove the entry where it now is.
      auto at = static_cast<std::size_t>(found - tweens.begin());
      tweens.erase(found);
      if (at < n) --n;
      if (at < i) --i;
    }

    // Chained follow-ups lie beyond n: their time starts with the next pass.
    for (const TweenRef& chained : std::vector<TweenRef>(tween->chains)) tweens.push_back(chained);

    std::size_t g = player.groups.size();
    std::size_t k = 0;
    while (k < g && k < player.groups.size()) {
      TweenGroupRef group = player.groups[k];
      std::erase(group->tweens, held);
      if (!group->tweens.empty()) {
        ++k;
        continue;
      }
      player.groups.erase(player.groups.begin() + static_cast<std::ptrdiff_t>(k));
      --g;
      if (group->onEnd) group->onEnd();
    }
  }
}

TweenGroupRef tweenGroup(Autoplayer& player, Callback onEnd, bool includeChains,
                         const std::vector<TweenRef>& tweens) {
  auto group = std::make_shared<TweenGroup>();
  group->onEnd = std::move(onEnd);
  group->tweens = tweens;
  if (includeChains) {
    for (const TweenRef& tween : tweens) {
      if (tween) addChainsDepthFirst(*tween, group->tweens);
    }
  }
  player.groups.push_back(group);
  return group;
}

TweenGroupRef tweenGroup(Autoplayer& player, Callback onEnd, bool includeChains,
                         std::initializer_list<TweenRef> tweens) {
  return tweenGroup(player, std::move(onEnd), includeChains, std::vector<TweenRef>(tweens));
}

void removeWithTag(Autoplayer& player, std::uint32_t tag) {
  std::erase_if(player.tweens,
                [tag](const TweenRef& tween) { return !tween || (tween->tags & tag) == tag; });
}

}  // namespace CorvelTween
