#pragma once
// `quorvia play`: a whole local game. Unless pointed at running servers it starts the local
// match server and backend (temporary database, ports picked by them, fresh secrets handed over
// in their environment only), then two bot clients with data directories of their own. Every line
// of every process is printed with its prefix ("[backend]", "[match]", "[p1]", "[p2]"); what was
// started is stopped by its pid at the end.
#include <string>

struct PlayOptions {
  std::string backendUrl;  // empty: start the local backend
  std::string match;       // HOST:PORT of a running match server; empty: start the local one
  double timeLimitSeconds = 90;
};

// 0 when both clients reached their rooms.
int runPlay(const PlayOptions& options);
