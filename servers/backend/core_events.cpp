#include "platform/match_token.h"
#include "servers/backend/backend_server.h"
#include "servers/backend/events.h"

namespace backend_server {

void EventRegistry::add(const std::string& eventKey, EventHandler handler) {
  handlers_[eventKey] = std::move(handler);
}

const EventHandler* EventRegistry::find(const std::string& eventKey) const {
  auto it = handlers_.find(eventKey);
  return it == handlers_.end() ? nullptr : &it->second;
}

void addCoreEvents(EventRegistry& registry) {
  registry.add("GET_TOKEN", [](EventContext& context, const nlohmann::json&) {
    const BackendSettings& settings = context.settings;
    if (settings.matchSecret.empty() || settings.matchPort == 0) {
      return EventResult::failure({{"error", "noMatchServer"}});
    }
    int64_t expiry = context.nowMs / 1000 + settings.matchTokenLifetimeSeconds;
    EventResult result;
    result.scriptData = {{"hostname", settings.matchHost},
                         {"port", std::to_string(settings.matchPort)},
                         {"token", signMatchToken(context.account.userId, expiry,
                                                  settings.matchSecret)}};
    return result;
  });
  registry.add("CLOCK_SYNC", [](EventContext& context, const nlohmann::json&) {
    EventResult result;
    result.scriptData = {{"time", context.nowMs}};
    return result;
  });
}

}  // namespace backend_server
