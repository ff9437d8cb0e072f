#pragma once
// The room's seeded source as a puzzle's set-up receives it: a RandomRange whose draws go through
// the room's own binding, and which a generator making millions of draws can see through (with
// std::function::target) to take them from the source itself, the same values in the same order.
#include "room/srand.h"

struct SeededDraws {
  RandomRange binding;                     // the room's; it checks that the room is still there
  CorvelUtils::Srand* source = nullptr;    // what `binding` draws from, while the room builds

  int operator()(int min, int max) const { return binding(min, max); }

  // The source behind `randomRange` when it is such a binding, else null.
  static CorvelUtils::Srand* sourceOf(const RandomRange& randomRange) {
    const SeededDraws* draws = randomRange.target<SeededDraws>();
    return draws ? draws->source : nullptr;
  }
};
