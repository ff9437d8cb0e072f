// The puzzle templates the game loads from data/templates/Puzzles: each file is what the
// authoring step leaves on its bare tree, and each puzzle, copied from its file, is finished by its
// solve() played as touches through the room's own delivery.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/object/instantiate.h"
#include "engine/scene/templates.h"
#include "puzzles/grid/fill_grid.h"
#include "puzzles/grid/knight_move.h"
#include "puzzles/grid/maze.h"
#include "puzzles/picture/arrow_lock.h"
#include "puzzles/picture/comb_lock.h"
#include "puzzles/picture/conn_buttons.h"
#include "puzzles/picture/seq_lock.h"
#include "puzzles/picture/slide_puzzle.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tools/puzzle_templates/puzzle_templates.h"

using testing_support::PuzzleHarness;
using testing_support::RecordingRandomRange;

namespace {

engine::GameObject* copyOf(const std::string& name) {
  engine::GameObject* source = engine::Templates::load(name);
  return source ? engine::instantiate(source) : nullptr;
}

template <class P>
P& puzzleOn(engine::GameObject* root) {
  return *root->getComponent<P>();
}

// A lock and its board copied from their files under one root, the lock first (the harness hosts
// the first puzzle): the board initialised from the seed, then the lock through the room.
struct LockPair {
  engine::GameObject* root = engine::GameObject::create("Pair");
  engine::GameObject* lockTree;
  engine::GameObject* boardTree;
  std::unique_ptr<PuzzleHarness> h;

  LockPair(const std::string& lock, const std::string& board, int seed, int difficulty)
      : lockTree(copyOf(lock)), boardTree(copyOf(board)) {
    lockTree->transform()->setParent(root->transform(), false);
    boardTree->transform()->setParent(root->transform(), false);
    boardTree->transform()->setLocalPosition({5, 0, 0});
    h = std::make_unique<PuzzleHarness>(root);
    SegScriptable& lockPuzzle = h->scriptable();
    SegScriptable& boardPuzzle = *boardTree->getComponent<SegScriptable>();
    boardPuzzle.hintFor = &lockPuzzle;
    lockPuzzle.hintedBy = &boardPuzzle;
    RecordingRandomRange random(seed);
    ScriptableInitInfo info;
    info.randomRange = random.binding();
    boardPuzzle.difficulty = difficulty;
    boardPuzzle.init(info);
    h->init(random.binding(), difficulty, difficulty, difficulty);
  }
};

// A dial or slider brought to `position` as a finger would leave it, then its settling.
void setTemplatePart(PuzzleHarness& h, AnimatedTransform& part, int position) {
  h.down(part.gameObject());
  AnimatedTransform::setCurrent(part, part.hotspots[position] + 0.4f / static_cast<float>(part.hotspotCount),
                                AnimatedTransform::FLAG_ALL);
  h.up(part.gameObject());
  h.frames(90);
}

// Frames until `done`, at most ten seconds of them.
void until(PuzzleHarness& h, const std::function<bool()>& done) {
  for (int f = 0; f < 600 && !done(); ++f) h.frames(1);
}

void holdAt(PuzzleHarness& h, engine::Vector2 frameDeltaRel) {
  h.room().touchInteraction->firstTouch->frameDeltaRel = frameDeltaRel;
}

}  // namespace

TEST(PuzzleTemplates, EachFileIsWhatTheAuthoringStepLeavesOnItsBareTree) {
  for (const PuzzleTemplate& entry : puzzleTemplates()) {
    const std::filesystem::path file = std::filesystem::path(QUORVIA_DATA_ROOT) / "templates" / (entry.name + ".json");
    std::ifstream in(file);
    ASSERT_TRUE(in) << file << ": run quorvia-puzzle-templates to write it";
    const nlohmann::json onDisk = nlohmann::json::parse(in);
    EXPECT_TRUE(onDisk == templateFile(entry)) << entry.name << ": run quorvia-puzzle-templates to write it again";
    // The authoring step logs what it refuses: the authored trees give it nothing to refuse.
    testing_support::LogCapture log;
    engine::destroyImmediate(buildImported(entry));
    EXPECT_FALSE(log.contains("", engine::LogLevel::Error)) << entry.name;
  }
}

TEST(PuzzleTemplates, TheLocksOpenFromTheirFiles) {
  struct Case {
    const char* lock;
    const char* board;
    int difficulty;
    std::function<void(PuzzleHarness&)> play;
  };
  const Case cases[] = {
      {"Puzzles/ArrowLock", "Puzzles/ArrowHint", 3,
       [](PuzzleHarness& h) {
         auto& lock = h.puzzle<ArrowLock>();
         static const engine::Vector2 fingers[4] = {{0, 0.02f}, {0.02f, 0}, {0, -0.02f}, {-0.02f, 0}};
         for (int direction : lock.solve()) {
           const std::size_t before = h.sounds().size();
           h.down(lock.mover);
           for (int i = 0; i < 60 && h.sounds().size() == before; ++i) {
             engine::Host::step();
             holdAt(h, fingers[direction]);
             h.room().updateSegScriptables();
           }
           ASSERT_GT(h.sounds().size(), before) << "the knob never reached the arm's end";
           h.up(lock.mover);
           h.frames(30);
         }
       }},
      {"Puzzles/CombLock", "Puzzles/CombHint", 3,
       [](PuzzleHarness& h) {
         auto& lock = h.puzzle<CombLock>();
         EXPECT_EQ(lock.buttonSides, 6);
         for (const auto& move : lock.solve()) setTemplatePart(h, *lock.buttons[move.dial], move.position);
         h.frames(1);
       }},
      {"Puzzles/SeqLock", "Puzzles/SeqHint", 3,
       [](PuzzleHarness& h) {
         auto& lock = h.puzzle<SeqLock>();
         const SeqLock::Solution solution = lock.solve();
         ASSERT_TRUE(solution.pullLever);
         for (const auto& move : solution.moves) setTemplatePart(h, *lock.sliders[move.dial], move.position);
         EXPECT_FALSE(h.solved());
         h.down(lock.lever->gameObject());
         AnimatedTransform::setCurrent(*lock.lever, 0.7f, AnimatedTransform::FLAG_ALL);
         h.up(lock.lever->gameObject());
         h.frames(60);
       }},
      {"Puzzles/ConnButtons", "Puzzles/ConnButtonsHint", 5,
       [](PuzzleHarness& h) {
         auto& lock = h.puzzle<ConnButtons>();
         for (int cell : lock.solve()) {
           h.down(lock.buttons[cell]->gameObject());
           h.up(lock.buttons[cell]->gameObject());
         }
         h.frames(80);
       }},
  };
  for (const Case& c : cases) {
    for (int seed = 0; seed < 4; ++seed) {
      LockPair pair(c.lock, c.board, seed, c.difficulty);
      PuzzleHarness& h = *pair.h;
      ASSERT_FALSE(h.log().contains("", engine::LogLevel::Error)) << c.lock;
      EXPECT_FALSE(h.solved());
      c.play(h);
      EXPECT_TRUE(h.solved()) << c.lock << " seed " << seed;
      EXPECT_EQ(h.solvedCount(), 1) << c.lock;
    }
  }
}

TEST(PuzzleTemplates, TheGridAndTokenPuzzlesAreFinishedFromTheirFiles) {
  struct Case {
    const char* name;
    int difficulty;
    std::function<void(PuzzleHarness&)> play;
    int seeds = 2;  // a knight's walk takes long: one board per size
  };
  const auto knight = [](PuzzleHarness& h) {
    auto& puzzle = h.puzzle<KnightMove>();
    h.frames(1);
    for (int tap : puzzle.board.solve()) {
      engine::GameObject* marker = nullptr;
      for (const KnightMoveTile& tile : puzzle.tiles) {
        if (tile.type == KnightTileType::Clickable && puzzle.board.cellAt(tile.coordinates) == tap) marker = tile.gameObject;
      }
      ASSERT_NE(marker, nullptr) << tap;
      h.down(marker);
      h.up(marker);
      until(h, [&] { return !puzzle.activeHitTile.has_value(); });
      h.frames(2);  // the board rebuilt at the goal settles in
      ASSERT_EQ(puzzle.board.knight, tap);
    }
  };
  const auto fill = [](PuzzleHarness& h) {
    auto& puzzle = h.puzzle<FillGrid>();
    const std::vector<int> stroke = puzzle.board.solve();
    ASSERT_FALSE(stroke.empty());
    h.down(puzzle.rawColliderObjects[stroke[0]]);
    for (std::size_t i = 1; i < stroke.size(); ++i) h.move(puzzle.rawColliderObjects[stroke[i]]);
    h.up(puzzle.rawColliderObjects[stroke.back()]);
    h.seconds(1.5f);
  };
  const Case cases[] = {
      {"Puzzles/Maze6x6", 0,
       [](PuzzleHarness& h) {
         auto& maze = h.puzzle<Maze>();
         const std::vector<int> path = maze.board.solve();
         ASSERT_GE(path.size(), 2u);
         h.down(maze.rawToken);
         // The finger's way to each next cell: -x on the screen drives the token along +x.
         for (std::size_t i = 1; i < path.size() && !h.solved(); ++i) {
           const int step = path[i] - path[i - 1];
           holdAt(h, step == 1 ? engine::Vector2{-0.01f, 0} : step == -1 ? engine::Vector2{0.01f, 0}
                 : step > 0  ? engine::Vector2{0, 0.013f} : engine::Vector2{0, -0.013f});
           for (int f = 0; f < 120 && maze.iPoint != path[i] && !h.solved(); ++f) h.frames(1);
           ASSERT_TRUE(maze.iPoint == path[i] || h.solved()) << "stuck before " << path[i];
         }
         h.up(maze.rawToken);
         h.frames(1);
       }},
      {"Puzzles/KnightMove4x4", 4, knight, 1},
      {"Puzzles/KnightMove5x5", 5, knight, 1},
      {"Puzzles/KnightMove6x6", 6, knight, 1},
      {"Puzzles/FillGrid4x4", 3, fill},
      {"Puzzles/FillGrid5x5", 4, fill},
      {"Puzzles/SlidePuzzle", 7,
       [](PuzzleHarness& h) {
         auto& puzzle = h.puzzle<SlidePuzzle>();
         const auto slides = puzzle.board.solve();
         ASSERT_TRUE(slides.has_value());
         for (const auto& slide : *slides) {
           h.down(puzzle.tokens[static_cast<std::size_t>(slide.token)]);
           h.up(puzzle.tokens[static_cast<std::size_t>(slide.token)]);
           engine::GameObject* button = puzzle.buttons[static_cast<std::size_t>(slide.direction)]->gameObject();
           h.down(button);
           h.up(button);
           h.frames(1);
           until(h, [&] { return puzzle.moveDirection == TokenMoveDirection::None; });
         }
         h.frames(1);
       }},
  };
  for (const Case& c : cases) {
    for (int seed = 0; seed < c.seeds; ++seed) {
      PuzzleHarness h(copyOf(c.name));
      // A picture for the puzzles that need one.
      h.room().shared->scriptableGraphics.svgTextures = {std::make_shared<engine::Texture>()};
      h.room().shared->scriptableGraphics.difficulties = {ScriptableGraphicDifficulty{1.0f, false, nullptr}};
      RecordingRandomRange random(seed);
      h.init(random.binding(), c.difficulty, c.difficulty, c.difficulty);
      ASSERT_FALSE(h.log().contains("", engine::LogLevel::Error)) << c.name;
      c.play(h);
      EXPECT_TRUE(h.solved()) << c.name << " seed " << seed;
      EXPECT_EQ(h.solvedCount(), 1) << c.name;
    }
  }
}

// The walls stand between cells and the corner posts on the cells' shared corners, which only a
// board laid out +x per column and +y per row gives.
TEST(PuzzleTemplates, TheMazesPostsStandOnCellCorners) {
  PuzzleHarness h(copyOf("Puzzles/Maze6x6"));
  RecordingRandomRange random(3);
  h.init(random.binding());
  auto& maze = h.puzzle<Maze>();
  const engine::Vector3 origin = maze.empties[0]->transform()->position();
  int posts = 0;
  for (int i = 0; i < maze.transform()->childCount(); ++i) {
    engine::GameObject* child = maze.transform()->getChild(i)->gameObject();
    if (child->name().rfind("Fill", 0) != 0) continue;
    ++posts;
    const engine::Vector3 at = (child->transform()->position() - origin) / 0.05f;
    // Half-way between anchors both ways, inside the board.
    EXPECT_NEAR(at.x - std::floor(at.x), 0.5f, 1e-3f) << child->name();
    EXPECT_NEAR(at.y - std::floor(at.y), 0.5f, 1e-3f) << child->name();
    EXPECT_GT(at.x, 0.0f);
    EXPECT_LT(at.x, 5.0f);
    EXPECT_GT(at.y, 0.0f);
    EXPECT_LT(at.y, 5.0f);
  }
  EXPECT_EQ(posts, 25);
}
