#pragma once
// The room walker: plays a single-player room from its fade-in to the exit by touches alone, the
// way a player would, and proves that the room can be finished. It reads the room (segments,
// touch targets, camera areas, inventory, puzzles' boards, the tutorial's step) and acts only
// through ScriptedInput: a tap or a short drag on a screen point of a collider as the player's
// camera shows it, the device's back key, or a HUD button's click, which the room scenes (they
// have no UI event system) receive as that system would raise it.
//
// Each step waits while scene input is blocked or something moves (camera, flight, animation,
// poof), then picks the first target that can act, the current view first, then segment order:
// pickups with room in the inventory, puts of held items, poofs, animated parts, puzzles with no
// missing items (and puzzles whose missing items are all held, which take them when looked at),
// and, once nothing else can act, the exit. A hint item is looked at once and its picture closed.
// A target outside the current view is reached through the zoom targets of the camera areas above
// it (the camera's own plan confirms each zoom), by going back, or on the overview by dragging
// the room's rail until it is on the screen. A tap is made at a point of the target's collider
// that no other target would take first (the HUD's elements included), and each step's line
// names what the touch actually reached.
//
// A tutorial match is walked as its steps gate it: each step's own target in order, until the
// tutorial lets everything through; alone, the walk stops at the powerup throw, as a
// single-player walk has no opponent to duel.
//
// Against an opponent (`playVersus`) the walker also throws: each held powerup once the opponent
// carries no condition (a Shield it puts on itself), the tutorial's powerup at its throw; it picks
// a frame in every duel, answers the condition put on the player (walker_tasks.h), and waits
// through the room's fade-in, countdown, a silent opponent and the end. The server may end the
// walk: the opponent out through the door and the bonus time over, or a forfeit; the player's own
// exit is proven by the door alone, the points being what the opponent's powerups left.
//
// The walk is proven when the player is out through the door with every point the room gives
// earned before the exit (exactly maxPoints - 2: the door adds the last 2) and every initialised
// puzzle finished; otherwise it fails with the reason.
//
// Puzzles are solved through their rules boards: an adapter per puzzle id turns the board's
// solving moves into taps on the puzzle's own touch targets. A puzzle whose touches keep missing
// (its moves left do not shrink) more often than the walk allows fails the walk, naming it.
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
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
  // A drag pressed on the target (at `pressAt` when set) and moved through these screen points (pixels),
  // in order, then released; empty: the tap or `dragRel` drag above.
  std::vector<engine::Vector2> path{};
  // Where the press lands (pixels); none: the target's screen point. For a part whose box is
  // centred where the part itself is not, a ring about its hole.
  std::optional<engine::Vector2> pressAt{};
  // With `path`: the finger jumps from point to point and rests on each rather than gliding, so
  // it never lies over what is between them (the gap between two cells, where the wide scan of a
  // board seen aslant takes the cell nearest the camera, not the one the stroke goes to).
  bool hop = false;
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

// What a walk out through the door proved.
struct WalkProof {
  int frame = -1;             // the walk's frame when the exit flight had ended
  int pointsBeforeExit = -1;  // the points when the door was touched
  int maxPoints = 0;
  int puzzles = 0;  // the room's initialised puzzles
  int puzzlesFinished = 0;
  // "out through the door at frame F: E of M points earned before the exit, P of P puzzles
  // finished"
  std::string text() const;
};

class RoomWalker {
 public:
  static constexpr int STALL_FRAMES = 600;
  static constexpr int DRAG_FRAMES = 18;  // 0.3 s at the fixed step
  // A drag through points: each leg takes at least these frames, and one more per this many pixels.
  static constexpr int PATH_LEG_FRAMES = 6;
  static constexpr float PATH_LEG_PIXELS_PER_FRAME = 24.0f;
  // The finger's point in each frame of a drag pressed at `from` and moved through `through`:
  // `from` first, every leg ending exactly on its point; hopping, each point held for a leg's
  // frames with nothing between.
  static std::vector<engine::Vector2> pathPoints(const engine::Vector2& from, const std::vector<engine::Vector2>& through,
                                                 bool hop = false);
  static constexpr int DRAG_TRIES = 3;
  static constexpr int PAN_TRIES = 12;  // rail drags towards one target that bring it no nearer
  // A target on the screen but covered is looked at from along the rail: drags of this share of
  // the screen, turning at the rail's end or where it leaves the screen, at most this often.
  static constexpr float SWEEP_SHARE = 0.1f;
  static constexpr int SWEEP_TURNS = 1;
  static constexpr int REPEATS = 20;    // the same touch for the same purpose: the walk goes round
  // Moves of one puzzle after which its moves left did not shrink (a touch missed) that the walk
  // allows; one more fails it, naming the puzzle.
  static constexpr int PUZZLE_MISSES = 4;
  // Clicks on one powerup slot that threw it; a refused throw frees its slot again.
  static constexpr int THROW_TRIES = 3;

  explicit RoomWalker(Room& room);
  ~RoomWalker();
  RoomWalker(const RoomWalker&) = delete;
  RoomWalker& operator=(const RoomWalker&) = delete;

  // Steps the host frame by frame until the player is out through the door, an error, or
  // `frameLimit` frames. True when the walk is proven; otherwise `error()` says why.
  bool run(int frameLimit);
  // Decides and queues this frame's input; false once the walk has ended (see `done`, `error`).
  bool step();
  // After each host frame that followed a `step` (run() calls it itself): notes what the frame's
  // touch reached and the exit; false once the walk has ended.
  bool advance();

  // Walks against an opponent (see above), before the first step.
  void playVersus() { versus_ = true; }
  // Against an opponent: the match ended by the server's word rather than the player's own exit.
  bool endedByServer() const { return endedByServer_; }
  // Against an opponent: told of each event worth a line (a throw, a duel, a condition, the lead,
  // the opponent's win, the door).
  std::function<void(const std::string&)> onEvent;

  bool done() const { return done_; }
  const std::string& error() const { return error_; }
  // One line per step: frame, touch and screen point, what it reached and what for, its effect.
  const std::vector<std::string>& lines() const { return lines_; }
  // Filled once the player has left through the door.
  const WalkProof& proof() const { return proof_; }
  // What the walk would still act on, the door aside, each by its label: empty once a room
  // without a door (a test room) has nothing left to give.
  std::vector<std::string> targetsLeft() const;
  // Told of each line as it is completed.
  std::function<void(const std::string&)> onLine;

 private:
  enum class Kind { Pickup, Put, Poof, Anim, Puzzle, PuzzleItems, Exit };
  struct Candidate {
    Kind kind{};
    engine::Ref<TouchTarget> tt;   // the target to touch (the puzzle's: chosen by its adapter)
    engine::Ref<SegPiece> piece;
    engine::Ref<SegCamArea> area;  // where it is touched from; null: the overview
    std::string label;
    std::string purpose;           // why, when not for its own sake (" for the tutorial's ...")
  };
  // A queued gesture: one finger's frames, or the back key.
  struct Gesture {
    std::vector<engine::Vector2> points;  // press at the first, move through the rest
    int frame = 0;
    bool key = false;
  };
  // The line of the gesture under way: how, where, what was meant and what for.
  struct Intent {
    int frame = 0;
    std::string how;  // "tap (x,y)", "drag (x,y)->(x,y)", "key Back", "click Name"
    std::string target;
    std::string purpose;
    bool checked = false;  // the touch's reach is compared with `target`
    // A task's touch (a condition's answer, a duel's pick, a throw), made as often as it takes.
    bool repeatable = false;
  };

  bool busy();
  // What counts as progress, written into `s`.
  void writeProgressSignature(std::string& s);
  std::vector<Candidate> candidates() const;
  std::vector<Candidate> tutorialCandidates(bool& stop);
  void addCandidate(std::vector<Candidate>& out, TouchTarget* tt) const;
  // Acts on the candidate or on the way to it; false when it cannot be reached from here.
  bool act(const Candidate& c);
  bool actOnPuzzle(const Candidate& c);
  bool reach(SegCamArea* area, const std::string& label);
  // Drags the camera's rail (the room's on the overview, a scrolling area's when zoomed) towards
  // the target; false when it cannot.
  bool panTowards(const engine::GameObject& target, const std::string& label);
  bool freeToDrag(const engine::Vector2& point) const;
  bool tapBack(const std::string& label);
  void closeHint();
  void clickButton(engine::Button& button, const std::string& purpose);
  // The device's back key, which the game takes as the HUD's back or close button.
  void pressBackKey(const std::string& purpose);
  void tap(const engine::Vector2& point, const std::string& target, const std::string& purpose, bool checked = true);
  void drag(const engine::Vector2& from, const engine::Vector2& to, const std::string& target, const std::string& purpose,
            bool checked = true);
  // Pressed at `from`, moved through each of `through` in turn, released at the last.
  void dragThrough(const engine::Vector2& from, const std::vector<engine::Vector2>& through, const std::string& target,
                   const std::string& purpose, bool hop = false);
  // A point of the object's collider on the screen, clear of the HUD and, for a touch target, of
  // every other target that would act on it first; nothing when there is none.
  std::optional<engine::Vector2> screenPoint(const engine::GameObject& object, const TouchTarget* tt) const;
  bool clearShot(const engine::Vector2& point, const TouchTarget& tt) const;
  static bool overUI(const engine::Vector2& point);
  std::optional<engine::Vector2> animEndPoint(SegAnimation& anim) const;
  // After the frame that pressed a finger: what the touch took (an animated part, a puzzle).
  void noteTouchDown();
  void finishLine();
  // Against an opponent (room_walker_versus.cpp): the duel's pick and the condition's answer,
  // before anything waits for the room; true when this step is spent.
  bool versusStep();
  // The held powerup's throw, once the room rests; true when a slot was clicked.
  bool throwPowerup();
  // The events of this frame, told through onEvent.
  void noteVersusEvents();
  // A wait the match imposes (fade-in, countdown, a silent opponent, a duel, the end): no stall.
  bool matchWaits() const;
  void event(const std::string& line);
  // The touch under way is a task's (see Intent::repeatable).
  void markRepeatable();
  // The room's state as a failure names it: its blocks, the tutorial's step, the conditions.
  std::string roomState() const;
  void fail(const std::string& why);
  void cannot(const std::string& label, const std::string& why);
  // After the frame in which the door was touched, and once the exit flight has ended.
  void noteExit(int pointsBefore);
  void finishWalk();

  engine::Ref<Room> room_;
  bool tutorial_ = false;
  std::optional<Gesture> gesture_;
  std::optional<Intent> intent_;
  std::string reached_;      // what the touch under way reached (the room's click, the finger's take)
  bool pressedThisFrame_ = false;
  std::vector<std::string> lines_;
  std::string error_;
  bool done_ = false;
  int frame_ = 0;
  WalkProof proof_;
  bool exited_ = false;
  // What counts as progress (points, zoom, camera, inventory, finished pieces, puzzle moves left,
  // tutorial step) and the frame it last changed: a walk that stands still that long has stalled.
  std::string lastSignature_;
  std::string signature_;  // this frame's
  float cameraX_ = 0.0f;   // the camera's position when last formatted, and its text
  std::array<char, 32> cameraXText_{};
  int lastProgressFrame_ = 0;
  int puzzleRemaining_ = 0;
  // The target the walk last tried to act on, and why it could not when it could not.
  std::string lastTried_;
  std::string lastWhyNot_;
  std::vector<std::string> unreached_;  // targets passed over for the exit, by label
  int settleFrames_ = 0;  // frames to let an action take effect before the next
  engine::Vector2 lastBackPoint_;
  // Per puzzle: its moves at first sight; per animation: drags tried.
  std::map<const SegScriptable*, int> puzzleMoves_;
  std::map<const SegAnimation*, int> dragTries_;
  std::map<const SegScriptable*, int> puzzleWaits_;  // steps waited on it since its last move
  // The puzzle last moved, its moves left then, and its misses since the walk turned to it.
  const SegScriptable* missPuzzle_ = nullptr;
  int missLeft_ = -1;
  int misses_ = 0;
  // Against an opponent: what was last seen of the match, for its events.
  bool versus_ = false;
  bool endedByServer_ = false;
  int pointsBefore_ = 0;
  bool endedBefore_ = false;
  std::weak_ptr<BattleshipGame> duelSeen_;     // the duel whose lines were given
  std::weak_ptr<BattleshipGame> duelPicked_;   // the duel a frame was picked in
  bool duelResultTold_ = false;
  std::vector<std::pair<std::shared_ptr<Condition>, float>> conditionsSeen_;  // with the time each came
  std::vector<PID> opponentConditions_;
  std::map<const Item*, int> throws_;  // per powerup slot, the clicks that threw it
  int lead_ = 0;                       // 1: ahead, -1: behind, 0: level
  bool opponentWonSeen_ = false;
  bool lockSeen_ = false;
  bool penaltySeen_ = false;
  std::vector<const SegItem*> hintsSeen_;
  std::map<std::string, int> repeats_;  // per touch and purpose, how often it was made
  // Rail drags: the finger's direction that brings targets nearer, and per target the drags that
  // did not.
  std::array<float, 3> panSigns_{1.0f, 1.0f, 1.0f};  // the room's rail, a horizontal and a vertical area
  const engine::GameObject* panTarget_ = nullptr;
  int panRail_ = -1;
  std::string panLabel_;
  float panDistance_ = 0.0f;
  int panMisses_ = 0;
  // Looking past what covers the target: the finger's direction along the rail (0: not), and
  // where the camera stood at the last drag.
  float panSweep_ = 0.0f;
  float panEyeAt_ = 0.0f;
};

// A walk of a room scene as the walk-room command runs it: the scene loaded in single mode with a
// match's hand-over of the tree and seed, and no backend; the walker run until the exit or
// `frameLimit` frames.
struct WalkRoomCase {
  std::string scene;
  std::filesystem::path tree;
  int seed = 0;
  int difficulty = 0;  // 0: the tree's folder's (treeFolderDifficulty)
  int frameLimit = 20000;
  // None: a tree below a "Tutorial" folder is a tutorial match (isTutorialTree).
  std::optional<bool> tutorial;
};
struct WalkRoomResult {
  bool ok = false;
  std::string error;
  std::vector<std::string> lines;
  WalkProof proof;      // filled once out through the door
  int roomSize = -1;    // the room size the difficulty chose
};
// `onLine` sees each line as it is made.
WalkRoomResult walkRoom(const WalkRoomCase& c, const std::function<void(const std::string&)>& onLine = {});
// The walk's set-up: the scene loaded with the case's hand-over, its room not yet started (the
// next frame starts it); null and `error` set when the tree or the scene cannot be read.
Room* loadWalkRoom(const WalkRoomCase& c, std::string& error);

// The difficulty a tree of the game's data is authored for: the name of its folder
// ("<theme>/<difficulty>/<name>.tree"), 1 when that is no number.
int treeFolderDifficulty(const std::filesystem::path& tree);
// A tree of the tutorial's folder: "Tutorial/<theme>/<difficulty>/<name>.tree".
bool isTutorialTree(const std::filesystem::path& tree);
