// The batch tool's loop: the caps of each difficulty from the statistics, one generator run per
// seed through the shared run, the counts of the written trees fed back into the next runs, and
// each tree written whole (and, when asked, walked first) into the match server's layout.
#include "app/generate_rooms_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

#include "backend/serialization/serialized.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "generator/puzzle_counts.h"
#include "generator/room_generation_run.h"
#include "match/room.h"

namespace {

// The tries the run's fitting and dummy fill took, read from their success lines.
struct RunTries {
  int fitting = 0;
  int dummies = 0;
};

int triesIn(const std::string& message, const std::string& prefix) {
  if (message.rfind(prefix, 0) != 0) return 0;
  return std::atoi(message.c_str() + prefix.size());
}

// While alive: the engine's warnings and errors go to `err`, its other lines are dropped, and the
// tries of the generator's success lines are kept.
class BatchLog {
 public:
  BatchLog(std::ostream& err, RunTries& tries) {
    engine::setLogSink([&err, &tries](engine::LogLevel level, const std::string& message) {
      if (int t = triesIn(message, "Fitting compartment success on ")) tries.fitting = t;
      if (int t = triesIn(message, "Filling dummy slots success on ")) tries.dummies = t;
      if (level != engine::LogLevel::Info) err << '[' << engine::logLevelName(level) << "] " << message << '\n';
    });
  }
  ~BatchLog() { engine::setLogSink({}); }
  BatchLog(const BatchLog&) = delete;
  BatchLog& operator=(const BatchLog&) = delete;
};

Room* loadRoomScene(const RoomBatchOptions& o) {
  engine::setDataRoot(o.dataRoot);
  const bool loaded = engine::SceneManager::loadScene(o.scene);
  engine::setDataRoot({});
  if (!loaded) return nullptr;
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

std::size_t questNodeCount(const RoomTree& tree) {
  std::size_t count = 0;
  if (tree.questLayers) {
    for (const auto& layer : *tree.questLayers) count += layer ? layer->size() : 0;
  }
  return count;
}

std::string treeLine(const std::string& file, int seed, int roomSize, const RoomTree& tree, const RunTries& tries) {
  std::string puzzles;
  if (tree.puzzles) {
    for (const std::optional<CompactPuzzleWithDiff>& p : *tree.puzzles) {
      if (p) puzzles += (puzzles.empty() ? "" : ", ") + p->id + " " + std::to_string(p->difficulty);
    }
  }
  return file + ": seed " + std::to_string(seed) + ", room size " + std::to_string(roomSize) + ", puzzles [" +
         puzzles + "], " + std::to_string(questNodeCount(tree)) + " quest nodes, maxPoints " +
         std::to_string(tree.maxPoints) + ", fitted on try " + std::to_string(tries.fitting) +
         ", dummies on try " + std::to_string(tries.dummies);
}

// The last line a walk printed, without its line break.
std::string lastLineOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::string last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

// Plays the tree to the door as a match of the difficulty would build it, in a process of its own:
// a walk leaves the engine's state behind (the room it closed, its clocks), so a second walk in the
// generating process would not start from what a player's client starts from. The reason when
// the walker cannot finish it.
std::optional<std::string> walkTree(const RoomBatchOptions& o, const RoomTree& tree, int difficulty, int seed) {
  if (o.walkerProgram.empty()) return std::string("no program to walk the tree with");
  std::error_code ignored;
  const std::string stem = "quorvia-generate-rooms-" + std::to_string(::getpid());
  const std::filesystem::path file = std::filesystem::temp_directory_path() / (stem + ".tree");
  const std::filesystem::path log = std::filesystem::temp_directory_path() / (stem + ".log");
  try {
    Serialized<RoomTree>::writeFile(tree, file);
  } catch (const std::exception& error) {
    return std::string("cannot write the tree to walk: ") + error.what();
  }
  // Not the generation's own seed, and the same on a rerun.
  std::vector<std::string> args = {o.walkerProgram.string(), "walk-room",
                                   "--scene",                 o.scene,
                                   "--tree",                  file.string(),
                                   "--seed",                  std::to_string(seed + 1),
                                   "--difficulty",            std::to_string(difficulty),
                                   "--frame-limit",           std::to_string(o.frameLimit)};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  const bool waited = spawned == 0 && ::waitpid(child, &status, 0) == child;
  const std::string last = lastLineOf(log);
  std::filesystem::remove(file, ignored);
  std::filesystem::remove(log, ignored);
  if (spawned != 0) return "cannot start " + o.walkerProgram.string() + ": " + std::strerror(spawned);
  if (waited && WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  return last.empty() ? std::string("the walk did not end at the door") : last;
}

// The tree's quest layer by layer, as the room's debug print gives it, on `out`.
void printQuest(const Room& room, const RoomTree& tree, std::ostream& out, std::ostream& err) {
  engine::setLogSink([&out, &err](engine::LogLevel level, const std::string& message) {
    (level == engine::LogLevel::Info ? out : err) << message << '\n';
  });
  room.debugPrintRoomTreeQuest(tree);
  engine::setLogSink({});
}

// One difficulty's trees; false when the batch must stop.
bool generateDifficulty(const RoomBatchOptions& o, int difficulty, std::ostream& out, std::ostream& err) {
  Room* room = loadRoomScene(o);
  if (!room) {
    err << "generate-rooms: cannot load the room scene " << o.scene << '\n';
    return false;
  }
  const PuzzleStats* stats = room->shared ? room->shared->puzzleStats.get() : nullptr;
  if (!stats) {
    err << "generate-rooms: the scene " << o.scene << " has no puzzle statistics\n";
    return false;
  }
  const std::optional<PuzzleCounts> caps = getMaxPuzzlesCount(*stats, difficulty, o.count);
  if (!caps) {
    err << "generate-rooms: no puzzle caps for the difficulty " << difficulty << '\n';
    return false;
  }
  const std::string theme = room->roomCollection.theme;
  const std::filesystem::path folder = o.out / theme / std::to_string(difficulty);
  PuzzleCounts counts;
  int failuresInRow = 0;
  int written = 0;
  for (int seed = o.seed; written < o.count; ++seed) {
    GenerationRequest request;
    request.difficulty = difficulty;
    request.seed = seed;
    request.puzzleCounts = &counts;
    request.maxPuzzleCounts = &*caps;
    request.pairSetsFile = o.pairSetsFile;
    RunTries tries;
    GeneratedRoom generated;
    {
      BatchLog log(err, tries);
      if (o.onDraw) room->drawObserver = [&o, seed](int min, int max, int drawn) { o.onDraw(seed, min, max, drawn); };
      generated = runRoomGeneration(*room, request);
      room->drawObserver = nullptr;
    }
    if (!generated.tree) {
      err << "generate-rooms: difficulty " << difficulty << ", seed " << seed << " gave no tree: " << generated.error
          << '\n';
      if (++failuresInRow >= kRoomBatchFailuresInRow) {
        err << "generate-rooms: " << kRoomBatchFailuresInRow << " seeds in a row gave no tree\n";
        return false;
      }
      continue;
    }
    failuresInRow = 0;
    const int roomSize = room->roomDataIndex;
    const RoomTree& tree = *generated.tree;
    if (o.walk) {
      const std::optional<std::string> failed = walkTree(o, tree, difficulty, seed);
      if (failed) {
        err << "generate-rooms: difficulty " << difficulty << ", seed " << seed << ": the walk failed: " << *failed
            << '\n';
        return false;
      }
    }
    const std::string name = "gen-" + std::to_string(seed) + ".tree";
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    try {
      Serialized<RoomTree>::writeFile(tree, folder / name);
    } catch (const std::exception& error) {
      err << "generate-rooms: cannot write " << (folder / name).string() << ": " << error.what() << '\n';
      return false;
    }
    if (tree.puzzles) {
      for (const std::optional<CompactPuzzleWithDiff>& p : *tree.puzzles) {
        if (p) ++counts[PuzzleKey{PID(p->id), p->difficulty}];
      }
    }
    ++written;
    out << treeLine(theme + "/" + std::to_string(difficulty) + "/" + name, seed, roomSize, tree, tries) << '\n';
    if (o.printQuest) printQuest(*room, tree, out, err);
  }
  return true;
}

}  // namespace

int generateRoomBatch(const RoomBatchOptions& o, std::ostream& out, std::ostream& err) {
  for (const int difficulty : o.difficulties) {
    if (!generateDifficulty(o, difficulty, out, err)) return 1;
  }
  return 0;
}

CLI::App* addGenerateRoomsCommand(CLI::App& app, RoomBatchOptions& o) {
  CLI::App* command = app.add_subcommand(
      "generate-rooms", "Generate a theme's room trees into the match server's layout (<out>/<theme>/<d>/gen-<seed>.tree)");
  command->add_option("--scene", o.scene, "The theme's room scene")->required();
  command->add_option("--difficulty", o.difficulties, "The rooms' difficulties (2,5,8)")
      ->required()
      ->delimiter(',')
      ->check(CLI::Range(1, 255));
  command->add_option("--count", o.count, "Trees per difficulty")->required()->check(CLI::PositiveNumber);
  command->add_option("--seed", o.seed, "The first seed of each difficulty")->required()->check(CLI::NonNegativeNumber);
  command->add_option("--out", o.out, "The folder the theme's trees go below")->required();
  command->add_flag("--walk", o.walk, "Play each tree to the door (match seed: its seed + 1) before writing it");
  command->add_flag("--print-quest", o.printQuest, "Print each written tree's quest, layer by layer");
  return command;
}

int runGenerateRooms(const RoomBatchOptions& options) {
  RoomBatchOptions o = options;
  // The walks run this program's walk-room command.
  if (o.walk) {
    std::error_code failed;
    o.walkerProgram = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) {
      std::cerr << "generate-rooms: cannot find this program to walk the trees with: " << failed.message() << '\n';
      return 1;
    }
  }
  const int code = generateRoomBatch(o, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
