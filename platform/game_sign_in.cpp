#include "platform/game_sign_in.h"

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/storage.h"
#include "platform/signed_text.h"

namespace engine {

namespace {

struct Account {
  std::string playerId;
  std::string displayName;
};

struct SignInState {
  bool initialized = false;
  bool requestCodes = false;
  std::optional<Account> account;  // signed in
  std::string code;                // not yet handed out
};

SignInState& signInState() {
  static SignInState s;
  return s;
}

constexpr std::size_t MAX_TEXT_BYTES = 256;

std::optional<Account> readAccount() {
  std::filesystem::path directory = Storage::dataDirectory();
  if (directory.empty()) return std::nullopt;
  std::optional<std::string> text = Storage::readFile(directory / GameSignIn::ACCOUNT_FILE_NAME);
  if (!text) return std::nullopt;
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("playerId") || !json["playerId"].is_string()) {
    logWarning("GameSignIn: the platform account file holds no account");
    return std::nullopt;
  }
  Account account{json["playerId"].get<std::string>(), json.value("displayName", std::string())};
  if (account.playerId.empty()) return std::nullopt;
  return account;
}

std::string freshCode() {
  SignInState& s = signInState();
  const char* secret = std::getenv(GameSignIn::SECRET_SETTING);
  if (!s.account || !s.requestCodes || !secret || !*secret) return {};
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  PlatformCodeClaims claims{s.account->playerId, s.account->displayName, randomHexBytes(16),
                            now + PLATFORM_CODE_LIFETIME_SECONDS};
  return signPlatformCode(claims, secret);
}

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  std::string value = it->get<std::string>();
  if (value.size() > MAX_TEXT_BYTES) return std::nullopt;
  return value;
}

}  // namespace

std::string signPlatformCode(const PlatformCodeClaims& claims, const std::string& secret) {
  nlohmann::json body = {{"player", claims.playerId},
                         {"name", claims.displayName},
                         {"nonce", claims.nonce},
                         {"exp", claims.expiryEpochSeconds}};
  std::string message = std::to_string(PLATFORM_CODE_VERSION) + "." +
                        base64url(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return message + "." + macHex(message, secret);
}

std::optional<PlatformCodeClaims> verifyPlatformCode(const std::string& code, const std::string& secret,
                                                     std::int64_t nowEpochSeconds) {
  if (secret.empty()) return std::nullopt;
  const std::size_t versionDot = code.find('.');
  const std::size_t macDot = code.rfind('.');
  if (versionDot == std::string::npos || macDot == versionDot) return std::nullopt;
  if (code.compare(0, versionDot, std::to_string(PLATFORM_CODE_VERSION)) != 0) return std::nullopt;
  std::string_view mac(code.data() + macDot + 1, code.size() - macDot - 1);
  if (mac.size() != MAC_HEX_LENGTH || !sameMac(macHex(code.substr(0, macDot), secret), mac)) return std::nullopt;
  std::optional<std::string> claimsText =
      unbase64url(std::string_view(code).substr(versionDot + 1, macDot - versionDot - 1));
  if (!claimsText) return std::nullopt;
  nlohmann::json body = nlohmann::json::parse(*claimsText, nullptr, false);
  if (!body.is_object()) return std::nullopt;
  std::optional<std::string> player = text(body, "player");
  std::optional<std::string> name = text(body, "name");
  std::optional<std::string> nonce = text(body, "nonce");
  auto exp = body.find("exp");
  if (!player || player->empty() || !name || !nonce || nonce->empty() || exp == body.end() ||
      !exp->is_number_integer()) {
    return std::nullopt;
  }
  PlatformCodeClaims claims{*player, *name, *nonce, exp->get<std::int64_t>()};
  if (nowEpochSeconds >= claims.expiryEpochSeconds) return std::nullopt;
  return claims;
}

void GameSignIn::initialize(bool requestServerAuthCode) {
  signInState().initialized = true;
  signInState().requestCodes = requestServerAuthCode;
}

bool GameSignIn::initialized() { return signInState().initialized; }

void GameSignIn::authenticate(const AuthCallback& callback) {
  SignInState& s = signInState();
  if (!s.initialized) {
    if (callback) callback(false, "the platform's sign-in service is not set up");
    return;
  }
  s.account = readAccount();
  if (!s.account) {
    if (callback) callback(false, "no game account on this device");
    return;
  }
  s.code = freshCode();
  if (callback) callback(true, "");
}

bool GameSignIn::authenticated() { return signInState().account.has_value(); }

std::string GameSignIn::serverAuthCode() {
  std::string code = std::move(signInState().code);
  signInState().code.clear();
  return code;
}

void GameSignIn::getAnotherServerAuthCode(const std::function<void(const std::string& code)>& callback) {
  SignInState& s = signInState();
  if (s.initialized) s.account = readAccount();
  std::string code = freshCode();
  if (callback) callback(code);
}

std::string GameSignIn::userDisplayName() {
  return signInState().account ? signInState().account->displayName : std::string();
}

void GameSignIn::reset() { signInState() = SignInState{}; }

}  // namespace engine
