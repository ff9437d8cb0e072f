#include "platform/match_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>

namespace {

constexpr size_t MAC_HEX_LENGTH = 64;

std::string macHex(const std::string& message, const std::string& secret) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(digits[mac[i] >> 4]);
    hex.push_back(digits[mac[i] & 0x0F]);
  }
  return hex;
}

}  // namespace

std::string signMatchToken(const std::string& userId, int64_t expiryEpochSeconds,
                           const std::string& secret) {
  std::string message = userId + "." + std::to_string(expiryEpochSeconds);
  return message + "." + macHex(message, secret);
}

std::optional<std::string> verifyMatchToken(const std::string& token, const std::string& secret,
                                            int64_t nowEpochSeconds) {
  size_t macDot = token.rfind('.');
  if (macDot == std::string::npos || macDot == 0) return std::nullopt;
  size_t expiryDot = token.rfind('.', macDot - 1);
  if (expiryDot == std::string::npos || expiryDot == 0) return std::nullopt;

  std::string_view expiryText(token.data() + expiryDot + 1, macDot - expiryDot - 1);
  std::string_view mac(token.data() + macDot + 1, token.size() - macDot - 1);
  if (mac.size() != MAC_HEX_LENGTH || expiryText.empty()) return std::nullopt;
  for (char c : expiryText)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t expiry = 0;
  auto [end, error] = std::from_chars(expiryText.data(), expiryText.data() + expiryText.size(), expiry);
  if (error != std::errc() || end != expiryText.data() + expiryText.size()) return std::nullopt;

  std::string message = token.substr(0, macDot);
  std::string expected = macHex(message, secret);
  if (CRYPTO_memcmp(expected.data(), mac.data(), MAC_HEX_LENGTH) != 0) return std::nullopt;
  if (nowEpochSeconds >= expiry) return std::nullopt;
  return token.substr(0, expiryDot);
}
