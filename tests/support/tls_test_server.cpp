#include "tests/support/tls_test_server.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "backend/net/tcp_socket.h"

namespace testing_support {

Certificate::Certificate(const std::string& host) {
  key = EVP_EC_gen("P-256");
  cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* alternative =
      X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, ("DNS:" + host).c_str());
  X509_add_ext(cert, alternative, -1);
  X509_EXTENSION_free(alternative);
  // Its own authority: the client trusts it by that certificate file.
  X509_EXTENSION* authority =
      X509V3_EXT_conf_nid(nullptr, &context, NID_basic_constraints, "critical,CA:TRUE");
  X509_add_ext(cert, authority, -1);
  X509_EXTENSION_free(authority);
  X509_sign(cert, key, EVP_sha256());
}

Certificate::~Certificate() {
  X509_free(cert);
  EVP_PKEY_free(key);
}

std::string Certificate::writePem(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "w");
  PEM_write_X509(file, cert);
  std::fclose(file);
  return path;
}

TlsServer::TlsServer(const Certificate& certificate) {
  context_ = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate(context_, certificate.cert);
  SSL_CTX_use_PrivateKey(context_, certificate.key);
  tcp::Listener listener = tcp::listenOn("127.0.0.1", 0);
  listener_ = listener.socket;
  port_ = static_cast<uint16_t>(listener.port);
  thread_ = std::thread([this] { serve(); });
}

TlsServer::~TlsServer() {
  if (thread_.joinable()) thread_.join();
  tcp::closeSocket(listener_);
  SSL_CTX_free(context_);
}

std::string TlsServer::firstLine() {
  if (thread_.joinable()) thread_.join();
  return firstLine_;
}


void TlsServer::serve() {
  // Generous limits: they only end a test whose client never comes or never sends.
  pollfd waiting{listener_, POLLIN, 0};
  if (poll(&waiting, 1, 30'000) != 1) return;
  int connection = accept(listener_, nullptr, nullptr);
  timeval limit{30, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  SSL* ssl = SSL_new(context_);
  SSL_set_fd(ssl, connection);
  if (SSL_accept(ssl) == 1) {
    char buffer[512] = {};
    int read = SSL_read(ssl, buffer, sizeof buffer - 1);
    if (read > 0) {
      std::string text(buffer, static_cast<size_t>(read));
      firstLine_ = text.substr(0, text.find("\r\n"));
    }
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
  close(connection);
}

}  // namespace testing_support
