#pragma once
// One TCP connection to the match server. Each connection runs a receive thread (opens the
// connection, starts the send thread, decodes packets into the inbound queue that all connections
// share) and a send thread (drains the connection's own outbound queue). The main thread steps the
// current connection once per frame with `update`.
//
// The threads are never joined: each holds its connection by shared ownership, so a connection
// that has been ended stays valid until both of its threads have left. A connection's threads
// write only that connection's own state and tag what they queue with the connection; only the
// main thread turns the current connection's state into `NetClient.status` and its packets into
// `NetClient.packets`. Packets and status of an ended connection therefore never reach a newer
// one.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "backend/net/messages.h"
#include "backend/net/sync_queue.h"

class SocketClient : public std::enable_shared_from_this<SocketClient> {
 public:
  // The silence, in 100 ns ticks, after which the keep-alive Ping is sent.
  static constexpr std::int64_t PING_TIME = 10LL * 10'000'000;
  // Milliseconds an idle send thread waits before it looks at its stop flag again.
  static constexpr int THREAD_SLEEP_TIME = 15;
  // The socket's send time-out: NetClient::SERVER_TIMEOUT in whole seconds, times 1000.
  static constexpr int SEND_TIMEOUT_MS = 20'000;

  // Ends the current connection, if any, and makes a new one to host:port the current one. The
  // port is the decimal text of the match-token answer.
  static void connect(const std::string& host, const std::string& port);
  // Ends the current connection, also while it is still opening.
  static void disconnect();
  // Ends the current connection and forgets it, so that no frame reports its state any more, as
  // before the first `connect`. For programs that run one match after another in one process.
  static void forget();
  // Once per frame on the main thread: hands received packets to `NetClient.packets`, refreshes
  // `NetClient.status` and sends the keep-alive Ping.
  static void update();

  // Appends a packet to this connection's outbound queue; safe from any thread.
  void sendPacket(std::uint8_t message, std::shared_ptr<NetPacketData> data);

  // The connection made by the last `connect`, or null.
  static std::shared_ptr<SocketClient> current();
  // Waits until both threads of this connection have ended; false when `timeout` passed first.
  bool waitForThreads(std::chrono::milliseconds timeout);

  SocketClient(const SocketClient&) = delete;
  SocketClient& operator=(const SocketClient&) = delete;
  ~SocketClient();

 private:
  // Opening: the receive thread waits in the TCP connect. Open: both threads run. Lost: the
  // stream ended or a read, write or decode failed, not yet seen by the main thread. Closed:
  // stopped on purpose, opening failed, or a loss the main thread has reported.
  enum class State { Opening, Open, Lost, Closed };
  struct Incoming {
    std::uint64_t connection;  // the id of the connection that received it
    NetPacket packet;
  };

  SocketClient();

  void start(std::string host, int port);
  void receiving();
  void sending();
  // Marks the connection ended (lost, or closed on purpose) and wakes both threads; the socket is
  // shut down so that a read or write waiting on it returns at once. Its descriptor is closed
  // only with the last owner.
  void close(State state);
  void threadEnded();
  // Runs the body of one of the connection's threads; a failure nobody foresaw is logged as a
  // warning and ends that thread with the connection lost, never the process.
  template <class Body>
  void runThread(Body body);

  const std::uint64_t id_;
  const std::shared_ptr<SyncQueue<Incoming>> incoming_;
  SyncQueue<NetPacket> outgoingPackets_;
  std::atomic<bool> stopped_{false};
  std::atomic<int> client_{-1};
  std::atomic<State> state_{State::Opening};
  // The engine's clock belongs to the main thread: the send thread counts its sends, and the main
  // thread stamps the time of the last send when it sees the count move.
  std::atomic<std::uint64_t> sentMessages_{0};
  std::uint64_t sentMessagesSeen_ = 0;
  std::int64_t lastSentMessageTime_ = 0;

  std::mutex threadsMutex_;
  std::condition_variable threadsEnded_;
  int runningThreads_ = 0;

  static std::shared_ptr<SocketClient> instance_;
  // Shared by every connection; each also holds it, so that a thread still running at the end
  // of the process never pushes into a destroyed queue.
  static const std::shared_ptr<SyncQueue<Incoming>> incomingPackets_;
};
