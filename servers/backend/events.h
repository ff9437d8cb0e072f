#pragma once
// Custom events of the local backend: a handler per event key, given the signed-in account and
// the event's attributes, answers with script data or with an errors object.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "servers/backend/backend_store.h"

namespace backend_server {

struct BackendSettings;

struct EventContext {
  BackendStore& store;
  const BackendSettings& settings;
  const Account& account;
  int64_t nowMs;
};

struct EventResult {
  std::optional<nlohmann::json> errors;
  nlohmann::json scriptData = nlohmann::json::object();

  static EventResult failure(nlohmann::json errors) { return {std::move(errors), {}}; }
};

using EventHandler = std::function<EventResult(EventContext&, const nlohmann::json& attributes)>;

class EventRegistry {
 public:
  void add(const std::string& eventKey, EventHandler handler);
  const EventHandler* find(const std::string& eventKey) const;

 private:
  std::map<std::string, EventHandler> handlers_;
};

// "GET_TOKEN" (the match server's address and a signed match token) and "CLOCK_SYNC" (the
// server's time in epoch milliseconds).
void addCoreEvents(EventRegistry& registry);
// "GET_MATCH_AWARDS" (the pending awards, answered once) and "CLEARSEASONFLAG".
void addMatchEvents(EventRegistry& registry);

}  // namespace backend_server
