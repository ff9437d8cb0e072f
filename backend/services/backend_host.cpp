/*
 * On waking, builds the backend client from an address and a device id kept on disk, then polls it
 * at each update.
 */
#include "backend/services/backend_host.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/log.h"
#include "engine/storage.h"

ENGINE_DEFINE_COMPONENT(BackendHost)

namespace {

bool isDeviceId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string randomDeviceId() {
  std::random_device source;
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id.push_back(DIGITS[source() & 15u]);
  return id;
}

}  // namespace

std::string BackendHost::backendUrl() const {
  const char* setting = std::getenv("QUORVIA_BACKEND_URL");
  // A setting that is present but empty counts as unset.
  return setting && *setting ? std::string(setting) : url;
}

std::string BackendHost::deviceId() {
  const std::filesystem::path directory = engine::Storage::dataDirectory();
  // Without a data directory no id is made, as it could not be kept for the next run.
  if (directory.empty()) return {};
  const std::filesystem::path path = directory / DEVICE_ID_FILE_NAME;
  if (std::optional<std::string> kept = engine::Storage::readFile(path)) {
    // The id is written with a line end, which must go before the test for exactly 32 characters.
    std::string id = *kept;
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    if (isDeviceId(id)) return id;
    engine::logWarning("The kept device id is not one; a new one replaces it");
  }
  // The new id is returned only once it is written, so an id that would be lost on exit is not
  // used.
  std::string id = randomDeviceId();
  // The storage's temporary files are made readable by the user only, and the rename keeps that.
  if (!engine::Storage::writeFile(path, id + "\n")) return {};
  return id;
}

void BackendHost::awake() {
  backend::ClientSettings settings;
  settings.url = backendUrl();
  settings.deviceId = deviceId();
  client_ = std::make_unique<backend::Client>(std::move(settings));
}

void BackendHost::update() {
  if (client_) client_->poll();
}
