#pragma once
// `quorvia client`: one game from "Init" with frames paced in real time, played by a bot that
// answers the start-up scene's prompts and dialogs with their buttons (signing in by device). It
// prints a line per step and ends once the room scene of its first match is active; a player past
// the tutorial reaches the menu, where the bot starts a search, cancels it, searches again and
// ends once the found match's match-start scene has loaded. With `wholeGame` it plays the
// tutorial and one match from the menu to their ends (client_game.h).
#include <optional>
#include <string>

struct ClientOptions {
  bool bot = false;
  std::string backendUrl;
  std::string dataDir;   // empty: the game's default data directory
  std::string deviceId;  // empty: the kept one, or a new one
  // The device has a platform game account, linked to the backend account once the room is up.
  bool link = false;
  // The link the device opened the game with (a friendly-game invite); empty for none.
  std::string inviteLink;
  double timeLimitSeconds = 60;
  // The whole game: the tutorial to its end, the menu's unlocks and Play, and the match found
  // played to its end (client_game.h).
  bool wholeGame = false;
  // From the menu's battle tab, a friendly game instead of Play: the bot makes a code and shares
  // it, then waits for the friend (with an invite link it waits for the menu to join that lobby).
  // The run ends once the match start loads.
  bool friendly = false;
  // With `wholeGame`: the run ends in the menu once the backend has the tutorial recorded.
  bool tutorialOnly = false;
};

// The exit code of a client the backend reports out of date.
inline constexpr int CLIENT_OUTDATED = 3;

// 0 once the room scene (or, from the menu, the match start) is active, or the whole game's match
// has ended with its awards; CLIENT_OUTDATED when the
// backend reports the client out of date; otherwise non-zero, with the reason on stderr, on the
// time limit, a reload of the start-up scene or a failure.
int runClient(const ClientOptions& options);
