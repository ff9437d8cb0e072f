/*
 * Turns bytes into hex or base64url text and back, and makes and compares the keyed hashes that go
 * with such texts. The functions share no state; `macHex` and `randomHexBytes` both end in
 * `hexOf`, so their output uses the same lower-case digits.
 */
#include "platform/signed_text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

constexpr char BASE64URL[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char HEX[] = "0123456789abcdef";

std::string hexOf(const unsigned char* bytes, std::size_t length) {
  std::string hex;
  hex.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    // The high half goes first: 0xA7 becomes "a7".
    hex.push_back(HEX[bytes[i] >> 4]);
    hex.push_back(HEX[bytes[i] & 0x0F]);
  }
  return hex;
}

}  // namespace

std::string macHex(const std::string& message, const std::string& secret) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length);
  // SHA-256 gives 32 bytes, hence the 64 characters of `MAC_HEX_LENGTH`.
  return hexOf(mac, length);
}

bool sameMac(std::string_view expected, std::string_view given) {
  // The sizes are compared first because `CRYPTO_memcmp` reads the same number of bytes from both
  // sides.
  return expected.size() == given.size() &&
         CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

std::string base64url(const std::string& bytes) {
  std::string text;
  std::uint32_t bits = 0;
  int count = 0;
  for (unsigned char byte : bytes) {
    // Used bits are not cleared; they drift off the top of the unsigned word, and the mask below
    // keeps them out of the result.
    bits = (bits << 8) | byte;
    count += 8;
    while (count >= 6) {
      count -= 6;
      text.push_back(BASE64URL[(bits >> count) & 0x3F]);
    }
  }
  // One or two bytes at the end leave 2 or 4 bits, filled up with zeros. The single byte 0x4D
  // gives 19 ('T'), then 01 widened to 010000, 16 ('Q'): "TQ".
  if (count > 0) text.push_back(BASE64URL[(bits << (6 - count)) & 0x3F]);
  return text;
}

std::optional<std::string> unbase64url(std::string_view text) {
  std::string bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '-') value = 62;
    if (c == '_') value = 63;
    // Padding '=' is outside the alphabet and is refused as well. An empty text is valid and gives
    // an empty string.
    if (value < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    // For "TQ" the second character brings 12 bits: the top 8 give 0x4D back and the 4 filler bits
    // are dropped.
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return bytes;
}

std::string randomHexBytes(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  // Any result but 1 means the buffer was not filled with random bytes, so the call throws instead
  // of returning them.
  if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) {
    throw std::runtime_error("the system's random generator failed");
  }
  return hexOf(buffer.data(), bytes);
}
