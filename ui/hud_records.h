#pragma once
// The plain records through which the room keeps its HUD state: the layout and score panel
// (ToggleUI), who leads (Score), the message line's queue (Message), the start countdown
// (StartCountdown), the Dream task's hit markers (DreamNotification) and the duel's powerup
// pictures (PowerupSprites). The room controller owns them and drives them from its frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/math/vector2.h"
#include "engine/object/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "framework/audio/corvel_audio_clip.h"
#include "framework/tween/tween.h"
#include "room/pid.h"

// HUD layout and score-panel state. Position pairs hold [0] the closed (hidden) and [1] the
// opened (shown) place, in world positions of the canvas, except where said.
struct ToggleUI {
  // Score panel flags; set once when the class is first used, not compile-time constants.
  static inline std::uint32_t SCORE_NORMAL = 0;
  static inline std::uint32_t SCORE_MINIMIZED = 1;
  static inline std::uint32_t SCORE_HIDDEN = 2;  // wins over SCORE_MINIMIZED
  // The glide of the score panel toward its target.
  static constexpr float SCORE_SMOOTH_TIME = 0.15f;

  engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::LandscapeLeft;
  std::array<engine::Vector2, 2> reloadButtonPos{};
  engine::Vector2 scoreTargetPos;
  engine::Vector2 scoreVel;
  std::uint32_t scoreState = SCORE_NORMAL;
  std::array<engine::Vector2, 2> inventoryItemsPos{};
  // Per item slot, in the local space of the item template's parent.
  std::vector<std::array<engine::Vector2, 2>> inventoryItemsSlotsPos;
  std::array<engine::Vector2, 2> inventoryPowerupsPos{};
  // Per powerup slot, in the local space of the powerup template's parent.
  std::vector<std::array<engine::Vector2, 2>> inventoryPowerupsSlotsPos;
  // [0] open, [1] minimised.
  std::array<engine::Vector2, 2> opponentWonSlots{};
  std::vector<engine::Vector2> cancelPowerupButtonPos;  // nothing reads it
  std::array<engine::Vector2, 2> backButtonPos{};
  std::array<engine::Vector2, 2> resetButtonPos{};

  // The score panel's three places, read from the HUD's markers.
  struct ScorePlaces {
    engine::Vector2 closed;     // ScoreClosedPos
    engine::Vector2 minimized;  // SafeArea_Score_RootPoint_MinimizedPos
    engine::Vector2 opened;     // SafeArea_Score_RootPoint_OpenedPos
  };

  // Sets (apply: ORs in) or clears the flags.
  void setScoreFlags(std::uint32_t flags, bool apply);
  // Where the flags send the panel: closed when hidden, else minimised, else opened.
  engine::Vector2 scoreTarget(const ScorePlaces& places) const;
  // Sets or clears the flags and re-targets the panel. Applying or clearing SCORE_HIDDEN moves the
  // panel at once: `panel` becomes the target and the velocity zero (true then); every other
  // change leaves the panel to glide.
  bool toggleScore(std::uint32_t flags, bool apply, const ScorePlaces& places, engine::Vector2& panel);
  // One frame of the glide toward the target.
  engine::Vector2 glideScore(const engine::Vector2& panel, float deltaTime);
};

struct Score {
  bool playerOnFirstPlace = true;  // the own player leads when the room starts
  std::vector<bool> changes;       // lead changes waiting for their swap, oldest first
};

// The message line's queue.
struct Message {
  std::vector<std::string> texts;  // waiting, oldest first
  float timestamp = -1.0f;         // when the shown text became fully visible; -1 while none is
  std::shared_ptr<CorvelTween::TweenScale> tweenScale;

  // Queues a text, unless the label is active and shows exactly that text; a text already
  // waiting is queued again.
  void display(const engine::Text* label, const std::string& text);
};

// The 3-2-1 countdown after the room's fade-in: each label comes in (0.15 s, with its sound),
// is held (0.5 s) and leaves (0.05 s).
struct StartCountdown {
  static constexpr float APPEAR_TIME = 0.15f;
  static constexpr float HOLD_TIME = 0.5f;
  static constexpr float LEAVE_TIME = 0.05f;

  std::vector<engine::Ref<engine::Text>> statusList;  // Three, Two, One, Start
  int current = 0;
  int step = -1;  // -1 before the first label; 0 appearing, 1 held, 2 leaving
  std::shared_ptr<CorvelTween::TweenVec2> scaleTween;
  std::shared_ptr<CorvelTween::TweenFloat> alphaTween;
  float pauseStart = 0.0f;

  // The next phase; false once past the last label (the room then finishes the countdown).
  // `sounds[current]` plays as each label comes in; `now` is the engine time.
  bool nextElement(const std::vector<CorvelAudioClipRef>& sounds, float now);
  // One frame: false once past the last label.
  bool update(const std::vector<CorvelAudioClipRef>& sounds, float now, float deltaTime);
  // Hides every label.
  void hideAll();
};

struct DreamNotification {
  engine::Ref<engine::Image> image;  // the hit or miss marker the room made
  std::shared_ptr<CorvelTween::TweenCol> colorTween;
  std::shared_ptr<CorvelTween::TweenRot> rotTween;
  std::shared_ptr<CorvelTween::TweenScale> scaleTween;
};

// One powerup's picture for the duel panel.
struct PowerupSprites {
  std::string id;  // a PowerupIds text
  std::shared_ptr<engine::Sprite> sprite;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("sprite", sprite);
  }

  // The sprite of the first entry with the id; none (and an error logged) when no entry has it.
  static std::shared_ptr<engine::Sprite> find(const std::vector<PowerupSprites>& list, const PID& id);
};
