#pragma once
// A run of the obstacle board bench as its authors use it: the bench's scene loaded, settings
// laid over the scene's, its first frame (which draws the first board), then the R key pressed a
// number of times, one frame each. What the bench logs and every board it draws, read back from
// the squares' colours as rows of "#" (an obstacle) and "." (a free tile), go to the output.
#include <optional>
#include <ostream>
#include <string>

struct ObstacleBoardRun {
  static constexpr const char* SCENE = "ObstacleBench";

  // Unset: the scene's value.
  std::optional<int> width{};
  std::optional<int> height{};
  std::optional<int> seed{};
  std::optional<int> obstacleCount{};
  // Switched on when set; the scene's value otherwise.
  bool verticalSymmetry = false;
  bool horizontalSymmetry = false;
  int reseeds = 0;
};

// 0 once every board is drawn; 1 with the reason on `errors` when the scene does not load or the
// settings make no board.
int runObstacleBoard(const ObstacleBoardRun& run, std::ostream& out, std::ostream& errors);
