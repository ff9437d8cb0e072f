#include "platform/match_token.h"
#include "servers/backend/backend_server.h"
#include "servers/backend/events.h"
#include "servers/backend/player_description.h"

namespace backend_server {

void EventRegistry::add(const std::string& eventKey, EventHandler handler) {
  handlers_[eventKey] = std::move(handler);
}

const EventHandler* EventRegistry::find(const std::string& eventKey) const {
  auto it = handlers_.find(eventKey);
  return it == handlers_.end() ? nullptr : &it->second;
}

void addCoreEvents(EventRegistry& registry) {
  registry.add("GET_TOKEN", [](EventContext& context, const nlohmann::json& attributes) {
    const BackendSettings& settings = context.settings;
    auto type = attributes.find("MATCH_TYPE");
    std::optional<MatchType> matchType;
    if (type != attributes.end() && type->is_string())
      matchType = matchTypeFromName(type->get<std::string>());
    if (!matchType) return EventResult::failure({{"MATCH_TYPE", "INVALID"}});
    if (settings.matchSecret.empty() || settings.matchPort == 0) {
      return EventResult::failure({{"error", "noMatchServer"}});
    }
    // The token carries the player as the account describes them now.
    MatchTokenClaims claims;
    claims.userId = context.account.userId;
    claims.expiryEpochSeconds = context.nowMs / 1000 + settings.matchTokenLifetimeSeconds;
    claims.matchType = *matchType;
    claims.player = describePlayer(context.account, context.store.goods(context.account.id));
    EventResult result;
    result.scriptData = {{"hostname", settings.matchHost},
                         {"port", std::to_string(settings.matchPort)},
                         {"token", signMatchToken(claims, settings.matchSecret)}};
    return result;
  });
  registry.add("CLOCK_SYNC", [](EventContext& context, const nlohmann::json&) {
    EventResult result;
    result.scriptData = {{"time", context.nowMs}};
    return result;
  });
}

}  // namespace backend_server
