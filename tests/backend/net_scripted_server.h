#pragma once
// A loopback server that plays a script against each connection it accepts, for driving the
// game's match connection through what a real server may do (stall, send garbage, close).
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "backend/net/messages.h"
#include "backend/net/sync_queue.h"
#include "backend/net/tcp_socket.h"

namespace net_testing {

class ScriptedServer {
 public:
  // The script gets each accepted socket, one connection after the other; the socket is closed
  // when the script returns.
  explicit ScriptedServer(std::function<void(int socket)> script) {
    tcp::Listener listener = tcp::listenOn("127.0.0.1", 0);
    listener_ = listener.socket;
    port_ = listener.port;
    thread_ = std::thread([this, script = std::move(script)] {
      while (true) {
        int socket = tcp::acceptClient(listener_);
        if (socket < 0) return;
        connection_ = socket;
        if (!stopping_) script(socket);
        connection_ = -1;
        tcp::closeSocket(socket);
      }
    });
  }
  // Ends a script still talking to a client as well.
  ~ScriptedServer() {
    stopping_ = true;
    tcp::shutdownBoth(listener_);
    int connection = connection_.load();
    if (connection >= 0) tcp::shutdownBoth(connection);
    thread_.join();
    tcp::closeSocket(listener_);
  }
  std::string port() const { return std::to_string(port_); }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> connection_{-1};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

inline void sendBytes(int socket, const std::vector<std::uint8_t>& bytes) {
  tcp::writeAll(socket, bytes.data(), bytes.size());
}

inline void sendMessage(int socket, NetMessage message,
                        std::shared_ptr<NetPacketData> data = nullptr) {
  sendBytes(socket, encodeMessage(NetPacket{message, std::move(data)}));
}

// Reads messages as the match server would until the peer closes or sends something unreadable;
// each is handed to `received` as it arrives.
inline void readMessages(int socket, const std::function<void(const NetPacket&)>& received) {
  MessageDecoder decoder(NetSide::Server);
  std::uint8_t chunk[4096];
  while (true) {
    long count = tcp::readSome(socket, chunk, sizeof(chunk));
    if (count <= 0) return;
    decoder.push(std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(count)));
    while (true) {
      MessageDecoder::Result result = decoder.next();
      if (result.status == MessageDecoder::Status::NeedMore) break;
      if (result.status != MessageDecoder::Status::Message) return;
      received(result.packet);
    }
  }
}

inline void waitForClose(int socket) {
  readMessages(socket, [](const NetPacket&) {});
}

// Steps frames (the per-frame hand-over of the connection) until `done` holds or the time-out
// passes; true when it held.
template <class Update, class Done>
bool stepFramesUntil(Update update, Done done,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace net_testing
