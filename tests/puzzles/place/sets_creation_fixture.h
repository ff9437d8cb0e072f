#pragma once
// Test helpers of the obstacle board bench: a bench on an object of its own whose engine hooks
// stay idle (the tests call generateBoard themselves), its drawn board read back from the
// squares' colours, a scripted global random source for the R key's seeds, and a way to the
// bench's private steps.
#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "puzzles/place/sets_creation.h"

struct SetsCreationAccess {
  static std::deque<SetsCreation::Tile>& shuffledTiles(SetsCreation& bench) { return bench.shuffledTiles; }
  static bool boardIsFullyConnected(SetsCreation& bench, const SetsCreation::Board& board, int obstacleCount) {
    return bench.boardIsFullyConnected(board, obstacleCount);
  }
};

namespace obstacle_bench {

struct Settings {
  int width = 6;
  int height = 6;
  int seed = 10;
  int obstacleCount = 8;
  bool verticalSymmetry = false;
  bool horizontalSymmetry = false;
};

// A disabled bench: neither its start nor its per-frame hook runs.
inline SetsCreation& idleBench(const Settings& s) {
  engine::GameObject* object = engine::GameObject::create("Bench");
  auto* bench = object->addComponent<SetsCreation>();
  bench->setEnabled(false);
  bench->width = s.width;
  bench->height = s.height;
  bench->seed = s.seed;
  bench->obstacleCount = s.obstacleCount;
  bench->verticalSymmetry = s.verticalSymmetry;
  bench->horizontalSymmetry = s.horizontalSymmetry;
  return *bench;
}

// The squares under the holder that outlive the frame: the background first, then the tiles.
inline std::vector<engine::GameObject*> liveSquares(const SetsCreation& bench) {
  std::vector<engine::GameObject*> squares;
  if (!bench.holder()) return squares;
  engine::Transform* holder = bench.holder()->transform();
  for (int i = 0; i < holder->childCount(); ++i) {
    engine::GameObject* square = holder->getChild(i)->gameObject();
    if (!square->destroyRequested()) squares.push_back(square);
  }
  return squares;
}

inline engine::Color squareColor(const engine::GameObject& square) {
  return square.getComponent<engine::MeshRenderer>()->sharedMaterial()->color();
}

// The last drawn board as rows of "#" (wall colour) and "." (free colour), "?" for any other
// colour; nothing when no board is drawn.
inline std::vector<std::string> drawnRows(const SetsCreation& bench) {
  const std::vector<engine::GameObject*> squares = liveSquares(bench);
  std::vector<std::string> rows;
  if (squares.empty()) return rows;
  for (std::size_t i = 1; i < squares.size(); ++i) {
    if ((i - 1) % static_cast<std::size_t>(bench.width) == 0) rows.emplace_back();
    const engine::Color color = squareColor(*squares[i]);
    rows.back() += color == SetsCreation::WALL_COLOR ? '#' : color == SetsCreation::EMPTY_TILE_COLOR ? '.' : '?';
  }
  return rows;
}

// The engine's global random source: the integers of a script in turn, each draw's range kept.
class BenchSeedScript : public engine::Random::Generator {
 public:
  explicit BenchSeedScript(std::vector<int> values) : values_(std::move(values)) {}
  int range(int min, int max) override {
    draws->emplace_back(min, max);
    return values_.at(next_++);
  }
  float range(float min, float) override { return min; }
  float value() override { return 0.0f; }

  std::shared_ptr<std::vector<std::pair<int, int>>> draws = std::make_shared<std::vector<std::pair<int, int>>>();

 private:
  std::vector<int> values_;
  std::size_t next_ = 0;
};

// Installs the script as the global random source; the caller puts the built-in one back.
inline std::shared_ptr<std::vector<std::pair<int, int>>> scriptBenchSeeds(std::vector<int> values) {
  auto script = std::make_unique<BenchSeedScript>(std::move(values));
  auto draws = script->draws;
  engine::Random::setGenerator(std::move(script));
  return draws;
}

inline int wallCount(const std::vector<std::string>& rows) {
  int walls = 0;
  for (const std::string& row : rows) walls += static_cast<int>(std::count(row.begin(), row.end(), '#'));
  return walls;
}

}  // namespace obstacle_bench
