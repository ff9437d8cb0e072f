#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/log.h"
#include "tests/support/log_capture.h"

using engine::LogLevel;

TEST(Log, LevelsReachTheSinkInOrder) {
  testing_support::LogCapture capture;
  engine::log("one");
  engine::logWarning("two");
  engine::logError("three");
  engine::logException(std::runtime_error("four"));
  auto entries = capture.entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].level, LogLevel::Info);
  EXPECT_EQ(entries[1].level, LogLevel::Warning);
  EXPECT_EQ(entries[2].level, LogLevel::Error);
  EXPECT_EQ(entries[3].level, LogLevel::Exception);
  EXPECT_EQ(entries[3].message, "four");
  EXPECT_TRUE(capture.contains("three", LogLevel::Error));
  EXPECT_FALSE(capture.contains("one", LogLevel::Warning));
}

TEST(Log, ManyThreadsLoseNoLine) {
  testing_support::LogCapture capture;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i) engine::log("line");
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(capture.entries().size(), 1600u);
}
