// Ordering of touch-target hits.
#include "framework/touch/touch_records.h"

#include <algorithm>

void TTHitComparer::sort(std::vector<TouchTargetHit>& hits) const {
  std::stable_sort(hits.begin(), hits.end(),
                   [this](const TouchTargetHit& a, const TouchTargetHit& b) { return compare(a, b) < 0; });
}
