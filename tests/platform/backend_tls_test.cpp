// wss:// addresses: the connection goes through TLS only to a server whose certificate chains to
// a trusted authority and names the host. The server here is plain OpenSSL on loopback with a
// certificate made for the test; it records the first line the client sends through TLS.
#include "platform/backend/custom_backend_socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "tests/support/tls_test_server.h"

namespace {

using testing_support::Certificate;
using testing_support::TlsServer;

// Connects to the server through wss:// and waits until the socket has closed.
void connectOnce(uint16_t port, const std::string& trusted, std::atomic<int>& opened) {
  backend::CustomBackendSocket socket(backend::TlsSettings{trusted});
  std::atomic<int> closed{0};
  socket.Initialize(
      "wss://localhost:" + std::to_string(port) + "/", [](const std::string&) {},
      [&] { ++closed; }, [&] { ++opened; }, [](const std::string&) {});
  for (int i = 0; i < 1000 && closed == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(closed, 1);
}

TEST(BackendTls, TalksOnlyToAServerWithATrustedCertificateForTheHost) {
  Certificate localhost("localhost");
  std::string trusted = localhost.writePem(::testing::TempDir() + "backend_tls_localhost.pem");
  std::atomic<int> opened{0};
  {
    TlsServer server(localhost);
    connectOnce(server.port(), trusted, opened);
    EXPECT_EQ(server.firstLine(), "GET / HTTP/1.1");  // the upgrade request went through TLS
  }
  {
    TlsServer server(localhost);
    connectOnce(server.port(), "", opened);  // the certificate chains to nothing trusted
    EXPECT_EQ(server.firstLine(), "");
  }
  {
    Certificate other("other.example");
    std::string otherTrusted = other.writePem(::testing::TempDir() + "backend_tls_other.pem");
    TlsServer server(other);
    connectOnce(server.port(), otherTrusted, opened);  // trusted, but for another host
    EXPECT_EQ(server.firstLine(), "");
    std::remove(otherTrusted.c_str());
  }
  EXPECT_EQ(opened, 0);
  std::remove(trusted.c_str());
}

}  // namespace
