#pragma once
// Password hashes and session tokens of the local backend. A password is stored only as a salted
// PBKDF2-HMAC-SHA256 hash, "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"; a session token is
// random and stored only as its SHA-256 digest.
#include <string>

namespace backend_server {

inline constexpr int DEFAULT_PASSWORD_ITERATIONS = 100000;

std::string hashPassword(const std::string& password, int iterations = DEFAULT_PASSWORD_ITERATIONS);
// Compares in constant time; false for a stored value that is not a hash of this form.
bool verifyPassword(const std::string& password, const std::string& stored);

// Hex text of the given number of random bytes from the system's secure source.
std::string randomHex(size_t bytes);
std::string newSessionToken();
std::string sha256Hex(const std::string& text);

}  // namespace backend_server
