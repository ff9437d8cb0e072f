#include "match/room_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/resources.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/room_harness.h"

namespace {

// The probe's board solved press by press: the tests' own adapter.
std::optional<PuzzleMove> probeMove(SegScriptable& scriptable) {
  auto& probe = dynamic_cast<ProbePuzzle&>(scriptable);
  const std::vector<int> order = probe.board.solve();
  const int remaining = static_cast<int>(order.size()) - probe.board.pressed;
  if (remaining <= 0) return std::nullopt;
  return PuzzleMove{probe.buttons[static_cast<std::size_t>(order[static_cast<std::size_t>(probe.board.pressed)])].get(),
                    remaining};
}

struct AdapterCase {
  std::string puzzleId;
  std::function<engine::GameObject*()> tree;
  // A lock with its board beside it under the tree's root.
  bool board = false;
  // Moves that may miss: a dragged button turns by a guessed share until it has measured a drag
  // of its own, and such a move is made again.
  int misses = 0;
};

engine::GameObject* puzzleTemplate(const std::string& name) {
  return engine::instantiate(engine::Templates::load("Puzzles/" + name));
}

// The lock first (the harness hosts the first puzzle), its board beside it.
engine::GameObject* lockWithBoard(const std::string& lock, const std::string& board) {
  engine::GameObject* root = engine::GameObject::create("Pair");
  puzzleTemplate(lock)->transform()->setParent(root->transform(), false);
  engine::GameObject* boardTree = puzzleTemplate(board);
  boardTree->transform()->setParent(root->transform(), false);
  boardTree->transform()->setLocalPosition({5, 0, 0});
  return root;
}

// The board draws its code first, then the lock reads it.
void wireBoard(testing_support::PuzzleHarness& h, const RandomRange& random) {
  engine::GameObject* root = h.scriptable().transform()->parent()->gameObject();
  SegScriptable& board = *root->transform()->getChild(1)->gameObject()->getComponent<SegScriptable>();
  board.hintFor = &h.scriptable();
  h.scriptable().hintedBy = &board;
  ScriptableInitInfo info;
  info.randomRange = random;
  board.difficulty = 3;
  board.init(info);
}

// A move as the walker makes it: a tap, or a press, the finger moved over the walker's drag
// frames and lifted.
void play(testing_support::PuzzleHarness& h, const PuzzleMove& move) {
  h.down(move.target.get());
  if (move.dragRel.x != 0.0f || move.dragRel.y != 0.0f) {
    for (int i = 0; i < RoomWalker::DRAG_FRAMES; ++i) h.moveBy(move.dragRel * (1.0f / RoomWalker::DRAG_FRAMES));
  }
  h.up(move.target.get());
}

}  // namespace

// Each adapter plays its puzzle from the board alone: a tap or drag per move it names, waits while
// the pieces move, and the room sees the puzzle solved after the moves it announced first (and
// the few misses its case allows).
TEST(RoomWalkerAdapters, TheirMovesSolveThePuzzleInTheMovesAnnounced) {
  PuzzleAdapters::instance().add(PID("Probe"), probeMove);
  const std::vector<AdapterCase> cases{
      {"TileSwap", [] { return puzzleTemplate("TileSwap"); }},
      {"TileRot", [] { return puzzleTemplate("TileRot"); }},
      {"Probe", [] { return buildProbePuzzle("probe", 5)->gameObject(); }},
      {"CombLock", [] { return lockWithBoard("CombLock", "CombHint"); }, true, 4},
  };
  for (const AdapterCase& c : cases) {
    for (int seed : {1, 7, 42}) {
      testing_support::PuzzleHarness h(c.tree());
      for (int i = 0; i < 4; ++i) {
        h.room().svgTextures.push_back(std::make_shared<engine::Texture>(8, 8));
        h.room().svgTexturesBorder.push_back(std::make_shared<engine::Texture>(8, 8));
      }
      testing_support::RecordingRandomRange random(seed);
      if (c.board) wireBoard(h, random.binding());
      h.init(random.binding(), 3, 2, 5);
      const PuzzleAdapter* adapter = PuzzleAdapters::instance().find(PID(c.puzzleId));
      ASSERT_NE(adapter, nullptr) << c.puzzleId;

      int announced = -1;
      int taps = 0;
      int left = -1;
      for (int frame = 0; frame < 3000 && !h.solved(); ++frame) {
        const std::optional<PuzzleMove> move = (*adapter)(h.scriptable());
        if (move && move->target) {
          if (announced < 0) announced = move->remaining;
          if (c.misses == 0) {
            EXPECT_EQ(move->remaining, announced - taps) << c.puzzleId << " seed " << seed;
          }
          if (left >= 0) {
            EXPECT_LE(move->remaining, left) << c.puzzleId << " seed " << seed << ": a move undid another";
          }
          left = move->remaining;
          play(h, *move);
          ++taps;
        }
        h.frames(1);
      }
      EXPECT_TRUE(h.solved()) << c.puzzleId << " seed " << seed;
      EXPECT_GT(taps, 0) << c.puzzleId << " seed " << seed;
      EXPECT_GE(taps, announced) << c.puzzleId << " seed " << seed;
      EXPECT_LE(taps, announced + c.misses) << c.puzzleId << " seed " << seed;
      EXPECT_FALSE((*adapter)(h.scriptable())) << c.puzzleId << ": a solved board has no move";
    }
  }
}

namespace {

using RoomWalk = testing_support::RoomSceneTest;

WalkRoomCase studyWalk() {
  WalkRoomCase c;
  c.scene = "DetectiveOffice";
  c.tree = std::filesystem::path(QUORVIA_DATA_ROOT) / "rooms/DetectiveOffice/2/study.tree";
  c.seed = 4242;
  c.frameLimit = 20000;
  return c;
}

// The errors logged.
std::vector<std::string> errorsOf(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const auto& entry : log.entries()) {
    if (entry.level >= engine::LogLevel::Error) errors.push_back(entry.message);
  }
  return errors;
}

}  // namespace

// The first theme's study from the fade-in to the door by touches alone: its drawer tapped open,
// its shutter dragged down, its hint looked at, all three puzzles solved, every point earned before the exit, nothing logged as an error; the same seed walks the same
// steps again.
TEST_F(RoomWalk, TheStudyIsPlayedByTouchesFromFadeInToTheExitAndAgainTheSame) {
  std::vector<std::string> first;
  {
    testing_support::LogCapture log;
    std::vector<std::string> puzzlesLeft;
    const WalkRoomResult walk = walkRoom(studyWalk());
    ASSERT_TRUE(walk.ok) << walk.error << "\n" << (walk.lines.empty() ? "" : walk.lines.back());
    EXPECT_EQ(errorsOf(log), std::vector<std::string>{});
    Room* walked = engine::findObjectOfType<Room>();
    ASSERT_NE(walked, nullptr);
    for (const engine::Ref<Segment>& seg : walked->segList) {
      if (seg && seg->scriptable && seg->scriptable->isPuzzle && !seg->scriptable->finished) {
        puzzlesLeft.push_back(seg->scriptable->id.value());
      }
    }
    EXPECT_EQ(puzzlesLeft, std::vector<std::string>{});
    EXPECT_EQ(walked->analyticData.solvedPuzzles.size(), 3u);
    EXPECT_EQ(walked->player.progress.points, walked->player.progress.maxPoints);
    // Every point but the exit's was earned in the room.
    EXPECT_EQ(walk.pointsAtExit, walk.maxPoints - Room::EXIT_PROGRESS_POINTS);
    // A step whose line holds both texts.
    const auto stepWith = [&](const std::string& how, const std::string& what) {
      return std::any_of(walk.lines.begin(), walk.lines.end(), [&](const std::string& line) {
        return line.find(how) != std::string::npos && line.find(what) != std::string::npos;
      });
    };
    EXPECT_TRUE(stepWith(" tap ", "Anim Drawer@Study"));
    EXPECT_TRUE(stepWith(" drag ", "Anim Shutter@Study"));
    EXPECT_TRUE(stepWith(" tap ", "Pickup CombCode@CombCode"));
    EXPECT_TRUE(stepWith(" key ", "close the hint"));
    first = walk.lines;
    releaseMatchEnd();
  }
  const WalkRoomResult again = walkRoom(studyWalk());
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.lines, first);
}
