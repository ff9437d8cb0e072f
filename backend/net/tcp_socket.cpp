#include "backend/net/tcp_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tcp {
namespace {

constexpr int WAIT_SLICE_MS = 15;

// Connects one resolved address; -1 with `error` set when it fails or `stopped` is set.
int connectAddress(const addrinfo& address, const std::atomic<bool>& stopped, int& error) {
  int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                    address.ai_protocol);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS) {
    error = errno;
    ::close(fd);
    return -1;
  }
  while (true) {
    if (stopped) {
      error = ECANCELED;
      ::close(fd);
      return -1;
    }
    pollfd waiting{fd, POLLOUT, 0};
    int ready = ::poll(&waiting, 1, WAIT_SLICE_MS);
    if (ready < 0 && errno != EINTR) {
      error = errno;
      ::close(fd);
      return -1;
    }
    if (ready > 0) break;
  }
  int result = 0;
  socklen_t length = sizeof(result);
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0) result = errno;
  if (result != 0) {
    error = result;
    ::close(fd);
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

OpenResult openClient(const std::string& host, int port, const std::atomic<bool>& stopped) {
  OpenResult result;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
  if (status != 0) {
    result.error = std::string("cannot resolve ") + host + ": " + ::gai_strerror(status);
    return result;
  }
  int error = 0;
  for (addrinfo* address = found; address && result.socket < 0 && !stopped;
       address = address->ai_next)
    result.socket = connectAddress(*address, stopped, error);
  ::freeaddrinfo(found);
  if (result.socket < 0) {
    result.socketError = error;
    result.error = std::strerror(error);
  }
  return result;
}

bool writeAll(int socket, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::send(socket, data, size, MSG_NOSIGNAL);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

long readSome(int socket, std::uint8_t* buffer, std::size_t size) {
  while (true) {
    ssize_t count = ::recv(socket, buffer, size, 0);
    if (count >= 0) return static_cast<long>(count);
    if (errno != EINTR) return -1;
  }
}

void setNoDelay(int socket) {
  int on = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

void setSendTimeout(int socket, int milliseconds) {
  timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

void shutdownBoth(int socket) { ::shutdown(socket, SHUT_RDWR); }

void closeSocket(int socket) {
  if (socket >= 0) ::close(socket);
}

Listener listenOn(const std::string& address, int port) {
  Listener result;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  int status = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found);
  if (status != 0) {
    result.error = "bad listen address " + address + ": " + ::gai_strerror(status);
    return result;
  }
  int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (fd < 0) {
    result.error = std::strerror(errno);
    ::freeaddrinfo(found);
    return result;
  }
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
  if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    result.error = std::strerror(errno);
    ::close(fd);
    ::freeaddrinfo(found);
    return result;
  }
  ::freeaddrinfo(found);
  sockaddr_storage bound{};
  socklen_t length = sizeof(bound);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  result.port = bound.ss_family == AF_INET6
                    ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                    : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  result.socket = fd;
  return result;
}

int acceptClient(int listener) {
  while (true) {
    int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno != EINTR && errno != ECONNABORTED) return -1;
  }
}

}  // namespace tcp
