#pragma once
// The steps of the first match's tutorial, in the order it walks them; a step only ever moves on
// to the next one.
#include <cstdint>

enum class TutorialStep : std::int32_t {
  None = 0,
  FindKey = 1,
  SwipeToMove = 2,
  HighlightedRoomSeg = 3,
  HighlightedDummyItem = 4,
  HighlightedDrawer = 5,
  HighlightedPickup = 6,
  HighlightedPowerupBox = 7,
  HighlightedBack = 8,
  HighlightedPowerup = 9,
  ThrowingPowerup = 10,
  FindAll = 11,
  FoundLastKey = 12,
  Done = 13,
};

// The member's name, as the analytics and the log report it; null for a value outside the steps.
inline const char* tutorialStepName(TutorialStep step) {
  static constexpr const char* kNames[] = {"None",           "FindKey",          "SwipeToMove",
                                           "HighlightedRoomSeg", "HighlightedDummyItem", "HighlightedDrawer",
                                           "HighlightedPickup",  "HighlightedPowerupBox", "HighlightedBack",
                                           "HighlightedPowerup", "ThrowingPowerup",  "FindAll",
                                           "FoundLastKey",   "Done"};
  const auto i = static_cast<std::int32_t>(step);
  return i >= 0 && i <= static_cast<std::int32_t>(TutorialStep::Done) ? kNames[i] : nullptr;
}
