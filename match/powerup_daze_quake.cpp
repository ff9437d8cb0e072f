// The two tasks that disturb the view: Daze blurs it (the camera's slow and contrary moves read the
// condition themselves), and Earthquake shakes the camera, wobbles the standing furniture and then
// swaps room segments of the same footprint between their places.
#include <algorithm>

#include "engine/log.h"
#include "engine/math/noise.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/corvel_tween.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/room_shared.h"
#include "room/srand.h"
#include "ui/screens/gameplay_ui.h"

namespace {

constexpr float kQuakeShakeDuration = 2.0f;
constexpr float kQuakeShakeSpeed = 20.0f;
constexpr float kQuakeShakeMagnitude = 0.1f;
constexpr float kQuakeWobble = 0.15f;
constexpr float kSmokeLife = 2.0f;

RandomRange globalRange() {
  return [](int min, int max) { return engine::Random::range(min, max); };
}

bool isDoorSeg(const Room& room, const Segment* seg) { return seg && (seg->isDoor || seg == room.doorSeg.get()); }

}  // namespace

void Room::startDaze() {
  if (!twPlayer) return;
  auto fadeIn = CorvelTween::tweenFloat(*twPlayer, 0.0f, 1.0f, 1.0f);
  fadeIn->onEval = [this](const float& value) {
    if (cameraBlur) cameraBlur->set(true, value);
  };
}

void Room::stepDaze(const std::shared_ptr<Condition>& daze) {
  daze->fireTimer -= engine::Time::deltaTime();
  if (daze->fireTimer > 0.0f) return;
  // The blur fades out during the second after the end.
  if (twPlayer) {
    auto fadeOut = CorvelTween::tweenFloat(*twPlayer, 1.0f, 0.0f, 1.0f);
    fadeOut->onEval = [this](const float& value) {
      if (cameraBlur) cameraBlur->set(true, value);
    };
    fadeOut->onEnd = [this] {
      if (cameraBlur) cameraBlur->set(false, 1.0f);
    };
  }
  removeCondition(daze);
}

void Room::startEarthquake(const std::shared_ptr<Condition>&) {
  setShown(GameplayUI::SafeArea_Powerups_Earthquake, true);
  if (isCamZoomed()) {
    // The shake starts when the camera has come out (the camera's move-finished step).
    zoomOutEntirely();
  } else {
    powerupEarthquakeStart();
  }
}

void Room::powerupEarthquakeStart() {
  // 1. A running shake refuses the start. One that is not this earthquake's own would leave the
  // scene blocked for good, so the start is tried again once that shake and any move are over.
  if (screenshake) {
    engine::logException("powerupEarthquakeStart repeat");
    if (earthquakeShaking.expired()) earthquakeStartWaiting = true;
    return;
  }
  earthquakeStartWaiting = false;
  for (const std::shared_ptr<Condition>& condition : player.conditions) {
    if (condition && condition->id == ConditionIds::Earthquake) {
      earthquakeShaking = condition;
      break;
    }
  }
  // 2.-3.
  startScreenshake(kQuakeShakeDuration, kQuakeShakeSpeed, kQuakeShakeMagnitude, true);
  shakeRoomSegments();
  // 4. The finish comes 2 s after the start: a second on the room's player, then a second chained.
  if (twPlayer) {
    auto first = CorvelTween::tweenFloat(*twPlayer, 0.0f, 1.0f, 1.0f);
    auto second = CorvelTween::tweenFloat(0.0f, 1.0f, 1.0f);
    second->onEnd = [this] { finishEarthquake(); };
    first->chains.push_back(second);
  }
  // 5.
  if (shared && shared->audioLib) CorvelAudio::play2D(shared->audioLib->powerupEarthquakeStart, 0.0f);
}

void Room::shakeRoomSegments() {
  if (!twPlayer) return;
  CorvelTween::Extras pingPong;
  pingPong.loop = CorvelTween::Loop::PingPongOnce;
  for (const engine::Ref<Segment>& seg : segList) {
    if (!seg || !isRoomSeg(*seg) || seg->isDoor || seg->hang || isSegSteady(*seg)) continue;
    engine::Ref<engine::Transform> at = seg->transform();
    const engine::Vector3 p = at->position();
    auto wobble = CorvelTween::tweenFloat(*twPlayer, 0.0f, 1.0f, kQuakeShakeDuration, pingPong);
    wobble->onEval = [at, p](const float& v) {
      if (at) at->setPosition(engine::Vector3(p.x, p.y + Noise::improved2D(p.x, 5.0f * v) * kQuakeWobble, p.z));
    };
    wobble->onEnd = [at, p] {
      if (at) at->setPosition(p);
    };
  }
}

bool Room::isSegSteady(const Segment& seg) {
  if (seg.steady) return true;
  return std::any_of(seg.slots.begin(), seg.slots.end(), [](const engine::Ref<SegSlot>& slot) {
    return slot && slot->assignedSeg && isSegSteady(*slot->assignedSeg);
  });
}

void Room::finishEarthquake() {
  shuffleRoomSegs();
  // The earthquake that shook ends; a later one (held meanwhile) waits for its own start.
  std::shared_ptr<Condition> shaken = earthquakeShaking.lock();
  earthquakeShaking.reset();
  if (!shaken) {
    for (const std::shared_ptr<Condition>& condition : player.conditions) {
      if (condition && condition->id == ConditionIds::Earthquake) {
        shaken = condition;
        break;
      }
    }
  }
  if (shaken) removeCondition(shaken);
  unblockInput(BLOCK_SCENE, "Powerup");
  // Nothing else hides the image.
  setShown(GameplayUI::SafeArea_Powerups_Earthquake, false);
}

void Room::shuffleRoomSegs() {
  // 1.
  std::vector<RoomSegEntry> copy = roomSegList;
  GenUtils::shuffle(globalRange(), copy);
  roomSegList.clear();
  const RoomAudioLib* audioLib = shared ? shared->audioLib.get() : nullptr;
  engine::GameObject* smoke = shared ? shared->earthquakeSmokePrefab.get() : nullptr;
  auto moveInto = [](Segment& seg, const RoomSlot& slot) {
    engine::Transform* parent = slot.segParent ? slot.segParent->transform() : slot.transform();
    seg.transform()->setParent(parent, false);
    seg.transform()->setLocalPosition(slot.segLocalPos);
  };
  auto puff = [smoke](const Segment& seg) {
    if (!smoke) return;
    engine::GameObject* copyOf = engine::instantiate(smoke);
    copyOf->transform()->setPosition(seg.transform()->position() + engine::Vector3(0.0f, 0.25f, 1.5f));
    copyOf->setActive(true);
    engine::destroy(copyOf, kSmokeLife);
  };
  // 2.
  while (!copy.empty()) {
    const RoomSegEntry a = copy.back();
    copy.pop_back();
    Segment* s = a.seg.get();
    if (!s || !a.roomSlot || isDoorSeg(*this, s)) {
      roomSegList.push_back(a);
      continue;
    }
    std::size_t found = copy.size();
    for (std::size_t j = copy.size(); j-- > 0;) {
      const Segment* t = copy[j].seg.get();
      if (t && copy[j].roomSlot && !isDoorSeg(*this, t) && t->width == s->width && t->height == s->height &&
          t->hang == s->hang) {
        found = j;
        break;
      }
    }
    if (found == copy.size()) {
      roomSegList.push_back(a);
      continue;
    }
    const RoomSegEntry b = copy[found];
    Segment* t = b.seg.get();
    moveInto(*s, *b.roomSlot);
    roomSegList.push_back({b.roomSlot, a.seg});
    moveInto(*t, *a.roomSlot);
    roomSegList.push_back({a.roomSlot, b.seg});
    puff(*s);
    puff(*t);
    if (audioLib && !audioLib->poof.empty()) CorvelAudio::play2D(audioLib->poof.front(), 0.0f);
    copy.erase(copy.begin() + static_cast<long>(found));
  }
}

std::vector<engine::Ref<Segment>> Room::getRandomDistributedSegments(int count) {
  std::vector<engine::Ref<Segment>> picked;
  if (count <= 0) return picked;
  picked.reserve(static_cast<std::size_t>(count));
  std::vector<RoomSegEntry> copy = roomSegList;
  GenUtils::shuffle(globalRange(), copy);
  for (std::size_t i = 0; i < copy.size() && static_cast<int>(i) < count; ++i) {
    Segment* seg = copy[i].seg.get();
    // Down through a slot chosen at random until a segment without slots.
    while (seg && !seg->slots.empty()) {
      const int index = engine::Random::range(0, static_cast<int>(seg->slots.size()));
      const SegSlot* slot = seg->slots[static_cast<std::size_t>(index)].get();
      if (!slot || !slot->assignedSeg) break;
      seg = slot->assignedSeg.get();
    }
    if (seg) picked.emplace_back(seg);
  }
  return picked;
}
