#pragma once
// The pieces of the signed texts our servers hand out (match tokens, platform sign-in codes):
// HMAC-SHA256 in lower-case hex, base64url without padding, and a comparison of MACs that takes
// the same time wherever they differ.
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t MAC_HEX_LENGTH = 64;

std::string macHex(const std::string& message, const std::string& secret);
bool sameMac(std::string_view expected, std::string_view given);
std::string base64url(const std::string& bytes);
// Nothing when the text holds a character outside the alphabet.
std::optional<std::string> unbase64url(std::string_view text);
// `bytes` random bytes as lower-case hex, from the system's generator.
std::string randomHexBytes(std::size_t bytes);
