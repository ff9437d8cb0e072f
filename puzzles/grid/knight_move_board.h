#pragma once
// The rules of the knight-move puzzle, apart from its scene objects: the level generator (random
// knight walks from the room's seeded draws, then obstacles on the cells that offered the most
// alternative moves), the markers the knight is offered, its moves through the goals in order,
// the corner its walk turns at, and the taps that reach every goal (what a bot taps).
#include <array>
#include <vector>

#include "engine/math/vector2int.h"
#include "room/srand.h"

struct KnightMoveBoard {
  // The knight's offsets; a marker is offered at knight - pattern, in this order.
  static constexpr std::array<engine::Vector2Int, 8> movePatterns{{
      {1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, 2}, {-2, 1}, {-2, -1}, {-1, -2}}};
  // The generator gives up on a leg, and on its run, with this attempt.
  static constexpr int MAX_LEG_ATTEMPTS = 100;

  struct Parameters {
    int waypoints = 0;  // start and goals
    int steps = 0;      // steps per leg; 0 with a draw per leg for difficulties 5 and 7
    int alternativesLimit = 0;
  };

  int n = 0;  // the board is n x n; cell c is (c mod n, c div n)
  int difficulty = 0;
  // Entry 0 {start, obstacles in the order chosen}, entry 1 the goals in the order reached.
  std::array<std::vector<int>, 2> currentSet;

  // Play state.
  int knight = 0;
  int endTileIndex = 0;
  bool finished = false;

  // Boards of 4, 5 and 6 cells a side.
  static bool supports(int width, int height);
  static void logUnsupported(int width, int height);
  static Parameters parameters(int difficulty);

  // The difficulty (by cell count, overriding the room's) and runs of the generator until one
  // gives a level; then the knight on the start before goal 0. A size the puzzle does not
  // support is refused with an error line and no draws.
  bool generate(const RandomRange& randomRange, int width, int height, int roomDifficulty);
  // 16 cells -> 4, 25 -> randomRange(5, 7), 36 -> 7; any other count keeps the room's value.
  static int difficultyFor(int cells, int roomDifficulty, const RandomRange& randomRange);
  // One run: true with `currentSet` filled, false when a leg failed its 100th attempt.
  bool levelGenerator(const RandomRange& randomRange);
  // At most one pass per cell while `sum` exceeds `limit`: the cell of the greatest count (the
  // lowest wins ties, 0 counts) that is not a waypoint nor marked -1 becomes an obstacle; its count
  // leaves `sum` and it is marked -1. A pass with no such cell changes nothing.
  static std::vector<int> chooseObstacles(std::vector<int>& alternatives,
                                          const std::vector<int>& waypoints, int limit, int& sum);
  // The knight moves from cell c, on the board, in candidate order.
  std::vector<int> getAllPossibilities(int c) const;
  // A move from c not offered before in this attempt, or -1; every fresh candidate joins `seen`.
  int getNextRandomPosition(int c, std::vector<int>& seen, const RandomRange& randomRange) const;
  // Runs the last generate made.
  int runs() const { return runs_; }

  int start() const { return currentSet[0][0]; }
  const std::vector<int>& goals() const { return currentSet[1]; }
  bool isObstacle(int c) const;
  // An obstacle shows its black face where x + y + n is even, its white one elsewhere.
  bool obstacleIsBlack(int c) const;
  engine::Vector2Int coordinates(int c) const { return {c % n, c / n}; }
  int cellAt(engine::Vector2Int at) const { return at.x + at.y * n; }

  // Back to the level's start, before goal 0.
  void restart();
  // The cells offered from `from`, in pattern order: on the board and not an obstacle (goals
  // and lamps do not block).
  std::vector<int> markers(int from) const;
  std::vector<int> markers() const { return markers(knight); }
  // The knight jumps to a marker cell. True when it reached the current goal (then the next goal
  // is current, or the board is finished after the last).
  bool move(int target);
  // Where a walk from `from` to `to` turns: (from.x, to.y) when both coordinates change in the
  // same sense (along y first), else (to.x, from.y) (along x first).
  static engine::Vector2Int corner(engine::Vector2Int from, engine::Vector2Int to);

  // The marker taps that reach the remaining goals in order, each leg breadth-first; empty when
  // some goal cannot be reached.
  std::vector<int> solve() const;

 private:
  int runs_ = 0;
};
