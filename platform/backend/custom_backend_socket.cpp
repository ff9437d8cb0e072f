#include "platform/backend/custom_backend_socket.h"

#include <stdexcept>

namespace backend {

CustomBackendSocket::CustomBackendSocket(TlsSettings tls) : tls_(std::move(tls)) {}

// The connection's network thread calls back into this socket (its error events): it is joined
// here, while the socket is whole, not after this destructor when its members go.
CustomBackendSocket::~CustomBackendSocket() { socket.reset(); }

void CustomBackendSocket::OnSocketError(const ErrorCallback& onError, const std::string& message) {
  if (onError) onError(message);
}

void CustomBackendSocket::initialize(const std::string& url,
                                     std::function<void(const std::string&, bool)> message,
                                     EventCallback onClose, EventCallback onOpen,
                                     ErrorCallback onError) {
  WebSocketEvents events;
  events.onOpen = [onOpen] {
    if (onOpen) onOpen();
  };
  events.onClose = [onClose] {
    if (onClose) onClose();
  };
  events.onError = [this, onError](const std::string& text) { OnSocketError(onError, text); };
  events.onMessage = std::move(message);
  socket = WebSocketClient::create(url, std::move(events), tls_);
  Open();
}

void CustomBackendSocket::Initialize(const std::string& url, BytesCallback onMessage,
                                     EventCallback onClose, EventCallback onOpen,
                                     ErrorCallback onError) {
  initialize(
      url,
      [onMessage](const std::string& data, bool) {
        if (onMessage) onMessage(std::vector<uint8_t>(data.begin(), data.end()));
      },
      std::move(onClose), std::move(onOpen), std::move(onError));
}

void CustomBackendSocket::Initialize(const std::string& url, TextCallback onMessage,
                                     EventCallback onClose, EventCallback onOpen,
                                     ErrorCallback onError) {
  initialize(
      url,
      [onMessage](const std::string& data, bool) {
        if (onMessage) onMessage(data);
      },
      std::move(onClose), std::move(onOpen), std::move(onError));
}

void CustomBackendSocket::Open() {
  if (socket) socket->connect();
}

void CustomBackendSocket::Close() {
  if (socket) socket->close();
}

void CustomBackendSocket::Terminate() { Close(); }

void CustomBackendSocket::Send(const std::string& text) {
  if (socket) socket->sendText(text);
}

void CustomBackendSocket::SendBinary(const std::vector<uint8_t>& bytes, int offset, int length) {
  if (offset < 0 || length < 0 || static_cast<size_t>(offset) > bytes.size() ||
      static_cast<size_t>(length) > bytes.size() - static_cast<size_t>(offset)) {
    throw std::out_of_range("SendBinary: slice outside the buffer");
  }
  if (socket) socket->sendBinary(std::vector<uint8_t>(bytes.begin() + offset,
                                                      bytes.begin() + offset + length));
}

SocketState CustomBackendSocket::State() const {
  if (!socket) return SocketState::Closed;
  switch (socket->readyState()) {
    case WebSocketClient::CONNECTING: return SocketState::Connecting;
    case WebSocketClient::OPEN: return SocketState::Open;
    case WebSocketClient::CLOSING: return SocketState::Closing;
    case WebSocketClient::CLOSED: return SocketState::Closed;
    default: return SocketState::Closed;
  }
}

}  // namespace backend
