#pragma once
// The room walker's answers to the conditions a thrown powerup puts on the player, one kind at a
// time, read from the room as it stands: the ice's taps (Freeze), the circle clicked while the
// shrinking ring fits it (Dream), each splat rubbed (Squid), the burning fire (Fire), the quest's
// poofs (Quest); and, whatever the condition, a live butterfly on the screen is swatted (Bugs).
// Daze, Earthquake and a Shield ask nothing of the player; a Pickpocket's returned items are
// picked up again as any other item.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "match/room.h"

namespace engine {
class Button;
}

// One answer: a HUD button to click, a screen point to tap, a finger held and moved through
// screen points, or a touch target of the room to reach and touch; none of them: wait.
struct TaskMove {
  engine::Button* button = nullptr;
  std::optional<engine::Vector2> tap;
  std::vector<engine::Vector2> rub;  // pressed at the first point, moved through the rest
  TouchTarget* target = nullptr;
  std::string what;
};

// The ring's size, as a share of the circle's, at or below which the click is made: a click
// reaches the room in the next frame, by which time the ring has shrunk a little further.
inline constexpr float DREAM_CLICK_AT = 1.08f;
// Leg points of a splat's rub: long enough for a full splat to wipe at 60 frames a second.
inline constexpr int SQUID_RUB_LEGS = 10;
inline constexpr float SQUID_RUB_PIXELS = 4.0f;

// The answer to the condition; none when it asks nothing of the player.
std::optional<TaskMove> taskMove(Room& room, const Condition& condition);
// A live butterfly that takes taps, on the screen, and where to tap it; none without one.
std::optional<TaskMove> butterflyMove(Room& room);
