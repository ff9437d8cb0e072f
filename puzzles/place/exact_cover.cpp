#include "puzzles/place/exact_cover.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <stdexcept>

ExactCover::ExactCover(int columnCount, const std::vector<std::vector<int>>& rows) {
  if (columnCount < 0) throw std::invalid_argument("exact cover: a negative column count");
  std::size_t rowNodes = 0;  // the nodes of all rows
  for (const std::vector<int>& row : rows) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (row[k] < 0 || row[k] >= columnCount || (k > 0 && row[k] <= row[k - 1])) {
        throw std::invalid_argument("exact cover: a row's columns must ascend and lie below the column count");
      }
    }
    rowNodes += row.size();
  }
  const std::size_t nodeCount = static_cast<std::size_t>(columnCount) + 1 + rowNodes;
  if (nodeCount > static_cast<std::size_t>(INT_MAX) || 2 * rowNodes > static_cast<std::size_t>(INT_MAX)) {
    throw std::length_error("exact cover: too many nodes");
  }

  nodes_.reserve(nodeCount);
  ring_.reserve(2 * rowNodes);
  headers_.resize(static_cast<std::size_t>(columnCount) + 1);
  nodes_.push_back({0, 0, 0, 0});
  for (int i = 0; i <= columnCount; ++i) {
    headers_[static_cast<std::size_t>(i)] = {i == 0 ? columnCount : i - 1, i == columnCount ? 0 : i + 1};
    if (i > 0) nodes_.push_back({0, i, i, 0});
  }
  rowOfNode_.assign(nodes_.size(), -1);
  ringBack_.assign(nodes_.size(), 0);

  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int first = static_cast<int>(nodes_.size());
    const int length = static_cast<int>(rows[r].size());
    const int base = static_cast<int>(ring_.size());
    for (int k = 0; k < length; ++k) {
      const int header = rows[r][static_cast<std::size_t>(k)] + 1;
      const int node = first + k;
      const int last = nodes_[static_cast<std::size_t>(header)].up;
      nodes_.push_back({header, last, header, base + k + 1});
      ringBack_.push_back(base + length + k - 1);
      rowOfNode_.push_back(static_cast<int>(r));
      nodes_[static_cast<std::size_t>(last)].down = node;
      nodes_[static_cast<std::size_t>(header)].up = node;
      ++nodes_[static_cast<std::size_t>(header)].top;
    }
    for (int copy = 0; copy < 2; ++copy) {
      for (int k = 0; k < length; ++k) ring_.push_back(first + k);
    }
  }

  // A cover takes one row per level, and each level covers at least one column.
  chosen_.assign(static_cast<std::size_t>(columnCount) + 1, 0);
  cover_.assign(static_cast<std::size_t>(columnCount) + 1, 0);
}

ExactCover ExactCover::fromMatrix(const std::vector<std::vector<int>>& matrix) {
  std::size_t columnCount = 0;
  for (const std::vector<int>& row : matrix) columnCount = std::max(columnCount, row.size());
  if (columnCount > static_cast<std::size_t>(INT_MAX)) throw std::length_error("exact cover: too many columns");
  std::vector<std::vector<int>> rows(matrix.size());
  for (std::size_t r = 0; r < matrix.size(); ++r) {
    for (std::size_t c = 0; c < matrix[r].size(); ++c) {
      if (matrix[r][c] != 0) rows[r].push_back(static_cast<int>(c));
    }
  }
  return ExactCover(static_cast<int>(columnCount), rows);
}

// Takes the column out of the header list and every row it holds out of the other columns it
// covers; the column keeps its own list of rows, so that uncover can walk it back. Returns the
// row nodes unlinked.
std::uint64_t ExactCover::cover(int column) {
  Node* const n = nodes_.data();
  const int* const ring = ring_.data();
  std::uint64_t unlinked = 0;
  for (int row = n[column].down; row != column; row = n[row].down) {
    for (const int* q = ring + n[row].ring; *q != row; ++q) {
      const Node node = n[*q];
      n[node.up].down = node.down;
      n[node.down].up = node.up;
      --n[node.top].top;
      ++unlinked;
    }
  }
  Header* const h = headers_.data();
  h[h[column].left].right = h[column].right;
  h[h[column].right].left = h[column].left;
  return unlinked;
}

// Undoes cover: the rows come back bottom-up, the reverse of their removal. Within a row the
// order is free, since each node of a row lies in a column of its own.
void ExactCover::uncover(int column) {
  Header* const h = headers_.data();
  h[h[column].left].right = column;
  h[h[column].right].left = column;
  Node* const n = nodes_.data();
  const int* const ring = ring_.data();
  for (int row = n[column].up; row != column; row = n[row].up) {
    for (const int* q = ring + n[row].ring; *q != row; ++q) {
      const Node node = n[*q];
      n[node.up].down = *q;
      n[node.down].up = *q;
      ++n[node.top].top;
    }
  }
}

int ExactCover::chooseColumn() const {
  int best = 0;
  int fewest = INT_MAX;
  for (int i = headers_[0].right; i != 0; i = headers_[static_cast<std::size_t>(i)].right) {
    const int size = nodes_[static_cast<std::size_t>(i)].top;
    if (size < fewest) {
      best = i;
      fewest = size;
      // No column can have fewer, and ties go to the first.
      if (size == 0) break;
    }
  }
  return best;
}

std::span<const int> ExactCover::currentCover() {
  const std::size_t count = static_cast<std::size_t>(level_);
  for (std::size_t k = 0; k < count; ++k) {
    const int row = rowOfNode_[static_cast<std::size_t>(chosen_[k])];
    std::size_t at = k;
    for (; at > 0 && cover_[at - 1] > row; --at) cover_[at] = cover_[at - 1];
    cover_[at] = row;
  }
  return {cover_.data(), count};
}

std::optional<std::span<const int>> ExactCover::next() {
  if (state_ == State::Done) return std::nullopt;
  const int columnCount = static_cast<int>(headers_.size()) - 1;
  Node* const n = nodes_.data();
  std::uint64_t updates = linkUpdates_;
  std::uint64_t tried = searchNodes_;
  int level = level_;
  // Going on after a cover means taking back the row of the deepest level and trying the next.
  bool backtracking = state_ == State::Resume;
  if (backtracking) {
    if (level == 0) {
      state_ = State::Done;
      return std::nullopt;
    }
    --level;
  }
  for (;;) {
    if (backtracking) {
      // The row's other columns come back in the reverse of the order they went.
      const int row = chosen_[static_cast<std::size_t>(level)];
      for (const int* q = ring_.data() + ringBack_[static_cast<std::size_t>(row)]; *q != row; --q) uncover(n[*q].top);
      chosen_[static_cast<std::size_t>(level)] = n[row].down;
    } else {
      if (headers_[0].right == 0) {
        level_ = level;
        state_ = State::Resume;
        linkUpdates_ = updates;
        searchNodes_ = tried;
        return currentCover();
      }
      const int column = chooseColumn();
      updates += cover(column);
      chosen_[static_cast<std::size_t>(level)] = n[column].down;
    }

    const int row = chosen_[static_cast<std::size_t>(level)];
    if (row <= columnCount) {
      // Back at the column's header: its rows are used up, and so is this level.
      uncover(row);
      if (level == 0) {
        state_ = State::Done;
        linkUpdates_ = updates;
        searchNodes_ = tried;
        return std::nullopt;
      }
      --level;
      backtracking = true;
      continue;
    }
    ++tried;
    for (const int* q = ring_.data() + n[row].ring; *q != row; ++q) updates += cover(n[*q].top);
    ++level;
    backtracking = false;
  }
}
