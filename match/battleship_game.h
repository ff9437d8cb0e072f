#pragma once
// The duel a cast starts between the two players: its phases, its fixed settings, the scene
// objects it shows (BattleshipRefs, scene data) and the record of one duel. While one runs the room
// keeps its record, the player's conditions stand still and the door does not let the player out.
// Casts relayed while a duel runs wait in the room's queue with a record of their own, which
// collects the other side's move if it comes first; the room's operations in match/room_duel.cpp
// act on them.
#include <memory>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/render/animator.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "framework/tween/tween.h"
#include "match/inventory.h"

enum class BattleshipPhase : int { Intro = 0, Gameplay = 1, Results = 2, Outro = 3 };

// The duel's timings, made by `Room::startBattleshipGame`; only a few are read.
struct BattleshipSettings {
  float moveBlackBarsDuration = 0.4f;
  float fightTextDuration = 0.9f;
  float startFadeToBlack = 0.4f;
  float duration = 10.0f;  // time for a move
  float showResultsDuration = 2.0f;
  float showUIDelay = 0.7f;
  float fadeInUIDuration = 0.2f;
  float fadeOutUIDuration = 0.2f;
  float finishDelay = 2.0f;
  float endFadeToBlack = 0.2f;
  float backgroundUIAlpha = 0.6f;
  float attackParticleDelay = 0.3f;
  float enemyResponseDelay = 1.0f;
};

// The duel's scene objects (scene data, on the object `RoomShared.battleshipRefs`).
class BattleshipRefs : public engine::Component {
 public:
  engine::Ref<engine::GameObject> root;
  engine::Ref<engine::GameObject> background;
  engine::Ref<engine::RectTransform> blackBarTop;
  engine::Ref<engine::RectTransform> blackBarBottom;
  engine::Ref<engine::Renderer> backgroundRenderer;
  float backgroundOffsetSpeed = 0.0f;
  engine::Ref<engine::Animator> playerAnimator;
  engine::Ref<engine::GameObject> playerAttack;
  engine::Ref<engine::GameObject> playerPunch;
  engine::Ref<engine::Animator> enemyAnimator;
  engine::Ref<engine::GameObject> enemyAttack;
  engine::Ref<engine::GameObject> enemyPunch;

  template <class V>
  void fields(V& v) {
    v("root", root);
    v("background", background);
    v("blackBarTop", blackBarTop);
    v("blackBarBottom", blackBarBottom);
    v("backgroundRenderer", backgroundRenderer);
    v("backgroundOffsetSpeed", backgroundOffsetSpeed);
    v("playerAnimator", playerAnimator);
    v("playerAttack", playerAttack);
    v("playerPunch", playerPunch);
    v("enemyAnimator", enemyAnimator);
    v("enemyAttack", enemyAttack);
    v("enemyPunch", enemyPunch);
  }
};
ENGINE_DECLARE_COMPONENT(BattleshipRefs)

struct BattleshipGame {
  static constexpr int NO_MOVE = -1;
  static constexpr int TIMED_OUT = 1000;  // that side did not move in time

  BattleshipPhase phase = BattleshipPhase::Intro;
  BattleshipSettings settings;
  float startTime = 0.0f;        // when the Gameplay phase began; 0 until then
  float showResultsTime = -1.0f;  // when the Results phase began, else -1
  int attackerMove = NO_MOVE;    // a frame (0-5), NO_MOVE or TIMED_OUT
  int defenderMove = NO_MOVE;
  int defenderShields = 0;  // bit i: frame i is guarded by the defender's Shield
  bool isAttacker = false;
  Powerup powerup;
  engine::Ref<BattleshipRefs> refs;
  std::shared_ptr<CorvelTween::TweenCol> fadeToBlack;  // nothing uses them
  std::shared_ptr<CorvelTween::TweenCol> fadeFromBlack;
  std::shared_ptr<CorvelTween::TweenScale> fightTextScale;
  std::shared_ptr<CorvelTween::TweenCol> fightTextFade;
  std::shared_ptr<CorvelTween::TweenAnchorPos> moveTopBar;
  std::shared_ptr<CorvelTween::TweenAnchorPos> moveBottomBar;
  // Countdowns of the attack effect and of a held result; nothing starts them, so both stay 0.
  float attackParticleDelay = 0.0f;
  float enemyResponseDelay = 0.0f;
  std::shared_ptr<CorvelTween::TweenScale> attackScaleUp;
  std::shared_ptr<CorvelTween::TweenScale> attackScaleDown;
  float elementsShowDelay = 0.0f;  // nothing uses it nor the next two
  std::shared_ptr<CorvelTween::TweenScale> tweenElementsScale;
  std::shared_ptr<CorvelTween::TweenImgCol> tweenElementsBackground;
  std::shared_ptr<CorvelTween::TweenScale> timerScale;  // the stopwatch counter's pulse
  std::vector<std::shared_ptr<CorvelTween::TweenScale>> tweenBattleElementsScale;
  std::shared_ptr<CorvelTween::TweenScale> tweenEnemyBattleElement;  // nothing uses it
  float outroDelay = 0.0f;                                           // nor this

  // The own move went out at `ownMoveTime` (-1 before) and its echo from the server, which
  // brings the defender the frames its Shield guards, has not come back yet.
  float ownMoveTime = -1.0f;
  bool ownEchoPending = false;
  int counterShown = -1;  // the stopwatch's last whole second, to restart its pulse on a change
};
