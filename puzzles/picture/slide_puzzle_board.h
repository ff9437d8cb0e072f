#pragma once
// The rules of the token-sliding puzzle, apart from its scene objects: a square board of cells
// with walls between some neighbours, two or three tokens with a goal cell each, one step of the
// selected token, the win test, the fewest slides that solve a set (what a bot plays), and the
// authoring generator that makes new sets. The generator draws only through the RandomRange it is
// handed, in a fixed order, so one random state always gives one set.
//
// A set is a list of entries: every entry but the last is a wall {a, b} between two orthogonal
// neighbours (blocking both ways), the last lists the tokens {t0, g0, t1, g1[, t2, g2]}, start and
// goal cell of each. Cells are numbered row by row: index = row * width + column.
#include <array>
#include <optional>
#include <vector>

#include "room/scriptable_init_info.h"

enum class TokenMoveDirection { Up = 0, Down = 1, Left = 2, Right = 3, None = 4, Jitter = 5, Return = 6 };

using SlideSet = std::vector<std::vector<int>>;

class SlidePuzzleBoard {
 public:
  static constexpr int TOKEN_COUNT = 3;
  // A set made by the generator gives up after this many failed attempts.
  static constexpr int MAX_ATTEMPTS = 100;

  using Wall = std::array<int, 2>;
  // A search node of the generator: column, row and the slides it took to get there.
  struct Node {
    int x;
    int y;
    int depth;
    bool operator==(const Node&) const = default;
  };
  // One slide of a solution: the token and the direction it slides until it stops.
  struct Slide {
    int token;
    TokenMoveDirection direction;
    bool operator==(const Slide&) const = default;
  };

  int width = 6;
  int height = 6;
  SlideSet currentSet;
  std::vector<int> tokenIndexes;  // current cell of each token of the set
  std::vector<int> goalIndexes;   // goal cell of each token of the set
  int activeTokenInd = 0;

  int cellCount() const { return width * height; }
  int tokenCount() const { return static_cast<int>(tokenIndexes.size()); }

  // Tokens back on the set's start cells, token 0 selected. The set must end with a token entry.
  void setGrid();

  // One step of the selected token; false, and nothing changes, when the step would leave the
  // board, cross a row end, enter another token's cell or cross a wall. Goals never block.
  bool moveToken(TokenMoveDirection moveDirection);
  // Selects the token and steps it until it stops; the number of steps.
  int slide(int token, TokenMoveDirection direction);

  bool isSolved() const;

  // The fewest slides that put every token on its goal from where the tokens stand now, found
  // breadth first over the tokens' cells (tokens ascending, then Up, Down, Left, Right); nothing
  // when no sequence of slides solves the set.
  std::optional<std::vector<Slide>> solve() const;

  // Authoring: random walls and starts, goals found by simulating the tokens' slides over
  // `segments` rounds (each token slides along its farthest cell per round). Returns, per segment
  // and token, the slides the token made, and sets `currentSet`; nothing when 100 attempts failed
  // or the board is not square (nothing drawn then), `currentSet` unchanged. `longestSearch` (may
  // be null) receives the most nodes one farthest-cell search listed.
  std::optional<std::vector<std::vector<int>>> levelGenerator(const ScriptableInitInfo& info, int segments,
                                                              int* longestSearch = nullptr);
  // One random wall between neighbours.
  Wall getWallIndexes(const ScriptableInitInfo& info) const;
  // `tokens` holds {start, end} per token: two of them share a start cell.
  static bool tokenIndexesAreSame(const std::vector<int>& tokens);
  // `tokens` holds {start, end} per token: no end is -1.
  static bool endingTokensArePassable(const std::vector<int>& tokens);
  // Appends the walls on the cell's four sides that the list does not hold yet. A side that leads
  // off the first or last row is skipped; one across a row end stays, harmlessly, because slides
  // stop at the board's edge before walls are looked at.
  void closeIndexWithWalls(int index, std::vector<Wall>& walls) const;
  // The cell farthest from the start in slides (the first of the deepest nodes of a breadth-first
  // search that keeps cells found again at the same depth), or -1 when that depth is below
  // minLength; pathLength receives the depth either way. `nodes` (may be null) receives how many
  // nodes the search listed.
  int findLongestPath(int startIndex, const std::vector<Wall>& walls, int minLength, int& pathLength,
                      int* nodes = nullptr) const;
  // Where one slide right, left, down and up (in this order) from the node ends, for each that
  // moves at least one cell; each carries the depth pathLength.
  std::vector<Node> getInLineCells(Node startCoords, const std::vector<Wall>& walls, int pathLength) const;

 private:
  static bool hasWall(const std::vector<Wall>& walls, int a, int b);
  bool stepBlocked(const std::vector<int>& cells, int token, TokenMoveDirection direction, int& target) const;
};
