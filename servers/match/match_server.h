#pragma once
// The local match server: listens on a loopback address, speaks the match protocol with any
// number of players at once and leaves the rules to the matchmaker. One thread serves every
// connection, so the rules see one event at a time, in arrival order.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "servers/match/match_random.h"
#include "servers/match/matchmaker.h"
#include "servers/match/result_reporter.h"
#include "servers/match/room_library.h"

struct MatchServerSettings {
  std::string address = "127.0.0.1";
  int port = 0;  // 0 picks a free one
  std::uint64_t seed = 0;
  std::filesystem::path roomsFolder;
  MatchmakerSettings rules;
  // Where the players' results go; nowhere when it names no backend.
  ResultReporterSettings reporting;
};

class MatchServer : private Matchmaker::Transport {
 public:
  // A connection that has this many bytes waiting to go out reads too slowly and is dropped.
  static constexpr std::size_t MAX_PENDING_BYTES = 16 << 20;

  explicit MatchServer(MatchServerSettings settings);
  ~MatchServer() override;
  MatchServer(const MatchServer&) = delete;
  MatchServer& operator=(const MatchServer&) = delete;

  // Loads the rooms, starts listening and serving; false with `error()` set when it cannot.
  bool start();
  // The port it listens on, once started.
  int port() const { return port_; }
  const std::string& error() const { return error_; }
  // Ends every connection and the serving thread.
  void stop();

 private:
  struct Connection {
    int socket = -1;
    // PLAYER_DATA goes to the opponent as the bytes it came in.
    MessageDecoder decoder{NetSide::Server, MessageDecoder::PlayerData::Relayed};
    std::vector<std::uint8_t> pending;  // bytes not yet written
    bool closing = false;  // closed by the rules: goes once its pending bytes are out
    bool failed = false;   // the stream ended, failed, or sent what cannot be read
  };

  void serve();
  void accept();
  void receive(Matchmaker::SessionId id);
  void flush(Connection& connection);
  // Ends connections that failed or finished closing; the rules hear of those they did not close.
  void reap();

  void send(Matchmaker::SessionId session, const NetPacket& packet) override;
  void close(Matchmaker::SessionId session) override;
  void report(const MatchResultReport& result) override;

  MatchServerSettings settings_;
  std::optional<RoomLibrary> rooms_;
  std::unique_ptr<MatchRandom> random_;
  std::unique_ptr<ResultReporter> reporter_;
  std::unique_ptr<Matchmaker> rules_;
  std::map<Matchmaker::SessionId, Connection> connections_;
  Matchmaker::SessionId nextSession_ = 1;
  int listener_ = -1;
  int wake_ = -1;
  int port_ = 0;
  std::string error_;
  std::thread thread_;
};
