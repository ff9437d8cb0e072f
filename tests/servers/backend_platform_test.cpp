// The local backend's platform connect: auth codes checked against the shared secret and used
// once; CHECK signs in as the linked account, LINK links to the signed-in one unless another
// player holds the platform account.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/game_sign_in.h"
#include "tests/support/local_backend.h"

namespace {

using namespace backend;
using namespace testing_support;

// Used by default both to sign codes in codeFor and to configure the backend in withSecret, so the
// two sides agree unless a test passes something else.
constexpr const char* PLATFORM_SECRET = "platform-secret";

// Reads the system clock, not a steady one, because the expiry signed into a code is an absolute
// time in seconds since the epoch.
std::int64_t nowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Shared by the tests in this process and raised before each code is signed, so two codes for the
// same player still carry different nonces.
int nonces = 0;
// Signs a fresh code on each call, which matters because a code works once. A negative
// validSeconds puts the expiry in the past: -1 gives a code that ran out a second ago. Passing
// another secret gives a code whose contents are fine but whose signature does not match the
// backend's.
std::string codeFor(const std::string& player, std::int64_t validSeconds = 60, const std::string& secret = PLATFORM_SECRET) {
  return engine::signPlatformCode({player, "Platform " + player, "nonce" + std::to_string(++nonces),
                                   nowSeconds() + validSeconds},
                                  secret);
}

// The request fields are the same for both connect types; what tells CHECK from LINK is the
// CONNECT_TYPE entry in the script data. With errorOnSwitch set, a LINK to an account held by
// someone else comes back as an error and leaves the caller's session as it was.
PlatformConnectAnswer connect(Client& client, const std::string& code, const char* type) {
  PlatformConnectRequest request;
  request.authCode = code;
  request.doNotCreateNewPlayer = true;
  request.errorOnSwitch = true;
  return await<PlatformConnectAnswer>(client, [&](auto callback) {
    client.platformConnect(request, ScriptData().set("CONNECT_TYPE", type).set("version", 1), std::nullopt,
                           callback);
  });
}

backend_server::BackendSettings withSecret(const std::string& secret = PLATFORM_SECRET) {
  backend_server::BackendSettings settings = localBackendSettings();
  settings.platformSecret = secret;
  return settings;
}

TEST(BackendPlatform, WithoutTheSecretNoCodeIsChecked) {
  LocalBackend backend(withSecret(""));
  Client client(clientSettings(backend.url()));
  // The code is correctly signed and still valid, so the expected error can come only from how the
  // backend is set up.
  PlatformConnectAnswer answer = connect(client, codeFor("g-1"), "CHECK");
  EXPECT_EQ(answer.errorsJson(), R"({"error":"platformUnavailable"})");
}

TEST(BackendPlatform, BadExpiredAndReusedCodesAreRefused) {
  LocalBackend backend(withSecret());
  Client client(clientSettings(backend.url()));
  // Kept in a variable because two rows below must send the very same code; calling codeFor twice
  // would give two different nonces and the reuse would go unnoticed.
  const std::string code = codeFor("g-1");
  struct Case {
    const char* what;
    std::string code;
    const char* errors;
  };
  // The rows depend on their order. NOT_LINKED on the first use means the code passed its checks
  // and only the lookup of g-1 failed; that failed connect still spends the code, so the next row
  // gets USED.
  const Case cases[] = {
      {"no code", "", R"({"authCode":"REQUIRED"})"},
      {"another secret", codeFor("g-1", 60, "other"), R"({"authCode":"INVALID"})"},
      {"expired", codeFor("g-1", -1), R"({"authCode":"INVALID"})"},
      {"first use", code, R"({"platform":"NOT_LINKED"})"},
      {"reused", code, R"({"authCode":"USED"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(connect(client, c.code, "CHECK").errorsJson(), c.errors) << c.what;
}

TEST(BackendPlatform, LinkThenCheckSignsInAsTheLinkedAccount) {
  LocalBackend backend(withSecret());
  Client owner(clientSettings(backend.url(), "device-owner"));
  AuthenticationAnswer ownerAccount = signInWithDevice(owner);

  // Unlinked: the check fails without a switch; a link without a sign-in is refused.
  Client stranger(clientSettings(backend.url(), "device-stranger"));
  // Each connect in this test signs a new code for g-1, since sending an earlier one again would
  // be refused as USED before linking came into play.
  PlatformConnectAnswer unlinked = connect(stranger, codeFor("g-1"), "CHECK");
  ASSERT_TRUE(unlinked.hasErrors());
  // errorOnSwitch appears only when another player holds the platform account; here nobody does
  // yet.
  EXPECT_FALSE(unlinked.errors->json().contains("errorOnSwitch"));
  // The stranger has not signed in, so there is no account to attach g-1 to.
  EXPECT_EQ(connect(stranger, codeFor("g-1"), "LINK").errorsJson(), R"({"error":"notAuthenticated"})");

  PlatformConnectAnswer linked = connect(owner, codeFor("g-1"), "LINK");
  ASSERT_FALSE(linked.hasErrors()) << linked.errorsJson();
  EXPECT_EQ(linked.userId, ownerAccount.userId);
  EXPECT_FALSE(connect(owner, codeFor("g-1"), "LINK").hasErrors()) << "linking one's own again";

  // The stranger still has no sign-in of its own: the platform code alone brings it into the
  // owner's account, which is why the ids below are compared with ownerAccount.
  PlatformConnectAnswer check = connect(stranger, codeFor("g-1"), "CHECK");
  ASSERT_FALSE(check.hasErrors()) << check.errorsJson();
  EXPECT_EQ(check.userId, ownerAccount.userId);
  EXPECT_EQ(check.displayName, ownerAccount.displayName);
  EXPECT_TRUE(check.hasScriptData);
  // getString returns an optional, so this asks for a username entry that is present and empty.
  // The owner has a device account and never set a user name.
  EXPECT_EQ(check.scriptData.getString("username"), "");
}

TEST(BackendPlatform, LinkingAnotherPlayersAccountNamesThemAndSwitchesNothing) {
  LocalBackend backend(withSecret());
  Client owner(clientSettings(backend.url(), "device-owner"));
  signInWithDevice(owner);
  ASSERT_FALSE(connect(owner, codeFor("g-1"), "LINK").hasErrors());
  // Gives the owner a known display name, so that the refusal below can be checked for naming the
  // holder of the account and not the caller.
  ASSERT_FALSE(await<Answer>(owner, [&](auto callback) {
                 UserDetailsChange change;
                 change.displayName = "Owner";
                 owner.changeUserDetails(change, ScriptData().set("version", 1), std::nullopt, callback);
               }).hasErrors());

  Client other(clientSettings(backend.url(), "device-other"));
  AuthenticationAnswer otherAccount = signInWithDevice(other);
  PlatformConnectAnswer refused = connect(other, codeFor("g-1"), "LINK");
  ASSERT_TRUE(refused.hasErrors());
  // The same LINK call succeeded for the owner; for a second player it fails with this key, and
  // the answer describes the owner's account.
  EXPECT_TRUE(refused.errors->json().contains("errorOnSwitch"));
  EXPECT_EQ(refused.switchSummaryPlayerDisplayName, "Owner");
  EXPECT_EQ(refused.displayName, "Owner");
  EXPECT_EQ(refused.scriptData.getString("username"), "");

  // Still signed in as itself.
  AccountDetailsAnswer details = await<AccountDetailsAnswer>(
      other, [&](auto callback) { other.accountDetails({}, std::nullopt, callback); });
  ASSERT_FALSE(details.hasErrors());
  // The owner is called "Owner" by now, so getting the name from the other player's own sign-in
  // shows that the refused link did not move the session.
  EXPECT_EQ(details.displayName, otherAccount.displayName);
}

}  // namespace
