// The walker's tilt adapter: the board's fewest tilts from the cells the tokens rest on, the first
// one played as a tap on its direction button. It waits while a tilt is under way (a press then
// would only play the button).
#include "match/walker_adapters.h"

#include "puzzles/grid/multi_move.h"

std::optional<PuzzleMove> multiMoveMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<MultiMove&>(scriptable);
  if (puzzle.tokens.empty() || puzzle.finished) return std::nullopt;
  const std::optional<std::vector<MoveTokenDirection>> tilts = puzzle.board().solve();
  if (!tilts || tilts->empty()) return std::nullopt;
  const int remaining = static_cast<int>(tilts->size());
  if (puzzle.moveDirection != MoveTokenDirection::None) return PuzzleMove{nullptr, remaining};
  const auto button = static_cast<std::size_t>(tilts->front());
  if (button >= puzzle.buttons.size() || !puzzle.buttons[button]) return std::nullopt;
  return PuzzleMove{puzzle.buttons[button]->gameObject(), remaining};
}
