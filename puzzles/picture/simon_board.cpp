/*
 * Draws the button series, judges the presses made so far and works out the presses still due.
 * levelGenerator only returns its series; judging and solving read them from currentSet, at
 * seriesIndex. Judging treats buttonsPressed as a prefix of the current series and either keeps
 * the attempt, clears it, or clears it and moves seriesIndex on. The solution is read from the
 * same state without changing it.
 */
#include "puzzles/picture/simon_board.h"

#include <algorithm>

std::vector<std::vector<int>> SimonBoard::levelGenerator(const RandomRange& randomRange) {
  const int count = randomRange(1, LAMP_COUNT + 1);
  const std::size_t length = count == 1 ? 5 : 4;
  std::vector<std::vector<int>> series;
  for (int s = 0; s < count; ++s) {
    std::vector<int> buttons(length);
    bool redraw = true;
    while (redraw) {
      for (int& b : buttons) b = randomRange(0, BUTTON_COUNT);
      // A series 1 1 0 0 is kept, while 1 1 1 0 is drawn again, taking further numbers from the
      // source.
      redraw = std::any_of(buttons.begin(), buttons.end(),
                           [&](int b) { return std::count(buttons.begin(), buttons.end(), b) > 2; });
    }
    series.push_back(std::move(buttons));
  }
  return series;
}

SimonBoard::Check SimonBoard::checkInput(bool lampIsRed) {
  Check check;
  if (seriesIndex < 0 || seriesIndex >= static_cast<int>(currentSet.size())) return check;
  const std::vector<int>& series = currentSet[static_cast<std::size_t>(seriesIndex)];
  // Against the series 2 0 1 3, the presses 2 0 are correct but incomplete, and 2 1 is wrong.
  bool correct = buttonsPressed.size() <= series.size();
  for (std::size_t i = 0; correct && i < buttonsPressed.size(); ++i) correct = buttonsPressed[i] == series[i];
  check.backToPressed = correct && lampIsRed;
  if (!correct) {
    check.incorrect = true;
    buttonsPressed.clear();
  }
  if (correct && buttonsPressed.size() == series.size()) {
    check.correct = true;
    ++seriesIndex;
    buttonsPressed.clear();
  }
  if (seriesIndex == static_cast<int>(currentSet.size())) puzzleFinished = true;
  return check;
}

std::vector<int> SimonBoard::solve(bool shown) const {
  std::vector<int> presses;
  if (puzzleFinished || seriesIndex < 0 || seriesIndex >= static_cast<int>(currentSet.size())) return presses;
  if (!shown) presses.push_back(PLAY);
  const std::vector<int>& series = currentSet[static_cast<std::size_t>(seriesIndex)];
  std::size_t done = 0;
  while (done < buttonsPressed.size() && done < series.size() && buttonsPressed[done] == series[done]) ++done;
  // A wrong press pending judgement is thrown away at the next frame: the series starts again.
  if (done < buttonsPressed.size()) done = 0;
  // With 2 0 already pressed of 2 0 1 3, the current series still adds 1 3.
  presses.insert(presses.end(), series.begin() + static_cast<std::ptrdiff_t>(done), series.end());
  for (std::size_t s = static_cast<std::size_t>(seriesIndex) + 1; s < currentSet.size(); ++s) {
    presses.insert(presses.end(), currentSet[s].begin(), currentSet[s].end());
  }
  return presses;
}
