#pragma once
// A bare room for the touch tests, without a scene: the room's own update is off and each frame
// steps the host (input, UI events, clocks) and then runs the room's input step. A camera at
// z -5 looks along +z; two probe puzzles stand one behind the other on its axis ("Near" at z 0,
// "Far" at z 1) with a Block target in front of them (inactive); the room rail has two cameras
// either side of the camera; a zoom area "Area" of two cameras either side holds both puzzles.
//
// The calls a gesture leads to are read as a log, one line per change seen after a frame:
// puzzle events other than TouchMove ("Near TouchDown"), camera drags and their run-outs, a pinch,
// a camera move, the zoom depth, the held items, an animation drag and the end of the gesture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/time.h"
#include "match/room.h"
#include "tests/support/camera_steps.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/random_range_recorder.h"
#include "ui/corvel_ui.h"

namespace testing_support {

class TouchRoom : public ::testing::Test {
 public:
  using Vector2 = engine::Vector2;
  using Vector3 = engine::Vector3;

  void SetUp() override {
    engine::Input::install();
    engine::Host::setFixedStep(engine::Host::kDefaultFixedStep);
    Room::roomParams = RoomParams();
    room = engine::GameObject::create("Room")->addComponent<Room>();
    room->setEnabled(false);  // the test runs the input step itself
    engine::GameObject* cameraObject = engine::GameObject::create("Camera");
    cameraObject->transform()->setPosition(Vector3(0, 0, -5));
    camera = cameraObject->addComponent<engine::Camera>();
    room->player.camera = camera;
    near = probeAt("Near", 0.0f);
    far = probeAt("Far", 1.0f);
    block = engine::GameObject::create("Block");
    block->transform()->setPosition(Vector3(0, 0, -1));
    TouchTarget::add(block, TTAction::Block, nullptr, nullptr);
    block->setActive(false);
    for (float x : {2.0f, -2.0f}) room->moveCameras.emplace_back(cameraAt("RailCam", Vector3(x, 0, -5)));
    engine::GameObject* areaObject = engine::GameObject::create("Area");
    area = areaObject->addComponent<SegCamArea>();
    area->counters = SegPieceCounters{0, 1, 0, 1, 0};
    area->dragDirection = CamDragDirection::Horizontal;
    for (float x : {-1.0f, 1.0f}) area->cameras.emplace_back(cameraAt("AreaCam", Vector3(x, 0, -5)));
    area->interactables = {near, far};
  }

  void TearDown() override {
    engine::ScriptedInput::reset();
    CorvelUI::disabled = false;
    Room::roomParams = RoomParams();
  }

  static engine::GameObject* cameraAt(const std::string& name, const Vector3& at) {
    engine::GameObject* go = engine::GameObject::create(name);
    go->transform()->setPosition(at);
    return go;
  }

  ProbePuzzle* probeAt(const std::string& name, float z) {
    ProbePuzzle* probe = buildProbePuzzle(name, 1);
    probe->transform()->setPosition(Vector3(0, 0, z));
    probe->counters = SegPieceCounters{0, 1, 0, 1, 0};
    ScriptableInitInfo info;
    info.randomRange = draws.binding();
    room->initScriptable(probe, 0, info);
    room->segList.emplace_back(probe->seg.get());
    return probe;
  }

  // Zooms in where the camera stands, into no area (a view of one camera) or into `zoomArea`,
  // whose puzzles then lie in it.
  void zoom(SegCamArea* zoomArea = nullptr) {
    for (ProbePuzzle* probe : {near, far}) probe->inCamArea = zoomArea;
    room->zoomCameraTo(camera->transform()->position(), engine::Quaternion::identity, zoomArea, zoomArea, 1.0f);
    runCameraMove(*room);
  }

  Vector2 screenOf(const Vector3& world) const {
    const Vector3 screen = camera->worldToScreenPoint(world);
    return Vector2(screen.x, screen.y);
  }

  // One frame: the host's systems, then the room's input step; the changes it made go to `calls`.
  void frame() {
    engine::Host::step(1);
    ++frameIndex;
    room->handleInput();
    record();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  void press(int finger, const Vector3& world) { engine::ScriptedInput::press(finger, screenOf(world)); }
  void pressScreen(int finger, const Vector2& at) { engine::ScriptedInput::press(finger, at); }
  void move(int finger, const Vector3& world) { engine::ScriptedInput::move(finger, screenOf(world)); }
  void moveScreen(int finger, const Vector2& at) { engine::ScriptedInput::move(finger, at); }
  void release(int finger) { engine::ScriptedInput::release(finger); }

  void tap(const Vector3& world) {
    press(0, world);
    frame();
    release(0);
    frame();
  }

  static int downs(const ProbePuzzle* p) { return p->count(ScriptableEvent::TouchDown); }

  // The log of changes, each line with the frame it was seen in ("f2 rail drag").
  void record() {
    const CameraState& state = room->player.camState;
    auto note = [&](const std::string& what) { calls.push_back("f" + std::to_string(frameIndex) + " " + what); };
    for (ProbePuzzle* probe : {near, far}) {
      std::size_t& seen = probe == near ? nearSeen : farSeen;
      for (; seen < probe->received.size(); ++seen) {
        const ScriptableEvent e = probe->received[seen].e;
        if (e == ScriptableEvent::TouchMove || e == ScriptableEvent::Update) continue;
        note(probe->gameObject()->name() + " " + eventName(e));
      }
    }
    auto edge = [&](bool now, bool& was, const std::string& on, const std::string& off) {
      if (now && !was && !on.empty()) note(on);
      if (!now && was && !off.empty()) note(off);
      was = now;
    };
    edge(state.camDrag.has_value(), seen.camDrag, "rail drag", "");
    edge(state.dragStop.has_value(), seen.dragStop, "rail run-out", "");
    edge(state.zoomCamDrag.has_value(), seen.zoomCamDrag, "zoom drag", "");
    edge(state.zoomDragStop.has_value(), seen.zoomDragStop, "zoom run-out", "");
    edge(room->touchInteraction && room->touchInteraction->pinch, seen.pinch, "pinch", "");
    edge(room->cameraMoveRunning(), seen.move, "camera move", "");
    edge(room->segAnimDrag.has_value(), seen.animDrag, "anim drag", "");
    if (state.stack.size() != seen.depth) {
      seen.depth = state.stack.size();
      note("zoom depth " + std::to_string(seen.depth));
    }
    if (room->player.inventory.items.size() != seen.items) {
      seen.items = room->player.inventory.items.size();
      note("items " + std::to_string(seen.items));
    }
    edge(room->touchInteraction != nullptr, seen.gesture, "", "gesture ends");
  }
  // Starts the log afresh from the room's state now.
  void clearCalls() {
    record();
    calls.clear();
  }

  static std::string eventName(ScriptableEvent e) {
    switch (e) {
      case ScriptableEvent::TouchDown: return "TouchDown";
      case ScriptableEvent::TouchMove: return "TouchMove";
      case ScriptableEvent::TouchUp: return "TouchUp";
      case ScriptableEvent::TouchInterrupt: return "TouchInterrupt";
      default: return "Update";
    }
  }

  RecordingRandomRange draws{11};
  Room* room = nullptr;
  engine::Camera* camera = nullptr;
  ProbePuzzle* near = nullptr;
  ProbePuzzle* far = nullptr;
  engine::GameObject* block = nullptr;
  SegCamArea* area = nullptr;
  std::vector<std::string> calls;
  int frameIndex = 0;

 private:
  struct Seen {
    bool camDrag = false, dragStop = false, zoomCamDrag = false, zoomDragStop = false, pinch = false, move = false,
         animDrag = false, gesture = false;
    std::size_t depth = 0;
    std::size_t items = 0;
  } seen;
  std::size_t nearSeen = 0;
  std::size_t farSeen = 0;
};

}  // namespace testing_support
