// The save file: its exact bytes, reading every kind of file the disk may hold, the forgetting
// log-out, and writes that fail or are cut short.
#include "backend/save/save_data.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "backend/save/game_version.h"
#include "backend/save/player_data.h"
#include "backend/save/player_debug_save.h"
#include "engine/storage.h"
#include "tests/support/log_capture.h"
#include "tests/support/startup_harness.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::TempDir;

// The bytes of a new save, field by field.
std::vector<uint8_t> goldenNewSave() {
  return {0x01, 0x01, 0x00, 0x00, 0x00,                                      // presence, version 1
          0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,  // authentication
          0x00, 0x00,
          0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00,  // settings
          0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // analytics data
          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
          0xFF, 0xFF, 0xFF, 0xFF,                                            // lastVaultLevel
          0x00, 0x00, 0x00, 0x00, 0x00,                                      // survey fields
          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,                    // lastShopEnterTicks
          0x00, 0x00, 0x00, 0x00, 0x00,                                      // five null lists
          0x00};                                                             // askedForRating
}

// A save as a player's device would hold it after some play.
SaveData playedSave() {
  SaveData save;
  save.authentication->firstLogin = false;
  save.authentication->skipPlatformAuth = true;
  save.authentication->providers = 2;
  save.authentication->username = "ada";
  save.authentication->password = "protected-form";
  save.settings->musicEnabled = false;
  save.settings->qualityLevel = 2;
  save.analyticsData->totalPlayingTime = 1234.5f;
  save.lastVaultLevel = 30;
  save.surveyCompleted = true;
  save.surveyDialogShowCount = 3;
  save.lastShopEnterTicks = 638000000000000000;
  save.lastUnlockedItems = std::vector<int32_t>{4, 8, 15};
  save.lastRoomPuzzles = std::vector<std::string>{"room1_2"};
  save.osNotificationIds = std::vector<std::string>{"17"};
  save.askedForRating = true;
  return save;
}

std::string bytesText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class SaveDataTest : public testing::Test {
 protected:
  SaveDataTest() { engine::Storage::setDataDirectory(dir_.path()); }
  ~SaveDataTest() override {
    engine::Storage::setDataDirectory({});
    PlayerData::instance.reset();
  }

  fs::path savePath() const { return dir_ / SaveData::SAVE_FILE_NAME; }
  fs::path badPath() const { return dir_ / SaveData::BAD_FILE_NAME; }
  std::string fileBytes() const { return engine::Storage::readFile(savePath()).value_or("<none>"); }
  // Files other than the save and its kept-aside copy.
  int strayFiles() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      count += entry.path() != savePath() && entry.path() != badPath();
    }
    return count;
  }

  TempDir dir_{"quorvia-save"};
};

}  // namespace

TEST_F(SaveDataTest, FirstRunMakesThePlayerAndWritesTheGoldenNewSave) {
  LogCapture log;
  SaveData::init();
  ASSERT_TRUE(PlayerData::instance);
  EXPECT_EQ(PlayerData::instance->displayName, "Anonymous");
  EXPECT_FALSE(PlayerData::instance->powerupsLevel);
  EXPECT_EQ(PlayerData::instance->speedupTicks, -1);
  EXPECT_TRUE(PlayerData::instance->ccSaveData.characterIsFemale);
  EXPECT_EQ(CC_ID::None.value, -1);
  ASSERT_EQ(goldenNewSave().size(), 77u);
  EXPECT_EQ(fileBytes(), bytesText(goldenNewSave()));
  EXPECT_EQ(fs::status(savePath()).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
  EXPECT_FALSE(log.contains("Corrupted"));
  EXPECT_FALSE(fs::exists(badPath()));
}

TEST_F(SaveDataTest, FilesOnDiskGiveTheStoredSaveOrAFreshOne) {
  const std::vector<uint8_t> played = Serialized<SaveData>::write(playedSave());
  std::vector<uint8_t> versionZero = played;
  versionZero[1] = 0;      // the class version
  versionZero.pop_back();  // askedForRating is not in such a file

  struct Case {
    std::string name;
    std::optional<std::string> file;
    bool fresh;
    bool corrupt;
  };
  std::vector<Case> cases = {{"no file", std::nullopt, true, false},
                             {"null record", std::string("\0", 1), true, false},
                             {"empty file", std::string(), true, true},
                             {"version 0", bytesText(versionZero), false, false},
                             {"whole save", bytesText(played), false, false}};
  for (size_t length = 1; length < played.size(); ++length) {
    cases.push_back({"cut at " + std::to_string(length), bytesText(played).substr(0, length), true, true});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::instance.reset();
    fs::remove(savePath());
    fs::remove(badPath());
    if (c.file) dir_.write(SaveData::SAVE_FILE_NAME, *c.file);
    LogCapture log;
    SaveData::init();
    const SaveData& disk = *PlayerData::instance->disk;
    if (c.fresh) {
      EXPECT_EQ(Serialized<SaveData>::write(disk), goldenNewSave());
      EXPECT_EQ(fileBytes(), bytesText(goldenNewSave()));
    } else {
      SaveData expected = playedSave();
      if (c.name == "version 0") expected.askedForRating = false;
      EXPECT_EQ(Serialized<SaveData>::write(disk), Serialized<SaveData>::write(expected));
    }
    EXPECT_EQ(log.contains("Corrupted save data!", engine::LogLevel::Error), c.corrupt);
    EXPECT_EQ(fs::exists(badPath()), c.corrupt);
    if (c.corrupt) {
      EXPECT_EQ(engine::Storage::readFile(badPath()), c.file);
    }
  }
}

// A save that cannot be read at all (a folder stands at its path) is a damaged one: kept aside,
// one error line, and the start-up signs in with a fresh save.
TEST(SaveDataUnreadable, AFolderAtTheSavePathIsKeptAsideAndTheGameSignsIn) {
  testing_support::StartupHarness harness;
  const fs::path save = harness.dataDir() / SaveData::SAVE_FILE_NAME;
  fs::create_directories(save / "inside");
  harness.start();
  ASSERT_TRUE(harness.stepUntilLine("Init: handle login success 2"));
  EXPECT_TRUE(Services::instance->isAuthenticatedWith(AuthenticationProvider::DeviceId));
  int saveErrors = 0;
  for (const auto& entry : harness.log.entries()) {
    saveErrors += entry.level >= engine::LogLevel::Error && entry.message.find("save") != std::string::npos;
  }
  EXPECT_EQ(saveErrors, 1);
  EXPECT_TRUE(harness.log.contains("Corrupted save data!", engine::LogLevel::Error));
  EXPECT_TRUE(fs::is_directory(harness.dataDir() / SaveData::BAD_FILE_NAME / "inside"));
  EXPECT_TRUE(fs::is_regular_file(save));
}

TEST_F(SaveDataTest, ASecondInitKeepsThePlayerAndItsSave) {
  SaveData::init();
  PlayerData* player = PlayerData::instance.get();
  const SaveData* disk = &*player->disk;
  player->disk->lastVaultLevel = 12;
  SaveData::init();
  EXPECT_EQ(PlayerData::instance.get(), player);
  EXPECT_EQ(&*PlayerData::instance->disk, disk);
  EXPECT_EQ(PlayerData::instance->disk->lastVaultLevel, 12);
}

TEST_F(SaveDataTest, ANullSubRecordInTheFileBecomesANewOne) {
  SaveData save = playedSave();
  save.settings.reset();
  dir_.write(SaveData::SAVE_FILE_NAME, bytesText(Serialized<SaveData>::write(save)));
  SaveData::init();
  ASSERT_TRUE(PlayerData::instance->disk->settings);
  EXPECT_TRUE(PlayerData::instance->disk->settings->musicEnabled);
  EXPECT_EQ(PlayerData::instance->disk->authentication->username, "ada");
}

TEST_F(SaveDataTest, ForgettingTheAccountKeepsOnlyTheFiveValues) {
  dir_.write(SaveData::SAVE_FILE_NAME, bytesText(Serialized<SaveData>::write(playedSave())));
  SaveData::init();
  PlayerData* before = PlayerData::instance.get();
  SaveData::forgetAccount();
  EXPECT_NE(PlayerData::instance.get(), before);

  SaveData expected;
  expected.settings = playedSave().settings;
  expected.authentication->firstLogin = false;
  expected.authentication->skipPlatformAuth = true;
  expected.surveyCompleted = true;
  expected.surveyDialogShowCount = 3;
  const std::vector<uint8_t> bytes = Serialized<SaveData>::write(expected);
  EXPECT_EQ(Serialized<SaveData>::write(*PlayerData::instance->disk), bytes);
  EXPECT_EQ(fileBytes(), bytesText(bytes));
  EXPECT_EQ(PlayerData::instance->displayName, "Anonymous");
}

// The disk refuses the write (here: the process may write no file this large): flush says so and
// the file keeps its last content.
TEST_F(SaveDataTest, AFlushThatCannotWriteReturnsFalseAndKeepsTheFile) {
  SaveData::init();
  const std::string before = fileBytes();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    PlayerData::instance->disk->lastUnlockedItems = std::vector<int32_t>(100, 7);
    LogCapture log;
    const bool written = SaveData::flush();
    ::_exit(!written && log.contains("save data", engine::LogLevel::Error) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fileBytes(), before);
}

// A process killed at any moment of its flushes leaves one of the two saves it wrote, and the
// next start clears the temporary it may have left.
TEST_F(SaveDataTest, AKillMidWriteLeavesOneOfTheSavesAndNoTemporary) {
  SaveData first = playedSave();
  first.lastUnlockedItems = std::vector<int32_t>(200000, 1);
  SaveData second = playedSave();
  second.lastUnlockedItems = std::vector<int32_t>(150000, 2);
  const std::string firstBytes = bytesText(Serialized<SaveData>::write(first));
  const std::string secondBytes = bytesText(Serialized<SaveData>::write(second));

  for (int delayMs : {0, 2, 5, 11, 23, 40}) {
    SCOPED_TRACE(delayMs);
    PlayerData::instance.reset();
    dir_.write(SaveData::SAVE_FILE_NAME, firstBytes);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PlayerData::instance = std::make_unique<PlayerData>();
      for (bool useSecond = true;; useSecond = !useSecond) {
        PlayerData::instance->disk = useSecond ? second : first;
        SaveData::flush();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const std::string left = fileBytes();
    EXPECT_TRUE(left == firstBytes || left == secondBytes) << left.size() << " bytes";
    SaveData::init();
    EXPECT_EQ(strayFiles(), 0);
    EXPECT_FALSE(fs::exists(badPath()));
  }
}

TEST_F(SaveDataTest, TheDebugSaveStartsWithEveryFlagSet) {
  EXPECT_EQ(PlayerDebugSave::getSavePath(), dir_ / "Zarvo-Debug-v7.sav");
  PlayerDebugSave::init();
  ASSERT_TRUE(PlayerDebugSave::instance);
  EXPECT_EQ(engine::Storage::readFile(PlayerDebugSave::getSavePath()),
            std::string("\x01\x00\x00\x00\x00\x01\x01\x01", 8));
}

TEST(GameVersion, TheBuildsAssetLoads) {
  std::optional<GameVersion> version = GameVersion::load();
  ASSERT_TRUE(version);
  EXPECT_GT(version->version, 0);
  EXPECT_FALSE(version->serverInstance.empty());
  EXPECT_FALSE(version->bundleCode.empty());
}
