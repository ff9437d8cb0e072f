// The platform's sign-in stand-in: no account unless the device has one, and one-time codes
// signed with the shared secret.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/storage.h"
#include "platform/game_sign_in.h"
#include "tests/support/temp_dir.h"

using engine::GameSignIn;

namespace {

constexpr const char* SIGN_IN_SECRET = "platform-test-secret";

std::int64_t signInNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct GameSignInTest : testing::Test {
  GameSignInTest() {
    engine::Storage::setDataDirectory(dir.path());
    ::setenv(GameSignIn::SECRET_SETTING, SIGN_IN_SECRET, 1);
    GameSignIn::initialize(true);
  }
  ~GameSignInTest() override {
    GameSignIn::reset();
    ::unsetenv(GameSignIn::SECRET_SETTING);
    engine::Storage::setDataDirectory({});
  }
  bool authenticate() {
    bool result = false;
    GameSignIn::authenticate([&](bool ok, const std::string&) { result = ok; });
    return result;
  }
  testing_support::TempDir dir{"quorvia-game-sign-in"};
};

TEST_F(GameSignInTest, WithoutAnAccountFileTheSignInFails) {
  EXPECT_FALSE(authenticate());
  EXPECT_FALSE(GameSignIn::authenticated());
  EXPECT_EQ(GameSignIn::serverAuthCode(), "");
  dir.write(GameSignIn::ACCOUNT_FILE_NAME, "{\"displayName\": \"no id\"}");
  EXPECT_FALSE(authenticate());
}

TEST_F(GameSignInTest, CodesAreHandedOutOnceAndFreshOnRequest) {
  dir.write(GameSignIn::ACCOUNT_FILE_NAME, R"({"playerId": "g-17", "displayName": "Ann"})");
  ASSERT_TRUE(authenticate());
  EXPECT_EQ(GameSignIn::userDisplayName(), "Ann");
  const std::string code = GameSignIn::serverAuthCode();
  EXPECT_EQ(GameSignIn::serverAuthCode(), "");
  std::optional<engine::PlatformCodeClaims> claims = engine::verifyPlatformCode(code, SIGN_IN_SECRET, signInNow());
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->playerId, "g-17");
  EXPECT_EQ(claims->displayName, "Ann");
  EXPECT_EQ(claims->nonce.size(), 32u);

  std::string fresh;
  GameSignIn::getAnotherServerAuthCode([&](const std::string& c) { fresh = c; });
  ASSERT_TRUE(engine::verifyPlatformCode(fresh, SIGN_IN_SECRET, signInNow()));
  EXPECT_NE(engine::verifyPlatformCode(fresh, SIGN_IN_SECRET, signInNow())->nonce, claims->nonce);

  // Without the secret no code is made.
  ::unsetenv(GameSignIn::SECRET_SETTING);
  GameSignIn::getAnotherServerAuthCode([&](const std::string& c) { fresh = c; });
  EXPECT_EQ(fresh, "");
}

TEST(PlatformCode, OnlyAnIntactUnexpiredCodeUnderTheSecretVerifies) {
  const std::int64_t now = signInNow();
  const std::string code = engine::signPlatformCode({"g-1", "Ann", "00ff", now + 60}, SIGN_IN_SECRET);
  std::string changed = code;
  changed[4] = changed[4] == 'a' ? 'b' : 'a';
  EXPECT_TRUE(engine::verifyPlatformCode(code, SIGN_IN_SECRET, now));
  EXPECT_FALSE(engine::verifyPlatformCode(code, "another secret", now));
  EXPECT_FALSE(engine::verifyPlatformCode(code, "", now));
  EXPECT_FALSE(engine::verifyPlatformCode(code, SIGN_IN_SECRET, now + 60));
  EXPECT_FALSE(engine::verifyPlatformCode(changed, SIGN_IN_SECRET, now));
  EXPECT_FALSE(engine::verifyPlatformCode("2" + code.substr(1), SIGN_IN_SECRET, now));
  EXPECT_FALSE(engine::verifyPlatformCode("not a code", SIGN_IN_SECRET, now));
  EXPECT_FALSE(engine::verifyPlatformCode(engine::signPlatformCode({"", "Ann", "00ff", now + 60}, SIGN_IN_SECRET), SIGN_IN_SECRET, now));
}

}  // namespace
