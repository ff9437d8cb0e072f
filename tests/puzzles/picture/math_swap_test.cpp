#include "puzzles/picture/math_swap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "room/room_collection.h"
#include "tests/support/log_capture.h"
#include "tests/support/puzzle_harness.h"
#include "tests/support/random_range_recorder.h"
#include "tests/support/random_range_script.h"
#include "tools/puzzle_templates/puzzle_templates.h"

using engine::GameObject;
using engine::Vector3;
using testing_support::PuzzleHarness;
using testing_support::RecordingRandomRange;

namespace {

const PuzzleTemplate& mathSwapEntry() {
  static const std::vector<PuzzleTemplate> entries = puzzleTemplates();
  return *std::find_if(entries.begin(), entries.end(), [](const PuzzleTemplate& e) { return e.name == "Puzzles/MathSwap"; });
}

engine::Renderer* mathSwapRendererOf(GameObject* object) { return object->getComponent<engine::Renderer>(); }
engine::Vector2 mathSwapOffsetOf(GameObject* object, std::size_t slot = 0) {
  return mathSwapRendererOf(object)->materials()[slot]->mainTextureOffset();
}

struct MathSwapFixture {
  explicit MathSwapFixture(GameObject* tree = buildImported(mathSwapEntry())) : h(tree) {}
  MathSwap& puzzle() { return h.puzzle<MathSwap>(); }
  GameObject* tile(int cell) { return puzzle().tiles[static_cast<std::size_t>(cell)].gameObject.get(); }
  // The level of the seed at the difficulty, in the puzzle's own range 5 to 9.
  void init(int seed, int difficulty) {
    source = std::make_unique<RecordingRandomRange>(seed);
    h.init(source->binding(), difficulty, 5, 9);
  }
  bool moving() { return SwapTileMotion::anyMoving(puzzle().tiles); }
  void settle() {
    for (int i = 0; i < 180 && moving(); ++i) h.frames(1);
  }
  void tap(int cell) {
    h.down(tile(cell));
    h.up(tile(cell));
  }
  // A result tile's colour (white before it first lights).
  engine::Color colorOf(const SwapTile& record) { return mathSwapRendererOf(record.gameObject.get())->materials()[0]->color(); }

  PuzzleHarness h;
  std::unique_ptr<RecordingRandomRange> source;
};

// An item in a segment of its own (its first child, drawn with a body and the symbol atlas) and its
// inventory model in the room's snapshot items.
struct MathSwapNumberItem {
  SegItem* item;
  GameObject* snapshotModel;
};
MathSwapNumberItem mathSwapNumberItem(PuzzleHarness& h, const std::string& id, std::size_t materials = 2, bool snapshot = true) {
  GameObject* segObject = GameObject::create(id + "Box");
  auto* seg = segObject->addComponent<Segment>();
  auto drawn = [materials](GameObject* object) {
    engine::MaterialList list;
    for (std::size_t i = 0; i < materials; ++i) list.push_back(std::make_shared<engine::Material>());
    object->addComponent<engine::MeshRenderer>()->setSharedMaterials(list);
  };
  GameObject* model = GameObject::create(id, segObject->transform());
  drawn(model);
  auto* item = model->addComponent<SegItem>();
  item->id = PID(id);
  item->seg = seg;
  GameObject* icon = nullptr;
  if (snapshot) {
    GameObject* snap = GameObject::create(id + "Snapshot");
    icon = GameObject::create("Model", snap->transform());
    drawn(icon);
    auto* record = snap->addComponent<SnapshotItem>();
    record->itemId = PID(id);
    record->itemGO = icon;
    h.room().roomCollection.snapshotItems.emplace_back(record);
  }
  return {item, icon};
}

}  // namespace

// Seed 34 at difficulty 9: row 1 and column 0 show no equation, column 2's result is 10.
TEST(MathSwap, TheBoardShowsTheLevel) {
  MathSwapFixture f;
  f.init(34, 9);
  MathSwap& p = f.puzzle();
  const MathSwapSet& set = p.currentSet;
  ASSERT_EQ(set[MathSwapBoard::ROW_SKIPS], (std::vector<int>{0, 1, 0}));
  ASSERT_EQ(set[MathSwapBoard::COLUMN_RESULTS], (std::vector<int>{-1, 2, 10}));
  ASSERT_EQ(p.horizontalResults.size(), 3u);
  ASSERT_EQ(p.verticalResults.size(), 3u);

  // A line without an equation: no sign, no result tile, no operators.
  EXPECT_FALSE(p.rowEqualSigns[1]->activeSelf());
  EXPECT_EQ(p.horizontalResults[1].gameObject, nullptr);
  EXPECT_EQ(p.operators[5]->transform()->childCount(), 0);
  EXPECT_EQ(p.operators[6]->transform()->childCount(), 0);
  EXPECT_FALSE(p.columnEqualSigns[0]->activeSelf());
  EXPECT_EQ(p.verticalResults[0].gameObject, nullptr);
  EXPECT_EQ(p.operators[2]->transform()->childCount(), 0);
  EXPECT_EQ(p.operators[7]->transform()->childCount(), 0);
  // A shown one: its sign, its result tile at the anchor, one sign per operator place.
  EXPECT_TRUE(p.rowEqualSigns[0]->activeSelf());
  GameObject* row0 = p.horizontalResults[0].gameObject.get();
  ASSERT_NE(row0, nullptr);
  EXPECT_EQ(row0->transform()->parent(), p.rowEmpties[0]->transform());
  EXPECT_EQ(row0->transform()->localPosition(), Vector3::zero);
  for (int place : {0, 1, 3, 8}) {
    ASSERT_EQ(p.operators[static_cast<std::size_t>(place)]->transform()->childCount(), 1) << place;
    const std::string sign = p.operators[static_cast<std::size_t>(place)]->transform()->getChild(0)->gameObject()->name();
    EXPECT_EQ(sign, set[MathSwapBoard::OPERATORS][static_cast<std::size_t>(place)] == MathSwapBoard::PLUS ? "plus(Clone)" : "minus(Clone)");
  }
  // A single digit at the face's middle; two digits at +-0.15 of the tile's world width, tens first.
  engine::Transform* face0 = row0->transform()->getChild(0);
  ASSERT_EQ(face0->childCount(), 1);
  EXPECT_EQ(face0->getChild(0)->localPosition(), Vector3::zero);
  EXPECT_EQ(mathSwapOffsetOf(face0->getChild(0)->gameObject()),
            ScriptableOperations::getTexOffsetForCodepoint(std::to_string(set[MathSwapBoard::ROW_RESULTS][0]).front()));
  GameObject* column2 = p.verticalResults[2].gameObject.get();
  ASSERT_NE(column2, nullptr);
  const float w = mathSwapRendererOf(column2)->bounds().size().x;
  EXPECT_GT(w, 0.0f);
  engine::Transform* face2 = column2->transform()->getChild(0);
  ASSERT_EQ(face2->childCount(), 2);
  EXPECT_EQ(face2->getChild(0)->localPosition(), Vector3(0.15f * w, 0, 0));
  EXPECT_EQ(face2->getChild(1)->localPosition(), Vector3(-0.15f * w, 0, 0));
  EXPECT_EQ(mathSwapOffsetOf(face2->getChild(0)->gameObject()), ScriptableOperations::getTexOffsetForCodepoint('1'));
  EXPECT_EQ(mathSwapOffsetOf(face2->getChild(1)->gameObject()), ScriptableOperations::getTexOffsetForCodepoint('0'));

  // Tiles at their cells, fixed ones from the fixed template, each showing its number.
  const MathSwapCells numbers = MathSwapBoard::layoutCells(set);
  for (int c = 0; c < 9; ++c) {
    const SwapTile& tile = p.tiles[static_cast<std::size_t>(c)];
    const bool fixed = MathSwapBoard::isFixed(set, c);
    EXPECT_EQ(tile.isStatic, fixed) << c;
    EXPECT_EQ(tile.gameObject->name(), fixed ? "staticTile(Clone)" : "numberTile(Clone)") << c;
    EXPECT_EQ(tile.numberValue, numbers[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(tile.gameObject->transform()->position(), p.empties[static_cast<std::size_t>(c)]->transform()->position());
    EXPECT_TRUE(tile.gameObject->activeSelf());
    engine::Transform* face = tile.gameObject->transform()->getChild(0);
    ASSERT_EQ(face->childCount(), 1);
    EXPECT_EQ(mathSwapOffsetOf(face->getChild(0)->gameObject()), ScriptableOperations::getTexOffsetForCodepoint(tile.numberValue));
  }
  for (GameObject* shown : {p.minus.get(), p.plus.get(), p.numberTile.get(), p.staticTile.get(), p.resultTile.get(),
                            p.digit.get()}) {
    EXPECT_FALSE(shown->activeSelf()) << shown->name();
  }
  EXPECT_TRUE(p.piecesShown);
  EXPECT_FALSE(p.finished);
}

// The authoring step sorts the board's children by case-sensitive containment and their numbers.
TEST(MathSwap, ImportSortsTheBoardByNameAndNumber) {
  GameObject* tree = mathSwapEntry().buildBare();
  engine::Transform* board = tree->transform()->getChild(0);
  // Reverse the children so that the trailing numbers, not the order, give the reading order.
  for (int i = 0; i < board->childCount(); ++i) board->getChild(board->childCount() - 1)->setSiblingIndex(i);
  MathSwap* p = tree->getComponent<MathSwap>();
  p->import(ScriptableImportInfo{{"3", "3"}});
  ASSERT_EQ(p->empties.size(), 9u);
  ASSERT_EQ(p->operators.size(), 12u);
  for (std::size_t c = 0; c < 9; ++c) EXPECT_EQ(p->empties[c]->name(), "tile" + std::to_string(c));
  for (std::size_t j = 0; j < 12; ++j) EXPECT_EQ(p->operators[j]->name(), "operator" + std::to_string(j));
  EXPECT_EQ(p->rowEqualSigns[2]->name(), "equalsR2");
  EXPECT_EQ(p->columnEqualSigns[0]->name(), "equalsD0");
  EXPECT_EQ(p->columnEmpties[1]->name(), "column1");
  EXPECT_EQ(p->numberTile->name(), "numberTile");
  EXPECT_EQ(p->staticTile->name(), "staticTile");
  EXPECT_FALSE(p->canBeReset);
  EXPECT_TRUE(p->sphereCast);
  EXPECT_EQ(p->requiredDifficulyMin, 5);
  EXPECT_EQ(p->requiredDifficulyMax, 9);
  engine::destroyImmediate(tree);
}

// A board that cannot hold the grid is refused by import and by init, naming the puzzle, and
// init draws nothing for it.
TEST(MathSwap, ABoardWithoutItsPartsIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> properties;
    const char* removed;  // a board child taken away, or none
    const char* error;
  };
  const std::vector<Case> cases{
      {"a 4 x 3 board", {"4", "3"}, nullptr, "needs a 3 x 3 board, it has 4 x 3"},
      {"no sizes", {}, nullptr, "needs a 3 x 3 board, it has 0 x 0"},
      {"a missing cell", {"3", "3"}, "tile4", "needs 9 tile (8 found)"},
      {"a missing template", {"3", "3"}, "resultTile", "needs resultTile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* tree = mathSwapEntry().buildBare();
    if (c.removed) engine::destroyImmediate(tree->transform()->getChild(0)->find(c.removed)->gameObject());
    {
      testing_support::LogCapture log;
      tree->getComponent<MathSwap>()->import(ScriptableImportInfo{c.properties});
      EXPECT_TRUE(log.contains(std::string("MathSwap MathSwap: ") + c.error, engine::LogLevel::Error));
    }
    MathSwapFixture f(tree);
    testing_support::ScriptedRandomRange none;
    f.h.init(none.binding(), 9, 5, 9);
    EXPECT_TRUE(f.h.log().contains("; no board is built", engine::LogLevel::Error));
    EXPECT_TRUE(f.puzzle().currentSet.empty());
    f.h.frames(2);
    EXPECT_FALSE(f.h.solved());
  }
}

// The bot's taps: each of solve()'s swaps as two taps, waiting for the settle; the room rewards it.
TEST(MathSwap, SolveTapsFinishItOverSeveralSeeds) {
  for (const auto& [seed, difficulty] : std::vector<std::pair<int, int>>{{1, 5}, {7, 7}, {2024, 8}, {34, 9}}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    MathSwapFixture f;
    f.init(seed, difficulty);
    const std::vector<std::pair<int, int>> swaps = MathSwapBoard::solve(f.puzzle().currentSet, f.puzzle().cellValues());
    ASSERT_FALSE(swaps.empty());
    for (const auto& [a, b] : swaps) {
      f.tap(a);
      f.tap(b);
      f.settle();
    }
    EXPECT_TRUE(MathSwapBoard::checkForSolution(f.puzzle().currentSet, f.puzzle().cellValues()));
    f.h.seconds(0.5f);
    EXPECT_TRUE(f.h.solved());
    EXPECT_TRUE(f.puzzle().freezeInput);
  }
}

// The second tap of the solving swap freezes input at once; the puzzle finishes a quarter of a
// second after the swap settles, once the last result tile has faded fully lit.
TEST(MathSwap, TheSolvingTapFreezesInputAndTheFadeFinishesIt) {
  MathSwapFixture f;
  f.init(1, 5);
  MathSwap& p = f.puzzle();
  const std::vector<std::pair<int, int>> swaps = MathSwapBoard::solve(p.currentSet, p.cellValues());
  ASSERT_FALSE(swaps.empty());
  for (std::size_t i = 0; i + 1 < swaps.size(); ++i) {
    f.tap(swaps[i].first);
    f.tap(swaps[i].second);
    f.settle();
    EXPECT_FALSE(p.freezeInput);
  }
  f.h.seconds(1.0f);  // every fade done
  const auto [a, b] = swaps.back();
  f.tap(a);
  EXPECT_FALSE(p.freezeInput);
  f.tap(b);
  EXPECT_TRUE(p.freezeInput);
  // Any other movable tile is now ignored, without a sound.
  int other = 0;
  while (other == a || other == b || p.tiles[static_cast<std::size_t>(other)].isStatic) ++other;
  const std::size_t sounds = f.h.sounds().size();
  f.tap(other);
  EXPECT_EQ(f.h.sounds().size(), sounds);
  EXPECT_EQ(p.activePairs.size(), 1u);
  f.settle();
  EXPECT_FALSE(f.h.solved());
  f.h.seconds(0.2f);
  EXPECT_FALSE(f.h.solved());
  f.h.seconds(0.1f);
  EXPECT_TRUE(f.h.solved());
}

// A result tile lights while its row holds, alone, and fades back once it is broken; any
// arrangement that satisfies every shown equation wins, not only the generator's.
TEST(MathSwap, ResultsLightWhileTheirEquationHolds) {
  MathSwapFixture f;
  f.init(1, 5);  // rows only, every sign a plus: 3 + 1 + 4 = 8, 4 + 2 + 3 = 9, 3 + 0 + 4 = 7
  MathSwap& p = f.puzzle();
  ASSERT_EQ(p.currentSet[MathSwapBoard::VALUES], (std::vector<int>{3, 1, 4, 4, 2, 3, 3, 0, 4}));
  auto set = [&](std::vector<int> values) {
    for (std::size_t c = 0; c < 9; ++c) p.tiles[c].numberValue = values[c];
  };
  set({1, 3, 4, 0, 0, 0, 0, 0, 0});  // row 0 alone holds, in another order than the solution's
  f.h.seconds(0.5f);
  EXPECT_EQ(f.colorOf(p.horizontalResults[0]), MathSwap::TILE_LIT);
  EXPECT_EQ(f.colorOf(p.horizontalResults[1]), engine::Color::white);
  EXPECT_EQ(f.colorOf(p.horizontalResults[2]), engine::Color::white);
  EXPECT_FALSE(f.h.solved());
  set({1, 3, 3, 0, 0, 0, 0, 0, 0});  // broken: it fades back, one step a frame
  f.h.frames(1);
  const float step = 2.0f / 60.0f;
  EXPECT_NEAR(f.colorOf(p.horizontalResults[0]).r, 1.5f - step, 1e-5f);
  f.h.seconds(0.5f);
  EXPECT_EQ(f.colorOf(p.horizontalResults[0]), engine::Color::white);
  set({4, 1, 3, 2, 3, 4, 0, 4, 3});  // 8, 9, 7 again, every row another order
  f.h.seconds(0.3f);
  EXPECT_TRUE(f.h.solved());
}

// A fixed tile takes no touch; an interrupt puts every lifted tile at rest back down.
TEST(MathSwap, FixedTilesAreIgnoredAndAnInterruptPutsLiftedTilesDown) {
  MathSwapFixture f;
  f.init(1, 5);  // fixed cells 3, 6 and 4
  MathSwap& p = f.puzzle();
  ASSERT_EQ(p.currentSet[MathSwapBoard::FIXED_CELLS], (std::vector<int>{3, 6, 4}));
  f.tap(3);
  EXPECT_TRUE(f.h.sounds().empty());
  EXPECT_TRUE(p.activePairs.empty());

  // The finger stays on the lifted tile until the room interrupts the touch.
  const Vector3 rest = f.tile(0)->transform()->position();
  f.h.down(f.tile(0));
  EXPECT_EQ(f.h.sounds(), (std::vector<std::string>{"puzzleSegmentRise"}));
  f.h.seconds(0.3f);
  EXPECT_NE(f.tile(0)->transform()->position(), rest);
  f.h.interrupt();
  EXPECT_EQ(f.h.sounds(), (std::vector<std::string>{"puzzleSegmentRise", "puzzleSegmentFall"}));
  EXPECT_EQ(p.activePairs.front(), (SwapTilePair{SwapTileMotion::NO_TILE, SwapTileMotion::NO_TILE}));
  EXPECT_TRUE(p.takenDistances.empty());
  f.h.seconds(0.3f);
  EXPECT_EQ(f.tile(0)->transform()->position(), rest);
}

// Each missing item hides a drawn tile (drawn again while it hits a hidden one) and shows that
// tile's number on its model and its inventory icon; the tiles come back together once the items
// are in and the camera is on the grid.
TEST(MathSwap, MissingItemsHideTilesAndShowTheirNumbers) {
  MathSwapFixture f;
  MathSwapNumberItem first = mathSwapNumberItem(f.h, "NumberTile");
  MathSwapNumberItem second = mathSwapNumberItem(f.h, "NumberTile2");
  f.puzzle().missingItems = {first.item, second.item};
  f.init(1, 5);
  MathSwap& p = f.puzzle();
  // The golden draws of seed 1 at difficulty 5 hide cells 4 and 2.
  EXPECT_FALSE(f.tile(4)->activeSelf());
  EXPECT_FALSE(f.tile(2)->activeSelf());
  EXPECT_EQ(std::count_if(p.tiles.begin(), p.tiles.end(), [](const SwapTile& t) { return t.gameObject->activeSelf(); }), 7);
  EXPECT_FALSE(p.piecesShown);
  for (const auto& [item, cell] : {std::pair{first, 4}, std::pair{second, 2}}) {
    const engine::Vector2 number = ScriptableOperations::getTexOffsetForCodepoint(p.tiles[static_cast<std::size_t>(cell)].numberValue);
    EXPECT_EQ(mathSwapOffsetOf(item.item->gameObject(), 1), number);
    EXPECT_EQ(mathSwapOffsetOf(item.snapshotModel, 1), number);
    EXPECT_EQ(mathSwapOffsetOf(item.item->gameObject(), 0), engine::Vector2());
  }
  f.h.frames(2);
  EXPECT_FALSE(f.tile(4)->activeSelf());
  p.missingItems.clear();
  f.h.setFocus(false);
  f.h.frames(1);
  EXPECT_FALSE(f.tile(4)->activeSelf());
  f.h.setFocus(true);
  f.h.frames(1);
  EXPECT_TRUE(f.tile(4)->activeSelf());
  EXPECT_TRUE(f.tile(2)->activeSelf());
  EXPECT_TRUE(p.piecesShown);
}

// An item whose icon cannot show the number (no snapshot model, no second material) is named in
// an error; its tile is hidden all the same and the draws stay as they are.
TEST(MathSwap, AnItemThatCannotShowItsNumberIsNamedAndItsTileStillHidden) {
  MathSwapFixture f;
  MathSwapNumberItem noIcon = mathSwapNumberItem(f.h, "NoIcon", 2, false);
  MathSwapNumberItem oneMaterial = mathSwapNumberItem(f.h, "OneMaterial", 1);
  f.puzzle().missingItems = {noIcon.item, oneMaterial.item};
  f.init(1, 5);
  EXPECT_TRUE(f.h.log().contains("MathSwap MathSwap: no snapshot item for 'NoIcon'", engine::LogLevel::Error));
  EXPECT_TRUE(f.h.log().contains("item 'OneMaterial' has no second material", engine::LogLevel::Error));
  EXPECT_FALSE(f.tile(4)->activeSelf());
  EXPECT_FALSE(f.tile(2)->activeSelf());
  EXPECT_EQ(mathSwapOffsetOf(noIcon.item->gameObject(), 1),
            ScriptableOperations::getTexOffsetForCodepoint(f.puzzle().tiles[4].numberValue));
}

// A difficulty the room tree gives outside the range plays the nearest end of it, and says so: a
// goal beyond any scramble's reach would have the generator give up for ever.
TEST(MathSwap, ADifficultyOutsideTheRangePlaysItsNearestEnd) {
  MathSwapSet level;
  std::vector<testing_support::Draw> draws;
  {
    MathSwapFixture atNine;
    atNine.init(3, 9);
    level = atNine.puzzle().currentSet;
    draws = atNine.source->draws();
  }
  for (const int difficulty : {14, 200}) {
    MathSwapFixture f;
    f.init(3, difficulty);
    EXPECT_TRUE(f.h.log().contains("MathSwap MathSwap: difficulty " + std::to_string(difficulty) +
                                       " is outside 5-9; 9 is played",
                                   engine::LogLevel::Warning));
    EXPECT_EQ(f.puzzle().currentSet, level);
    EXPECT_EQ(f.source->draws(), draws);
  }
}
