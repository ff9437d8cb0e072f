// The domino tiling of the connect-the-colours generator: the maximum flow on tiny networks, and
// the exact draws an attempt makes up to and through its flow step.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "puzzles/grid/color_conn_board.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"

using Arrow = ColorConnBoard::Arrow;
using Cell = ColorConnBoard::Cell;
using Node = ColorConnBoard::Node;
using testing_support::Draw;
using testing_support::ScriptedRandomRange;

namespace {

// A bipartite network: the source feeds every left node, every right node feeds the sink.
struct Network {
  ColorConnBoard board;
  Node* source = nullptr;
  Node* sink = nullptr;
  std::vector<Node*> left;
  std::vector<Node*> right;

  Network(int lefts, int rights, const std::vector<std::pair<int, int>>& edges) {
    board.clearNetwork();
    for (int i = 0; i < lefts; ++i) left.push_back(board.newNode({0, i}));
    for (int i = 0; i < rights; ++i) right.push_back(board.newNode({1, i}));
    source = board.newNode(ColorConnBoard::kSourcePosition);
    sink = board.newNode(ColorConnBoard::kSinkPosition);
    for (Node* node : left) board.newArrow(source, node);
    for (auto [from, to] : edges) board.newArrow(left[from], right[to]);
    for (Node* node : right) board.newArrow(node, sink);
  }
};

std::vector<std::pair<int, int>> pairs(const ColorConnBoard::FlowPaths& paths) {
  std::vector<std::pair<int, int>> found;
  for (const Arrow* arrow : paths)
    found.emplace_back(arrow->from->gridPosition.y, arrow->to->gridPosition.y);
  return found;
}

}  // namespace

TEST(ColorConnFlow, ArrowsComeWithAReverseTwinInNoList) {
  ColorConnBoard board;
  Node* a = board.newNode({0, 0});
  Node* b = board.newNode({0, 1});
  Arrow* arrow = board.newArrow(a, b);
  EXPECT_EQ(arrow->capacity, 1);
  EXPECT_FALSE(arrow->isRev);
  ASSERT_NE(arrow->rev, nullptr);
  EXPECT_TRUE(arrow->rev->isRev);
  EXPECT_EQ(arrow->rev->rev, arrow);
  EXPECT_EQ(arrow->rev->capacity, 0);
  EXPECT_EQ(arrow->rev->from, b);
  EXPECT_EQ(arrow->rev->to, a);
  EXPECT_EQ(a->outArrows, std::vector<Arrow*>{arrow});
  EXPECT_EQ(b->inArrows, std::vector<Arrow*>{arrow});
  EXPECT_TRUE(a->inArrows.empty());
  EXPECT_TRUE(b->outArrows.empty());
}

TEST(ColorConnFlow, FlowIsTheMatchingInTheOrderOfTheSourceArrows) {
  struct Case {
    const char* name;
    int lefts;
    int rights;
    std::vector<std::pair<int, int>> edges;
    int desired;
    bool found;
    std::vector<std::pair<int, int>> matched;
  };
  const Case cases[] = {
      {"disjoint", 2, 2, {{0, 0}, {1, 1}}, 2, true, {{0, 0}, {1, 1}}},
      // The second path turns back over the first: 1 takes 0, 0 moves on to 1.
      {"through a reverse arrow", 2, 2, {{0, 0}, {0, 1}, {1, 0}}, 2, true, {{0, 1}, {1, 0}}},
      {"contested right node", 3, 2, {{0, 0}, {0, 1}, {1, 0}, {2, 0}}, 2, true, {{0, 1}, {1, 0}}},
      {"a short flow fails", 3, 2, {{0, 0}, {0, 1}, {1, 0}, {2, 0}}, 3, false, {}},
      {"more than the flow fails too", 2, 2, {{0, 0}, {1, 1}}, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Network network(c.lefts, c.rights, c.edges);
    ColorConnBoard::FlowPaths paths;
    ASSERT_EQ(network.board.edmondsKarp(network.source, network.sink, c.desired, paths), c.found);
    if (c.found) {
      EXPECT_EQ(pairs(paths), c.matched);
    }
  }
}

TEST(ColorConnFlow, PathsFollowTheShuffledSourceArrows) {
  Network network(3, 3, {{0, 0}, {1, 1}, {2, 2}});
  std::vector<Arrow*>& out = network.source->outArrows;
  std::swap(out[0], out[2]);  // 2, 1, 0
  ColorConnBoard::FlowPaths paths;
  ASSERT_TRUE(network.board.edmondsKarp(network.source, network.sink, 3, paths));
  EXPECT_EQ(pairs(paths), (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}, {0, 0}}));
}

namespace {

// Scripted answers first (each checked for its range), then a seeded stream; every draw logged.
class ScriptThenSeeded {
 public:
  explicit ScriptThenSeeded(int seed) : seeded_(seed) {}
  void expect(int min, int max, int result) { script_.push_back({min, max, result}); }
  // A shuffle of `count` elements that leaves them where they are, but for the swaps given.
  void keepOrder(int count, std::initializer_list<std::pair<int, int>> swaps = {}) {
    for (int i = 0; i < count; ++i) {
      int j = i;
      for (auto [at, with] : swaps) {
        if (at == i) j = with;
      }
      expect(0, i + 1, j);
    }
  }
  RandomRange binding() {
    return [this](int min, int max) {
      if (script_.empty()) return seeded_(min, max);
      const Draw next = script_.front();
      script_.pop_front();
      EXPECT_TRUE(next.min == min && next.max == max)
          << "draw " << seeded_.draws().size() << " asked (" << min << ", " << max << ")";
      log_.push_back({min, max, next.result});
      return next.result;
    };
  }
  std::size_t scripted() const { return log_.size(); }
  const std::vector<Draw>& afterScript() const { return seeded_.draws(); }
  bool scriptUsed() const { return script_.empty(); }

 private:
  std::deque<Draw> script_;
  std::vector<Draw> log_;
  testing_support::RecordingRandomRange seeded_;
};

std::vector<std::pair<int, int>> bounds(const std::vector<Draw>& draws, std::size_t from,
                                        std::size_t count) {
  std::vector<std::pair<int, int>> found;
  for (std::size_t i = from; i < from + count && i < draws.size(); ++i) {
    found.emplace_back(draws[i].min, draws[i].max);
  }
  return found;
}

std::vector<std::pair<int, int>> shuffleBounds(int count) {
  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < count; ++i) expected.emplace_back(0, i + 1);
  return expected;
}

}  // namespace

TEST(ColorConnAttemptDraws, PrefixIsCellsThenDirectionsThenTheHoleCountOnEvenBoards) {
  for (int size : {5, 6, 7}) {
    SCOPED_TRACE(size);
    testing_support::RecordingRandomRange rr(17);
    ColorConnBoard board;
    board.width = board.height = size;
    board.difficulty = 2;
    board.levelGeneration(rr.binding(), 4);
    std::vector<std::pair<int, int>> expected = shuffleBounds(size * size);
    for (auto bound : shuffleBounds(4)) expected.push_back(bound);
    if (size % 2 == 0) expected.emplace_back(0, 3);
    EXPECT_EQ(bounds(rr.draws(), 0, expected.size()), expected);
    // Next come the source arrows' shuffle: one draw each, starting again at (0, 1).
    EXPECT_EQ(bounds(rr.draws(), expected.size(), 1), shuffleBounds(1));
  }
}

TEST(ColorConnAttemptDraws, AHoleOnAnOddCellOfAnOddBoardFailsAfterFortyDraws) {
  ScriptedRandomRange rr;
  // The cells in order, but the last two swapped: the hole is (4,3), x + y odd.
  for (int i = 0; i < 25; ++i) rr.expect(0, i + 1, i == 24 ? 23 : i);
  for (int i = 0; i < 4; ++i) rr.expect(0, i + 1, i);
  for (int i = 0; i < 11; ++i) rr.expect(0, i + 1, i);  // the 11 odd cells left
  ColorConnBoard board;
  board.width = board.height = 5;
  EXPECT_EQ(board.levelGeneration(rr.binding(), 3), std::nullopt);
  EXPECT_EQ(rr.drawn(), 40u);
}

TEST(ColorConnAttemptDraws, TwoHolesOfOneParityFailAtTheFlow) {
  ScriptedRandomRange rr;
  // Cells in order: the holes are (5,5) and, past the three cells within distance 3 of it,
  // (5,1); both x + y even, so all 18 odd cells keep their source arrows.
  for (int i = 0; i < 36; ++i) rr.expect(0, i + 1, i);
  for (int i = 0; i < 4; ++i) rr.expect(0, i + 1, i);
  rr.expect(0, 3, 2);
  for (int i = 0; i < 18; ++i) rr.expect(0, i + 1, i);
  ColorConnBoard board;
  board.width = board.height = 6;
  EXPECT_EQ(board.levelGeneration(rr.binding(), 4), std::nullopt);
  EXPECT_EQ(rr.drawn(), 59u);
}

TEST(ColorConnAttemptDraws, HolesOfBothParitiesJoinDominoesAndEveryEndCellDraws) {
  struct Case {
    int size;
    int colors;
    std::function<void(ScriptThenSeeded&)> holes;
    int sourceArrows;
  };
  const Case cases[] = {
      // 6 x 6: (5,5) and then (5,0) (swapped in before (5,1)): one even, one odd.
      {6, 4,
       [](ScriptThenSeeded& rr) {
         rr.keepOrder(36, {{31, 30}});
         rr.keepOrder(4);
         rr.expect(0, 3, 1);
       },
       17},
      // 5 x 5: the hole is the last cell, (4,4), x + y even.
      {5, 3,
       [](ScriptThenSeeded& rr) {
         rr.keepOrder(25);
         rr.keepOrder(4);
       },
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ScriptThenSeeded rr(5);
    c.holes(rr);
    ColorConnBoard board;
    board.width = board.height = c.size;
    board.difficulty = 2;
    board.levelGeneration(rr.binding(), c.colors);
    ASSERT_TRUE(rr.scriptUsed());
    const int holes = c.size % 2 == 0 ? 2 : 1;
    // The source arrows, then four directions per hole, then one draw per cell that is not a
    // tromino's middle, whether it makes a connection or not; then the first snake's x and y.
    std::vector<std::pair<int, int>> expected = shuffleBounds(c.sourceArrows);
    for (int hole = 0; hole < holes; ++hole) {
      for (auto bound : shuffleBounds(4)) expected.push_back(bound);
    }
    for (int cell = 0; cell < c.size * c.size - holes; ++cell) expected.emplace_back(0, 2);
    expected.emplace_back(0, c.size);
    expected.emplace_back(0, c.size);
    EXPECT_EQ(bounds(rr.afterScript(), 0, expected.size()), expected);
  }
}
