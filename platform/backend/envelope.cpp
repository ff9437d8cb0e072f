#include "platform/backend/envelope.h"

namespace backend {

namespace {

// Thrown by the field readers below when a body lacks the shape of its answer.
struct Malformed {};

const nlohmann::json& field(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end()) throw Malformed{};
  return *it;
}

std::string text(const nlohmann::json& body, const char* key) {
  const nlohmann::json& value = field(body, key);
  if (!value.is_string()) throw Malformed{};
  return value.get<std::string>();
}

std::optional<std::string> optionalText(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw Malformed{};
  return it->get<std::string>();
}

int64_t whole(const nlohmann::json& value) {
  if (!value.is_number_integer()) throw Malformed{};
  if (value.is_number_unsigned() &&
      value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    throw Malformed{};
  }
  return value.get<int64_t>();
}

int64_t number(const nlohmann::json& body, const char* key) { return whole(field(body, key)); }

std::optional<int64_t> optionalNumber(const nlohmann::json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::nullopt;
  return whole(*it);
}

bool flag(const nlohmann::json& body, const char* key) {
  const nlohmann::json& value = field(body, key);
  if (!value.is_boolean()) throw Malformed{};
  return value.get<bool>();
}

const nlohmann::json& list(const nlohmann::json& body, const char* key) {
  const nlohmann::json& value = field(body, key);
  if (!value.is_array()) throw Malformed{};
  return value;
}

// Errors and script data; false when the body has errors, so that its other fields are not
// required. A refused answer may still carry script data for its caller; beside errors, script
// data of the wrong kind is passed over, so that the errors reach the caller as sent.
bool readCommon(const nlohmann::json& body, Answer& answer) {
  if (!body.is_object()) throw Malformed{};
  auto errors = body.find("errors");
  bool failed = errors != body.end();
  if (failed) {
    if (!errors->is_object()) throw Malformed{};
    answer.errors = ScriptData(*errors);
  }
  auto scriptData = body.find("scriptData");
  if (scriptData != body.end() && !scriptData->is_null()) {
    if (scriptData->is_object()) {
      answer.scriptData = ScriptData(*scriptData);
      answer.hasScriptData = true;
    } else if (!failed) {
      throw Malformed{};
    }
  }
  return !failed;
}

void readAuthentication(const nlohmann::json& body, AuthenticationAnswer& answer) {
  answer.authToken = text(body, "authToken");
  answer.userId = text(body, "userId");
  answer.displayName = text(body, "displayName");
  auto newPlayer = body.find("newPlayer");
  if (newPlayer != body.end()) answer.newPlayer = flag(body, "newPlayer");
}

template <class A, class Read>
void guarded(const nlohmann::json& body, A& answer, Read read) {
  try {
    if (readCommon(body, answer)) read(answer);
  } catch (const Malformed&) {
    answer = A{};
    answer.errors = malformedErrors();
  }
}

}  // namespace

ScriptData timeoutErrors() { return ScriptData().set("error", "timeout"); }

ScriptData malformedErrors() { return ScriptData().set("error", "malformed"); }

std::string encodeRequest(int64_t id, const std::string& type, const std::string& session,
                          nlohmann::json fields) {
  nlohmann::json request = std::move(fields);
  request["id"] = id;
  request["type"] = type;
  if (!session.empty()) request["session"] = session;
  return request.dump();
}

std::optional<AnswerEnvelope> decodeAnswerEnvelope(const std::string& text) {
  nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  auto id = body.find("id");
  if (id == body.end() || !id->is_number_integer()) return std::nullopt;
  if (id->is_number_unsigned() && id->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
    return std::nullopt;
  }
  AnswerEnvelope envelope{id->get<int64_t>(), std::move(body)};
  envelope.body.erase("id");
  return envelope;
}

void readAnswer(const nlohmann::json& body, Answer& answer) {
  guarded(body, answer, [](Answer&) {});
}

void readAnswer(const nlohmann::json& body, AuthenticationAnswer& answer) {
  guarded(body, answer, [&](AuthenticationAnswer& a) { readAuthentication(body, a); });
}

void readAnswer(const nlohmann::json& body, PlatformConnectAnswer& answer) {
  auto readSwitchSummary = [&](PlatformConnectAnswer& a) {
    auto summary = body.find("switchSummary");
    if (summary != body.end() && !summary->is_null()) {
      if (!summary->is_object()) throw Malformed{};
      a.switchSummaryPlayerDisplayName = optionalText(*summary, "playerDisplayName");
    }
  };
  try {
    if (readCommon(body, answer)) {
      readAuthentication(body, answer);
    } else {
      // A connect refused for a switch still names the account that holds the platform account.
      if (auto displayName = optionalText(body, "displayName")) answer.displayName = *displayName;
    }
    readSwitchSummary(answer);
  } catch (const Malformed&) {
    answer = PlatformConnectAnswer{};
    answer.errors = malformedErrors();
  }
}

void readAnswer(const nlohmann::json& body, AccountDetailsAnswer& answer) {
  guarded(body, answer, [&](AccountDetailsAnswer& a) {
    a.displayName = text(body, "displayName");
    for (const auto& good : list(body, "virtualGoods")) {
      if (!good.is_object()) throw Malformed{};
      a.virtualGoods.emplace_back(text(good, "shortCode"), number(good, "count"));
    }
    a.currency1 = number(body, "currency1");
    a.currency2 = number(body, "currency2");
    a.currency3 = number(body, "currency3");
  });
}

void readAnswer(const nlohmann::json& body, VirtualGoodsAnswer& answer) {
  guarded(body, answer, [&](VirtualGoodsAnswer& a) {
    for (const auto& entry : list(body, "goods")) {
      if (!entry.is_object()) throw Malformed{};
      VirtualGood good;
      good.shortCode = text(entry, "shortCode");
      good.disabled = flag(entry, "disabled");
      good.tags = optionalText(entry, "tags");
      good.type = text(entry, "type");
      good.storeProductId = optionalText(entry, "storeProductId");
      good.name = text(entry, "name");
      good.description = text(entry, "description");
      good.currency1Cost = optionalNumber(entry, "currency1Cost");
      good.currency2Cost = optionalNumber(entry, "currency2Cost");
      a.goods.push_back(std::move(good));
    }
  });
}

void readAnswer(const nlohmann::json& body, PurchaseAnswer& answer) {
  guarded(body, answer, [&](PurchaseAnswer& a) {
    for (const auto& item : list(body, "boughtItems")) {
      if (!item.is_object()) throw Malformed{};
      a.boughtItems.push_back({text(item, "shortCode"), number(item, "quantity")});
    }
    a.currencyConsumed = number(body, "currencyConsumed");
    int64_t type = number(body, "currencyType");
    if (type < INT32_MIN || type > INT32_MAX) throw Malformed{};
    a.currencyType = static_cast<int32_t>(type);
  });
}

}  // namespace backend
