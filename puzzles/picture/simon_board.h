#pragma once
// The rules of the repeat-the-sequence puzzle, on button numbers alone: the series both players
// draw, the judgement of the presses of the current attempt, and the presses that repeat every
// series left (what a bot plays).
#include <vector>

#include "room/srand.h"

struct SimonBoard {
  static constexpr int BUTTON_COUNT = 4;
  static constexpr int LAMP_COUNT = 3;
  // In a solution: the play button.
  static constexpr int PLAY = -1;

  std::vector<std::vector<int>> currentSet;  // the series: button numbers 0 .. 3
  std::vector<int> buttonsPressed;           // the current attempt
  int seriesIndex = 0;
  bool puzzleFinished = false;

  // 1 to 3 series (randomRange(1, 4)), five buttons long when alone, else four; each button
  // randomRange(0, 4), a series drawn again as a whole while any button occurs more than twice.
  static std::vector<std::vector<int>> levelGenerator(const RandomRange& randomRange);

  // What the judgement of a pending attempt does to the current series' lamp.
  struct Check {
    bool backToPressed = false;  // a correct press after a wrong one, once the lamp shows red
    bool incorrect = false;      // a wrong press: the attempt is thrown away
    bool correct = false;        // the series is complete: on to the next
  };
  // Judges the presses against the current series (a press past its end is wrong); `lampIsRed`:
  // the lamp shows the wrong-press colour now.
  Check checkInput(bool lampIsRed);

  // The presses left from the input as it stands: the play button first when nothing has been
  // shown yet (`shown` false), then the rest of the current series after its correct presses, then
  // every later series. Empty once the last series is done.
  std::vector<int> solve(bool shown) const;
};
