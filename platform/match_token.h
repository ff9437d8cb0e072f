#pragma once
// Match tokens: the backend hands one to a signed-in player, who shows it to the match server.
// Both servers share a secret; the token is "<userId>.<expiry>.<hex HMAC-SHA256>", where the MAC
// covers "<userId>.<expiry>" and the expiry is in epoch seconds. A user id may itself hold dots,
// so a token is split at its last two dots.
#include <cstdint>
#include <optional>
#include <string>

std::string signMatchToken(const std::string& userId, int64_t expiryEpochSeconds,
                           const std::string& secret);

// The user id when the MAC matches (compared in constant time) and the token has not expired
// (it is valid while now is before the expiry); nothing otherwise.
std::optional<std::string> verifyMatchToken(const std::string& token, const std::string& secret,
                                            int64_t nowEpochSeconds);
