#pragma once
// The room-digest command: builds rooms as both players' clients would and prints their digests,
// one from options or every case of a case file (see match/room_digest_run.h), and generated
// rooms' trees, draw logs and digests from a generation case file.
#include <string>

#include <CLI/CLI.hpp>

struct RoomDigestOptions {
  std::string cases;      // a case file; else the single room below
  std::string outDir;     // with a case file: write "<name>.digest" there
  bool writeGoldens{};    // with a case file: rewrite its golden digests
  std::string dataRoot;   // empty: the build's data folder
  std::string scene;
  std::string tree;
  int seed{};
  int difficulty{};       // 0: the tree's folder's
  int set = 1;
  bool tutorial{};
  std::string owned;      // "Dream:1,Shield:2"; empty: not handed over
  std::string generationCases;  // a generation case file (match/room_digest_generation.h)
};

CLI::App* addRoomDigestCommand(CLI::App& app, RoomDigestOptions& options);
int runRoomDigest(const RoomDigestOptions& options);
