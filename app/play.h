#pragma once
// `quorvia play`: a whole local game. Unless pointed at running servers it starts the local
// match server and backend (temporary database, ports picked by them, fresh secrets handed over
// in their environment only), then two bot clients with data directories of their own. Every line
// of every process is printed with its prefix ("[backend]", "[match]", "[p1]", "[p2]"); what was
// started is stopped by its pid at the end.
#include <filesystem>
#include <optional>
#include <string>

//
// Each client plays its whole game (client_game.h): the tutorial, the menu, then a match against
// the other, the local match server keeping its own bot away for longer than a client's time
// limit. At the end it compares the two clients' lines of the match's room (hash and digest),
// names the winner both clients saw ("winner: p1 (name)") and prints how long each phase took.
struct PlayOptions {
  std::string backendUrl;  // empty: start the local backend
  std::string match;       // HOST:PORT of a running match server; empty: start the local one
  // With `match`: the file that server reads the backend's address from (its --backend-file),
  // where the local backend's address is written once it has started, so that the server's
  // results reach it.
  std::filesystem::path backendFile;
  double timeLimitSeconds = 600;
  // The local match server's settings; none: its own default (bonus time), or, for the wait
  // before its bot plays a player, a minute past the time limit.
  std::optional<double> bonusSeconds;
  std::optional<double> botWaitSeconds;
  // A friendly game instead of the match: both clients play their tutorials (the second ends
  // there), the first makes a code and shares it, and the second starts again with the shared
  // link as its launch link. The run passes when both reach the match start of the same
  // friendly match.
  bool friendly = false;
};

// 0 when both clients played their games to the end, built the same room and saw the same
// winner; else 1, with the reason.
int runPlay(const PlayOptions& options);
