#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/storage.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using engine::Storage;

namespace {

class StorageTest : public testing::Test {
 protected:
  // Files in the folder other than the target: a failed write must leave no temporary behind.
  int strayFiles(const fs::path& target) const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path())) count += entry.path() != target;
    return count;
  }

  testing_support::TempDir dir_{"quorvia-storage"};
};

}  // namespace

TEST_F(StorageTest, WriteReplacesTheWholeFile) {
  const fs::path file = dir_ / "Zarvo-v53.sav";
  EXPECT_FALSE(Storage::readFile(file));
  ASSERT_TRUE(Storage::writeFile(file, std::string("first, longer content\0x", 23)));
  EXPECT_EQ(Storage::readFile(file), std::string("first, longer content\0x", 23));
  ASSERT_TRUE(Storage::writeFile(file, "second"));
  EXPECT_EQ(Storage::readFile(file), "second");
  ASSERT_TRUE(Storage::writeFile(file, ""));
  EXPECT_EQ(Storage::readFile(file), "");
  EXPECT_EQ(strayFiles(file), 0);
  EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

// The disk fills up in the middle of the new content: the old file stays whole.
TEST_F(StorageTest, AWriteThatFailsHalfwayKeepsTheOldFile) {
  const fs::path file = dir_ / "save.sav";
  ASSERT_TRUE(Storage::writeFile(file, "old content"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    testing_support::LogCapture capture;
    const bool written = Storage::writeFile(file, std::string(100000, 'n'));
    ::_exit(!written && capture.contains("save.sav", engine::LogLevel::Error) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write must report false and log";
  EXPECT_EQ(Storage::readFile(file), "old content");
  EXPECT_EQ(strayFiles(file), 0);
}

// The process dies at some moment of a large write: whenever that is, the file is old or new.
TEST_F(StorageTest, AProcessKilledMidWriteLeavesTheOldOrTheNewFile) {
  const fs::path file = dir_ / "save.sav";
  const std::string oldContent(3 << 20, 'o');
  const std::string newContent(24 << 20, 'n');
  for (int delayMs : {0, 1, 3, 8, 20, 60}) {
    ASSERT_TRUE(Storage::writeFile(file, oldContent));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) Storage::writeFile(file, newContent);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const auto content = Storage::readFile(file);
    ASSERT_TRUE(content);
    EXPECT_TRUE(*content == oldContent || *content == newContent)
        << "torn file of " << content->size() << " bytes after " << delayMs << " ms";
  }
}

TEST_F(StorageTest, AWriteIntoAMissingFolderFailsAndSaysSo) {
  testing_support::LogCapture capture;
  EXPECT_FALSE(Storage::writeFile(dir_ / "missing" / "save.sav", "x"));
  EXPECT_TRUE(capture.contains("save.sav", engine::LogLevel::Error));
}

TEST_F(StorageTest, DataDirectoryFollowsSettingThenXdgThenHome) {
  struct Case {
    const char* setting;
    const char* xdg;
    fs::path expected;
  };
  const Case cases[] = {
      {"set", "xdg", dir_ / "set"},
      {nullptr, "xdg", dir_ / "xdg" / "quorvia-drimmel"},
      {"", "xdg", dir_ / "xdg" / "quorvia-drimmel"},
      {nullptr, nullptr, dir_ / "home" / ".local/share/quorvia-drimmel"},
  };
  ::setenv("HOME", (dir_ / "home").c_str(), 1);
  for (const Case& c : cases) {
    const std::string setting = c.setting && *c.setting ? (dir_ / c.setting).string() : "";
    c.setting ? ::setenv("QUORVIA_DATA_DIR", setting.c_str(), 1) : ::unsetenv("QUORVIA_DATA_DIR");
    c.xdg ? ::setenv("XDG_DATA_HOME", (dir_ / c.xdg).c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Storage::dataDirectory(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;  // created on first use
  }
  Storage::setDataDirectory(dir_ / "override");
  EXPECT_EQ(Storage::dataDirectory(), dir_ / "override");
  EXPECT_TRUE(fs::is_directory(dir_ / "override"));
}
