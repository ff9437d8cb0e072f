// The walker's repeat-the-sequence adapter: the play button first, a wait through the showing,
// then the series button by button, a button again only once its press has come back.
#include "match/walker_adapters.h"

#include "puzzles/picture/simon.h"

std::optional<PuzzleMove> simonMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<Simon&>(scriptable);
  if (puzzle.animatedButtons.empty()) return std::nullopt;
  const std::vector<int> presses = puzzle.solve();
  if (presses.empty()) return std::nullopt;
  const int remaining = static_cast<int>(presses.size());
  if (puzzle.puzzleState == Simon::PuzzleState::ShowingSolution) return PuzzleMove{nullptr, remaining};
  const bool play = presses.front() == SimonBoard::PLAY;
  const auto slot = static_cast<std::size_t>(play ? Simon::PLAY_SLOT : presses.front());
  if (slot >= puzzle.animatedButtons.size()) return std::nullopt;
  if (puzzle.animatedButtons[slot]) return PuzzleMove{nullptr, remaining};
  AnimatedTransform* button = play ? puzzle.playButton.get() : puzzle.buttons[slot].get();
  if (!button) return std::nullopt;
  return PuzzleMove{button->gameObject(), remaining};
}
