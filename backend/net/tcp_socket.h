#pragma once
// Blocking TCP operations over plain POSIX sockets: the match connection's threads use the client
// side, the local match server and the tests' scripted servers the listening side.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tcp {

struct OpenResult {
  int socket = -1;       // the connected socket, or -1
  int socketError = 0;   // errno of a failed socket call, 0 when the failure was another one
  std::string error;     // what failed, for the log
};

// Resolves `host` and connects to `port`, waiting for the connection in short slices so that a
// `stopped` set meanwhile gives up the attempt. The socket is left blocking.
OpenResult openClient(const std::string& host, int port, const std::atomic<bool>& stopped);

// Writes all bytes, looping over partial writes; a closed peer is a failure, never SIGPIPE.
bool writeAll(int socket, const std::uint8_t* data, std::size_t size);

// Reads what has arrived, waiting for at least one byte: the count, 0 at the end of the stream,
// -1 on failure.
long readSome(int socket, std::uint8_t* buffer, std::size_t size);

void setNoDelay(int socket);
void setSendTimeout(int socket, int milliseconds);

// Ends both directions at once: a read or write waiting on the socket in another thread returns.
// The descriptor stays open, so it cannot be reused while that thread still holds it.
void shutdownBoth(int socket);
void closeSocket(int socket);

struct Listener {
  int socket = -1;  // the listening socket, or -1 when `error` says why not
  int port = 0;     // the bound port (the chosen one when 0 was asked)
  std::string error;
};

// Listens on a numeric address (IPv4 or IPv6) and port; port 0 picks a free one.
Listener listenOn(const std::string& address, int port);

// Waits for the next connection: its socket, or -1 once the listener is shut down or fails.
int acceptClient(int listener);

}  // namespace tcp
