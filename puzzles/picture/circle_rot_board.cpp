/*
 * Keeps the puzzle as lists of gem numbers per circle, where a gem on a crossing appears in the
 * list of each circle it lies on. parseName and processGems build the lists, hasHoles and
 * canBeUnsolved tell whether they can be played, and randomizeGems and release rearrange them.
 * Both rearrangements must write a moved gem into all circles that share its slot, or the
 * crossings would disagree. The targets are fixed by processGems, while solve searches on a copy
 * and leaves the lists alone.
 */
#include "puzzles/picture/circle_rot_board.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

bool gemListed(const std::vector<int>& list, int gem) { return std::find(list.begin(), list.end(), gem) != list.end(); }

}  // namespace

// "gemBlueC12C31.001" is cut to "gemBlueC12C31" and split into "gemBlue", "12" and "31": a blue
// gem with codes (1, 2) and (3, 1). A name with no upper-case C reads well but has no codes, so
// its gem lies on no circle. The test for "gemBlue" minds the case.
std::optional<CircleRotBoard::GemName> CircleRotBoard::parseName(const std::string& name) {
  const std::string cut = name.substr(0, name.find('.'));
  std::vector<std::string> parts{std::string()};
  for (const char ch : cut) {
    if (ch == 'C') {
      parts.emplace_back();
    } else {
      parts.back() += ch;
    }
  }
  GemName gem;
  gem.blue = parts.front().rfind("gemBlue", 0) == 0;
  for (std::size_t p = 1; p < parts.size(); ++p) {
    const std::string& code = parts[p];
    const auto digit = [](char d) { return d >= '1' && d <= '9'; };
    if (code.size() != 2 || !digit(code[0]) || !digit(code[1])) return std::nullopt;
    gem.codes.emplace_back(code[0] - '0', code[1] - '0');
  }
  return gem;
}

void CircleRotBoard::processGems(const std::vector<GemName>& names) {
  gemCircles.clear();
  gemBlueIndexes.clear();
  gemsBlue.clear();
  for (std::size_t g = 0; g < names.size(); ++g) {
    for (const auto& [circle, slot] : names[g].codes) {
      const auto c = static_cast<std::size_t>(circle - 1);
      const auto s = static_cast<std::size_t>(slot - 1);
      if (gemCircles.size() <= c) gemCircles.resize(c + 1);
      // Slots skipped over are filled with -1: if only slots 1 and 3 are named, the list is [g,
      // -1, h], which hasHoles then finds.
      if (gemCircles[c].size() <= s) gemCircles[c].resize(s + 1, -1);
      gemCircles[c][s] = static_cast<int>(g);
      if (!names[g].blue) continue;
      // Grown only for blue gems, so this list can be shorter than gemCircles; loops over both
      // must stop at the shorter.
      if (gemBlueIndexes.size() <= c) gemBlueIndexes.resize(c + 1);
      gemBlueIndexes[c].push_back(static_cast<int>(s));
      gemsBlue.push_back(static_cast<int>(g));
    }
  }
}

// Any blue gem will do on any target. With no targets at all the answer is true.
bool CircleRotBoard::checkIfPuzzleSolved() const {
  for (std::size_t c = 0; c < gemBlueIndexes.size() && c < gemCircles.size(); ++c) {
    for (const int s : gemBlueIndexes[c]) {
      if (!gemListed(gemsBlue, gemCircles[c][static_cast<std::size_t>(s)])) return false;
    }
  }
  return true;
}

// Call it after hasHoles, as a -1 would count here as a gem that is not blue.
bool CircleRotBoard::canBeUnsolved() const {
  const bool anyTarget =
      std::any_of(gemBlueIndexes.begin(), gemBlueIndexes.end(), [](const auto& targets) { return !targets.empty(); });
  const bool anyOther = std::any_of(gemCircles.begin(), gemCircles.end(), [&](const std::vector<int>& circle) {
    return std::any_of(circle.begin(), circle.end(), [&](int gem) { return !gemListed(gemsBlue, gem); });
  });
  return anyTarget && anyOther;
}

bool CircleRotBoard::hasHoles() const {
  for (const std::vector<int>& circle : gemCircles) {
    // A circle is empty when its number was skipped, as circle 2 is when only 1 and 3 are named.
    if (circle.empty()) return true;
    for (std::size_t s = 0; s < circle.size(); ++s) {
      if (circle[s] < 0 || std::find(circle.begin() + static_cast<long>(s) + 1, circle.end(), circle[s]) != circle.end()) {
        return true;
      }
    }
  }
  return false;
}

// Walks the slots in order and swaps each gem not yet moved with another such gem drawn from the
// slots still ahead. A repeated pass goes on from the lists as they are, with `moved` empty again.
// The order and number of draws decide the result for a given random source, so keep both when
// editing.
void CircleRotBoard::randomizeGems(const RandomRange& randomRange) {
  const int circles = circleCount();
  do {
    std::vector<int> all;
    for (const std::vector<int>& circle : gemCircles) {
      for (const int gem : circle) {
        if (!gemListed(all, gem)) all.push_back(gem);
      }
    }
    std::vector<int> moved;
    for (int i = 0; i < circles; ++i) {
      std::vector<int>& own = gemCircles[static_cast<std::size_t>(i)];
      for (int j = 0; j < static_cast<int>(own.size()); ++j) {
        // With one unmoved gem left there is no partner to draw, and the loop below would never
        // end.
        if (moved.size() + 1 >= all.size()) break;
        const int c = own[static_cast<std::size_t>(j)];
        for (;;) {
          const int a = randomRange(i, circles);
          const std::vector<int>& other = gemCircles[static_cast<std::size_t>(a)];
          // On the current circle the draw starts at j, since the slots before it are settled. The
          // result is used as an index, so the upper bound must be exclusive.
          const int b = randomRange(a == i ? j : 0, static_cast<int>(other.size()));
          const int d = other[static_cast<std::size_t>(b)];
          // Checked after the draws, so a slot whose gem has already moved still uses up two
          // numbers.
          if (gemListed(moved, c)) break;
          if (d == c || gemListed(moved, d)) continue;
          // The swap runs through the later circles too, so a crossing keeps the same gem in both
          // lists.
          for (int k = i; k < circles; ++k) {
            std::vector<int>& list = gemCircles[static_cast<std::size_t>(k)];
            for (std::size_t s = k == i ? static_cast<std::size_t>(j) : 0; s < list.size(); ++s) {
              if (list[s] == c) {
                list[s] = d;
              } else if (list[s] == d) {
                list[s] = c;
              }
            }
          }
          moved.push_back(d);
          break;
        }
      }
      if (moved.size() + 1 >= all.size()) break;
    }
  } while (checkIfPuzzleSolved());
}

// With circles [0, 1, 2] and [2, 3, 4], turning the first by 1 gives [2, 0, 1] and [1, 3, 4]: gem
// 1 now stands on the crossing that gem 2 left. Reading from the copy matters, as a list changed
// halfway would hand on gems already moved.
void CircleRotBoard::release(int circle, int shift) {
  const std::vector<std::vector<int>> old = gemCircles;
  const std::vector<int>& active = old[static_cast<std::size_t>(circle)];
  const int n = static_cast<int>(active.size());
  for (int k = 0; k < n; ++k) {
    // One wrap is enough only while the shift is no larger than the circle, which holds for a
    // difference of two slot numbers.
    int t = k + shift;
    if (t >= n) {
      t -= n;
    } else if (t < 0) {
      t += n;
    }
    const int g = active[static_cast<std::size_t>(k)];
    const int h = active[static_cast<std::size_t>(t)];
    gemCircles[static_cast<std::size_t>(circle)][static_cast<std::size_t>(t)] = g;
    for (std::size_t other = 0; other < old.size(); ++other) {
      if (static_cast<int>(other) == circle) continue;
      for (std::size_t s = 0; s < old[other].size(); ++s) {
        if (old[other][s] == h) gemCircles[other][s] = g;
      }
    }
  }
}

std::vector<CircleRotBoard::Turn> CircleRotBoard::solve() const {
  // Shared slots are one place: a place is named by the gem standing there now, and a turn moves
  // what each place holds along its circle. Only blue or not matters to the solved test.
  std::vector<int> places;
  for (const std::vector<int>& circle : gemCircles) {
    for (const int gem : circle) {
      if (!gemListed(places, gem)) places.push_back(gem);
    }
  }
  const auto placeOf = [&](int gem) {
    return static_cast<std::size_t>(std::find(places.begin(), places.end(), gem) - places.begin());
  };
  std::vector<std::vector<std::size_t>> rings;
  for (const std::vector<int>& circle : gemCircles) {
    std::vector<std::size_t>& ring = rings.emplace_back();
    for (const int gem : circle) ring.push_back(placeOf(gem));
  }
  std::vector<std::size_t> targets;
  for (std::size_t c = 0; c < gemBlueIndexes.size() && c < rings.size(); ++c) {
    for (const int s : gemBlueIndexes[c]) targets.push_back(rings[c][static_cast<std::size_t>(s)]);
  }
  using State = std::vector<char>;
  // One flag per place, set for blue. Gems of one colour are not told apart, which keeps the
  // search small: 12 places with 4 blue gems give at most 495 states.
  State start(places.size(), 0);
  for (std::size_t p = 0; p < places.size(); ++p) start[p] = gemListed(gemsBlue, places[p]) ? 1 : 0;
  const auto solved = [&](const State& s) {
    return std::all_of(targets.begin(), targets.end(), [&](std::size_t t) { return s[t] != 0; });
  };
  if (solved(start)) return {};
  struct Node {
    State state;
    int parent;
    Turn turn;
  };
  std::vector<Node> nodes{{start, -1, {}}};
  std::map<State, int> seen{{start, 0}};
  std::deque<int> queue{0};
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (std::size_t c = 0; c < rings.size(); ++c) {
      for (const int shift : {1, -1}) {
        const std::vector<std::size_t>& ring = rings[c];
        const int n = static_cast<int>(ring.size());
        if (n == 0) continue;
        State next = nodes[static_cast<std::size_t>(at)].state;
        for (int k = 0; k < n; ++k) {
          // Adding n keeps the remainder from going negative: slot 0 turned by -1 on a circle of 4
          // gives (0 + 4 - 1) % 4 = 3.
          const int t = (k + n + shift) % n;
          next[ring[static_cast<std::size_t>(t)]] = nodes[static_cast<std::size_t>(at)].state[ring[static_cast<std::size_t>(k)]];
        }
        if (seen.count(next) != 0) continue;
        const int index = static_cast<int>(nodes.size());
        nodes.push_back({next, at, Turn{static_cast<int>(c), shift}});
        seen.emplace(nodes.back().state, index);
        // States are met in order of their number of turns, so the first solved one is a shortest
        // answer. The parents lead from it back to the start, hence the reversal.
        if (solved(nodes.back().state)) {
          std::vector<Turn> turns;
          for (int i = index; nodes[static_cast<std::size_t>(i)].parent >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
            turns.push_back(nodes[static_cast<std::size_t>(i)].turn);
          }
          std::reverse(turns.begin(), turns.end());
          return turns;
        }
        queue.push_back(index);
      }
    }
  }
  return {};
}
