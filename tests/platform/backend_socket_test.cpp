// The WebSocket adapter against a WebSocket server on loopback.
#include "platform/backend/custom_backend_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "servers/backend/websocket_server.h"

namespace {

using backend::CustomBackendSocket;
using backend::SocketState;

// What the server saw, filled on its network thread.
struct Received {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<std::string, bool>> messages;
  std::vector<uint64_t> connections;

  template <class Done>
  bool waitFor(Done done) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(5), [&] { return done(); });
  }
};

class SocketTest : public ::testing::Test {
 protected:
  SocketTest()
      : server_({[this](uint64_t connection) {
                   std::lock_guard<std::mutex> lock(received_.mutex);
                   received_.connections.push_back(connection);
                   received_.changed.notify_all();
                 },
                 [this](uint64_t, const std::string& data, bool binary) {
                   std::lock_guard<std::mutex> lock(received_.mutex);
                   received_.messages.emplace_back(data, binary);
                   received_.changed.notify_all();
                 },
                 nullptr}) {
    url_ = "ws://127.0.0.1:" + std::to_string(server_.start("127.0.0.1", 0));
  }

  // Flags set by the socket's callbacks on the network thread.
  struct Events {
    std::atomic<int> opened{0};
    std::atomic<int> closed{0};
    std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<std::vector<uint8_t>> bytes;
  };

  static bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  }

  Received received_;
  backend_server::WebSocketServer server_;
  std::string url_;
};

TEST_F(SocketTest, StateIsClosedUntilInitializedThenFollowsTheConnection) {
  CustomBackendSocket socket;
  EXPECT_EQ(socket.State(), SocketState::Closed);
  Events events;
  socket.Initialize(
      url_, [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(events.mutex);
        events.texts.push_back(text);
      },
      [&] { ++events.closed; }, [&] { ++events.opened; }, [](const std::string&) {});
  ASSERT_TRUE(eventually([&] { return events.opened == 1; }));
  EXPECT_EQ(socket.State(), SocketState::Open);

  socket.Send("hello");
  ASSERT_TRUE(received_.waitFor([&] { return received_.messages.size() == 1; }));
  EXPECT_EQ(received_.messages[0], (std::pair<std::string, bool>{"hello", false}));
  uint64_t connection = received_.connections.at(0);
  server_.send(connection, "from the server");
  ASSERT_TRUE(eventually([&] {
    std::lock_guard<std::mutex> lock(events.mutex);
    return events.texts.size() == 1;
  }));
  EXPECT_EQ(events.texts[0], "from the server");

  socket.Close();
  ASSERT_TRUE(eventually([&] { return events.closed == 1; }));
  EXPECT_EQ(socket.State(), SocketState::Closed);
}

TEST_F(SocketTest, SendBinarySendsOnlyTheSlice) {
  CustomBackendSocket socket;
  Events events;
  socket.Initialize(
      url_, [&](const std::vector<uint8_t>& bytes) {
        std::lock_guard<std::mutex> lock(events.mutex);
        events.bytes.push_back(bytes);
      },
      [&] { ++events.closed; }, [&] { ++events.opened; }, [](const std::string&) {});
  ASSERT_TRUE(eventually([&] { return events.opened == 1; }));
  socket.SendBinary({'a', 'b', 'c', 'd', 'e', 'f'}, 2, 3);
  socket.SendBinary({'x'}, 1, 0);
  ASSERT_TRUE(received_.waitFor([&] { return received_.messages.size() == 2; }));
  EXPECT_EQ(received_.messages[0], (std::pair<std::string, bool>{"cde", true}));
  EXPECT_EQ(received_.messages[1], (std::pair<std::string, bool>{"", true}));
  EXPECT_THROW(socket.SendBinary({'a', 'b'}, 1, 2), std::out_of_range);
  EXPECT_THROW(socket.SendBinary({'a', 'b'}, -1, 1), std::out_of_range);

  // The bytes variant hands over a text message's raw bytes.
  server_.send(received_.connections.at(0), "h\xC3\xA9");
  ASSERT_TRUE(eventually([&] {
    std::lock_guard<std::mutex> lock(events.mutex);
    return events.bytes.size() == 1;
  }));
  EXPECT_EQ(events.bytes[0], (std::vector<uint8_t>{'h', 0xC3, 0xA9}));
}

TEST_F(SocketTest, ServerGoingAwayAndAFailedOpenReachTheLibraryAsPlainCloses) {
  CustomBackendSocket socket;
  Events events;
  std::atomic<int> errors{0};
  socket.Initialize(
      url_, [](const std::string&) {}, [&] { ++events.closed; }, [&] { ++events.opened; },
      [&](const std::string&) { ++errors; });
  ASSERT_TRUE(eventually([&] { return events.opened == 1; }));
  // The client may see the handshake end before the server has recorded the connection.
  ASSERT_TRUE(received_.waitFor([&] { return !received_.connections.empty(); }));
  uint64_t connection;
  {
    std::lock_guard<std::mutex> lock(received_.mutex);
    connection = received_.connections.at(0);
  }
  server_.drop(connection);
  ASSERT_TRUE(eventually([&] { return events.closed == 1; }));
  EXPECT_EQ(socket.State(), SocketState::Closed);

  CustomBackendSocket nobody;
  Events refused;
  nobody.Initialize(
      "ws://127.0.0.1:1", [](const std::string&) {}, [&] { ++refused.closed; },
      [&] { ++refused.opened; }, [&](const std::string&) { ++errors; });
  ASSERT_TRUE(eventually([&] { return refused.closed == 1; }));
  EXPECT_EQ(refused.opened, 0);
  EXPECT_GE(errors, 1);
  EXPECT_EQ(nobody.State(), SocketState::Closed);
}

TEST_F(SocketTest, CloseWhileStillConnectingClosesOnceTheHandshakeEnds) {
  CustomBackendSocket socket;
  Events events;
  socket.Initialize(
      url_, [](const std::string&) {}, [&] { ++events.closed; }, [&] { ++events.opened; },
      [](const std::string&) {});
  socket.Close();
  ASSERT_TRUE(eventually([&] { return events.closed == 1; }));
  EXPECT_EQ(socket.State(), SocketState::Closed);
}

TEST(WebSocketServer, ListensOnLoopbackOnly) {
  backend_server::WebSocketServer server({});
  EXPECT_THROW(server.start("0.0.0.0", 0), std::invalid_argument);
  EXPECT_THROW(server.start("not an address", 0), std::invalid_argument);
}

}  // namespace
