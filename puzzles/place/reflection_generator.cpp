/*
 * Draws random chains of mirrors, has them laid out on the grid and keeps a layout only if its
 * beams light every pair. Reflection::generate drives the work: levelGenerator builds one state of
 * mirrors, constraints and endpoints and passes it through the solver, accepts rebuilds the result
 * as a ReflectionBoard and traces it, and placeLevel puts the accepted level on the puzzle.
 * Mirrors and constraints are linked by raw pointers into the state, so the state has to outlive
 * their use. Directions are those of the travelling beam throughout, and the gem at the far end is
 * found by reversing the direction in which the beam leaves.
 */
#include "puzzles/place/reflection_generator.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/log.h"
#include "puzzles/place/reflection.h"
#include "room/srand.h"


namespace {

bool generatorKnownDirection(reflection::Direction d) { return static_cast<int>(d) >= 0 && static_cast<int>(d) <= 3; }

}  // namespace

ReflectionGenerator::Direction ReflectionGenerator::oppositeDirection(Direction direction) {
  if (!generatorKnownDirection(direction)) return Direction::None;
  // The enum runs Right, Up, Left, Down around the circle, so two steps on is the opposite: Up, 1,
  // becomes 3, Down.
  return static_cast<Direction>((static_cast<int>(direction) + 2) % 4);
}

ReflectionGenerator::Direction ReflectionGenerator::rotate(Direction direction, MirrorRotation rotation) {
  if (!generatorKnownDirection(direction)) return Direction::None;
  // Using the table of the beam trace keeps the chains drawn here consistent with the beams that
  // accepts follows.
  if (rotation == MirrorRotation::Positive) return ReflectionBoard::reflect(direction, reflection::YAW_POSITIVE);
  if (rotation == MirrorRotation::Negative) return ReflectionBoard::reflect(direction, reflection::YAW_NEGATIVE);
  return Direction::None;
}

bool ReflectionGenerator::isDirectionARow(Direction direction) {
  return direction == Direction::Right || direction == Direction::Left;
}

bool ReflectionGenerator::isDirectionPositive(Direction direction) {
  // Positive means that the coordinate grows: x to the right, y downwards, as row 0 is at the top.
  return direction == Direction::Right || direction == Direction::Down;
}

int ReflectionGenerator::endpointToGemIndex(Direction direction, engine::Vector2Int mirrorPosition) {
  switch (direction) {
    // A beam travelling Right comes in from the left side, where row 0 has spot 15 and row 3 has
    // spot 12. The position is not checked here, so one off the grid can give a spot on another
    // side.
    case Direction::Right: return 15 - mirrorPosition.y;
    case Direction::Up: return 11 - mirrorPosition.x;
    case Direction::Left: return 4 + mirrorPosition.y;
    case Direction::Down: return mirrorPosition.x;
    default: return -1;
  }
}

ReflectionGenerator::Direction ReflectionGenerator::grabGemDirection(std::vector<Direction>& availableGemDirections) {
  // The pool must not be empty. It starts with 16 entries and each of the 4 pairs removes at most
  // two, so it cannot run out.
  const Direction last = availableGemDirections.back();
  availableGemDirections.pop_back();
  return last;
}

std::optional<reflection::Solution> ReflectionGenerator::levelGenerator(ScriptableInitInfo& info) {
  const RandomRange& randomRange = info.randomRange;
  auto state = std::make_shared<reflection::State>();
  std::vector<reflection::Constraint*> allConstraints;
  std::vector<Direction> availableGemDirections;
  for (const Direction d : {Direction::Right, Direction::Up, Direction::Left, Direction::Down}) {
    availableGemDirections.insert(availableGemDirections.end(), ReflectionBoard::GRID, d);
  }
  GenUtils::shuffle(randomRange, availableGemDirections);

  // The state takes ownership; the mirror and allConstraints keep plain pointers to the same
  // object.
  const auto made = [&state, &allConstraints](reflection::Mirror* onto) {
    reflection::Constraint* c = state->addConstraint(std::make_unique<reflection::Constraint>());
    c->distance = 1;
    onto->constraints.push_back(c);
    allConstraints.push_back(c);
    return c;
  };
  while (state->endpoints.size() < PAIRS) {
    // Each chain starts on a diagonal cell of its own: (0, 0) for the first pair, (1, 1) for the
    // second, and so on. Chains started on one cell would share it, and a chain started on
    // another's row or column would stand in that chain's lines from the outset.
    const int origin = static_cast<int>(state->endpoints.size());
    reflection::GemEndpoints& pair = state->endpoints.emplace_back();
    Direction d = grabGemDirection(availableGemDirections);
    // As the upper bound is left out, a chain has 1 to 3 mirrors and a level 4 to 12.
    const int f = randomRange(1, 4);
    engine::log("Reflections: " + std::to_string(f));
    reflection::Mirror* previous = nullptr;
    for (int k = 0; k < f; ++k) {
      reflection::Mirror* mirror = state->addMirror(std::make_unique<reflection::Mirror>());
      mirror->rotation = static_cast<MirrorRotation>(randomRange(0, 2));
      mirror->position = engine::Vector2Int(origin, origin);
      if (k == 0) {
        reflection::Constraint* c = made(mirror);
        c->reservedLine = true;
        c->reserveMirror = mirror;
        // Seen from the mirror, the gem lies against the beam: a beam shot Right reserves the line
        // to the mirror's Left.
        c->direction = oppositeDirection(d);
        pair.startDirection = d;
        pair.startMirror = mirror;
      } else {
        reflection::Constraint* c = made(mirror);
        c->inLine = true;
        c->horizontal = isDirectionARow(d);
        // mirror1 is the one with the smaller coordinate. If the beam goes Left, the new mirror
        // lies left of the previous one, so it becomes mirror1 and its positive side is the one
        // used.
        if (isDirectionPositive(d)) {
          c->mirror1 = previous;
          c->mirror2 = mirror;
          previous->usedPositive = true;
          mirror->usedNegative = true;
        } else {
          c->mirror1 = mirror;
          c->mirror2 = previous;
          previous->usedNegative = true;
          mirror->usedPositive = true;
        }
        // made() attached the constraint to the new mirror alone; the previous one needs it too,
        // as it binds both.
        previous->constraints.push_back(c);
      }
      // Has to follow the constraint, which describes the stretch before this mirror; the turned
      // direction belongs to the next stretch or to the end gem.
      d = rotate(d, mirror->rotation);
      previous = mirror;
    }
    // A chain has at least one mirror, so previous is set. With a single mirror it is both
    // startMirror and endMirror.
    reflection::Constraint* end = made(previous);
    end->reservedLine = true;
    end->reserveMirror = previous;
    end->direction = d;
    pair.endDirection = d;
    pair.endMirror = previous;
    const auto taken = std::find(availableGemDirections.begin(), availableGemDirections.end(), d);
    if (taken != availableGemDirections.end()) availableGemDirections.erase(taken);
  }
  engine::log("Mirrors: " + std::to_string(state->mirrors.size()));
  // A chain of f mirrors adds f - 1 in-line constraints and 2 others, so four pairs give 8 others
  // and between 0 and 8 in-line ones.
  for (reflection::Constraint* c : allConstraints) (c->inLine ? state->inLineConstraints : state->otherConstraints).push_back(c);

  const bool resolved = ReflectionSolver::resolvePairConstraints(state->inLineConstraints, true);
  engine::log(std::string("resolved: ") + (resolved ? "True" : "False"));
  if (!resolved) return std::nullopt;
  const auto states = solver.resolveOtherConstraints(state, static_cast<int>(state->otherConstraints.size()));
  if (!states || states->empty()) return std::nullopt;
  for (const std::shared_ptr<reflection::State>& s : *states) {
    // The state goes into the solution along with its endpoints and mirrors, which point at
    // objects it owns.
    if (ReflectionSolver::isSolvable(*s)) return reflection::Solution{s->endpoints, s->mirrors, s};
  }
  return std::nullopt;
}

ReflectionBoard ReflectionGenerator::placedBoard(const reflection::Solution& solution) {
  ReflectionBoard board;
  int placed = 0;
  for (std::size_t p = 0; p < solution.endpoints.size(); ++p) {
    const reflection::GemEndpoints& pair = solution.endpoints[p];
    const int start = endpointToGemIndex(pair.startDirection, pair.startMirror->position);
    const int end = endpointToGemIndex(oppositeDirection(pair.endDirection), pair.endMirror->position);
    // A skipped pair is not an error here. pairCount below still counts it while placed does not,
    // so with 3 of 4 pairs placed lit[3] stays false and accepts turns the board down.
    if (start < 0 || start >= ReflectionBoard::SPOTS || end < 0 || end >= ReflectionBoard::SPOTS) continue;
    const auto colour = static_cast<reflection::GemColor>(p);
    ReflectionBoard::Spot& s = board.spots[static_cast<std::size_t>(start)];
    if (s.gem) continue;
    s = {true, reflection::GemType::Beginning, colour, Direction::None, 0};
    ReflectionBoard::Spot& e = board.spots[static_cast<std::size_t>(end)];
    // The start gem is already written, so a pair whose two ends fall on one spot is caught here
    // as well.
    if (e.gem) continue;
    e = {true, reflection::GemType::Ending, colour, ReflectionBoard::entryDirection(end), placed};
    s.solutionIndex = placed++;
  }
  board.pairCount = static_cast<int>(solution.endpoints.size());
  for (const reflection::Mirror* m : solution.mirrors) {
    board.mirrors.push_back({m->position.x + m->position.y * ReflectionBoard::GRID,
                             m->rotation == MirrorRotation::Positive ? reflection::YAW_POSITIVE : reflection::YAW_NEGATIVE,
                             true});
  }
  return board;
}

bool ReflectionGenerator::accepts(const reflection::Solution& solution) {
  std::set<int> cells;
  for (const reflection::Mirror* m : solution.mirrors) {
    const engine::Vector2Int p = m->position;
    if (p.x < 0 || p.y < 0 || p.x >= ReflectionBoard::GRID || p.y >= ReflectionBoard::GRID) return false;
    // Has to come before the trace, because mirrorAt finds just the first mirror on a cell and
    // would miss a second one. Position (1, 2) is cell 1 + 2 * 4 = 9.
    if (!cells.insert(p.x + p.y * ReflectionBoard::GRID).second) return false;
  }
  const ReflectionBoard board = placedBoard(solution);
  const std::vector<bool> lit = board.trace().lit;
  // The size test matters for a solution without pairs, since all_of is true for an empty list.
  return lit.size() == PAIRS && std::all_of(lit.begin(), lit.end(), [](bool on) { return on; });
}

bool Reflection::generate(ScriptableInitInfo& info) {
  ReflectionGenerator generator;
  std::optional<reflection::Solution> level;
  int tries = 0;
  while (!level && tries < ReflectionGenerator::MAX_TRIES) {
    ++tries;
    level = generator.levelGenerator(info);
    // As the solver leaves it a level may still share a cell between two mirrors or cross a
    // foreign mirror inside a chain: only a board whose beams light every pair is the level.
    if (level && !ReflectionGenerator::accepts(*level)) level.reset();
  }
  engine::log("tries: " + std::to_string(tries));
  // Recorded before the failure exit, so the numbers are there for failed runs too.
  lastGeneratorStats = {tries, generator.solver.statesCreated, generator.solver.deepestResolverDepth};
  if (!level) {
    engine::logError("Reflection: no level after " + std::to_string(ReflectionGenerator::MAX_TRIES) + " tries");
    // Nothing has been placed at this point; a failed run leaves the gems and mirrors as they
    // were.
    return false;
  }
  placeLevel(*level);
  return true;
}

void Reflection::placeLevel(const reflection::Solution& level) {
  for (std::size_t p = 0; p < level.endpoints.size(); ++p) {
    const reflection::GemEndpoints& pair = level.endpoints[p];
    // The spots are worked out as in placedBoard, but without its checks, so the level should have
    // passed accepts first. Change both places together, or the board tested is no longer the
    // board placed.
    placeNewGem(static_cast<reflection::GemColor>(p),
                ReflectionGenerator::endpointToGemIndex(pair.startDirection, pair.startMirror->position),
                ReflectionGenerator::endpointToGemIndex(ReflectionGenerator::oppositeDirection(pair.endDirection),
                                                        pair.endMirror->position));
  }
  for (const reflection::Mirror* m : level.mirrors) {
    placeNewMirror(m->position.x + m->position.y * gridSize, m->rotation == reflection::MirrorRotation::Positive ? 45 : -45);
  }
  // The beams index `solution` by the pairs placed.
  gemTotalCount = gemColorCount;
}
