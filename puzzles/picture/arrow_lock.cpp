/*
 * Runs a lock whose knob is pushed from a centre along four arms to enter a code of arrows, and
 * the hint that shows the code. ArrowHint draws the code, or copies another hint's, and sets its
 * tiles to the matching symbols. ArrowLock shares that code, so the hint must be initialised
 * before the lock; without a code the lock ignores its updates. Touch events only switch dragging
 * on and off, while step, run on each Update until the lock is finished, moves the knob, reports
 * the track point it is near to window and drives the lamps. The code is judged when the released
 * knob is back at the centre.
 */
#include "puzzles/picture/arrow_lock.h"

#include <algorithm>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "puzzles/picture/lock_pair.h"
#include "room/room_shared.h"

ENGINE_DEFINE_COMPONENT(ArrowHint)
ENGINE_DEFINE_COMPONENT(ArrowLock)

using engine::GameObject;
using engine::Vector3;

const engine::Color ArrowLock::ARROW_DEFAULT_COLOR = ScriptableOperations::colorFromHex("505050");
const engine::Color ArrowLock::ARROW_HIGHLIGHT_COLOR = ScriptableOperations::colorFromHex("D18135");
// Channels above 1 make the lit knob brighter than the plain white it otherwise fades to.
const engine::Color ArrowLock::MOVER_LIT_COLOR{1.35f, 1.35f, 1.35f, 1.0f};

void ArrowHint::import(const ScriptableImportInfo&) {
  symbols = directChildren(gameObject());
  // Tile order is code order: the tile at index i shows entry i of the solution.
  Utility::sortArrayElementsByLastDigit(symbols);
  if (static_cast<int>(symbols.size()) != lock_rules::ARROW_CODE_LENGTH) {
    logPartCount(*this, "symbol tiles", static_cast<int>(symbols.size()), "4");
    // Emptied on a wrong count, so that init sees the mismatch and draws no code.
    symbols.clear();
  }
}

void ArrowHint::init(ScriptableInitInfo& info) {
  // Cleared first, so that each early return below leaves the hint without a code.
  solution = nullptr;
  if (static_cast<int>(symbols.size()) != lock_rules::ARROW_CODE_LENGTH) {
    logPartCount(*this, "symbol tiles", static_cast<int>(symbols.size()), "4");
    return;
  }
  if (info.copyOf) {
    // The original must already have drawn its code. A copy makes no draw of its own from the
    // random source.
    const ArrowHint* original = lockPartner<ArrowHint>(*this, info.copyOf, "copyOf", "ArrowHint");
    if (!original || !original->solution) return;
    solution = std::make_shared<std::vector<int>>(*original->solution);
  } else {
    solution = std::make_shared<std::vector<int>>(lock_rules::drawArrowCode(info.randomRange));
  }
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (auto* renderer = symbols[i] ? symbols[i]->getComponent<engine::Renderer>() : nullptr) {
      renderer->material()->setMainTextureOffset(getTexOffsetForCodepoint(ARROW_SYMBOLS[(*solution)[i]]));
    }
  }
}

// The parts are found by name and case matters: "Mover" for the knob, "arrow" for the lamps. Only
// direct children are looked at.
void ArrowLock::import(const ScriptableImportInfo&) {
  canBeReset = false;
  sphereCast = true;
  mover = nullptr;
  arrows.clear();
  for (const auto& child : directChildren(gameObject())) {
    if (child->name().find("Mover") != std::string::npos) {
      mover = child;
      TouchTarget::add(child, TTAction::Interaction, seg, this);
    } else if (child->name().find("arrow") != std::string::npos) {
      arrows.push_back(child);
    }
  }
  // A lamp's index is its direction code, the value window.arrive returns in step, so the last
  // digits of the names decide which lamp lights.
  Utility::sortArrayElementsByLastDigit(arrows);
  if (!mover) logPartCount(*this, "knobs (\"Mover\")", 0, "1");
  if (static_cast<int>(arrows.size()) != lock_rules::DIRECTIONS) {
    logPartCount(*this, "arrow lamps", static_cast<int>(arrows.size()), "4");
    arrows.clear();
  }
}

void ArrowLock::init(ScriptableInitInfo&) {
  finished = false;
  solution = nullptr;
  iPoint = lock_rules::CENTRE_POINT;
  iLine = -1;
  iClosest = lock_rules::CENTRE_POINT;
  movement = Vector3::zero;
  // import empties the lamps on a wrong count, so this catches that case as well as a missing
  // knob.
  if (!mover || static_cast<int>(arrows.size()) != lock_rules::DIRECTIONS) {
    logPartCount(*this, "knob and lamps", (mover ? 1 : 0) + static_cast<int>(arrows.size()), "1 and 4");
    return;
  }
  const ArrowHint* board = lockPartner<ArrowHint>(*this, hintedBy, "hintedBy", "ArrowHint");
  if (!board || !board->solution) return;

  linePoints = {{1, 2}, {2, 3}, {0, 2}, {2, 4}};
  pointLines = {{2}, {0}, {0, 1, 2, 3}, {1}, {3}};
  // The knob has to stand at the centre at this moment: the track is laid out around this position
  // and the released knob returns to it.
  moverPositionAtCenter = mover->transform()->localPosition();
  const auto* filter = mover->getComponent<engine::MeshFilter>();
  moverSize = filter && filter->sharedMesh ? filter->sharedMesh->bounds().size() : Vector3::zero;
  const Vector3 c = moverPositionAtCenter;
  // Each arm is half the knob mesh's width: a width of 0.4 puts the outer points 0.2 from the
  // centre. Their order below has to match the two tables above.
  const float h = moverSize.x / 2.0f;
  const Vector3 track[lock_rules::TRACK_POINTS] = {c + Vector3(0, 0, h), c + Vector3(h, 0, 0), c,
                                                   c - Vector3(h, 0, 0), c - Vector3(0, 0, h)};
  moveEmpties.clear();
  for (const Vector3& at : track) {
    // Made children of the lock, as the knob is, so their local positions can be compared directly
    // in step.
    GameObject* point = GameObject::create("ArrowLockMoveEmpty", transform());
    point->transform()->setLocalPosition(at);
    moveEmpties.push_back(point);
  }

  // The same vector the hint holds, not a copy.
  solution = board->solution;
  window.start(solution->size());
  arrowsLit.fill(false);
  moverLit = false;
  for (const auto& arrow : arrows) setColor(arrow, ARROW_DEFAULT_COLOR);
}

void ArrowLock::update(ScriptableUpdateInfo& info) {
  if (!solution) return;
  switch (info.e) {
    case ScriptableEvent::TouchDown:
      moverActive = true;
      break;
    case ScriptableEvent::TouchInterrupt:
    case ScriptableEvent::TouchUp:
      // The graph place goes back to the centre while the knob is still out; it glides home.
      moverActive = false;
      iPoint = lock_rules::CENTRE_POINT;
      iClosest = lock_rules::CENTRE_POINT;
      break;
    // Nothing to do here: step reads the frame's drag from the input on Update.
    case ScriptableEvent::TouchMove:
      break;
    case ScriptableEvent::Update:
      if (!finished) step(info);
      break;
  }
}

void ArrowLock::step(const ScriptableUpdateInfo& info) {
  // Flags change at once and colours drift towards them, so a lamp switched off fades out over
  // several frames.
  for (int code = 0; code < lock_rules::DIRECTIONS; ++code) {
    const engine::Color target = arrowsLit[code] ? ARROW_HIGHLIGHT_COLOR : ARROW_DEFAULT_COLOR;
    setColor(arrows[code], moveColorTo(getColor(arrows[code]), target, ARROW_HIGHLIGHT_CHANGE_SPEED));
  }
  setColor(mover, moveColorTo(getColor(mover), moverLit ? MOVER_LIT_COLOR : engine::Color::white,
                              MOVER_HGHLIGHT_CHANGE_SPEED));

  engine::Transform* knob = mover->transform();
  if (moverActive) {
    if (info.input) {
      const engine::Vector2 d = info.input->frameDeltaRel;
      // Turns the screen drag into a movement along the lock's own right and forward axes, so it
      // follows the lock however it is turned in the room.
      movement = 0.25f * (-d.x * transform()->right() + 0.77f * d.y * transform()->forward());
      Vector3 moved;
      float distToPoint = 0.0f;
      iClosest = dragAlongFork(moveEmpties, mover, pointLines, linePoints, nullptr, movementInSliderSpace(*mover, movement),
                               iPoint, iLine, moved, distToPoint, MOVER_TURN_RADIUS);
    }
  } else {
    // Scaled by the frame time for an even speed at any frame rate; moveTowards stops at the
    // centre without overshooting.
    knob->setLocalPosition(Vector3::moveTowards(knob->localPosition(), moverPositionAtCenter,
                                                MOVER_RETURN_SPEED * engine::Time::deltaTime()));
  }

  bool inCentre = false;
  // At most one point is handled in a frame. The knob may stay near a point for many frames, and
  // each of them reports it to window again; only a code of 0 or more lights a lamp and plays the
  // sound.
  for (int point = 0; point < lock_rules::TRACK_POINTS; ++point) {
    if (Vector3::distance(moveEmpties[point]->transform()->localPosition(), knob->localPosition()) >=
        ARRIVAL_DISTANCE) {
      continue;
    }
    if (point == lock_rules::CENTRE_POINT) {
      // The centre is reported too, and puts out the lamps and the knob before the next push.
      window.arrive(point);
      arrowsLit.fill(false);
      moverLit = false;
      inCentre = true;
    } else if (const int code = window.arrive(point); code >= 0) {
      arrowsLit[code] = true;
      moverLit = true;
      if (info.audioLib) CorvelAudio::play2D(info.audioLib->joystick, 0.0f);
    }
    break;
  }

  // Passing through the centre with the knob still held does not open the lock; it must be let go
  // and arrive there.
  if (inCentre && !moverActive) finished = window.matches(*solution);
}

std::vector<int> ArrowLock::solve() const {
  // An empty list when init found no code.
  return solution ? lock_rules::solveArrows(*solution) : std::vector<int>{};
}
