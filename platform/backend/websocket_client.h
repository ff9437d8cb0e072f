#pragma once
// A WebSocket client connection on its own network thread. "ws://" addresses are plain;
// "wss://" addresses use TLS and accept only a server whose certificate chains to a trusted
// authority (the system's, or the given file's) and names the address's host. Events are raised
// on the network thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace backend {

struct WebSocketEvents {
  std::function<void()> onOpen;
  // After a close of an open connection, and after a failed open (which reports onError first).
  std::function<void()> onClose;
  std::function<void(const std::string&)> onError;
  std::function<void(const std::string& data, bool binary)> onMessage;
};

struct TlsSettings {
  // PEM file of extra trusted authorities; empty: the system's store only.
  std::string trustedCertificatesFile;
};

class WebSocketClient {
 public:
  // Ready states, as WebSocket clients number them.
  static constexpr int CONNECTING = 0;
  static constexpr int OPEN = 1;
  static constexpr int CLOSING = 2;
  static constexpr int CLOSED = 3;

  static std::unique_ptr<WebSocketClient> create(const std::string& url, WebSocketEvents events,
                                                 const TlsSettings& tls);
  virtual ~WebSocketClient() = default;

  virtual void connect() = 0;
  virtual void sendText(const std::string& text) = 0;
  virtual void sendBinary(const std::vector<uint8_t>& bytes) = 0;
  // A normal close (code 1000).
  virtual void close() = 0;
  virtual int readyState() const = 0;
};

}  // namespace backend
