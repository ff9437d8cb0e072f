#include "servers/backend/credentials.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace backend_server {

namespace {

constexpr size_t SALT_BYTES = 16;
constexpr size_t HASH_BYTES = 32;
constexpr const char* PREFIX = "pbkdf2-sha256";
// A stored count above this is not ours: refuse it rather than spend minutes on it.
constexpr int MAX_ITERATIONS = 10000000;

std::string hex(const unsigned char* bytes, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (size_t i = 0; i < length; ++i) {
    text.push_back(digits[bytes[i] >> 4]);
    text.push_back(digits[bytes[i] & 0x0F]);
  }
  return text;
}

bool unhex(const std::string& text, std::vector<unsigned char>& bytes) {
  if (text.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned int value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    if (error != std::errc() || end != text.data() + i + 2) return false;
    bytes.push_back(static_cast<unsigned char>(value));
  }
  return true;
}

std::vector<unsigned char> derive(const std::string& password, const std::vector<unsigned char>& salt,
                                  int iterations) {
  std::vector<unsigned char> hash(HASH_BYTES);
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(hash.size()), hash.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return hash;
}

}  // namespace

std::string randomHex(size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("no secure random bytes");
  }
  return hex(buffer.data(), buffer.size());
}

std::string hashPassword(const std::string& password, int iterations) {
  if (iterations < 1 || iterations > MAX_ITERATIONS) {
    throw std::invalid_argument("password iterations out of range");
  }
  std::vector<unsigned char> salt(SALT_BYTES);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
    throw std::runtime_error("no secure random bytes");
  }
  std::vector<unsigned char> hash = derive(password, salt, iterations);
  return std::string(PREFIX) + "$" + std::to_string(iterations) + "$" +
         hex(salt.data(), salt.size()) + "$" + hex(hash.data(), hash.size());
}

bool verifyPassword(const std::string& password, const std::string& stored) {
  size_t first = stored.find('$');
  size_t second = first == std::string::npos ? first : stored.find('$', first + 1);
  size_t third = second == std::string::npos ? second : stored.find('$', second + 1);
  if (third == std::string::npos || stored.compare(0, first, PREFIX) != 0) return false;
  int iterations = 0;
  const char* begin = stored.data() + first + 1;
  const char* end = stored.data() + second;
  auto [parsed, error] = std::from_chars(begin, end, iterations);
  if (error != std::errc() || parsed != end || iterations < 1 || iterations > MAX_ITERATIONS) {
    return false;
  }
  std::vector<unsigned char> salt;
  std::vector<unsigned char> expected;
  if (!unhex(stored.substr(second + 1, third - second - 1), salt) ||
      !unhex(stored.substr(third + 1), expected) || salt.empty() ||
      expected.size() != HASH_BYTES) {
    return false;
  }
  std::vector<unsigned char> actual = derive(password, salt, iterations);
  return CRYPTO_memcmp(actual.data(), expected.data(), HASH_BYTES) == 0;
}

std::string newSessionToken() { return randomHex(32); }

std::string sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return hex(digest, length);
}

}  // namespace backend_server
