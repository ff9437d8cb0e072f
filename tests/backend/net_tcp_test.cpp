// The socket layer over real loopback TCP: whole writes, end of stream, refused and cancelled
// connects.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include "backend/net/sync_queue.h"
#include "backend/net/tcp_socket.h"

namespace {

struct Pair {
  int client = -1;
  int server = -1;
  ~Pair() {
    tcp::closeSocket(client);
    tcp::closeSocket(server);
  }
};

Pair connectedPair() {
  Pair pair;
  tcp::Listener listener = tcp::listenOn("127.0.0.1", 0);
  EXPECT_GE(listener.socket, 0) << listener.error;
  std::atomic<bool> stopped{false};
  tcp::OpenResult opened = tcp::openClient("127.0.0.1", listener.port, stopped);
  EXPECT_GE(opened.socket, 0) << opened.error;
  pair.client = opened.socket;
  pair.server = tcp::acceptClient(listener.socket);
  tcp::closeSocket(listener.socket);
  return pair;
}

TEST(NetTcp, LargeWriteArrivesWholeAndInOrderWhileThePeerReads) {
  Pair pair = connectedPair();
  // Far more than the socket buffers hold, so the writer sees partial writes and must loop.
  std::vector<std::uint8_t> sent(8 << 20);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i * 131 + 7);
  std::vector<std::uint8_t> received;
  std::thread reader([&] {
    std::uint8_t buffer[4096];
    while (true) {
      long count = tcp::readSome(pair.server, buffer, sizeof(buffer));
      if (count <= 0) break;
      received.insert(received.end(), buffer, buffer + count);
    }
  });
  EXPECT_TRUE(tcp::writeAll(pair.client, sent.data(), sent.size()));
  ::shutdown(pair.client, SHUT_WR);
  reader.join();
  EXPECT_EQ(received, sent);
}

TEST(NetTcp, WritingToAClosedPeerFailsWithoutKillingTheProcess) {
  Pair pair = connectedPair();
  tcp::closeSocket(pair.server);
  pair.server = -1;
  std::vector<std::uint8_t> bytes(1 << 16, 0x42);
  // The first write may still be accepted by the kernel; the peer's reset fails a later one.
  bool failed = false;
  for (int attempt = 0; attempt < 100 && !failed; ++attempt)
    failed = !tcp::writeAll(pair.client, bytes.data(), bytes.size());
  EXPECT_TRUE(failed);
}

TEST(NetTcp, ReadSeesTheEndOfTheStreamAndShutdownUnblocksAWaitingRead) {
  {
    Pair pair = connectedPair();
    tcp::closeSocket(pair.server);
    pair.server = -1;
    std::uint8_t byte;
    EXPECT_EQ(tcp::readSome(pair.client, &byte, 1), 0);
  }
  {
    Pair pair = connectedPair();
    std::atomic<long> result{99};
    std::thread reader([&] {
      std::uint8_t byte;
      result = tcp::readSome(pair.client, &byte, 1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    tcp::shutdownBoth(pair.client);
    reader.join();
    EXPECT_LE(result, 0);
  }
}

TEST(NetTcp, OpeningFailsWithTheSocketErrorOrGivesUpWhenStopped) {
  tcp::Listener listener = tcp::listenOn("127.0.0.1", 0);
  ASSERT_GE(listener.socket, 0);
  int freePort = listener.port;
  tcp::closeSocket(listener.socket);

  std::atomic<bool> stopped{false};
  tcp::OpenResult refused = tcp::openClient("127.0.0.1", freePort, stopped);
  EXPECT_EQ(refused.socket, -1);
  EXPECT_EQ(refused.socketError, ECONNREFUSED);

  stopped = true;
  tcp::OpenResult cancelled = tcp::openClient("127.0.0.1", freePort, stopped);
  EXPECT_EQ(cancelled.socket, -1);

  tcp::OpenResult unresolved = tcp::openClient("no-such-host.invalid", 1, stopped);
  EXPECT_EQ(unresolved.socket, -1);
  EXPECT_FALSE(unresolved.error.empty());
}

TEST(NetTcp, ShuttingTheListenerDownEndsAWaitingAccept) {
  tcp::Listener listener = tcp::listenOn("127.0.0.1", 0);
  ASSERT_GE(listener.socket, 0);
  std::atomic<int> accepted{0};
  std::thread acceptor([&] { accepted = tcp::acceptClient(listener.socket); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  tcp::shutdownBoth(listener.socket);
  acceptor.join();
  EXPECT_EQ(accepted, -1);
  tcp::closeSocket(listener.socket);
}

TEST(NetSyncQueue, KeepsEachProducersOrderAndWakesAWaitingConsumer) {
  SyncQueue<int> queue;
  constexpr int PER_PRODUCER = 10000;
  std::vector<std::thread> producers;
  for (int p = 0; p < 3; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < PER_PRODUCER; ++i) queue.push(p * PER_PRODUCER + i);
    });
  std::vector<int> last(3, -1);
  int taken = 0;
  while (taken < 3 * PER_PRODUCER) {
    std::optional<int> value = queue.waitPop(std::chrono::milliseconds(1000));
    ASSERT_TRUE(value);
    int producer = *value / PER_PRODUCER;
    EXPECT_GT(*value, last[producer]);
    last[producer] = *value;
    ++taken;
  }
  for (auto& producer : producers) producer.join();
  EXPECT_TRUE(queue.empty());

  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.wake();
  });
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(queue.waitPop(std::chrono::seconds(10)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  waker.join();
}

}  // namespace
