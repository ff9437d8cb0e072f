#include "servers/match/match_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "backend/net/tcp_socket.h"
#include "engine/log.h"

namespace {

void setNonBlocking(int socket) { ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK); }

}  // namespace

MatchServer::MatchServer(MatchServerSettings settings) : settings_(std::move(settings)) {}

MatchServer::~MatchServer() { stop(); }

bool MatchServer::start() {
  rooms_ = RoomLibrary::load(settings_.roomsFolder, error_);
  if (!rooms_) return false;
  tcp::Listener listener = tcp::listenOn(settings_.address, settings_.port);
  if (listener.socket < 0) {
    error_ = "cannot listen on " + settings_.address + ":" + std::to_string(settings_.port) +
             ": " + listener.error;
    return false;
  }
  listener_ = listener.socket;
  port_ = listener.port;
  setNonBlocking(listener_);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  random_ = std::make_unique<MatchRandom>(settings_.seed);
  if (!settings_.reporting.backendUrl.empty() || !settings_.reporting.backendUrlFile.empty())
    reporter_ = std::make_unique<ResultReporter>(settings_.reporting);
  rules_ = std::make_unique<Matchmaker>(settings_.rules, *rooms_, *random_,
                                        static_cast<Matchmaker::Transport&>(*this));
  thread_ = std::thread([this] { serve(); });
  return true;
}

void MatchServer::stop() {
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(wake_, &one, sizeof(one));
    thread_.join();
  }
  for (auto& [id, connection] : connections_) tcp::closeSocket(connection.socket);
  connections_.clear();
  tcp::closeSocket(listener_);
  tcp::closeSocket(wake_);
  listener_ = wake_ = -1;
}

void MatchServer::serve() {
  std::vector<pollfd> watched;
  std::vector<Matchmaker::SessionId> ids;
  while (true) {
    watched.assign({pollfd{wake_, POLLIN, 0}, pollfd{listener_, POLLIN, 0}});
    ids.clear();
    for (auto& [id, connection] : connections_) {
      short events = connection.closing ? 0 : POLLIN;
      if (!connection.pending.empty()) events |= POLLOUT;
      watched.push_back(pollfd{connection.socket, events, 0});
      ids.push_back(id);
    }
    int timeout = -1;
    if (std::optional<Matchmaker::Clock::time_point> deadline = rules_->nextDeadline()) {
      auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline -
                                                               Matchmaker::Clock::now());
      timeout = static_cast<int>(std::max<std::int64_t>(0, wait.count()));
    }
    if (::poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) {
      engine::logError("The match server cannot wait for its connections");
      return;
    }
    if (watched[0].revents) return;
    rules_->tick(Matchmaker::Clock::now());
    if (watched[1].revents & POLLIN) accept();
    for (std::size_t i = 0; i < ids.size(); ++i) {
      short events = watched[i + 2].revents;
      auto found = connections_.find(ids[i]);
      if (!events || found == connections_.end()) continue;
      if (events & POLLOUT) flush(found->second);
      if (events & (POLLIN | POLLHUP | POLLERR)) receive(ids[i]);
    }
    reap();
  }
}

void MatchServer::accept() {
  while (true) {
    int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (socket < 0) return;
    tcp::setNoDelay(socket);
    Matchmaker::SessionId id = nextSession_++;
    connections_[id].socket = socket;
    rules_->connected(id);
  }
}

void MatchServer::receive(Matchmaker::SessionId id) {
  std::uint8_t chunk[16 * 1024];
  while (true) {
    auto found = connections_.find(id);
    if (found == connections_.end() || found->second.closing || found->second.failed) return;
    Connection& connection = found->second;
    ssize_t count = ::recv(connection.socket, chunk, sizeof(chunk), 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      connection.failed = true;
      return;
    }
    connection.decoder.push(std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(count)));
    while (true) {
      MessageDecoder::Result result = connection.decoder.next();
      if (result.status == MessageDecoder::Status::NeedMore) break;
      if (result.status != MessageDecoder::Status::Message) {
        // The protocol has no framing: nothing after this can be understood.
        engine::log("Dropping connection " + std::to_string(id) + ": " + result.error);
        connection.failed = true;
        return;
      }
      rules_->received(id, result.packet, Matchmaker::Clock::now());
      auto still = connections_.find(id);
      if (still == connections_.end() || still->second.closing) return;
    }
  }
}

void MatchServer::flush(Connection& connection) {
  std::size_t written = 0;
  while (written < connection.pending.size()) {
    ssize_t count = ::send(connection.socket, connection.pending.data() + written,
                           connection.pending.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (count < 0) {
      connection.failed = true;
      break;
    }
    written += static_cast<std::size_t>(count);
  }
  connection.pending.erase(connection.pending.begin(),
                           connection.pending.begin() + static_cast<std::ptrdiff_t>(written));
}

void MatchServer::reap() {
  bool changed = true;
  while (changed) {
    changed = false;
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
      Connection& connection = it->second;
      bool done = connection.failed || (connection.closing && connection.pending.empty());
      if (!done) continue;
      Matchmaker::SessionId id = it->first;
      bool tellRules = !connection.closing;
      tcp::closeSocket(connection.socket);
      connections_.erase(it);
      // The rules may send to or close others in turn: look at every connection again.
      if (tellRules) rules_->disconnected(id);
      changed = true;
      break;
    }
  }
}

void MatchServer::send(Matchmaker::SessionId session, const NetPacket& packet) {
  auto found = connections_.find(session);
  if (found == connections_.end() || found->second.failed) return;
  Connection& connection = found->second;
  BinaryWriter writer;
  try {
    encodeMessage(packet, writer);
  } catch (const SerializationError& error) {
    engine::logError(std::string("The match server cannot encode a message: ") + error.what());
    return;
  }
  const std::vector<std::uint8_t>& bytes = writer.bytes();
  connection.pending.insert(connection.pending.end(), bytes.begin(), bytes.end());
  flush(connection);
  if (connection.pending.size() > MAX_PENDING_BYTES) {
    engine::log("Dropping connection " + std::to_string(session) + ": it reads too slowly");
    connection.failed = true;
  }
}

void MatchServer::close(Matchmaker::SessionId session) {
  auto found = connections_.find(session);
  if (found != connections_.end()) found->second.closing = true;
}

void MatchServer::report(const MatchResultReport& result) {
  engine::log("Result of " + result.userId() + " in match " + result.matchId + ": " + (result.won() ? "won" : "lost"));
  if (reporter_) reporter_->add(signMatchReport(result, settings_.rules.tokenSecret));
}
