/*
 * Draws the codes for the arrow, digit and notch boards and compares them with what the locks
 * show. A `PushWindow` needs `start` before `arrive` can record a push, because its length is
 * fixed there. Nothing else keeps state between calls.
 */
#include "puzzles/picture/lock_rules.h"

#include <algorithm>

namespace lock_rules {

std::vector<int> drawArrowCode(const RandomRange& randomRange) {
  std::vector<int> code(ARROW_CODE_LENGTH);
  for (int& direction : code) direction = randomRange(0, DIRECTIONS);
  return code;
}

void PushWindow::start(std::size_t length) {
  playerMoves.assign(length, -1);
  moverReset = true;
}

int PushWindow::arrive(int point) {
  if (point == CENTRE_POINT) {
    moverReset = true;
    return -1;
  }
  // Going from one arm end to another without passing the centre adds no second push.
  if (!moverReset) return -1;
  const int code = POINT_CODES[point];
  if (!playerMoves.empty()) {
    // One out, one in keeps the length: -1, -1, 3, 0 followed by a push of 1 becomes -1, 3, 0, 1.
    playerMoves.pop_front();
    playerMoves.push_back(code);
  }
  moverReset = false;
  return code;
}

bool PushWindow::matches(const std::vector<int>& code) const {
  // Passing both ends makes a code of another length a mismatch.
  return std::equal(playerMoves.begin(), playerMoves.end(), code.begin(), code.end());
}

std::vector<int> solveArrows(const std::vector<int>& code) { return code; }

std::vector<int> drawDigits(const RandomRange& randomRange, int sides, int tiles) {
  std::vector<int> digits(static_cast<std::size_t>(std::max(tiles, 0)));
  // For 10 sides and 4 tiles the threshold is 16, so a sum of 17 stands and 16 is redrawn.
  const double threshold = (DIGIT_SUM_SHARE * sides) * tiles;
  for (int attempt = 0; attempt < DIGIT_ATTEMPTS; ++attempt) {
    int sum = 0;
    for (int& digit : digits) {
      digit = randomRange(0, sides);
      sum += digit;
    }
    if (sum > threshold) break;
  }
  return digits;
}

std::optional<std::vector<int>> drawNotches(const RandomRange& randomRange,
                                            const std::vector<int>& hotspotCounts) {
  // A count of 1 can only draw 0, so without this test the loop below might never end.
  if (std::none_of(hotspotCounts.begin(), hotspotCounts.end(), [](int count) { return count >= 2; })) {
    return std::nullopt;
  }
  std::vector<int> notches(hotspotCounts.size());
  bool anyRaised = false;
  while (!anyRaised) {
    for (std::size_t i = 0; i < notches.size(); ++i) {
      notches[i] = randomRange(0, hotspotCounts[i]);
      anyRaised = anyRaised || notches[i] != 0;
    }
  }
  return notches;
}

bool dialsMatch(const std::vector<int>& positions, const std::vector<int>& code) {
  // This also keeps `equal` from reading past the end of `positions`.
  if (positions.size() < code.size()) return false;
  return std::equal(code.begin(), code.end(), positions.begin());
}

std::vector<DialMove> solveDials(const std::vector<int>& positions, const std::vector<int>& code) {
  std::vector<DialMove> moves;
  for (std::size_t i = 0; i < code.size() && i < positions.size(); ++i) {
    if (positions[i] != code[i]) moves.push_back(DialMove{static_cast<int>(i), code[i]});
  }
  return moves;
}

}  // namespace lock_rules
