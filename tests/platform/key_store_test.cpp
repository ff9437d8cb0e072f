// The key store's sealed values open only with their key, and the key file is the user's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/storage.h"
#include "platform/key_store.h"
#include "tests/support/temp_dir.h"

using engine::KeyStore;

namespace {

// Each test gets a data directory of its own. The member dir is built before the constructor's
// body runs and destroyed after the destructor's body, so Storage is pointed away from the
// directory while it still exists.
struct KeyStoreTest : testing::Test {
  KeyStoreTest() { engine::Storage::setDataDirectory(dir.path()); }
  ~KeyStoreTest() override { engine::Storage::setDataDirectory({}); }
  testing_support::TempDir dir{"quorvia-key-store"};
};

TEST_F(KeyStoreTest, SealsWithARandomNonceAndOpensAgain) {
  const std::string secret = "correct horse battery staple";
  const std::string first = KeyStore::protect(secret);
  const std::string second = KeyStore::protect(secret);
  ASSERT_EQ(first.rfind("v1:", 0), 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.find(secret), std::string::npos);
  EXPECT_EQ(KeyStore::unprotect(first), secret);
  EXPECT_EQ(KeyStore::unprotect(second), secret);
  // An empty secret comes back as an empty string, a value distinct from the std::nullopt of one
  // that does not open.
  EXPECT_EQ(KeyStore::unprotect(KeyStore::protect("")), "");

  struct stat info {};
  ASSERT_EQ(stat((dir / KeyStore::KEY_FILE_NAME).c_str(), &info), 0);
  // The mask drops the file-type bits of st_mode; 0600 lets the owner read and write and gives
  // group and others nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(KeyStoreTest, AnythingButAnIntactValueUnderItsOwnKeyIsNone) {
  const std::string sealed = KeyStore::protect("hunter2hunter2");
  std::string flipped = sealed;
  // Position 10 lies behind the three characters of "v1:", so the damage hits the sealed part, and
  // choosing between 'A' and 'B' makes sure the character changes.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  const std::string cases[] = {"", "hunter2hunter2", "v2:" + sealed.substr(3), "v1:", "v1:!!!!", flipped,
                               sealed.substr(0, sealed.size() - 4)};
  for (const std::string& value : cases) EXPECT_EQ(KeyStore::unprotect(value), std::nullopt) << value;

  // A replaced key leaves the old value unreadable; a lost one too, and opening makes no key.
  ASSERT_TRUE(engine::Storage::writeFile(dir / KeyStore::KEY_FILE_NAME, std::string(32, 'k')));
  EXPECT_EQ(KeyStore::unprotect(sealed), std::nullopt);
  std::filesystem::remove(dir / KeyStore::KEY_FILE_NAME);
  EXPECT_EQ(KeyStore::unprotect(sealed), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / KeyStore::KEY_FILE_NAME));
}

}  // namespace
