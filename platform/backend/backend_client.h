#pragma once
// The backend client library: the operations the game calls on its backend, over one WebSocket
// connection that is re-opened with back-off whenever it drops. Answers and availability changes
// arrive on the network thread and wait there until the game's per-frame poll(), which delivers
// them on the main thread. Every request has a time-out (its own, or the library's default); one
// that gets no answer in time is answered with the errors object {"error":"timeout"}, and an
// answer that comes later is dropped.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/backend/backend_socket.h"
#include "platform/backend/envelope.h"
#include "platform/backend/websocket_client.h"

namespace backend {

struct ClientSettings {
  std::string url;
  // The id the device account signs in with.
  std::string deviceId;
  int defaultTimeoutMs = 15000;
  int reconnectMinDelayMs = 250;
  int reconnectMaxDelayMs = 8000;
  TlsSettings tls;
};

// Makes the socket of each connection, already initialised with the library's callbacks.
using SocketFactory = std::function<std::unique_ptr<BackendSocket>(
    const std::string& url, BackendSocket::TextCallback onMessage,
    BackendSocket::EventCallback onClose, BackendSocket::EventCallback onOpen,
    BackendSocket::ErrorCallback onError)>;

// The factory of CustomBackendSocket connections.
SocketFactory webSocketFactory(const TlsSettings& tls);

class Client {
 public:
  template <class A>
  using Callback = std::function<void(const A&)>;
  // Request time-out in milliseconds; nothing means the library's default.
  using Timeout = std::optional<int>;

  explicit Client(ClientSettings settings);
  Client(ClientSettings settings, SocketFactory factory);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Main thread, once per frame: delivers the answers, time-outs and availability changes that
  // are due, and re-opens a dropped connection when its back-off has passed.
  void poll();

  // The connection is open (as last delivered by poll).
  bool available() const { return available_; }
  void setAvailabilityCallback(std::function<void(bool)> callback);
  // Forgets the session of the last sign-in; later requests go out signed out.
  void resetLoginState();

  void deviceAuthentication(const ScriptData& scriptData, Timeout timeout,
                            Callback<AuthenticationAnswer> callback);
  void userNameAuthentication(const std::string& userName, const std::string& password,
                              const ScriptData& scriptData, Timeout timeout,
                              Callback<AuthenticationAnswer> callback);
  void platformConnect(const PlatformConnectRequest& request, const ScriptData& scriptData,
                       Timeout timeout, Callback<PlatformConnectAnswer> callback);
  void accountDetails(const ScriptData& scriptData, Timeout timeout,
                      Callback<AccountDetailsAnswer> callback);
  void changeUserDetails(const UserDetailsChange& change, const ScriptData& scriptData,
                         Timeout timeout, Callback<Answer> callback);
  void listVirtualGoods(const ScriptData& scriptData, Timeout timeout,
                        Callback<VirtualGoodsAnswer> callback);
  void buyVirtualGoods(int32_t currencyType, int32_t quantity, const std::string& shortCode,
                       const ScriptData& scriptData, Timeout timeout,
                       Callback<PurchaseAnswer> callback);
  // A custom event: its key and attributes (numbers, texts or objects).
  void logEvent(const std::string& eventKey, const ScriptData& attributes, Timeout timeout,
                Callback<Answer> callback);

 private:
  using Clock = std::chrono::steady_clock;

  struct Pending {
    Clock::time_point deadline;
    // Reads the answer body (or the errors object that stands for it) and calls back.
    std::function<void(const nlohmann::json& body)> complete;
  };

  enum class EventKind { Open, Close, Error, Message };
  struct Event {
    uint64_t connection;
    EventKind kind;
    std::string text;
  };
  // Filled by the network thread, drained by poll.
  struct Inbox {
    std::mutex mutex;
    std::deque<Event> events;
  };

  template <class A>
  void send(const char* type, nlohmann::json fields, Timeout timeout, Callback<A> callback);
  void openConnection();
  // A sign-in's session goes with every later request.
  template <class A>
  void keepSession(const A& answer) {
    if constexpr (std::is_base_of_v<AuthenticationAnswer, A>) {
      if (!answer.hasErrors()) session_ = answer.authToken;
    }
  }
  void handle(const Event& event);
  void connectionLost();
  void setAvailable(bool available);

  ClientSettings settings_;
  SocketFactory factory_;
  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  std::unique_ptr<BackendSocket> socket_;
  uint64_t connection_ = 0;
  bool open_ = false;
  bool available_ = false;
  std::function<void(bool)> availabilityCallback_;
  int reconnectDelayMs_;
  std::optional<Clock::time_point> reconnectAt_;
  std::string session_;
  int64_t nextId_ = 1;
  std::map<int64_t, Pending> pending_;
  // Requests made while the connection was not open, sent in order once it opens.
  std::deque<std::pair<int64_t, std::string>> unsent_;
};

}  // namespace backend
