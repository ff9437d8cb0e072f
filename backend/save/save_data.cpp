#include "backend/save/save_data.h"

#include <exception>
#include <system_error>
#include <utility>

#include "backend/save/player_data.h"
#include "engine/log.h"
#include "engine/storage.h"

namespace {

namespace fs = std::filesystem;

// Temporaries of an interrupted write: the storage writes ".<name>.XXXXXX" beside the file.
void removeInterruptedWrites(const fs::path& savePath) {
  const std::string prefix = "." + savePath.filename().string() + ".";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(savePath.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code ignored;
      fs::remove(entry.path(), ignored);
    }
  }
}

// A file may hold null sub-records; the game reads them everywhere, so they become new ones.
void fillNullRecords(SaveData& save) {
  if (!save.authentication) save.authentication = StoredAuthentication{};
  if (!save.settings) save.settings = GameSettings{};
  if (!save.analyticsData) save.analyticsData = AnalyticsData{};
}

// A file that cannot be read at all (an input/output error, a folder at its path) is damaged
// like one whose bytes are: kept aside, and the game starts from a fresh save.
std::optional<SaveData> readSave(const fs::path& path) {
  try {
    std::optional<SaveData> save = Serialized<SaveData>::readFile(path);
    if (save) fillNullRecords(*save);
    return save;
  } catch (const std::exception& error) {
    engine::logError(std::string("Corrupted save data! ") + error.what());
    // Kept aside (over an older one) so what the player had can still be looked at.
    std::error_code renameError;
    fs::rename(path, path.parent_path() / SaveData::BAD_FILE_NAME, renameError);
    if (renameError) {
      engine::logError("Cannot keep the corrupted save aside: " + renameError.message());
    }
    return std::nullopt;
  }
}

}  // namespace

fs::path SaveData::savePath() { return engine::Storage::dataDirectory() / SAVE_FILE_NAME; }

void SaveData::init() {
  if (!PlayerData::instance) PlayerData::instance = std::make_unique<PlayerData>();
  PlayerData& player = *PlayerData::instance;
  if (player.disk) return;
  const fs::path path = savePath();
  removeInterruptedWrites(path);
  player.disk = readSave(path);
  if (!player.disk) {
    player.disk = SaveData{};
    flush();
  }
}

bool SaveData::flush() {
  if (!PlayerData::instance || !PlayerData::instance->disk) {
    engine::logError("SaveData.flush without save data");
    return false;
  }
  try {
    Serialized<SaveData>::writeFile(*PlayerData::instance->disk, savePath());
    return true;
  } catch (const SerializationError& error) {
    engine::logError(std::string("Cannot write the save data: ") + error.what());
    return false;
  }
}

void SaveData::forgetAccount() {
  SaveData kept = PlayerData::instance && PlayerData::instance->disk ? *PlayerData::instance->disk
                                                                      : SaveData{};
  SaveData fresh;
  fresh.settings = kept.settings;
  fresh.authentication->firstLogin = kept.authentication->firstLogin;
  fresh.authentication->skipPlatformAuth = kept.authentication->skipPlatformAuth;
  fresh.surveyCompleted = kept.surveyCompleted;
  fresh.surveyDialogShowCount = kept.surveyDialogShowCount;
  PlayerData::instance = std::make_unique<PlayerData>();
  PlayerData::instance->disk = std::move(fresh);
  flush();
}
