/*
 * Tests the rules behind the locks without building a scene: how codes are drawn, how knob pushes
 * are collected, and how dials are compared and solved. Scripted sources fix both the ranges asked
 * for and the answers, which pins the exact order of draws and the redraw rules. Seeded recorders
 * then check properties that must hold for whatever numbers come out.
 */
#include "puzzles/picture/lock_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using lock_rules::PushWindow;

TEST(ArrowCode, FourDrawsOfADirection) {
  // Each expect names the range that must be asked for and the answer given, so order and range
  // are tested along with the result.
  testing_support::ScriptedRandomRange random;
  random.expect(0, 4, 3).expect(0, 4, 0).expect(0, 4, 2).expect(0, 4, 1);
  EXPECT_EQ(lock_rules::drawArrowCode(random.binding()), (std::vector<int>{3, 0, 2, 1}));
}

TEST(PushWindow, TheTrackPointsPushTheirDirections) {
  // Point 1 lies on the lock's +x, the player's left; point 3 on the right.
  const int expected[] = {0, 3, -1, 1, 2};
  for (int point = 0; point < lock_rules::TRACK_POINTS; ++point) {
    // A new window per point, because a push disarms the window and the next arm end would return
    // -1.
    PushWindow window;
    window.start(4);
    EXPECT_EQ(window.arrive(point), expected[point]) << point;
  }
}

TEST(PushWindow, OnlyTheLastPushesCountAndEachOncePerCentreVisit) {
  const std::vector<int> upRightDownLeft{0, 1, 2, 3};
  // These are track points, not directions: point R is 3 but pushes direction 1, D is 4 and pushes
  // 2, L is 1 and pushes 3.
  constexpr int U = 0, L = 1, C = 2, R = 3, D = 4;
  struct Case {
    const char* what;
    std::vector<int> arrivals;
    std::vector<int> window;
    bool opens;
  };
  // In the second case the pushes are 3, 0, 1, 2, 3 and the window of four keeps 0, 1, 2, 3. In
  // the fourth, U pushes 0, the R right after it is ignored, and the R after the centre pushes 1.
  const Case cases[] = {
      {"untouched", {}, {-1, -1, -1, -1}, false},
      {"five pushes, the first falls out", {L, C, U, C, R, C, D, C, L, C}, {0, 1, 2, 3}, true},
      {"the same arm end again without the centre", {U, U, C, R, C, D, D, C}, {-1, 0, 1, 2}, false},
      {"another arm end without the centre", {U, R, C, R, C, D, C, L, C}, {0, 1, 2, 3}, true},
      {"centre visits without a push", {C, C, C}, {-1, -1, -1, -1}, false},
  };
  for (const Case& c : cases) {
    PushWindow window;
    window.start(4);
    for (int point : c.arrivals) window.arrive(point);
    EXPECT_EQ(std::vector<int>(window.playerMoves.begin(), window.playerMoves.end()), c.window) << c.what;
    // Slots not yet filled hold -1, which equals no direction, so a window with too few pushes
    // cannot match.
    EXPECT_EQ(window.matches(upRightDownLeft), c.opens) << c.what;
  }
}

TEST(PushWindow, APushDisarmsUntilTheCentre) {
  PushWindow window;
  window.start(4);
  EXPECT_EQ(window.arrive(0), 0);
  EXPECT_FALSE(window.moverReset);
  // Disarmed by the push at point 0, so this arm end gives nothing. The centre itself also returns
  // -1 but rearms, and the same point then pushes 1.
  EXPECT_EQ(window.arrive(3), -1);
  EXPECT_EQ(window.arrive(2), -1);
  EXPECT_TRUE(window.moverReset);
  EXPECT_EQ(window.arrive(3), 1);
}

TEST(PushWindow, PlayingTheSolutionOpensFromAnyWindow) {
  // Seed % 7 gives 0 to 6 earlier pushes, so the solve starts from empty, partly filled and
  // overfull windows.
  for (int seed = 0; seed < 50; ++seed) {
    testing_support::RecordingRandomRange random(seed);
    const std::vector<int> code = lock_rules::drawArrowCode(random.binding());
    PushWindow window;
    window.start(code.size());
    // Some pushes of the seed's own before the solve.
    for (int i = 0; i < seed % 7; ++i) {
      // The range includes the centre point, which pushes nothing, so fewer pushes than loop turns
      // may result.
      window.arrive(random(0, 5));
      window.arrive(lock_rules::CENTRE_POINT);
    }
    for (int direction : lock_rules::solveArrows(code)) {
      // Looks up the track point that pushes the wanted direction, the reverse of what arrive
      // does. A direction missing from POINT_CODES would give an index past the last point.
      const int point = static_cast<int>(
          std::find(lock_rules::POINT_CODES.begin(), lock_rules::POINT_CODES.end(), direction) -
          lock_rules::POINT_CODES.begin());
      EXPECT_EQ(window.arrive(point), direction);
      // Without the return to the centre the next push would be ignored.
      window.arrive(lock_rules::CENTRE_POINT);
    }
    EXPECT_TRUE(window.matches(code)) << seed;
  }
}

TEST(Digits, AnAttemptPassesOnlyAboveFourTenthsOfTheTop) {
  struct Case {
    int sides;
    std::vector<std::vector<int>> attempts;  // all scripted; the last one stands
  };
  // In the first case 0 + 5 + 4 + 0 = 9 fails and 5 + 5 = 10 passes. The last case passes at once
  // and so must ask for four draws, not more.
  const Case cases[] = {
      // 4 x 6: the sum must exceed 9.6.
      {6, {{0, 5, 4, 0}, {5, 5, 0, 0}}},
      // 4 x 5: 8 is exactly the threshold and fails; 9 passes.
      {5, {{2, 2, 2, 2}, {4, 4, 0, 0}, {4, 4, 1, 0}}},
      {6, {{5, 5, 0, 0}}},
  };
  for (const Case& c : cases) {
    testing_support::ScriptedRandomRange random;
    for (const auto& attempt : c.attempts) {
      for (int digit : attempt) random.expect(0, c.sides, digit);
    }
    EXPECT_EQ(lock_rules::drawDigits(random.binding(), c.sides, 4), c.attempts.back());
  }
}

TEST(Digits, TheNinthFailedAttemptStands) {
  testing_support::ScriptedRandomRange random;
  // Eight attempts of 1 + 1 + 1 + 1 = 4 fail. The ninth sums to 9, still under 9.6, and is
  // returned all the same, which bounds the draws at 9 x 4 = 36.
  for (int attempt = 0; attempt < 8; ++attempt) {
    for (int i = 0; i < 4; ++i) random.expect(0, 6, 1);
  }
  random.expect(0, 6, 0).expect(0, 6, 2).expect(0, 6, 3).expect(0, 6, 4);
  EXPECT_EQ(lock_rules::drawDigits(random.binding(), 6, 4), (std::vector<int>{0, 2, 3, 4}));
}

TEST(Digits, FourOfSixSidesOverManySeeds) {
  for (int seed = 0; seed < 300; ++seed) {
    testing_support::RecordingRandomRange random(seed);
    const std::vector<int> digits = lock_rules::drawDigits(random.binding(), 6, 4);
    const auto& draws = random.draws();
    ASSERT_EQ(draws.size() % 4, 0u);
    ASSERT_LE(draws.size(), 36u);
    for (const auto& draw : draws) EXPECT_EQ(draw.max, 6);
    const int sum = std::accumulate(digits.begin(), digits.end(), 0);
    // Fewer than 36 draws means an attempt was accepted on its sum, so at least 10. With 36 the
    // ninth attempt may have stood unaccepted, and its sum proves nothing.
    if (draws.size() < 36) {
      EXPECT_GE(sum, 10) << seed;
    }
    // The digits are the last attempt's.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(digits[i], draws[draws.size() - 4 + i].result);
  }
}

TEST(Notches, AnAllZeroPassRedrawsEverySlider) {
  testing_support::ScriptedRandomRange random;
  // The slider of one notch is drawn too, with the range 0 to 1, so a pass takes one draw per
  // slider and a redraw repeats all four.
  random.expect(0, 3, 0).expect(0, 1, 0).expect(0, 4, 0).expect(0, 3, 0);
  random.expect(0, 3, 0).expect(0, 1, 0).expect(0, 4, 2).expect(0, 3, 0);
  EXPECT_EQ(lock_rules::drawNotches(random.binding(), {3, 1, 4, 3}), (std::vector<int>{0, 0, 2, 0}));
}

TEST(Notches, SlidersOfOneNotchOrNoneCannotGiveACode) {
  // Nothing is scripted: when zeros are the one possible outcome, or there are no sliders, the
  // refusal has to come before the first draw, as redrawing could not end.
  testing_support::ScriptedRandomRange random;
  EXPECT_EQ(lock_rules::drawNotches(random.binding(), {1, 1, 0, 1}), std::nullopt);
  EXPECT_EQ(lock_rules::drawNotches(random.binding(), {}), std::nullopt);
}

TEST(Notches, NeverAllZeroAndNeverTheTopNotch) {
  const std::vector<int> counts{3, 2, 4, 3};
  for (int seed = 0; seed < 300; ++seed) {
    testing_support::RecordingRandomRange random(seed);
    const auto notches = lock_rules::drawNotches(random.binding(), counts);
    ASSERT_TRUE(notches.has_value());
    ASSERT_EQ(random.draws().size() % 4, 0u);
    // Draw i belongs to slider i % 4, also after a redraw, because passes are complete.
    for (std::size_t i = 0; i < random.draws().size(); ++i) EXPECT_EQ(random.draws()[i].max, counts[i % 4]);
    EXPECT_NE(*notches, (std::vector<int>{0, 0, 0, 0})) << seed;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_LT((*notches)[i], counts[i]) << seed;
  }
}

TEST(Dials, TheMovesSetEveryWrongDialAndNoOther) {
  const std::vector<int> code{2, 0, 5, 1};
  struct Case {
    std::vector<int> positions;
    std::vector<lock_rules::DialMove> moves;
  };
  // A move is a dial and its target position. From 0 0 0 0 to 2 0 5 1, dial 1 is already right and
  // is left out, and the rest come in dial order.
  const Case cases[] = {
      {{0, 0, 0, 0}, {{0, 2}, {2, 5}, {3, 1}}},
      {{2, 0, 5, 1}, {}},
      {{2, 3, 5, 1, 4}, {{1, 0}}},  // a dial beyond the code is not looked at
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lock_rules::dialsMatch(c.positions, code), c.moves.empty());
    EXPECT_EQ(lock_rules::solveDials(c.positions, code), c.moves);
    std::vector<int> positions = c.positions;
    for (const auto& move : lock_rules::solveDials(c.positions, code)) positions[move.dial] = move.position;
    EXPECT_TRUE(lock_rules::dialsMatch(positions, code));
  }
  // Too few dials do not match, even though the three present agree with the code.
  EXPECT_FALSE(lock_rules::dialsMatch({2, 0, 5}, code));
}
