#pragma once
// The generate-rooms command: a batch of generated room trees for one theme, as the authoring tool
// writes them for the match server: per difficulty, seeds s, s + 1, ... until the wanted count of
// trees is written, the batch's puzzle counts keeping any one puzzle from filling every room, each
// tree walked to the door first when asked.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

struct RoomBatchOptions {
  std::string scene;             // the theme's room scene
  std::vector<int> difficulties;
  int count = 1;                 // trees per difficulty
  int seed = 1;                  // the first seed of each difficulty
  std::filesystem::path out;     // trees go to <out>/<theme>/<difficulty>/gen-<seed>.tree
  // Each tree is played to the door by the walker (match seed: its seed + 1) before it is written,
  // by the walk-room command of `walkerProgram` in a process of its own.
  bool walk = false;
  int frameLimit = 20000;        // of each walk
  std::filesystem::path walkerProgram;
  bool printQuest = false;       // each written tree's quest layers after its line
  std::filesystem::path dataRoot;      // the scene's data folder; empty: the game's
  std::filesystem::path pairSetsFile;  // the valid-pair sets; empty: the theme's
  // Told of every draw of every run, as the room makes it: the run's seed, the range and the result.
  std::function<void(int seed, int min, int max, int drawn)> onDraw;
};

// Runs after this many failed seeds in a row end the batch.
inline constexpr int kRoomBatchFailuresInRow = 50;

// One line per written tree on `out`; skipped seeds and errors on `err`. 0 when every difficulty
// got its trees, 1 when the scene or statistics are unusable, a tree could not be written, a walk
// failed or too many seeds in a row gave no tree.
int generateRoomBatch(const RoomBatchOptions& options, std::ostream& out, std::ostream& err);

CLI::App* addGenerateRoomsCommand(CLI::App& app, RoomBatchOptions& options);
// The batch on stdout and stderr, the walks by this program: 0 when every tree was written (and
// walked), 1 with the reason on stderr otherwise.
int runGenerateRooms(const RoomBatchOptions& options);
