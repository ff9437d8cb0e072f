#pragma once
// A bare WebSocket client over loopback TCP for tests that must misbehave as the backend client
// library never does: send what is not JSON, or send requests without ever reading the answers.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/net/tcp_socket.h"

namespace raw_websocket {

struct Frame {
  std::uint8_t opcode = 0;
  std::string payload;
};

class Client {
 public:
  explicit Client(int port) {
    std::atomic<bool> never{false};
    socket_ = tcp::openClient("127.0.0.1", port, never).socket;
    EXPECT_GE(socket_, 0);
    std::string handshake = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                            "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                            "Sec-WebSocket-Version: 13\r\n\r\n";
    tcp::writeAll(socket_, reinterpret_cast<const std::uint8_t*>(handshake.data()), handshake.size());
    while (buffer_.find("\r\n\r\n") == std::string::npos && fill(std::chrono::seconds(5))) {
    }
    std::size_t end = buffer_.find("\r\n\r\n");
    EXPECT_NE(end, std::string::npos);
    EXPECT_EQ(buffer_.rfind("HTTP/1.1 101", 0), 0u) << buffer_;
    buffer_.erase(0, end == std::string::npos ? buffer_.size() : end + 4);
  }
  ~Client() { tcp::closeSocket(socket_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // One masked text frame (mask 0, which leaves the bytes as they are); false once the server
  // no longer takes bytes.
  bool sendText(const std::string& text) {
    std::string frame(1, static_cast<char>(0x81));
    if (text.size() < 126) {
      frame.push_back(static_cast<char>(0x80 | text.size()));
    } else {
      frame.push_back(static_cast<char>(0x80 | 126));
      frame.push_back(static_cast<char>(text.size() >> 8));
      frame.push_back(static_cast<char>(text.size() & 0xFF));
    }
    frame.append(4, '\0');
    frame += text;
    return ::send(socket_, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<long>(frame.size());
  }

  // Caps what the kernel keeps of the server's bytes until they are read (it grows the buffer to
  // megabytes otherwise).
  void limitReceiveBuffer(int bytes) {
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }

  // The next frame from the server; none when nothing whole came in time or the stream ended.
  std::optional<Frame> next(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (std::optional<Frame> frame = take()) return frame;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !fill(left)) return std::nullopt;
    }
  }

  // True when the server ends the stream in time (frames before that are skipped).
  bool endedByServer(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      buffer_.clear();
      if (!fill(std::chrono::milliseconds(50)) && closed_) return true;
    }
    return false;
  }

 private:
  // Reads what has come; false on time-out or end of stream.
  bool fill(std::chrono::milliseconds timeout) {
    pollfd waiting{socket_, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char chunk[65536];
    long count = tcp::readSome(socket_, reinterpret_cast<std::uint8_t*>(chunk), sizeof(chunk));
    if (count <= 0) {
      closed_ = true;
      return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(count));
    return true;
  }

  std::optional<Frame> take() {
    if (buffer_.size() < 2) return std::nullopt;
    auto byte = [this](std::size_t i) { return static_cast<std::uint8_t>(buffer_[i]); };
    std::size_t length = byte(1) & 0x7F;
    std::size_t header = 2;
    if (length == 126) {
      if (buffer_.size() < 4) return std::nullopt;
      length = (std::size_t{byte(2)} << 8) | byte(3);
      header = 4;
    } else if (length == 127) {
      if (buffer_.size() < 10) return std::nullopt;
      length = 0;
      for (std::size_t i = 2; i < 10; ++i) length = (length << 8) | byte(i);
      header = 10;
    }
    if (buffer_.size() < header + length) return std::nullopt;
    Frame frame{static_cast<std::uint8_t>(byte(0) & 0x0F), buffer_.substr(header, length)};
    buffer_.erase(0, header + length);
    return frame;
  }

  int socket_ = -1;
  std::string buffer_;
  bool closed_ = false;
};

}  // namespace raw_websocket
