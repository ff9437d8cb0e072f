#pragma once
// The room walker: plays a single-player room from its fade-in to the exit by touches alone, the
// way a player would. It reads the room (segments, touch targets, camera areas, inventory,
// puzzles' boards) and acts only through ScriptedInput: a tap or a short drag on the screen point
// of a collider's centre as the player's camera shows it, or a tap on the HUD's back button.
//
// Each step waits while scene input is blocked or something moves (camera, flight, animation,
// poof), then picks the first target that can act, the current view first, then segment order:
// pickups with room in the inventory, puts of held items, poofs, animated parts, puzzles with no
// missing items (and puzzles whose missing items are all held, which take them when looked at),
// and the exit. A hint item is looked at once and its picture closed. A target outside the current view is reached through the zoom targets of the
// camera areas above it (the camera's own plan confirms each zoom) or by going back.
//
// Puzzles are solved through their rules boards: an adapter per puzzle id turns the board's
// solving moves into taps on the puzzle's own touch targets.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/object/game_object.h"
#include "match/room.h"

// One move of a puzzle adapter: the object to touch, and how many moves are left with this one.
struct PuzzleMove {
  engine::Ref<engine::GameObject> target;  // null: wait, the puzzle's pieces still move
  int remaining = 0;
  // A drag from the target by this share of the screen's width and height; none: a tap.
  engine::Vector2 dragRel = engine::Vector2();
};

// Reads the puzzle's board and names its next move; nothing when it knows no move (solved).
using PuzzleAdapter = std::function<std::optional<PuzzleMove>(SegScriptable& puzzle)>;

class PuzzleAdapters {
 public:
  // The game's puzzles the walker can solve: tile-swap, tile-rotation and the combination lock.
  static PuzzleAdapters& instance();
  void add(const PID& puzzleId, PuzzleAdapter adapter);
  const PuzzleAdapter* find(const PID& puzzleId) const;

 private:
  PuzzleAdapters();
  std::map<std::string, PuzzleAdapter> adapters_;
};

class RoomWalker {
 public:
  static constexpr int STALL_FRAMES = 600;
  static constexpr int DRAG_FRAMES = 18;  // 0.3 s at the fixed step
  static constexpr int DRAG_TRIES = 3;

  explicit RoomWalker(Room& room) : room_(&room) {}

  // Steps the host frame by frame until the exit flight has ended with all points, an error, or
  // `frameLimit` frames. True on success; otherwise `error()` says why.
  bool run(int frameLimit);
  // Decides and queues this frame's input; false once the walk has ended (see `done`, `error`).
  bool step();

  bool done() const { return done_; }
  const std::string& error() const { return error_; }
  // One line per step: frame, touch and screen point, target and action, its effect.
  const std::vector<std::string>& lines() const { return lines_; }
  // The points when the exit was touched (-1 before), and the room's most.
  int pointsAtExit() const { return pointsAtExit_; }
  // Told of each line as it is completed.
  std::function<void(const std::string&)> onLine;

 private:
  enum class Kind { Pickup, Put, Poof, Anim, Puzzle, PuzzleItems, Exit };
  struct Candidate {
    Kind kind{};
    engine::Ref<TouchTarget> tt;      // the target to touch (the puzzle's: chosen by its adapter)
    engine::Ref<SegPiece> piece;
    engine::Ref<SegCamArea> area;     // where it is touched from; null: the overview
    std::string label;
  };
  // A queued gesture: one finger's frames.
  struct Gesture {
    std::vector<engine::Vector2> points;  // press at the first, move through the rest
    int frame = 0;
    bool key = false;  // the back key instead of a finger
  };

  bool busy();
  std::string progressSignature() const;
  std::vector<Candidate> candidates() const;
  void addCandidate(std::vector<Candidate>& out, TouchTarget* tt) const;
  // Acts on the candidate or on the way to it; false when it cannot be reached from here.
  bool act(const Candidate& c);
  bool actOnPuzzle(const Candidate& c);
  bool reach(SegCamArea* area, const std::string& label);
  bool tapBack(const std::string& label);
  void closeHint();
  // The device's back key, which the game takes as the HUD's back or close button.
  void pressBackKey(const std::string& what);
  void tap(const engine::Vector2& point, const std::string& what);
  void drag(const engine::Vector2& from, const engine::Vector2& to, const std::string& what);
  std::optional<engine::Vector2> screenPoint(const engine::GameObject& object) const;
  static bool overUI(const engine::Vector2& point);
  std::optional<engine::Vector2> animEndPoint(SegAnimation& anim) const;
  std::string effect() const;
  void finishLine();
  void fail(const std::string& why);
  bool finishedWithAllPoints() const;

  engine::Ref<Room> room_;
  std::optional<Gesture> gesture_;
  std::string pendingLine_;
  std::vector<std::string> lines_;
  std::string error_;
  bool done_ = false;
  int frame_ = 0;
  // What counts as progress (points, zoom, inventory, finished pieces, puzzle moves left) and
  // the frame it last changed: a walk that stands still that long has stalled.
  std::string lastSignature_;
  int lastProgressFrame_ = 0;
  int puzzleRemaining_ = 0;
  std::string lastAction_;
  int settleFrames_ = 0;   // frames to let an action take effect before the next
  int pointsAtExit_ = -1;
  engine::Vector2 lastBackPoint_;
  // Per puzzle: its moves at first sight; per animation: drags tried.
  std::map<const SegScriptable*, int> puzzleMoves_;
  std::map<const SegAnimation*, int> dragTries_;
  std::map<const SegScriptable*, int> puzzleWaits_;  // frames waited on it since its last move
  std::vector<const SegItem*> hintsSeen_;
};

// A walk of a room scene as the walk-room command runs it: the scene loaded in single mode with a
// match's hand-over of the tree and seed, the walker run until the exit or `frameLimit` frames.
struct WalkRoomCase {
  std::string scene;
  std::filesystem::path tree;
  int seed = 0;
  int difficulty = 1;
  int frameLimit = 20000;
};
struct WalkRoomResult {
  bool ok = false;
  std::string error;
  std::vector<std::string> lines;
  int pointsAtExit = -1;  // the points when the exit was touched
  int maxPoints = 0;
};
// `onLine` sees each line as it is made.
WalkRoomResult walkRoom(const WalkRoomCase& c, const std::function<void(const std::string&)>& onLine = {});
