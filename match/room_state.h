#pragma once
// The small records of the room's runtime state that the start-up makes and the frame steps read:
// network timing, the end-of-match state, the footstep trackers, the Egyptian temple's sand
// bursts, and the versus records (a condition, the opponent and the opponent-won scene) as far as
// the frame reads them. Plain records; the room's operations in match/room_*.cpp act on them.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/object/object.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "framework/audio/corvel_audio_source.h"
#include "framework/tween/tween.h"
#include "match/player.h"
#include "room/pid.h"
#include "room/room_params.h"


// Network timing of a two-player match; null in any other room.
struct Multiplayer {
  bool sentGameReady = false;  // CLIENT_GAME_LOADED has gone out
  float lastSendTime = 0.0f;     // engine time of the last PLAYER_DATA
  float lastReceiveTime = 0.0f;  // engine time of the last packet taken from the queue
};

// The camera's flight through the door and its turn afterwards.
struct DoorExitAnimation {
  std::shared_ptr<CorvelTween::TweenPos> posTween;
  std::shared_ptr<CorvelTween::TweenRot> rotTween;
};

// The end of the match; null while the match runs.
struct ExitProcess {
  std::shared_ptr<engine::AsyncOperation> matchEndLoading;  // "MatchEnd", activation held back
  std::unique_ptr<DoorExitAnimation> exitAnimation;         // null unless the player walked out
  std::string winnerId;  // the scene switch waits until the winner is known
  float startedAt = 0.0f;  // real time since start-up when the end began
};

// How a match ended, as `Room::endGame` is told.
enum class EndGameEvent : int { PlayerWins = 0, OpponentWins = 1, Disconnected = 2 };

// A footstep tracker: a step sound is due after each 1.24 units walked, at most every 0.17 s.
struct WalkSfx {
  engine::Vector3 lastPos;
  float distanceTraveled = 0.0f;
  bool firstStep = false;  // which of the two footstep sets plays next
  float lastStepTime = -1.0f;
  float lastMovementTime = 0.0f;  // start of the current half-second window
};

// Scene data of the Egyptian temple: the sand-burst emitters.
class EgyptianTempleRefs : public engine::Component {
 public:
  std::vector<engine::Ref<engine::ParticleSystem>> sandParticles;

  template <class V>
  void fields(V& v) {
    v("sandParticles", sandParticles);
  }
};
ENGINE_REGISTER_COMPONENT(EgyptianTempleRefs)

struct EgyptianTemple {
  engine::Ref<EgyptianTempleRefs> refs;
  float lastSandTimestamp = 0.0f;
  float nextSandInterval = 0.0f;
  int lastSandIndex = -1;  // -1 for none yet
};

// The opponent-won scene; null until the opponent has won.
struct OpponentWon {
  float time = 0.0f;  // real time since start-up when the scene began
  bool doorWasAlreadyOpen = false;
  bool doorAnimationFinished = false;
  bool spaceshipExitAnimation = false;
  engine::Vector3 spaceshipExitAnimationDirection;
};

// The opponent's avatar and mirrored state; null outside a two-player match with a door. Its
// conditions hold what the opponent's last PLAYER_DATA reported: id, the counts and, for Fire,
// the timers.
struct EnemyPlayer {
  engine::Ref<engine::GameObject> go;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Component> renderer;  // nothing reads it
  engine::Ref<engine::Transform> info;
  engine::Ref<engine::TextMesh> nameText;  // the name tag, white over black
  engine::Ref<engine::TextMesh> nameBlackText;
  engine::Ref<engine::GameObject> stunnedStarsGO;
  engine::Ref<engine::GameObject> powerupFrameGO;
  int runHash = 0;
  int powerupHash = 0;
  int stunnedHash = 0;
  bool moving = false;
  bool snapToFloor = false;
  engine::Vector3 targetPos;
  std::vector<engine::Vector3> curvePoints;
  float movementDistance = 0.0f;
  int curPointIndex = 0;
  engine::Ref<CorvelAudioSource> footstepsSource;
  WalkSfx walkSfx;
  std::vector<RawItem> items;
  std::vector<RawItem> powerups;
  std::vector<std::shared_ptr<Condition>> conditions;
  RoomProgress progress;
  bool hasLastKey = false;
};
