// quorvia-backend: the local game backend. Prints the port it listens on, then serves until it
// receives SIGINT or SIGTERM.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/log.h"
#include "servers/backend/backend_server.h"

namespace {

// "KEY=VALUE" into its two parts; false without "=".
bool splitPair(const std::string& text, std::string& key, std::string& value) {
  // Cuts at the first '=', so the value may hold more of them: "A=B=C" gives "A" and "B=C". An
  // empty key is refused too, and key and value then stay untouched.
  size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  key = text.substr(0, equals);
  value = text.substr(equals + 1);
  return true;
}

// The file wins over the environment variable, and a file that cannot be read throws instead of
// falling back. With neither, the secret is empty, which main meets with a warning.
std::string readSecret(const std::string& file) {
  if (!file.empty()) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the match secret file " + file);
    std::stringstream text;
    text << in.rdbuf();
    // Trailing line ends are cut, since a text editor usually adds one: "abc\r\n" gives "abc".
    // Spaces stay part of the secret, and the environment variable's value is taken as it is.
    std::string secret = text.str();
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    return secret;
  }
  const char* fromEnvironment = std::getenv("QUORVIA_MATCH_SECRET");
  return fromEnvironment ? fromEnvironment : "";
}

}  // namespace

// Fills the settings from the command line and the environment, starts the server and then only
// waits for a signal. The exit code is 0 after SIGINT or SIGTERM and 1 when a standard exception
// ends the run; the parser returns its own code for --help or a bad option.
int main(int argc, char** argv) {
  backend_server::BackendSettings settings;
  std::string secretFile;
  std::vector<std::string> faultErrors;
  std::vector<std::string> faultLate;
  std::vector<std::string> faultDrop;
  std::vector<std::string> faultMalformed;

  CLI::App app{"Quorvia local game backend"};
  app.add_option("--address", settings.address, "Loopback address to listen on")
      ->capture_default_str();
  app.add_option("--port", settings.port, "Port to listen on; 0 picks a free one")
      ->capture_default_str();
  app.add_option("--database", settings.database, "SQLite file, or :memory:")->capture_default_str();
  app.add_option("--goods", settings.goodsFile, "Goods catalogue (JSON)")->capture_default_str();
  app.add_option("--cosmetics", settings.cosmeticsFile, "Cosmetics catalogue (JSON): the items and colours sold")
      ->capture_default_str();
  app.add_option("--match-host", settings.matchHost, "Match server host handed out with tokens")
      ->capture_default_str();
  app.add_option("--match-port", settings.matchPort, "Match server port handed out with tokens");
  app.add_option("--match-secret-file", secretFile,
                 "File holding the secret shared with the match server (otherwise the "
                 "environment variable QUORVIA_MATCH_SECRET)");
  app.add_option("--token-lifetime", settings.matchTokenLifetimeSeconds,
                 "Seconds a match token stays valid")
      ->capture_default_str();
  app.add_option("--rules", settings.rulesFile, "Economy rules (JSON)")->capture_default_str();
  app.add_option("--match-awards", settings.matchAwardsFile, "Match award rules (JSON)")->capture_default_str();
  uint64_t seed = 0;
  CLI::Option* seedOption = app.add_option("--seed", seed, "Seed of the chest draws (random when left out)");
  app.add_option("--minimum-version", settings.minimumVersion,
                 "Clients of a lower version are answered OUTDATED")
      ->capture_default_str();
  app.add_option("--password-threads", settings.passwordThreads,
                 "Threads that hash and check passwords, apart from the network thread")
      ->capture_default_str()
      ->check(CLI::Range(1, 64));
  app.add_option("--session-lifetime", settings.sessionLifetimeSeconds,
                 "Seconds a sign-in session stays valid; older sessions are removed")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  app.add_option("--fault-error", faultErrors,
                 "KEY=JSON: answer the event or request type KEY with this errors object");
  app.add_option("--fault-late", faultLate, "KEY=MS: answer KEY after MS milliseconds");
  app.add_option("--fault-drop", faultDrop, "KEY: drop the connection instead of answering KEY");
  app.add_option("--fault-malformed", faultMalformed, "KEY: answer KEY with a malformed body");
  CLI11_PARSE(app, argc, argv);
  // True when --seed was given, so a seed of 0 counts as well; otherwise randomSeed keeps its
  // initial value.
  if (*seedOption) settings.randomSeed = seed;

  try {
    for (const std::string& entry : faultErrors) {
      std::string key, value;
      nlohmann::json errors;
      if (splitPair(entry, key, value)) errors = nlohmann::json::parse(value, nullptr, false);
      // A failed split leaves errors null and a syntax error leaves it discarded, so this one
      // check covers both, as well as valid JSON of another shape such as 5 or [].
      if (errors.is_discarded() || !errors.is_object()) {
        throw std::runtime_error("--fault-error wants KEY={...}: " + entry);
      }
      settings.faults.errors[key] = errors;
    }
    for (const std::string& entry : faultLate) {
      std::string key, value;
      if (!splitPair(entry, key, value)) throw std::runtime_error("--fault-late wants KEY=MS");
      settings.faults.lateMs[key] = std::stoi(value);
    }
    settings.faults.drop.insert(faultDrop.begin(), faultDrop.end());
    settings.faults.malformed.insert(faultMalformed.begin(), faultMalformed.end());
    settings.matchSecret = readSecret(secretFile);
    if (const char* platformSecret = std::getenv("QUORVIA_PLATFORM_SECRET")) settings.platformSecret = platformSecret;
    if (settings.matchSecret.empty()) {
      engine::logWarning("No match secret: GET_TOKEN answers an error until one is set");
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before any thread starts, so that only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // A new thread inherits the signal mask of the thread that starts it, so the server may start
    // only after the block above.
    backend_server::BackendServer server(settings);
    uint16_t port = server.start();
    // Printed once start has returned, because with --port 0 the number is not known earlier.
    // std::endl flushes, so a program reading the port through a pipe gets the line at once.
    std::cout << port << std::endl;
    int received = 0;
    // A signal that arrives between the block and this line stays pending and is taken here, so an
    // early SIGTERM still leads to stop.
    sigwait(&signals, &received);
    server.stop();
  } catch (const std::exception& error) {
    engine::logError(error.what());
    return 1;
  }
  return 0;
}
