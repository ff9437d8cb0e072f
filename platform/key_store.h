#pragma once
// The device's protected key store, as this build keeps it: secrets the game must turn back into
// their plain form later (the remembered password) are sealed with AES-256-GCM under a random key
// that lives in its own file in the data directory, readable by the user only. A sealed value is
// "v1:" + base64url(nonce, ciphertext, tag); it opens only with the key it was sealed with, so a
// replaced or lost key file leaves every sealed value unreadable, which callers treat as none.
#include <optional>
#include <string>

namespace engine {

class KeyStore {
 public:
  static constexpr const char* KEY_FILE_NAME = "key-store.key";

  // The sealed form; empty (logged) when there is no key and none can be made.
  static std::string protect(const std::string& secret);
  // The plain form; nothing for a value of another form, another key or changed bytes.
  static std::optional<std::string> unprotect(const std::string& sealed);
};

}  // namespace engine
