// The room walker's adapters of the sliding boards: token-sliding and tile-sliding.
#include "match/walker_adapters.h"
#include "puzzles/picture/slide_puzzle.h"
#include "puzzles/picture/tile_slide.h"

// Per slide of the solution, a tap on its token unless it is the one selected, then a tap on the
// direction button. Nothing is tapped while a token slides or jitters (the puzzle ignores it).
std::optional<PuzzleMove> slidePuzzleMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<SlidePuzzle&>(scriptable);
  if (puzzle.finished) return std::nullopt;
  const std::optional<std::vector<SlidePuzzleBoard::Slide>> slides = puzzle.board.solve();
  if (!slides || slides->empty()) return std::nullopt;
  int remaining = 0;
  int selected = puzzle.board.activeTokenInd;
  for (const SlidePuzzleBoard::Slide& slide : *slides) {
    remaining += slide.token == selected ? 1 : 2;
    selected = slide.token;
  }
  if (puzzle.moveDirection != TokenMoveDirection::None) return PuzzleMove{nullptr, remaining};
  const SlidePuzzleBoard::Slide& next = slides->front();
  if (next.token != puzzle.board.activeTokenInd) {
    if (next.token < 0 || next.token >= static_cast<int>(puzzle.tokens.size())) return std::nullopt;
    return PuzzleMove{puzzle.tokens[static_cast<std::size_t>(next.token)], remaining};
  }
  const auto button = static_cast<std::size_t>(next.direction);
  if (button >= puzzle.buttons.size() || !puzzle.buttons[button]) return std::nullopt;
  return PuzzleMove{puzzle.buttons[button]->gameObject(), remaining};
}

// Per move of the solution, a drag of the tile along its line onto the hole, the finger moving as
// far on the screen as the tile must go. Nothing is touched while a tile is held or glides home.
std::optional<PuzzleMove> tileSlideMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<TileSlide&>(scriptable);
  if (puzzle.finished) return std::nullopt;
  if (puzzle.tiles.empty() || puzzle.board.isSolved()) return std::nullopt;
  const std::vector<TileSlideBoard::Move> moves = puzzle.board.solve();
  if (moves.empty()) return std::nullopt;
  const int remaining = static_cast<int>(moves.size());
  if (puzzle.activeTile || puzzle.snapping) return PuzzleMove{nullptr, remaining};
  const TileSlideBoard::Move& move = moves.front();
  if (move.tile < 0 || move.tile >= static_cast<int>(puzzle.tiles.size()) || move.cell < 0 ||
      move.cell >= static_cast<int>(puzzle.empties.size())) {
    return std::nullopt;
  }
  engine::GameObject* tile = puzzle.tiles[static_cast<std::size_t>(move.tile)];
  const engine::GameObject* hole = puzzle.empties[static_cast<std::size_t>(move.cell)].get();
  if (!tile || !hole) return std::nullopt;
  const engine::Transform& frame = *puzzle.transform();
  const engine::Vector3 way = hole->transform()->position() - tile->transform()->position();
  return PuzzleMove{tile, remaining,
                    walker_adapters::fingerShareFor(way, frame.right(), frame.up(), TileSlide::DRAG_SCALE,
                                                    TileSlide::DRAG_UP_SCALE)};
}
