/*
 * Runs a one-thread HTTP server on loopback that handles one connection at a time. The serving
 * thread appends request lines under the mutex while tests read copies of them.
 */
#include "tests/support/http_listener.h"

#include <cstdint>
#include <stdexcept>

#include "backend/net/tcp_socket.h"

namespace testing_support {

HttpListener::HttpListener(int status) : status_(status) {
  // Port 0 lets the system pick a free port. Socket and port are stored before the thread starts,
  // since the thread uses the socket at once.
  tcp::Listener listener = tcp::listenOn("127.0.0.1", 0);
  if (listener.socket < 0) throw std::runtime_error("HTTP listener: " + listener.error);
  listener_ = listener.socket;
  port_ = listener.port;
  thread_ = std::thread([this] { serve(); });
}

HttpListener::~HttpListener() {
  stopping_ = true;
  // Shutting down the socket wakes the blocked accept so the thread can be joined. Closing comes
  // after the join, and held_ then needs no lock.
  tcp::shutdownBoth(listener_);
  thread_.join();
  tcp::closeSocket(listener_);
  for (int client : held_) tcp::closeSocket(client);
}

std::string HttpListener::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> HttpListener::requestLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

std::vector<std::string> HttpListener::targets() const {
  std::vector<std::string> targets;
  for (const std::string& line : requestLines()) {
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first + 1);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so substr(4, 2) gives "/a".
    targets.push_back(line.substr(first + 1, second - first - 1));
  }
  return targets;
}

void HttpListener::serve() {
  while (!stopping_) {
    const int client = tcp::acceptClient(listener_);
    if (client < 0) return;
    answer(client);
  }
}

void HttpListener::answer(int client) {
  std::string request;
  std::uint8_t buffer[1024];
  // Searches all the text so far, so a blank line split between two reads is still found.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const long count = tcp::readSome(client, buffer, sizeof buffer);
    if (count <= 0) break;
    request.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
  }
  {
    // Recorded before the reply is sent, so a client that has its answer can already find its
    // request here.
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(request.substr(0, request.find("\r\n")));
  }
  if (status_ == 0) {
    held_.push_back(client);
    return;
  }
  const std::string reply = "HTTP/1.1 " + std::to_string(status_) +
                            (status_ == 200 ? " OK" : " Failed") +
                            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  tcp::writeAll(client, reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
  tcp::closeSocket(client);
}

}  // namespace testing_support
