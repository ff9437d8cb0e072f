// Built as C++17: websocketpp 0.8 does not compile as C++20.
#include "servers/backend/websocket_server.h"

#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

#include "engine/log.h"

namespace backend_server {

namespace {
// Larger requests are refused: no request of the game comes near it.
constexpr size_t MAX_MESSAGE_BYTES = 1 << 20;
}  // namespace

// Holds the endpoint and its network thread. The connection, id and timer maps have no lock,
// because once the thread runs they are touched only on it: the public calls post their work
// there, and the library's handlers already run there. Posted work runs later even when it is
// posted from a handler, so a send() inside onMessage does not re-enter the maps.
class WebSocketServer::Impl {
 public:
  using Endpoint = websocketpp::server<websocketpp::config::asio>;

  explicit Impl(Handlers handlers) : handlers_(std::move(handlers)) {
    endpoint_.clear_access_channels(websocketpp::log::alevel::all);
    endpoint_.clear_error_channels(websocketpp::log::elevel::all);
    endpoint_.init_asio();
    endpoint_.set_reuse_addr(true);
    endpoint_.set_max_message_size(MAX_MESSAGE_BYTES);
    // Both maps are filled before onOpen, so that whatever the handler queues for this id finds
    // the connection. Ids count up from 1 and are not reused.
    endpoint_.set_open_handler([this](websocketpp::connection_hdl handle) {
      uint64_t id = nextId_++;
      connections_[id] = handle;
      ids_[handle] = id;
      if (handlers_.onOpen) handlers_.onOpen(id);
    });
    // Serves closed and failed connections alike. A handle that is not in the map, because it
    // never opened or was already cut off in sendNow(), is ignored, so onClose comes once per
    // opened connection at most.
    auto ended = [this](websocketpp::connection_hdl handle) {
      auto it = ids_.find(handle);
      if (it == ids_.end()) return;
      uint64_t id = it->second;
      ids_.erase(it);
      connections_.erase(id);
      if (handlers_.onClose) handlers_.onClose(id);
    };
    endpoint_.set_close_handler(ended);
    endpoint_.set_fail_handler(ended);
    endpoint_.set_message_handler([this](websocketpp::connection_hdl handle, Endpoint::message_ptr message) {
      auto it = ids_.find(handle);
      if (it == ids_.end() || !handlers_.onMessage) return;
      handlers_.onMessage(it->second, message->get_payload(),
                          message->get_opcode() == websocketpp::frame::opcode::binary);
    });
  }

  // The thread must be joined before the members go: it uses them, and destroying a joinable
  // std::thread ends the process.
  ~Impl() { stop(); }

  uint16_t start(const std::string& address, uint16_t port) {
    asio::error_code error;
    asio::ip::address ip = asio::ip::make_address(address, error);
    if (error || !ip.is_loopback()) {
      throw std::invalid_argument("the local backend listens on loopback addresses only: " + address);
    }
    endpoint_.listen(asio::ip::tcp::endpoint(ip, port), error);
    if (error) throw std::runtime_error("cannot listen on " + address + ": " + error.message());
    endpoint_.start_accept(error);
    if (error) throw std::runtime_error("cannot accept on " + address + ": " + error.message());
    // Asked from the socket, because with port 0 the system has only now chosen the number.
    uint16_t bound = endpoint_.get_local_endpoint(error).port();
    // Set before the thread exists. Set afterwards, it could overwrite the thread's own false and
    // make stop() wait for its whole deadline.
    running_ = true;
    thread_ = std::thread([this] {
      endpoint_.run();
      running_ = false;
    });
    return bound;
  }

  // Does nothing if the server was not started or has already been stopped. It joins the network
  // thread, so it must not be called from a handler.
  void stop() {
    if (!thread_.joinable()) return;
    asio::post(endpoint_.get_io_service(), [this] {
      asio::error_code ignored;
      endpoint_.stop_listening(ignored);
      // A pending delayed send would keep the run alive until its time; cancelled, it ends with an
      // error and sends nothing.
      for (auto& timer : timers_) timer.second->cancel();
      for (auto& [id, handle] : connections_) {
        websocketpp::lib::error_code closeError;
        // The form with an error code does not throw, so one connection that cannot be closed does
        // not keep the others from closing.
        endpoint_.close(handle, websocketpp::close::status::going_away, "", closeError);
      }
    });
    // The run ends once the closing handshakes are done; a peer that does not answer them is
    // cut off after a while.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (running_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Ends the run even if some peers have not finished their handshake; after a clean end it
    // changes nothing.
    endpoint_.stop();
    thread_.join();
  }

  // The text is copied into the posted function, so the caller's string may go at once. A delayed
  // message does not hold back later ones: sent with 500 ms, it arrives after one sent next with
  // no delay.
  void send(uint64_t connection, const std::string& text, int delayMs) {
    asio::post(endpoint_.get_io_service(), [this, connection, text, delayMs] {
      if (delayMs <= 0) {
        sendNow(connection, text);
        return;
      }
      uint64_t timerId = nextTimer_++;
      auto timer = std::make_shared<asio::steady_timer>(endpoint_.get_io_service(),
                                                        std::chrono::milliseconds(delayMs));
      // The map keeps the timer alive, since destroying it would cancel the wait. The callback
      // removes its own entry.
      timers_[timerId] = timer;
      timer->async_wait([this, connection, text, timerId](const asio::error_code& error) {
        timers_.erase(timerId);
        if (!error) sendNow(connection, text);
      });
    });
  }

  // The connection stays in the maps until the library reports its end through `ended`. An unknown
  // id is ignored.
  void close(uint64_t connection, uint16_t code, const std::string& reason) {
    asio::post(endpoint_.get_io_service(), [this, connection, code, reason] {
      auto it = connections_.find(connection);
      if (it == connections_.end()) return;
      websocketpp::lib::error_code ignored;
      endpoint_.close(it->second, code, reason, ignored);
    });
  }

  void post(std::function<void()> function) { asio::post(endpoint_.get_io_service(), std::move(function)); }

  // Leaves the maps alone: the closed socket makes the library's pending read fail, and `ended`
  // then clears them and calls onClose.
  void drop(uint64_t connection) {
    asio::post(endpoint_.get_io_service(), [this, connection] {
      auto it = connections_.find(connection);
      if (it == connections_.end()) return;
      websocketpp::lib::error_code error;
      if (auto con = endpoint_.get_con_from_hdl(it->second, error)) {
        asio::error_code ignored;
        con->get_raw_socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        con->get_raw_socket().close(ignored);
      }
    });
  }

 private:
  // Network thread only. Text for a connection that is gone or already closing is silently
  // dropped, which a delayed send can easily meet.
  void sendNow(uint64_t connection, const std::string& text) {
    auto it = connections_.find(connection);
    if (it == connections_.end()) return;
    websocketpp::lib::error_code error;
    Endpoint::connection_ptr con = endpoint_.get_con_from_hdl(it->second, error);
    if (!con || con->get_state() != websocketpp::session::state::open) return;
    // The new text counts too: with 4,000,000 bytes waiting, another 200,000 passes the limit of
    // 4,194,304 and cuts the connection off.
    if (con->get_buffered_amount() + text.size() > MAX_UNSENT_BYTES) {
      // Cut off without a handshake: the closing frame would wait behind the unread answers.
      engine::logWarning("Backend: closing connection " + std::to_string(connection) +
                         ": it does not read its answers");
      // The id goes first, because it is found through the iterator that the next line
      // invalidates. With both entries gone, `ended` stays quiet when the socket closes, so
      // onClose is called here.
      ids_.erase(it->second);
      connections_.erase(it);
      if (handlers_.onClose) handlers_.onClose(connection);
      asio::error_code ignored;
      con->get_raw_socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
      con->get_raw_socket().close(ignored);
      return;
    }
    con->send(text, websocketpp::frame::opcode::text);
  }

  Handlers handlers_;
  Endpoint endpoint_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  uint64_t nextId_ = 1;
  uint64_t nextTimer_ = 1;
  std::map<uint64_t, websocketpp::connection_hdl> connections_;
  // A handle is a weak pointer without an order of its own; owner_less compares the owners, which
  // still works after the connection has expired.
  std::map<websocketpp::connection_hdl, uint64_t, std::owner_less<websocketpp::connection_hdl>> ids_;
  std::map<uint64_t, std::shared_ptr<asio::steady_timer>> timers_;
};

void WebSocketServer::close(uint64_t connection, uint16_t code, const std::string& reason) {
  impl_->close(connection, code, reason);
}

void WebSocketServer::post(std::function<void()> function) { impl_->post(std::move(function)); }

WebSocketServer::WebSocketServer(Handlers handlers)
    : impl_(std::make_unique<Impl>(std::move(handlers))) {}

// Defined here, where Impl is complete, as the unique_ptr needs the full type to delete it.
WebSocketServer::~WebSocketServer() = default;

uint16_t WebSocketServer::start(const std::string& address, uint16_t port) {
  return impl_->start(address, port);
}

void WebSocketServer::stop() { impl_->stop(); }

void WebSocketServer::send(uint64_t connection, const std::string& text, int delayMs) {
  impl_->send(connection, text, delayMs);
}

void WebSocketServer::drop(uint64_t connection) { impl_->drop(connection); }

}  // namespace backend_server
