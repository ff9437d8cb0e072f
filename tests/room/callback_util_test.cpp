#include <gtest/gtest.h>

#include <vector>

#include "room/callback_util.h"

TEST(WaitForAll, FailsOnceAtTheFirstFailure) {
  std::vector<bool> finals;
  auto callbacks = CallbackUtil::WaitForAll(3, [&](bool ok) { finals.push_back(ok); });
  ASSERT_EQ(callbacks.size(), 3u);
  callbacks[0](true);
  EXPECT_TRUE(finals.empty());
  callbacks[1](false);
  EXPECT_EQ(finals, std::vector<bool>{false});
  callbacks[2](true);
  callbacks[0](false);
  EXPECT_EQ(finals, std::vector<bool>{false});
}

TEST(WaitForAll, SucceedsOnceAfterAllSucceed) {
  std::vector<bool> finals;
  auto callbacks = CallbackUtil::WaitForAll(3, [&](bool ok) { finals.push_back(ok); });
  callbacks[2](true);
  callbacks[0](true);
  EXPECT_TRUE(finals.empty());
  callbacks[1](true);
  EXPECT_EQ(finals, std::vector<bool>{true});
  callbacks[1](false);
  EXPECT_EQ(finals, std::vector<bool>{true});
}

TEST(WaitForAll, PlainFormRunsAtExactlyCount) {
  int finals = 0;
  auto callbacks = CallbackUtil::WaitForAll(2, [&] { ++finals; });
  callbacks[0]();
  EXPECT_EQ(finals, 0);
  callbacks[0]();  // any of them counts
  EXPECT_EQ(finals, 1);
  callbacks[1]();
  EXPECT_EQ(finals, 1);

}

TEST(WaitForAll, JoiningNothingFinishesAtOnce) {
  int plain = 0;
  std::vector<bool> withSuccess;
  EXPECT_TRUE(CallbackUtil::WaitForAll(0, [&] { ++plain; }).empty());
  EXPECT_TRUE(CallbackUtil::WaitForAll(0, [&](bool ok) { withSuccess.push_back(ok); }).empty());
  EXPECT_EQ(plain, 1);
  EXPECT_EQ(withSuccess, std::vector<bool>{true});
}
