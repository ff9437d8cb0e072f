/*
 * Seals short secrets into text that can be stored elsewhere, and opens them again. protect() and
 * unprotect() both fetch the key from its file through key(), but only protect() may create one.
 * Sealing packs nonce, ciphertext and tag into one base64url text behind a version prefix, and
 * opening cuts them apart by their fixed sizes. Nothing is cached, so each call reads the key file
 * anew.
 */
#include "platform/key_store.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "engine/log.h"
#include "engine/storage.h"
#include "platform/signed_text.h"

namespace engine {

namespace {

constexpr std::size_t KEY_BYTES = 32;
constexpr std::size_t NONCE_BYTES = 12;
constexpr std::size_t TAG_BYTES = 16;
constexpr const char* PREFIX = "v1:";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// An empty path says there is no data directory; joining the name to an empty directory would give
// a relative path in the working directory.
std::filesystem::path keyPath() {
  std::filesystem::path directory = Storage::dataDirectory();
  return directory.empty() ? std::filesystem::path() : directory / KeyStore::KEY_FILE_NAME;
}

// The kept key; with `make`, a new one is made and written when none is kept.
std::optional<std::string> key(bool make) {
  const std::filesystem::path path = keyPath();
  if (path.empty()) return std::nullopt;
  if (std::optional<std::string> kept = Storage::readFile(path)) {
    if (kept->size() == KEY_BYTES) return kept;
    // When opening, a file of the wrong size just means no key. Replacing it could not help, since
    // a new key opens no older value.
    if (!make) return std::nullopt;
    logWarning("KeyStore: the key file is not a key; a new key replaces it");
  }
  if (!make) return std::nullopt;
  std::string fresh(KEY_BYTES, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(fresh.data()), KEY_BYTES) != 1) return std::nullopt;
  // The storage writes through a temporary file readable by the user only, and renames it.
  if (!Storage::writeFile(path, fresh)) return std::nullopt;
  return fresh;
}

const unsigned char* bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string KeyStore::protect(const std::string& secret) {
  std::optional<std::string> k = key(true);
  if (!k) {
    logError("KeyStore: no key can be kept in the data directory; nothing is remembered");
    return {};
  }
  // GCM needs a new nonce for each sealing under the same key; a repeat would expose both texts.
  // Twelve bytes is the cipher's default length, so none is set on the context.
  std::string nonce(NONCE_BYTES, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), NONCE_BYTES) != 1) return {};
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string sealed(secret.size(), '\0');
  int length = 0;
  std::string tag(TAG_BYTES, '\0');
  // The chain stops at the first failing step. The ciphertext is as long as the secret, the final
  // step writes no bytes, and the tag can be read only after it.
  bool ok = context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(*k), bytes(nonce)) == 1 &&
            EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char*>(sealed.data()), &length, bytes(secret),
                              static_cast<int>(secret.size())) == 1 &&
            EVP_EncryptFinal_ex(context.get(), nullptr, &length) == 1 &&
            EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TAG_BYTES, tag.data()) == 1;
  if (!ok) {
    logError("KeyStore: sealing failed");
    return {};
  }
  return PREFIX + base64url(nonce + sealed + tag);
}

std::optional<std::string> KeyStore::unprotect(const std::string& sealedText) {
  if (sealedText.rfind(PREFIX, 0) != 0) return std::nullopt;
  // The 3 is the length of PREFIX and must change with it.
  std::optional<std::string> raw = unbase64url(std::string_view(sealedText).substr(3));
  // Shorter input cannot hold both nonce and tag, and the length computed for the ciphertext below
  // would wrap around. An 8-byte secret gives 36 bytes: 12, 8 and 16.
  if (!raw || raw->size() < NONCE_BYTES + TAG_BYTES) return std::nullopt;
  std::optional<std::string> k = key(false);
  if (!k) return std::nullopt;
  const std::string nonce = raw->substr(0, NONCE_BYTES);
  const std::string sealed = raw->substr(NONCE_BYTES, raw->size() - NONCE_BYTES - TAG_BYTES);
  std::string tag = raw->substr(raw->size() - TAG_BYTES);
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string plain(sealed.size(), '\0');
  int length = 0;
  bool ok = context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes(*k), bytes(nonce)) == 1 &&
            EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, bytes(sealed),
                              static_cast<int>(sealed.size())) == 1 &&
            EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TAG_BYTES, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(context.get(), nullptr, &length) == 1;
  if (!ok) return std::nullopt;
  return plain;
}

}  // namespace engine
