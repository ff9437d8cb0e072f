// Services around a match and around the app's life: the match-server token, the awards of the
// finished match, the clock shared with the server, the refresh of all player state, the
// wake-up check after a pause and the new-season flag.
#include <cstdio>

#include "backend/save/player_data.h"
#include "backend/services/answer_reader.h"
#include "backend/services/init_params.h"
#include "backend/services/services.h"
#include "engine/log.h"
#include "engine/scene/scene.h"
#include "framework/audio/corvel_audio.h"
#include "room/callback_util.h"

// Asks for the address and token of a match server. The answer is checked as a whole before
// anything is stored, so a malformed one leaves the earlier host and port in place and the token
// empty.
void Services::getToken(const std::string& matchType) {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::GetToken);
  // Dropped before asking, so a token from an earlier match cannot be taken for the new one while
  // the request runs or after it fails.
  token.reset();
  backend::ScriptData attributes;
  attributes.set("MATCH_TYPE", matchType).set("ENV", "live_" + serverInstance);
  sendEvent("GET_TOKEN", attributes, [asking](const backend::Answer& answer) {
    if (!instance) return;
    Services& services = *instance;
    if (answer.hasErrors()) {
      AnswerReader::logLine("Failed getting auth token: " + answer.errorsJson(), true);
      services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
      handlePotentialErrors(*answer.errors, asking);
      return;
    }
    AnswerReader reader("Match token");
    const std::string host = reader.need(answer.scriptData.getString("hostname"), "hostname");
    const std::string port = reader.need(answer.scriptData.getString("port"), "port");
    std::string received = reader.need(answer.scriptData.getString("token"), "token");
    std::optional<int32_t> number = AnswerReader::numberAfter(port, 0);
    // The port is stored as text, but it must read as a number from 1 to 65535; "70000" marks the
    // answer as malformed just as a missing field does.
    if (!number || *number < 1 || *number > 65535) reader.fail("port");
    if (reader.report()) {
      services.finishRequest(asking, RequestResult::Failed, backend::malformedErrors().dump());
      return;
    }
    services.matchmakingHost = host;
    services.matchmakingPort = port;
    services.token = std::move(received);
    services.finishRequest(asking, RequestResult::Succeded);
  });
}

void Services::getMatchAwards() {
  // While another request is pending nothing is asked and the old awards stay; the caller has to
  // try again later.
  if (request) return;
  std::shared_ptr<Request> asking = beginRequest(RequestJob::GetMatchAwards);
  matchAwards.reset();
  sendEvent("GET_MATCH_AWARDS", {}, [asking](const backend::Answer& answer) {
    if (!instance) return;
    Services& services = *instance;
    if (answer.hasErrors()) {
      AnswerReader::logLine(answer.errorsJson(), true);
      services.finishRequest(asking, RequestResult::Failed, answer.errorsJson());
      handlePotentialErrors(*answer.errors, asking);
      return;
    }
    // Lowered on any answer without errors, whether it carries awards or not.
    if (PlayerData::instance) PlayerData::instance->hasUnretrievedMatchAwards = false;
    if (std::optional<backend::ScriptData> awards = answer.scriptData.getObject("awards")) {
      // A broken awards object counts as none: a failure would have the menu ask again every frame.
      AnswerReader reader("Match awards");
      MatchAwards read;
      read.won = reader.need(awards->getBoolean("won"), "won");
      read.lootbox = reader.need(awards->getNumber("lootbox"), "lootbox");
      read.winKeys = reader.need(awards->getNumber("winKeys"), "winKeys");
      read.dailyKeys = reader.need(awards->getNumber("dailyKeys"), "dailyKeys");
      read.keysToGold = reader.need(awards->getNumber("keysToGold"), "keysToGold");
      read.keysGold = reader.need(awards->getNumber("keysGold"), "keysGold");
      std::optional<backend::ScriptData> firstWin = awards->getObject("firstWinOfTheDay");
      std::optional<ItemRewards> firstWinRewards;
      // The first-win rewards are optional, but once the object is there its contents are read
      // with the same reader, so a fault in them discards the whole awards object.
      if (firstWin) firstWinRewards = readItemRewards(*firstWin, reader);
      if (!reader.report()) {
        // The items are credited before the move below empties firstWinRewards, and only when
        // every field was readable, so a broken answer credits nothing.
        if (firstWinRewards && PlayerData::instance) creditItemRewards(*firstWinRewards);
        read.firstWinOfTheDay = std::move(firstWinRewards);
        services.matchAwards = std::move(read);
      }
      services.syncPlayerWithServer(nullptr);
    }
    services.finishRequest(asking, RequestResult::Succeded);
  });
}

// Turns the server's time into serverTimeDelta, the device's clock minus the server's. With the
// device at 12:00:05 and the server at 12:00:00 the delta is +5 s, so server time is the device's
// time minus the delta.
bool Services::applyClockAnswer(const backend::Answer& answer) {
  AnswerReader reader("Clock sync");
  const int64_t time = reader.need(answer.scriptData.getLong("time"), "time");
  const std::optional<int64_t> serverTicks = AnswerReader::ticksOf(time);
  if (!serverTicks) reader.fail("time");
  // Has to come before serverTicks is dereferenced: an empty one was marked as a failure just
  // above, and the old delta then stays.
  if (reader.report()) return false;
  serverTimeDelta = engine::Time::utcNowTicks() - *serverTicks;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(serverTimeDelta) / engine::Time::kTicksPerSecond);
  engine::log(std::string("Server delta time: ") + seconds + "s");
  return true;
}

// The callback hears false both for a backend error and for an unreadable time. It may be empty,
// as it is tested before each call.
void Services::clockSync(std::function<void(bool)> callback) {
  sendEvent("CLOCK_SYNC", {}, [callback](const backend::Answer& answer) {
    if (answer.hasErrors()) {
      AnswerReader::logLine(answer.errorsJson(), true);
      if (callback) callback(false);
      return;
    }
    const bool applied = applyClockAnswer(answer);
    if (callback) callback(applied);
  });
}

void Services::refresh() {
  std::shared_ptr<Request> asking = beginRequest(RequestJob::Refresh);
  // The count must match the three calls below, as each takes one of the callbacks done[0] to
  // done[2]. The job made above is finished from here, not by the single steps.
  std::vector<std::function<void(bool)>> done = CallbackUtil::WaitForAll(3, [asking](bool ok) {
    if (instance) instance->finishRequest(asking, ok ? RequestResult::Succeded : RequestResult::Failed);
  });
  clockSync(done[0]);
  syncPlayerWithServer(done[1]);
  pullItems(done[2]);
}

void Services::wakeUp(float timeSincePause) {
  if (timeSincePause < WAKE_UP_TIME) return;
  // A pending request or a timeout already reported is left alone; neither a sync nor a reload is
  // started on top of it.
  if (request || timedOut) return;
  // Without a connection or a login the three syncs could not succeed, so the start scene is
  // loaded at once.
  if (!available || !isAuthenticated()) {
    wakeUpReload();
    return;
  }
  // The same three steps as in refresh, but without a request job: success passes unnoticed, and a
  // failure leads to the reload.
  std::vector<std::function<void(bool)>> done = CallbackUtil::WaitForAll(3, [](bool ok) {
    if (!ok && instance) instance->wakeUpReload();
  });
  clockSync(done[0]);
  syncPlayerWithServer(done[1]);
  pullItems(done[2]);
}

// Starts the app over from the Init scene. Start parameters, waiting actions, login state and
// sound are cleared before the scene loads, so that nothing of the old run carries into the new
// one.
void Services::wakeUpReload() {
  engine::log("Services.wakeup.reload");
  InitParams::current() = InitParams{};
  // Actions still waiting belong to the run that is ending; kept, they could run during the next
  // start.
  onAvailableActions.clear();
  onFullyInitializedActions.clear();
  if (backend::Client* library = client()) library->resetLoginState();
  CorvelAudio::stopAll();
  engine::SceneManager::loadScene("Init");
}

void Services::clearNewSeasonFlag() {
  sendEvent("CLEARSEASONFLAG", {}, [](const backend::Answer& answer) {
    if (!instance) return;
    if (answer.hasErrors()) {
      handlePotentialErrors(*answer.errors, nullptr);
      return;
    }
    // The local flag falls only once the backend has accepted the change, so after an error it
    // stays set and the call can be repeated.
    if (PlayerData::instance) PlayerData::instance->newSeason = false;
    instance->syncPlayerWithServer(nullptr);
  });
}
