#pragma once
// The local game backend: answers the backend client library's requests over WebSocket on a
// loopback address and keeps accounts, sessions and goods in SQLite. Requests after sign-in must
// carry a session the server handed out. Passwords, session tokens and match tokens never reach
// its log.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "servers/backend/backend_store.h"
#include "servers/backend/credentials.h"
#include "servers/backend/economy.h"
#include "servers/backend/economy_rules.h"
#include "servers/backend/events.h"
#include "servers/backend/goods_catalogue.h"
#include "servers/backend/match_awards.h"
#include "servers/backend/password_work.h"
#include "servers/backend/websocket_server.h"

namespace backend_server {

// Faults for tests, each keyed by an event key ("GET_TOKEN") or a request type
// ("changeUserDetails").
struct FaultSettings {
  std::map<std::string, nlohmann::json> errors;  // answer with this errors object
  std::map<std::string, int> lateMs;             // answer after this many milliseconds
  std::set<std::string> drop;                    // drop the connection instead of answering
  std::set<std::string> malformed;               // answer with a body of the wrong shape
};

struct BackendSettings {
  std::string address = "127.0.0.1";
  uint16_t port = 0;
  std::string database = ":memory:";
  std::string goodsFile = std::string(QUORVIA_DATA_ROOT) + "/backend/goods.json";
  // Its "ITM_" goods, and what a saved look must be.
  std::string cosmeticsFile = std::string(QUORVIA_DATA_ROOT) + "/cosmetics/catalogue.json";
  std::string rulesFile = std::string(QUORVIA_DATA_ROOT) + "/backend/rules.json";
  std::string matchAwardsFile = std::string(QUORVIA_DATA_ROOT) + "/backend/match_awards.json";
  // The backend's clock in epoch milliseconds (the system clock when empty), and the seed of its
  // draws (a random one when empty), so that tests move time and draws repeat.
  std::function<int64_t()> clockMs;
  std::optional<uint64_t> randomSeed;
  std::string matchHost = "127.0.0.1";
  uint16_t matchPort = 0;
  // Shared with the match server, which checks the tokens.
  std::string matchSecret;
  // Shared with the platform's sign-in service, which signs the auth codes; platform connects
  // are answered "platformUnavailable" without it.
  std::string platformSecret;
  int matchTokenLifetimeSeconds = 600;
  int passwordIterations = DEFAULT_PASSWORD_ITERATIONS;
  // Threads that hash passwords, away from the network thread.
  int passwordThreads = 2;
  // A session ends this long after its sign-in, or once its account has signed in
  // BackendServer::MAX_SESSIONS_PER_ACCOUNT times since; ended sessions are removed.
  int64_t sessionLifetimeSeconds = 30 * 24 * 3600;
  FaultSettings faults;
  // Clients of a lower version ("VERSION" of an event, "version" of a request's script data) are
  // answered {"OUTDATED": ...}; requests without a version number pass.
  int minimumVersion = 0;
  // For tests: sees every request as it arrives (on the server's thread), without its password,
  // new password and session.
  std::function<void(const nlohmann::json& request)> requestObserver;
};

class BackendServer {
 public:
  // Sessions an account keeps: a sign-in removes the older ones beyond these.
  static constexpr int MAX_SESSIONS_PER_ACCOUNT = 16;

  // Opens the store and reads the catalogue; throws std::runtime_error when either fails.
  explicit BackendServer(BackendSettings settings);
  ~BackendServer();
  BackendServer(const BackendServer&) = delete;
  BackendServer& operator=(const BackendServer&) = delete;

  // Handlers added before start answer their events; the core and economy events are there.
  EventRegistry& events() { return events_; }
  // Starts listening and returns the port (the picked one when the settings say 0).
  uint16_t start();
  void stop();

 private:
  void onMessage(uint64_t connection, const std::string& text, bool binary);
  // Sends the answer to a request, with the test faults of its key applied.
  void reply(uint64_t connection, const nlohmann::json& request, const std::string& key,
             nlohmann::json body, int delayMs = 0);
  // `newPasswordHash` is the hash of a change's new password, made off the network thread.
  nlohmann::json answer(const std::string& type, const nlohmann::json& request,
                        const std::string* newPasswordHash = nullptr);
  nlohmann::json signedIn(const Account& account, bool newPlayer);
  // The account of the request's session, if it has a valid one.
  std::optional<Account> sessionAccount(const nlohmann::json& request);
  // CHECK signs in as the account the platform account is linked to; LINK links it to the
  // signed-in account unless another holds it ("errorOnSwitch", naming that account).
  nlohmann::json platformConnect(const std::optional<Account>& signedInAccount, const nlohmann::json& request);
  nlohmann::json deviceAuthentication(const nlohmann::json& request);
  // Checks the password off the network thread and answers when the check is done.
  void userNameAuthentication(uint64_t connection, const nlohmann::json& request,
                              const std::string& key);
  // Hashes the new password off the network thread, then answers the change.
  void changeWithNewPassword(uint64_t connection, const nlohmann::json& request,
                             const std::string& key, const std::string& newPassword);
  nlohmann::json changeUserDetails(const Account& account, const nlohmann::json& request,
                                   const std::string* newPasswordHash);
  nlohmann::json accountDetails(const Account& account, const nlohmann::json& request);
  nlohmann::json listVirtualGoods();
  nlohmann::json buyVirtualGoods(const Account& account, const nlohmann::json& request);
  nlohmann::json buyChest(const Account& account, const CatalogueGood& good, int currency, int64_t cost,
                          int64_t count);
  nlohmann::json logEvent(const Account& account, const nlohmann::json& request);
  // The match server's report of one player's result: signed with the match secret, taken once
  // per match and player, for an account that exists; writes that player's awards.
  nlohmann::json matchReport(const nlohmann::json& request);
  int64_t now() const;

  BackendSettings settings_;
  BackendStore store_;
  GoodsCatalogue catalogue_;
  Economy economy_;
  MatchAwardRules awardRules_;
  EventRegistry events_;
  WebSocketServer socket_;
  // A hash checked for user names nobody has, so that their refusal costs the same work.
  std::string unknownUserHash_;
  std::unique_ptr<PasswordWork> passwords_;
};

}  // namespace backend_server
