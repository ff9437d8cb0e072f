/*
 * Holds the frame-driven logic of the HUD records: score panel flags and glide, message queueing,
 * the countdown's phases and the powerup picture lookup. For the score panel, toggleScore stores a
 * target that glideScore approaches on later frames, with the velocity kept between calls. The
 * countdown is a small state machine: nextElement enters a phase and prepares its tweens, and
 * update plays them and calls nextElement when the phase ends. nextElement therefore has to run
 * once before the first update.
 */
#include "ui/hud_records.h"

#include <limits>

#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/corvel_audio.h"
#include "framework/tween/tween_create.h"

void ToggleUI::setScoreFlags(std::uint32_t flags, bool apply) {
  scoreState = apply ? (scoreState | flags) : (scoreState & ~flags);
}

engine::Vector2 ToggleUI::scoreTarget(const ScorePlaces& places) const {
  // Hidden is tested first, so with both flags set (1 | 2 = 3) the panel goes to the closed place;
  // clearing hidden leaves 1 and sends it to the minimised one.
  if (scoreState & SCORE_HIDDEN) return places.closed;
  if (scoreState & SCORE_MINIMIZED) return places.minimized;
  return places.opened;
}

bool ToggleUI::toggleScore(std::uint32_t flags, bool apply, const ScorePlaces& places,
                           engine::Vector2& panel) {
  setScoreFlags(flags, apply);
  scoreTargetPos = scoreTarget(places);
  // An exact comparison: a mask that combines SCORE_HIDDEN with another flag glides like the rest.
  if (flags != SCORE_HIDDEN) return false;
  panel = scoreTargetPos;
  // Speed left from an earlier glide would otherwise carry the panel past the place it was just
  // put.
  scoreVel = engine::Vector2::zero;
  return true;
}

engine::Vector2 ToggleUI::glideScore(const engine::Vector2& panel, float deltaTime) {
  // smoothDamp updates scoreVel for the next frame; the infinite limit leaves the speed uncapped.
  return engine::Mathf::smoothDamp(panel, scoreTargetPos, scoreVel, SCORE_SMOOTH_TIME,
                                   std::numeric_limits<float>::infinity(), deltaTime);
}

void Message::display(const engine::Text* label, const std::string& text) {
  if (label && label->gameObject()->activeSelf() && label->text == text) return;
  texts.push_back(text);
}

namespace {

void setAlpha(engine::Text& label, float alpha) {
  label.color.a = alpha;
}

engine::Vector2 scaleOf(const engine::Text& label) {
  engine::Vector3 scale = label.transform()->localScale();
  return {scale.x, scale.y};
}

}  // namespace

bool StartCountdown::nextElement(const std::vector<CorvelAudioClipRef>& sounds, float now) {
  const int count = static_cast<int>(statusList.size());
  // The label that has just finished leaving is switched off before the counters move on to the
  // next one.
  if (current >= 0 && current < count && step == 2 && statusList[current]) {
    statusList[current]->gameObject()->setActive(false);
  }
  // Steps run 0, 1, 2 and wrap to 0 with the next label: from current 0, step 2 this gives current
  // 1, step 0. The initial -1 makes the first call enter step 0 of label 0.
  if (++step == 3) {
    step = 0;
    ++current;
  }
  if (current >= count) return false;
  engine::Text* label = statusList[current].get();
  if (!label) return false;
  switch (step) {
    case 0:
      // A sound list shorter than the label list leaves the later labels silent.
      if (current < static_cast<int>(sounds.size())) CorvelAudio::play2D(sounds[current], 0.0f);
      scaleTween = CorvelTween::tweenVec2(engine::Vector2::zero, scaleOf(*label), APPEAR_TIME);
      alphaTween = CorvelTween::tweenFloat(0.0f, 1.0f, APPEAR_TIME);
      label->gameObject()->setActive(true);
      label->rectTransform()->setSizeDelta(engine::Vector2::zero);
      setAlpha(*label, 0.0f);
      break;
    case 1:
      pauseStart = now;
      break;
    default:
      // Leaves from the scale it came in to, shrinking to 0.9 of it.
      scaleTween = CorvelTween::tweenVec2(scaleOf(*label), scaleOf(*label) * 0.9f, LEAVE_TIME);
      alphaTween = CorvelTween::tweenFloat(1.0f, 0.0f, LEAVE_TIME);
      break;
  }
  return true;
}

bool StartCountdown::update(const std::vector<CorvelAudioClipRef>& sounds, float now, float deltaTime) {
  if (current >= static_cast<int>(statusList.size()) || !statusList[current]) return false;
  if (step == 1) {
    // The hold has no tween, so it is timed against the engine time stored on entering step 1.
    if (now - pauseStart > HOLD_TIME) return nextElement(sounds, now);
    return true;
  }
  engine::Text& label = *statusList[current];
  bool scaleEnded = false;
  bool alphaEnded = false;
  const engine::Vector2 scale = CorvelTween::eval(*scaleTween, scaleEnded, deltaTime);
  const float alpha = CorvelTween::eval(*alphaTween, alphaEnded, deltaTime);
  label.transform()->setLocalScale(engine::Vector3(scale.x, scale.y, 0.0f));
  setAlpha(label, alpha);
  // Both tweens must have ended, so neither is cut off if their lengths come to differ.
  if (scaleEnded && alphaEnded) return nextElement(sounds, now);
  return true;
}

void StartCountdown::hideAll() {
  for (const engine::Ref<engine::Text>& label : statusList) {
    if (label) label->gameObject()->setActive(false);
  }
}

std::shared_ptr<engine::Sprite> PowerupSprites::find(const std::vector<PowerupSprites>& list, const PID& id) {
  for (const PowerupSprites& entry : list) {
    // A null id matches no entry, so it ends in the logged error and a null result.
    if (!id.isNull() && entry.id == id.value()) return entry.sprite;
  }
  engine::logError("No powerup sprite for " + id.value());
  return nullptr;
}
