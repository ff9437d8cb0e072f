#pragma once
// The development flags file "Zarvo-Debug-v7.sav" in the data directory. The game never opens it
// (nothing calls init) and nothing reads the flags; it is kept so that the file stays known.
#include <filesystem>
#include <memory>

struct PlayerDebugSave {
  static constexpr const char* SAVE_FILE_NAME = "Zarvo-Debug-v7.sav";
  static std::unique_ptr<PlayerDebugSave> instance;

  bool reimportShown = false;
  bool openSceneShown = false;
  bool openBlendShown = false;
  template <class V>
  void fields(V& v) {
    v("reimportShown", reimportShown);
    v("openSceneShown", openSceneShown);
    v("openBlendShown", openBlendShown);
  }

  static std::filesystem::path getSavePath();
  // When there is no instance: reads the file; without a record there, a new one with every flag
  // set, written at once.
  static void init();
  // Writes the instance; false (logged) when that fails.
  static bool flush();
};
