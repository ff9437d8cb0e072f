// The laser level solver on hand-built chains: the walks, the pair resolution with its
// collisions and overlaps, deep copies and the hash, the final check, and the reserved-line
// search relaxing a blocked line or giving up on one blocked by another chain.
#include "puzzles/place/reflection_solver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"

// Its own namespace: the names below stay apart from other tests compiled with it.
namespace reflection_solver_test {

using engine::Vector2Int;
using reflection::Constraint;
using reflection::Direction;
using reflection::Mirror;
using reflection::State;

namespace {

// A state built by hand: mirrors, in-line constraints attached as the generator attaches them
// (to mirror2's side first when it is the newer mirror), and reserved lines.
struct Chains {
  std::shared_ptr<State> state = std::make_shared<State>();

  Mirror* mirror(Vector2Int at = {}) {
    Mirror* m = state->addMirror(std::make_unique<Mirror>());
    m->position = at;
    return m;
  }
  Constraint* inLine(Mirror* m1, Mirror* m2, bool horizontal, int distance = 1) {
    Constraint* c = state->addConstraint(std::make_unique<Constraint>());
    c->inLine = true;
    c->mirror1 = m1;
    c->mirror2 = m2;
    c->horizontal = horizontal;
    c->distance = distance;
    m1->constraints.push_back(c);
    m2->constraints.push_back(c);
    state->inLineConstraints.push_back(c);
    return c;
  }
  Constraint* reserved(Mirror* m, Direction d) {
    Constraint* c = state->addConstraint(std::make_unique<Constraint>());
    c->reservedLine = true;
    c->distance = 1;
    c->reserveMirror = m;
    c->direction = d;
    m->constraints.push_back(c);
    state->otherConstraints.push_back(c);
    return c;
  }
};

std::vector<std::string> messages(const testing_support::LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& entry : log.entries()) lines.push_back(entry.message);
  return lines;
}

}  // namespace

// Two chains: a0 -(1, 0)-> a1 -(0, 2)-> a2, and b0 -(0, 1)-> b1.
TEST(ReflectionSolver, WalksFollowOneChainOnly) {
  Chains ch;
  Mirror* a0 = ch.mirror({0, 0});
  Mirror* a1 = ch.mirror({1, 0});
  Mirror* a2 = ch.mirror({1, 2});
  Mirror* b0 = ch.mirror({5, 5});
  Mirror* b1 = ch.mirror({5, 6});
  Constraint* c01 = ch.inLine(a0, a1, true);
  Constraint* c12 = ch.inLine(a1, a2, false, 2);
  ch.inLine(b0, b1, false);
  const std::vector<Constraint*>& all = ch.state->inLineConstraints;
  ReflectionSolver::Stack stack;
  ReflectionSolver::Pred pred;

  EXPECT_TRUE(ReflectionSolver::dfsPath(a0, a2, all, stack, pred));
  EXPECT_FALSE(ReflectionSolver::dfsPath(a0, b1, all, stack, pred)) << "another chain";
  EXPECT_FALSE(ReflectionSolver::dfsPath(a0, a0, all, stack, pred)) << "a walk to itself";
  EXPECT_FALSE(ReflectionSolver::dfsPath(a0, a2, {c01}, stack, pred)) << "over allowed constraints only";

  Vector2Int offset;
  ASSERT_TRUE(ReflectionSolver::dfsCountOffset(a0, a2, all, stack, pred, offset));
  EXPECT_EQ(offset, Vector2Int(1, 2));
  ASSERT_TRUE(ReflectionSolver::dfsCountOffset(a2, a0, all, stack, pred, offset));
  EXPECT_EQ(offset, Vector2Int(-1, -2));
  EXPECT_FALSE(ReflectionSolver::dfsCountOffset(a0, b0, all, stack, pred, offset));
  EXPECT_EQ(offset, Vector2Int(0, 0));

  reflection::InsertionSet<Constraint*> relaxable;
  ASSERT_TRUE(ReflectionSolver::dfsFindRelaxableConstraints(a0, a2, all, stack, pred, relaxable));
  EXPECT_EQ(relaxable.items(), (std::vector<Constraint*>{c12, c01})) << "from the end's side";

  ReflectionSolver::dfsMoveMirrors(a1, {3, -1}, all, stack);
  EXPECT_EQ(a0->position, Vector2Int(3, -1));
  EXPECT_EQ(a1->position, Vector2Int(4, -1));
  EXPECT_EQ(a2->position, Vector2Int(4, 1));
  EXPECT_EQ(b0->position, Vector2Int(5, 5)) << "the other chain stays";
}

TEST(ReflectionSolver, MirrorsInTheWayLieStrictlyBeyondOnTheLine) {
  Chains ch;
  Mirror* s = ch.mirror({1, 1});
  Mirror* right = ch.mirror({3, 1});
  ch.mirror({1, 1});  // on the same cell: never in the way
  Mirror* up = ch.mirror({1, 0});
  Mirror* below = ch.mirror({1, 4});
  ch.mirror({2, 2});
  const State& state = *ch.state;
  EXPECT_EQ(ReflectionSolver::findOcculdingMirrors(state, s, Direction::Right), std::vector<Mirror*>{right});
  EXPECT_EQ(ReflectionSolver::findOcculdingMirrors(state, s, Direction::Left), std::vector<Mirror*>{});
  EXPECT_EQ(ReflectionSolver::findOcculdingMirrors(state, s, Direction::Up), std::vector<Mirror*>{up});
  EXPECT_EQ(ReflectionSolver::findOcculdingMirrors(state, s, Direction::Down), std::vector<Mirror*>{below});
  EXPECT_EQ(ReflectionSolver::findOcculdingMirrors(state, s, Direction::None), std::vector<Mirror*>{up});
}

// A constraint whose mirrors are both placed elsewhere than it says: lengthened along the path's
// last constraint when it runs on the same axis, refused on another axis.
TEST(ReflectionSolver, ACollisionLengthensThePathsConstraintOnItsAxisOnly) {
  {
    Chains ch;
    Mirror* a = ch.mirror();
    Mirror* b = ch.mirror();
    Mirror* c = ch.mirror();
    ch.inLine(a, b, true);
    Constraint* bc = ch.inLine(b, c, true);
    ch.inLine(a, c, true, 3);
    testing_support::LogCapture log;
    EXPECT_TRUE(ReflectionSolver::resolvePairConstraints(ch.state->inLineConstraints, true));
    EXPECT_EQ(bc->distance, 2);
    EXPECT_EQ(c->position, Vector2Int(3, 0));
    EXPECT_EQ(messages(log), (std::vector<std::string>{"Constraint dependancy collision", "desiredOffset: (3, 0)",
                                                       "existingOffset: (2, 0)", "delta: (1, 0)"}));
  }
  {
    Chains ch;
    Mirror* a = ch.mirror();
    Mirror* b = ch.mirror();
    Mirror* c = ch.mirror();
    ch.inLine(a, b, true);
    ch.inLine(b, c, false);
    ch.inLine(a, c, true);
    EXPECT_FALSE(ReflectionSolver::resolvePairConstraints(ch.state->inLineConstraints, true));
  }
}

// Mirrors placed on different chains' constraints without a link between them: the second
// chain's mirror moved onto the constraint's offset with its group.
TEST(ReflectionSolver, ACollisionBetweenIndependentChainsMovesTheGroup) {
  Chains ch;
  Mirror* a = ch.mirror();
  Mirror* b = ch.mirror();
  Mirror* c = ch.mirror();
  Mirror* d = ch.mirror();
  ch.inLine(a, b, true);
  ch.inLine(c, d, false);
  ch.inLine(b, c, true, 2);
  testing_support::LogCapture log;
  EXPECT_TRUE(ReflectionSolver::resolvePairConstraints(ch.state->inLineConstraints, false));
  EXPECT_EQ(c->position, Vector2Int(3, 0));
  EXPECT_EQ(d->position, Vector2Int(3, 1));
  EXPECT_EQ(messages(log), (std::vector<std::string>{"Constraint dependancy collision", "Independant chains"}));
}

// A new mirror landing on a placed one: with `first` the earlier mirror's constraints are
// lengthened one at a time until the constraints before resolve (the new mirror keeps its cell);
// without it the overlap stands.
TEST(ReflectionSolver, AnOverlapLengthensTheEarlierMirrorsConstraintsOnlyOnAFirstPass) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first" : "not first");
    Chains ch;
    Mirror* a = ch.mirror();
    Mirror* b = ch.mirror();
    Mirror* n = ch.mirror();
    Constraint* ab = ch.inLine(a, b, true);
    ch.inLine(n, b, true);  // n = b - (1, 0): a's cell
    EXPECT_TRUE(ReflectionSolver::resolvePairConstraints(ch.state->inLineConstraints, first));
    EXPECT_EQ(ab->distance, first ? 2 : 1);
    EXPECT_EQ(a->position, Vector2Int(0, 0));
    EXPECT_EQ(b->position, Vector2Int(first ? 2 : 1, 0));
    EXPECT_EQ(n->position, Vector2Int(0, 0));
  }
}

// A chain is placed from the cell its first mirror stands on, and from there again once its marks
// are cleared: chains started on cells of their own keep them.
TEST(ReflectionSolver, AChainIsPlacedFromWhereItsFirstMirrorStands) {
  Chains ch;
  Mirror* a = ch.mirror({2, 2});
  Mirror* b = ch.mirror({2, 2});
  Mirror* c = ch.mirror({2, 2});
  ch.inLine(a, b, true);
  Constraint* cb = ch.inLine(c, b, false);  // c above b
  ASSERT_TRUE(ReflectionSolver::resolvePairConstraints(ch.state->inLineConstraints, true));
  EXPECT_EQ(a->position, Vector2Int(2, 2));
  EXPECT_EQ(b->position, Vector2Int(3, 2));
  EXPECT_EQ(c->position, Vector2Int(3, 1));
  cb->distance = 2;
  ASSERT_TRUE(ReflectionSolver::clearAndResolvePairConstraints(ch.state->inLineConstraints, true));
  EXPECT_EQ(a->position, Vector2Int(2, 2));
  EXPECT_EQ(c->position, Vector2Int(3, 0));
}

// A copy owns new mirrors and constraints, attached in the copy's order (in-line to mirror1 then
// mirror2, then the reserved lines), with every constraint mapped; changing it leaves the source.
TEST(ReflectionSolver, ACopyIsDeep) {
  Chains ch;
  Mirror* a = ch.mirror({0, 0});
  Mirror* b = ch.mirror({1, 0});
  Constraint* res = ch.reserved(a, Direction::Left);
  Constraint* ab = ch.inLine(a, b, true);
  ch.reserved(b, Direction::Down);
  ch.state->endpoints.push_back({Direction::Right, a, Direction::Down, b});
  a->rotation = reflection::MirrorRotation::Negative;
  a->usedPositive = true;

  const std::shared_ptr<State> copy = ch.state->CopyOf();
  ASSERT_EQ(copy->mirrors.size(), 2u);
  Mirror* ca = copy->mirrors[0];
  EXPECT_NE(ca, a);
  EXPECT_EQ(ca->rotation, reflection::MirrorRotation::Negative);
  EXPECT_TRUE(ca->usedPositive);
  EXPECT_EQ(copy->endpoints[0].startMirror, ca);
  EXPECT_EQ(copy->endpoints[0].endMirror, copy->mirrors[1]);
  EXPECT_EQ(copy->oldNewConstraintMap.size(), 3u);
  Constraint* cab = copy->oldNewConstraintMap.at(ab);
  EXPECT_EQ(cab->mirror1, ca);
  EXPECT_EQ(ca->constraints, (std::vector<Constraint*>{cab, copy->oldNewConstraintMap.at(res)}));

  ca->position = {7, 7};
  ++cab->distance;
  EXPECT_EQ(a->position, Vector2Int(0, 0));
  EXPECT_EQ(ab->distance, 1);
  EXPECT_EQ(a->constraints.size(), 2u);
}

TEST(ReflectionSolver, TheHashWrapsIn32Bits) {
  Chains ch;
  ch.mirror({2000000000, -7});
  ch.mirror({123456789, 2147483647});
  std::uint64_t h = 23;
  for (const Mirror* m : ch.state->mirrors) {
    h = (((h + static_cast<std::uint64_t>(static_cast<std::int64_t>(m->position.x))) * 19 +
          static_cast<std::uint64_t>(static_cast<std::int64_t>(m->position.y))) *
         17) &
        0xFFFFFFFFull;
  }
  EXPECT_EQ(ch.state->hash(), static_cast<std::int32_t>(static_cast<std::uint32_t>(h)));
  Chains empty;
  EXPECT_EQ(empty.state->hash(), 23);
}

// The final check: a span of three cells fits and is shifted onto the grid, four do not; a mirror
// beyond a pair's last mirror on its end line, or beyond its first one on its start line toward
// the start gem, fails it.
TEST(ReflectionSolver, TheFinalCheckFitsTheGridAndTestsBothLines) {
  {
    Chains ch;
    Mirror* a = ch.mirror({-1, 5});
    Mirror* b = ch.mirror({2, 8});
    ch.state->endpoints.push_back({Direction::Down, a, Direction::Down, b});
    EXPECT_TRUE(ReflectionSolver::isSolvable(*ch.state));
    EXPECT_EQ(a->position, Vector2Int(0, 0));
    EXPECT_EQ(b->position, Vector2Int(3, 3));
  }
  {
    Chains ch;
    ch.mirror({-1, 5});
    ch.mirror({3, 5});
    testing_support::LogCapture log;
    EXPECT_FALSE(ReflectionSolver::isSolvable(*ch.state));
    EXPECT_EQ(messages(log), std::vector<std::string>{"Solution is bigger than grid!"});
  }
  struct Case {
    std::string name;
    Vector2Int other;
    bool passes;
  };
  // Pair: the beam enters going right onto a at (1, 1), leaves b at (1, 2) going down.
  for (const Case& c : std::vector<Case>{{"free", {3, 3}, true},
                                         {"on the end line", {1, 3}, false},
                                         {"on the start line toward the gem", {0, 1}, false},
                                         {"beyond the first mirror, away from the gem", {2, 1}, true}}) {
    SCOPED_TRACE(c.name);
    Chains ch;
    Mirror* a = ch.mirror({1, 1});
    Mirror* b = ch.mirror({1, 2});
    ch.mirror(c.other);
    ch.mirror({0, 0});
    ch.state->endpoints.push_back({Direction::Right, a, Direction::Down, b});
    EXPECT_EQ(ReflectionSolver::isSolvable(*ch.state), c.passes);
  }
}

TEST(ReflectionSolver, ASearchOfNoStagesWritesItsEntryAndExit) {
  Chains ch;
  ch.reserved(ch.mirror(), Direction::Up);
  ReflectionSolver solver;
  testing_support::LogCapture log;
  const auto states = solver.resolveOtherConstraints(ch.state, 0);
  ASSERT_TRUE(states.has_value());
  EXPECT_TRUE(states->empty());
  EXPECT_EQ(messages(log), (std::vector<std::string>{"+++++1", "-----1"}));
  EXPECT_EQ(solver.resolverDepth, 0);
}

// m0 -(0, 1)-> m1 -(1, 0)-> m2, and m3 one cell above m2: m3 stands on m0's line to the right.
// The row is relaxed on the chain's vertical constraints only (from the end's side), each giving
// a state with the line free; the horizontal one would only slide m3 along the row.
TEST(ReflectionSolver, ALineBlockedInsideItsChainIsRelaxedAcrossItsAxis) {
  Chains ch;
  Mirror* m0 = ch.mirror();
  Mirror* m1 = ch.mirror();
  Mirror* m2 = ch.mirror();
  Mirror* m3 = ch.mirror();
  ch.inLine(m0, m1, false);
  ch.inLine(m1, m2, true);
  ch.inLine(m3, m2, false);
  ch.reserved(m0, Direction::Right);
  ASSERT_TRUE(ReflectionSolver::resolvePairConstraints(ch.state->inLineConstraints, true));
  ASSERT_EQ(m3->position, Vector2Int(1, 0));

  ReflectionSolver solver;
  testing_support::LogCapture log;
  const auto states = solver.resolveOtherConstraints(ch.state, 1);
  ASSERT_TRUE(states.has_value());
  ASSERT_EQ(states->size(), 2u);
  EXPECT_EQ((*states)[0]->mirrors[3]->position, Vector2Int(1, -1)) << "m3 -(0, 2)-> m2";
  EXPECT_EQ((*states)[1]->mirrors[1]->position, Vector2Int(0, 2)) << "m0 -(0, 2)-> m1";
  EXPECT_EQ(m3->position, Vector2Int(1, 0)) << "the copies were relaxed, not the state";
  EXPECT_EQ(messages(log), (std::vector<std::string>{"+++++1", "#0 / 1", "stateStack.Count: 1", "mirrorsInWay.Count: 1",
                                                     "Trying to relax by 1", "Relaxed successfully 1",
                                                     "Trying to relax by 1", "Relaxed successfully 1", "-----1"}));
}

// A line blocked by a mirror of another chain: the error, and the stage ends with the state
// dropped, so the next stage starts with none.
TEST(ReflectionSolver, ALineBlockedByAnotherChainEndsTheStage) {
  Chains ch;
  Mirror* a = ch.mirror({0, 0});
  Mirror* b = ch.mirror({0, 3});
  ch.reserved(a, Direction::Down);
  ch.reserved(b, Direction::Up);
  ReflectionSolver solver;
  testing_support::LogCapture log;
  EXPECT_FALSE(solver.resolveOtherConstraints(ch.state, 2).has_value());
  EXPECT_EQ(messages(log), (std::vector<std::string>{"+++++1", "#0 / 2", "stateStack.Count: 1", "mirrorsInWay.Count: 1",
                                                     "Path doesn't exist", "#1 / 2", "-----1"}));
  EXPECT_TRUE(log.contains("Path doesn't exist", engine::LogLevel::Error));
}

// A state no line blocks is carried through every stage (met again, unchanged, in each).
TEST(ReflectionSolver, AStateNoLineBlocksPassesEveryStage) {
  Chains ch;
  Mirror* a = ch.mirror({0, 0});
  Mirror* b = ch.mirror({2, 2});
  ch.reserved(a, Direction::Up);
  ch.reserved(b, Direction::Right);
  ch.reserved(a, Direction::Left);
  ReflectionSolver solver;
  const auto states = solver.resolveOtherConstraints(ch.state, 3);
  ASSERT_TRUE(states.has_value());
  EXPECT_EQ(*states, std::vector<std::shared_ptr<State>>{ch.state});
}

}  // namespace reflection_solver_test
