#pragma once
// The rules of the joystick, combination and slider locks, apart from their scene objects: the
// codes their hint boards draw (every draw through the room's RandomRange, in a fixed order, so
// both players get the same code), the joystick's window of the last pushes, the dial test of the
// combination and slider locks, and the moves that open each lock (what a bot plays).
#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "room/srand.h"

namespace lock_rules {

// Joystick lock and arrow board.

// Direction codes: 0 up, 1 right, 2 down, 3 left.
inline constexpr int DIRECTIONS = 4;
inline constexpr int ARROW_CODE_LENGTH = 4;
// The knob's track: point 2 is the centre, the others end an arm.
inline constexpr int TRACK_POINTS = 5;
inline constexpr int CENTRE_POINT = 2;
// The direction each track point pushes; the centre pushes none. The lock's local +x points to the
// player's left, so point 1 (+x) is left and point 3 (-x) right.
inline constexpr std::array<int, TRACK_POINTS> POINT_CODES{0, 3, -1, 1, 2};

// Four codes, each randomRange(0, 4), first to enter first.
std::vector<int> drawArrowCode(const RandomRange& randomRange);

// The joystick's memory: the last pushes, oldest first, and whether the knob has been back in the
// centre since the last one (a push counts only then).
struct PushWindow {
  std::deque<int> playerMoves;  // -1 stands for no push
  bool moverReset = true;

  // `length` entries of -1, armed.
  void start(std::size_t length);
  // The knob has reached track point `point`. The centre re-arms; an arm end while armed pushes its
  // code out of the window's far end and disarms. Returns the code pushed, or -1.
  int arrive(int point);
  // The window, oldest first, equals the code entry by entry.
  bool matches(const std::vector<int>& code) const;
};

// The pushes that open the lock from any window: the code itself, in order.
std::vector<int> solveArrows(const std::vector<int>& code);

// Combination lock and digit board, slider lock and notch board.

inline constexpr int DIGIT_ATTEMPTS = 9;
inline constexpr double DIGIT_SUM_SHARE = 0.4;

// Attempts of `tiles` draws randomRange(0, sides), in tile order, until one's digit sum is greater
// than (0.4 * sides) * tiles (in double); after nine failed attempts the ninth stands.
std::vector<int> drawDigits(const RandomRange& randomRange, int sides, int tiles);

// Passes of one draw randomRange(0, count) per slider, in order, every pass redrawing all of them,
// until a notch is not 0; the top notch of a slider is never drawn. Without a slider of two or more
// notches no pass could stand: none, with no draw.
std::optional<std::vector<int>> drawNotches(const RandomRange& randomRange,
                                            const std::vector<int>& hotspotCounts);

// Every dial i of the code shows code[i] (dials beyond the code are not looked at).
bool dialsMatch(const std::vector<int>& positions, const std::vector<int>& code);

struct DialMove {
  int dial;
  int position;
  bool operator==(const DialMove&) const = default;
};
// The dials to turn or slide, ascending, each to its code position: those that show another.
std::vector<DialMove> solveDials(const std::vector<int>& positions, const std::vector<int>& code);

}  // namespace lock_rules
