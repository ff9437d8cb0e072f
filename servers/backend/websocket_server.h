#pragma once
// A WebSocket server on a loopback address, with its own network thread. Connections are named
// by numbers; the handlers run on the network thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace backend_server {

class WebSocketServer {
 public:
  struct Handlers {
    std::function<void(uint64_t connection)> onOpen;
    std::function<void(uint64_t connection, const std::string& data, bool binary)> onMessage;
    std::function<void(uint64_t connection)> onClose;
  };

  explicit WebSocketServer(Handlers handlers);
  ~WebSocketServer();
  WebSocketServer(const WebSocketServer&) = delete;
  WebSocketServer& operator=(const WebSocketServer&) = delete;

  // Listens on a loopback address (anything else throws std::invalid_argument) and starts the
  // network thread; port 0 picks a free port. Returns the port. Throws std::runtime_error when
  // the address cannot be bound.
  uint16_t start(const std::string& address, uint16_t port);
  // Closes every connection and ends the network thread.
  void stop();

  // A connection whose answers wait unsent beyond this many bytes does not read them, and is
  // closed rather than let them pile up.
  static constexpr size_t MAX_UNSENT_BYTES = 4 << 20;
  // The WebSocket close code for a message whose data is not what it must be.
  static constexpr uint16_t CLOSE_INVALID_DATA = 1007;

  // Sends a text message, at once or after a delay. Safe from any thread.
  void send(uint64_t connection, const std::string& text, int delayMs = 0);
  // Ends the connection without a closing handshake, as a lost network would.
  void drop(uint64_t connection);
  // Closes the connection with a closing handshake. Safe from any thread.
  void close(uint64_t connection, uint16_t code, const std::string& reason);
  // Runs the function on the network thread. Safe from any thread.
  void post(std::function<void()> function);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend_server
