// Round trips of PLAYER_DATA on loopback: through the local match server (one player sends, the
// server relays to the other, who sends it back through the server) against a bare TCP echo of
// the same bytes, measured in the same run. Each iteration is 1,000 round trips one after the
// other; "per_round_trip" is the time of one. The paired program runs the same two clients
// through the server and through a bare byte relay in alternating rounds: its "ratio" is the
// server's round trip over the relay's, so the server's own share shows.
#include <benchmark/benchmark.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "backend/net/messages.h"
#include "backend/net/tcp_socket.h"
#include "bench/paired_rounds.h"
#include "platform/match_token.h"
#include "servers/match/match_server.h"

namespace {

// Every timed loop sends this many messages and the counters use the same constant as their count,
// so the two have to change together.
constexpr int MESSAGES = 1000;
// Signs the clients' tokens and is also given to the server as its `tokenSecret`, so both ends
// work from one value.
const std::string SECRET = "bench-secret";

// The one payload of all the benchmarks here, so the server and its floors carry identical bytes.
// Each item gets a one-element list made from its own id: "Key" carries "Key_1".
std::vector<std::uint8_t> playerDataBytes() {
  auto player = std::make_shared<NetPlayer>();
  player->position = NetVector3{1.25f, 1.6f, -3.5f};
  player->items.emplace();
  for (const char* id : {"Key", "Lamp", "Gear"})
    player->items->push_back(NetItem{id, std::vector<std::string>{std::string(id) + "_1"}});
  player->powerups = std::vector<std::optional<NetItem>>{
      NetItem{"Freeze", std::vector<std::string>{"Freeze"}}};
  player->conditions = std::vector<std::optional<NetCondition>>{NetCondition{"Fire", 2, 5, 3.5f, 10}};
  player->progress = NetRoomProgress{12, 40};
  return encodeMessage(NetPacket{NetMessage::PLAYER_DATA, player});
}

// A blocking client that writes whole byte strings and reads whole messages.
class Link {
 public:
  explicit Link(int port) {
    std::atomic<bool> never{false};
    socket_ = tcp::openClient("127.0.0.1", port, never).socket;
    if (socket_ < 0) throw std::runtime_error("cannot connect");
    // Without this, small writes could be held back until earlier data is acknowledged, and that
    // wait would be counted as round-trip time.
    tcp::setNoDelay(socket_);
  }
  ~Link() { tcp::closeSocket(socket_); }
  void write(const std::vector<std::uint8_t>& bytes) {
    tcp::writeAll(socket_, bytes.data(), bytes.size());
  }
  // The next message; none once the stream has ended.
  std::optional<NetPacket> read() {
    while (true) {
      // The decoder is asked before the socket because one read may bring in more than one
      // message. If a chunk holds two, the second is returned by the next call without touching
      // the socket; reading first could block although a message is already here.
      MessageDecoder::Result result = decoder_.next();
      if (result.status == MessageDecoder::Status::Message) return std::move(result.packet);
      // A decoding failure ends the stream for the caller just as a closed connection does.
      if (result.status != MessageDecoder::Status::NeedMore) return std::nullopt;
      std::uint8_t chunk[8192];
      long count = tcp::readSome(socket_, chunk, sizeof(chunk));
      if (count <= 0) return std::nullopt;
      decoder_.push(std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(count)));
    }
  }
  // Reads exactly this many bytes.
  bool readBytes(std::size_t size) {
    std::uint8_t chunk[8192];
    while (size > 0) {
      // Capping the request at what is still owed leaves the bytes of a later reply in the socket.
      // With 10,000 bytes due, the first read asks for 8,192; if it gets them all, the second asks
      // for 1,808.
      long count = tcp::readSome(socket_, chunk, std::min(size, sizeof(chunk)));
      if (count <= 0) return false;
      size -= static_cast<std::size_t>(count);
    }
    return true;
  }
  int socket() const { return socket_; }

 private:
  int socket_ = -1;
  // Lives as long as the connection, so a message split over several reads keeps its first part
  // between them.
  MessageDecoder decoder_{NetSide::Client};
};

// Asks for a match as `user`. The id in the request and the one in the signed claims are the same,
// and the token expires an hour (3,600 s) from now.
void request(Link& link, const std::string& user) {
  auto data = std::make_shared<NetRequestMatchData>();
  data->backendUserId = user;
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  MatchTokenClaims claims;
  claims.userId = user;
  claims.expiryEpochSeconds = now + 3600;
  data->token = signMatchToken(claims, SECRET);
  link.write(encodeMessage(NetPacket{NetMessage::CLIENT_REQUEST_MATCH, data}));
}

// Consumes exactly one message and throws if it is of another kind or the stream has ended, so the
// calls must follow the order in which the server sends.
void waitFor(Link& link, NetMessage message) {
  std::optional<NetPacket> packet = link.read();
  if (!packet || packet->message != message) throw std::runtime_error("unexpected message");
}

void BM_PlayerDataThroughMatchServer(benchmark::State& state) {
  MatchServerSettings settings;
  settings.seed = 1;
  settings.roomsFolder = std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms";
  settings.rules.tokenSecret = SECRET;
  MatchServer server(settings);
  if (!server.start()) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  Link sender(server.port());
  Link echo(server.port());
  // One thread plays both clients here, so both requests go out before either blocking wait;
  // waiting for the first answer straight away would keep the second request from being sent.
  request(sender, "ann");
  request(echo, "bob");
  waitFor(sender, NetMessage::SERVER_MATCH_FOUND);
  waitFor(echo, NetMessage::SERVER_MATCH_FOUND);
  const std::vector<std::uint8_t> loaded = encodeMessage(NetPacket{NetMessage::CLIENT_GAME_LOADED, {}});
  sender.write(loaded);
  echo.write(loaded);
  waitFor(sender, NetMessage::SERVER_GAME_START);
  waitFor(echo, NetMessage::SERVER_GAME_START);
  // The other player sends every PLAYER_DATA it receives straight back.
  std::thread other([&] {
    while (std::optional<NetPacket> packet = echo.read()) echo.write(encodeMessage(*packet));
  });

  const std::vector<std::uint8_t> bytes = playerDataBytes();
  for (auto _ : state) {
    for (int i = 0; i < MESSAGES; ++i) {
      sender.write(bytes);
      // Waiting for the reply before the next write keeps one message under way at a time, so this
      // measures latency and not throughput.
      std::optional<NetPacket> back = sender.read();
      if (!back) {
        state.SkipWithError("the match server closed the connection");
        break;
      }
      benchmark::DoNotOptimize(back);
    }
  }
  // The rate is messages per second over all iterations, and the inversion turns it into seconds
  // per message: an iteration of 50 ms gives 50 us.
  state.counters["per_round_trip"] = benchmark::Counter(
      MESSAGES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = static_cast<double>(bytes.size());
  // Wakes the echoing thread from its blocking read, which then returns nothing and ends the loop.
  // Joining without this would wait forever while the connection stays open.
  tcp::shutdownBoth(echo.socket());
  other.join();
}
// Wall time is needed because much of a round trip passes in other threads or in waiting, which
// this thread's CPU time leaves out.
BENCHMARK(BM_PlayerDataThroughMatchServer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlayerDataBareTcpEcho(benchmark::State& state) {
  // Port 0 lets the system pick a free port, which the client then takes from `listener.port`.
  tcp::Listener listener = tcp::listenOn("127.0.0.1", 0);
  if (listener.socket < 0) {
    state.SkipWithError(listener.error.c_str());
    return;
  }
  std::thread echoServer([&] {
    int socket = tcp::acceptClient(listener.socket);
    if (socket < 0) return;
    tcp::setNoDelay(socket);
    std::uint8_t chunk[8192];
    while (true) {
      long count = tcp::readSome(socket, chunk, sizeof(chunk));
      // Chunks go back as they arrive, whole messages or not, so no decoding enters this floor.
      if (count <= 0 || !tcp::writeAll(socket, chunk, static_cast<std::size_t>(count))) break;
    }
    tcp::closeSocket(socket);
  });
  {
    // The inner scope closes the client before the join below; the echo thread leaves its loop
    // only when its read or write fails or the stream ends.
    Link client(listener.port);
    const std::vector<std::uint8_t> bytes = playerDataBytes();
    for (auto _ : state) {
      for (int i = 0; i < MESSAGES; ++i) {
        client.write(bytes);
        if (!client.readBytes(bytes.size())) {
          state.SkipWithError("the echo closed the connection");
          break;
        }
      }
    }
    state.counters["per_round_trip"] = benchmark::Counter(
        MESSAGES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = static_cast<double>(bytes.size());
  }
  echoServer.join();
  tcp::closeSocket(listener.socket);
}
BENCHMARK(BM_PlayerDataBareTcpEcho)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two connections whose bytes it copies to each other unchanged: the floor under any relay.
class BareRelay {
 public:
  BareRelay() : listener_(tcp::listenOn("127.0.0.1", 0)) {
    if (listener_.socket < 0) throw std::runtime_error(listener_.error);
    thread_ = std::thread([this] { run(); });
  }
  ~BareRelay() {
    // The shutdowns come first to get the thread out of its blocking calls, and the descriptors
    // are closed only after the join, so the thread cannot use a number that has been closed or
    // given to another socket.
    tcp::shutdownBoth(listener_.socket);
    for (int socket : sockets_) {
      if (socket >= 0) tcp::shutdownBoth(socket);
    }
    thread_.join();
    for (int socket : sockets_) tcp::closeSocket(socket);
    tcp::closeSocket(listener_.socket);
  }
  int port() const { return listener_.port; }

 private:
  void run() {
    for (int& socket : sockets_) {
      socket = tcp::acceptClient(listener_.socket);
      if (socket < 0) return;
      tcp::setNoDelay(socket);
    }
    pollfd fds[2] = {{sockets_[0], POLLIN, 0}, {sockets_[1], POLLIN, 0}};
    std::uint8_t chunk[8192];
    while (poll(fds, 2, -1) > 0) {
      for (int side = 0; side < 2; ++side) {
        // `poll` reports hang-ups and errors even though only POLLIN was asked for. They are
        // handled as readable, so the read below meets the end or the error and stops the relay.
        if ((fds[side].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        long count = tcp::readSome(sockets_[side], chunk, sizeof(chunk));
        // `1 - side` is the opposite connection: 0 writes to 1 and 1 to 0. The end of either side
        // stops both directions.
        if (count <= 0 ||
            !tcp::writeAll(sockets_[1 - side], chunk, static_cast<std::size_t>(count))) {
          return;
        }
      }
    }
  }

  tcp::Listener listener_;
  int sockets_[2] = {-1, -1};
  std::thread thread_;
};

// A sender and an echoing player joined through a relay at `port`; `join` brings them to the
// point where PLAYER_DATA flows (nothing for the bare relay).
struct Players {
  Link sender;
  Link echo;
  std::thread other;

  template <class Join>
  Players(int port, Join&& join) : sender(port), echo(port) {
    // Runs before the echo thread exists, so the handshake replies on `echo` are read by this
    // thread alone; two readers would compete for the same socket and decoder.
    join(*this);
    // The other player sends every PLAYER_DATA it receives straight back.
    other = std::thread([this] {
      while (std::optional<NetPacket> packet = echo.read()) echo.write(encodeMessage(*packet));
    });
  }
  ~Players() {
    // The shutdown must precede the join, since the echo thread may be blocked in a read.
    tcp::shutdownBoth(echo.socket());
    other.join();
  }
  bool roundTrips(const std::vector<std::uint8_t>& bytes) {
    for (int i = 0; i < MESSAGES; ++i) {
      sender.write(bytes);
      std::optional<NetPacket> back = sender.read();
      if (!back) return false;
      benchmark::DoNotOptimize(back);
    }
    return true;
  }
};

void BM_MatchServerBesideBareRelay(benchmark::State& state) {
  MatchServerSettings settings;
  settings.seed = 1;
  settings.roomsFolder = std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms";
  settings.rules.tokenSecret = SECRET;
  MatchServer server(settings);
  if (!server.start()) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  Players viaServer(server.port(), [](Players& p) {
    request(p.sender, "ann");
    request(p.echo, "bob");
    waitFor(p.sender, NetMessage::SERVER_MATCH_FOUND);
    waitFor(p.echo, NetMessage::SERVER_MATCH_FOUND);
    const std::vector<std::uint8_t> loaded =
        encodeMessage(NetPacket{NetMessage::CLIENT_GAME_LOADED, {}});
    p.sender.write(loaded);
    p.echo.write(loaded);
    waitFor(p.sender, NetMessage::SERVER_GAME_START);
    waitFor(p.echo, NetMessage::SERVER_GAME_START);
  });
  // Declared before `viaRelay`, so it is destroyed after it: the players finish while the relay
  // still stands.
  BareRelay relay;
  Players viaRelay(relay.port(), [](Players&) {});
  const std::vector<std::uint8_t> bytes = playerDataBytes();
  bool ok = true;
  // The round trips stand left of `&& ok` so that they run even after a failure; the other way
  // round, a failed round would turn the later ones into empty work. One failure still leaves `ok`
  // false to the end.
  bench_support::pairedRounds(
      state, [&] { ok = viaServer.roundTrips(bytes) && ok; },
      [&] { ok = viaRelay.roundTrips(bytes) && ok; }, 1e6, MESSAGES, "us_per_round_trip");
  if (!ok) state.SkipWithError("a connection closed");
}
BENCHMARK(BM_MatchServerBesideBareRelay)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
