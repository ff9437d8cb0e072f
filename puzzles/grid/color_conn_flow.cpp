// The flow network of the connect-the-colours generator: a node per cell, unit arrows from the
// source to the odd cells, from odd cells to their neighbours and from even cells to the sink.
// Its maximum flow (breadth-first augmenting paths) pairs the cells into dominoes.
#include <algorithm>
#include <climits>

#include "puzzles/grid/color_conn_board.h"

namespace {

// No board comes near it (a 7 x 7 board needs 25 searches); it bounds a broken network.
constexpr int kMaxSearches = 256;

}  // namespace

void ColorConnBoard::clearNetwork() {
  nodeCount_ = 0;
  arrows_.clear();
}

ColorConnBoard::Node* ColorConnBoard::newNode(Cell gridPosition) {
  if (nodeCount_ == nodes_.size()) std::abort();
  Node& node = nodes_[nodeCount_];
  node.gridPosition = gridPosition;
  node.outArrows.clear();
  node.inArrows.clear();
  node.index = static_cast<int>(nodeCount_++);
  return &node;
}

ColorConnBoard::Arrow* ColorConnBoard::newArrow(Node* from, Node* to) {
  // The arena never grows, so arrows keep their addresses.
  if (arrows_.size() + 2 > arrows_.capacity()) std::abort();
  Arrow& forward = arrows_.emplace_back(Arrow{1, 0, from, to, false, nullptr});
  // The reverse twin can carry back what the forward arrow carries: nothing yet.
  Arrow& twin = arrows_.emplace_back(Arrow{forward.flow, 0, to, from, true, &forward});
  forward.rev = &twin;
  from->outArrows.push_back(&forward);
  to->inArrows.push_back(&forward);
  return &forward;
}

void ColorConnBoard::pointToNeighbour(Node* from, Cell neighbour) {
  if (!onBoard(neighbour) || isHole(neighbour)) return;
  newArrow(from, flowNode(neighbour));
}

bool ColorConnBoard::edmondsKarp(Node* source, Node* sink, int desiredFlow, FlowPaths& paths) {
  const auto reached = [this](const Node* node) {
    return prev_[static_cast<std::size_t>(node->index)] != nullptr;
  };
  const auto reach = [this](Node* node, Arrow* by) {
    prev_[static_cast<std::size_t>(node->index)] = by;
    queue_.push_back(node);
  };
  const auto resetSearch = [&] {
    std::fill(prev_.begin(), prev_.begin() + static_cast<std::ptrdiff_t>(nodeCount_), nullptr);
    queue_.clear();
    queue_.push_back(source);
  };
  // Breadth first until the sink is reached; what the search would find after that cannot change
  // the arrows that lead to it.
  const auto search = [&] {
    resetSearch();
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      Node* node = queue_[head];
      for (Arrow* arrow : node->outArrows) {
        if (reached(arrow->to) || arrow->to == source || arrow->flow >= arrow->capacity) continue;
        reach(arrow->to, arrow);
        if (arrow->to == sink) return true;
      }
      for (Arrow* arrow : node->inArrows) {
        if (reached(arrow->from) || arrow->from == source) continue;
        Arrow* twin = arrow->rev;
        if (twin->flow < twin->capacity) {
          reach(arrow->from, twin);
          if (arrow->from == sink) return true;
        }
      }
    }
    return false;
  };

  int total = 0;
  for (int searches = 1;; ++searches) {
    if (searches == kMaxSearches) return false;
    if (!search()) break;
    const auto along = [&](auto&& visit) {
      for (Arrow* arrow = prev_[static_cast<std::size_t>(sink->index)]; arrow != nullptr;
           arrow = prev_[static_cast<std::size_t>(arrow->from->index)]) {
        visit(*arrow);
      }
    };
    int bottleneck = INT_MAX;
    along([&](const Arrow& arrow) {
      bottleneck = std::min(bottleneck, arrow.capacity - arrow.flow);
    });
    along([&](Arrow& arrow) {
      arrow.flow += bottleneck;
      arrow.rev->flow -= bottleneck;
    });
    total += bottleneck;
  }
  if (total != desiredFlow) return false;

  // Each unit of flow that enters the sink gives the arrow that brought it to the node before.
  paths.clear();
  resetSearch();
  for (std::size_t head = 0; head < queue_.size(); ++head) {
    Node* node = queue_[head];
    for (Arrow* arrow : node->outArrows) {
      if (arrow->flow < 1) continue;
      --arrow->flow;
      if (arrow->to == sink) {
        paths.push_back(prev_[static_cast<std::size_t>(node->index)]);
      } else {
        reach(arrow->to, arrow);
      }
    }
  }
  return true;
}
