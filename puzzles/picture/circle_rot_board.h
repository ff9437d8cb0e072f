#pragma once
// The rules of the gem-circle puzzle, on gem numbers alone (a gem's number is its place in the
// scene's gem list): the layout the gem names carry, the solved test, the scramble both players
// draw alike, the lists after a circle is let go a whole number of slots further, and the fewest
// turns that solve the board (what a bot plays). Slots hold -1 where no gem was named.
#include <optional>
#include <string>
#include <vector>

#include "room/srand.h"

struct CircleRotBoard {
  // One gem's name read: blue or not, and its (circle, slot) codes, both counted from 1.
  struct GemName {
    bool blue = false;
    std::vector<std::pair<int, int>> codes;
  };
  // One turn of a circle by whole slots: +1 moves every gem on to the next slot number.
  struct Turn {
    int circle = 0;
    int shift = 0;
    bool operator==(const Turn&) const = default;
  };

  std::vector<std::vector<int>> gemCircles;      // per circle, the gem in each slot
  std::vector<std::vector<int>> gemBlueIndexes;  // per circle up to the last with a blue gem: its targets
  std::vector<int> gemsBlue;                     // a blue gem on two circles is listed twice

  // The name cut at its first "." and split at every upper-case "C": the part before starts with
  // "gemBlue" for a blue gem, each later part is a code of two digits 1 to 9. None for a code of
  // any other form.
  static std::optional<GemName> parseName(const std::string& name);

  // The lists from the gems' names, gem g being names[g].
  void processGems(const std::vector<GemName>& names);

  int circleCount() const { return static_cast<int>(gemCircles.size()); }
  // Every target slot holds a blue gem.
  bool checkIfPuzzleSolved() const;
  // Some arrangement is unsolved: there is a target, and a gem that is not blue.
  bool canBeUnsolved() const;
  // A slot without a gem, or a gem listed twice on one circle: the lists cannot be played.
  bool hasHoles() const;

  // Passes of exchanges drawn through `randomRange`, repeated while the board is solved. The
  // caller checks canBeUnsolved first: otherwise this never ends.
  void randomizeGems(const RandomRange& randomRange);

  // The lists once circle `circle` has been let go `shift` slots further on: the gem of slot k
  // goes to slot k + shift, and a circle crossing it lists, at each crossing, the gem that now
  // stands there (every replacement read from the lists as they were).
  void release(int circle, int shift);

  // The fewest turns of one circle by one slot either way that solve the board (breadth first,
  // circles ascending, forward before backward); empty when it is solved or cannot be solved.
  std::vector<Turn> solve() const;
};
