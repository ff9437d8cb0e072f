// The local backend's events around a match: the pending match awards (answered once, then
// gone) and the new-season flag.
#include "servers/backend/events.h"

namespace backend_server {

void addMatchEvents(EventRegistry& registry) {
  registry.add("GET_MATCH_AWARDS", [](EventContext& context, const nlohmann::json&) {
    EventResult result;
    auto pending = context.account.playerData.find("matchAwards");
    if (pending == context.account.playerData.end()) return result;
    result.scriptData["awards"] = *pending;
    AccountChange change;
    change.playerData = context.account.playerData;
    change.playerData->erase("matchAwards");
    context.store.apply(context.account.id, change);
    return result;
  });
  registry.add("CLEARSEASONFLAG", [](EventContext& context, const nlohmann::json&) {
    AccountChange change;
    change.playerData = context.account.playerData;
    (*change.playerData)["newSeason"] = false;
    context.store.apply(context.account.id, change);
    return EventResult{};
  });
}

}  // namespace backend_server
