/*
 * Turns distance constraints between mirrors into positions, then searches for distances that keep
 * the reserved lines free. resolvePairConstraints places the mirrors and lengthens distances where
 * placements conflict. resolveOtherConstraints copies a state for each distance it tries to
 * lengthen, resolves the copy again and keeps it if its line came free; isSolvable makes the last
 * test. The dfs walks follow Mirror::constraints but cross only constraints on an allowed list.
 * After a distance is raised the positions must be worked out again, because they are stored and
 * not derived on reading.
 */
#include "puzzles/place/reflection_solver.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "puzzles/place/reflection_generator.h"
#include "room/srand.h"

using engine::Vector2Int;

namespace {

std::string solverVectorText(Vector2Int v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

bool solverAllows(const std::vector<reflection::Constraint*>& list, const reflection::Constraint* c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// from must be one of the two mirrors: anything else yields mirror1. A copied reserved line names
// neither mirror, so the walks have to test their allowed list before calling this.
reflection::Mirror* solverOtherMirror(const reflection::Constraint& c, const reflection::Mirror* from) { return from == c.mirror1 ? c.mirror2 : c.mirror1; }

bool solverRowDirection(reflection::Direction d) { return d == reflection::Direction::Right || d == reflection::Direction::Left; }

}  // namespace

namespace reflection {

// The constraint list stays empty, with room reserved, because the old pointers lead into the
// source state. State::CopyOf attaches the copied constraints afterwards.
std::unique_ptr<Mirror> Mirror::copyOf() const {
  auto copy = std::make_unique<Mirror>();
  copy->rotation = rotation;
  copy->usedPositive = usedPositive;
  copy->usedNegative = usedNegative;
  copy->hasPositionSet = hasPositionSet;
  copy->position = position;
  copy->constraints.reserve(constraints.size());
  return copy;
}

// Only the mirrors that the kind of constraint uses are mapped, and these must already be in the
// map. An empty line keeps all its mirror pointers null.
std::unique_ptr<Constraint> Constraint::copyOf(const MirrorMap& oldNewMap) const {
  auto copy = std::make_unique<Constraint>();
  copy->inLine = inLine;
  copy->reservedLine = reservedLine;
  copy->emptyLine = emptyLine;
  copy->horizontal = horizontal;
  copy->distance = distance;
  copy->direction = direction;
  copy->row = row;
  if (inLine) {
    copy->mirror1 = oldNewMap.at(mirror1);
    copy->mirror2 = oldNewMap.at(mirror2);
  } else if (reservedLine) {
    copy->reserveMirror = oldNewMap.at(reserveMirror);
  }
  return copy;
}

GemEndpoints GemEndpoints::copyOf(const MirrorMap& oldNewMap) const {
  return GemEndpoints{startDirection, oldNewMap.at(startMirror), endDirection, oldNewMap.at(endMirror)};
}

// The unique_ptr keeps the mirror at one address while both vectors grow, so raw pointers to it
// hold for as long as the state lives.
Mirror* State::addMirror(std::unique_ptr<Mirror> mirror) {
  mirrors.push_back(mirror.get());
  ownedMirrors.push_back(std::move(mirror));
  return mirrors.back();
}

// Takes ownership only: the caller still has to enter the constraint in inLineConstraints or
// otherConstraints and attach it to its mirrors.
Constraint* State::addConstraint(std::unique_ptr<Constraint> constraint) {
  ownedConstraints.push_back(std::move(constraint));
  return ownedConstraints.back().get();
}

// Only positions count, not distances, and the order of the mirrors matters. One mirror at (1, 2)
// gives ((23 + 1) * 19 + 2) * 17 = 7786. The sum is unsigned so that overflow wraps.
std::int32_t State::hash() const {
  std::uint32_t h = 23;
  for (const Mirror* m : mirrors) {
    h = ((h + static_cast<std::uint32_t>(m->position.x)) * 19u + static_cast<std::uint32_t>(m->position.y)) * 17u;
  }
  return static_cast<std::int32_t>(h);
}

// Mirrors are copied first, because endpoints and constraints look up their new mirrors in
// mirrorMap. Both constraint lists keep their order, so an index means the same constraint in the
// source and in the copy.
std::shared_ptr<State> State::CopyOf() const {
  auto copy = std::make_shared<State>();
  copy->mirrors.reserve(mirrors.size());
  copy->endpoints.reserve(endpoints.size());
  copy->inLineConstraints.reserve(inLineConstraints.size());
  copy->otherConstraints.reserve(otherConstraints.size());
  MirrorMap mirrorMap;
  for (const Mirror* m : mirrors) mirrorMap.insert_or_assign(m, copy->addMirror(m->copyOf()));
  for (const GemEndpoints& pair : endpoints) copy->endpoints.push_back(pair.copyOf(mirrorMap));
  for (const Constraint* c : inLineConstraints) {
    Constraint* made = copy->addConstraint(c->copyOf(mirrorMap));
    copy->inLineConstraints.push_back(made);
    made->mirror1->constraints.push_back(made);
    made->mirror2->constraints.push_back(made);
    copy->oldNewConstraintMap.insert_or_assign(c, made);
  }
  for (const Constraint* c : otherConstraints) {
    Constraint* made = copy->addConstraint(c->copyOf(mirrorMap));
    copy->otherConstraints.push_back(made);
    if (made->reservedLine) made->reserveMirror->constraints.push_back(made);
    copy->oldNewConstraintMap.insert_or_assign(c, made);
  }
  return copy;
}

}  // namespace reflection

// Depth-first search that records in pred the constraint over which a mirror was first reached.
// Following pred back from end gives the path; mirrors on dead branches stay in pred too. If start
// is end, nothing is recorded and the result is false.
bool ReflectionSolver::dfsPath(Mirror* start, Mirror* end, const std::vector<Constraint*>& allowedConstraints,
                               Stack& stack, Pred& pred) {
  stack.clear();
  pred.clear();
  stack.push_back({start, nullptr});
  while (!stack.empty()) {
    const reflection::ConstraintSolverStep q = stack.back();
    stack.pop_back();
    if (q.mirror == end) break;
    for (Constraint* c : q.mirror->constraints) {
      // A mirror lists its reserved lines next to its in-line constraints. The allowed list keeps
      // the walk on in-line ones, and the first test stops it from going straight back.
      if (c == q.constraint || !solverAllows(allowedConstraints, c)) continue;
      Mirror* o = solverOtherMirror(*c, q.mirror);
      if (pred.contains(o)) continue;
      pred[o] = c;
      stack.push_back({o, c});
    }
  }
  return pred.contains(end);
}

// Sums the path from end back to start, which gives the position of end relative to start. If A
// has B at distance 2 in its row and B has C at distance 1 in its column, A to C gives (2, 1) and
// C to A gives (-2, -1). Without a path the offset is (0, 0).
bool ReflectionSolver::dfsCountOffset(Mirror* start, Mirror* end, const std::vector<Constraint*>& allowedConstraints,
                                      Stack& stack, Pred& pred, Vector2Int& offset) {
  offset = Vector2Int(0, 0);
  if (!dfsPath(start, end, allowedConstraints, stack, pred)) return false;
  const Mirror* cur = end;
  while (pred.contains(cur)) {
    const Constraint* c = pred.at(cur);
    if (cur == c->mirror1) {
      offset -= c->offset();
      cur = c->mirror2;
    } else {
      offset += c->offset();
      cur = c->mirror1;
    }
  }
  return true;
}

// Adds the path's constraints in order from end to start, so the caller tries those nearest to end
// first.
bool ReflectionSolver::dfsFindRelaxableConstraints(Mirror* start, Mirror* end,
                                                   const std::vector<Constraint*>& allowedConstraints, Stack& stack,
                                                   Pred& pred, reflection::InsertionSet<Constraint*>& relaxable) {
  if (!dfsPath(start, end, allowedConstraints, stack, pred)) return false;
  const Mirror* cur = end;
  while (pred.contains(cur)) {
    Constraint* c = pred.at(cur);
    relaxable.insert(c);
    cur = solverOtherMirror(*c, cur);
  }
  return true;
}

// Moves every mirror that start reaches over the allowed constraints, start included, so the
// offsets inside that chain stay as they are.
void ReflectionSolver::dfsMoveMirrors(Mirror* start, Vector2Int delta, const std::vector<Constraint*>& allowedConstraints,
                                      Stack& stack) {
  stack.clear();
  stack.push_back({start, nullptr});
  std::vector<const Mirror*> visited;
  while (!stack.empty()) {
    const reflection::ConstraintSolverStep r = stack.back();
    stack.pop_back();
    // A mirror can be pushed more than once before it is taken; without this test it would be
    // shifted twice.
    if (std::find(visited.begin(), visited.end(), r.mirror) != visited.end()) continue;
    visited.push_back(r.mirror);
    r.mirror->position += delta;
    for (Constraint* c : r.mirror->constraints) {
      if (c == r.constraint || !solverAllows(allowedConstraints, c)) continue;
      stack.push_back({solverOtherMirror(*c, r.mirror), c});
    }
  }
}

// The comparisons along the line are strict, so the start mirror never blocks itself. Rows count
// downward, so Down looks for a larger y; a direction not named in the switch looks for a smaller
// one.
std::vector<reflection::Mirror*> ReflectionSolver::findOcculdingMirrors(const State& state, const Mirror* startMirror,
                                                            Direction direction) {
  std::vector<Mirror*> inWay;
  const Vector2Int s = startMirror->position;
  for (Mirror* o : state.mirrors) {
    const Vector2Int p = o->position;
    bool blocks = false;
    switch (direction) {
      case Direction::Right: blocks = p.x > s.x && p.y == s.y; break;
      case Direction::Left: blocks = p.x < s.x && p.y == s.y; break;
      case Direction::Down: blocks = p.y > s.y && p.x == s.x; break;
      default: blocks = p.y < s.y && p.x == s.x; break;
    }
    if (blocks) inWay.push_back(o);
  }
  return inWay;
}

// Clears the flags but not the positions: the first mirror of a chain keeps its cell and serves as
// the anchor from which the others are placed again.
bool ReflectionSolver::clearAndResolvePairConstraints(const std::vector<Constraint*>& pairConstraints, bool first) {
  for (Constraint* c : pairConstraints) {
    c->mirror1->hasPositionSet = false;
    c->mirror2->hasPositionSet = false;
  }
  return resolvePairConstraints(pairConstraints, first);
}

// Takes the constraints in order and places whichever mirror is still missing, or checks the
// offset when both are placed. With first false, overlaps are not looked for, and only the
// collision branch can return false. After a false return, positions and distances may be half
// changed, so the search drops that copy.
bool ReflectionSolver::resolvePairConstraints(const std::vector<Constraint*>& pairConstraints, bool first) {
  Stack stack;
  Pred pred;
  for (std::size_t i = 0; i < pairConstraints.size(); ++i) {
    Constraint* c = pairConstraints[i];
    Mirror* m1 = c->mirror1;
    Mirror* m2 = c->mirror2;
    const Vector2Int delta = c->offset();
    Mirror* newMirror = nullptr;
    bool collision = false;
    if (!m1->hasPositionSet && !m2->hasPositionSet) {
      // A chain starts from where its first mirror stands: the generator gives each chain a cell
      // of its own, so chains do not all begin on one cell.
      m2->position = m1->position + delta;
      m1->hasPositionSet = m2->hasPositionSet = true;
    } else if (m1->hasPositionSet && !m2->hasPositionSet) {
      m2->position = m1->position + delta;
      m2->hasPositionSet = true;
      newMirror = m2;
    } else if (!m1->hasPositionSet) {
      m1->position = m2->position - delta;
      m1->hasPositionSet = true;
      newMirror = m1;
    } else {
      collision = !(m1->position + delta == m2->position);
    }
    // The constraint at i is left out: otherwise the walk from m1 to m2 could cross it and simply
    // find the wanted offset.
    const std::vector<Constraint*> prefix(pairConstraints.begin(), pairConstraints.begin() + static_cast<long>(i));
    if (collision) {
      engine::log("Constraint dependancy collision");
      Vector2Int existing;
      if (dfsCountOffset(m1, m2, prefix, stack, pred, existing)) {
        const Vector2Int d = delta - existing;
        engine::log("desiredOffset: " + solverVectorText(delta));
        engine::log("existingOffset: " + solverVectorText(existing));
        engine::log("delta: " + solverVectorText(d));
        // The last link of the path into m2. It can stretch only along its own axis, so a link of
        // the other orientation ends the attempt.
        Constraint* l = pred.at(m2);
        if (l->horizontal != c->horizontal) return false;
        l->distance += std::abs(l->horizontal ? d.x : d.y);
        if (!clearAndResolvePairConstraints(prefix, true)) return false;
      } else {
        engine::log("Independant chains");
        // No path joins the two mirrors, so the whole chain of m2 can move. With m1 at (0, 0),
        // delta (2, 0) and m2 at (5, 1), it shifts by (-3, -1).
        dfsMoveMirrors(m2, (m1->position + delta) - m2->position, prefix, stack);
      }
      continue;
    }
    // Only a mirror placed next to an already placed one is tested. A pair that starts a chain is
    // not, and neither is anything during a retry with first false.
    if (!first || i == 0 || !newMirror) continue;
    Mirror* overlapping = nullptr;
    const auto overlaps = [newMirror](const Mirror* m) {
      return m != newMirror && m->hasPositionSet && m->position == newMirror->position;
    };
    for (const Constraint* cc : prefix) {
      if (overlaps(cc->mirror1)) {
        overlapping = cc->mirror1;
        break;
      }
      if (overlaps(cc->mirror2)) {
        overlapping = cc->mirror2;
        break;
      }
    }
    if (!overlapping) continue;
    bool resolved = false;
    // Each earlier constraint that touches the overlapped mirror is tried in turn, one cell
    // longer. The first one whose prefix resolves is kept; a failed one gets its cell back before
    // the next is tried.
    for (Constraint* named : prefix) {
      if (named->mirror1 != overlapping && named->mirror2 != overlapping) continue;
      ++named->distance;
      if (clearAndResolvePairConstraints(prefix, false)) {
        resolved = true;
        break;
      }
      --named->distance;
    }
    if (!resolved) return false;
  }
  return true;
}

// Stage i takes the states that passed stage i - 1 and tests reserved line i. No states at the
// start of a stage gives nullopt, but a last stage that finds none gives an empty list, so callers
// must test for both. The initial state is not changed, though it can itself be among the results
// when nothing blocks its lines.
std::optional<std::vector<std::shared_ptr<reflection::State>>> ReflectionSolver::resolveOtherConstraints(
    const std::shared_ptr<State>& initialState, int length) {
  ++resolverDepth;
  deepestResolverDepth = std::max(deepestResolverDepth, resolverDepth);
  engine::log("+++++" + std::to_string(resolverDepth));
  const auto leave = [this] {
    engine::log("-----" + std::to_string(resolverDepth));
    --resolverDepth;
  };
  std::unordered_set<std::int32_t> seen;  // membership only: the hashes found in this stage
  std::vector<std::shared_ptr<State>> stateStack{initialState};
  std::vector<std::shared_ptr<State>> found;
  Stack stack;
  Pred pred;
  std::vector<std::shared_ptr<State>> result;
  // Different lengthenings can lead to the same mirror cells; such states are kept once per stage.
  const auto keep = [&seen, &found](const std::shared_ptr<State>& s) {
    if (seen.insert(s->hash()).second) found.push_back(s);
  };
  for (int i = 0; i < length; ++i) {
    const auto stage = static_cast<std::size_t>(i);
    engine::log("#" + std::to_string(i) + " / " + std::to_string(length));
    if (stateStack.empty()) {
      leave();
      return std::nullopt;
    }
    // A state found in one stage is met again, unchanged, in the next: the hashes that drop a
    // state are those of the stage's own finds.
    found.clear();
    seen.clear();
    while (!stateStack.empty()) {
      engine::log("stateStack.Count: " + std::to_string(stateStack.size()));
      const std::shared_ptr<State> s = stateStack.back();
      stateStack.pop_back();
      Constraint* c = s->otherConstraints[stage];
      if (c->emptyLine) continue;
      const std::vector<Mirror*> inWay = findOcculdingMirrors(*s, c->reserveMirror, c->direction);
      engine::log("mirrorsInWay.Count: " + std::to_string(inWay.size()));
      if (inWay.empty()) {
        keep(s);
        continue;
      }
      // Only the nearest blocker decides which constraints are lengthened, but a copy is kept only
      // when its whole line is free.
      Mirror* closest = inWay.front();
      for (Mirror* m : inWay) {
        if (GenUtils::manhattanDist(m->position, c->reserveMirror->position) <
            GenUtils::manhattanDist(closest->position, c->reserveMirror->position)) {
          closest = m;
        }
      }
      reflection::InsertionSet<Constraint*> relaxable;
      if (!dfsFindRelaxableConstraints(c->reserveMirror, closest, s->inLineConstraints, stack, pred, relaxable)) {
        // The mirror in the way belongs to another chain: the stage ends here, and the states not
        // yet taken meet the next stage's line without this one's.
        engine::logError("Path doesn't exist");
        break;
      }
      if (relaxable.empty()) {
        engine::log("Unresolvable");
        continue;
      }
      for (Constraint* rc : relaxable.items()) {
        // Lengthening a constraint along the blocked line's own axis only slides the mirror in the
        // way along the line.
        if (rc == c || rc->horizontal == solverRowDirection(c->direction)) continue;
        engine::log("Trying to relax by " + std::to_string(1));
        // Each lengthening gets its own copy, so the alternatives do not add up and s stays as it
        // was for the next one. The map in t is keyed by the constraints of s, the state it was
        // copied from.
        const std::shared_ptr<State> t = s->CopyOf();
        ++statesCreated;
        Constraint* tc = t->oldNewConstraintMap.at(c);
        ++t->oldNewConstraintMap.at(rc)->distance;
        if (!clearAndResolvePairConstraints(t->inLineConstraints, true)) {
          engine::log("Unable to relax and maintain pair constraints");
          continue;
        }
        // The first line has no earlier lines that the moved mirrors could have blocked again, so
        // testing this one is enough.
        if (i == 0) {
          if (findOcculdingMirrors(*t, tc->reserveMirror, tc->direction).empty()) {
            engine::log("Relaxed successfully 1");
            keep(t);
          } else {
            engine::log("Still overlapping 1");
          }
          continue;
        }
        const auto sub = resolveOtherConstraints(t, i);
        if (!sub || sub->empty()) {
          engine::log("Unable to resolve previous reserved line constrains in a new state");
          continue;
        }
        for (const std::shared_ptr<State>& u : *sub) {
          // Every copy keeps the order of the reserved lines: the counterpart is at the same index.
          const Constraint* uc = u->otherConstraints[stage];
          // Solving the earlier lines may have moved mirrors back into this one, so it is tested
          // once more.
          if (findOcculdingMirrors(*u, uc->reserveMirror, uc->direction).empty()) {
            engine::log("Relaxed successfully 2");
            keep(u);
          } else {
            engine::log("Still overlapping 2");
          }
        }
      }
    }
    for (const std::shared_ptr<State>& s : found) (i < length - 1 ? stateStack : result).push_back(s);
  }
  leave();
  return result;
}

// Changes the state: the shift stays in place even when a line test then fails. A state too large
// for the grid is left where it was.
bool ReflectionSolver::isSolvable(State& state) {
  Vector2Int lo(10000, 10000);
  Vector2Int hi(-10000, -10000);
  for (const Mirror* m : state.mirrors) {
    lo = Vector2Int(std::min(lo.x, m->position.x), std::min(lo.y, m->position.y));
    hi = Vector2Int(std::max(hi.x, m->position.x), std::max(hi.y, m->position.y));
  }
  // The difference is one less than the number of cells spanned: on a grid of 4, columns -1 to 2
  // differ by 3 and fit, while a difference of 4 needs five columns.
  if (hi.x - lo.x >= ReflectionBoard::GRID || hi.y - lo.y >= ReflectionBoard::GRID) {
    engine::log("Solution is bigger than grid!");
    return false;
  }
  // Brings the smallest column and row to 0. All mirrors move alike, so what blocks what does not
  // change.
  for (Mirror* m : state.mirrors) m->position -= lo;
  for (const reflection::GemEndpoints& pair : state.endpoints) {
    // endDirection leads away from the end mirror and is used as it is; startDirection leads
    // towards the start mirror and has to be reversed.
    if (!findOcculdingMirrors(state, pair.endMirror, pair.endDirection).empty()) return false;
    // The start line toward the start gem, which a stage ended by a missing path leaves untested.
    if (!findOcculdingMirrors(state, pair.startMirror, ReflectionGenerator::oppositeDirection(pair.startDirection))
             .empty()) {
      return false;
    }
  }
  return true;
}
