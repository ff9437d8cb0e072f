#include "servers/backend/backend_server.h"

#include <chrono>
#include <random>

#include "backend/net/log_text.h"
#include "engine/log.h"
#include "platform/backend/envelope.h"
#include "platform/game_sign_in.h"

namespace backend_server {

namespace {

// Goods bought at once are capped so that a price times the quantity stays far from overflow.
constexpr int64_t MAX_QUANTITY = 1000;

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Display names and user names: 1 to 32 bytes, the economy's rule for display names.
constexpr size_t MAX_NAME_BYTES = 32;

bool nameFits(const std::string& name) { return !name.empty() && name.size() <= MAX_NAME_BYTES; }

nlohmann::json failure(nlohmann::json errors) { return {{"errors", std::move(errors)}}; }

nlohmann::json badRequest() { return failure({{"error", "badRequest"}}); }

// The goods an account owns at most once.
bool ownedOnce(const std::string& shortCode) {
  for (const char* prefix : {"ITM_", "PZL_", "COMBINE_"}) {
    if (shortCode.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The client's version as the request carries it: an event's "VERSION" attribute, any other
// request's script data "version".
std::optional<int64_t> clientVersion(const nlohmann::json& request, bool event) {
  const char* holder = event ? "attributes" : "scriptData";
  auto values = request.find(holder);
  if (values == request.end() || !values->is_object()) return std::nullopt;
  auto version = values->find(event ? "VERSION" : "version");
  if (version == values->end() || !version->is_number_integer()) return std::nullopt;
  return version->get<int64_t>();
}

// A field that must be a text when present.
struct Text {
  bool present = false;
  bool valid = true;
  std::string value;
};

Text textField(const nlohmann::json& request, const char* key) {
  Text text;
  auto it = request.find(key);
  if (it == request.end() || it->is_null()) return text;
  text.present = true;
  if (!it->is_string()) {
    text.valid = false;
    return text;
  }
  text.value = it->get<std::string>();
  return text;
}

}  // namespace

BackendServer::BackendServer(BackendSettings settings)
    : settings_(std::move(settings)),
      store_(settings_.database),
      catalogue_(GoodsCatalogue::load(settings_.goodsFile, settings_.cosmeticsFile)),
      economy_(catalogue_, EconomyRules::load(settings_.rulesFile),
               settings_.randomSeed ? *settings_.randomSeed : std::random_device{}()),
      awardRules_(MatchAwardRules::load(settings_.matchAwardsFile)),
      socket_({nullptr,
               [this](uint64_t connection, const std::string& text, bool binary) {
                 onMessage(connection, text, binary);
               },
               [this](uint64_t connection) { passwords_->forget(connection); }}),
      unknownUserHash_(hashPassword(randomHex(16), settings_.passwordIterations)),
      passwords_(std::make_unique<PasswordWork>(
          settings_.passwordThreads,
          [this](std::function<void()> done) { socket_.post(std::move(done)); })) {
  addCoreEvents(events_);
  addMatchEvents(events_);
  economy_.addEvents(events_);
}

int64_t BackendServer::now() const { return settings_.clockMs ? settings_.clockMs() : nowMs(); }

BackendServer::~BackendServer() { stop(); }

uint16_t BackendServer::start() {
  uint16_t port = socket_.start(settings_.address, settings_.port);
  engine::log("Backend listening on " + settings_.address + ":" + std::to_string(port));
  return port;
}

void BackendServer::stop() {
  // The hashing threads first: what they hand back afterwards still finds the network thread.
  passwords_->stop();
  socket_.stop();
}

void BackendServer::onMessage(uint64_t connection, const std::string& text, bool binary) {
  if (binary) {
    engine::logWarning("Backend: binary message ignored");
    return;
  }
  nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
  if (request.is_discarded() || !request.is_object() || !request.contains("id") ||
      !request["id"].is_number_integer()) {
    // Nothing can be answered without an id: the client would only wait for its time-out.
    engine::logWarning("Backend: closing connection " + std::to_string(connection) +
                       ": a request that is not a JSON object with an id");
    socket_.close(connection, WebSocketServer::CLOSE_INVALID_DATA,
                  "a request must be a JSON object with an integer id");
    return;
  }
  Text type = textField(request, "type");
  std::string key = type.value;
  if (key == backend::LOG_EVENT) {
    Text eventKey = textField(request, "eventKey");
    if (eventKey.valid) key = eventKey.value;
  }

  if (settings_.requestObserver) {
    nlohmann::json seen = request;
    for (const char* secret : {"password", "newPassword", "session"}) seen.erase(secret);
    settings_.requestObserver(seen);
  }

  const FaultSettings& faults = settings_.faults;
  if (faults.drop.count(key)) {
    engine::log("Backend: dropping the connection at " + escapeForLog(key));
    socket_.drop(connection);
    return;
  }
  if (auto error = faults.errors.find(key); error != faults.errors.end()) {
    reply(connection, request, key, failure(error->second));
    return;
  }
  std::optional<int64_t> version = clientVersion(request, type.value == backend::LOG_EVENT);
  if (version && *version < settings_.minimumVersion) {
    engine::log("Backend: client version " + std::to_string(*version) + " is outdated");
    reply(connection, request, key,
          failure({{"OUTDATED", "minimum version " + std::to_string(settings_.minimumVersion)}}));
    return;
  }
  if (type.valid && type.value == backend::USER_NAME_AUTHENTICATION) {
    userNameAuthentication(connection, request, key);
    return;
  }
  Text newPassword = textField(request, "newPassword");
  if (type.valid && type.value == backend::CHANGE_USER_DETAILS && newPassword.valid &&
      !newPassword.value.empty()) {
    changeWithNewPassword(connection, request, key, newPassword.value);
    return;
  }
  nlohmann::json body;
  try {
    body = answer(type.valid ? type.value : std::string(), request);
  } catch (const std::exception& error) {
    engine::logException(error);
    body = failure({{"error", "serverError"}});
  }
  reply(connection, request, key, std::move(body));
}

void BackendServer::reply(uint64_t connection, const nlohmann::json& request,
                          const std::string& key, nlohmann::json body, int delayMs) {
  const FaultSettings& faults = settings_.faults;
  if (faults.malformed.count(key)) body = {{"scriptData", "not an object"}};
  body["id"] = request["id"];
  auto late = faults.lateMs.find(key);
  if (late != faults.lateMs.end()) delayMs += late->second;
  socket_.send(connection, body.dump(), delayMs);
}

nlohmann::json BackendServer::answer(const std::string& type, const nlohmann::json& request,
                                     const std::string* newPasswordHash) {
  if (type == backend::DEVICE_AUTHENTICATION) return deviceAuthentication(request);
  if (type == MATCH_REPORT_REQUEST) return matchReport(request);
  std::optional<Account> account = sessionAccount(request);
  if (type == backend::PLATFORM_CONNECT) return platformConnect(account, request);
  if (!account) return failure({{"error", "notAuthenticated"}});

  if (type == backend::ACCOUNT_DETAILS) return accountDetails(*account, request);
  if (type == backend::CHANGE_USER_DETAILS) return changeUserDetails(*account, request, newPasswordHash);
  if (type == backend::LIST_VIRTUAL_GOODS) return listVirtualGoods();
  if (type == backend::BUY_VIRTUAL_GOODS) return buyVirtualGoods(*account, request);
  if (type == backend::LOG_EVENT) return logEvent(*account, request);
  return failure({{"error", "unknownRequest"}});
}

std::optional<Account> BackendServer::sessionAccount(const nlohmann::json& request) {
  Text session = textField(request, "session");
  if (!session.valid || session.value.empty()) return std::nullopt;
  std::optional<int64_t> accountId =
      store_.sessionAccount(sha256Hex(session.value), now() - settings_.sessionLifetimeSeconds * 1000);
  return accountId ? store_.accountById(*accountId) : std::nullopt;
}

nlohmann::json BackendServer::platformConnect(const std::optional<Account>& signedInAccount,
                                              const nlohmann::json& request) {
  // Without the secret shared with the platform's sign-in service no code can be checked.
  if (settings_.platformSecret.empty()) return failure({{"error", "platformUnavailable"}});
  Text code = textField(request, "authCode");
  if (!code.valid || code.value.empty()) return failure({{"authCode", "REQUIRED"}});
  const int64_t nowSeconds = now() / 1000;
  std::optional<engine::PlatformCodeClaims> claims =
      engine::verifyPlatformCode(code.value, settings_.platformSecret, nowSeconds);
  if (!claims) return failure({{"authCode", "INVALID"}});
  if (!store_.usePlatformCode(claims->nonce, claims->expiryEpochSeconds, nowSeconds)) {
    return failure({{"authCode", "USED"}});
  }
  std::string connectType;
  auto scriptData = request.find("scriptData");
  if (scriptData != request.end() && scriptData->is_object()) {
    connectType = scriptData->value("CONNECT_TYPE", std::string());
  }
  std::optional<int64_t> linked = store_.platformLinkedAccount(claims->playerId);
  std::optional<Account> holder = linked ? store_.accountById(*linked) : std::nullopt;
  auto userNameOf = [](const Account& account) { return account.userName.value_or(std::string()); };

  if (connectType == "CHECK") {
    if (!holder) return failure({{"platform", "NOT_LINKED"}});
    engine::log("Backend: platform sign-in of " + holder->userId);
    nlohmann::json body = signedIn(*holder, false);
    body["scriptData"] = {{"username", userNameOf(*holder)}};
    return body;
  }
  if (connectType == "LINK") {
    if (!signedInAccount) return failure({{"error", "notAuthenticated"}});
    if (holder && holder->id != signedInAccount->id) {
      // The platform account belongs to another player: the sign-in stays as it is.
      return {{"errors", {{"errorOnSwitch", "the platform account belongs to another player"}}},
              {"displayName", holder->displayName},
              {"switchSummary", {{"playerDisplayName", holder->displayName}}},
              {"scriptData", {{"username", userNameOf(*holder)}}}};
    }
    if (!store_.linkPlatform(claims->playerId, signedInAccount->id)) {
      return failure({{"errorOnSwitch", "the platform account belongs to another player"}});
    }
    engine::log("Backend: platform account linked to " + signedInAccount->userId);
    nlohmann::json body = signedIn(*signedInAccount, false);
    body["scriptData"] = {{"username", userNameOf(*signedInAccount)}};
    return body;
  }
  return failure({{"CONNECT_TYPE", "INVALID"}});
}

nlohmann::json BackendServer::signedIn(const Account& account, bool newPlayer) {
  std::string token = newSessionToken();
  int64_t at = now();
  store_.removeSessionsBefore(at - settings_.sessionLifetimeSeconds * 1000);
  store_.createSession(sha256Hex(token), account.id, at);
  // A device signs in anew at each start and never uses its older sessions again: without a cap
  // every sign-in of a session's lifetime would keep its row.
  store_.keepNewestSessions(account.id, MAX_SESSIONS_PER_ACCOUNT);
  return {{"authToken", token},
          {"userId", account.userId},
          {"displayName", account.displayName},
          {"newPlayer", newPlayer},
          {"scriptData", nlohmann::json::object()}};
}

nlohmann::json BackendServer::deviceAuthentication(const nlohmann::json& request) {
  Text deviceId = textField(request, "deviceId");
  if (!deviceId.valid || deviceId.value.empty()) return failure({{"deviceId", "REQUIRED"}});
  std::optional<Account> account = store_.accountByDevice(deviceId.value);
  bool newPlayer = !account;
  if (newPlayer) {
    NewAccount start = catalogue_.newAccount();
    start.playerData = economy_.newPlayerData(start.playerData);
    account = store_.createDeviceAccount(deviceId.value, start, now());
  }
  engine::log("Backend: device sign-in of " + account->userId + (newPlayer ? " (new)" : ""));
  return signedIn(*account, newPlayer);
}

void BackendServer::userNameAuthentication(uint64_t connection, const nlohmann::json& request,
                                           const std::string& key) {
  Text userName = textField(request, "userName");
  Text password = textField(request, "password");
  if (!userName.valid || !password.valid) {
    reply(connection, request, key, badRequest());
    return;
  }
  std::optional<Account> account;
  try {
    account = store_.accountByUserName(userName.value);
  } catch (const std::exception& error) {
    engine::logException(error);
    reply(connection, request, key, failure({{"error", "serverError"}}));
    return;
  }
  bool known = account && !account->passwordHash.empty();
  std::string stored = known ? account->passwordHash : unknownUserHash_;
  passwords_->submit(
      connection, userName.value,
      [password = password.value, stored] { return verifyPassword(password, stored); },
      [this, connection, request, key, known, stored, name = userName.value](bool matches) {
        try {
          // The account as it is now: a password changed meanwhile is not the one checked.
          std::optional<Account> now = known && matches ? store_.accountByUserName(name) : std::nullopt;
          if (!now || now->passwordHash != stored) {
            std::chrono::milliseconds delay = passwords_->failed(connection, name);
            engine::log("Backend: user-name sign-in refused");
            reply(connection, request, key, failure({{"DETAILS", "UNRECOGNISED"}}),
                  static_cast<int>(delay.count()));
            return;
          }
          passwords_->succeeded(connection, name);
          engine::log("Backend: user-name sign-in of " + now->userId);
          reply(connection, request, key, signedIn(*now, false));
        } catch (const std::exception& error) {
          engine::logException(error);
          reply(connection, request, key, failure({{"error", "serverError"}}));
        }
      });
}

void BackendServer::changeWithNewPassword(uint64_t connection, const nlohmann::json& request,
                                          const std::string& key, const std::string& newPassword) {
  auto hash = std::make_shared<std::string>();
  passwords_->submit(
      connection, "",
      [hash, newPassword, iterations = settings_.passwordIterations] {
        *hash = hashPassword(newPassword, iterations);
        return true;
      },
      [this, connection, request, key, hash](bool) {
        nlohmann::json body;
        try {
          body = answer(backend::CHANGE_USER_DETAILS, request, hash.get());
        } catch (const std::exception& error) {
          engine::logException(error);
          body = failure({{"error", "serverError"}});
        }
        reply(connection, request, key, std::move(body));
      });
}

nlohmann::json BackendServer::changeUserDetails(const Account& account,
                                                const nlohmann::json& request,
                                                const std::string* newPasswordHash) {
  Text displayName = textField(request, "displayName");
  Text userName = textField(request, "userName");
  Text newPassword = textField(request, "newPassword");
  if (!displayName.valid || !userName.valid || !newPassword.valid) return badRequest();
  // Names are refused, never cut, when empty or too long, before any part of the change is made.
  if (displayName.present && !nameFits(displayName.value))
    return failure({{"DISPLAY_NAME", "INVALID"}});
  if (userName.present && !nameFits(userName.value)) return failure({{"USERNAME", "INVALID"}});
  if (newPassword.present && newPassword.value.empty()) return failure({{"newPassword", "INVALID"}});

  std::string passwordHash = account.passwordHash;
  if (newPassword.present) {
    passwordHash = newPasswordHash ? *newPasswordHash
                                   : hashPassword(newPassword.value, settings_.passwordIterations);
  }
  if (userName.present) {
    if (passwordHash.empty()) return failure({{"newPassword", "REQUIRED"}});
    if (!store_.setUserName(account.id, userName.value, passwordHash)) {
      return failure({{"USERNAME", "TAKEN"}});
    }
  } else if (newPassword.present) {
    if (!account.userName) return failure({{"userName", "REQUIRED"}});
    store_.setPasswordHash(account.id, passwordHash);
  }
  if (displayName.present) {
    // Charged as the economy says (the first chosen name and the change after it are free).
    AccountChange change;
    if (std::optional<nlohmann::json> errors = economy_.nameChange(account, displayName.value, change)) {
      return failure(std::move(*errors));
    }
    if (!store_.apply(account.id, change)) return failure({{"currency1", "INSUFFICIENT_FUNDS"}});
  }
  return {{"scriptData", nlohmann::json::object()}};
}

nlohmann::json BackendServer::accountDetails(const Account& account, const nlohmann::json& request) {
  // The client's tutorial flags are kept with the player and come back with every answer.
  static const char* const FLAGS[] = {"didFirstGoldPurchase", "sawNameChangeTutorialPopup",
                                      "sawCCTutorialPopup"};
  nlohmann::json playerData = account.playerData;
  auto scriptData = request.find("scriptData");
  if (scriptData != request.end() && scriptData->is_object()) {
    for (const char* flag : FLAGS) {
      auto value = scriptData->find(flag);
      if (value != scriptData->end() && value->is_boolean()) playerData[flag] = *value;
    }
    if (playerData != account.playerData) store_.setPlayerData(account.id, playerData);
  }
  if (account.userName) playerData["username"] = *account.userName;

  nlohmann::json goods = nlohmann::json::array();
  for (const auto& [shortCode, count] : store_.goods(account.id)) {
    goods.push_back({{"shortCode", shortCode}, {"count", count}});
  }
  return {{"displayName", account.displayName},
          {"virtualGoods", std::move(goods)},
          {"currency1", account.currencies[0]},
          {"currency2", account.currencies[1]},
          {"currency3", account.currencies[2]},
          {"scriptData", std::move(playerData)}};
}

nlohmann::json BackendServer::listVirtualGoods() {
  nlohmann::json goods = nlohmann::json::array();
  for (const CatalogueGood& good : catalogue_.goods()) {
    nlohmann::json entry = {{"shortCode", good.shortCode},
                            {"disabled", good.disabled},
                            {"type", good.type},
                            {"name", good.name},
                            {"description", good.description},
                            {"tags", good.tags ? nlohmann::json(*good.tags) : nlohmann::json()}};
    if (good.storeProductId) entry["storeProductId"] = *good.storeProductId;
    if (good.currency1Cost) entry["currency1Cost"] = *good.currency1Cost;
    if (good.currency2Cost) entry["currency2Cost"] = *good.currency2Cost;
    goods.push_back(std::move(entry));
  }
  return {{"goods", std::move(goods)}, {"scriptData", catalogue_.tables()}};
}

nlohmann::json BackendServer::buyVirtualGoods(const Account& account, const nlohmann::json& request) {
  Text shortCode = textField(request, "shortCode");
  auto currencyType = request.find("currencyType");
  auto quantity = request.find("quantity");
  if (!shortCode.valid || currencyType == request.end() || !currencyType->is_number_integer() ||
      quantity == request.end() || !quantity->is_number_integer()) {
    return badRequest();
  }
  int64_t count = quantity->get<int64_t>();
  if (count < 1 || count > MAX_QUANTITY) return failure({{"quantity", "INVALID"}});
  const CatalogueGood* good = catalogue_.find(shortCode.value);
  if (good == nullptr || good->disabled) return failure({{"shortCode", "INVALID"}});
  int64_t type = currencyType->get<int64_t>();
  std::optional<int64_t> price;
  if (type == 1) price = good->currency1Cost;
  if (type == 2) price = good->currency2Cost;
  if (!price) return failure({{"currencyType", "NOT_ACCEPTED"}});

  int64_t cost = *price * count;
  if (good->shortCode.rfind("LBOX_", 0) == 0) return buyChest(account, *good, static_cast<int>(type), cost, count);
  // A cosmetic, a puzzle piece or a combine is had once: buying it again would take the money and
  // give nothing new.
  if (ownedOnce(good->shortCode)) {
    for (const auto& [code, amount] : store_.goods(account.id)) {
      if (code == good->shortCode && amount > 0) return failure({{"shortCode", "ALREADY_OWNED"}});
    }
  }
  std::vector<std::pair<std::string, int64_t>> granted = {{good->shortCode, count}};
  for (const std::string& bundled : good->bundle) granted.emplace_back(bundled, count);
  if (!store_.purchase(account.id, static_cast<int>(type), cost, granted)) {
    return failure({{"currency" + std::to_string(type), "INSUFFICIENT_FUNDS"}});
  }
  nlohmann::json bought = nlohmann::json::array();
  for (const auto& [code, amount] : granted) bought.push_back({{"shortCode", code}, {"quantity", amount}});
  return {{"boughtItems", std::move(bought)},
          {"currencyConsumed", cost},
          {"currencyType", type},
          {"scriptData", nlohmann::json::object()}};
}

nlohmann::json BackendServer::buyChest(const Account& account, const CatalogueGood& good, int currency,
                                       int64_t cost, int64_t count) {
  // A chest is worth its rewards: they are dealt at once, and the chest itself is not kept.
  std::optional<int64_t> rarity;
  try {
    rarity = std::stoll(good.shortCode.substr(5));
  } catch (const std::exception&) {
  }
  AccountChange change;
  change.currencyDelta[currency - 1] -= cost;
  nlohmann::json rewards = nlohmann::json::array();
  std::vector<std::pair<std::string, int64_t>> owned = store_.goods(account.id);
  for (int64_t i = 0; i < count && rarity; ++i) {
    std::optional<nlohmann::json> reward = economy_.dealChest(static_cast<int32_t>(*rarity), owned, change);
    if (!reward) break;
    for (const auto& granted : change.granted) owned.push_back(granted);
    rewards.push_back(std::move(*reward));
  }
  if (static_cast<int64_t>(rewards.size()) != count) return failure({{"shortCode", "UNKNOWN_CHEST"}});
  if (!store_.apply(account.id, change)) {
    return failure({{"currency" + std::to_string(currency), "INSUFFICIENT_FUNDS"}});
  }
  return {{"boughtItems", nlohmann::json::array({{{"shortCode", good.shortCode}, {"quantity", count}}})},
          {"currencyConsumed", cost},
          {"currencyType", currency},
          {"scriptData", {{"lootboxRewards", std::move(rewards)}}}};
}

nlohmann::json BackendServer::logEvent(const Account& account, const nlohmann::json& request) {
  Text eventKey = textField(request, "eventKey");
  if (!eventKey.valid || eventKey.value.empty()) return badRequest();
  nlohmann::json attributes = request.value("attributes", nlohmann::json::object());
  if (!attributes.is_object()) return badRequest();
  const EventHandler* handler = events_.find(eventKey.value);
  if (handler == nullptr) {
    engine::logWarning("Backend: no handler for the event " + escapeForLog(eventKey.value));
    return failure({{"error", "unknownEvent"}});
  }
  EventContext context{store_, settings_, account, now()};
  EventResult result = (*handler)(context, attributes);
  if (result.errors) return failure(std::move(*result.errors));
  return {{"scriptData", std::move(result.scriptData)}};
}

}  // namespace backend_server

namespace backend_server {

nlohmann::json BackendServer::matchReport(const nlohmann::json& request) {
  const nlohmann::json refused = failure({{"report", "REFUSED"}});
  Text text = textField(request, "report");
  std::optional<MatchResultReport> report =
      text.valid ? verifyMatchReport(text.value, settings_.matchSecret) : std::nullopt;
  if (!report) {
    engine::logWarning("Backend: refusing a match result that is not signed by the match server");
    return refused;
  }
  std::optional<Account> account = store_.accountByUserId(report->userId());
  if (!account) {
    engine::logWarning("Backend: refusing a match result for the unknown user " + escapeForLog(report->userId()));
    return refused;
  }
  if (!store_.recordMatchReport(report->matchId, report->userId())) {
    engine::logWarning("Backend: refusing a repeated match result of " + escapeForLog(report->userId()) + " in match " +
                       escapeForLog(report->matchId));
    return refused;
  }
  AccountChange change;
  std::optional<nlohmann::json> awards =
      writeMatchAwards(awardRules_, economy_, *report, *account, store_.goods(account->id), now(), change);
  store_.apply(account->id, change);
  engine::log("Backend: match result of " + report->userId() + (awards ? " with awards" : " without awards"));
  return {{"scriptData", {{"awarded", awards.has_value()}}}};
}

}  // namespace backend_server
