#pragma once
// An exact-cover solver: Knuth's Algorithm X with dancing links. Given rows that each cover some
// columns, it finds every set of rows that covers each column exactly once. It always goes on
// with the column that has the fewest rows left (the first such column on ties) and tries that
// column's rows in the order they were given, so the covers come in one fixed order.
//
// The search is resumable: next() hands out one cover and stops there, and the following call
// goes on from the same place. Its state is an explicit stack rather than recursion, and all of
// it (links, stack, the cover handed out) lives in flat arrays sized when the solver is built,
// so a search allocates nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class ExactCover {
 public:
  // Each row lists the columns it covers, in ascending order, each below `columnCount`; a row
  // may cover nothing (it is then in no cover). Throws std::invalid_argument otherwise.
  ExactCover(int columnCount, const std::vector<std::vector<int>>& rows);

  // From a matrix of rows x columns in which a non-zero entry means that the row covers the
  // column. A shorter row has zeros in the columns it lacks.
  static ExactCover fromMatrix(const std::vector<std::vector<int>>& matrix);

  // The next cover as its row indices in ascending order, valid until the following call; none
  // once every cover has been handed out. A problem without columns has one cover, the empty one.
  std::optional<std::span<const int>> next();

  // Rows tried so far: each row taken into a partial cover counts once.
  std::uint64_t searchNodes() const { return searchNodes_; }
  // Row nodes unlinked from their columns so far, one per node a column's cover takes out (the
  // column header's own unlink is not counted).
  std::uint64_t linkUpdates() const { return linkUpdates_; }

 private:
  // A node of the link grid. Nodes 1 to columnCount are the column headers, whose `top` is the
  // number of rows left in the column; the row nodes follow, row by row, each with its column as
  // `top` and, in `ring`, where the other nodes of its row begin in ring_.
  struct Node {
    int top;
    int up;
    int down;
    int ring;
  };
  // The column headers' horizontal list; entry 0 is the root, whose list holds the columns still
  // to cover.
  struct Header {
    int left;
    int right;
  };

  std::uint64_t cover(int column);
  void uncover(int column);
  int chooseColumn() const;
  std::span<const int> currentCover();

  std::vector<Node> nodes_;
  std::vector<Header> headers_;
  // Each row's nodes twice over, so that the others of a node, from its right neighbour round to
  // its left one, lie in one run that ends where the node itself comes again: a row is walked in a
  // fixed number of steps, with no end of row to test for.
  std::vector<int> ring_;
  std::vector<int> ringBack_;  // per node: where the run of its others, read backwards, begins
  std::vector<int> rowOfNode_;
  std::vector<int> chosen_;  // per level: the node of the row tried there
  std::vector<int> cover_;   // the cover handed out last, ascending
  int level_ = 0;
  enum class State { Fresh, Resume, Done } state_ = State::Fresh;
  std::uint64_t searchNodes_ = 0;
  std::uint64_t linkUpdates_ = 0;
};
