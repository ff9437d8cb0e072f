// The laser-and-mirror puzzle from its template, hosted by a room: the set-up from the built-in
// levels, the beam segments, dragging and snapping mirrors, the end gems' fades, the win, the
// sounds, the mirrors hidden for missing items, what the authoring step refuses, and the walker's
// moves finishing it.
#include "puzzles/place/reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "match/walker_adapters.h"
#include "tests/support/global_random_script.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"
#include "tools/puzzle_templates/puzzle_templates.h"

// Its own namespace: the names below stay apart from other tests compiled with it.
namespace reflection_glue_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using reflection::GemColor;

namespace {

const PuzzleTemplate& laserTemplate() {
  static const std::vector<PuzzleTemplate> all = puzzleTemplates();
  for (const PuzzleTemplate& entry : all) {
    if (entry.name == "Puzzles/Reflection") return entry;
  }
  throw std::logic_error("no Reflection template");
}

// The finger's share of the screen per frame that drags a mirror one cell in six frames, as the
// puzzle turns a finger's move into the board's.
constexpr int kDragFrames = 6;
constexpr float kLaserCell = 0.06f;
const Vector2 kRightPerFrame{kLaserCell / Reflection::DRAG_SCALE / kDragFrames, 0.0f};
const Vector2 kUpPerFrame{0.0f, kLaserCell / (Reflection::DRAG_SCALE * Reflection::DRAG_UP_SCALE) / kDragFrames};

struct LaserFixture {
  testing_support::PuzzleHarness h;
  Reflection& puzzle;

  explicit LaserFixture(GameObject* tree = buildImported(laserTemplate())) : h(tree), puzzle(h.puzzle<Reflection>()) {}

  // Level 0 (difficulty 5 of 5..8): the entry, every pair its own colour in order, and the mirrors'
  // first cells, none of them redrawn.
  void initLevel0(int entry, const std::vector<int>& starts) {
    testing_support::ScriptedRandomRange draws;
    draws.expect(0, 4, entry);
    const std::size_t pairs = ReflectionBoard::levels()[0][static_cast<std::size_t>(entry)].pairs.size();
    for (std::size_t left = pairs; left > 0; --left) draws.expect(0, static_cast<int>(left), 0);
    for (int cell : starts) draws.expect(0, 16, cell);
    h.init(draws.binding(), 5, 5, 8);
  }
  GameObject* mirror(int cell) const { return puzzle.gridSpotsLocations[static_cast<std::size_t>(cell)]; }
  Vector3 cellAt(int cell) const { return puzzle.gridSpotsGOs[static_cast<std::size_t>(cell)]->transform()->position(); }
  GameObject* segment(GemColor color, int n) const {
    return puzzle.laserSpace->transform()->getChild(static_cast<int>(color))->getChild(n)->gameObject();
  }
  // Presses the mirror, drags it `cells` cells right (negative: left) or up (negative: down) and
  // lets go or keeps holding.
  void drag(int cell, int right, int up, bool release = true) {
    GameObject* m = mirror(cell);
    h.down(m);
    const Vector2 step = kRightPerFrame * static_cast<float>(right) + kUpPerFrame * static_cast<float>(up);
    h.drag(step, kDragFrames);
    if (release) h.up(m);
  }
};

// Level 0 entry 1: 4 -> 13 (Red), 6 -> 14 (Blue), 10 -> 9 (Purple); positive mirrors from 4 and
// 5 (solutions 1, 9), negative ones from 12 and 13 (solutions 10, 6). Rows 0 and 2 stay free.
const std::vector<int> kEntry1Starts{4, 5, 12, 13};

}  // namespace

// init: gems on the entry's spots (start gems lit), mirrors on their first cells at their angles
// under the mirror holder, one group of ten hidden segments per start gem, child c of colour c.
TEST(Reflection, InitPlacesTheEntryAndItsBeamSegments) {
  LaserFixture f;
  f.initLevel0(1, kEntry1Starts);
  Reflection& p = f.puzzle;
  EXPECT_EQ(p.gemTotalCount, 3);
  EXPECT_EQ(p.gemColorCount, 3);
  EXPECT_TRUE(p.piecesShown);
  const std::vector<std::pair<int, GemColor>> starts{{4, GemColor::Red}, {6, GemColor::Blue}, {10, GemColor::Purple}};
  for (const auto& [spot, colour] : starts) {
    const Reflection::GemData& gem = p.gemSpotsLocations[static_cast<std::size_t>(spot)];
    ASSERT_NE(gem.gemGO, nullptr) << spot;
    EXPECT_EQ(gem.type, reflection::GemType::Beginning);
    EXPECT_EQ(gem.color, colour);
    const engine::Color lit = ScriptableOperations::getColor(gem.gemGO);
    const engine::Color want = p.gemLitColorsRGB[static_cast<std::size_t>(colour)];
    EXPECT_NEAR(lit.r, want.r, 1e-6f);
    EXPECT_NEAR(want.r, p.gemColorsRGB[static_cast<std::size_t>(colour)].r * 1.7f, 1e-6f);
    EXPECT_EQ(want.a, 1.0f);
  }
  EXPECT_EQ(p.gemSpotsLocations[13].entryDirection, reflection::Direction::Left);
  EXPECT_EQ(p.gemSpotsLocations[9].entryDirection, reflection::Direction::Down);
  EXPECT_EQ(p.gemSpotsLocations[0].gemGO, nullptr);
  EXPECT_EQ(p.gemSpotsLocations[0].entryDirection, reflection::Direction::None);
  const std::vector<std::pair<int, int>> yaws{{4, 45}, {5, 45}, {12, 315}, {13, 315}};
  for (const auto& [cell, yaw] : yaws) {
    ASSERT_NE(f.mirror(cell), nullptr) << cell;
    EXPECT_EQ(p.mirrorYaw(*f.mirror(cell)), yaw);
    EXPECT_EQ(f.mirror(cell)->transform()->parent(), p.mirrorSpace->transform());
    EXPECT_LT((f.mirror(cell)->transform()->position() - f.cellAt(cell)).magnitude(), 1e-6f);
  }
  engine::Transform* board = p.transform()->getChild(0);
  for (GameObject* holder : {p.laserSpace, p.mirrorSpace}) {
    EXPECT_EQ(holder->transform()->parent(), board);
    EXPECT_LT((holder->transform()->position() - board->position()).magnitude(), 1e-6f);
  }
  ASSERT_EQ(p.laserSpace->transform()->childCount(), 3);
  const char* names[3] = {"lasers_Red", "lasers_Blue", "lasers_Purple"};
  for (int c = 0; c < 3; ++c) {
    engine::Transform* group = p.laserSpace->transform()->getChild(c);
    EXPECT_EQ(group->gameObject()->name(), names[c]);
    ASSERT_EQ(group->childCount(), Reflection::SEGMENTS_PER_BEAM);
    EXPECT_EQ(group->getChild(9)->gameObject()->name(), "laser_9");
  }
}

// Beams from the first cells: the start gem on 4 crosses row 0 to an empty spot (16.5), the one on
// 6 crosses row 2 to a gem (14.5); the one on 10 goes up to 13, left to 12, up to 4, right to 5 and
// up off the board to its edge, each segment stretched to its length over the art's width.
TEST(Reflection, SegmentsAreStretchedToTheirLengths) {
  LaserFixture f;
  f.initLevel0(1, kEntry1Starts);
  EXPECT_EQ(f.segment(GemColor::Red, 0)->transform()->localScale().x, Reflection::LASER_SCALE_MEASURE_MAX);
  EXPECT_EQ(f.segment(GemColor::Blue, 0)->transform()->localScale().x, Reflection::LASER_SCALE_MEASURE_TO_GEM);
  EXPECT_FALSE(f.segment(GemColor::Red, 1)->activeSelf());

  const float width = 0.02f;  // the template's segment art
  const Vector3 gem = f.puzzle.gemSpotsLocations[10].gemGO->transform()->position();
  const Vector3 top = f.puzzle.gemSpotsGOs[0]->transform()->position();
  const std::vector<float> lengths{std::fabs(gem.y - f.cellAt(13).y), std::fabs(f.cellAt(13).x - f.cellAt(12).x),
                                   std::fabs(f.cellAt(12).y - f.cellAt(4).y), std::fabs(f.cellAt(4).x - f.cellAt(5).x),
                                   std::fabs(f.cellAt(5).y - top.y * 1.02f)};
  for (int n = 0; n < 5; ++n) {
    GameObject* s = f.segment(GemColor::Purple, n);
    EXPECT_TRUE(s->activeSelf()) << n;
    EXPECT_NEAR(s->transform()->localScale().x, lengths[static_cast<std::size_t>(n)] / width, 1e-3f) << n;
  }
  EXPECT_FALSE(f.segment(GemColor::Purple, 5)->activeSelf());
  // The art runs along its local -x: up, left, up, right, up on the board.
  const std::vector<Vector3> ways{Vector3::up, Vector3::left, Vector3::up, Vector3::right, Vector3::up};
  for (int n = 0; n < 5; ++n) {
    const Vector3 way = f.segment(GemColor::Purple, n)->transform()->rotation() * Vector3::left;
    EXPECT_LT((way - ways[static_cast<std::size_t>(n)]).magnitude(), 1e-5f) << n;
  }
}

// A beam meeting more mirrors than it has segments stops being drawn at its tenth.
TEST(Reflection, ABeamStopsBeingDrawnAtItsTenthSegment) {
  LaserFixture f;
  f.initLevel0(0, {0, 3, 12, 15});  // 13 -> 15 is Green, shooting right along row 2
  for (int cell : {0, 3, 12, 15}) f.mirror(cell)->setActive(false);
  const std::vector<std::pair<int, int>> zigzag{{1, 45},  {2, -45}, {4, 45},   {5, 45},  {6, 45},   {7, 45},
                                                {8, 45},  {9, -45}, {10, -45}, {11, -45}, {13, 45}, {14, -45}};
  for (const auto& [cell, angle] : zigzag) f.puzzle.placeNewMirror(cell, angle);
  const ReflectionBoard::Trace trace = f.puzzle.board().trace();
  const auto green = std::find_if(trace.beams.begin(), trace.beams.end(), [](const auto& b) { return b.spot == 13; });
  ASSERT_NE(green, trace.beams.end());
  ASSERT_GE(green->mirrors.size(), 10u);
  f.puzzle.recomputeBeams();
  for (int n = 0; n < Reflection::SEGMENTS_PER_BEAM; ++n) EXPECT_TRUE(f.segment(GemColor::Green, n)->activeSelf()) << n;
}

// Drags: a mirror moves along open lines only, never onto or across a cell with a visible mirror;
// a hidden mirror does not block.
TEST(Reflection, AMirrorIsDraggedOnlyAlongOpenLines) {
  struct Case {
    std::string name;
    int from, right, up;
    int to;
    bool hideNeighbour;
  };
  const std::vector<Case> cases{
      {"onto a visible mirror: stays", 4, 1, 0, 4, false},
      {"through a visible mirror: stays", 4, 2, 0, 4, false},
      {"onto a hidden mirror's cell: moves", 4, 1, 0, 5, true},
      {"down one cell", 4, 0, -1, 8, false},
      {"right two cells", 5, 2, 0, 7, false},
      {"up one cell", 5, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaserFixture f;
    f.initLevel0(1, kEntry1Starts);
    if (c.hideNeighbour) f.mirror(5)->setActive(false);
    GameObject* m = f.mirror(c.from);
    f.drag(c.from, c.right, c.up);
    f.h.seconds(1.0f);
    EXPECT_FALSE(f.puzzle.activeMirrorIsSelected);
    EXPECT_EQ(f.mirror(c.to), m);
    EXPECT_LT((m->transform()->position() - f.cellAt(c.to)).magnitude(), 1e-5f);
    if (c.to != c.from) {
      EXPECT_EQ(f.mirror(c.from), nullptr);
    }
  }
}

// A press let go before any drag frame snaps back onto the mirror's own cell (it is not sent to the
// last drag's point, nor to no cell at all).
TEST(Reflection, ATapSnapsTheMirrorBackOntoItsOwnCell) {
  LaserFixture f;
  f.initLevel0(1, kEntry1Starts);
  f.drag(5, 1, 0);  // an earlier drag leaves its nearest point at 6
  f.h.seconds(1.0f);
  GameObject* m = f.mirror(4);
  f.h.down(m);
  f.h.up(m);
  EXPECT_EQ(f.puzzle.iClosest, 4);
  f.h.seconds(1.0f);
  EXPECT_EQ(f.mirror(4), m);
  EXPECT_FALSE(f.puzzle.activeMirrorIsSelected);
}

// An interruption puts the mirror back on the cell its drag began on: mid-way between points, after
// it reached the next cell, and while it snaps.
TEST(Reflection, AnInterruptionPutsTheMirrorBackWhereItsDragBegan) {
  struct Case {
    std::string name;
    float cells;
    bool released;
  };
  for (const Case& c : std::vector<Case>{{"half way", 0.5f, false}, {"a cell on", 1.0f, false}, {"snapping", 1.5f, true}}) {
    SCOPED_TRACE(c.name);
    LaserFixture f;
    f.initLevel0(1, kEntry1Starts);
    GameObject* m = f.mirror(5);
    f.h.down(m);
    f.h.drag(kRightPerFrame * c.cells, kDragFrames);
    if (c.released) {
      f.h.up(m);
      f.h.frames(1);
      ASSERT_TRUE(f.puzzle.snapping);
      // The finger is off the screen: the interruption reaches the puzzle alone.
      ScriptableUpdateInfo info;
      info.e = ScriptableEvent::TouchInterrupt;
      f.puzzle.update(info);
    } else {
      f.h.interrupt();
    }
    EXPECT_FALSE(f.puzzle.activeMirrorIsSelected);
    EXPECT_FALSE(f.puzzle.snapping);
    EXPECT_EQ(f.mirror(5), m);
    EXPECT_EQ(std::count(f.puzzle.gridSpotsLocations.begin(), f.puzzle.gridSpotsLocations.end(), m), 1);
    EXPECT_LT((m->transform()->position() - f.cellAt(5)).magnitude(), 1e-6f);
  }
}

// The puzzle finishes only once no mirror is in hand and every fade is over: the mirrors stepped
// onto their solution cells by the walker's moves, the last one held there a while.
TEST(Reflection, TheWinWaitsForTheSnapAndTheFades) {
  LaserFixture f;
  f.initLevel0(1, {0, 13, 14, 7});  // each a step from its solution cell 1, 9, 10, 6
  const auto moves = f.puzzle.board().solve();
  ASSERT_TRUE(moves.has_value());
  ASSERT_EQ(moves->size(), 4u);
  for (std::size_t i = 0; i < moves->size(); ++i) {
    const ReflectionBoard::Move& move = (*moves)[i];
    const int right = move.direction == reflection::Direction::Right ? 1 : move.direction == reflection::Direction::Left ? -1 : 0;
    const int up = move.direction == reflection::Direction::Up ? 1 : move.direction == reflection::Direction::Down ? -1 : 0;
    const bool last = i + 1 == moves->size();
    f.drag(move.from, right, up, !last);
    if (!last) f.h.seconds(0.5f);
  }
  EXPECT_TRUE(std::all_of(f.puzzle.solution.begin(), f.puzzle.solution.end(), [](bool lit) { return lit; }));
  f.h.seconds(2.0f);
  EXPECT_TRUE(f.puzzle.gemsForColorChange.empty());
  EXPECT_FALSE(f.h.solved()) << "a mirror is still in hand";
  f.h.up(f.puzzle.activeMirror.mirrorGO);
  f.h.frames(3);
  EXPECT_TRUE(f.h.solved());
  EXPECT_EQ(f.h.solvedCount(), 1);
}

// Two positive mirrors drawn onto each other's solution cells: the board is solved from the start
// and finishes once the end gems have faded in, without a touch and out of focus.
TEST(Reflection, ABoardSolvedFromTheStartFinishesAfterTheFades) {
  LaserFixture f;
  f.h.setFocus(false);
  f.initLevel0(1, {9, 1, 6, 10});  // positives 1 and 9 swapped, negatives 10 and 6
  EXPECT_FALSE(f.puzzle.gemsForColorChange.empty());
  f.h.frames(1);
  EXPECT_FALSE(f.h.solved());
  f.h.seconds(1.5f);
  EXPECT_TRUE(f.h.solved());
}

// The laser loop plays while the puzzle is in focus and unsolved, stops when focus goes and starts
// again when it comes back; the debug solve only stops it.
TEST(Reflection, TheLaserLoopFollowsTheFocus) {
  LaserFixture f;
  f.initLevel0(1, kEntry1Starts);
  f.h.frames(1);
  EXPECT_EQ(std::count(f.h.sounds().begin(), f.h.sounds().end(), "laserLoop"), 1);
  EXPECT_NE(f.puzzle.laserSound, nullptr);
  f.h.setFocus(false);
  f.h.frames(1);
  EXPECT_EQ(f.puzzle.laserSound, nullptr);
  f.h.setFocus(true);
  f.h.frames(1);
  EXPECT_EQ(std::count(f.h.sounds().begin(), f.h.sounds().end(), "laserLoop"), 2);
  f.puzzle.DEBUG_Solve();
  EXPECT_EQ(f.puzzle.laserSound, nullptr);
  EXPECT_FALSE(f.puzzle.finished);
  // A moving mirror plays the drag sound.
  f.drag(5, 1, 0);
  EXPECT_GE(std::count(f.h.sounds().begin(), f.h.sounds().end(), "mazeDrag"), 1);
}

// A drag frame without a touch moves nothing; a press whose first hit is no registered mirror
// selects nothing.
TEST(Reflection, DragFramesWithoutATouchAndHitsOffTheMirrorsDoNothing) {
  LaserFixture f;
  f.initLevel0(1, kEntry1Starts);
  GameObject* m = f.mirror(5);
  f.h.down(m);
  ScriptableUpdateInfo info;
  info.e = ScriptableEvent::Update;
  f.puzzle.update(info);
  EXPECT_LT((m->transform()->position() - f.cellAt(5)).magnitude(), 1e-6f);
  f.h.interrupt();

  GameObject* gem = f.puzzle.gemSpotsLocations[4].gemGO;
  auto* box = gem->addComponent<engine::BoxCollider>();
  ScriptableUpdateInfo down;
  down.e = ScriptableEvent::TouchDown;
  engine::RaycastHit hit;
  hit.collider = box;
  down.hits.push_back(hit);
  f.puzzle.update(down);
  EXPECT_FALSE(f.puzzle.activeMirrorIsSelected);
  EXPECT_EQ(f.puzzle.activeMirror.index, -1);
}

// A yaw is read to the nearest whole degree: a composed turn a hair under 45 is still the
// positive kind.
TEST(Reflection, AMirrorsYawIsReadToTheNearestDegree) {
  LaserFixture f;
  f.initLevel0(1, kEntry1Starts);
  GameObject* m = f.mirror(4);
  const std::vector<std::pair<float, int>> cases{{44.9996f, 45}, {315.0004f, 315}, {314.4f, 314}, {359.7f, 0}};
  for (const auto& [yaw, read] : cases) {
    m->transform()->setLocalRotation(engine::Quaternion::euler(0.0f, yaw, 0.0f));
    EXPECT_EQ(f.puzzle.mirrorYaw(*m), read) << yaw;
  }
}

// A difficulty outside the table's four levels plays level 0 and says so.
TEST(Reflection, ALevelOutsideTheTableIsLoggedAndLevelZeroPlayed) {
  LaserFixture f;
  testing_support::ScriptedRandomRange draws;
  draws.expect(0, 4, 2).expect(0, 4, 0).expect(0, 3, 0).expect(0, 2, 0).expect(0, 1, 0);
  draws.expect(0, 16, 0).expect(0, 16, 1).expect(0, 16, 2);
  f.h.init(draws.binding(), 9, 5, 8);
  EXPECT_TRUE(f.h.log().contains("Reflection Reflection: no level 4 (difficulty 9); level 0 is played",
                                 engine::LogLevel::Error));
  EXPECT_EQ(f.puzzle.gemTotalCount, 4);
  EXPECT_NE(f.puzzle.gemSpotsLocations[14].gemGO, nullptr) << "level 0 entry 2's first start gem";
}

// A board that lacks a part is refused by the authoring step and by init, which draws nothing.
TEST(Reflection, ABoardMissingAPartIsRefused) {
  struct Case {
    std::string part;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{{"tile7", "15 cell markers, not 16"},
                                         {"laserSpot15", "15 spot markers, not 16"},
                                         {"gem2", "3 start gems, not 4"},
                                         {"targetGem0", "3 end gems, not 4"},
                                         {"base", "no gem base"},
                                         {"mirror", "no mirror"},
                                         {"laser", "no beam segment"}}) {
    SCOPED_TRACE(c.part);
    GameObject* tree = laserTemplate().buildBare();
    engine::Transform* board = tree->getComponentInChildren<Reflection>(true)->transform()->getChild(0);
    engine::destroyImmediate(board->find(c.part)->gameObject());
    testing_support::LogCapture log;
    tree->getComponentInChildren<Reflection>(true)->import(ScriptableImportInfo{});
    EXPECT_TRUE(log.contains("Reflection Reflection: " + c.says, engine::LogLevel::Error));
    testing_support::PuzzleHarness h(tree);
    testing_support::ScriptedRandomRange none;
    h.init(none.binding(), 5, 5, 8);
    EXPECT_TRUE(h.log().contains("no board is built", engine::LogLevel::Error));
    h.frames(2);
    EXPECT_FALSE(h.solved());
  }
}

// With missing items the engine's own source picks the hidden mirrors and the room's draws are
// those of the same room without them; the first frame in focus after the items are in shows them.
TEST(Reflection, MirrorsHiddenForMissingItemsLeaveTheRoomsDrawsAlone) {
  std::vector<testing_support::Draw> without;
  int mirrors = 0;
  {
    LaserFixture f;
    testing_support::RecordingRandomRange random(5);
    f.h.init(random.binding(), 6, 5, 8);
    without = random.draws();
    mirrors = static_cast<int>(f.puzzle.placedMirrors.size());
  }
  LaserFixture f;
  GameObject* itemObject = GameObject::create("item");
  for (int i = 0; i < 6; ++i) f.puzzle.missingItems.emplace_back(itemObject->addComponent<SegItem>());
  testing_support::RecordingRandomRange random(5);
  {
    testing_support::ScriptedGlobalDraws engineDraws;
    for (int i = 0; i < mirrors; ++i) engineDraws.range(0, mirrors, i);
    f.h.init(random.binding(), 6, 5, 8);
  }
  EXPECT_EQ(random.draws(), without);
  EXPECT_FALSE(f.puzzle.piecesShown);
  int hidden = 0;
  for (GameObject* m : f.puzzle.gridSpotsLocations) hidden += m && !m->activeSelf();
  EXPECT_EQ(hidden, static_cast<int>(f.puzzle.placedMirrors.size())) << "more items than mirrors hide them all";
  f.puzzle.missingItems.clear();
  f.h.frames(1);
  EXPECT_TRUE(f.puzzle.piecesShown);
  for (GameObject* m : f.puzzle.placedMirrors) EXPECT_TRUE(m->activeSelf());
}

// The walker's moves, played as the walker plays them, finish the puzzle as the room sees it.
TEST(Reflection, TheWalkersMovesFinishThePuzzle) {
  const PuzzleAdapter* adapter = PuzzleAdapters::instance().find(PID("Reflection"));
  ASSERT_NE(adapter, nullptr);
  for (int difficulty : {5, 8}) {
    for (int seed : {1, 2, 3}) {
      SCOPED_TRACE("difficulty " + std::to_string(difficulty) + " seed " + std::to_string(seed));
      LaserFixture f;
      testing_support::RecordingRandomRange random(seed);
      f.h.init(random.binding(), difficulty, 5, 8);
      int announced = -1;
      int moves = 0;
      for (int frame = 0; frame < 4000 && !f.h.solved(); ++frame) {
        const std::optional<PuzzleMove> move = (*adapter)(f.puzzle);
        if (move && move->target) {
          if (announced < 0) announced = move->remaining;
          EXPECT_EQ(move->remaining, announced - moves);
          f.h.down(move->target.get());
          f.h.drag(move->dragRel * (1.0f / kDragFrames), kDragFrames);
          f.h.up(move->target.get());
          ++moves;
        }
        f.h.frames(1);
      }
      EXPECT_TRUE(f.h.solved());
      EXPECT_EQ(moves, std::max(announced, 0));
    }
  }
}

}  // namespace reflection_glue_test
