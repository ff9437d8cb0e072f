#pragma once
// The puzzle harness: one puzzle hosted by a real Room, so a puzzle test plays it the way the room
// does and sees a finish the way the room sees it.
//
//   auto tree = engine::instantiate(engine::Templates::load("Puzzles/TileSwap"));   // or a builder tree
//   testing_support::PuzzleHarness h(tree);
//   testing_support::ScriptedRandomRange draws;  draws.expect(0, 9, 4) ...;
//   h.init(draws.binding(), 3, 2, 4);              // difficulty 3 in the range 2..4
//   h.down(tile0);  h.frames(10);  h.down(tile4);  h.seconds(1.0f);
//   EXPECT_TRUE(h.solved());                        // the room's reward came
//   EXPECT_EQ(h.sounds(), (std::vector<std::string>{"puzzleSegmentRise", ...}));
//
// What it sets up: a Room on its own object with RoomShared and a RoomAudioLib whose every clip is
// a silent test clip named after its field (a list field holds one clip, "<field>0"), a camera
// at (0, 0, -2) looking along +z (move it with `camera()`), and the puzzle: the first SegScriptable
// of the tree, in a Segment of its own when the tree has none, listed in the room's `segList`.
// The puzzle stands enabled (counters set so) and in focus, and the camera counts as zoomed on
// it, so touches reach it.
//
// Every event goes through the room's own delivery and Room::scriptableDispatchEvent:
// - down/move/up put the room's first finger on the screen point of the object's centre (plus
//   `delta` pixels) and run the room's touchDown, touchMove and touchUp, which cast the ray,
//   walk the touch targets and hand the puzzle its hits (a Block in front, a puzzle waiting for
//   items, a finger off the puzzle behave as in a room); `interrupt` runs interruptDragAction.
//   They act at once, between frames.
// - frames(n) steps the host n frames of the fixed step (1/60 s unless set) and after each one
//   sends, as the room's frame does, a TouchMove while a finger is down (where it last was) and
//   then the room's Update pass; seconds(s) does frames until s seconds have passed; drag(rel, n)
//   does n frames in which the held finger moves by `rel` of the screen each.
// Sounds started through CorvelAudio and the engine log are captured from construction on.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/object/game_object.h"
#include "match/room.h"
#include "room/srand.h"
#include "tests/support/log_capture.h"
#include "tests/support/sound_capture.h"

namespace testing_support {

class PuzzleHarness {
 public:
  // Takes the tree (a template copy or a builder tree); fails the test when it holds no puzzle.
  explicit PuzzleHarness(engine::GameObject* tree);
  ~PuzzleHarness();
  PuzzleHarness(const PuzzleHarness&) = delete;
  PuzzleHarness& operator=(const PuzzleHarness&) = delete;

  // Initialises the puzzle through the room (Room::initScriptable with this random source):
  // difficulty stored, picture pool handed over when it needs one, `init` called.
  void init(const RandomRange& randomRange, int difficulty = 0, int minDifficulty = 0, int maxDifficulty = 0);

  void down(engine::GameObject* target, engine::Vector2 delta = {});
  void move(engine::GameObject* target, engine::Vector2 delta = {});
  void up(engine::GameObject* target, engine::Vector2 delta = {});
  void interrupt();
  void frames(int n = 1);
  void seconds(float s);
  // n frames in which the held finger moves by `frameDeltaRel` (fractions of the screen's width
  // and height) each: what a puzzle that follows the finger in its Update reads.
  void drag(engine::Vector2 frameDeltaRel, int n = 1);
  // One frame in which the held finger moves by `rel` (fractions of the screen's width and height),
  // as the platform reports a move: that frame's touch-move and Update see it, once.
  void moveBy(engine::Vector2 rel);

  Room& room() { return *room_; }
  SegScriptable& scriptable() { return *scriptable_; }
  template <class P>
  P& puzzle() {
    return dynamic_cast<P&>(*scriptable_);
  }
  engine::Camera& camera() { return *camera_; }
  RoomAudioLib& audioLib() { return *audioLib_; }
  // Sets the puzzle's focus (the room clears it when the camera leaves the puzzle).
  void setFocus(bool inFocus) { scriptable_->inFocus = inFocus; }

  // How often the room rewarded the puzzle as solved (its analytics record of solved puzzles).
  int solvedCount() const { return static_cast<int>(room_->analyticData.solvedPuzzles.size()); }
  bool solved() const { return solvedCount() > 0; }
  // Clip names of the sounds started, oldest first.
  const std::vector<std::string>& sounds() const { return sounds_.played(); }
  LogCapture& log() { return log_; }

  // The screen point under which the object's centre lies.
  engine::Vector2 screenPointOf(engine::GameObject* target) const;

 private:
  void placeFinger(engine::GameObject* target, engine::Vector2 delta);
  // One frame of the fixed step; a finger that moved keeps its frame's motion for its TouchMove.
  void frame(bool fingerMoved);

  LogCapture log_;
  SoundCapture sounds_;
  engine::GameObject* host_ = nullptr;
  engine::GameObject* tree_ = nullptr;
  Room* room_ = nullptr;
  RoomAudioLib* audioLib_ = nullptr;
  engine::Camera* camera_ = nullptr;
  SegScriptable* scriptable_ = nullptr;
  ExTouchRef finger_;
};

}  // namespace testing_support
