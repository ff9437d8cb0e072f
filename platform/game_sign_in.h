#pragma once
// The platform's game sign-in service, as this build keeps it. The device's game account is read
// from "platform-account.json" in the data directory ({"playerId": ..., "displayName": ...});
// without that file there is none and authentication fails. A signed-in account hands out server
// auth codes that the local backend checks: one-time codes signed with a secret shared with the
// backend (setting QUORVIA_PLATFORM_SECRET; without it no code is handed out).
//
// Code format, version 1: "1.<claims>.<mac>" as match tokens have it: the claims a JSON object
// in base64url, the MAC HMAC-SHA256 hex over everything before the last dot. Claims: "player"
// (the platform's player id), "name" (its display name), "nonce" (32 hex digits, what makes the
// code one-time) and "exp" (epoch seconds; valid while now is before it).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct PlatformCodeClaims {
  std::string playerId;
  std::string displayName;
  std::string nonce;
  std::int64_t expiryEpochSeconds = 0;
};

inline constexpr int PLATFORM_CODE_VERSION = 1;
inline constexpr std::int64_t PLATFORM_CODE_LIFETIME_SECONDS = 300;

std::string signPlatformCode(const PlatformCodeClaims& claims, const std::string& secret);
// The claims when the MAC matches, the claims are whole and the code has not expired.
std::optional<PlatformCodeClaims> verifyPlatformCode(const std::string& code, const std::string& secret,
                                                     std::int64_t nowEpochSeconds);

class GameSignIn {
 public:
  static constexpr const char* ACCOUNT_FILE_NAME = "platform-account.json";
  static constexpr const char* SECRET_SETTING = "QUORVIA_PLATFORM_SECRET";
  using AuthCallback = std::function<void(bool success, const std::string& error)>;

  // Sets the service up (asking for server auth codes) and makes it the active platform.
  static void initialize(bool requestServerAuthCode);
  static bool initialized();

  // Signs the device's game account in; answers at once.
  static void authenticate(const AuthCallback& callback);
  static bool authenticated();
  // The code of the last sign-in or fetch, once; empty when there is none.
  static std::string serverAuthCode();
  // Signs in again and hands a fresh code (empty when none can be made).
  static void getAnotherServerAuthCode(const std::function<void(const std::string& code)>& callback);
  // Empty while signed out.
  static std::string userDisplayName();

  // Forgets the sign-in (tests, and a new run).
  static void reset();
};

}  // namespace engine
