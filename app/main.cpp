// quorvia: the headless game host.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/room_digest_command.h"
#ifndef QUORVIA_DIGEST_ONLY
#include "app/client.h"
#include "app/generate_rooms_command.h"
#include "app/obstacle_board_command.h"
#include "app/packing_bench_command.h"
#include "app/play.h"
#include "app/test_room_command.h"
#include "app/walk_room_command.h"
#include "backend/scene_components.h"
#include "puzzles/picture/slide_puzzle_sets.h"
#include "tools/unblock_levels/unblock_levels_command.h"
#include "tools/tilt_sets/tilt_sets_command.h"
#include "tools/laser_levels/laser_levels.h"
#include "tools/colour_chain_boards/colour_chain_boards.h"
#endif

// Options live in locals of this function, and CLI11 writes the parsed values straight into them,
// so each must be declared before the parse and outlive it. The add functions and add_subcommand
// hand back a command owned by `app`; after the parse it tests true when it was given, and the
// chain of ifs picks the run function by that. A new command needs both halves: its registration
// above the parse, and a branch below it or a callback.
int main(int argc, char** argv) {
  CLI::App app{"Quorvia Drimmel: a real-time two-player escape-room race, run headless."};
  app.set_version_flag("--version", std::string("quorvia ") + QUORVIA_VERSION);
  // Zero commands are allowed so that a bare run can reach the help at the end, and at most one,
  // so no two of the branches below can both apply.
  app.require_subcommand(0, 1);

  RoomDigestOptions digest;
  CLI::App* digestCommand = addRoomDigestCommand(app, digest);
  // A build for the second toolchain's check holds that command alone.
#ifdef QUORVIA_DIGEST_ONLY
  CLI11_PARSE(app, argc, argv);
  if (*digestCommand) return runRoomDigest(digest);
#else

  ClientOptions client;
  CLI::App* clientCommand = app.add_subcommand("client", "One game from the start-up scene, played by the bot");
  clientCommand->add_flag("--bot", client.bot, "The bot answers prompts and dialogs by their buttons");
  // Required only once `client` is on the command line: CLI11 checks a subcommand's required
  // options when that subcommand was parsed, so the other commands run without a backend address.
  clientCommand->add_option("--backend", client.backendUrl, "The backend's address (ws://host:port)")->required();
  clientCommand->add_option("--data-dir", client.dataDir, "The device's data directory");
  clientCommand->add_option("--device-id", client.deviceId, "The device id (32 lower-case hex digits)");
  clientCommand->add_flag("--link", client.link,
                          "The device has a platform game account, linked once the room is active");
  clientCommand->add_option("--invite,--invite-link", client.inviteLink,
                            "The link the device opens the game with (a friendly-game invite)");
  clientCommand->add_flag("--friendly", client.friendly,
                          "A friendly game from the menu: the bot makes a code and shares it (with --invite it "
                          "waits for the invite's lobby); the run ends at the match start");
  clientCommand->add_flag("--tutorial-only", client.tutorialOnly,
                          "With --whole-game: end in the menu once the tutorial is recorded");
  clientCommand->add_flag("--whole-game", client.wholeGame,
                          "The tutorial, then a match from the menu, each played to its end");
  // The help shows whatever the field holds at this point, so the default is changed in the
  // options struct alone. PositiveNumber turns 0 away during the parse, before a game starts.
  clientCommand->add_option("--time-limit", client.timeLimitSeconds, "Seconds before the run gives up")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);

  PlayOptions play;
  CLI::App* playCommand = app.add_subcommand("play", "Two bots play against the local servers");
  playCommand->add_option("--backend", play.backendUrl, "A running backend instead of a local one");
  playCommand->add_option("--match", play.match, "A running match server (HOST:PORT) for the local backend");
  playCommand->add_option("--backend-file", play.backendFile,
                          "With --match: the file that server reads the backend's address from (its --backend-file)");
  playCommand->add_option("--time-limit", play.timeLimitSeconds, "Seconds each player may take")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  playCommand->add_option("--bonus-time", play.bonusSeconds,
                          "The local match server's bonus time: seconds the loser plays on after the winner's exit")
      ->check(CLI::NonNegativeNumber);
  playCommand->add_option("--bot-wait", play.botWaitSeconds,
                          "Seconds the local match server waits before its bot plays a searching player "
                          "(default: a minute past the time limit)")
      ->check(CLI::NonNegativeNumber);
  playCommand->add_flag("--friendly", play.friendly,
                        "After both tutorials the first bot makes a friendly code and shares it, the second opens "
                        "the shared link; both end at the match start");

  WalkRoomOptions walk;
  CLI::App* walkCommand = addWalkRoomCommand(app, walk);
  TestRoomOptions testRoom;
  CLI::App* testRoomCommand = addTestRoomCommand(app, testRoom);

  RoomBatchOptions generateRooms;
  CLI::App* generateRoomsCommand = addGenerateRoomsCommand(app, generateRooms);

  // Authoring: new token-sliding sets, printed as rows of the built-in table.
  int slideSeed = 0;
  int slideCount = 10;
  int slideSegments = 3;
  CLI::App* slideSets = app.add_subcommand("slide-sets", "Generate token-sliding sets as rows of the set table");
  slideSets->add_option("--seed", slideSeed, "seed of the random source")->capture_default_str();
  slideSets->add_option("--count", slideCount, "generator runs")->check(CLI::NonNegativeNumber)->capture_default_str();
  slideSets->add_option("--segments", slideSegments, "rounds of slides per set")
      ->check(CLI::Range(1, 16))
      ->capture_default_str();
  // CLI11 runs this callback inside the parse, after the command's options are read, which is why
  // slide-sets has no branch in the chain below. The captures are references, so they see the
  // parsed values: `quorvia slide-sets --count 3` runs with seed 0, count 3 and segments 3, then
  // main goes on to its final return with argc 4 and no help.
  slideSets->callback([&] { SlidePuzzleSets::printGeneratedSets(std::cout, std::cerr, slideSeed, slideCount, slideSegments); });

  ObstacleBoardOptions obstacleBoard;
  CLI::App* obstacleBoardCommand = addObstacleBoardCommand(app, obstacleBoard);
  PackingBenchOptions packingBench;
  CLI::App* packingBenchCommand = addPackingBenchCommand(app, packingBench);

  UnblockLevelsOptions unblock;
  CLI::App* unblockCommand = addUnblockLevelsCommand(app, unblock);
  TiltSetsOptions tiltSets;
  CLI::App* tiltSetsCommand = addTiltSetsCommand(app, tiltSets);
  LaserLevelsOptions laser;
  CLI::App* laserCommand = addLaserLevelsCommand(app, laser);

  // Authoring: the colour-chain board table, made from a seed.
  int chainSeed = 0;
  // Built before the parse, so it serves as the default that --out replaces as a whole; a path
  // given there is not joined to the data root.
  std::string chainOut = std::string(QUORVIA_DATA_ROOT) + "/resources/" + DotsBoards::ASSET + ".json";
  CLI::App* chainBoards = app.add_subcommand("colour-chain-boards", "Make the colour-chain board table");
  chainBoards->add_option("--seed", chainSeed, "seed of the random source")->required();
  chainBoards->add_option("--out", chainOut, "the table file")->capture_default_str();

  // The macro returns from main by itself on --help, --version or a parse error, with CLI11's exit
  // code, so the code below sees options that passed their checks.
  CLI11_PARSE(app, argc, argv);
  if (*digestCommand) return runRoomDigest(digest);
  if (*unblockCommand) return runUnblockLevels(unblock);
  if (*tiltSetsCommand) return runTiltSets(tiltSets);
  if (*laserCommand) {
    // Registration comes first, so the component types are known by the time the levels are made;
    // no other branch here makes this call.
    registerSceneComponents();
    return printLaserLevels(laser, std::cout, std::cerr);
  }
  if (*chainBoards) return writeColourChainBoards(chainSeed, chainOut, std::cerr);
  if (*clientCommand) {
    const int code = runClient(client);
    // The match connection's threads are never joined: the process ends here, without running
    // static destructors under their feet.
    std::fflush(nullptr);
    // _Exit skips static destructors and atexit handlers and need not flush stdio, so the flush
    // has to come before it; otherwise lines still buffered, as when stdout is a pipe, could be
    // lost. Returning `code` from main would run those destructors.
    std::_Exit(code);
  }
  if (*playCommand) return runPlay(play);
  if (*walkCommand) return runWalkRoom(walk);
  if (*testRoomCommand) return runTestRoom(testRoom);
  if (*generateRoomsCommand) return runGenerateRooms(generateRooms);
  if (*obstacleBoardCommand) return runObstacleBoardCommand(obstacleBoard);
  if (*packingBenchCommand) return runPackingBench(packingBench);
#endif
  // argc is 1 when nothing follows the program name, so a bare run prints the help and still exits
  // with 0.
  if (argc == 1) std::cout << app.help();
  return 0;
}
