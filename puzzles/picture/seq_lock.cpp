/*
 * Draws a code on a bank of sliders and opens a lock when its own sliders stand at that code.
 * SeqHint::init() makes or copies the code and sets its sliders to it; SeqLock::init() then takes
 * the code from its partner, so the hint has to be initialised first. In update(), touch events
 * only choose what is dragged or released, while the Update event moves the parts and decides
 * finished. A null solution keeps the lock inert throughout.
 */
#include "puzzles/picture/seq_lock.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/touch/touch_target.h"
#include "puzzles/picture/lock_pair.h"

ENGINE_DEFINE_COMPONENT(SeqHint)
ENGINE_DEFINE_COMPONENT(SeqLock)

namespace {

// The name comes by value because it is lowered in place; "Lever_1" passes, "myLever" does not, as
// the match must be at the start.
bool startsWithLever(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.rfind("lever", 0) == 0;
}

bool anySliderOfTwoNotches(const std::vector<engine::Ref<AnimatedTransform>>& sliders) {
  return std::any_of(sliders.begin(), sliders.end(), [](const auto& s) { return s && s->hotspotCount >= 2; });
}

}  // namespace

void SeqHint::import(const ScriptableImportInfo&) {
  sliders = animatedChildren(gameObject());
  // Child order carries no meaning, so the sort gives each slider its index. The lock sorts its
  // own the same way, which is what lets entry i of the code mean slider i on both.
  Utility::sortArrayElementsByLastDigit(sliders);
  if (static_cast<int>(sliders.size()) < SLIDER_COUNT) {
    logPartCount(*this, "sliders", static_cast<int>(sliders.size()), "4");
    sliders.clear();
  } else if (!anySliderOfTwoNotches(sliders)) {
    // Every code would be all zeros, and the draw would never end.
    logPartCount(*this, "sliders of two notches or more", 0, "at least 1");
    sliders.clear();
  }
}

void SeqHint::init(ScriptableInitInfo& info) {
  solution = nullptr;
  if (static_cast<int>(sliders.size()) < SLIDER_COUNT || !anySliderOfTwoNotches(sliders)) {
    logPartCount(*this, "sliders (of them one of two notches or more)", static_cast<int>(sliders.size()),
                 "4");
    return;
  }
  // A copy shows the original's code instead of drawing one. The original must already hold a code
  // with one entry per slider here; otherwise solution stays null and the sliders are left where
  // they are.
  if (info.copyOf) {
    const SeqHint* original = lockPartner<SeqHint>(*this, info.copyOf, "copyOf", "SeqHint");
    if (!original || !original->solution || original->solution->size() != sliders.size()) return;
    solution = std::make_shared<std::vector<int>>(*original->solution);
  } else {
    // One notch count per slider, in slider order, so that each drawn entry belongs to the slider
    // of the same index.
    std::vector<int> counts;
    for (const auto& slider : sliders) counts.push_back(slider->hotspotCount);
    solution = std::make_shared<std::vector<int>>(*lock_rules::drawNotches(info.randomRange, counts));
  }
  for (std::size_t i = 0; i < sliders.size(); ++i)
    AnimatedTransform::setCurrentHotspot(*sliders[i], (*solution)[i]);
}

void SeqLock::import(const ScriptableImportInfo&) {
  canBeReset = false;
  sphereCast = false;
  sliders.clear();
  lever = nullptr;
  for (const auto& child : directChildren(gameObject())) {
    const std::string& name = child->name();
    if (name.find("slider") != std::string::npos) {
      // The component is stored even when it is null, so that the check after the loop sees the
      // broken slider and refuses the whole set.
      sliders.emplace_back(child->getComponent<AnimatedTransform>());
      TouchTarget::add(child, TTAction::Interaction, seg, this);
    } else if (name.find("base") != std::string::npos && child->transform()->childCount() > 0) {
      // The lever is looked for only as the first child of a base; with no such child, lever stays
      // null and the lock works by its sliders alone.
      engine::GameObject* first = child->transform()->getChild(0)->gameObject();
      if (startsWithLever(first->name())) {
        lever = first->getComponent<AnimatedTransform>();
        TouchTarget::add(first, TTAction::Interaction, seg, this);
      }
    }
  }
  Utility::sortArrayElementsByLastDigit(sliders);
  const bool animated =
      std::all_of(sliders.begin(), sliders.end(), [](const auto& s) { return s != nullptr; });
  if (static_cast<int>(sliders.size()) != SLIDER_COUNT || !animated) {
    logPartCount(*this, "animated sliders", static_cast<int>(sliders.size()), "4");
    sliders.clear();
  }
}

void SeqLock::init(ScriptableInitInfo&) {
  snapLeverTo = -1.0f;
  finished = false;
  startHotspot = -1;
  solution = nullptr;
  if (static_cast<int>(sliders.size()) != SLIDER_COUNT) {
    logPartCount(*this, "sliders", static_cast<int>(sliders.size()), "4");
    return;
  }
  const SeqHint* board = lockPartner<SeqHint>(*this, hintedBy, "hintedBy", "SeqHint");
  if (!board || !board->solution) return;
  // The pointer is shared, not the values copied, so lock and hint read the same code.
  solution = board->solution;
}

// Compares the first four entries of the code, which must have at least that many; SeqHint refuses
// to draw for fewer sliders.
bool SeqLock::checkSlidersPositions() const {
  return solution &&
         lock_rules::dialsMatch(currentHotspots(sliders),
                                std::vector<int>(solution->begin(), solution->begin() + SLIDER_COUNT));
}

void SeqLock::update(ScriptableUpdateInfo& info) {
  if (!solution) return;
  switch (info.e) {
    case ScriptableEvent::TouchDown: {
      if (info.hits.empty()) break;
      const engine::RaycastHit& hit = info.hits.front();
      if (lever && hitPart(hit, {lever}) == 0) {
        // A lever still gliding to its end cannot be grabbed; the touch is dropped, and it does
        // not fall through to the sliders.
        if (snapLeverTo < 0.0f) {
          leverActive = true;
          lever->impactPoint = hit.point;
        }
      } else if (!snapSlider) {
        const int index = hitPart(hit, sliders);
        if (index < 0) break;
        dragSlider = sliders[index];
        sliderActive = true;
        // Remembered so that an interrupted drag can put the slider back on the notch it came
        // from.
        startHotspot = dragSlider->currentHotspot;
      }
      break;
    }
    case ScriptableEvent::TouchInterrupt:
      if (sliderActive && dragSlider) AnimatedTransform::setCurrentHotspot(*dragSlider, startHotspot);
      sliderActive = false;
      dragSlider = nullptr;
      if (leverActive) {
        leverActive = false;
        // An interrupted pull sends the lever back to rest without testing the code, whatever its
        // position.
        snapLeverTo = 0.0f;
      }
      break;
    case ScriptableEvent::TouchUp:
      if (sliderActive) {
        startHotspot = -1;
        sliderActive = false;
        snapSlider = dragSlider;
        dragSlider = nullptr;
      } else if (leverActive) {
        leverActive = false;
        // The code is tested at the moment of release. With all sliders matching, a lever let go
        // at 0.6 goes on to 1; at exactly 0.5, or with a wrong slider, it falls back to 0.
        snapLeverTo = checkSlidersPositions() && lever->current > LEVER_OPENS_ABOVE ? 1.0f : 0.0f;
      }
      break;
    case ScriptableEvent::TouchMove:
      break;
    case ScriptableEvent::Update:
      if (finished) break;
      if (info.input && info.camera) {
        if (sliderActive && dragSlider) {
          AnimatedTransform::drag(*dragSlider, *info.input, *info.camera);
        } else if (leverActive) {
          AnimatedTransform::drag(*lever, *info.input, *info.camera);
        }
      }
      // The released slider is moved on each Update until snap reports that it has settled; until
      // then snapSlider stays set and no other slider can be picked up.
      if (snapSlider && AnimatedTransform::snap(*snapSlider, -1.0f, AnimatedTransform::FLAG_ALL)) {
        snapSlider = nullptr;
        // With a lever present, a settled slider proves nothing by itself; the lever's release
        // does the test.
        if (!lever) finished = checkSlidersPositions();
      }
      if (lever && snapLeverTo >= 0.0f &&
          AnimatedTransform::snap(*lever, snapLeverTo, AnimatedTransform::FLAG_ALL)) {
        snapLeverTo = -1.0f;
        // The lever also ends its glide here after falling back to 0, so its end position tells an
        // opening from a failed pull.
        finished = lever->current == 1.0f;
      }
      break;
  }
}

// Moves are worked out from where the sliders stand now. An inert lock gives no moves and no lever
// pull.
SeqLock::Solution SeqLock::solve() const {
  if (!solution) return {};
  return {lock_rules::solveDials(currentHotspots(sliders), *solution), lever != nullptr};
}
