#pragma once
// The backend socket over a WebSocket client connection. The client's open, close, error and
// message events are passed straight to the library's callbacks on the network thread.
#include <memory>

#include "platform/backend/backend_socket.h"
#include "platform/backend/websocket_client.h"

namespace backend {

class CustomBackendSocket : public BackendSocket {
 public:
  explicit CustomBackendSocket(TlsSettings tls = {});
  ~CustomBackendSocket() override;

  void Initialize(const std::string& url, BytesCallback onMessage, EventCallback onClose,
                  EventCallback onOpen, ErrorCallback onError) override;
  void Open() override;
  void Terminate() override;
  void Send(const std::string& text) override;
  // Sends the length bytes from offset as one binary message; a slice outside the buffer
  // throws std::out_of_range.
  void SendBinary(const std::vector<uint8_t>& bytes, int offset, int length) override;
  SocketState State() const override;
  void Initialize(const std::string& url, TextCallback onMessage, EventCallback onClose,
                  EventCallback onOpen, ErrorCallback onError);
  void Close();

 private:
  void OnSocketError(const ErrorCallback& onError, const std::string& message);
  void initialize(const std::string& url, std::function<void(const std::string&, bool)> message,
                  EventCallback onClose, EventCallback onOpen, ErrorCallback onError);

  TlsSettings tls_;
  std::unique_ptr<WebSocketClient> socket;
};

}  // namespace backend
