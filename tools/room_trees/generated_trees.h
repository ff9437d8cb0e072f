#pragma once
// The generated room trees of data/rooms, beside the authored ones: the one run of
//   quorvia generate-rooms --scene DetectiveOffice --difficulty 2,5,8 --count 8 --seed 101 --walk --out data/rooms
// that writes <scene>/<d>/gen-<seed>.tree for the seeds that gave a tree. A test reruns the batch
// and compares the bytes, so a change in any draw of the generator shows as a changed file.
#include <array>

struct GeneratedTreesBatch {
  const char* scene;
  std::array<int, 3> difficulties;
  int count;  // trees written per difficulty
  int seed;   // the first seed of each difficulty
};

// From a first seed where the walker finishes every tree of the batch with every seed the walk of
// the match server's trees plays.
inline constexpr GeneratedTreesBatch kGeneratedTrees{"DetectiveOffice", {2, 5, 8}, 8, 101};
