#pragma once
// The backend client library's host object: a component (template "BackendHost") that owns the
// library's client, polls it once per frame so its answers reach the game on the main thread,
// and survives scene loads with its object. The backend's address comes from the template's
// `url`, unless the setting QUORVIA_BACKEND_URL names another; the device account's id is made
// once, at random, and kept in the data directory, readable by the user only.
#include <memory>
#include <string>

#include "engine/object/component_type.h"
#include "platform/backend/backend_client.h"

class BackendHost : public engine::Component {
 public:
  static constexpr const char* DEVICE_ID_FILE_NAME = "backend-device-id";

  std::string url;
  template <class V>
  void fields(V& v) {
    v("url", url);
  }

  // Null before the component woke.
  backend::Client* client() const { return client_.get(); }

  // The address the client connects to: the setting when it is set, else `url`.
  std::string backendUrl() const;
  // The kept device id, made and written on first use; empty when it can be neither read nor
  // written (logged).
  static std::string deviceId();

 protected:
  void awake() override;
  void update() override;

 private:
  std::unique_ptr<backend::Client> client_;
};
ENGINE_DECLARE_COMPONENT(BackendHost)
