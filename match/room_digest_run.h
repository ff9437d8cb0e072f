#pragma once
// Building a room from a scene, a tree file and a match's hand-over, and taking its digest: what
// the room-digest command and the golden tests do. A table of such cases sits beside the golden
// digests it is checked against.
//
// A case file holds one case per line, blanks between the fields, '#' starting a comment:
//   name  data-root  scene  tree  seed  difficulty  set  tutorial  owned
// The data root and the tree are paths relative to the case file's folder; the scene is a scene
// name under the data root; `set` is the match's powerup set (selectedColor); `tutorial` is 0 or
// 1; `owned` lists powerup levels as "Dream:1,Shield:2", or "-" for a hand-over without them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "room/room_tree.h"

struct RoomDigestCase {
  std::string name;
  std::filesystem::path dataRoot;  // empty: the build's data folder
  std::string scene;
  std::filesystem::path tree;
  int seed{};
  int difficulty = 1;
  int selectedColor = 1;
  bool tutorial{};
  std::optional<std::vector<std::pair<std::string, int>>> owned;  // none: not handed over
};

struct RoomDigestResult {
  std::string text;  // the digest text, its hash line last
  std::uint64_t hash{};
};

// A case file's lines split at blanks, '#' comments and empty lines dropped, each with its line
// number; nothing and `error` set when the file cannot be read.
struct CaseFileLine {
  int number{};
  std::vector<std::string> fields;
};
std::optional<std::vector<CaseFileLine>> readCaseFileLines(const std::filesystem::path& file, std::string& error);
// A field that is a whole int, else nothing.
std::optional<int> parseCaseInt(const std::string& text);

// The cases of a case file, paths resolved; nothing and `error` set when the file is missing or a
// line does not fit.
std::optional<std::vector<RoomDigestCase>> readRoomDigestCases(const std::filesystem::path& file, std::string& error);
// Owned powerup levels written "Dream:1,Shield:2"; nothing when the text does not fit.
std::optional<std::vector<std::pair<std::string, int>>> parseRoomDigestOwned(const std::string& text);
// Where the golden digest of a case of that file lies: "<name>.digest" in the folder "digests"
// beside the file.
std::filesystem::path roomDigestGolden(const std::filesystem::path& caseFile, const std::string& name);
// Loads the scene (in single mode), hands the tree and the rest to its room controller, builds
// the room and takes the digest. Nothing and `error` set when the scene, its room controller or
// the tree cannot be read, or the build refuses.
std::optional<RoomDigestResult> runRoomDigestCase(const RoomDigestCase& c, std::string& error);
// The same for a tree in memory (`c.tree` is not read).
std::optional<RoomDigestResult> buildRoomDigest(const RoomDigestCase& c, RoomTree tree, std::string& error);
