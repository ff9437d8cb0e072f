#pragma once
// A blocking HTTP/1.1 GET: resolves, connects, sends the request and reads the answer's status
// line and headers, all within one time-out, then closes the connection. https:// addresses go
// through TLS only to a server whose certificate chains to a trusted authority and names the
// host. Used by the translators' report tool on the main thread.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace http {

// The parts of an http:// or https:// address; nothing for any other form.
struct Url {
  bool secure = false;
  std::string host;
  int port = 0;
  // From the first "/" after the host ("/" when there is none).
  std::string target;
};
std::optional<Url> parseUrl(std::string_view url);

struct GetOptions {
  std::chrono::milliseconds timeout{5000};
  // PEM file of extra trusted authorities; empty: the system's store only.
  std::string trustedCertificatesFile;
};

struct Response {
  // The answer's status code; 0 when none came.
  int status = 0;
  std::string reason;
  // Why the request failed (no answer, or an answer outside 2xx); empty on success.
  std::string error;
  bool ok() const { return error.empty(); }
};

Response get(std::string_view url, const GetOptions& options = {});

}  // namespace http
