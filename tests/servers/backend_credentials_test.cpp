#include "servers/backend/credentials.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

namespace {

using namespace backend_server;

std::string hexOf(const unsigned char* bytes, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0x0F]);
  }
  return text;
}

TEST(BackendCredentials, HashIsSaltedPbkdf2HmacSha256) {
  std::string stored = hashPassword("correct horse", 1000);
  // pbkdf2-sha256$1000$<32 hex salt>$<64 hex hash>
  ASSERT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u) << stored;
  std::string saltHex = stored.substr(19, 32);
  ASSERT_EQ(stored[51], '$');
  std::string hashHex = stored.substr(52);
  ASSERT_EQ(hashHex.size(), 64u);
  EXPECT_EQ(stored.find("correct horse"), std::string::npos);

  // The same derivation, done independently, gives the stored hash.
  unsigned char salt[16];
  for (int i = 0; i < 16; ++i) salt[i] = static_cast<unsigned char>(std::stoi(saltHex.substr(2 * i, 2), nullptr, 16));
  unsigned char expected[32];
  ASSERT_EQ(PKCS5_PBKDF2_HMAC("correct horse", 13, salt, 16, 1000, EVP_sha256(), 32, expected), 1);
  EXPECT_EQ(hashHex, hexOf(expected, 32));

  EXPECT_NE(hashPassword("correct horse", 1000), stored);  // a fresh salt every time
}

TEST(BackendCredentials, VerifiesOnlyTheRightPasswordAgainstAWellFormedHash) {
  std::string stored = hashPassword("s3cret", 1000);
  EXPECT_TRUE(verifyPassword("s3cret", stored));
  EXPECT_FALSE(verifyPassword("s3cret ", stored));
  EXPECT_FALSE(verifyPassword("", stored));
  EXPECT_TRUE(verifyPassword("", hashPassword("", 1000)));

  std::string tampered = stored;
  tampered.back() = tampered.back() == '0' ? '1' : '0';
  std::string otherCount = stored;
  otherCount.replace(14, 4, "1001");
  for (const std::string& bad :
       {tampered, otherCount, std::string("s3cret"), std::string(""),
        std::string("pbkdf2-sha256$1000$zz$00"), std::string("pbkdf2-sha256$0$00$") + std::string(64, '0'),
        std::string("pbkdf2-sha256$99999999999$00$") + std::string(64, '0'),
        std::string("md5$1000$00$") + std::string(64, '0'), stored.substr(0, stored.size() - 2)}) {
    EXPECT_FALSE(verifyPassword("s3cret", bad)) << bad;
  }
}

TEST(BackendCredentials, SessionTokensAreRandomAndStoredAsDigests) {
  std::string first = newSessionToken();
  EXPECT_EQ(first.size(), 64u);
  EXPECT_NE(first, newSessionToken());
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
