#pragma once
// The laser puzzle's level generator, an authoring tool the game never runs (the game plays the
// built-in table). One attempt draws the gem sides, each pair's mirror count and every mirror's
// angle, describes the chains of mirrors as constraints, each chain starting on a diagonal cell of
// its own, and hands them to ReflectionSolver for cells; Reflection::generate repeats attempts, at most 32, and puts the first level it accepts
// on the board with every mirror on its solution cell. Every draw goes through the info's
// randomRange in a fixed order: 16 for the shuffle of the gem sides, then per pair its mirror
// count and one per mirror; the solver draws nothing.
#include <optional>
#include <vector>

#include "engine/math/vector2int.h"
#include "puzzles/place/reflection_board.h"
#include "puzzles/place/reflection_solver.h"
#include "room/scriptable_init_info.h"

class ReflectionGenerator {
 public:
  using Direction = reflection::Direction;
  using MirrorRotation = reflection::MirrorRotation;

  static constexpr int PAIRS = 4;
  static constexpr int MAX_TRIES = 32;

  // Direction operations; None and values outside the four give None (or false).
  static Direction oppositeDirection(Direction direction);
  // The beam's direction after a mirror of the rotation.
  static Direction rotate(Direction direction, MirrorRotation rotation);
  static bool isDirectionARow(Direction direction);
  static bool isDirectionPositive(Direction direction);
  // The spot of the gem whose beam, travelling in the direction, enters the row or column of the
  // position; -1 for None.
  static int endpointToGemIndex(Direction direction, engine::Vector2Int mirrorPosition);
  // The pool's last entry, taken out.
  static Direction grabGemDirection(std::vector<Direction>& availableGemDirections);

  // One attempt: a solution whose mirrors lie on grid cells, or none.
  std::optional<reflection::Solution> levelGenerator(ScriptableInitInfo& info);

  // The board a solution puts up, as the puzzle places it: pair p in colour p, each mirror on its
  // cell at its angle.
  static ReflectionBoard placedBoard(const reflection::Solution& solution);
  // Whether the placed board is the level: every mirror on a cell of its own and every pair lit.
  static bool accepts(const reflection::Solution& solution);

  ReflectionSolver solver;
};
