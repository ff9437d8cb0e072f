#include "backend/save/player_debug_save.h"

#include "backend/serialization/serialized.h"
#include "engine/log.h"
#include "engine/storage.h"

std::unique_ptr<PlayerDebugSave> PlayerDebugSave::instance;

std::filesystem::path PlayerDebugSave::getSavePath() {
  return engine::Storage::dataDirectory() / SAVE_FILE_NAME;
}

void PlayerDebugSave::init() {
  if (instance) return;
  std::optional<PlayerDebugSave> read;
  try {
    read = Serialized<PlayerDebugSave>::readFile(getSavePath());
  } catch (const SerializationError& error) {
    engine::logError(std::string("Corrupted debug save: ") + error.what());
  }
  if (read) {
    instance = std::make_unique<PlayerDebugSave>(*read);
    return;
  }
  instance = std::make_unique<PlayerDebugSave>(PlayerDebugSave{true, true, true});
  flush();
}

bool PlayerDebugSave::flush() {
  if (!instance) return false;
  try {
    Serialized<PlayerDebugSave>::writeFile(*instance, getSavePath());
    return true;
  } catch (const SerializationError& error) {
    engine::logError(std::string("Cannot write the debug save: ") + error.what());
    return false;
  }
}
