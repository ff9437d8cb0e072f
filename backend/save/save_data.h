#pragma once
// The save file "Zarvo-v53.sav": the one local file of the game, holding what the device must
// remember between runs (the remembered sign-in, settings, analytics bookkeeping, what the menu
// has shown). It is read once per run, when the first scene starts, and always written whole,
// through a temporary file renamed over it, so an interrupted write never costs the player it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "backend/serialization/serialized.h"

struct StoredAuthentication {
  bool firstLogin = true;
  bool skipPlatformAuth = false;
  uint32_t providers = 0;  // AuthenticationProvider bits of the remembered accounts
  std::string username;
  std::string password;  // protected form only, never the plain password
  template <class V>
  void fields(V& v) {
    v("firstLogin", firstLogin);
    v("skipPlatformAuth", skipPlatformAuth);
    v("providers", providers);
    v("username", username);
    v("password", password);
  }
};

struct GameSettings {
  bool musicEnabled = true;
  bool soundEnabled = true;
  int32_t qualityLevel = 1;
  template <class V>
  void fields(V& v) {
    v("musicEnabled", musicEnabled);
    v("soundEnabled", soundEnabled);
    v("qualityLevel", qualityLevel);
  }
};

struct AnalyticsData {
  int32_t playerQuitHash = 0;
  std::string playerQuitTheme;
  std::string playerQuitVersion;  // not empty: a match left by quitting waits to be reported
  std::string playerQuitProgressPoints;
  float totalPlayingTime = 0.0f;
  float timeUntilFirstGoldPurchase = 0.0f;
  float timeUntilFirstPremiumPurchase = 0.0f;
  bool didScrollToEndVault = false;
  template <class V>
  void fields(V& v) {
    v("playerQuitHash", playerQuitHash);
    v("playerQuitTheme", playerQuitTheme);
    v("playerQuitVersion", playerQuitVersion);
    v("playerQuitProgressPoints", playerQuitProgressPoints);
    v("totalPlayingTime", totalPlayingTime);
    v("timeUntilFirstGoldPurchase", timeUntilFirstGoldPurchase);
    v("timeUntilFirstPremiumPurchase", timeUntilFirstPremiumPurchase);
    v("didScrollToEndVault", didScrollToEndVault);
  }
};

struct SaveData {
  static constexpr int32_t VERSION = 1;
  static constexpr const char* SAVE_FILE_NAME = "Zarvo-v53.sav";
  // Where an unreadable save is kept aside.
  static constexpr const char* BAD_FILE_NAME = "Zarvo-v53.sav.bad";

  // Never null once a save is loaded or made: a file's null records are replaced by new ones.
  std::optional<StoredAuthentication> authentication = StoredAuthentication{};
  std::optional<GameSettings> settings = GameSettings{};
  std::optional<AnalyticsData> analyticsData = AnalyticsData{};
  int32_t lastVaultLevel = -1;
  bool surveyCompleted = false;
  int32_t surveyDialogShowCount = 0;
  int64_t lastShopEnterTicks = -1;
  List<int32_t> lastUnlockedItems;
  List<std::string> lastRoomPuzzles;
  List<int32_t> lastRewardedLootBoxes;
  List<int32_t> lastSeenShopCategory;
  List<std::string> osNotificationIds;
  bool askedForRating = false;

  template <class V>
  void fields(V& v) {
    v("authentication", authentication);
    v("settings", settings);
    v("analyticsData", analyticsData);
    v("lastVaultLevel", lastVaultLevel);
    v("surveyCompleted", surveyCompleted);
    v("surveyDialogShowCount", surveyDialogShowCount);
    v("lastShopEnterTicks", lastShopEnterTicks);
    v("lastUnlockedItems", lastUnlockedItems);
    v("lastRoomPuzzles", lastRoomPuzzles);
    v("lastRewardedLootBoxes", lastRewardedLootBoxes);
    v("lastSeenShopCategory", lastSeenShopCategory);
    v("osNotificationIds", osNotificationIds);
    v("askedForRating", askedForRating, CorvelVersion{});
  }

  // The data directory joined with the file name, read at each use (tests move the directory).
  static std::filesystem::path savePath();

  // Makes PlayerData::instance when there is none, then loads the save into its `disk`, or makes
  // a fresh save and writes it when there is no readable one. Later calls find `disk` set.
  static void init();
  // Writes PlayerData::instance->disk whole. False (logged) when the write fails; the file then
  // keeps its last content. Never throws, so the pause and quit hooks always finish.
  static bool flush();
  // The save side of a log-out that forgets the account: a new PlayerData with a new save that
  // keeps only the settings, firstLogin, skipPlatformAuth and the two survey fields; written.
  static void forgetAccount();
};
