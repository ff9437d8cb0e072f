/*
 * Loads the bench scene, lays the requested settings over it, steps the engine and prints the
 * boards it reads back. BenchLog gathers the messages of a step and is flushed before the board is
 * printed, so a frame's log precedes its board. The board is recovered from child order and
 * material colours alone: liveSquares picks the children, tileMark turns each tile into a
 * character and printBoard cuts these into rows.
 */
#include "puzzles/place/obstacle_board_run.h"

#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "puzzles/place/sets_creation.h"

namespace {

// The log lines of the frames run so far, as they came; messages above Info name their level.
class BenchLog {
 public:
  // The sink captures this, so the object must stay at one address until the destructor takes the
  // sink away; copying is deleted for that reason.
  BenchLog() {
    engine::setLogSink([this](engine::LogLevel level, const std::string& message) {
      lines_.push_back(level == engine::LogLevel::Info ? message
                                                       : std::string(engine::logLevelName(level)) + ": " + message);
    });
  }
  ~BenchLog() { engine::setLogSink({}); }
  BenchLog(const BenchLog&) = delete;
  BenchLog& operator=(const BenchLog&) = delete;

  void flush(std::ostream& out) {
    for (const std::string& line : lines_) out << line << '\n';
    lines_.clear();
  }

 private:
  std::vector<std::string> lines_;
};

// The squares under the holder that outlive this frame: the background, then the tiles row by row.
std::vector<engine::GameObject*> liveSquares(const engine::GameObject& holder) {
  std::vector<engine::GameObject*> squares;
  for (int i = 0; i < holder.transform()->childCount(); ++i) {
    engine::GameObject* square = holder.transform()->getChild(i)->gameObject();
    // A square marked for destruction can still be listed as a child, and counting it would upset
    // the size check in printBoard.
    if (!square->destroyRequested()) squares.push_back(square);
  }
  return squares;
}

char tileMark(engine::GameObject& square) {
  const auto material = square.getComponent<engine::MeshRenderer>()->sharedMaterial();
  if (!material) return '?';
  const engine::Color color = material->color();
  if (color == SetsCreation::WALL_COLOR) return '#';
  if (color == SetsCreation::EMPTY_TILE_COLOR) return '.';
  return '?';
}

// The board drawn last, as rows; false when no board is drawn.
bool printBoard(const SetsCreation& bench, std::ostream& out) {
  const engine::GameObject* holder = bench.holder();
  if (!holder) return false;
  const std::vector<engine::GameObject*> squares = liveSquares(*holder);
  const std::size_t tiles = static_cast<std::size_t>(bench.width) * static_cast<std::size_t>(bench.height);
  // A 6 x 6 board needs 37 squares, one of them the background. The width is tested by itself
  // because two negative sizes multiply to a plausible count: -2 x -3 wraps round to 6.
  if (bench.width < 1 || squares.size() != tiles + 1) return false;
  out << "Board " << bench.width << " x " << bench.height << ", seed " << bench.seed << ":\n";
  std::string row;
  for (std::size_t i = 1; i < squares.size(); ++i) {
    row += tileMark(*squares[i]);
    if (row.size() == static_cast<std::size_t>(bench.width)) {
      out << row << '\n';
      row.clear();
    }
  }
  return true;
}

}  // namespace

int runObstacleBoard(const ObstacleBoardRun& run, std::ostream& out, std::ostream& errors) {
  BenchLog log;
  if (!engine::SceneManager::loadScene(ObstacleBoardRun::SCENE)) {
    log.flush(errors);
    errors << "obstacle-board: the scene " << ObstacleBoardRun::SCENE << " does not load\n";
    return 1;
  }
  auto* bench = engine::findObjectOfType<SetsCreation>();
  if (!bench) {
    errors << "obstacle-board: the scene " << ObstacleBoardRun::SCENE << " holds no bench\n";
    return 1;
  }
  // Settings go in before the first step, since that step already draws a board from them.
  if (run.width) bench->width = *run.width;
  if (run.height) bench->height = *run.height;
  if (run.seed) bench->seed = *run.seed;
  if (run.obstacleCount) bench->obstacleCount = *run.obstacleCount;
  if (run.verticalSymmetry) bench->verticalSymmetry = true;
  if (run.horizontalSymmetry) bench->horizontalSymmetry = true;

  // The first frame starts the bench, which draws its first board.
  engine::Host::step(1);
  log.flush(out);
  if (!printBoard(*bench, out)) {
    errors << "obstacle-board: the settings make no board\n";
    return 1;
  }
  for (int i = 0; i < run.reseeds; ++i) {
    engine::ScriptedInput::pressKey(engine::KeyCode::R);
    engine::Host::step(1);
    log.flush(out);
    printBoard(*bench, out);
    // The release gets a frame of its own, so the key is up again before the next round presses
    // it.
    engine::ScriptedInput::releaseKey(engine::KeyCode::R);
    engine::Host::step(1);
    log.flush(out);
  }
  return 0;
}
