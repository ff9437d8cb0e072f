// Built as C++17: websocketpp 0.8 does not compile as C++20.
#include "platform/backend/websocket_client.h"

#include <asio/ssl/host_name_verification.hpp>
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_client.hpp>
#include <websocketpp/uri.hpp>

#include <atomic>
#include <thread>

namespace backend {

namespace {

using PlainConfig = websocketpp::config::asio_client;
using TlsConfig = websocketpp::config::asio_tls_client;

template <class Config>
class Connection : public WebSocketClient {
 public:
  using Endpoint = websocketpp::client<Config>;
  using Message = typename Endpoint::message_ptr;

  Connection(std::string url, WebSocketEvents events, TlsSettings tls)
      : url_(std::move(url)), events_(std::move(events)), tls_(std::move(tls)) {
    endpoint_.clear_access_channels(websocketpp::log::alevel::all);
    endpoint_.clear_error_channels(websocketpp::log::elevel::all);
    endpoint_.init_asio();
    endpoint_.set_open_handler([this](websocketpp::connection_hdl handle) {
      int expected = CONNECTING;
      if (!state_.compare_exchange_strong(expected, OPEN)) {
        // Closed while it was still opening, when no close could be sent yet: close it now.
        websocketpp::lib::error_code ignored;
        endpoint_.close(handle, websocketpp::close::status::normal, "", ignored);
        return;
      }
      if (events_.onOpen) events_.onOpen();
    });
    endpoint_.set_close_handler([this](websocketpp::connection_hdl) {
      state_ = CLOSED;
      if (events_.onClose) events_.onClose();
    });
    endpoint_.set_fail_handler([this](websocketpp::connection_hdl handle) {
      std::string reason = "connection failed";
      websocketpp::lib::error_code ignored;
      if (auto connection = endpoint_.get_con_from_hdl(handle, ignored)) {
        reason = connection->get_ec().message();
      }
      fail(reason);
    });
    endpoint_.set_message_handler([this](websocketpp::connection_hdl, Message message) {
      if (events_.onMessage) {
        events_.onMessage(message->get_payload(),
                          message->get_opcode() == websocketpp::frame::opcode::binary);
      }
    });
    initTls(endpoint_);
  }

  ~Connection() override {
    endpoint_.stop();
    if (thread_.joinable()) thread_.join();
  }

  void connect() override {
    if (thread_.joinable()) return;
    // The TLS set-up runs inside get_connection and checks the certificate against this host.
    auto uri = std::make_shared<websocketpp::uri>(url_);
    if (!uri->get_valid()) {
      fail("invalid address " + url_);
      return;
    }
    host_ = uri->get_host();
    websocketpp::lib::error_code error;
    auto connection = endpoint_.get_connection(uri, error);
    if (error) {
      fail(error.message());
      return;
    }
    handle_ = connection->get_handle();
    state_ = CONNECTING;
    endpoint_.connect(connection);
    thread_ = std::thread([this] { endpoint_.run(); });
  }

  void sendText(const std::string& text) override {
    send(text, websocketpp::frame::opcode::text);
  }

  void sendBinary(const std::vector<uint8_t>& bytes) override {
    send(std::string(bytes.begin(), bytes.end()), websocketpp::frame::opcode::binary);
  }

  void close() override {
    if (!thread_.joinable()) return;
    int expected = OPEN;
    if (!state_.compare_exchange_strong(expected, CLOSING)) {
      expected = CONNECTING;
      if (!state_.compare_exchange_strong(expected, CLOSING)) return;
    }
    // Every use of the connection runs on its network thread.
    asio::post(endpoint_.get_io_service(), [this] {
      websocketpp::lib::error_code ignored;
      endpoint_.close(handle_, websocketpp::close::status::normal, "", ignored);
    });
  }

  int readyState() const override { return state_; }

 private:
  void send(std::string payload, websocketpp::frame::opcode::value opcode) {
    if (!thread_.joinable()) return;
    asio::post(endpoint_.get_io_service(), [this, payload = std::move(payload), opcode] {
      websocketpp::lib::error_code error;
      endpoint_.send(handle_, payload, opcode, error);
      if (error && events_.onError) events_.onError("send failed: " + error.message());
    });
  }

  void fail(const std::string& reason) {
    state_ = CLOSED;
    if (events_.onError) events_.onError(reason);
    if (events_.onClose) events_.onClose();
  }

  void initTls(websocketpp::client<PlainConfig>&) {}

  void initTls(websocketpp::client<TlsConfig>& endpoint) {
    endpoint.set_tls_init_handler([this](websocketpp::connection_hdl) {
      auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
      context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                           asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                           asio::ssl::context::no_tlsv1_1);
      context->set_default_verify_paths();
      if (!tls_.trustedCertificatesFile.empty()) {
        asio::error_code ignored;  // an unreadable file trusts nothing more
        context->load_verify_file(tls_.trustedCertificatesFile, ignored);
      }
      context->set_verify_mode(asio::ssl::verify_peer);
      context->set_verify_callback(asio::ssl::host_name_verification(host_));
      return context;
    });
  }

  std::string url_;
  WebSocketEvents events_;
  TlsSettings tls_;
  std::string host_;
  Endpoint endpoint_;
  websocketpp::connection_hdl handle_;
  std::atomic<int> state_{CLOSED};
  std::thread thread_;
};

}  // namespace

std::unique_ptr<WebSocketClient> WebSocketClient::create(const std::string& url,
                                                         WebSocketEvents events,
                                                         const TlsSettings& tls) {
  bool secure = url.rfind("wss://", 0) == 0;
  if (secure) return std::make_unique<Connection<TlsConfig>>(url, std::move(events), tls);
  return std::make_unique<Connection<PlainConfig>>(url, std::move(events), tls);
}

}  // namespace backend
