// The room's sounds in the frame: footsteps of the player's camera and of the opponent's avatar,
// the mixer's channel fades and music filters, and the Egyptian temple's sand bursts.
#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/time.h"
#include "match/room.h"
#include "room/room_shared.h"

namespace {

// Distance in world units between two footsteps, measured along the walked path frame by frame and
// not as the straight line from the last step.
constexpr float kStepDistance = 1.24f;
constexpr float kMovementWindow = 0.5f;
constexpr float kMinStepInterval = 0.17f;

bool themeIn(const std::string& name, std::initializer_list<std::string_view> themes) {
  return std::find(themes.begin(), themes.end(), name) != themes.end();
}

}  // namespace

bool Room::updateWalkSfx(WalkSfx& sfx, const engine::Transform& transform) const {
  const float now = engine::Time::time();
  const engine::Vector3 at = transform.position();
  sfx.distanceTraveled += engine::Vector3::distance(sfx.lastPos, at);
  sfx.lastPos = at;
  if (now - sfx.lastMovementTime > kMovementWindow && sfx.distanceTraveled < kStepDistance) {
    sfx.distanceTraveled = 0.0f;
    sfx.lastMovementTime = now;
  }
  // Distance gathered within the minimum interval is kept, and the step sounds once the interval
  // is over. The reset drops any surplus, so one large jump gives a single step.
  if (sfx.distanceTraveled > kStepDistance && now - sfx.lastStepTime > kMinStepInterval) {
    sfx.distanceTraveled = 0.0f;
    sfx.firstStep = !sfx.firstStep;
    sfx.lastStepTime = now;
    return true;
  }
  return false;
}

// The pair holds the clips of the two alternating steps. The pointers lead into the shared audio
// library, so callers check that it exists before they call this.
std::pair<const std::vector<CorvelAudioClipRef>*, const std::vector<CorvelAudioClipRef>*> Room::getRoomFootsteps()
    const {
  const RoomAudioLib& lib = *shared->audioLib;
  const std::string name = getRoomName();
  if (themeIn(name, {RoomThemes::DETECTIVE_OFFICE, RoomThemes::SPACESHIP, RoomThemes::KITCHEN, RoomThemes::HOSPITAL})) {
    return {&lib.footstepCarpetFirst, &lib.footstepCarpetSecond};
  }
  if (themeIn(name, {RoomThemes::EGYPTIAN_TEMPLE, RoomThemes::CASTLE, RoomThemes::GARAGE})) {
    return {&lib.footstepSandFirst, &lib.footstepSandSecond};
  }
  return {&lib.footstepWoodFirst, &lib.footstepWoodSecond};
}

void Room::updateOwnFootsteps() {
  // The walk state is updated before the library test, so the position and distance stay current
  // even when there is nothing to play.
  if (!updateWalkSfx(*walkSfx, *player.camera->transform()) || !shared->audioLib) return;
  const auto [first, second] = getRoomFootsteps();
  CorvelAudio::playRandom2D(walkSfx->firstStep ? *first : *second, 0.0f);
}

void Room::updateEnemyFootsteps() {
  EnemyPlayer& enemy = *enemyPlayer;
  // Without an avatar the walk state is left alone, since its transform is read here.
  if (!enemy.go || !updateWalkSfx(enemy.walkSfx, *enemy.go->transform()) || !shared->audioLib) return;
  const auto [first, second] = getRoomFootsteps();
  const std::vector<CorvelAudioClipRef>& set = enemy.walkSfx.firstStep ? *first : *second;
  if (set.empty() || !enemy.footstepsSource) return;
  const int index = engine::Random::range(0, static_cast<int>(set.size()));
  CorvelAudio::play3D(enemy.footstepsSource.get(), set[static_cast<std::size_t>(index)]);
}

void Room::fadeAudio(const std::string& channel, bool optionEnabled, float speed) {
  const std::shared_ptr<engine::AudioMixer>& mixer = shared->audioChannels.master;
  float volume = 0.0f;
  if (!mixer || !mixer->getFloat(channel, volume)) {
    // Reported once: the mixer of the scene lacks the channel for the whole match.
    if (std::find(reportedMixerParams.begin(), reportedMixerParams.end(), channel) == reportedMixerParams.end()) {
      reportedMixerParams.push_back(channel);
      engine::logError("fadeAudio: the mixer has no parameter " + channel);
    }
    return;
  }
  const float target = optionEnabled ? 0.0f : -80.0f;
  // The speed is in mixer units per second: at speed 40 and a frame of 0.1 s, a channel being
  // switched off goes from 0 to -4.
  mixer->setFloat(channel, engine::Mathf::moveTowards(volume, target, speed * engine::Time::deltaTime()));
}

void Room::updateMusicFilters() {
  const float dt = engine::Time::deltaTime();
  const AudioChannels& channels = shared->audioChannels;
  // The tween is taken by reference so that the reset clears the room's own member. Its final
  // value is written before that, and it runs out even without a mixer.
  auto step = [&](std::shared_ptr<CorvelTween::TweenFloat>& tween, const std::string& parameter) {
    if (!tween) return;
    bool ended = false;
    const float value = CorvelTween::eval(*tween, ended, dt);
    if (masterMixer) masterMixer->setFloat(parameter, value);
    if (ended) tween.reset();
  };
  step(lowpassFreqTween, channels.soundtrackLowpassId);
  step(highpassFreqTween, channels.soundtrackHighpassId);
}

void Room::updateSandBursts() {
  EgyptianTemple& temple = *egyptianTemple;
  const float now = engine::Time::time();
  if (now - temple.lastSandTimestamp <= temple.nextSandInterval) return;
  // The timer restarts before the emitters are counted, so a temple without any looks again only
  // after the next interval.
  temple.lastSandTimestamp = now;
  temple.nextSandInterval = engine::Random::range(5.0f, 10.0f);
  const int count = temple.refs ? static_cast<int>(temple.refs->sandParticles.size()) : 0;
  if (count == 0) return;
  // With one emitter there is nothing else to pick: it bursts every time.
  int index = 0;
  if (count > 1) {
    do {
      index = engine::Random::range(0, count);
    } while (index == temple.lastSandIndex);
  }
  if (engine::ParticleSystem* sand = temple.refs->sandParticles[static_cast<std::size_t>(index)].get()) sand->play();
  // Remembered even when the chosen emitter is null, in which case this interval passes without a
  // burst.
  temple.lastSandIndex = index;
}
