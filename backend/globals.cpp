/*
 * Forwards the scene's start, frame, pause, focus and quit to the shared services. The order
 * inside each hook matters: the save comes up before the settings are read from it, and it is
 * flushed before a disconnect. The only state kept here is pausedTime.
 */
#include "backend/globals.h"

#include "backend/net/net_client.h"
#include "backend/net/socket_client.h"
#include "backend/save/player_data.h"
#include "backend/save/save_data.h"
#include "backend/services/services.h"
#include "engine/device.h"
#include "engine/time.h"
#include "framework/debug/screen_logger.h"
#include "framework/localization/localization.h"
#include "framework/tween/ease_curve.h"
#include "framework/tween/tween.h"
#include "ui/corvel_ui.h"

void Globals::init(const FontSwap* fontSwap) {
  NetClient::init();
  SaveData::init();
  CorvelUI::init();
  CorvelTween::Extras& defaults = CorvelTween::tweenDefaults();
  defaults.easeCurve = CorvelTween::EaseCurve::EaseInOut();
  defaults.loop = CorvelTween::Loop::Once;
  // The language must be set up before the scene's texts are translated with it.
  Localization::init();
  Localization::translateCurrentScene(fontSwap);
  ScreenLogger::enabled = false;
  Services::init();
  engine::Time::setTimeScale(1.0f);
  engine::Device::setTargetFrameRate(60);
  // Without loaded player data the quality level stays as it was.
  if (PlayerData::instance && PlayerData::instance->disk) {
    engine::Device::setQualityLevel(PlayerData::instance->disk->settings->qualityLevel);
  }
}

void Globals::update(bool ignoreCorvelUI) {
  SocketClient::update();
  Services::update();
  if (!ignoreCorvelUI) CorvelUI::update();
}

void Globals::pause() {
  SaveData::flush();
  pausedTime = engine::Time::realtimeSinceStartup();
}

void Globals::unpause() {
  const float now = engine::Time::realtimeSinceStartup();
  if (Services::instance) Services::instance->wakeUp(now - pausedTime);
  // Moving the mark keeps a second unpause from counting the same absence again: paused at 100 and
  // back at 160 gives 60, and another unpause at 165 gives 5.
  pausedTime = now;
}

void Globals::destroy() {
  SaveData::flush();
  SocketClient::disconnect();
}
