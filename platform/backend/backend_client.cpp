#include "platform/backend/backend_client.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/log.h"
#include "platform/backend/custom_backend_socket.h"

namespace backend {

SocketFactory webSocketFactory(const TlsSettings& tls) {
  return [tls](const std::string& url, BackendSocket::TextCallback onMessage,
               BackendSocket::EventCallback onClose, BackendSocket::EventCallback onOpen,
               BackendSocket::ErrorCallback onError) -> std::unique_ptr<BackendSocket> {
    auto socket = std::make_unique<CustomBackendSocket>(tls);
    socket->Initialize(url, std::move(onMessage), std::move(onClose), std::move(onOpen),
                       std::move(onError));
    return socket;
  };
}

Client::Client(ClientSettings settings) : Client(settings, webSocketFactory(settings.tls)) {}

Client::Client(ClientSettings settings, SocketFactory factory)
    : settings_(std::move(settings)),
      factory_(std::move(factory)),
      reconnectDelayMs_(settings_.reconnectMinDelayMs) {
  openConnection();
}

Client::~Client() {
  if (socket_) socket_->Terminate();
  socket_.reset();
}

void Client::setAvailabilityCallback(std::function<void(bool)> callback) {
  availabilityCallback_ = std::move(callback);
}

void Client::resetLoginState() { session_.clear(); }

void Client::openConnection() {
  uint64_t connection = ++connection_;
  std::weak_ptr<Inbox> weak = inbox_;
  auto post = [weak, connection](EventKind kind, std::string text) {
    if (auto inbox = weak.lock()) {
      std::lock_guard<std::mutex> lock(inbox->mutex);
      inbox->events.push_back({connection, kind, std::move(text)});
    }
  };
  open_ = false;
  socket_ = factory_(
      settings_.url, [post](const std::string& text) { post(EventKind::Message, text); },
      [post] { post(EventKind::Close, {}); }, [post] { post(EventKind::Open, {}); },
      [post](const std::string& text) { post(EventKind::Error, text); });
}

void Client::setAvailable(bool available) {
  if (available_ == available) return;
  available_ = available;
  if (availabilityCallback_) availabilityCallback_(available);
}

void Client::connectionLost() {
  open_ = false;
  if (socket_) socket_->Terminate();
  reconnectAt_ = Clock::now() + std::chrono::milliseconds(reconnectDelayMs_);
  reconnectDelayMs_ = std::min(reconnectDelayMs_ * 2, settings_.reconnectMaxDelayMs);
  setAvailable(false);
}

void Client::handle(const Event& event) {
  if (event.connection != connection_) return;  // from a connection that has been replaced
  switch (event.kind) {
    case EventKind::Open: {
      open_ = true;
      reconnectDelayMs_ = settings_.reconnectMinDelayMs;
      std::deque<std::pair<int64_t, std::string>> unsent;
      unsent.swap(unsent_);
      for (auto& [id, text] : unsent) {
        if (pending_.count(id)) socket_->Send(text);
      }
      setAvailable(true);
      break;
    }
    case EventKind::Close:
      engine::logWarning("Backend connection closed");
      connectionLost();
      break;
    case EventKind::Error:
      engine::logWarning("Backend connection error: " + event.text);
      break;
    case EventKind::Message: {
      std::optional<AnswerEnvelope> envelope = decodeAnswerEnvelope(event.text);
      if (!envelope) {
        engine::logError("Backend answer without an id dropped");
        break;
      }
      auto it = pending_.find(envelope->id);
      if (it == pending_.end()) {
        engine::logWarning("Backend answer " + std::to_string(envelope->id) +
                           " came after its request ended; dropped");
        break;
      }
      Pending pending = std::move(it->second);
      pending_.erase(it);
      pending.complete(envelope->body);
      break;
    }
  }
}

void Client::poll() {
  std::deque<Event> events;
  {
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    events.swap(inbox_->events);
  }
  for (const Event& event : events) handle(event);

  Clock::time_point now = Clock::now();
  std::vector<int64_t> expired;
  for (const auto& [id, pending] : pending_) {
    if (pending.deadline <= now) expired.push_back(id);
  }
  const nlohmann::json timedOut = {{"errors", timeoutErrors().json()}};
  for (int64_t id : expired) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;  // a callback before this one ended it
    Pending pending = std::move(it->second);
    pending_.erase(it);
    pending.complete(timedOut);
  }

  if (reconnectAt_ && now >= *reconnectAt_) {
    reconnectAt_.reset();
    openConnection();
  }
}

template <class A>
void Client::send(const char* type, nlohmann::json fields, Timeout timeout, Callback<A> callback) {
  int64_t id = nextId_++;
  int timeoutMs = timeout.value_or(settings_.defaultTimeoutMs);
  Pending pending;
  pending.deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  pending.complete = [this, callback = std::move(callback)](
                         const nlohmann::json& body) {
    A answer;
    readAnswer(body, answer);
    keepSession(answer);
    if (callback) callback(answer);
  };
  pending_.emplace(id, std::move(pending));
  std::string text = encodeRequest(id, type, session_, std::move(fields));
  if (open_) {
    socket_->Send(text);
  } else {
    unsent_.emplace_back(id, std::move(text));
  }
}

void Client::deviceAuthentication(const ScriptData& scriptData, Timeout timeout,
                                  Callback<AuthenticationAnswer> callback) {
  send(DEVICE_AUTHENTICATION,
       {{"deviceId", settings_.deviceId}, {"scriptData", scriptData.json()}}, timeout,
       std::move(callback));
}

void Client::userNameAuthentication(const std::string& userName, const std::string& password,
                                    const ScriptData& scriptData, Timeout timeout,
                                    Callback<AuthenticationAnswer> callback) {
  send(USER_NAME_AUTHENTICATION,
       {{"userName", userName}, {"password", password}, {"scriptData", scriptData.json()}},
       timeout, std::move(callback));
}

void Client::platformConnect(const PlatformConnectRequest& request, const ScriptData& scriptData,
                             Timeout timeout, Callback<PlatformConnectAnswer> callback) {
  send(PLATFORM_CONNECT,
       {{"authCode", request.authCode},
        {"displayName", request.displayName},
        {"doNotCreateNewPlayer", request.doNotCreateNewPlayer},
        {"errorOnSwitch", request.errorOnSwitch},
        {"switchIfPossible", request.switchIfPossible},
        {"redirectUri", request.redirectUri},
        {"scriptData", scriptData.json()}},
       timeout, std::move(callback));
}

void Client::accountDetails(const ScriptData& scriptData, Timeout timeout,
                            Callback<AccountDetailsAnswer> callback) {
  send(ACCOUNT_DETAILS, {{"scriptData", scriptData.json()}}, timeout, std::move(callback));
}

void Client::changeUserDetails(const UserDetailsChange& change, const ScriptData& scriptData,
                               Timeout timeout, Callback<Answer> callback) {
  nlohmann::json fields = {{"scriptData", scriptData.json()}};
  if (change.displayName) fields["displayName"] = *change.displayName;
  if (change.userName) fields["userName"] = *change.userName;
  if (change.newPassword) fields["newPassword"] = *change.newPassword;
  send(CHANGE_USER_DETAILS, std::move(fields), timeout, std::move(callback));
}

void Client::listVirtualGoods(const ScriptData& scriptData, Timeout timeout,
                              Callback<VirtualGoodsAnswer> callback) {
  send(LIST_VIRTUAL_GOODS, {{"scriptData", scriptData.json()}}, timeout, std::move(callback));
}

void Client::buyVirtualGoods(int32_t currencyType, int32_t quantity, const std::string& shortCode,
                             const ScriptData& scriptData, Timeout timeout,
                             Callback<PurchaseAnswer> callback) {
  send(BUY_VIRTUAL_GOODS,
       {{"currencyType", currencyType},
        {"quantity", quantity},
        {"shortCode", shortCode},
        {"scriptData", scriptData.json()}},
       timeout, std::move(callback));
}

void Client::logEvent(const std::string& eventKey, const ScriptData& attributes, Timeout timeout,
                      Callback<Answer> callback) {
  send(LOG_EVENT, {{"eventKey", eventKey}, {"attributes", attributes.json()}}, timeout,
       std::move(callback));
}

}  // namespace backend
