// quorvia: the headless game host.
#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
  CLI::App app{"Quorvia Drimmel: a real-time two-player escape-room race, run headless."};
  app.set_version_flag("--version", std::string("quorvia ") + QUORVIA_VERSION);
  app.require_subcommand(0);
  CLI11_PARSE(app, argc, argv);
  if (argc == 1) std::cout << app.help();
  return 0;
}
