#include "match/room_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/device.h"
#include "engine/input/input.h"
#include "engine/object/instantiate.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "match/walker_adapters.h"
#include "puzzles/picture/math_swap.h"
#include "puzzles/picture/tile_swap.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_puzzle.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/room_harness.h"
#include "tests/support/temp_dir.h"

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
void wireBoard(testing_support::PuzzleHarness& h, const RandomRange& random, int difficulty = 3) {
  engine::GameObject* root = h.scriptable().transform()->parent()->gameObject();
  SegScriptable& board = *root->transform()->getChild(1)->gameObject()->getComponent<SegScriptable>();
  board.hintFor = &h.scriptable();
  h.scriptable().hintedBy = &board;
  ScriptableInitInfo info;
  info.randomRange = random;
  board.difficulty = difficulty;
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

// A lock and the board that holds its code, or a puzzle alone, from the puzzles' templates.
struct ThemeAdapterCase {
  std::string puzzleId;
  std::string puzzle;  // template
  std::string board;   // the lock's board's template; empty: none
  int lowest = 0;      // the puzzle's range of difficulties
  int highest = 0;
  // Moves that may miss: a drag whose travel is judged from the view, made again from the board.
  int misses = 0;
  // The moves made by hand before the adapter takes over; a single one, a drag through points, is
  // cut short half way. None: a stroke let go early leaves the board as it started.
  int partMoves = 2;
};

// A move as the walker makes it, one finger step a frame: a tap, a drag by a share of the screen
// over the walker's drag frames, or a drag through screen points along the walker's own legs.
void playAsWalker(testing_support::PuzzleHarness& h, const PuzzleMove& move) {
  engine::GameObject* target = move.target.get();
  const engine::Vector2 press = move.pressAt ? *move.pressAt : h.screenPointOf(target);
  h.down(target, press - h.screenPointOf(target));
  if (!move.path.empty()) {
    const std::vector<engine::Vector2> points = RoomWalker::pathPoints(press, move.path, move.hop);
    const engine::Vector2 screen(static_cast<float>(engine::Device::screenWidth()),
                                 static_cast<float>(engine::Device::screenHeight()));
    for (std::size_t i = 1; i < points.size(); ++i) {
      const engine::Vector2 by = points[i] - points[i - 1];
      h.moveBy(engine::Vector2(by.x / screen.x, by.y / screen.y));
    }
    h.up(target, points.back() - h.screenPointOf(target));
    return;
  }
  if (move.dragRel.x != 0.0f || move.dragRel.y != 0.0f) {
    for (int i = 0; i < RoomWalker::DRAG_FRAMES; ++i) h.moveBy(move.dragRel * (1.0f / RoomWalker::DRAG_FRAMES));
  }
  h.up(target);
}

// Up to `moves` of the adapter's moves (all when negative) with frames between, until the room
// sees the puzzle solved; the first announcement, the moves made and any move that undid another.
struct Played {
  int announced = -1;
  int moves = 0;
  bool grew = false;
};
Played playAdapter(testing_support::PuzzleHarness& h, const PuzzleAdapter& adapter, int moves, bool cutShort = false) {
  Played played;
  int left = -1;
  for (int frame = 0; frame < 6000 && !h.solved() && (moves < 0 || played.moves < moves); ++frame) {
    std::optional<PuzzleMove> move = adapter(h.scriptable());
    if (move && move->target) {
      if (cutShort && move->path.size() >= 2) move->path.resize(move->path.size() / 2);
      if (played.announced < 0) played.announced = move->remaining;
      if (left >= 0 && move->remaining > left) played.grew = true;
      left = move->remaining;
      playAsWalker(h, *move);
      ++played.moves;
    }
    h.frames(1);
  }
  return played;
}

}  // namespace

// Every puzzle of the theme that the walker plays through its own adapter, at the lowest and the
// highest difficulty of its range: the room sees it solved within the moves first announced (and
// the misses its case allows), the moves left never grow, and a solved board names no move. From a
// board already part played the adapter announces only what is left.
TEST(RoomWalkerAdapters, EveryPuzzleOfTheThemeIsSolvedAtEitherEndOfItsRange) {
  const std::vector<ThemeAdapterCase> cases{
      {"ArrowLock", "ArrowLock", "ArrowHint", 0, 0, 2},
      {"SeqLock", "SeqLock", "SeqHint", 0, 0, 2},
      {"ConnButtons", "ConnButtons", "ConnButtonsHint", 5, 6},
      {"Maze", "Maze6x6", "", 0, 0, 2, 1},
      // A marker on the goal's cell may lose the tap to the goal tile under it: tapped again.
      {"KnightMove", "KnightMove4x4", "", 4, 4, 3},
      {"KnightMove", "KnightMove6x6", "", 6, 6, 3},
      {"FillGrid", "FillGrid4x4", "", 3, 3, 0, 0},
      {"FillGrid", "FillGrid5x5", "", 4, 4, 0, 0},
      {"SlidePuzzle", "SlidePuzzle", "", 6, 8},
      {"TileSlide", "TileSlide", "", 5, 7, 2},
      {"ColorConn5", "ColorConn5x5", "", 3, 4},
      {"ColorConn6", "ColorConn6x6", "", 5, 5},
      {"ColorConn7", "ColorConn7x7", "", 6, 6},
      {"MultiMove", "MultiMove", "", 6, 9},
      {"Tetromino", "Tetromino", "", 4, 8},
      {"MathSwap", "MathSwap", "", 5, 9},
      {"DiskRot", "DiskRot", "", 2, 4},
      {"Memory", "Memory", "", 5, 6},
      {"Simon", "Simon", "", 4, 4},
      {"Jigsaw", "Jigsaw", "", 1, 3},
      {"CircleRot", "CircleRot", "", 0, 0},
  };
  for (const ThemeAdapterCase& c : cases) {
    const PuzzleAdapter* adapter = PuzzleAdapters::instance().find(PID(c.puzzleId));
    ASSERT_NE(adapter, nullptr) << c.puzzleId;
    for (const int difficulty : {c.lowest, c.highest}) {
      std::vector<int> parts{0};
      if (c.partMoves > 0) parts.push_back(c.partMoves);
      for (const int partPlayed : parts) {
        const std::string what = c.puzzle + " at " + std::to_string(difficulty) + (partPlayed ? ", part played" : "");
        SCOPED_TRACE(what);
        testing_support::PuzzleHarness h(c.board.empty() ? puzzleTemplate(c.puzzle) : lockWithBoard(c.puzzle, c.board));
        for (int i = 0; i < 4; ++i) {
          h.room().svgTextures.push_back(std::make_shared<engine::Texture>(8, 8));
          h.room().svgTexturesBorder.push_back(std::make_shared<engine::Texture>(8, 8));
        }
        testing_support::RecordingRandomRange random(17 + difficulty);
        if (!c.board.empty()) wireBoard(h, random.binding(), difficulty);
        h.init(random.binding(), difficulty, c.lowest, c.highest);

        Played first;
        if (partPlayed > 0) {
          first = playAdapter(h, *adapter, partPlayed, partPlayed == 1);
          ASSERT_EQ(first.moves, partPlayed);
          ASSERT_FALSE(h.solved());
        }
        const Played rest = playAdapter(h, *adapter, -1);
        EXPECT_TRUE(h.solved());
        EXPECT_GT(rest.moves, 0);
        EXPECT_LE(rest.moves, rest.announced + c.misses);
        if (c.misses == 0) {
          EXPECT_FALSE(rest.grew || first.grew) << "a move undid another";
          if (partPlayed > 0) {
            EXPECT_EQ(rest.announced, first.announced - partPlayed);
          }
        }
        EXPECT_FALSE((*adapter)(h.scriptable())) << "a solved board has no move";
      }
    }
  }
}

namespace {

using RoomWalk = testing_support::RoomSceneTest;
namespace fs = std::filesystem;

WalkRoomCase walkOf(const fs::path& tree, int seed) {
  WalkRoomCase c;
  c.scene = "DetectiveOffice";
  c.tree = tree;
  c.seed = seed;
  c.frameLimit = 20000;
  return c;
}

fs::path dataTree(const std::string& file) { return fs::path(QUORVIA_DATA_ROOT) / file; }

// The errors logged.
std::vector<std::string> errorsOf(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const auto& entry : log.entries()) {
    if (entry.level >= engine::LogLevel::Error) errors.push_back(entry.message);
  }
  return errors;
}

// A step whose line holds both texts.
bool stepWith(const WalkRoomResult& walk, const std::string& how, const std::string& what) {
  return std::any_of(walk.lines.begin(), walk.lines.end(), [&](const std::string& line) {
    return line.find(how) != std::string::npos && line.find(what) != std::string::npos;
  });
}

// Every tree of the match server's regular rooms and of the test rooms (a tutorial is walked on
// its own), with a few seeds each.
struct TreeSeed {
  std::string tree;  // below the data folder
  int seed;
};

void PrintTo(const TreeSeed& c, std::ostream* out) { *out << c.tree << " seed " << c.seed; }

std::vector<TreeSeed> treesAndSeeds() {
  std::vector<std::string> trees;
  for (const char* folder : {"rooms", "test-rooms"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dataTree(folder))) {
      const fs::path file = entry.path().lexically_relative(QUORVIA_DATA_ROOT);
      if (entry.is_regular_file() && file.extension() == ".tree" && !isTutorialTree(file)) trees.push_back(file);
    }
  }
  std::sort(trees.begin(), trees.end());
  // The offices the match server hands out are walked with more seeds: their rooms hold the most.
  const std::set<std::string> offices{"rooms/DetectiveOffice/2/office.tree", "rooms/DetectiveOffice/5/office.tree",
                                      "rooms/DetectiveOffice/8/office.tree"};
  std::vector<TreeSeed> cases;
  for (const std::string& tree : trees) {
    const int seeds = offices.count(tree) ? 10 : 3;
    for (int seed = 1; seed <= seeds; ++seed) cases.push_back(TreeSeed{tree, seed});
  }
  return cases;
}

std::string caseName(const testing::TestParamInfo<TreeSeed>& info) {
  std::string name = info.param.tree + "_seed" + std::to_string(info.param.seed);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class TreeWalk : public testing_support::RoomSceneTest, public testing::WithParamInterface<TreeSeed> {};

}  // namespace

// Each tree at its folder's difficulty, by touches alone: out through the door with exactly the
// points the room gives earned before the exit and every puzzle finished, nothing logged as an
// error, and the same walk line for line a second time.
TEST_P(TreeWalk, LeavesThroughTheDoorWithEveryPointAndPuzzleAndWalksAlikeAgain) {
  const fs::path tree = dataTree(GetParam().tree);
  std::vector<std::string> first;
  {
    testing_support::LogCapture log;
    const WalkRoomResult walk = walkRoom(walkOf(tree, GetParam().seed));
    ASSERT_TRUE(walk.ok) << walk.error << "\n" << (walk.lines.empty() ? "" : walk.lines.back());
    const WalkProof& proof = walk.proof;
    EXPECT_EQ(proof.pointsBeforeExit, proof.maxPoints - Room::EXIT_PROGRESS_POINTS);
    EXPECT_EQ(proof.puzzlesFinished, proof.puzzles);
    EXPECT_EQ(proof.text(), "out through the door at frame " + std::to_string(proof.frame) + ": " +
                                std::to_string(proof.maxPoints - 2) + " of " + std::to_string(proof.maxPoints) +
                                " points earned before the exit, " + std::to_string(proof.puzzles) + " of " +
                                std::to_string(proof.puzzles) + " puzzles finished");
    const int difficulty = treeFolderDifficulty(tree);
    EXPECT_EQ(walk.roomSize, difficulty < 4 ? 0 : difficulty < 7 ? 1 : 2);
    EXPECT_EQ(errorsOf(log), std::vector<std::string>{});
    EXPECT_FALSE(stepWith(walk, ", meant ", "")) << "a touch reached something else than it meant";
    first = walk.lines;
    releaseMatchEnd();
  }
  const WalkRoomResult again = walkRoom(walkOf(tree, GetParam().seed));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.lines, first);
}

INSTANTIATE_TEST_SUITE_P(AuthoredTrees, TreeWalk, testing::ValuesIn(treesAndSeeds()), caseName);

// The large office's harder cases: a cabinet's puzzle whose part lies beside the cabinet's
// scrolling view is panned to, not given up; the study's swap area, whose zoom target stands in
// front of the exit, is zoomed into (a zoom waits for the end of the click's scan, so the exit
// behind it would take the click).
TEST_F(RoomWalk, APuzzlePartBesideTheViewIsPannedToAndAZoomInFrontOfTheExitIsReached) {
  const WalkRoomResult walk = walkRoom(walkOf(dataTree("rooms/DetectiveOffice/8/office.tree"), 1));
  ASSERT_TRUE(walk.ok) << walk.error;
  for (const char* step : {"Pan InsideArea@Cabinet towards SlidePuzzle@SlidePuzzle SlidePuzzle",
                           "Zoom SwapArea@Study for TileSwap@TileSwap TileSwap => zoom 2"}) {
    EXPECT_TRUE(stepWith(walk, step, "")) << step << "\n" << testing::PrintToString(walk.lines);
  }
  EXPECT_FALSE(stepWith(walk, ", meant ", ""));
  releaseMatchEnd();
}

// The study's walk plays every kind of step: its drawer tapped open, its shutter dragged down, its
// hint looked at and closed, its three puzzles through their adapters; each line names what the
// touch reached, and the exit is taken last.
TEST_F(RoomWalk, TheStudyIsPlayedByEveryKindOfStep) {
  const WalkRoomResult walk = walkRoom(walkOf(dataTree("rooms/DetectiveOffice/2/study.tree"), 4242));
  ASSERT_TRUE(walk.ok) << walk.error;
  Room* walked = engine::findObjectOfType<Room>();
  ASSERT_NE(walked, nullptr);
  EXPECT_EQ(walked->analyticData.solvedPuzzles.size(), 3u);
  EXPECT_EQ(walked->player.progress.points, walked->player.progress.maxPoints);
  EXPECT_TRUE(stepWith(walk, " tap ", "Anim Drawer@Study"));
  EXPECT_TRUE(stepWith(walk, " drag ", "Anim Shutter@Study"));
  EXPECT_TRUE(stepWith(walk, " tap ", "Pickup CombCode@CombCode"));
  EXPECT_TRUE(stepWith(walk, " key ", "close the hint"));
  for (const char* puzzle : {"TileSwap", "TileRot", "CombLock"}) EXPECT_TRUE(stepWith(walk, " Puzzle ", puzzle)) << puzzle;
  EXPECT_TRUE(stepWith(walk, " tap ", "Zoom StudyArea@Study for "));
  EXPECT_FALSE(stepWith(walk, "", ", meant ")) << "every touch reached what it was meant for";
  ASSERT_FALSE(walk.lines.empty());
  EXPECT_NE(walk.lines.back().find(" Exit door => "), std::string::npos) << walk.lines.back();
  releaseMatchEnd();
}

// The tutorial is walked as its steps gate it, each step's own target in order, and the walk stops
// at the powerup throw: a single-player walk has no opponent to duel.
TEST_F(RoomWalk, TheTutorialIsWalkedStepByStepToItsPowerupThrowAndStopsThere) {
  testing_support::LogCapture log;
  const WalkRoomResult walk = walkRoom(walkOf(dataTree("rooms/Tutorial/DetectiveOffice/1/tutorial.tree"), 1));
  EXPECT_FALSE(walk.ok);
  EXPECT_NE(walk.error.find("the tutorial waits at its powerup throw (HighlightedPowerup)"), std::string::npos)
      << walk.error;
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"click MenuOverlay", "FindKey"},
      {"tap ", "Zoom SideboardArea@Sideboard for the tutorial's HighlightedRoomSeg"},
      {"tap ", "Poof "},
      {"tap ", "Anim Front@TutorialDrawer for the tutorial's HighlightedDrawer"},
      {"tap ", "Pickup Notebook@Notebook for the tutorial's HighlightedPickup"},
      {"tap ", "Anim Lid@DreamCase for the tutorial's HighlightedPowerupBox"},
      {"tap ", "Pickup Dream@DreamCase for the tutorial's HighlightedPowerupBox"},
      {"key Back", "the tutorial's HighlightedBack"},
  };
  ASSERT_EQ(walk.lines.size(), steps.size()) << testing::PrintToString(walk.lines);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_NE(walk.lines[i].find(steps[i].first), std::string::npos) << walk.lines[i];
    EXPECT_NE(walk.lines[i].find(steps[i].second), std::string::npos) << walk.lines[i];
  }
  // The dummy the tutorial highlights, not another poof.
  Room* walked = engine::findObjectOfType<Room>();
  ASSERT_NE(walked, nullptr);
  EXPECT_TRUE(walked->tutorialDummyItem->finished);
  EXPECT_EQ(walked->tutorialState, TutorialStep::HighlightedPowerup);
  EXPECT_EQ(errorsOf(log), std::vector<std::string>{});
}

namespace {

// A copy of a data tree, changed, where its folder still says its difficulty.
fs::path changedTree(const testing_support::TempDir& dir, const std::string& file,
                     const std::function<void(RoomTree&)>& change) {
  std::optional<RoomTree> tree = Serialized<RoomTree>::readFile(dataTree(file));
  EXPECT_TRUE(tree) << file;
  if (!tree) return {};
  change(*tree);
  const fs::path copy = dir / fs::path(file).lexically_relative("rooms");
  fs::create_directories(copy.parent_path());
  Serialized<RoomTree>::writeFile(*tree, copy);
  return copy;
}

// A tile-swap adapter that names a move it cannot make: a tap on a part off the screen.
std::optional<PuzzleMove> unreachableMove(SegScriptable& puzzle) {
  static engine::GameObject* far = [] {
    engine::GameObject* go = engine::GameObject::create("FarAway");
    go->transform()->setPosition({500, 500, 500});
    engine::SceneManager::dontDestroyOnLoad(go);
    return go;
  }();
  (void)puzzle;
  return PuzzleMove{far, 4};
}

// A wrong adapter: it taps the first tile over and over, which only selects it, and the moves
// left never shrink.
std::optional<PuzzleMove> missingMove(SegScriptable& scriptable) {
  return PuzzleMove{dynamic_cast<TileSwap&>(scriptable).tiles[0].gameObject, 5};
}

}  // namespace

// Walks that cannot prove their room fail with the reason and name what they were at: a puzzle the
// walker cannot solve, an adapter whose touches keep missing, points missed before the exit, a
// tree whose maxPoints undercounts what the room gives, and a stall.
TEST_F(RoomWalk, AWalkThatCannotProveItsRoomSaysWhy) {
  const PuzzleAdapter tileSwap = *PuzzleAdapters::instance().find(PID("TileSwap"));
  struct Case {
    const char* what;
    std::string tree;
    std::function<void(RoomTree&)> change;
    PuzzleAdapter adapter;  // in place of the tile-swap's; none: its own
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      {"a puzzle the walker cannot solve", "test-rooms/DetectiveOffice/2/tile-swap.tree", nullptr,
       [](SegScriptable&) { return std::optional<PuzzleMove>(); }, {"the puzzle TileSwap was solved but never finished"}},
      {"points missed", "rooms/DetectiveOffice/2/office.tree", [](RoomTree& t) { t.maxPoints += 4; }, nullptr,
       {"out through the door with 30 of 36 points earned before the exit: 4 points missed"}},
      {"maxPoints undercounts", "rooms/DetectiveOffice/2/office.tree", [](RoomTree& t) { t.maxPoints -= 4; }, nullptr,
       {"with 30 of 28 points earned before the exit: the tree's maxPoints undercounts what the room gives (32)"}},
      {"an adapter whose touches miss", "test-rooms/DetectiveOffice/2/tile-swap.tree", nullptr, missingMove,
       {"the puzzle TileSwap (TileSwap@TileSwap TileSwap) missed 5 moves, more than the 4 allowed"}},
      {"a stall", "test-rooms/DetectiveOffice/2/tile-swap.tree",
       // Without the desk the door's key is nowhere: the puzzle is all there is to do.
       [](RoomTree& t) { t.roomSegs->pop_back(); }, unreachableMove,
       {"stalled for 600 frames: its part FarAway is not on the screen", "the target last tried: TileSwap@TileSwap TileSwap"}},
  };
  testing_support::TempDir dir("quorvia-walks");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path tree = c.change ? changedTree(dir, c.tree, c.change) : dataTree(c.tree);
    PuzzleAdapters::instance().add(PID("TileSwap"), c.adapter ? c.adapter : tileSwap);
    const WalkRoomResult walk = walkRoom(walkOf(tree, 1));
    EXPECT_FALSE(walk.ok);
    for (const std::string& text : c.says) EXPECT_NE(walk.error.find(text), std::string::npos) << walk.error;
    releaseMatchEnd();
  }
  PuzzleAdapters::instance().add(PID("TileSwap"), tileSwap);
}

namespace {

// The first finger as each frame's input showed it, and the puzzle the room had let it hold.
struct FingerFrame {
  engine::Vector2 position;
  engine::TouchPhase phase;
  std::string held;
};
std::vector<FingerFrame> fingerFrames;

class FingerRecorder : public engine::Component {
 protected:
  void update() override {
    const Room* room = engine::findObjectOfType<Room>();
    for (const engine::Touch& touch : engine::Input::touches()) {
      if (touch.fingerId != 0) continue;
      const SegScriptable* held = room ? room->scriptableInteractedWith.get() : nullptr;
      fingerFrames.push_back({touch.position, touch.phase, held ? held->id.value() : ""});
    }
  }
};
ENGINE_REGISTER_COMPONENT(FingerRecorder)

engine::Vector2 tileScreenPoint(const Room& room, const TileSwap& puzzle, std::size_t tile) {
  const engine::GameObject& object = *puzzle.tiles[tile].gameObject;
  const engine::Collider* col = object.getComponent<engine::Collider>();
  const engine::Vector3 at = room.player.camera->worldToScreenPoint(col ? col->bounds().center : object.transform()->position());
  return {at.x, at.y};
}

}  // namespace

// A move that carries screen points is one finger's drag through the room's touch pipeline:
// pressed on its target, moved through each point in turn (every leg ending on its point), lifted
// on the last, the puzzle holding the finger all the while; the step's line names every point.
TEST_F(RoomWalk, APuzzleMoveWithAPathDragsTheFingerThroughEachPointInTurn) {
  const PuzzleAdapter tileSwap = *PuzzleAdapters::instance().find(PID("TileSwap"));
  std::vector<engine::Vector2> path;
  bool made = false;
  PuzzleAdapters::instance().add(PID("TileSwap"), [&](SegScriptable& scriptable) -> std::optional<PuzzleMove> {
    if (made) return std::nullopt;
    made = true;
    auto& puzzle = dynamic_cast<TileSwap&>(scriptable);
    const Room& room = *engine::findObjectOfType<Room>();
    path = {tileScreenPoint(room, puzzle, 1), tileScreenPoint(room, puzzle, 4), tileScreenPoint(room, puzzle, 8)};
    engine::GameObject::create("Recorder")->addComponent<FingerRecorder>();
    PuzzleMove move{puzzle.tiles[0].gameObject, 1};
    move.path = path;
    return move;
  });
  fingerFrames.clear();
  WalkRoomCase c = walkOf(dataTree("test-rooms/DetectiveOffice/2/tile-swap.tree"), 1);
  c.frameLimit = 1500;
  const WalkRoomResult walk = walkRoom(c);
  PuzzleAdapters::instance().add(PID("TileSwap"), tileSwap);
  ASSERT_TRUE(made);
  ASSERT_EQ(path.size(), 3u);

  ASSERT_FALSE(fingerFrames.empty());
  EXPECT_EQ(fingerFrames.front().phase, engine::TouchPhase::Began);
  EXPECT_EQ(fingerFrames.back().phase, engine::TouchPhase::Ended);
  EXPECT_EQ(fingerFrames.back().position, path.back());
  // Each point is passed through in order, and the finger never leaves the puzzle on the way.
  std::size_t next = 0;
  for (std::size_t i = 1; i + 1 < fingerFrames.size(); ++i) {
    const FingerFrame& frame = fingerFrames[i];
    EXPECT_EQ(frame.phase, engine::TouchPhase::Moved) << "frame " << i;
    EXPECT_EQ(frame.held, "TileSwap") << "frame " << i;
    if (next < path.size() && frame.position == path[next]) ++next;
  }
  EXPECT_EQ(next, path.size()) << "the points passed in order";
  std::string through;
  for (const engine::Vector2& p : path) {
    char text[48];
    std::snprintf(text, sizeof text, "->(%.0f,%.0f)", p.x, p.y);
    through += text;
  }
  EXPECT_TRUE(stepWith(walk, through + " Puzzle TileSwap@TileSwap TileSwap", " drag (")) << testing::PrintToString(walk.lines);
  releaseMatchEnd();
}

// Every puzzle and interaction id of the theme has its adapter, so a room holding any of them can
// be proven; a puzzle kind added to the theme's lists without one is named.
TEST_F(RoomWalk, EveryPuzzleIdOfTheThemeHasAnAdapter) {
  ASSERT_TRUE(engine::SceneManager::loadScene("DetectiveOffice"));
  const Room* room = engine::findObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  ASSERT_FALSE(room->roomCollection.puzzlesIds.all.empty());
  EXPECT_EQ(missingAdapters(room->roomCollection), std::vector<std::string>{});

  RoomCollection lists;
  lists.puzzlesIds = room->roomCollection.puzzlesIds;
  lists.interactionsIds = room->roomCollection.interactionsIds;
  lists.puzzlesIds.all.push_back(PID("Hourglass"));
  lists.interactionsIds.all.push_back(PID("Hourglass"));
  lists.interactionsIds.all.push_back(PID("Pendulum"));
  EXPECT_EQ(missingAdapters(lists), (std::vector<std::string>{"Hourglass", "Pendulum"}));
}

namespace {

// Each puzzle id of the theme and the authored tree that holds it, with a seed.
struct PuzzleWalk {
  std::string puzzleId;
  std::string tree;  // below the data folder
  int seed;
};

void PrintTo(const PuzzleWalk& c, std::ostream* out) { *out << c.puzzleId << " in " << c.tree << " seed " << c.seed; }

std::vector<PuzzleWalk> puzzleWalks() {
  // The test rooms that try out one puzzle, and the study for those it holds. The joystick and
  // slider locks wait for their boards, which a room hands to the player as items to carry.
  const std::vector<std::pair<std::string, std::string>> holders{
      {"CombLock", ""},                {"ArrowLock", "arrow-lock"},  {"SeqLock", "seq-lock"},
      {"ConnButtons", "conn-buttons"}, {"Maze", "maze"},             {"KnightMove", "knight-move"},
      {"FillGrid", "fill-grid"},       {"SlidePuzzle", "slide-puzzle"}, {"TileSwap", "tile-swap"},
      {"TileRot", ""},                 {"TileSlide", "tile-slide"},  {"ColorConn5", "color-conn-5"},
      {"ColorConn6", "color-conn-6"},  {"ColorConn7", "color-conn-7"},
  };

  std::vector<PuzzleWalk> cases;
  for (const auto& [id, room] : holders) {
    const std::string tree = room.empty() ? "rooms/DetectiveOffice/2/study.tree" : "test-rooms/DetectiveOffice/2/" + room + ".tree";
    for (int seed : {1, 2, 3}) cases.push_back(PuzzleWalk{id, tree, seed});
  }
  return cases;
}

std::string puzzleWalkName(const testing::TestParamInfo<PuzzleWalk>& info) {
  return info.param.puzzleId + "_seed" + std::to_string(info.param.seed);
}

class ThemePuzzleWalk : public testing_support::RoomSceneTest, public testing::WithParamInterface<PuzzleWalk> {};

}  // namespace

// Every puzzle of the theme played in a room by touches alone: the walk's lines name its moves on
// its own parts, the room rewards it as solved, and nothing stalls or logs an error.
TEST_P(ThemePuzzleWalk, ThePuzzleIsPlayedToItsRewardInTheRoomThatHoldsIt) {
  testing_support::LogCapture log;
  const WalkRoomResult walk = walkRoom(walkOf(dataTree(GetParam().tree), GetParam().seed));
  ASSERT_TRUE(walk.ok) << walk.error << "\n" << (walk.lines.empty() ? "" : walk.lines.back());
  const Room* walked = engine::findObjectOfType<Room>();
  ASSERT_NE(walked, nullptr);
  const auto& solved = walked->analyticData.solvedPuzzles;
  EXPECT_TRUE(std::any_of(solved.begin(), solved.end(), [&](const auto& p) { return p.first == GetParam().puzzleId; }));
  EXPECT_TRUE(stepWith(walk, " Puzzle ", " " + GetParam().puzzleId + " ")) << testing::PrintToString(walk.lines);
  EXPECT_TRUE(stepWith(walk, " " + GetParam().puzzleId + " ", " move 1/")) << testing::PrintToString(walk.lines);
  EXPECT_EQ(errorsOf(log), std::vector<std::string>{});
  releaseMatchEnd();
}

INSTANTIATE_TEST_SUITE_P(Theme, ThemePuzzleWalk, testing::ValuesIn(puzzleWalks()), puzzleWalkName);

// The arithmetic grid's room walked to the door: the number tile found in the room shows, on
// itself and on its inventory icon, the number of the grid's tile it stood for (still hidden when
// the walker first turns to the grid).
TEST_F(RoomWalk, TheNumberTileShowsTheNumberOfTheGridTileItHid) {
  const PuzzleAdapter mathSwap = *PuzzleAdapters::instance().find(PID("MathSwap"));
  std::vector<int> hiddenNumbers;
  PuzzleAdapters::instance().add(PID("MathSwap"), [&](SegScriptable& scriptable) {
    auto& puzzle = dynamic_cast<MathSwap&>(scriptable);
    if (hiddenNumbers.empty()) {
      for (const SwapTile& tile : puzzle.tiles) {
        if (!tile.gameObject->activeSelf()) hiddenNumbers.push_back(tile.numberValue);
      }
    }
    return mathSwap(scriptable);
  });
  testing_support::LogCapture log;
  const WalkRoomResult walk = walkRoom(walkOf(dataTree("test-rooms/DetectiveOffice/arithmetic.tree"), 1));
  PuzzleAdapters::instance().add(PID("MathSwap"), mathSwap);
  ASSERT_TRUE(walk.ok) << walk.error << "\n" << (walk.lines.empty() ? "" : walk.lines.back());
  ASSERT_EQ(hiddenNumbers.size(), 1u);
  const engine::Vector2 number = ScriptableOperations::getTexOffsetForCodepoint(hiddenNumbers.front());
  const Room* room = engine::findObjectOfType<Room>();
  ASSERT_NE(room, nullptr);
  const SnapshotItem* icon = room->getSnapshotItem(PID("NumberTile"));
  ASSERT_TRUE(icon && icon->itemGO);
  EXPECT_EQ(icon->itemGO->getComponent<engine::Renderer>()->materials()[1]->mainTextureOffset(), number);
  const SegItem* found = nullptr;
  for (const engine::Ref<Segment>& seg : room->segList) {
    if (seg && seg->pickupItem && seg->pickupItem->id == PID("NumberTile")) found = seg->pickupItem.get();
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject()->getComponent<engine::Renderer>()->materials()[1]->mainTextureOffset(), number);
  EXPECT_TRUE(stepWith(walk, " Puzzle ", " MathSwap ")) << testing::PrintToString(walk.lines);
  EXPECT_EQ(errorsOf(log), std::vector<std::string>{});
  releaseMatchEnd();
}
