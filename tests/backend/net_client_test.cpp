// The game's match connection against scripted loopback servers: hand-over of packets, status,
// lost connections, stale connections after a reconnect, and the keep-alive Ping.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "backend/net/net_client.h"
#include "backend/net/socket_client.h"
#include "engine/time.h"
#include "tests/backend/net_scripted_server.h"
#include "tests/support/log_capture.h"

using namespace net_testing;
using testing_support::LogCapture;

namespace {

// A tick is 100 nanoseconds, so ten million make one second.
constexpr std::int64_t SECOND = 10'000'000;  // ticks

// The client under test is a static instance with threads behind it, so the tests act as the
// game's main thread: they connect, then step frames until a condition holds. Waiting on the
// connection itself, through waitForThreads, is separate from stepping frames, and several tests
// depend on doing one without the other.
class NetClientTest : public ::testing::Test {
 protected:
  // Runs before each test of this fixture. Without it client() could dereference an empty
  // instance, because one plain test below resets it.
  void SetUp() override { NetClient::init(); }

  static NetClient& client() { return *NetClient::instance; }

  // Each step does one frame's worth of connection work through SocketClient::update, then the
  // condition is tried. The result tells whether the condition was met, so callers assert it
  // before they go on.
  static bool framesUntil(const std::function<bool()>& done) {
    return stepFramesUntil([] { SocketClient::update(); }, done);
  }
  static bool framesUntilStatus(NetStatus status) {
    return framesUntil([status] { return client().status == status; });
  }
  // The messages taken from NetClient.packets so far, in order.
  std::vector<NetMessage> drain() {
    // Moves the waiting packets into received_ and returns the codes of everything collected so
    // far, not just the new ones. That lets a condition such as drain().size() == 3 be polled once
    // a frame.
    while (!client().packets.empty()) {
      received_.push_back(client().packets.front());
      client().packets.pop_front();
    }
    std::vector<NetMessage> codes;
    for (const NetPacket& packet : received_) codes.push_back(packet.message);
    return codes;
  }

  // Keeps the whole packets, so payloads can be looked at after the client's queue is empty. Tests
  // that connect more than once clear it between rounds.
  std::vector<NetPacket> received_;
};

// Gives a shared payload, the form in which both the scripted server and encodeMessage take it
// here.
std::shared_ptr<NetFriendlyCode> friendlyCode(const std::string& code) {
  auto data = std::make_shared<NetFriendlyCode>();
  data->code = code;
  return data;
}

// The server sends four messages and the client must hand over three, since the Ping between them
// is not for the game.
TEST_F(NetClientTest, PacketsArriveInOrderWithoutPingsAndTheStatusFollowsTheConnection) {
  ScriptedServer server([](int socket) {
    sendMessage(socket, NetMessage::SERVER_GAME_START);
    sendMessage(socket, NetMessage::Ping);
    sendMessage(socket, NetMessage::FRIENDLY_CODE, friendlyCode("abcde"));
    // Sent a byte at a time, so the message arrives in pieces.
    std::vector<std::uint8_t> bytes = encodeMessage({NetMessage::FRIENDLY_CODE, friendlyCode("fghij")});
    for (std::uint8_t byte : bytes) {
      sendBytes(socket, {byte});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Keeps the server's end open. If the script returned here, the stream would end and the
    // status could change before it is checked.
    waitForClose(socket);
  });
  LogCapture log;
  EXPECT_EQ(client().status, NetStatus::Disconnected);
  NetClient::connect("127.0.0.1", server.port());
  // The status is Connecting as soon as connect returns; Connected is expected after frames have
  // run.
  EXPECT_EQ(client().status, NetStatus::Connecting);
  ASSERT_TRUE(framesUntil([&] { return drain().size() == 3; }));
  EXPECT_EQ(client().status, NetStatus::Connected);
  EXPECT_EQ(drain(), (std::vector<NetMessage>{NetMessage::SERVER_GAME_START,
                                              NetMessage::FRIENDLY_CODE,
                                              NetMessage::FRIENDLY_CODE}));
  EXPECT_EQ(received_[1].payload<NetFriendlyCode>()->code, "abcde");
  EXPECT_EQ(received_[2].payload<NetFriendlyCode>()->code, "fghij");
  EXPECT_TRUE(log.contains("Connecting to 127.0.0.1:" + server.port() + "..."));
  EXPECT_TRUE(log.contains("Succesfully connected to the server"));
  EXPECT_TRUE(log.contains("Receiving message SERVER_GAME_START"));

  // Taken before the disconnect, so the test can still wait for the threads of a connection that
  // is no longer the current one.
  auto connection = SocketClient::current();
  NetClient::disconnect();
  EXPECT_EQ(client().status, NetStatus::Disconnected);
  EXPECT_TRUE(log.contains("Manual disconnect"));
  EXPECT_TRUE(connection->waitForThreads(std::chrono::seconds(5)));
  // With both threads finished, one more frame would bring in a late report from them, and it must
  // not change the status.
  SocketClient::update();
  EXPECT_EQ(client().status, NetStatus::Disconnected);
}

TEST_F(NetClientTest, MessagesGoOutWholeAndInOrderAndNothingIsSentBeforeAConnect) {
  // No connection exists yet. The server's count of exactly three messages below shows that this
  // one was not kept for later.
  NetClient::stopLobby("dropped before any connect");
  // The script fills the list on the server's thread while the test reads it, hence the lock. Both
  // are declared before the server and so outlive it, as its script refers to them.
  std::mutex mutex;
  std::vector<NetPacket> got;
  ScriptedServer server([&](int socket) {
    readMessages(socket, [&](const NetPacket& packet) {
      std::lock_guard lock(mutex);
      got.push_back(packet);
    });
  });
  LogCapture log;
  NetClient::connect("127.0.0.1", server.port());
  // Queued while the connection is still opening: written once it is open.
  NetClient::joinLobby("codereq", "user-1", "token-1");
  // The request leaves a list that is present but empty, not an unset one, already before the
  // message has been written.
  EXPECT_TRUE(client().connections && client().connections->empty());
  auto big = std::make_shared<NetPlayer>();
  big->items.emplace();
  // Each item takes at least twelve bytes: five of record header, a length byte, five or more
  // characters and a null marker for its parts. The message is thus over 60,000 bytes, too much to
  // count on one socket write taking it whole.
  for (int i = 0; i < 5000; ++i) big->items->push_back(NetItem{"item" + std::to_string(i), {}});
  NetClient::sendPacketToServer(NetMessage::PLAYER_DATA, big);
  NetClient::sendBattleshipMove(5);
  ASSERT_TRUE(framesUntil([&] {
    std::lock_guard lock(mutex);
    return got.size() == 3;
  }));
  // Being declared last, the lock is released first, before the server is destroyed, whose thread
  // may still need it.
  std::lock_guard lock(mutex);
  EXPECT_EQ(got[0].message, NetMessage::CLIENT_REQUEST_MATCH);
  EXPECT_EQ(got[0].payload<NetRequestMatchData>()->lobbyId, "codereq");
  EXPECT_EQ(got[0].payload<NetRequestMatchData>()->token, "token-1");
  ASSERT_EQ(got[1].message, NetMessage::PLAYER_DATA);
  EXPECT_EQ(got[1].payload<NetPlayer>()->items->size(), 5000u);
  // The last item shows that the tail of the large message arrived, and the next message shows
  // that nothing was left over behind it.
  EXPECT_EQ(got[1].payload<NetPlayer>()->items->back()->id, "item4999");
  EXPECT_EQ(got[2].message, NetMessage::CLIENT_BATTLESHIP_MOVE);
  EXPECT_EQ(got[2].payload<NetBattleshipMove>()->fieldId, 5);
  EXPECT_TRUE(log.contains("Sending msg CLIENT_REQUEST_MATCH"));
  // PLAYER_DATA was sent above but must leave no line in the log.
  EXPECT_FALSE(log.contains("PLAYER_DATA"));
}

TEST_F(NetClientTest, AMessageOfAnUnknownCodeIsLoggedAndNotSent) {
  // Filled on the server's thread and emptied here; waitPop takes a limit, so a message that does
  // not come fails the check instead of hanging the test.
  SyncQueue<NetMessage> got;
  ScriptedServer server([&](int socket) {
    readMessages(socket, [&](const NetPacket& packet) { got.push(packet.message); });
  });
  LogCapture log;
  NetClient::connect("127.0.0.1", server.port());
  ASSERT_TRUE(framesUntilStatus(NetStatus::Connected));
  // Neither 0 nor 200 is a message code. Both must be dropped with an error while the connection
  // stays usable.
  client().sendPacket(0, nullptr);
  client().sendPacket(200, nullptr);
  // The server's own message: the shared encoder writes it, the game never sends it.
  client().sendPacket(16, std::make_shared<NetReconnectStatus>());
  // A marker behind the refused messages: if any byte of them had gone out, this would not be the
  // first message the server reads.
  NetClient::stopLobby("");
  std::optional<NetMessage> next = got.waitPop(std::chrono::seconds(5));
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, NetMessage::CLIENT_STOP_REQUEST_MATCH);
  // The line about sending is logged before the code is refused, with the number in place of a
  // name.
  EXPECT_TRUE(log.contains("Sending msg 200"));
  EXPECT_TRUE(log.contains("Unknown message type 0", engine::LogLevel::Error));
  EXPECT_TRUE(log.contains("Unknown message type 200", engine::LogLevel::Error));
  EXPECT_TRUE(log.contains("Unknown message type 16", engine::LogLevel::Error));
  NetClient::disconnect();
}

// A plain TEST, so the fixture's SetUp does not run. The instance is reset by hand because an
// earlier test may have left one.
TEST(NetClient, JoiningALobbyBeforeInitIsALoggedError) {
  NetClient::instance.reset();
  LogCapture log;
  NetClient::joinLobby("", "user", "token");
  EXPECT_TRUE(log.contains("joinLobby before NetClient.init", engine::LogLevel::Error));
  // The failed call must not create the instance as a side effect.
  EXPECT_FALSE(NetClient::instance);
}

TEST_F(NetClientTest, IsMultiplayerOnlyWithExactlyTwoConnections) {
  // Steps through an unset list, then zero, one and two connections; just the last counts as
  // multiplayer.
  EXPECT_FALSE(NetClient::isMultiplayer());
  client().connections.emplace();
  EXPECT_FALSE(NetClient::isMultiplayer());
  client().connections->push_back(NetConnection{});
  EXPECT_FALSE(NetClient::isMultiplayer());
  client().connections->push_back(NetConnection{});
  EXPECT_TRUE(NetClient::isMultiplayer());
  // A new match request empties them before it is sent.
  NetClient::joinLobby("", "user", "token");
  EXPECT_FALSE(NetClient::isMultiplayer());
  // This test opens no connection, so the list has to be emptied whether or not the request can be
  // sent.
  EXPECT_TRUE(client().connections && client().connections->empty());
}

// What a broken or hostile server sends; each must end in a lost connection and nothing queued.
struct LostCase {
  const char* name;
  // Runs with the accepted socket. A script that simply returns ends the connection from the
  // server's side, while one that calls waitForClose stays, so there the loss has to come from the
  // client refusing the bytes.
  std::function<void(int)> script;
  // Text that the log must contain, which ties the loss to the expected cause and not just to the
  // final status.
  const char* logged;
};

std::vector<std::uint8_t> truncatedMatchFound() {
  auto found = std::make_shared<NetMatchFoundData>();
  found->connections.emplace();
  found->connections->push_back(NetConnection{true, "mm1", "Ann", std::nullopt});
  found->roomTree.emplace();
  found->seed = 7;
  std::vector<std::uint8_t> bytes = encodeMessage({NetMessage::SERVER_MATCH_FOUND, found});
  // The message ends with a four-byte seed and one more byte, so taking away three leaves half of
  // the seed. What remains is a correct beginning, and the client can tell that it is incomplete
  // only when the stream ends.
  bytes.erase(bytes.end() - 3, bytes.end());
  return bytes;
}

TEST_F(NetClientTest, ABrokenServerEndsInALostConnectionWithNothingQueued) {
  // The first entry announces ten characters and sends two. The entries differ in who ends the
  // connection: in the two with the text "Disconnected" it is the server, in the others the
  // client.
  const std::vector<LostCase> cases = {
      {"closes mid-message",
       [](int socket) { sendBytes(socket, {14, 1, 0, 0, 0, 0, 10, 'a', 'b'}); },
       "Disconnected"},
      {"sends an unknown code and stays",
       [](int socket) {
         // 13 is a code that the server side reads and the client does not. The valid message sent
         // after it must not reach the queue, since nothing behind an unknown code can be trusted
         // to start a message.
         sendBytes(socket, {13});
         sendMessage(socket, NetMessage::SERVER_GAME_START);
         waitForClose(socket);
       },
       "Unknown message type 13"},
      {"sends a code beyond the protocol",
       [](int socket) {
         // The 11 after the unknown code would be a complete SERVER_GAME_START, so an empty queue
         // shows that reading stopped at the 200.
         sendBytes(socket, {200, 11});
         waitForClose(socket);
       },
       "Unknown message type 200"},
      {"sends a truncated match-found and closes",
       [](int socket) { sendBytes(socket, truncatedMatchFound()); },
       "Disconnected"},
      {"sends a count larger than any message",
       [](int socket) {
         // PLAYER_DATA, its record, no position, then an items list of 2^31 - 1 elements.
         sendBytes(socket, {8, 1, 0, 0, 0, 0, 0, 1, 0xff, 0xff, 0xff, 0x7f});
         waitForClose(socket);
       },
       "Malformed message"},
  };
  for (const LostCase& lost : cases) {
    SCOPED_TRACE(lost.name);
    ScriptedServer server(lost.script);
    LogCapture log;
    NetClient::connect("127.0.0.1", server.port());
    // Taken right after connect, while this connection is certain to be the current one.
    auto connection = SocketClient::current();
    ASSERT_TRUE(framesUntilStatus(NetStatus::Disconnected));
    EXPECT_TRUE(connection->waitForThreads(std::chrono::seconds(5)));
    // Runs a frame after the threads are done, so that a packet or status they left behind would
    // show in the next two checks.
    SocketClient::update();
    EXPECT_EQ(client().status, NetStatus::Disconnected);
    EXPECT_TRUE(client().packets.empty());
    EXPECT_TRUE(log.contains(lost.logged)) << lost.logged;
  }
}

TEST_F(NetClientTest, AReconnectNeverDeliversAPacketOfTheEndedConnection) {
  // Once by disconnect and then connect, once by a connect alone, which ends the old connection.
  for (bool disconnectFirst : {true, false}) {
    SCOPED_TRACE(disconnectFirst ? "disconnect, then connect" : "connect alone");
    ScriptedServer oldServer([](int socket) {
      // Sends until the client has gone: whatever is in flight must never reach the new one.
      std::vector<std::uint8_t> bytes =
          encodeMessage({NetMessage::FRIENDLY_CODE, friendlyCode("old")});
      // Ends when a write fails, which happens once the client has closed its end. Until then old
      // packets keep arriving, also at the moment of the reconnect.
      while (tcp::writeAll(socket, bytes.data(), bytes.size())) {
      }
    });
    ScriptedServer newServer([](int socket) {
      sendMessage(socket, NetMessage::FRIENDLY_CODE, friendlyCode("new"));
      waitForClose(socket);
    });
    received_.clear();
    NetClient::connect("127.0.0.1", oldServer.port());
    // Left unread in NetClient.packets: they belong to the old connection all the same.
    ASSERT_TRUE(framesUntil([&] { return client().packets.size() >= 3; }));
    // Held so that the test can wait for the old threads after the new connection has taken their
    // place.
    auto oldConnection = SocketClient::current();
    if (disconnectFirst) NetClient::disconnect();
    received_.clear();
    NetClient::connect("127.0.0.1", newServer.port());
    ASSERT_TRUE(framesUntil([&] { return !drain().empty(); }));
    EXPECT_TRUE(oldConnection->waitForThreads(std::chrono::seconds(5)));
    // The old threads have ended by now; fifty more frames give anything they queued time to come
    // out.
    for (int frame = 0; frame < 50; ++frame) {
      SocketClient::update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    drain();
    // Exactly one packet, the new server's. Any other count means that packets of the old
    // connection came through, either from the unread queue or from its threads.
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_EQ(received_[0].payload<NetFriendlyCode>()->code, "new");
    // The old connection's end does not touch the new one.
    EXPECT_EQ(client().status, NetStatus::Connected);
    NetClient::disconnect();
  }
}

TEST_F(NetClientTest, DisconnectOrAConnectEndsAConnectionThatIsStillOpening) {
  // A listener with a full backlog leaves further connects waiting for their handshake.
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so bind picks a free one and getsockname below reads which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t length = sizeof(address);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::string port = std::to_string(ntohs(address.sin_port));
  std::atomic<bool> never{false};
  // This connection takes up the backlog, so that the ones made by the client are left waiting.
  tcp::OpenResult filler = tcp::openClient("127.0.0.1", std::stoi(port), never);
  ASSERT_GE(filler.socket, 0);

  NetClient::connect("127.0.0.1", port);
  auto opening = SocketClient::current();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  SocketClient::update();
  // Some systems complete the connect all the same. The state this test needs cannot be reached
  // there, so it is skipped and not failed.
  if (client().status != NetStatus::Connecting) {
    tcp::closeSocket(filler.socket);
    ::close(listener);
    GTEST_SKIP() << "this system completes connects beyond the backlog";
  }
  NetClient::disconnect();
  EXPECT_EQ(client().status, NetStatus::Disconnected);
  // The thread is still blocked in its connect, which could last far longer than five seconds.
  // Passing the check means that the disconnect woke it.
  EXPECT_TRUE(opening->waitForThreads(std::chrono::seconds(5)));
  SocketClient::update();
  EXPECT_EQ(client().status, NetStatus::Disconnected);

  NetClient::connect("127.0.0.1", port);
  auto second = SocketClient::current();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // No disconnect before this one: connect alone has to end the opening connection, and the status
  // then belongs to the new attempt.
  NetClient::connect("127.0.0.1", port);
  EXPECT_TRUE(second->waitForThreads(std::chrono::seconds(5)));
  EXPECT_EQ(client().status, NetStatus::Connecting);
  NetClient::disconnect();
  tcp::closeSocket(filler.socket);
  ::close(listener);
}

TEST_F(NetClientTest, ADisconnectAsTheConnectionOpensKeepsTheStatusDisconnected) {
  ScriptedServer server([](int socket) { waitForClose(socket); });
  // Holds the receive thread right after it has opened the socket, while the main thread ends
  // the connection.
  auto opened = std::make_shared<std::atomic<bool>>(false);
  // The flag is shared with the sink by value, so it stays valid for whichever thread is still
  // inside the sink.
  engine::setLogSink([opened](engine::LogLevel, const std::string& message) {
    if (message != "Succesfully connected to the server") return;
    *opened = true;
    // The sink runs on the thread that logs, so sleeping here holds that thread just after it has
    // opened the socket and gives the test time to disconnect.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
  NetClient::connect("127.0.0.1", server.port());
  auto connection = SocketClient::current();
  // The frame step is empty on purpose: calling SocketClient::update here could let the main
  // thread learn of the opening, and the overlap being tested would be gone.
  ASSERT_TRUE(stepFramesUntil([] {}, [&] { return opened->load(); }));
  SocketClient::disconnect();
  EXPECT_TRUE(connection->waitForThreads(std::chrono::seconds(5)));
  engine::setLogSink({});
  // Runs the frames that were held back. A report of success queued before the disconnect must not
  // turn the status to Connected.
  for (int frame = 0; frame < 3; ++frame) SocketClient::update();
  EXPECT_EQ(client().status, NetStatus::Disconnected);
}

// A failure nobody foresaw inside one of the connection's threads (here the log throwing as the
// thread reports a message) ends that connection as lost, with a warning, never the process.
TEST_F(NetClientTest, AnUnforeseenFailureInAThreadLosesTheConnectionAndNothingElse) {
  // One line is logged when sending and the other when receiving, so each round breaks a different
  // step.
  for (const std::string failingLine : {"Sending msg CLIENT_LEFT_GAME", "Receiving message SERVER_GAME_START"}) {
    SCOPED_TRACE(failingLine);
    ScriptedServer server([](int socket) {
      sendMessage(socket, NetMessage::SERVER_GAME_START);
      waitForClose(socket);
    });
    // Shared and captured by value, because the sink is called from the connection's threads as
    // well as from this one.
    auto warnings = std::make_shared<std::vector<std::string>>();
    auto lock = std::make_shared<std::mutex>();
    engine::setLogSink([=](engine::LogLevel level, const std::string& message) {
      // Thrown before the lock is taken, on the thread that is logging the line.
      if (message == failingLine) throw std::runtime_error("the log is full");
      std::lock_guard guard(*lock);
      if (level == engine::LogLevel::Warning) warnings->push_back(message);
    });
    NetClient::connect("127.0.0.1", server.port());
    auto connection = SocketClient::current();
    // Gives the connection something to send, without which the first of the two lines would not
    // be logged.
    NetClient::sendPacketToServer(NetMessage::CLIENT_LEFT_GAME, nullptr);
    EXPECT_TRUE(connection->waitForThreads(std::chrono::seconds(5)));
    EXPECT_TRUE(framesUntilStatus(NetStatus::Disconnected));
    engine::setLogSink({});
    std::lock_guard guard(*lock);
    EXPECT_NE(std::find(warnings->begin(), warnings->end(),
                        "Match server connection thread failed: the log is full"),
              warnings->end());
    // In the round where sending fails, the server's message may have arrived already. It is
    // cleared away so that the next round starts with nothing.
    drain();
    received_.clear();
  }
}

TEST_F(NetClientTest, ADisconnectAfterTheStreamEndedBeforeTheFrameNoticedIsDisconnectedAtOnce) {
  std::atomic<bool> hangUp{false};
  ScriptedServer server([&](int) {
    while (!hangUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  LogCapture log;
  NetClient::connect("127.0.0.1", server.port());
  auto connection = SocketClient::current();
  ASSERT_TRUE(framesUntilStatus(NetStatus::Connected));
  hangUp = true;
  // Waits without stepping a frame, so the threads have seen the end of the stream while the main
  // thread has not yet handled it. The disconnect below falls in that gap.
  ASSERT_TRUE(connection->waitForThreads(std::chrono::seconds(5)));
  NetClient::disconnect();
  EXPECT_EQ(client().status, NetStatus::Disconnected);
  // This frame now comes upon the end of the stream, which must not be reported a second time.
  SocketClient::update();
  EXPECT_EQ(client().status, NetStatus::Disconnected);
  int disconnects = 0;
  // Compares whole messages, so the line "Manual disconnect" is not counted; each match adds one.
  for (const LogCapture::Entry& entry : log.entries()) disconnects += entry.message == "Disconnected";
  EXPECT_EQ(disconnects, 1);
}

TEST_F(NetClientTest, AFailedOpeningLeavesTheStatusDisconnected) {
  // Asks for any free port and gives it up again at once, which leaves a number on which nothing
  // is listening.
  tcp::Listener listener = tcp::listenOn("127.0.0.1", 0);
  std::string freePort = std::to_string(listener.port);
  tcp::closeSocket(listener.socket);
  // "80x" begins with digits, so a conversion that stops at the first other character would take
  // it for port 80. It must fail as a whole.
  for (const std::string& port : {freePort, std::string("80x"), std::string("")}) {
    SCOPED_TRACE(port);
    LogCapture log;
    NetClient::connect("127.0.0.1", port);
    auto connection = SocketClient::current();
    ASSERT_TRUE(framesUntilStatus(NetStatus::Disconnected));
    EXPECT_TRUE(connection->waitForThreads(std::chrono::seconds(5)));
    SocketClient::update();
    EXPECT_EQ(client().status, NetStatus::Disconnected);
    EXPECT_TRUE(log.contains("Opening socket to server failed"));
    // Just the closed port gets as far as a socket error; the other texts fail before there is one
    // to name.
    if (port == freePort) {
      EXPECT_TRUE(log.contains("failed with error " + std::to_string(ECONNREFUSED)));
    }
    // A message for a failed connection stays unsent in its queue.
    NetClient::stopLobby("");
  }
}

TEST_F(NetClientTest, APingFollowsOnlyMoreThanTenSecondsAfterTheLastSend) {
  // The test sets the clock by hand, so minutes of silence take no real time and the limit can be
  // checked to a single tick.
  const std::int64_t start = 638'000'000'000'000'000;
  engine::Time::setUtcNowTicks(start);
  SyncQueue<NetMessage> got;
  ScriptedServer server([&](int socket) {
    readMessages(socket, [&](const NetPacket& packet) { got.push(packet.message); });
  });
  NetClient::connect("127.0.0.1", server.port());
  ASSERT_TRUE(framesUntilStatus(NetStatus::Connected));
  // Takes whatever message comes next and compares it, so an unexpected Ping fails the check and
  // is not skipped.
  auto waitFor = [&](NetMessage message) {
    std::optional<NetMessage> next = got.waitPop(std::chrono::seconds(5));
    return next && *next == message;
  };
  // Waits a tenth of a second of real time, independent of the clock set above, to let a message
  // that should not exist arrive.
  auto nothingSent = [&] { return !got.waitPop(std::chrono::milliseconds(100)); };

  // A connection that has sent nothing sends no Ping, however long it is silent.
  const std::int64_t sent = start + 100 * SECOND;
  engine::Time::setUtcNowTicks(sent);
  SocketClient::update();
  EXPECT_TRUE(nothingSent());

  // The frame after a send takes its time.
  NetClient::stopLobby("");
  ASSERT_TRUE(waitFor(NetMessage::CLIENT_STOP_REQUEST_MATCH));
  SocketClient::update();
  // Exactly ten seconds after the send is still within the limit; the Ping is due one tick later.
  engine::Time::setUtcNowTicks(sent + 10 * SECOND);
  SocketClient::update();
  EXPECT_TRUE(nothingSent());
  engine::Time::setUtcNowTicks(sent + 10 * SECOND + 1);
  SocketClient::update();
  EXPECT_TRUE(waitFor(NetMessage::Ping));
  // The Ping counts as a send too, so this frame takes its time as the new starting point and
  // sends no second one.
  SocketClient::update();
  EXPECT_TRUE(nothingSent());
  // Then every further ten seconds of silence.
  engine::Time::setUtcNowTicks(sent + 20 * SECOND + 2);
  // The last Ping went out at sent + 10 seconds + 1 tick, so this moment is ten seconds and one
  // tick after it, again just past the limit.
  SocketClient::update();
  EXPECT_TRUE(waitFor(NetMessage::Ping));
  // Sends more often than that keep it away.
  for (int step = 1; step <= 100; ++step) {
    // Each step moves the clock by a fifth of a second, so the hundred steps cover twenty seconds,
    // twice the limit.
    engine::Time::setUtcNowTicks(sent + 20 * SECOND + 2 + step * 2 * SECOND / 10);
    NetClient::sendBattleshipMove(step);
    // Waits until the move has arrived before the frame runs, so that the frame sees the send as
    // done. A Ping slipping in between would be the next message and fail here.
    ASSERT_TRUE(waitFor(NetMessage::CLIENT_BATTLESHIP_MOVE));
    SocketClient::update();
  }
  EXPECT_TRUE(nothingSent());
}

}  // namespace
