#pragma once
// The socket interface through which the backend client library reaches its server. The
// library's platform layer hands it a socket per connection; the callbacks run on the socket's
// own network thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace backend {

enum class SocketState { None = -1, Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

class BackendSocket {
 public:
  using BytesCallback = std::function<void(const std::vector<uint8_t>&)>;
  using TextCallback = std::function<void(const std::string&)>;
  using EventCallback = std::function<void()>;
  using ErrorCallback = std::function<void(const std::string&)>;

  virtual ~BackendSocket() = default;

  virtual void Initialize(const std::string& url, BytesCallback onMessage, EventCallback onClose,
                          EventCallback onOpen, ErrorCallback onError) = 0;
  virtual void Open() = 0;
  virtual void Terminate() = 0;
  virtual void Send(const std::string& text) = 0;
  virtual void SendBinary(const std::vector<uint8_t>& bytes, int offset, int length) = 0;
  virtual SocketState State() const = 0;
};

}  // namespace backend
