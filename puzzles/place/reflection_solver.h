#pragma once
// The constraint solver behind the laser puzzle's level generator, an authoring tool the game
// never runs. A level is described abstractly: per gem pair a chain of mirrors in beam order, two
// consecutive mirrors on one row or column at a distance (in-line constraints), and the straight
// lines from a chain's outer mirrors towards its gems kept free of other mirrors (reserved lines).
// The solver gives every mirror a cell, or reports that it cannot:
// - the pair resolution places each chain from the cell its first placed mirror stands on,
//   lengthening a distance by a cell where a new mirror would land on a placed one;
// - the reserved-line search takes the reserved lines one stage at a time, keeps every candidate
//   state that meets the lines handled so far, and lengthens distances on the chain between a
//   blocked mirror and the mirror in its way;
// - the final check shifts a candidate onto the 4 x 4 grid and accepts it when it fits and its
//   lines are free.
//
// Positions are (x, y) with x counting columns to the right and y rows downward. Mirrors and
// constraints are compared by identity; a State owns its own, so a copy changes nothing of the
// state it came from. Every set read in order keeps insertion order. Progress goes to the log.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/math/vector2int.h"
#include "engine/ordered_map.h"
#include "puzzles/place/reflection_board.h"

namespace reflection {

struct Constraint;

struct Mirror {
  MirrorRotation rotation = MirrorRotation::Positive;
  bool usedPositive = false;
  bool usedNegative = false;
  bool hasPositionSet = false;
  engine::Vector2Int position;
  std::vector<Constraint*> constraints;  // in attach order

  // The values, without constraints.
  std::unique_ptr<Mirror> copyOf() const;
};

using MirrorMap = engine::OrderedMap<const Mirror*, Mirror*>;

struct Constraint {
  bool inLine = false;
  bool reservedLine = false;
  bool emptyLine = false;
  Mirror* mirror1 = nullptr;
  Mirror* mirror2 = nullptr;
  bool horizontal = false;
  int distance = 0;
  Mirror* reserveMirror = nullptr;
  Direction direction = Direction::None;
  bool row = false;

  // In-line: where mirror2 stands from mirror1.
  engine::Vector2Int offset() const { return horizontal ? engine::Vector2Int(distance, 0) : engine::Vector2Int(0, distance); }
  // The values, naming the mapped mirrors.
  std::unique_ptr<Constraint> copyOf(const MirrorMap& oldNewMap) const;
};

struct GemEndpoints {
  Direction startDirection = Direction::None;
  Mirror* startMirror = nullptr;
  Direction endDirection = Direction::None;
  Mirror* endMirror = nullptr;

  GemEndpoints copyOf(const MirrorMap& oldNewMap) const;
};

struct State {
  std::vector<Mirror*> mirrors;
  std::vector<GemEndpoints> endpoints;
  std::vector<Constraint*> inLineConstraints;
  std::vector<Constraint*> otherConstraints;
  // In a copy: each constraint of the state it was copied from to its counterpart here.
  engine::OrderedMap<const Constraint*, Constraint*> oldNewConstraintMap;

  // What the state owns.
  std::vector<std::unique_ptr<Mirror>> ownedMirrors;
  std::vector<std::unique_ptr<Constraint>> ownedConstraints;

  Mirror* addMirror(std::unique_ptr<Mirror> mirror);
  Constraint* addConstraint(std::unique_ptr<Constraint> constraint);

  // h = 23, then ((h + x) * 19 + y) * 17 per mirror in order, wrapping in 32 bits.
  std::int32_t hash() const;
  std::shared_ptr<State> CopyOf() const;
};

// One entry of a walk's stack: the mirror and the constraint the walk reached it over.
struct ConstraintSolverStep {
  Mirror* mirror = nullptr;
  Constraint* constraint = nullptr;
};

struct Solution {
  std::vector<GemEndpoints> endpoints;
  std::vector<Mirror*> mirrors;
  std::shared_ptr<State> owner;  // keeps the mirrors alive
};

using SolverStack = std::vector<ConstraintSolverStep>;
using SolverPred = engine::OrderedMap<const Mirror*, Constraint*>;

// A set that enumerates in insertion order.
template <class T>
class InsertionSet {
 public:
  bool insert(const T& value) {
    if (!members_.insert(value).second) return false;
    order_.push_back(value);
    return true;
  }
  bool contains(const T& value) const { return members_.count(value) > 0; }
  const std::vector<T>& items() const { return order_; }
  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }

 private:
  std::unordered_set<T> members_;  // membership only: the vector fixes the order
  std::vector<T> order_;
};

}  // namespace reflection

class ReflectionSolver {
 public:
  using Mirror = reflection::Mirror;
  using Constraint = reflection::Constraint;
  using State = reflection::State;
  using Direction = reflection::Direction;
  using Stack = reflection::SolverStack;
  using Pred = reflection::SolverPred;

  // The nesting depth of the reserved-line search, for the log.
  int resolverDepth = 0;
  // How many states the search copied, and its deepest nesting.
  long statesCreated = 0;
  int deepestResolverDepth = 0;

  static bool dfsPath(Mirror* start, Mirror* end, const std::vector<Constraint*>& allowedConstraints, Stack& stack,
                      Pred& pred);
  static bool dfsCountOffset(Mirror* start, Mirror* end, const std::vector<Constraint*>& allowedConstraints,
                             Stack& stack, Pred& pred, engine::Vector2Int& offset);
  static bool dfsFindRelaxableConstraints(Mirror* start, Mirror* end, const std::vector<Constraint*>& allowedConstraints,
                                          Stack& stack, Pred& pred, reflection::InsertionSet<Constraint*>& relaxable);
  static void dfsMoveMirrors(Mirror* start, engine::Vector2Int delta, const std::vector<Constraint*>& allowedConstraints,
                             Stack& stack);
  static std::vector<Mirror*> findOcculdingMirrors(const State& state, const Mirror* startMirror, Direction direction);

  static bool resolvePairConstraints(const std::vector<Constraint*>& pairConstraints, bool first);
  static bool clearAndResolvePairConstraints(const std::vector<Constraint*>& pairConstraints, bool first);
  // The states meeting the first `length` reserved lines; none when a stage starts with no state.
  std::optional<std::vector<std::shared_ptr<State>>> resolveOtherConstraints(const std::shared_ptr<State>& initialState,
                                                                             int length);
  // Shifts a state that fits onto the grid and tests both reserved lines of every pair.
  static bool isSolvable(State& state);
};
