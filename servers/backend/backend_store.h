#pragma once
// The local backend's storage in SQLite: accounts with their currencies, owned goods and player
// data, and the sessions of signed-in players. Every statement is prepared with bound values.
// Used from one thread at a time.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace backend_server {

struct Account {
  int64_t id = 0;
  std::string userId;
  std::string displayName;
  std::optional<std::string> userName;
  std::string passwordHash;  // empty while the account has no password
  std::array<int64_t, 3> currencies{};
  nlohmann::json playerData = nlohmann::json::object();
};

struct NewAccount {
  std::array<int64_t, 3> currencies{};
  std::vector<std::string> goods;
  nlohmann::json playerData = nlohmann::json::object();
};

// One change of an account, made whole or not at all: currency amounts added (negative: paid),
// goods granted, and the new player data and display name when they change.
struct AccountChange {
  std::array<int64_t, 3> currencyDelta{};
  std::vector<std::pair<std::string, int64_t>> granted;
  std::optional<nlohmann::json> playerData;
  std::optional<std::string> displayName;
};

class BackendStore {
 public:
  // A file path, or ":memory:" for a store that ends with the object. Throws std::runtime_error.
  explicit BackendStore(const std::string& path);
  ~BackendStore();
  BackendStore(const BackendStore&) = delete;
  BackendStore& operator=(const BackendStore&) = delete;

  std::optional<Account> accountById(int64_t id);
  std::optional<Account> accountByDevice(const std::string& deviceId);
  std::optional<Account> accountByUserId(const std::string& userId);
  // Notes that the match's result for the user has been taken; false when it had been already.
  bool recordMatchReport(const std::string& matchId, const std::string& userId);
  // User names are matched without regard to ASCII letter case.
  std::optional<Account> accountByUserName(const std::string& userName);
  Account createDeviceAccount(const std::string& deviceId, const NewAccount& start, int64_t nowMs);

  void createSession(const std::string& tokenDigest, int64_t accountId, int64_t nowMs);
  // The account of a session made at or after `createdSinceMs`.
  std::optional<int64_t> sessionAccount(const std::string& tokenDigest, int64_t createdSinceMs);
  void removeSessionsBefore(int64_t createdMs);
  // Removes the account's sessions but its `count` newest.
  void keepNewestSessions(int64_t accountId, int count);

  void setDisplayName(int64_t accountId, const std::string& displayName);
  // False when another account holds the user name already.
  bool setUserName(int64_t accountId, const std::string& userName, const std::string& passwordHash);
  void setPasswordHash(int64_t accountId, const std::string& passwordHash);
  void setPlayerData(int64_t accountId, const nlohmann::json& playerData);

  // The account a platform player id is linked to.
  std::optional<int64_t> platformLinkedAccount(const std::string& platformId);
  // Links the platform account to the account (replacing the account's earlier link); false when
  // another account holds it.
  bool linkPlatform(const std::string& platformId, int64_t accountId);
  // Marks a one-time platform code used until it expires; false when it was used already.
  bool usePlatformCode(const std::string& nonce, int64_t expiresSeconds, int64_t nowSeconds);

  // Owned goods in the order they were first granted.
  std::vector<std::pair<std::string, int64_t>> goods(int64_t accountId);
  // Takes cost from currency 1, 2 or 3 and grants the goods, all or nothing; false when the
  // balance is below the cost.
  bool purchase(int64_t accountId, int currency, int64_t cost,
                const std::vector<std::pair<std::string, int64_t>>& granted);
  // Applies the change in one transaction; false (nothing changed) when a balance would go
  // below 0.
  bool apply(int64_t accountId, const AccountChange& change);

 private:
  class Statement;
  void execute(const char* sql);
  std::optional<Account> accountWhere(const char* sql, const std::string& text, int64_t number);
  void grant(int64_t accountId, const std::string& shortCode, int64_t count);

  sqlite3* db_ = nullptr;
};

}  // namespace backend_server
