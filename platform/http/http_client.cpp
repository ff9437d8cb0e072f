/*
 * Fetches the status of a web address with one GET; no body is returned and no redirect is
 * followed. get() parses the address, resolves and connects, adds a TLS handshake for https, and
 * hands the open stream to exchange(), which writes the request and reads the answer's head. These
 * network steps run through runStep(), which makes an asynchronous asio call block, and they all
 * draw on one deadline fixed at the start. The io_context belongs to a single call, so calls share
 * no connection state.
 */
#include "platform/http/http_client.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <asio/ssl/host_name_verification.hpp>

#include <charconv>
#include <memory>
#include <utility>

namespace http {

namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;

// Caps how far the head may grow while the blank line that ends it is sought, so a server that
// sends headers without end cannot fill the memory.
constexpr std::size_t MAX_HEADER_BYTES = 64 * 1024;

// Runs one asynchronous step until it completes or the deadline passes; on the deadline the
// connection is closed so the step ends with an error.
template <class Start, class Cancel>
asio::error_code runStep(asio::io_context& io, Clock::time_point deadline, Start start, Cancel cancel) {
  asio::error_code result;
  bool done = false;
  // The handler writes to this function's locals, so the function may not return while the step is
  // still pending. The trailing pack swallows what some steps pass besides the error, such as a
  // byte count or the connected endpoint.
  start([&](const asio::error_code& error, auto&&...) {
    result = error;
    done = true;
  });
  // A context that ran out of work in the previous step stays stopped, and would return at once
  // without this restart.
  io.restart();
  io.run_until(deadline);
  if (done) return result;
  cancel();
  io.restart();
  // Closing only makes the pending step finish early; its handler still has to run here, while the
  // locals it refers to exist. Its own error is dropped in favour of timed_out.
  io.run();
  return asio::error::timed_out;
}

// The status code and reason of "HTTP/1.1 200 OK"; nothing when the line is malformed.
bool parseStatusLine(std::string_view line, Response& response) {
  if (line.substr(0, 5) != "HTTP/") return false;
  const std::size_t space = line.find(' ');
  // Three digits must fit after the space. "HTTP/1.1 200" has the space at 8 and 12 characters,
  // which is just enough; its reason stays empty.
  if (space == std::string_view::npos || line.size() < space + 4) return false;
  int status = 0;
  const char* begin = line.data() + space + 1;
  auto [end, error] = std::from_chars(begin, begin + 3, status);
  // Fewer than three digits leave the end short of begin + 3, so "20x" is refused.
  if (error != std::errc() || end != begin + 3) return false;
  response.status = status;
  response.reason = line.size() > space + 5 ? std::string(line.substr(space + 5)) : std::string();
  return true;
}

// Works on a plain socket and a TLS stream alike. The request and the head buffer are locals that
// outlive both steps, because asio keeps references to them until each step is done.
template <class Stream, class Cancel>
Response exchange(asio::io_context& io, Stream& stream, Clock::time_point deadline, const Url& url,
                  Cancel cancel) {
  Response response;
  // The port is named only when it is not the scheme's default: http on 8080 gives "host:8080",
  // http on 80 just "host".
  const std::string hostHeader =
      url.port == (url.secure ? 443 : 80) ? url.host : url.host + ":" + std::to_string(url.port);
  const std::string request = "GET " + url.target + " HTTP/1.1\r\nHost: " + hostHeader +
                              "\r\nUser-Agent: quorvia\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  asio::error_code error = runStep(io, deadline, [&](auto handler) {
    asio::async_write(stream, asio::buffer(request), handler);
  }, cancel);
  if (error) {
    response.error = "Sending the request failed: " + error.message();
    return response;
  }
  std::string head;
  asio::error_code readError = runStep(io, deadline, [&](auto handler) {
    asio::async_read_until(stream, asio::dynamic_buffer(head, MAX_HEADER_BYTES), "\r\n\r\n", handler);
  }, cancel);
  // An answer whose status line came is an answer, whatever happened after it.
  const std::size_t lineEnd = head.find("\r\n");
  // The read error counts only when no usable status line came. A server that sends its status
  // line and then drops the connection before the blank line still yields its status.
  if (lineEnd == std::string::npos || !parseStatusLine(std::string_view(head).substr(0, lineEnd), response)) {
    response.error = readError ? "No answer: " + readError.message() : "The answer is not HTTP";
    return response;
  }
  // The status stays set beside the error, so a caller can tell a 404 from no answer at all, where
  // it is 0.
  if (response.status < 200 || response.status > 299) {
    response.error = "The server answered " + std::to_string(response.status) +
                     (response.reason.empty() ? "" : " " + response.reason);
  }
  return response;
}

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
  Url url;
  std::string_view rest;
  if (text.substr(0, 7) == "http://") {
    rest = text.substr(7);
  } else if (text.substr(0, 8) == "https://") {
    url.secure = true;
    rest = text.substr(8);
  } else {
    return std::nullopt;
  }
  const std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  url.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  // No user information: the address names a server, nothing more.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
  url.port = url.secure ? 443 : 80;
  std::string_view host = authority;
  std::string_view port;
  // An IPv6 address stands in brackets because it has colons of its own. For "[::1]:8080" the
  // bracket closes at 4, the host is "::1" and the rest ":8080".
  if (authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return std::nullopt;
  if (!port.empty()) {
    int value = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole text must be digits within 1 to 65535, so "80a" and "0" are both refused.
    if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) {
      return std::nullopt;
    }
    url.port = value;
  }
  for (const char c : url.target) {
    // Control characters and blanks would change the request itself.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return std::nullopt;
  }
  url.host = std::string(host);
  return url;
}

Response get(std::string_view address, const GetOptions& options) {
  Response response;
  const std::optional<Url> url = parseUrl(address);
  if (!url) {
    response.error = "Not an http:// or https:// address";
    return response;
  }
  // Taken before resolving, so a slow name lookup leaves less time for connecting and reading.
  const Clock::time_point deadline = Clock::now() + options.timeout;
  asio::io_context io;
  tcp::resolver resolver(io);
  tcp::resolver::results_type endpoints;
  asio::error_code error = runStep(io, deadline, [&](auto handler) {
    resolver.async_resolve(url->host, std::to_string(url->port),
                           [&endpoints, handler](const asio::error_code& e, tcp::resolver::results_type found) mutable {
                             // The endpoints are stored before the handler marks the step as done,
                             // since the connect step reads them next.
                             endpoints = std::move(found);
                             handler(e);
                           });
  }, [&] { resolver.cancel(); });
  if (error) {
    response.error = "Resolving " + url->host + " failed: " + error.message();
    return response;
  }

  if (!url->secure) {
    tcp::socket socket(io);
    auto cancel = [&] {
      asio::error_code ignored;
      socket.close(ignored);
    };
    error = runStep(io, deadline, [&](auto handler) { asio::async_connect(socket, endpoints, handler); }, cancel);
    if (error) {
      response.error = "Connecting to " + url->host + " failed: " + error.message();
      return response;
    }
    response = exchange(io, socket, deadline, *url, cancel);
    cancel();
    return response;
  }

  asio::ssl::context context(asio::ssl::context::tls_client);
  context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                      asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                      asio::ssl::context::no_tlsv1_1);
  context.set_default_verify_paths();
  // These authorities add to the default ones. A file that cannot be loaded leaves just the
  // defaults, and a server that depends on it then fails the handshake.
  if (!options.trustedCertificatesFile.empty()) {
    asio::error_code ignored;
    context.load_verify_file(options.trustedCertificatesFile, ignored);
  }
  context.set_verify_mode(asio::ssl::verify_peer);
  // The chain check alone would accept a valid certificate of any host; this ties it to the host
  // asked for. It is set before the stream is made, because the stream takes its settings from the
  // context at that moment.
  context.set_verify_callback(asio::ssl::host_name_verification(url->host));
  asio::ssl::stream<tcp::socket> stream(io, context);
  // The server's name for certificate selection.
  SSL_set_tlsext_host_name(stream.native_handle(), url->host.c_str());
  // Closing the TCP socket beneath the TLS layer ends a pending connect, handshake, write or read
  // alike.
  auto cancel = [&] {
    asio::error_code ignored;
    stream.lowest_layer().close(ignored);
  };
  error = runStep(io, deadline, [&](auto handler) {
    asio::async_connect(stream.lowest_layer(), endpoints, handler);
  }, cancel);
  if (!error) {
    error = runStep(io, deadline, [&](auto handler) {
      stream.async_handshake(asio::ssl::stream_base::client, handler);
    }, cancel);
  }
  if (error) {
    response.error = "Connecting to " + url->host + " failed: " + error.message();
    cancel();
    return response;
  }
  response = exchange(io, stream, deadline, *url, cancel);
  cancel();
  return response;
}

}  // namespace http
