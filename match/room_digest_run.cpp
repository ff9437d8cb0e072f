/*
 * Reads the case tables and builds the room a case describes, up to its hashed digest text.
 * runRoomDigestCase only adds reading the tree file; buildRoomDigest loads the scene, fills the
 * static Room::roomParams, lets the room build itself from them and writes the result out. The
 * data root, the active scene and roomParams are shared by the whole program, so cases have to run
 * one after another.
 */
#include "match/room_digest_run.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "backend/serialization/binary_reader.h"
#include "backend/serialization/serialized.h"
#include "engine/resources.h"
#include "engine/scene/scene.h"
#include "match/room.h"
#include "match/room_digest.h"

std::optional<int> parseCaseInt(const std::string& text) {
  int value = 0;
  // from_chars skips no blanks and takes no plus sign, so "+5" fails, and the test of `end`
  // refuses "12x". "-3" is accepted; a number too large for int is not.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<CaseFileLine>> readCaseFileLines(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the case file " + file.string();
    return std::nullopt;
  }
  std::vector<CaseFileLine> lines;
  std::string line;
  // Dropped lines are counted too, so that an error names the line as an editor shows it.
  for (int number = 1; std::getline(in, line); ++number) {
    // A '#' cuts the line even in the middle of a field, so no field can contain one.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    CaseFileLine read{number, {}};
    for (std::string field; fields >> field;) read.fields.push_back(field);
    if (!read.fields.empty()) lines.push_back(std::move(read));
  }
  return lines;
}

std::optional<std::vector<std::pair<std::string, int>>> parseRoomDigestOwned(const std::string& text) {
  std::vector<std::pair<std::string, int>> owned;
  std::stringstream entries(text);
  std::string entry;
  // "Dream:1,Shield:2" gives two pairs. "Dream", ":1" and an empty entry between two commas are
  // refused; an empty text gives an empty list, which is not the same as nothing.
  while (std::getline(entries, entry, ',')) {
    const std::size_t colon = entry.find(':');
    std::optional<int> level = colon == std::string::npos ? std::nullopt : parseCaseInt(entry.substr(colon + 1));
    if (!level || colon == 0) return std::nullopt;
    owned.emplace_back(entry.substr(0, colon), *level);
  }
  return owned;
}

namespace {

Room* roomOfActiveScene() {
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

}  // namespace

std::optional<std::vector<RoomDigestCase>> readRoomDigestCases(const std::filesystem::path& file, std::string& error) {
  const std::optional<std::vector<CaseFileLine>> lines = readCaseFileLines(file, error);
  if (!lines) return std::nullopt;
  const std::filesystem::path folder = file.parent_path();
  std::vector<RoomDigestCase> cases;
  for (const auto& [number, f] : *lines) {
    const std::optional<int> seed = f.size() == 9 ? parseCaseInt(f[4]) : std::nullopt;
    const std::optional<int> difficulty = f.size() == 9 ? parseCaseInt(f[5]) : std::nullopt;
    const std::optional<int> set = f.size() == 9 ? parseCaseInt(f[6]) : std::nullopt;
    const bool tutorialOk = f.size() == 9 && (f[7] == "0" || f[7] == "1");
    RoomDigestCase c;
    if (f.size() == 9 && f[8] != "-") c.owned = parseRoomDigestOwned(f[8]);
    // With a field count other than nine `seed` is empty, which ends the test before f[8] is read.
    if (!seed || !difficulty || !set || !tutorialOk || (f[8] != "-" && !c.owned)) {
      error = file.string() + ":" + std::to_string(number) +
              ": expected name, data root, scene, tree, seed, difficulty, set, tutorial 0/1, owned levels or -";
      return std::nullopt;
    }
    c.name = f[0];
    c.dataRoot = (folder / f[1]).lexically_normal();
    c.scene = f[2];
    c.tree = (folder / f[3]).lexically_normal();
    c.seed = *seed;
    c.difficulty = *difficulty;
    c.selectedColor = *set;
    c.tutorial = f[7] == "1";
    cases.push_back(std::move(c));
  }
  return cases;
}

std::filesystem::path roomDigestGolden(const std::filesystem::path& caseFile, const std::string& name) {
  // For "tables/rooms.txt" and "attic" this is "tables/digests/attic.digest".
  return caseFile.parent_path() / "digests" / (name + ".digest");
}

std::optional<RoomDigestResult> runRoomDigestCase(const RoomDigestCase& c, std::string& error) {
  std::optional<RoomTree> tree;
  try {
    tree = Serialized<RoomTree>::readFile(c.tree);
  } catch (const SerializationError& broken) {
    error = "cannot read the room tree " + c.tree.string() + ": " + broken.what();
    return std::nullopt;
  }
  if (!tree) {
    error = "no room tree in " + c.tree.string();
    return std::nullopt;
  }
  return buildRoomDigest(c, std::move(*tree), error);
}

std::optional<RoomDigestResult> buildRoomDigest(const RoomDigestCase& c, RoomTree tree, std::string& error) {
  engine::setDataRoot(c.dataRoot);
  const bool loaded = engine::SceneManager::loadScene(c.scene);
  engine::setDataRoot({});
  Room* room = loaded ? roomOfActiveScene() : nullptr;
  if (!room) {
    error = loaded ? "the scene " + c.scene + " has no room controller" : "cannot load the scene " + c.scene;
    return std::nullopt;
  }

  // Starts from fresh parameters so nothing of an earlier case carries over.
  Room::roomParams = RoomParams();
  Room::roomParams.roomTree = std::move(tree);
  Room::roomParams.seed = c.seed;
  Room::roomParams.difficulty = c.difficulty;
  Room::roomParams.selectedColor = c.selectedColor;
  Room::roomParams.tutorial = c.tutorial;
  Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
  if (c.owned) {
    // A name listed twice keeps its later level.
    for (const auto& [id, level] : *c.owned) (*Room::roomParams.ownedPowerups)[PID(id)] = level;
  } else {
    // No map at all, as opposed to an empty one, stands for levels that were not handed over.
    Room::roomParams.ownedPowerups = nullptr;
  }

  std::vector<RoomDraw> draws;
  room->drawObserver = [&draws](int min, int max, int result) { draws.push_back(RoomDraw{min, max, result}); };
  const bool built = room->genRoom();
  // The observer refers to the local `draws`, so it is taken off before either return.
  room->drawObserver = nullptr;
  if (!built) {
    error = "the room of " + c.name + " was not built";
    return std::nullopt;
  }
  RoomDigestResult result;
  result.text = RoomDigest::text(*room, draws);
  // Hashed before the hash line is added, so a check of the hash must leave out the last line.
  result.hash = RoomDigest::fnv1a64(result.text);
  result.text += "fnv1a64 " + RoomDigest::hashText(result.hash) + '\n';
  return result;
}
