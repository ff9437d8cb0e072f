// The three tasks that cover the screen: Freeze's ice broken by taps, Dream's circle tapped when
// the shrinking ring matches it, and Squid's ink rubbed away splat by splat.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object/game_object.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/corvel_tween.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/room_shared.h"
#include "ui/screens/gameplay_ui.h"

namespace {

// Runs the tap and rub tasks on conditions held in player.conditions, with progress kept in
// currentCount and measured against reqCount. The start methods set up the HUD or the overlay, the
// step methods advance the picture, and the tap and touch handlers look their condition up by id
// and do nothing when it is not held. A Freeze tap only counts, and stepFreeze ends the condition
// later; Dream and Squid end theirs inside the handler that takes the last hit. setNewDreamCircle
// has to run before stepDream or dreamCircleClick, since it makes the tweens and the hit window
// both read.
const engine::Color kDreamRed(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color kDreamGreen(0.0f, 1.0f, 0.0f, 1.0f);
// A splat counts as wiped once its ink opacity is down to this value, so it goes while still
// faintly visible.
constexpr float kSquidCountedAt = 0.35f;
// Distance from the camera, in world units, of the viewport points that bound the ink area.
constexpr float kSquidDepth = 0.2f;

// Gives a bare pointer, for callers that do not end the condition; null when the id is not held.
Condition* heldTask(Player& player, const PID& id) {
  for (const std::shared_ptr<Condition>& condition : player.conditions) {
    if (condition && condition->id == id) return condition.get();
  }
  return nullptr;
}

// The same search with shared ownership, for callers that go on to removeCondition: the condition
// stays alive until they return, even when the player's list lets go of it.
std::shared_ptr<Condition> heldTaskRef(Player& player, const PID& id) {
  for (const std::shared_ptr<Condition>& condition : player.conditions) {
    if (condition && condition->id == id) return condition;
  }
  return nullptr;
}

engine::Image* iceImage() {
  return GameplayUI::Powerups_Freeze ? GameplayUI::Powerups_Freeze->gameObject()->getComponent<engine::Image>()
                                     : nullptr;
}

engine::Image* circleImage() {
  return GameplayUI::Powerups_Dream_CircleClick
             ? GameplayUI::Powerups_Dream_CircleClick->gameObject()->getComponent<engine::Image>()
             : nullptr;
}

// The ring's size as shown lies within the hit window, bounds included.
bool dreamCirclesFits(const engine::Vector2& ring, const engine::Vector2& min, const engine::Vector2& max) {
  return ring.x >= min.x && ring.y >= min.y && ring.x <= max.x && ring.y <= max.y;
}

void showHitCount(const Condition& dream) {
  if (GameplayUI::Powerups_Dream_HitCount) {
    GameplayUI::Powerups_Dream_HitCount->text =
        std::to_string(dream.currentCount) + " / " + std::to_string(dream.reqCount);
  }
}

// The clip is named by member pointer so that it is read only after the room's shared data and
// audio library are known to exist; without them nothing plays.
void playClip(const Room& room, RoomAudioLib::Clip RoomAudioLib::*clip) {
  if (room.shared && room.shared->audioLib) CorvelAudio::play2D(room.shared->audioLib.get()->*clip, 0.0f);
}

// A splat's ink level is its material's opacity; a splat drawn without a material gets its own.
engine::Material* inkMaterial(engine::GameObject& splat) {
  auto* renderer = splat.getComponent<engine::Renderer>();
  if (!renderer) return nullptr;
  if (!renderer->material()) renderer->setMaterial(std::make_shared<engine::Material>());
  return renderer->material().get();
}

// A marker: a copy of the template in the dream panel at the circle, its fade and what moves it.
std::shared_ptr<DreamNotification> makeMarker(const engine::Ref<engine::Image>& templ, float fade) {
  if (!templ || !GameplayUI::Powerups_Dream || !GameplayUI::Powerups_Dream_CircleClick) return nullptr;
  engine::GameObject* copy =
      engine::instantiate(templ->gameObject(), GameplayUI::Powerups_Dream->transform(), false);
  copy->setActive(true);
  copy->transform()->setPosition(GameplayUI::Powerups_Dream_CircleClick->transform()->position());
  auto marker = std::make_shared<DreamNotification>();
  marker->image = copy->getComponent<engine::Image>();
  const engine::Color from = marker->image ? marker->image->color : engine::Color::white;
  engine::Color to = from;
  to.a = 0.0f;
  marker->colorTween = CorvelTween::tweenCol(from, to, fade);
  return marker;
}

}  // namespace

// Puts the first ice sprite and the opacity back, because an earlier Freeze leaves the picture at
// whichever stage it reached.
void Room::startFreeze(Condition&) {
  if (engine::Image* ice = iceImage()) {
    if (!shared->freezePowerupSprites.empty()) {
      ice->sprite = shared->freezePowerupSprites.front();
    } else {
      engine::logError("Freeze: the room has no ice sprites; the ice keeps its picture");
    }
    ice->color = engine::Color(1.0f, 1.0f, 1.0f, 0.85f);
  }
  setShown(GameplayUI::Powerups_Freeze, true);
}

// Ends the condition once enough taps are in, else picks the ice stage from the share of taps
// done. The finish check comes first, so the division below is reached only while taps are still
// needed.
void Room::stepFreeze(const std::shared_ptr<Condition>& freeze) {
  // 1.
  if (freeze->currentCount >= freeze->reqCount) {
    removeCondition(freeze);
    return;
  }
  // 2. Without sprites the set-up has said so, and there is no stage to divide into.
  const auto& sprites = shared->freezePowerupSprites;
  engine::Image* ice = iceImage();
  if (sprites.empty() || !ice) return;
  const int n = static_cast<int>(sprites.size());
  // Taps per ice stage, kept fractional so that counts that do not divide evenly still spread over
  // the sprites. With 20 taps and 4 sprites it is 5: count 7 gives 1.4 and index 1, count 19 gives
  // 3.8 and index 3.
  const float perSprite = static_cast<float>(freeze->reqCount) / static_cast<float>(n);
  const int index = std::min(static_cast<int>(std::floor(static_cast<float>(freeze->currentCount) / perSprite)), n - 1);
  ice->sprite = sprites[static_cast<std::size_t>(std::max(index, 0))];
}

// Only counts the tap and picks the sound; the new ice stage, or the end of the task, follows at
// the next stepFreeze.
void Room::freezeIceClick() {
  Condition* freeze = heldTask(player, ConditionIds::Freeze);
  if (!freeze) return;
  ++freeze->currentCount;
  if (shared->audioLib) buttonSounds = shared->audioLib->powerupFreezeIceBreak;
}

void Room::startDream(Condition& dream) {
  setNewDreamCircle(dream);
  showHitCount(dream);
  setShown(GameplayUI::Powerups_Dream, true);
}

// Draws a new circle and restarts the ring, leaving currentCount alone, so it serves the start, a
// hit and a miss alike. Positions stay 10% from the canvas sides and 15% from its top and bottom.
void Room::setNewDreamCircle(Condition& dream) {
  // 1.-4.
  const engine::Vector2 r = getCanvasRefResolution();
  const float x = engine::Random::range(0.1f * r.x, 0.9f * r.x);
  const float y = engine::Random::range(0.15f * r.y, 0.85f * r.y);
  dream.circlesPos = engine::Vector2(x, y);
  const float d = static_cast<float>(engine::Random::range(100, 300));
  dream.reqCircleSize = engine::Vector2(d, d);
  // The hit window around the circle's diameter. For d = 200 and a tolerance of 0.15 it runs from
  // 170 to 230, while the ring shrinks from 400 to 40 and so passes through it once.
  const float low = (1.0f - dream.offsetTolerance) * d;
  const float high = (1.0f + dream.offsetTolerance) * d;
  dream.reqCircleSizeMinOffset = engine::Vector2(low, low);
  dream.reqCircleSizeMaxOffset = engine::Vector2(high, high);
  // 5.
  if (GameplayUI::Powerups_Dream_CircleClick) {
    auto* circle = dynamic_cast<engine::RectTransform*>(GameplayUI::Powerups_Dream_CircleClick->transform());
    if (circle) {
      circle->setAnchoredPosition(dream.circlesPos);
      circle->setSizeDelta(dream.reqCircleSize);
    }
  }
  // 6.-8.
  dream.shrinkingCircleSize = dream.reqCircleSize * 1.5f;
  dream.shrinkingCircleTween = CorvelTween::tweenVec2(dream.reqCircleSize * 2.0f, dream.reqCircleSize * 0.2f, 1.5f);
  // The colour runs on its own clock, shorter than the ring's 1.5 s: a tolerance of 0.15 gives
  // 1.15 * 0.75 = 0.8625 s from red to green.
  dream.dreamCircleColor = CorvelTween::tweenCol(kDreamRed, kDreamGreen, (dream.offsetTolerance + 1.0f) * 0.75f);
  // 9.-10.
  if (GameplayUI::Powerups_Dream_CircleClick_CircleShrinking) {
    GameplayUI::Powerups_Dream_CircleClick_CircleShrinking->color = kDreamRed;
  }
  if (engine::Image* image = circleImage()) image->color = kDreamRed;
  playClip(*this, &RoomAudioLib::powerupDreamContact);
}

// Advances the ring and its colour, replaces a ring that ran out, then ages the markers. A missed
// ring costs no hits already made.
void Room::stepDream(Condition& dream) {
  const float dt = engine::Time::deltaTime();
  // 1.
  bool ringEnded = false;
  bool colourEnded = false;
  if (dream.shrinkingCircleTween) {
    dream.shrinkingCircleSize = CorvelTween::eval(*dream.shrinkingCircleTween, ringEnded, dt);
  }
  engine::Color colour = kDreamRed;
  if (dream.dreamCircleColor) colour = CorvelTween::eval(*dream.dreamCircleColor, colourEnded, dt);
  if (ringEnded) {
    // 2. The ring shrank past the circle untouched.
    addDreamFailNotification(dream);
    setNewDreamCircle(dream);
    playClip(*this, &RoomAudioLib::powerupDreamMiss);
  } else {
    // 3.
    engine::Image* ring = GameplayUI::Powerups_Dream_CircleClick_CircleShrinking.get();
    if (ring) ring->rectTransform()->setSizeDelta(dream.shrinkingCircleSize);
    // Green is the cue to tap; once the colour tween reports its end, ring and circle drop back to
    // red while the ring goes on shrinking.
    const engine::Color shown = colourEnded ? kDreamRed : colour;
    if (ring) ring->color = shown;
    if (engine::Image* image = circleImage()) image->color = shown;
  }
  // 4. The markers, last to first.
  for (std::size_t i = dream.dreamNotifications.size(); i-- > 0;) {
    DreamNotification& marker = *dream.dreamNotifications[i];
    if (marker.rotTween) CorvelTween::eval(*marker.rotTween, dt);
    if (marker.scaleTween) CorvelTween::eval(*marker.scaleTween, dt);
    // The fade alone decides how long a marker lives, since the wobble repeats without end. A
    // marker without a fade counts as faded and goes at once.
    bool faded = true;
    if (marker.colorTween) {
      const engine::Color c = CorvelTween::eval(*marker.colorTween, faded, dt);
      if (marker.image) marker.image->color = c;
    }
    if (faded) {
      if (marker.image) engine::destroy(marker.image->gameObject());
      dream.dreamNotifications.erase(dream.dreamNotifications.begin() + static_cast<long>(i));
    }
  }
}

// Judges the tap, then either ends the task or puts up the next circle. A tap outside the window
// leaves the count as it is but still costs the player this circle.
void Room::dreamCircleClick() {
  const std::shared_ptr<Condition> dream = heldTaskRef(player, ConditionIds::Dream);
  if (!dream) return;
  // 1.-3.
  engine::Image* ring = GameplayUI::Powerups_Dream_CircleClick_CircleShrinking.get();
  // The ring's drawn size is judged, so the tap is held against what the last stepDream put on
  // screen; the stored size serves only when the HUD has no ring.
  const engine::Vector2 shown = ring ? ring->rectTransform()->sizeDelta() : dream->shrinkingCircleSize;
  const bool fits = dreamCirclesFits(shown, dream->reqCircleSizeMinOffset, dream->reqCircleSizeMaxOffset);
  if (fits) ++dream->currentCount;
  showHitCount(*dream);
  // 4.
  if (dream->currentCount == dream->reqCount) {
    clearDreamNotifications(*dream);
    removeCondition(dream);
    return;
  }
  // 5.
  if (fits) {
    addDreamCorrectNotification(*dream);
    if (shared->audioLib) buttonSounds = {shared->audioLib->powerupDreamHit};
  } else {
    addDreamFailNotification(*dream);
    if (shared->audioLib) buttonSounds = {shared->audioLib->powerupDreamMiss};
  }
  setNewDreamCircle(*dream);
}

// Doubles in size over the same 0.5 s as its fade, so it reaches full size as it disappears.
void Room::addDreamCorrectNotification(Condition& dream) {
  std::shared_ptr<DreamNotification> marker = makeMarker(GameplayUI::Powerups_Dream_Correct, 0.5f);
  if (!marker) return;
  engine::Transform* at = marker->image->transform();
  marker->scaleTween = CorvelTween::tweenScale(at, at->localScale(), at->localScale() * 2.0f, 0.5f);
  dream.dreamNotifications.push_back(marker);
}

void Room::addDreamFailNotification(Condition& dream) {
  std::shared_ptr<DreamNotification> marker = makeMarker(GameplayUI::Powerups_Dream_Wrong, 1.0f);
  if (!marker) return;
  // A wobble about the screen axis, the other two angles kept.
  engine::Transform* at = marker->image->transform();
  const engine::Vector3 angles = at->localEulerAngles();
  CorvelTween::Extras pingPong;
  pingPong.loop = CorvelTween::Loop::PingPongRepeat;
  marker->rotTween = CorvelTween::tweenLocRot(at, engine::Quaternion::euler(angles.x, angles.y, -10.0f),
                                              engine::Quaternion::euler(angles.x, angles.y, 10.0f), 0.25f, pingPong);
  dream.dreamNotifications.push_back(marker);
}

// Destroys the scene copies before dropping the records, which hold the only list of them kept
// here.
void Room::clearDreamNotifications(Condition& dream) {
  for (const std::shared_ptr<DreamNotification>& marker : dream.dreamNotifications) {
    if (marker && marker->image) engine::destroy(marker->image->gameObject());
  }
  dream.dreamNotifications.clear();
}

// Lays the splats out at random within the middle of the camera's view and refills their ink,
// undoing what an earlier wipe left behind.
void Room::startSquid() {
  // A Squid the start-up made no splats for (the opponent's level was 0) would never end.
  if (!squidPowerup || squidPowerup->transform()->childCount() == 0) prepareSquidInk(false);
  if (!squidPowerup || !player.camera) {
    engine::logError("Squid: the room has no ink overlay; the ink cannot be laid out");
    return;
  }
  // 1.
  engine::Transform* overlay = squidPowerup->transform();
  const engine::Camera& camera = *player.camera;
  // Opposite corners of the area, from 25% to 75% of the view's width and 35% to 65% of its
  // height, turned into the overlay's own space because the splats are placed as its children.
  const engine::Vector3 a = overlay->inverseTransformPoint(camera.viewportToWorldPoint({0.25f, 0.65f, kSquidDepth}));
  const engine::Vector3 b = overlay->inverseTransformPoint(camera.viewportToWorldPoint({0.75f, 0.35f, kSquidDepth}));
  // 2.
  for (int i = 0; i < overlay->childCount(); ++i) {
    engine::GameObject* splat = overlay->getChild(i)->gameObject();
    if (engine::Material* ink = inkMaterial(*splat)) {
      engine::Color full = ink->color();
      full.a = 1.0f;
      ink->setColor(full);
    }
    const float x = engine::Random::range(a.x, b.x);
    const float y = engine::Random::range(a.y, b.y);
    splat->transform()->setLocalPosition(engine::Vector3(x, y, 0.0f));
    if (auto* sprite = splat->getComponent<engine::SpriteRenderer>()) {
      // This random opacity only varies the look. The ink level that wiping lowers is the
      // material's, set to full above.
      sprite->color = engine::Color(1.0f, 1.0f, 1.0f, engine::Random::range(0.8f, 1.0f));
    }
    splat->setActive(true);
  }
  // 3.
  squidPowerup->setActive(true);
}

// Takes one frame's worth of ink from the splats under the finger, counts those that fall to the
// threshold, and keeps the wiping sound in step.
void Room::wipeSquidInk(const ExTouch& touch) {
  const std::shared_ptr<Condition> squid = heldTaskRef(player, ConditionIds::Squid);
  if (!squid) return;
  // Ink lost this frame. With secondsToWipe at 1 and frames of 0.02 s, a full splat loses 0.02 a
  // frame and falls from 1 to below 0.35 in the 33rd frame. A time of zero or less wipes it at one
  // touch.
  const float rubbed = squid->secondsToWipe > 0.0f ? engine::Time::deltaTime() / squid->secondsToWipe : 1.0f;
  bool wiping = false;
  // A copy: a splat deactivated or the condition ended changes nothing of what this finger met.
  const std::vector<TouchTargetHit> hits = getTouchTargetHits(touch.pos, true, 0.03f);
  for (const TouchTargetHit& hit : hits) {
    TouchTarget* tt = hit.tt.get();
    if (!tt || !isValidTTAction(tt, TTAction::RemoveInk, {})) continue;
    engine::GameObject* splat = tt->gameObject();
    engine::Material* ink = inkMaterial(*splat);
    if (!ink) continue;
    engine::Color level = ink->color();
    level.a = std::max(0.0f, level.a - rubbed);
    ink->setColor(level);
    // Switching the counted splat off takes it out of later casts, so it is not counted again in
    // the next frame.
    if (level.a <= kSquidCountedAt) {
      ++squid->currentCount;
      splat->setActive(false);
    }
    // Checked after each hit, so the count cannot step past reqCount when several splats go in one
    // frame. The rest of the hits are dropped, since the task is over.
    if (squid->currentCount == squid->reqCount) {
      wiping = false;
      removeCondition(squid);
      break;
    }
    wiping = true;
  }
  // The sound stops as soon as the finger rubs no ink or the task ends, and is started only when
  // not already playing, so it runs on across frames instead of restarting.
  if (!wiping) {
    squidCleaningSoundStop();
  } else if (!CorvelAudio::isPlaying(squidCleaning) && shared->audioLib) {
    squidCleaning = CorvelAudio::play2D(shared->audioLib->powerupSquidClean, 0.0f);
  }
}

// Clearing the handle makes a second call harmless.
void Room::squidCleaningSoundStop() {
  if (squidCleaning) CorvelAudio::stop(squidCleaning);
  squidCleaning = nullptr;
}
