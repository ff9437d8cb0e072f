// The blocking GET: addresses it accepts, a request and answer over plain HTTP on loopback, and
// https:// only to a server whose certificate is trusted and names the host.
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/http_listener.h"
#include "tests/support/tls_test_server.h"

TEST(HttpClient, ParsesOnlyHttpAndHttpsAddresses) {
  struct Case {
    const char* text;
    bool valid;
    bool secure;
    const char* host;
    int port;
    const char* target;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/a/b?c", true, false, "127.0.0.1", 8080, "/a/b?c"},
      {"https://reports.example/localizationError/", true, true, "reports.example", 443, "/localizationError/"},
      {"http://localhost", true, false, "localhost", 80, "/"},
      {"http://[::1]:99/x", true, false, "::1", 99, "/x"},
      {"ftp://host/", false, false, "", 0, ""},
      {"host/path", false, false, "", 0, ""},
      {"http://user@host/", false, false, "", 0, ""},
      {"http://host:0/", false, false, "", 0, ""},
      {"http://host:70000/", false, false, "", 0, ""},
      {"http://host:12ab/", false, false, "", 0, ""},
      {"http:///path", false, false, "", 0, ""},
      {"http://host/a b", false, false, "", 0, ""},
      {"http://host/a\r\nX: y", false, false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = http::parseUrl(c.text);
    ASSERT_EQ(url.has_value(), c.valid);
    if (!url) continue;
    EXPECT_EQ(url->secure, c.secure);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  }
}

TEST(HttpClient, GetsOverPlainHttpAndReportsAnswersOutside2xx) {
  testing_support::HttpListener ok(200);
  const http::Response answered = http::get(ok.base() + "/report/a%20b");
  EXPECT_TRUE(answered.ok()) << answered.error;
  EXPECT_EQ(answered.status, 200);
  ASSERT_EQ(ok.requestLines().size(), 1u);
  EXPECT_EQ(ok.requestLines()[0], "GET /report/a%20b HTTP/1.1");

  testing_support::HttpListener failing(404);
  const http::Response refused = http::get(failing.base() + "/x");
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.status, 404);
  EXPECT_NE(refused.error.find("404"), std::string::npos);
}

TEST(HttpClient, HttpsOnlyToATrustedCertificateForTheHost) {
  testing_support::Certificate localhost("localhost");
  const std::string trusted = localhost.writePem(::testing::TempDir() + "http_client_localhost.pem");
  http::GetOptions options;
  // No case waits for the time-out (each ends with the server's close or the client's refusal):
  // it only bounds a hang, and must not cut a slow handshake on a loaded machine short.
  options.timeout = std::chrono::seconds(30);
  {
    testing_support::TlsServer server(localhost);
    options.trustedCertificatesFile = trusted;
    const http::Response response =
        http::get("https://localhost:" + std::to_string(server.port()) + "/report", options);
    // The request went through TLS; the server closes without an answer.
    EXPECT_EQ(server.firstLine(), "GET /report HTTP/1.1");
    EXPECT_FALSE(response.ok());
  }
  {
    testing_support::TlsServer server(localhost);
    options.trustedCertificatesFile.clear();
    const http::Response response =
        http::get("https://localhost:" + std::to_string(server.port()) + "/report", options);
    EXPECT_EQ(server.firstLine(), "");
    EXPECT_FALSE(response.ok());
    EXPECT_EQ(response.status, 0);
  }
  {
    testing_support::Certificate other("other.example");
    const std::string otherTrusted = other.writePem(::testing::TempDir() + "http_client_other.pem");
    testing_support::TlsServer server(other);
    options.trustedCertificatesFile = otherTrusted;
    const http::Response response =
        http::get("https://localhost:" + std::to_string(server.port()) + "/report", options);
    EXPECT_EQ(server.firstLine(), "");
    EXPECT_FALSE(response.ok());
    std::remove(otherTrusted.c_str());
  }
  std::remove(trusted.c_str());
}
