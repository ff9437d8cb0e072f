#include "servers/backend/backend_store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "servers/backend/credentials.h"

namespace backend_server {

class BackendStore::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("SQLite prepare failed: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, const std::string& text) {
    check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bind(int index, int64_t number) {
    check(sqlite3_bind_int64(statement_, index, number));
    return *this;
  }
  Statement& bindNull(int index) {
    check(sqlite3_bind_null(statement_, index));
    return *this;
  }
  // True while a row is there to read.
  bool step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("SQLite step failed: ") + sqlite3_errmsg(db_));
  }
  int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  std::string text(int column) const {
    const unsigned char* value = sqlite3_column_text(statement_, column);
    int length = sqlite3_column_bytes(statement_, column);
    return value ? std::string(reinterpret_cast<const char*>(value), static_cast<size_t>(length))
                 : std::string();
  }

 private:
  void check(int result) {
    if (result != SQLITE_OK) {
      throw std::runtime_error(std::string("SQLite bind failed: ") + sqlite3_errmsg(db_));
    }
  }
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

namespace {

constexpr const char* ACCOUNT_COLUMNS =
    "SELECT id, user_id, display_name, user_name, password_hash, currency1, currency2, "
    "currency3, player_data FROM accounts ";

// A transaction that rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { run("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!committed_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    run("COMMIT");
    committed_ = true;
  }

 private:
  void run(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("SQLite failed: ") + sqlite3_errmsg(db_));
    }
  }
  sqlite3* db_;
  bool committed_ = false;
};

}  // namespace

BackendStore::BackendStore(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open the backend database " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 2000);
  // Write-ahead logging: a process killed mid-write leaves the file consistent.
  execute("PRAGMA journal_mode = WAL");
  execute("PRAGMA foreign_keys = ON");
  execute(
      "CREATE TABLE IF NOT EXISTS accounts ("
      " id INTEGER PRIMARY KEY,"
      " user_id TEXT NOT NULL UNIQUE,"
      " device_id TEXT UNIQUE,"
      " user_name TEXT UNIQUE COLLATE NOCASE,"
      " password_hash TEXT NOT NULL DEFAULT '',"
      " display_name TEXT NOT NULL DEFAULT '',"
      " currency1 INTEGER NOT NULL DEFAULT 0,"
      " currency2 INTEGER NOT NULL DEFAULT 0,"
      " currency3 INTEGER NOT NULL DEFAULT 0,"
      " player_data TEXT NOT NULL DEFAULT '{}',"
      " created_ms INTEGER NOT NULL)");
  execute(
      "CREATE TABLE IF NOT EXISTS sessions ("
      " token_digest TEXT PRIMARY KEY,"
      " account_id INTEGER NOT NULL REFERENCES accounts(id),"
      " created_ms INTEGER NOT NULL)");
  execute("CREATE INDEX IF NOT EXISTS sessions_by_age ON sessions (created_ms)");
  execute("CREATE INDEX IF NOT EXISTS sessions_by_account ON sessions (account_id, created_ms)");
  execute(
      "CREATE TABLE IF NOT EXISTS platform_links ("
      " platform_id TEXT PRIMARY KEY,"
      " account_id INTEGER NOT NULL UNIQUE REFERENCES accounts(id))");
  execute(
      "CREATE TABLE IF NOT EXISTS platform_codes_used ("
      " nonce TEXT PRIMARY KEY,"
      " expires_s INTEGER NOT NULL)");
  execute(
      "CREATE TABLE IF NOT EXISTS goods ("
      " account_id INTEGER NOT NULL REFERENCES accounts(id),"
      " short_code TEXT NOT NULL,"
      " count INTEGER NOT NULL,"
      " PRIMARY KEY (account_id, short_code))");
  execute(
      "CREATE TABLE IF NOT EXISTS match_reports ("
      " match_id TEXT NOT NULL,"
      " user_id TEXT NOT NULL,"
      " PRIMARY KEY (match_id, user_id))");
}

BackendStore::~BackendStore() { sqlite3_close(db_); }

void BackendStore::execute(const char* sql) {
  Statement statement(db_, sql);
  while (statement.step()) {
  }
}

std::optional<Account> BackendStore::accountWhere(const char* where, const std::string& text,
                                                  int64_t number) {
  Statement statement(db_, (std::string(ACCOUNT_COLUMNS) + where).c_str());
  if (text.empty()) {
    statement.bind(1, number);
  } else {
    statement.bind(1, text);
  }
  if (!statement.step()) return std::nullopt;
  Account account;
  account.id = statement.integer(0);
  account.userId = statement.text(1);
  account.displayName = statement.text(2);
  if (!statement.isNull(3)) account.userName = statement.text(3);
  account.passwordHash = statement.text(4);
  for (int i = 0; i < 3; ++i) account.currencies[i] = statement.integer(5 + i);
  account.playerData = nlohmann::json::parse(statement.text(8), nullptr, false);
  if (!account.playerData.is_object()) account.playerData = nlohmann::json::object();
  return account;
}

std::optional<Account> BackendStore::accountById(int64_t id) {
  return accountWhere("WHERE id = ?1", {}, id);
}

std::optional<Account> BackendStore::accountByDevice(const std::string& deviceId) {
  if (deviceId.empty()) return std::nullopt;
  return accountWhere("WHERE device_id = ?1", deviceId, 0);
}

std::optional<Account> BackendStore::accountByUserId(const std::string& userId) {
  if (userId.empty()) return std::nullopt;
  return accountWhere("WHERE user_id = ?1", userId, 0);
}

bool BackendStore::recordMatchReport(const std::string& matchId, const std::string& userId) {
  Statement(db_, "INSERT OR IGNORE INTO match_reports (match_id, user_id) VALUES (?1, ?2)")
      .bind(1, matchId)
      .bind(2, userId)
      .step();
  return sqlite3_changes(db_) > 0;
}

std::optional<Account> BackendStore::accountByUserName(const std::string& userName) {
  if (userName.empty()) return std::nullopt;
  return accountWhere("WHERE user_name = ?1", userName, 0);
}

Account BackendStore::createDeviceAccount(const std::string& deviceId, const NewAccount& start,
                                          int64_t nowMs) {
  Transaction transaction(db_);
  Statement insert(db_,
                   "INSERT INTO accounts (user_id, device_id, currency1, currency2, currency3, "
                   "player_data, created_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  insert.bind(1, randomHex(12)).bind(2, deviceId);
  for (int i = 0; i < 3; ++i) insert.bind(3 + i, start.currencies[i]);
  insert.bind(6, start.playerData.dump()).bind(7, nowMs);
  insert.step();
  int64_t id = sqlite3_last_insert_rowid(db_);
  for (const std::string& good : start.goods) grant(id, good, 1);
  transaction.commit();
  return *accountById(id);
}

void BackendStore::createSession(const std::string& tokenDigest, int64_t accountId, int64_t nowMs) {
  Statement(db_, "INSERT INTO sessions (token_digest, account_id, created_ms) VALUES (?1, ?2, ?3)")
      .bind(1, tokenDigest)
      .bind(2, accountId)
      .bind(3, nowMs)
      .step();
}

std::optional<int64_t> BackendStore::sessionAccount(const std::string& tokenDigest,
                                                    int64_t createdSinceMs) {
  Statement statement(db_,
                      "SELECT account_id FROM sessions WHERE token_digest = ?1 AND created_ms >= ?2");
  statement.bind(1, tokenDigest).bind(2, createdSinceMs);
  if (!statement.step()) return std::nullopt;
  return statement.integer(0);
}

void BackendStore::removeSessionsBefore(int64_t createdMs) {
  Statement(db_, "DELETE FROM sessions WHERE created_ms < ?1").bind(1, createdMs).step();
}

void BackendStore::keepNewestSessions(int64_t accountId, int count) {
  // Made in the same millisecond, the later row is the newer.
  Statement(db_,
            "DELETE FROM sessions WHERE account_id = ?1 AND rowid NOT IN (SELECT rowid FROM sessions"
            " WHERE account_id = ?1 ORDER BY created_ms DESC, rowid DESC LIMIT ?2)")
      .bind(1, accountId)
      .bind(2, int64_t{count})
      .step();
}

void BackendStore::setDisplayName(int64_t accountId, const std::string& displayName) {
  Statement(db_, "UPDATE accounts SET display_name = ?1 WHERE id = ?2")
      .bind(1, displayName)
      .bind(2, accountId)
      .step();
}

bool BackendStore::setUserName(int64_t accountId, const std::string& userName,
                               const std::string& passwordHash) {
  Transaction transaction(db_);
  std::optional<Account> holder = accountByUserName(userName);
  if (holder && holder->id != accountId) return false;
  Statement(db_, "UPDATE accounts SET user_name = ?1, password_hash = ?2 WHERE id = ?3")
      .bind(1, userName)
      .bind(2, passwordHash)
      .bind(3, accountId)
      .step();
  transaction.commit();
  return true;
}

void BackendStore::setPasswordHash(int64_t accountId, const std::string& passwordHash) {
  Statement(db_, "UPDATE accounts SET password_hash = ?1 WHERE id = ?2")
      .bind(1, passwordHash)
      .bind(2, accountId)
      .step();
}

void BackendStore::setPlayerData(int64_t accountId, const nlohmann::json& playerData) {
  Statement(db_, "UPDATE accounts SET player_data = ?1 WHERE id = ?2")
      .bind(1, playerData.dump())
      .bind(2, accountId)
      .step();
}

std::vector<std::pair<std::string, int64_t>> BackendStore::goods(int64_t accountId) {
  Statement statement(db_, "SELECT short_code, count FROM goods WHERE account_id = ?1 ORDER BY rowid");
  statement.bind(1, accountId);
  std::vector<std::pair<std::string, int64_t>> owned;
  while (statement.step()) owned.emplace_back(statement.text(0), statement.integer(1));
  return owned;
}

void BackendStore::grant(int64_t accountId, const std::string& shortCode, int64_t count) {
  Statement(db_,
            "INSERT INTO goods (account_id, short_code, count) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (account_id, short_code) DO UPDATE SET count = count + excluded.count")
      .bind(1, accountId)
      .bind(2, shortCode)
      .bind(3, count)
      .step();
}

bool BackendStore::purchase(int64_t accountId, int currency, int64_t cost,
                            const std::vector<std::pair<std::string, int64_t>>& granted) {
  // The column is picked from fixed texts, never from the request.
  static const char* const PAY[] = {
      "UPDATE accounts SET currency1 = currency1 - ?1 WHERE id = ?2 AND currency1 >= ?1",
      "UPDATE accounts SET currency2 = currency2 - ?1 WHERE id = ?2 AND currency2 >= ?1",
      "UPDATE accounts SET currency3 = currency3 - ?1 WHERE id = ?2 AND currency3 >= ?1"};
  if (currency < 1 || currency > 3 || cost < 0) throw std::invalid_argument("bad purchase");
  Transaction transaction(db_);
  Statement(db_, PAY[currency - 1]).bind(1, cost).bind(2, accountId).step();
  if (sqlite3_changes(db_) != 1) return false;
  for (const auto& [shortCode, count] : granted) grant(accountId, shortCode, count);
  transaction.commit();
  return true;
}

bool BackendStore::apply(int64_t accountId, const AccountChange& change) {
  // The columns are picked from fixed texts, never from the request.
  static const char* const ADD[] = {
      "UPDATE accounts SET currency1 = currency1 + ?1 WHERE id = ?2 AND currency1 + ?1 >= 0",
      "UPDATE accounts SET currency2 = currency2 + ?1 WHERE id = ?2 AND currency2 + ?1 >= 0",
      "UPDATE accounts SET currency3 = currency3 + ?1 WHERE id = ?2 AND currency3 + ?1 >= 0"};
  Transaction transaction(db_);
  for (int i = 0; i < 3; ++i) {
    if (change.currencyDelta[i] == 0) continue;
    Statement(db_, ADD[i]).bind(1, change.currencyDelta[i]).bind(2, accountId).step();
    if (sqlite3_changes(db_) != 1) return false;
  }
  for (const auto& [shortCode, count] : change.granted) grant(accountId, shortCode, count);
  if (change.playerData) setPlayerData(accountId, *change.playerData);
  if (change.displayName) setDisplayName(accountId, *change.displayName);
  transaction.commit();
  return true;
}

std::optional<int64_t> BackendStore::platformLinkedAccount(const std::string& platformId) {
  Statement statement(db_, "SELECT account_id FROM platform_links WHERE platform_id = ?1");
  statement.bind(1, platformId);
  if (!statement.step()) return std::nullopt;
  return statement.integer(0);
}

bool BackendStore::linkPlatform(const std::string& platformId, int64_t accountId) {
  Transaction transaction(db_);
  std::optional<int64_t> holder = platformLinkedAccount(platformId);
  if (holder) return *holder == accountId;
  // An account holds one platform account: a new link replaces its old one.
  Statement(db_, "DELETE FROM platform_links WHERE account_id = ?1").bind(1, accountId).step();
  Statement(db_, "INSERT INTO platform_links (platform_id, account_id) VALUES (?1, ?2)")
      .bind(1, platformId)
      .bind(2, accountId)
      .step();
  transaction.commit();
  return true;
}

bool BackendStore::usePlatformCode(const std::string& nonce, int64_t expiresSeconds, int64_t nowSeconds) {
  Transaction transaction(db_);
  Statement(db_, "DELETE FROM platform_codes_used WHERE expires_s <= ?1").bind(1, nowSeconds).step();
  Statement seen(db_, "SELECT 1 FROM platform_codes_used WHERE nonce = ?1");
  seen.bind(1, nonce);
  if (seen.step()) return false;
  Statement(db_, "INSERT INTO platform_codes_used (nonce, expires_s) VALUES (?1, ?2)")
      .bind(1, nonce)
      .bind(2, expiresSeconds)
      .step();
  transaction.commit();
  return true;
}

}  // namespace backend_server
