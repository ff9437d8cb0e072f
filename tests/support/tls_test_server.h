#pragma once
// TLS on loopback for tests of clients that must check certificates: a self-signed certificate
// made for a host name (written as a PEM file the client may trust), and a plain OpenSSL server
// that accepts one connection with it and keeps the first line the client sends through TLS.
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdint>
#include <string>
#include <thread>

namespace testing_support {

// Its own authority, for the one host it names.
struct Certificate {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;

  explicit Certificate(const std::string& host);
  ~Certificate();
  Certificate(const Certificate&) = delete;
  Certificate& operator=(const Certificate&) = delete;
  // Writes the certificate to `path`; returns the path.
  std::string writePem(const std::string& path) const;
};

// Accepts one TLS connection (waiting up to 30 s) and keeps the first line read through it.
class TlsServer {
 public:
  explicit TlsServer(const Certificate& certificate);
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  uint16_t port() const { return port_; }
  // Waits for the one connection to end.
  std::string firstLine();

 private:
  void serve();

  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::string firstLine_;
  std::thread thread_;
};

}  // namespace testing_support
