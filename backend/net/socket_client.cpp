/*
 * Runs the match connection on two detached threads: the first opens the socket and then reads
 * from it, the second starts once it is open and writes. Received packets go into a shared queue,
 * tagged with their connection's id, and update moves them to NetClient on the main thread;
 * outgoing ones wait in the connection's own queue until the send thread encodes them. The threads
 * report the end through state_, which update turns into NetClient's status, and stopped_ makes
 * both loops finish. Without regular update calls no packet reaches the game, no loss shows and no
 * Ping is sent.
 */
#include "backend/net/socket_client.h"

#include <charconv>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "backend/net/net_client.h"
#include "backend/net/tcp_socket.h"
#include "engine/log.h"
#include "engine/time.h"

std::shared_ptr<SocketClient> SocketClient::instance_;
const std::shared_ptr<SyncQueue<SocketClient::Incoming>> SocketClient::incomingPackets_ =
    std::make_shared<SyncQueue<SocketClient::Incoming>>();

namespace {

// At 10,000,000 ticks a second this is 3,153,600,000,000,000, so the LL is needed to keep the
// product in 64 bits. Added to the present it makes the idle time in update negative, which cannot
// exceed PING_TIME.
constexpr std::int64_t TEN_YEARS_TICKS = 10LL * 365 * 24 * 3600 * 10'000'000;

// A new id for each connection lets update tell its packets from those of an earlier one.
std::atomic<std::uint64_t> nextConnectionId{1};

// The whole text must be the number: "8080" passes, while "", "8080x" and "70000" fail.
bool parsePort(const std::string& text, int& port) {
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, port);
  return error == std::errc() && rest == end && port >= 0 && port <= 65535;
}

}  // namespace

SocketClient::SocketClient() : id_(nextConnectionId++), incoming_(incomingPackets_) {}

// The descriptor is released only here, once nothing holds the connection. close merely shuts the
// socket down, so a thread still using it cannot hit a number the system has given to another
// socket.
SocketClient::~SocketClient() { tcp::closeSocket(client_.load()); }

std::shared_ptr<SocketClient> SocketClient::current() { return instance_; }

void SocketClient::connect(const std::string& host, const std::string& port) {
  if (instance_) instance_->close(State::Closed);
  // The old connection's thread may still push a packet after this; update drops it by its id.
  incomingPackets_->clear();
  // What the ended connection delivered and no controller has read is not the new one's either.
  NetClient::instance->packets.clear();
  std::shared_ptr<SocketClient> connection(new SocketClient());
  instance_ = connection;
  // The bound operation shares ownership of the connection, and rebinding it lets go of the
  // previous one.
  NetClient::instance->sendPacket = [connection](std::uint8_t message,
                                                 std::shared_ptr<NetPacketData> data) {
    connection->sendPacket(message, std::move(data));
  };
  NetClient::instance->status = NetStatus::Connecting;
  int portNumber = 0;
  if (!parsePort(port, portNumber)) {
    engine::logError("Opening socket to server failed: the port \"" + port +
                     "\" is not a decimal port number");
    connection->state_ = State::Closed;
    connection->stopped_ = true;
    NetClient::instance->status = NetStatus::Disconnected;
    return;
  }
  // No Ping before the connection's first message.
  connection->lastSentMessageTime_ = engine::Time::utcNowTicks() + TEN_YEARS_TICKS;
  // Counted before the thread exists, so waitForThreads cannot see 0 too early.
  connection->runningThreads_ = 1;
  std::thread([connection, host, portNumber] {
    connection->runThread([&] { connection->start(host, portNumber); });
  }).detach();
}

void SocketClient::disconnect() {
  if (!instance_) return;
  // An end that a thread found and no frame has reported yet is reported here, at once.
  bool ended = instance_->state_ == State::Closed;
  instance_->close(State::Closed);
  NetClient::instance->status = NetStatus::Disconnected;
  if (!ended) engine::log("Disconnected");
}

// The object can outlive this call, held by its threads until they end and by NetClient's
// sendPacket until the next connect.
void SocketClient::forget() {
  disconnect();
  instance_.reset();
}

// Only the id is compared, not the state, so packets that came in before the current connection
// ended are still delivered.
void SocketClient::update() {
  while (NetClient::instance) {
    std::optional<Incoming> incoming = incomingPackets_->tryPop();
    if (!incoming) break;
    if (instance_ && incoming->connection == instance_->id_)
      NetClient::instance->packets.push_back(std::move(incoming->packet));
  }
  if (!instance_ || !NetClient::instance) return;
  NetStatus& status = NetClient::instance->status;
  switch (instance_->state_.load()) {
    case State::Opening:
      break;
    case State::Open: {
      status = NetStatus::Connected;
      std::int64_t now = engine::Time::utcNowTicks();
      std::uint64_t sent = instance_->sentMessages_;
      // The send thread only counts; the time is kept here. The first change in the count replaces
      // the far-future start with the present, and from then on silence leads to a Ping.
      if (sent != instance_->sentMessagesSeen_) {
        instance_->sentMessagesSeen_ = sent;
        instance_->lastSentMessageTime_ = now;
      }
      if (now - instance_->lastSentMessageTime_ > PING_TIME) {
        // Set without waiting for the send thread to count the Ping, or the next frame could queue
        // another.
        instance_->lastSentMessageTime_ = now;
        instance_->outgoingPackets_.push(NetPacket{NetMessage::Ping, {}});
      }
      break;
    }
    case State::Lost:
      // Lost becomes Closed at once, so the end is logged a single time.
      instance_->state_ = State::Closed;
      engine::log("Disconnected");
      status = NetStatus::Disconnected;
      break;
    case State::Closed:
      status = NetStatus::Disconnected;
      break;
  }
}

// Only queues, so the caller must not change the payload afterwards. A packet queued while the
// socket is still opening waits for the send thread to start.
void SocketClient::sendPacket(std::uint8_t message, std::shared_ptr<NetPacketData> data) {
  outgoingPackets_.push(NetPacket{static_cast<NetMessage>(message), std::move(data)});
}

// The threads are detached and cannot be joined, so their count stands in for it. False means some
// were still running at the time-out.
bool SocketClient::waitForThreads(std::chrono::milliseconds timeout) {
  std::unique_lock lock(threadsMutex_);
  return threadsEnded_.wait_for(lock, timeout, [this] { return runningThreads_ == 0; });
}

void SocketClient::close(State state) {
  // Set first, so that a thread woken by the shutdown or the wake below finds it and leaves its
  // loop.
  stopped_ = true;
  // A loss found by a thread never overrides an end already decided.
  State open = State::Open;
  if (state != State::Lost)
    state_ = state;
  else
    state_.compare_exchange_strong(open, State::Lost);
  int socket = client_.load();
  if (socket >= 0) tcp::shutdownBoth(socket);
  outgoingPackets_.wake();
}

template <class Body>
void SocketClient::runThread(Body body) {
  // An exception leaving a thread would end the program. A body that returns normally has called
  // threadEnded itself, so only the failing path calls it here and each thread is counted off
  // once.
  try {
    body();
  } catch (const std::exception& error) {
    engine::logWarning(std::string("Match server connection thread failed: ") + error.what());
    close(State::Lost);
    threadEnded();
  }
}

void SocketClient::threadEnded() {
  std::lock_guard lock(threadsMutex_);
  --runningThreads_;
  threadsEnded_.notify_all();
}

void SocketClient::start(std::string host, int port) {
  std::shared_ptr<SocketClient> self = shared_from_this();
  engine::log("Connecting to " + host + ":" + std::to_string(port) + "...");
  tcp::OpenResult opened = tcp::openClient(host, port, stopped_);
  if (opened.socket < 0) {
    if (!stopped_) {
      if (opened.socketError != 0)
        engine::log("Opening socket to server failed with error " +
                    std::to_string(opened.socketError));
      else
        engine::logException(opened.error);
    }
    // Closed, not Lost, so update does not log "Disconnected" for a connection that never opened.
    state_ = State::Closed;
    threadEnded();
    return;
  }
  // Stored before stopped_ is checked, while close sets stopped_ before reading client_. In
  // whichever order they run, at least one side sees the other and shuts the socket down.
  client_ = opened.socket;
  // A stop that came while the socket was being stored has not seen it: shut it down here.
  if (stopped_) {
    tcp::shutdownBoth(opened.socket);
    threadEnded();
    return;
  }
  engine::log("Succesfully connected to the server");
  tcp::setSendTimeout(opened.socket, SEND_TIMEOUT_MS);
  tcp::setNoDelay(opened.socket);
  // A stop that came after the check above has already shut the socket down and decided the end.
  State opening = State::Opening;
  if (!state_.compare_exchange_strong(opening, State::Open)) {
    threadEnded();
    return;
  }
  {
    std::lock_guard lock(threadsMutex_);
    ++runningThreads_;
  }
  try {
    std::thread([self] { self->runThread([&] { self->sending(); }); }).detach();
  } catch (...) {
    threadEnded();  // the send thread that was counted never started
    throw;
  }
  receiving();
  threadEnded();
}

void SocketClient::receiving() {
  const int socket = client_.load();
  MessageDecoder decoder(NetSide::Client);
  std::vector<std::uint8_t> chunk(64 * 1024);
  while (!stopped_) {
    long count = tcp::readSome(socket, chunk.data(), chunk.size());
    if (count <= 0) {
      if (!stopped_) {
        if (count < 0) engine::logWarning("Reading from the match server failed");
        close(State::Lost);
      }
      return;
    }
    decoder.push(std::span<const std::uint8_t>(chunk.data(), static_cast<std::size_t>(count)));
    // Takes every whole message out before reading again. A chunk with two messages and half a
    // third gives two packets, then NeedMore; the half stays in the decoder until more bytes
    // arrive.
    while (!stopped_) {
      MessageDecoder::Result result = decoder.next();
      if (result.status == MessageDecoder::Status::NeedMore) break;
      if (result.status != MessageDecoder::Status::Message) {
        // The stream has no framing: nothing after an unknown code or a broken payload can be
        // understood, so the connection is lost.
        if (result.status == MessageDecoder::Status::UnknownCode)
          engine::logError(result.error);
        else
          engine::logWarning("Malformed message from the match server: " + result.error);
        close(State::Lost);
        return;
      }
      NetPacket& packet = result.packet;
      if (packet.message != NetMessage::PLAYER_DATA)
        engine::log("Receiving message " + netMessageName(packet.message));
      if (packet.message == NetMessage::Ping) continue;
      incoming_->push(Incoming{id_, std::move(packet)});
    }
  }
}

void SocketClient::sending() {
  std::shared_ptr<SocketClient> self = shared_from_this();
  const int socket = client_.load();
  std::vector<std::uint8_t> bytes;
  while (!stopped_) {
    // The wait is limited, so stopped_ is looked at again even when nothing is queued.
    std::optional<NetPacket> packet =
        outgoingPackets_.waitPop(std::chrono::milliseconds(THREAD_SLEEP_TIME));
    if (!packet || stopped_) continue;
    ++sentMessages_;
    if (packet->message != NetMessage::PLAYER_DATA)
      engine::log("Sending msg " + netMessageName(packet->message));
    auto code = static_cast<std::uint8_t>(packet->message);
    // The game sends nothing from RECONNECT_STATUS on: the server's own messages are no
    // requests. Not even the code byte goes out, as the server could not read past it.
    if (code == 0 || code >= static_cast<std::uint8_t>(NetMessage::RECONNECT_STATUS)) {
      engine::logError("Unknown message type " + std::to_string(code));
      continue;
    }
    try {
      bytes = encodeMessage(*packet);
    } catch (const SerializationError& error) {
      // Nothing of the message was written, so the stream stays whole without it.
      engine::logError(error.what());
      continue;
    }
    if (!tcp::writeAll(socket, bytes.data(), bytes.size())) {
      // When stopped_ is already set, the failure just follows from an end decided elsewhere and
      // is not reported.
      if (!stopped_) {
        engine::logWarning("Writing to the match server failed");
        close(State::Lost);
      }
      break;
    }
  }
  threadEnded();
}
