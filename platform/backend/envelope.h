#pragma once
// The JSON envelope between the backend client library and its server. A request is one text
// message {"id": n, "type": ..., "session": ..., fields...}; its answer carries the same id and
// either an "errors" object or the answer's fields with its "scriptData". The typed answers
// below are what the library hands to its callers.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backend/script_data.h"

namespace backend {

// Request types.
inline constexpr const char* DEVICE_AUTHENTICATION = "deviceAuthentication";
inline constexpr const char* USER_NAME_AUTHENTICATION = "userNameAuthentication";
inline constexpr const char* PLATFORM_CONNECT = "platformConnect";
inline constexpr const char* ACCOUNT_DETAILS = "accountDetails";
inline constexpr const char* CHANGE_USER_DETAILS = "changeUserDetails";
inline constexpr const char* LIST_VIRTUAL_GOODS = "listVirtualGoods";
inline constexpr const char* BUY_VIRTUAL_GOODS = "buyVirtualGoods";
inline constexpr const char* LOG_EVENT = "logEvent";

// What every answer has: an errors object when it failed, and the script data it carries.
struct Answer {
  std::optional<ScriptData> errors;
  ScriptData scriptData;
  bool hasScriptData = false;

  bool hasErrors() const { return errors.has_value(); }
  // The errors object as JSON text; empty when the answer has none.
  std::string errorsJson() const { return errors ? errors->dump() : std::string(); }
};

struct AuthenticationAnswer : Answer {
  std::string authToken;
  std::string userId;
  std::string displayName;
  bool newPlayer = false;
};

struct PlatformConnectAnswer : AuthenticationAnswer {
  // The display name of the player who owns the platform account, when it is another one.
  std::optional<std::string> switchSummaryPlayerDisplayName;
};

struct AccountDetailsAnswer : Answer {
  std::string displayName;
  // Short code and count of every owned good, in the backend's order.
  std::vector<std::pair<std::string, int64_t>> virtualGoods;
  int64_t currency1 = 0;
  int64_t currency2 = 0;
  int64_t currency3 = 0;
};

struct VirtualGood {
  std::string shortCode;
  bool disabled = false;
  std::optional<std::string> tags;
  std::string type;
  std::optional<std::string> storeProductId;
  std::string name;
  std::string description;
  std::optional<int64_t> currency1Cost;
  std::optional<int64_t> currency2Cost;
};

struct VirtualGoodsAnswer : Answer {
  std::vector<VirtualGood> goods;
};

struct BoughtItem {
  std::string shortCode;
  int64_t quantity = 0;
};

struct PurchaseAnswer : Answer {
  std::vector<BoughtItem> boughtItems;
  int64_t currencyConsumed = 0;
  int32_t currencyType = 0;
};

struct UserDetailsChange {
  std::optional<std::string> displayName;
  std::optional<std::string> userName;
  std::optional<std::string> newPassword;
};

struct PlatformConnectRequest {
  std::string authCode;
  std::string displayName;
  bool doNotCreateNewPlayer = false;
  bool errorOnSwitch = false;
  bool switchIfPossible = false;
  std::string redirectUri;
};

// The errors objects the library itself makes.
ScriptData timeoutErrors();    // {"error":"timeout"}: no answer within the request's time-out
ScriptData malformedErrors();  // {"error":"malformed"}: an answer without the expected shape

std::string encodeRequest(int64_t id, const std::string& type, const std::string& session,
                          nlohmann::json fields);

struct AnswerEnvelope {
  int64_t id = 0;
  nlohmann::json body;
};
// Nothing when the text is not a JSON object with an integer "id".
std::optional<AnswerEnvelope> decodeAnswerEnvelope(const std::string& text);

// Each reader fills its answer from an envelope body. A body with errors fills the errors and
// the script data it carries (a platform connect also its display name and switch summary); a
// body that lacks a field its answer needs becomes the malformed errors object.
void readAnswer(const nlohmann::json& body, Answer& answer);
void readAnswer(const nlohmann::json& body, AuthenticationAnswer& answer);
void readAnswer(const nlohmann::json& body, PlatformConnectAnswer& answer);
void readAnswer(const nlohmann::json& body, AccountDetailsAnswer& answer);
void readAnswer(const nlohmann::json& body, VirtualGoodsAnswer& answer);
void readAnswer(const nlohmann::json& body, PurchaseAnswer& answer);

}  // namespace backend
