// quorvia-match-server: the local match server that pairs players, hands out rooms, relays their
// play and names the winner.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <iostream>

#include "servers/match/match_server.h"

// Reads the options, fills the settings, starts the server and then sleeps until a stop signal. It
// returns 2 without a secret, 1 when the server cannot start, and 0 after an orderly stop; option
// errors return the parser's own code.
int main(int argc, char** argv) {
  CLI::App app{"The local match server of Quorvia Drimmel."};
  MatchServerSettings settings;
  // Defaults are set before their options are added, because capture_default_str() reads the value
  // at that moment for the help text.
  settings.roomsFolder = std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms";
  double bonusSeconds = 70;
  app.add_option("--address", settings.address, "Loopback address to listen on")
      ->capture_default_str();
  app.add_option("--port", settings.port, "Port to listen on; 0 picks a free one and prints it")
      ->capture_default_str()
      ->check(CLI::Range(0, 65535));
  app.add_option("--seed", settings.seed,
                 "Seed of the generator behind every drawn decision (rooms, seeds, codes, shields, the bot)")
      ->required();
  app.add_option("--rooms", settings.roomsFolder,
                 "Folder of room trees, laid out as <theme>/<difficulty>/<name>.tree, the tutorial's below "
                 "Tutorial/")
      ->capture_default_str();
  app.add_option("--bonus-time", bonusSeconds,
                 "Seconds the loser plays on after the winner has left through the door")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  app.add_option("--backend", settings.reporting.backendUrl,
                 "The backend's address (ws://HOST:PORT), where each player's match result goes");
  app.add_option("--backend-file", settings.reporting.backendUrlFile,
                 "A file whose first line is the backend's address, read when a result is due (for a "
                 "backend started after this server)");
  // Seconds as typed; they become milliseconds only after parsing, as the variables still hold
  // their defaults here.
  double botWaitSeconds = 5;
  double botSecondsPerDifficulty = 90;
  double botPaceSeconds = 0.5;
  double botMoveSeconds = 8;
  app.add_option("--bot-wait", botWaitSeconds,
                 "Seconds a player waits in the random lobby before the server's bot plays them")
      ->capture_default_str()
      ->check(CLI::NonNegativeNumber);
  app.add_option("--bot-time", botSecondsPerDifficulty,
                 "Seconds the bot takes to reach the door, per difficulty level of the room "
                 "(a tenth more or less, drawn per match)")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  // The upper limit stays below the three seconds of silence after which the game blocks.
  app.add_option("--bot-pace", botPaceSeconds, "Seconds between two progress reports of the bot")
      ->capture_default_str()
      ->check(CLI::Range(0.05, 2.5));
  // The limit stays below the ten seconds a duel allows. With the default of 8 the bot thinks for
  // between 1 and 8 seconds.
  app.add_option("--bot-move", botMoveSeconds,
                 "Longest seconds the bot thinks over a duel move (at least an eighth of it)")
      ->capture_default_str()
      ->check(CLI::Range(0.0, 9.5));
  app.footer(
      "Environment: QUORVIA_MATCH_SECRET holds the secret shared with the backend, which signs "
      "the match tokens (required).");
  // Returns from main on --help or a bad option, before the secret is read or a port opened.
  CLI11_PARSE(app, argc, argv);

  // The secret the backend signs match tokens with; a setting, never a built-in value.
  const char* secret = std::getenv("QUORVIA_MATCH_SECRET");
  // A variable that is set but empty counts as missing.
  if (!secret || !*secret) {
    std::cerr << "QUORVIA_MATCH_SECRET must hold the secret shared with the backend\n";
    return 2;
  }
  settings.rules.tokenSecret = secret;
  // Adding a half rounds to the nearest millisecond, so 0.0296 s gives 30 and not 29. This works
  // for values from zero up, which the option checks ensure.
  auto milliseconds = [](double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000 + 0.5));
  };
  settings.rules.bonusTime = milliseconds(bonusSeconds);
  settings.rules.botWait = milliseconds(botWaitSeconds);
  settings.rules.bot.timePerDifficulty = milliseconds(botSecondsPerDifficulty);
  settings.rules.bot.pace = milliseconds(botPaceSeconds);
  settings.rules.bot.longestMove = milliseconds(botMoveSeconds);

  // The serving thread inherits the blocked signals; this thread waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before the server starts its thread, which takes over this mask. With the signals
  // unblocked, SIGINT would end the process by default and stop() would not run.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  MatchServer server(settings);
  if (!server.start()) {
    std::cerr << server.error() << "\n";
    return 1;
  }
  // Prints the port really bound, which matters with --port 0. The flush lets a program reading
  // through a pipe see the line at once.
  std::cout << "Listening on " << settings.address << ":" << server.port() << std::endl;
  int signal = 0;
  // A signal that arrived during the start is still pending, as it was blocked, and is taken here
  // immediately.
  sigwait(&stopSignals, &signal);
  server.stop();
  return 0;
}
