// The connect-the-colours puzzle as the room hosts it: the authoring step on the bare board, the
// level laid out with its colour draws, touches and frames through the room's own delivery, and
// the boards of the template files finished by their solving moves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/math/mathf.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/scene/templates.h"
#include "engine/time.h"
#include "puzzles/grid/color_conn.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"
#include "tools/puzzle_templates/puzzle_templates.h"

using engine::GameObject;
using testing_support::LogCapture;
using testing_support::PuzzleHarness;
using testing_support::RecordingRandomRange;
using testing_support::ScriptedRandomRange;

namespace {

// The order follows the numeric values of CC_TileColor: 0 to 6 are the playable colours and 7 is
// Empty. The tests use one index for the name, the enum value and the face slot, so reordering the
// words would break all three.
const char* const kWords[8] = {"Red", "Green", "Yellow", "Blue", "Purple", "Pink", "Navy", "Empty"};

// Columns come before rows, both as decimal text, which is the form import reads its size from.
std::vector<std::string> props(int columns, int rows) { return {std::to_string(columns), std::to_string(rows)}; }

ColorConn& puzzleOf(GameObject* root) { return *root->getComponent<ColorConn>(); }

// Runs the authoring step alone: the board has its tile records but no level yet. The caller has
// to destroy the returned root or hand it to a PuzzleHarness.
GameObject* imported(int n) {
  GameObject* root = bareColorConn(n);
  puzzleOf(root).import(ScriptableImportInfo{props(n, n)});
  return root;
}

// Looks at direct children only and wants the exact name; the first match wins. A null answer is a
// valid result, used to show that an object is gone.
GameObject* child(GameObject* parent, const std::string& name) {
  for (int i = 0; i < parent->transform()->childCount(); ++i) {
    GameObject* found = parent->transform()->getChild(i)->gameObject();
    if (found->name() == name) return found;
  }
  return nullptr;
}

// Relies on the board being the first child of the puzzle's root.
GameObject* boardOf(GameObject* root) { return root->transform()->getChild(0)->gameObject(); }

// The lambda keeps its own copy of the level and ignores the random source, so it makes no draws.
// A test that injects a level therefore sees the colour draws alone.
ColorConnLevelSource fixedLevel(ColorConnLevel level) {
  return [level](const RandomRange&, int, int, int) { return level; };
}

// Reads the ids two at a time: entries 2j and 2j + 1 are the two ends of pair j, and what is left
// stays -1, a pair not in play. So {0, 4, 20, 24} joins 0 with 4 and 20 with 24 and leaves the
// other pairs out.
ColorConnLevel pairs(std::initializer_list<int> ids) {
  ColorConnLevel level;
  level.pairs.fill(-1);
  std::size_t i = 0;
  for (int id : ids) level.pairs[i++] = id;
  return level;
}

// Seven colour draws: (0, 7) down to (0, 1).
void expectColourDraws(ScriptedRandomRange& draws, const std::array<int, 7>& results) {
  // The upper bound is exclusive and drops by one per draw, because each draw picks a position
  // among the colour slots still free.
  for (int i = 0; i < 7; ++i) draws.expect(0, 7 - i, results[static_cast<std::size_t>(i)]);
}

}  // namespace

TEST(ColorConnImport, LaysOutTileRecordsFacesAndTouchBoxes) {
  GameObject* root = imported(5);
  const ColorConn& puzzle = puzzleOf(root);
  EXPECT_FALSE(puzzle.canBeReset);
  EXPECT_TRUE(puzzle.sphereCast);
  EXPECT_EQ(puzzle.rowCount, 5);
  EXPECT_EQ(puzzle.colCount, 5);
  ASSERT_EQ(puzzle.board.size(), 25u);
  // The template has to go once the tiles are copied from it, or it would stay on the board as an
  // extra object.
  EXPECT_EQ(child(boardOf(root), "tile"), nullptr) << "the tile template is destroyed";
  for (int c = 0; c < 7; ++c) {
    ASSERT_TRUE(puzzle.pointPropsStart[static_cast<std::size_t>(c)]);
    EXPECT_EQ(puzzle.pointPropsStart[static_cast<std::size_t>(c)]->name(), std::string("point") + kWords[c] + "1");
    EXPECT_EQ(puzzle.pointPropsEnd[static_cast<std::size_t>(c)]->name(), std::string("point") + kWords[c] + "2");
  }
  for (std::size_t id = 0; id < puzzle.board.size(); ++id) {
    SCOPED_TRACE(id);
    const CC_Tile& tile = puzzle.board[id];
    EXPECT_EQ(tile.id, static_cast<int>(id));
    ASSERT_TRUE(tile.rootGO && tile.colliderObject && tile.anim);
    // Marker numbers are padded to two digits, so cell 7 is emp07 and cell 12 is emp12.
    EXPECT_EQ(tile.colliderObject->name(), (id < 10 ? "emp0" : "emp") + std::to_string(id));
    EXPECT_EQ(tile.rootGO->transform()->parent(), boardOf(root)->transform());
    EXPECT_EQ(tile.rootGO->transform()->localPosition(), tile.colliderObject->transform()->localPosition());
    EXPECT_EQ(tile.anim->gameObject(), tile.rootGO.get());
    EXPECT_EQ(tile.color, CC_TileColor::Empty);
    EXPECT_FALSE(tile.isPoint || tile.flipped);
    ASSERT_EQ(tile.colorGOs.size(), 16u);
    // The 16 faces are the eight front ones followed by the eight back ones, both in the order of
    // kWords. Colour c is thus at c on the front and at 8 + c on the back; 7 and 15 are the two
    // Empty faces, the only ones active on a fresh tile.
    for (std::size_t f = 0; f < 16; ++f) {
      ASSERT_TRUE(tile.colorGOs[f]);
      EXPECT_EQ(tile.colorGOs[f]->name(), (f < 8 ? "forward" : "back") + std::string(kWords[f % 8]));
      EXPECT_EQ(tile.colorGOs[f]->activeSelf(), f == 7 || f == 15);
    }
    const auto* box = tile.colliderObject->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), engine::Vector3(0.055f, 0.004f, 0.055f)) << "the front Red face's mesh bounds";
  }
  engine::destroyImmediate(root);
}

// The size given to import and the size of the bare board are separate columns, so that a 5 x 6
// request can be made on a 5 x 5 board. A refused size leaves both limits at 0 and logs an error;
// 5 x 5 is the one size here with a range, 3 to 4, instead of a single difficulty.
TEST(ColorConnImport, RequiredDifficultyBySize) {
  struct Case {
    int columns, rows, board;
    int min, max;
    bool unsupported;
  };
  const Case cases[] = {
      {5, 5, 5, 3, 4, false}, {6, 6, 6, 5, 5, false}, {7, 7, 7, 6, 6, false},
      {4, 4, 4, 0, 0, true},  {5, 6, 5, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    LogCapture log;
    GameObject* root = bareColorConn(c.board);
    puzzleOf(root).import(ScriptableImportInfo{props(c.columns, c.rows)});
    EXPECT_EQ(puzzleOf(root).requiredDifficulyMin, c.min);
    EXPECT_EQ(puzzleOf(root).requiredDifficulyMax, c.max);
    EXPECT_EQ(log.contains("Unsupported colorconn size", engine::LogLevel::Error), c.unsupported);
    engine::destroyImmediate(root);
  }
}

TEST(ColorConnImport, RefusesMarkersOffTheBoardOrTwiceAndAShortTemplate) {
  struct Case {
    const char* name;
    std::function<void(GameObject* board)> change;
    const char* error;
    std::size_t tiles;
  };
  // Two outcomes are told apart. A surplus marker is reported and skipped, and the 25 proper cells
  // remain: ids run from 0 to 24, so emp25 is one too far, and emp03.001 claims cell 3 again. A
  // missing cell or face leaves no complete board to build, so the tile list ends up empty.
  const Case cases[] = {
      {"a marker numbering a cell past the board",
       [](GameObject* board) { GameObject::create("emp25", board->transform()); }, "emp25 is off the board", 25},
      {"a second marker for a cell",
       [](GameObject* board) { GameObject::create("emp03.001", board->transform()); }, "emp03.001 numbers a cell twice",
       25},
      {"a cell without a marker", [](GameObject* board) { child(board, "emp12")->setName("decor"); },
       "no cell marker numbers cell 12", 0},
      {"a tile template short of a face",
       [](GameObject* board) { engine::destroyImmediate(child(child(board, "tile"), "backPink")); },
       "tile has no backPink face", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    GameObject* root = bareColorConn(5);
    // The damage is done before import, since import is the step that reads the markers and the
    // tile template.
    c.change(boardOf(root));
    ColorConn& puzzle = puzzleOf(root);
    puzzle.import(ScriptableImportInfo{props(5, 5)});
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error)) << c.error;
    EXPECT_EQ(puzzle.board.size(), c.tiles);
    for (const CC_Tile& tile : puzzle.board) EXPECT_EQ(tile.colliderObject->name().substr(0, 3), "emp");
    // Nothing is laid out on a refused board, and nothing is drawn.
    ScriptedRandomRange draws;
    ScriptableInitInfo info;
    info.randomRange = draws.binding();
    // Only the refused boards are initialised. The script holds no expected draws, so a draw made
    // on an empty board would fail the test.
    if (c.tiles == 0) puzzle.init(info);
    engine::destroyImmediate(root);
  }
}

TEST(ColorConnInit, SevenColourDrawsAfterTheLevelAndTheEndpointsShown) {
  struct Case {
    int n;
    ColorConnLevel level;
  };
  const Case cases[] = {
      {5, pairs({0, 12, 4, 20, 24, 6})},
      {6, pairs({0, 35, 5, 30, 7, 28, 14, 21})},
      {7, pairs({0, 48, 6, 42, 8, 40, 10, 38, 16, 32, 22, 26})},
  };
  // Slots taken from 0..6 by the draws 6, 0, 4, 1, 2, 0, 0: Navy, Red, Pink, Yellow, Purple,
  // Green, Blue.
  const std::array<int, 7> perm = {6, 0, 5, 2, 4, 1, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    GameObject* root = imported(c.n);
    ColorConn& puzzle = puzzleOf(root);
    // Copied before init, because the puzzle's own marker references are empty afterwards, as the
    // end of this test checks. The search for marker copies needs these to leave the templates
    // themselves out of its count.
    const std::vector<engine::Ref<GameObject>> templates[2] = {puzzle.pointPropsStart, puzzle.pointPropsEnd};
    puzzle.setLevelSource(fixedLevel(c.level));
    ScriptedRandomRange draws;
    // Each result is a position in the list of free slots, not a slot number. From 0 1 2 3 4 5 6,
    // draw 6 takes 6 and draw 0 takes 0; draw 4 on 1 2 3 4 5 takes 5, draw 1 on 1 2 3 4 takes 2,
    // draw 2 on 1 3 4 takes 4, and the two last zeros take 1 and 3.
    expectColourDraws(draws, {6, 0, 4, 1, 2, 0, 0});
    ScriptableInitInfo info;
    info.randomRange = draws.binding();
    puzzle.init(info);
    // All seven draws are made even when only three pairs are in play, as on the 5 x 5 board, so
    // the number of colour draws does not depend on the level.
    EXPECT_EQ(draws.remaining(), 0u);
    int inPlay = 0;
    for (std::size_t j = 0; j < 7; ++j) {
      const auto slot = static_cast<std::size_t>(perm[j]);
      const bool played = c.level.pairs[2 * j] >= 0;
      inPlay += played;
      // A colour without a pair starts out solved; otherwise the check that all colours are solved
      // could never pass on a board with fewer than seven pairs.
      EXPECT_EQ(puzzle.play.solved[slot], !played) << "pair " << j;
      if (!played) continue;
      for (int end = 0; end < 2; ++end) {
        const CC_Tile& tile = puzzle.board[static_cast<std::size_t>(c.level.pairs[2 * j + static_cast<std::size_t>(end)])];
        EXPECT_TRUE(tile.isPoint);
        EXPECT_EQ(tile.color, static_cast<CC_TileColor>(slot));
        // Turned at once: the back shows the colour.
        EXPECT_TRUE(tile.flipped);
        // No frame has run yet, so the endpoint must have been put straight into its turned pose
        // rather than animated there.
        EXPECT_EQ(tile.anim->current, ColorConn::FLIP_BACK);
        EXPECT_TRUE(tile.colorGOs[8 + slot]->activeSelf());
        const std::string marker = std::string("point") + kWords[slot] + (end == 0 ? "1" : "2");
        int copies = 0;
        for (int i = 0; i < boardOf(root)->transform()->childCount(); ++i) {
          engine::Transform* part = boardOf(root)->transform()->getChild(i);
          // The copy is recognised by the start of its name and by standing exactly where the tile
          // stands. Matching the start allows for a suffix added in copying.
          if (part->gameObject()->name().starts_with(marker) && part->gameObject() != templates[end][slot].get() &&
              part->localPosition() == tile.rootGO->transform()->localPosition()) {
            ++copies;
          }
        }
        EXPECT_EQ(copies, 1) << marker;
      }
    }
    int points = 0;
    for (const CC_Tile& tile : puzzle.board) points += tile.isPoint;
    // Counted over the whole board, which shows that no tile outside the pairs was turned into an
    // endpoint.
    EXPECT_EQ(points, 2 * inPlay);
    for (const auto& marker : puzzle.pointPropsStart) EXPECT_FALSE(marker);
    for (const auto& marker : puzzle.pointPropsEnd) EXPECT_FALSE(marker);
    engine::destroyImmediate(root);
  }
}

TEST(ColorConnInit, RefusesWithoutDrawingABoardOrLevelThatCannotBeLaidOut) {
  struct Case {
    const char* name;
    int n;
    int rows, columns;  // set after the authoring step; 0 keeps it
    std::optional<ColorConnLevel> level;
    const char* error;
  };
  // Cell 25 is one past the last cell of a 5 x 5 board; cell 12 closes the first pair and opens
  // the second; and -1 beside a real cell is neither a played pair nor an unused one.
  const Case cases[] = {
      {"an unsupported size", 4, 0, 0, std::nullopt, "Unsupported colorconn size"},
      {"a board that is not square", 5, 5, 6, std::nullopt, "Unsupported colorconn size"},
      {"an endpoint off the board", 5, 0, 0, pairs({0, 25}), "does not fit"},
      {"a cell ending two pairs", 5, 0, 0, pairs({0, 12, 12, 20}), "does not fit"},
      {"half a pair", 5, 0, 0, pairs({0, -1}), "does not fit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    GameObject* root = imported(c.n);
    ColorConn& puzzle = puzzleOf(root);
    // Changed after import, so the board still has its 25 records while the size fields say 5 x 6.
    // Init has to go by the fields and refuse.
    if (c.rows) puzzle.rowCount = c.rows;
    if (c.columns) puzzle.colCount = c.columns;
    if (c.level) puzzle.setLevelSource(fixedLevel(*c.level));
    ScriptedRandomRange draws;  // any draw fails the test
    ScriptableInitInfo info;
    info.randomRange = draws.binding();
    puzzle.init(info);
    EXPECT_TRUE(log.contains(c.error, engine::LogLevel::Error));
    for (const CC_Tile& tile : puzzle.board) EXPECT_FALSE(tile.isPoint);
    engine::destroyImmediate(root);
  }
}

TEST(ColorConnInit, TheRoomsDifficultyReachesTheGenerator) {
  // The generator's own goldens for 5 x 5: seed 1 at difficulty 3, seed 7 at difficulty 4.
  struct Case {
    int difficulty, seed;
    std::vector<int> ends;
    std::size_t levelDraws;
  };
  const Case cases[] = {{3, 1, {17, 10, 0, 8, 13, 24}, 236}, {4, 7, {4, 17, 20, 0, 11, 2}, 222}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    GameObject* root = imported(5);
    ColorConn& puzzle = puzzleOf(root);
    // Set by hand because no harness stands between this test and the puzzle; it has to be in
    // place before init, which passes it to the generator.
    puzzle.difficulty = c.difficulty;
    RecordingRandomRange random(c.seed);
    ScriptableInitInfo info;
    info.randomRange = random.binding();
    puzzle.init(info);
    // The level is generated first and the colours are drawn after it: for seed 1 that makes 236 +
    // 7 = 243 draws, with the colour draws starting at index 236.
    ASSERT_EQ(random.draws().size(), c.levelDraws + 7);
    for (int i = 0; i < 7; ++i) {
      const testing_support::Draw& draw = random.draws()[c.levelDraws + static_cast<std::size_t>(i)];
      EXPECT_EQ(draw.min, 0);
      EXPECT_EQ(draw.max, 7 - i);
    }
    for (std::size_t p = 0; p < c.ends.size(); p += 2) {
      const CC_Tile& first = puzzle.board[static_cast<std::size_t>(c.ends[p])];
      EXPECT_TRUE(first.isPoint);
      // Only the match between the two ends is checked, not which colour it is, because the colour
      // comes from the seven draws that follow the level.
      EXPECT_EQ(first.color, puzzle.board[static_cast<std::size_t>(c.ends[p + 1])].color);
    }
    engine::destroyImmediate(root);
  }
}

TEST(ColorConnInit, TwoPlayersGetOneBoardFromOneSeed) {
  for (int n : {5, 6, 7}) {
    SCOPED_TRACE(n);
    GameObject* roots[2] = {imported(n), imported(n)};
    RecordingRandomRange randoms[2] = {RecordingRandomRange(40 + n), RecordingRandomRange(40 + n)};
    for (int k = 0; k < 2; ++k) {
      // Picks a difficulty the size accepts: 4 for 5 x 5, 5 for 6 x 6 and 6 for 7 x 7.
      puzzleOf(roots[k]).difficulty = n == 5 ? 4 : n - 1;
      ScriptableInitInfo info;
      info.randomRange = randoms[k].binding();
      puzzleOf(roots[k]).init(info);
    }
    // The boards have to consume the same random stream, not just look alike: one extra draw on
    // one side would put everything drawn later out of step between the two players.
    EXPECT_EQ(randoms[0].draws(), randoms[1].draws());
    for (std::size_t id = 0; id < puzzleOf(roots[0]).board.size(); ++id) {
      EXPECT_EQ(puzzleOf(roots[0]).board[id].color, puzzleOf(roots[1]).board[id].color) << id;
      EXPECT_EQ(puzzleOf(roots[0]).board[id].isPoint, puzzleOf(roots[1]).board[id].isPoint) << id;
    }
    EXPECT_EQ(puzzleOf(roots[0]).solveMoves(), puzzleOf(roots[1]).solveMoves());
    for (GameObject* root : roots) engine::destroyImmediate(root);
  }
}

namespace {

// A 5 x 5 board hosted by the room with an injected level; the draws put pair j on slot j.
struct Hosted {
  std::unique_ptr<PuzzleHarness> h;
  // Points into the object tree handed to the harness, so it is of use only while that tree
  // exists.
  ColorConn* puzzle;

  explicit Hosted(ColorConnLevel level) {
    GameObject* root = imported(5);
    puzzle = &puzzleOf(root);
    puzzle->setLevelSource(fixedLevel(std::move(level)));
    h = std::make_unique<PuzzleHarness>(root);
    ScriptedRandomRange draws;
    // A zero takes the lowest slot still free, so pair 0 is Red, pair 1 is Green and so on. The
    // frame tests count on this when they look for back faces 8 and 8 + 1.
    expectColourDraws(draws, {0, 0, 0, 0, 0, 0, 0});
    h->init(draws.binding(), 3, 3, 4);
  }

  // The collider object is what touches are aimed at; the visible tile is a separate object in the
  // same place.
  GameObject* marker(int id) { return puzzle->board[static_cast<std::size_t>(id)].colliderObject.get(); }
  CC_Tile& tile(int id) { return puzzle->board[static_cast<std::size_t>(id)]; }
};

}  // namespace

TEST(ColorConnFrames, FlipsSettleAndATileRecolouredTwiceShowsItsLastColour) {
  Hosted game(pairs({0, 4, 20, 24}));
  PuzzleHarness& h = *game.h;
  h.down(game.marker(0));
  ASSERT_EQ(game.puzzle->play.lastDragTile, 0) << "the touch reached the puzzle through the room";
  // Goes straight from 0 to 3; the drag fills in cells 1 and 2 by itself, which is why all three
  // are checked.
  h.move(game.marker(3));
  // Sixty frames are about one second, enough for the flips to reach their end pose.
  h.frames(60);
  for (int id : {1, 2, 3}) {
    EXPECT_EQ(game.tile(id).anim->current, ColorConn::FLIP_BACK) << id;
    EXPECT_TRUE(game.tile(id).colorGOs[8]->activeSelf()) << "back Red on " << id;
  }
  // Tile 4 of the second row: coloured, then emptied again before a frame turned it.
  h.up(game.marker(3));
  h.down(game.marker(20));
  h.move(game.marker(23));
  // Moving to 23 colours 21, 22 and 23 Green, and going back to 21 empties 23 and 22 again. With
  // no frames run in between, the two changes must cancel out and leave those tiles on their front
  // side, while 21 stays Green as the head of the path.
  h.move(game.marker(21));
  h.frames(60);
  for (int id : {22, 23}) {
    const CC_Tile& tile = game.tile(id);
    EXPECT_EQ(tile.color, CC_TileColor::Empty);
    EXPECT_FALSE(tile.flipped);
    EXPECT_EQ(tile.anim->current, 0.0f) << id;
    EXPECT_TRUE(tile.colorGOs[7]->activeSelf()) << "front Empty on " << id;
  }
  EXPECT_EQ(game.tile(21).anim->current, ColorConn::FLIP_BACK);
  EXPECT_TRUE(game.tile(21).colorGOs[8 + 1]->activeSelf()) << "back Green";
}

TEST(ColorConnFrames, ACutSoundsOnce) {
  Hosted game(pairs({0, 4}));
  PuzzleHarness& h = *game.h;
  h.down(game.marker(0));
  h.move(game.marker(3));
  h.frames(60);
  // Taken after the drag has settled, so the sounds of laying the path are not counted as sounds
  // of the cut.
  const std::size_t before = h.sounds().size();
  ASSERT_GT(before, 0u);
  // The interrupt empties tiles 1, 2 and 3 at the same moment. A cut may ask for a sound per
  // emptied tile, but with a spacing between them, so only one is heard.
  h.interrupt();
  EXPECT_EQ(h.sounds().size(), before + 1);
  EXPECT_EQ(h.sounds().back(), "fillGridOpenClose");
}

TEST(ColorConnFrames, AllConnectedWithEmptyCellsIsUnfinishedAndTheEmptyCellsRock) {
  // The two endpoints are neighbours, so a tap on one connects them without any path. That solves
  // the only colour in play and leaves the other 23 cells Empty.
  Hosted game(pairs({0, 1}));
  PuzzleHarness& h = *game.h;
  const int still = 0;   // an endpoint: its Empty faces rest
  const int rocks = 12;  // an Empty tile
  // The Empty face's turn about X, read from its rotation: Euler angles read back past -90 would
  // fold over to the other side.
  auto faceX = [&](int id) {
    // For a turn about X alone the quaternion is (sin(a/2), 0, 0, cos(a/2)), hence the check that
    // y and z vanish and the angle 2 x atan2(x, w). At -90 degrees x is -0.7071 and w is 0.7071.
    // The negated quaternion is the same rotation but reads as 270, so the results are compared
    // through deltaAngle.
    const engine::Quaternion q = game.tile(id).colorGOs[7]->transform()->localRotation();
    EXPECT_NEAR(q.y, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    return 2.0f * std::atan2(q.x, q.w) * 180.0f / 3.14159265f;
  };
  h.down(game.marker(0));
  EXPECT_NEAR(engine::Mathf::deltaAngle(faceX(rocks), -90.0f), 0.0f, 1e-3f) << "at rest while a colour is open";
  h.up(game.marker(0));
  ASSERT_TRUE(game.puzzle->play.allSolved());
  // Frame by frame on the host's clock (whose frames run the room's own passes too), each Update
  // steps the face towards that moment's target.
  bool tippedUp = false;
  bool tippedDown = false;
  // The target repeats every 3 / 1.3, about 2.3 seconds. The 150 frames last 2.5 seconds and so
  // cover a full swing, whatever phase tile 12 starts in.
  for (int f = 0; f < 150; ++f) {
    engine::Host::step();
    // Read after the host's step, because that step may already have moved the face. The one
    // update that follows is then the only movement between this reading and the comparison.
    float expected = faceX(rocks);
    ScriptableUpdateInfo info;
    info.e = ScriptableEvent::Update;
    game.puzzle->update(info);
    // The clock has not moved since the update, so this is the target the puzzle used. While
    // rocking it is either -75 or -105, which makes -90 the dividing line between up and down.
    const float target = ColorConnPlay::emptyFaceTarget(true, engine::Time::time(), rocks);
    (target > -90.0f ? tippedUp : tippedDown) = true;
    expected = ColorConnPlay::stepEmptyFace(expected, target);
    ASSERT_NEAR(engine::Mathf::deltaAngle(faceX(rocks), expected), 0.0f, 1e-2f) << "frame " << f;
    ASSERT_NEAR(engine::Mathf::deltaAngle(faceX(still), -90.0f), 0.0f, 1e-2f) << "frame " << f;
  }
  EXPECT_TRUE(tippedUp && tippedDown) << "over 2.5 seconds the target swings both ways";
  EXPECT_GT(std::abs(engine::Mathf::deltaAngle(faceX(rocks), -90.0f)), 1.0f) << "the face has moved";
  // All colours are connected at this point, so only the Empty cells keep the puzzle open.
  EXPECT_FALSE(game.puzzle->finished);
  EXPECT_FALSE(h.solved());
}

TEST(ColorConnTemplates, SolvingMovesFinishEveryBoardAsTheRoomSeesIt) {
  struct Case {
    const char* name;
    int difficulty;
  };
  const Case cases[] = {{"Puzzles/ColorConn5x5", 3}, {"Puzzles/ColorConn5x5", 4}, {"Puzzles/ColorConn6x6", 5},
                        {"Puzzles/ColorConn7x7", 6}};
  for (const Case& c : cases) {
    for (int seed = 0; seed < 2; ++seed) {
      SCOPED_TRACE(testing::Message() << c.name << " difficulty " << c.difficulty << " seed " << seed);
      GameObject* source = engine::Templates::load(c.name);
      ASSERT_NE(source, nullptr);
      // A fresh copy is played for each seed, so no run starts from a board that an earlier one
      // has filled in.
      PuzzleHarness h(engine::instantiate(source));
      RecordingRandomRange random(seed);
      h.init(random.binding(), c.difficulty, c.difficulty, c.difficulty);
      ASSERT_FALSE(h.log().contains("", engine::LogLevel::Error));
      auto& puzzle = h.puzzle<ColorConn>();
      // Asked for after init, since the solving moves depend on the level just drawn.
      const std::vector<ColorConnMove> moves = puzzle.solveMoves();
      ASSERT_FALSE(moves.empty());
      for (const ColorConnMove& move : moves) {
        // Until the last pair is drawn the board is not full.
        if (move.event == ScriptableEvent::TouchDown) {
          EXPECT_FALSE(h.solved());
        }
        // The touch goes to the tile's own marker through the room, so the markers' placement and
        // touch boxes are tested along with the rules.
        GameObject* marker = puzzle.board[static_cast<std::size_t>(move.tile)].colliderObject.get();
        switch (move.event) {
          case ScriptableEvent::TouchDown: h.down(marker); break;
          case ScriptableEvent::TouchMove: h.move(marker); break;
          case ScriptableEvent::TouchUp: h.up(marker); break;
          default: FAIL();
        }
        // A touch down or a move must leave the head of the drag on the tile it was aimed at; if
        // the room's cast hit a neighbour, the head would be elsewhere. A release ends the drag,
        // so it is exempt.
        ASSERT_TRUE(move.event == ScriptableEvent::TouchUp || puzzle.play.lastDragTile == move.tile)
            << "the touch on " << move.tile << " went elsewhere";
      }
      // One frame gives the room the chance to notice that the puzzle is finished.
      h.frames(1);
      EXPECT_TRUE(h.solved());
      // Being solved must be reported once per board, not again for later touches or frames.
      EXPECT_EQ(h.solvedCount(), 1);
    }
  }
}
