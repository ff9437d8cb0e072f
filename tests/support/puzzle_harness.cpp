// The puzzle harness: one puzzle hosted by a real Room.
#include "tests/support/puzzle_harness.h"

#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/host.h"
#include "engine/physics/collider.h"
#include "engine/time.h"

namespace testing_support {

namespace {

// Gives every clip field of the audio library a silent test clip named after the field.
struct TestClipFiller {
  template <class T>
  void operator()(const char*, T&) {}
  void operator()(const char* name, RoomAudioLib::Clip& clip) { clip = testClip(name); }
  void operator()(const char* name, std::vector<RoomAudioLib::Clip>& clips) {
    clips = {testClip(std::string(name) + "0")};
  }
};

}  // namespace

PuzzleHarness::PuzzleHarness(engine::GameObject* tree) {
  host_ = engine::GameObject::create("PuzzleHarness");
  auto* roomShared = host_->addComponent<RoomShared>();
  audioLib_ = host_->addComponent<RoomAudioLib>();
  TestClipFiller filler;
  audioLib_->fields(filler);
  roomShared->audioLib = audioLib_;

  engine::GameObject* cameraObject = engine::GameObject::create("Main Camera", host_->transform());
  cameraObject->transform()->setPosition(engine::Vector3(0.0f, 0.0f, -2.0f));
  camera_ = cameraObject->addComponent<engine::Camera>();
  roomShared->camera = camera_;

  room_ = host_->addComponent<Room>();
  // The harness runs the room's steps itself: no start-up, no frame of its own.
  room_->setEnabled(false);
  room_->shared = roomShared;
  room_->player.camera = camera_;
  // Zoomed, on no camera area in particular: the puzzle's touches are open.
  room_->player.camState.stack.push_back(CameraSnapshot{cameraObject->transform()->position(),
                                                        cameraObject->transform()->rotation(), nullptr, nullptr});

  tree_ = tree;
  scriptable_ = tree ? tree->getComponentInChildren<SegScriptable>(true) : nullptr;
  if (!scriptable_) {
    ADD_FAILURE() << "PuzzleHarness: the tree holds no puzzle";
    return;
  }
  Segment* seg = scriptable_->seg.get();
  if (!seg) {
    seg = tree->addComponent<Segment>();
    seg->scriptable = scriptable_;
    seg->pieces.emplace_back(scriptable_);
    scriptable_->seg = seg;
  }
  room_->segList.emplace_back(seg);
  // Enabled: nothing disables or hides it.
  scriptable_->counters = SegPieceCounters{0, 1, 0, 1, 0};
  scriptable_->inFocus = true;
}

PuzzleHarness::~PuzzleHarness() {
  if (tree_) engine::destroyImmediate(tree_);
  engine::destroyImmediate(host_);
}

void PuzzleHarness::init(const RandomRange& randomRange, int difficulty, int minDifficulty, int maxDifficulty) {
  ScriptableInitInfo info;
  info.randomRange = randomRange;
  info.minDifficulty = minDifficulty;
  info.maxDifficulty = maxDifficulty;
  room_->initScriptable(scriptable_, difficulty, info);
}

engine::Vector2 PuzzleHarness::screenPointOf(engine::GameObject* target) const {
  engine::Vector3 centre = target->transform()->position();
  if (auto* collider = target->getComponent<engine::Collider>()) centre = collider->bounds().center;
  const engine::Vector3 screen = camera_->worldToScreenPoint(centre);
  return engine::Vector2(screen.x, screen.y);
}

void PuzzleHarness::placeFinger(engine::GameObject* target, engine::Vector2 delta) {
  const engine::Vector2 pos = screenPointOf(target) + delta;
  finger_->lastFramePos = finger_->pos;
  finger_->frameDelta = pos - finger_->pos;
  finger_->delta = pos - finger_->startPos;
  finger_->pos = pos;
  finger_->pressed = false;
}

void PuzzleHarness::down(engine::GameObject* target, engine::Vector2 delta) {
  finger_ = std::make_shared<ExTouch>();
  finger_->id = ++TouchInput::idCounter;
  finger_->first = true;
  finger_->pos = finger_->startPos = finger_->lastFramePos = screenPointOf(target) + delta;
  finger_->pressed = true;
  finger_->pressTimestamp = engine::Time::time();
  room_->touchInteraction = std::make_unique<TouchInteraction>();
  room_->touchInteraction->valid = true;
  room_->touchInteraction->touches = {finger_};
  room_->touchDown(finger_);
}

void PuzzleHarness::move(engine::GameObject* target, engine::Vector2 delta) {
  if (!room_->touchInteraction) {
    ADD_FAILURE() << "PuzzleHarness: move without a finger down";
    return;
  }
  placeFinger(target, delta);
  finger_->moved = true;
  room_->touchMove();
}

void PuzzleHarness::moveBy(engine::Vector2 rel) {
  if (!room_->touchInteraction) {
    ADD_FAILURE() << "PuzzleHarness: move without a finger down";
    return;
  }
  const engine::Vector2 by(rel.x * static_cast<float>(engine::Device::screenWidth()),
                           rel.y * static_cast<float>(engine::Device::screenHeight()));
  finger_->lastFramePos = finger_->pos;
  finger_->frameDelta = by;
  finger_->frameDeltaRel = rel;
  finger_->pos = finger_->pos + by;
  finger_->delta = finger_->pos - finger_->startPos;
  finger_->pressed = false;
  finger_->moved = true;
  // The move is this frame's: its TouchMove and Update see it once, the next frames see it held.
  frame(true);
  if (finger_) {
    finger_->frameDelta = engine::Vector2();
    finger_->frameDeltaRel = engine::Vector2();
  }
}

void PuzzleHarness::up(engine::GameObject* target, engine::Vector2 delta) {
  if (!room_->touchInteraction) {
    ADD_FAILURE() << "PuzzleHarness: up without a finger down";
    return;
  }
  placeFinger(target, delta);
  finger_->released = true;
  room_->touchUp(finger_);
  room_->touchInteraction.reset();
  finger_.reset();
}

void PuzzleHarness::interrupt() {
  room_->interruptDragAction();
  room_->touchInteraction.reset();
  finger_.reset();
}

void PuzzleHarness::frame(bool fingerMoved) {
  engine::Host::step(1);
  // As in the room's frame: the held finger's TouchMove, then the Update pass.
  if (room_->touchInteraction && room_->touchInteraction->firstTouch) {
    if (!fingerMoved) finger_->frameDelta = engine::Vector2();
    room_->touchMove();
  }
  room_->updateSegScriptables();
}

void PuzzleHarness::frames(int n) {
  for (int i = 0; i < n; ++i) frame(false);
}

void PuzzleHarness::drag(engine::Vector2 frameDeltaRel, int n) {
  if (!room_->touchInteraction) {
    ADD_FAILURE() << "PuzzleHarness: drag without a finger down";
    return;
  }
  // Set for these frames only: a test may also set the held finger's delta itself.
  for (int i = 0; i < n; ++i) {
    finger_->frameDeltaRel = frameDeltaRel;
    frames(1);
  }
  if (finger_) finger_->frameDeltaRel = engine::Vector2();
}

void PuzzleHarness::seconds(float s) {
  const float end = engine::Time::unscaledTime() + s;
  while (engine::Time::unscaledTime() < end) frames(1);
}

}  // namespace testing_support
