/*
 * Runs a 3 x 3 grid of numbers in which tiles are swapped until the row and column equations hold.
 * `import` files the board's parts by name, `init` generates a level into `currentSet` and builds
 * the board from copies of the templates, and `update` handles touches and frames. Index c in
 * `tiles` means cell c, so a swap exchanges whole records. `SwapTileMotion` works on the tiles,
 * sounds, pairs and heights kept here. The puzzle is finished once its result tiles have faded to
 * the lit colour, not at the moment the numbers fit.
 */
#include "puzzles/picture/math_swap.h"

#include <algorithm>
#include <charconv>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "framework/tween/tween_create.h"
#include "match/room.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(MathSwap)

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kSide = MathSwapBoard::SIDE;
constexpr std::size_t kCells = MathSwapBoard::CELLS;
constexpr std::size_t kOperatorPlaces = MathSwapBoard::OPERATOR_PLACES;
// A result tile counts as lit when its colour's squared distance from the lit one is below this.
constexpr float kLitTolerance = 1e-10f;

// An authored size: a decimal number, 0 for anything else (then refused).
int mathSwapSize(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The text must be used up to its end, so "3" gives 3 and "3x" gives 0.
  return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// A copy of a template under `parent` at local position zero.
GameObject* mathSwapCopyAt(const GameObject* original, engine::Transform* parent) {
  GameObject* copy = engine::instantiate(original, parent);
  copy->transform()->setLocalPosition(Vector3::zero);
  return copy;
}

engine::Renderer* mathSwapRenderer(GameObject* object) {
  // A null object and an object without a renderer both give null, so callers need a single test.
  return object ? object->getComponent<engine::Renderer>() : nullptr;
}

// Shows the atlas cell of `symbol` on the object's material.
void mathSwapShowSymbol(GameObject* object, char symbol) {
  if (engine::Renderer* renderer = mathSwapRenderer(object); renderer && renderer->material()) {
    renderer->material()->setMainTextureOffset(ScriptableOperations::getTexOffsetForCodepoint(symbol));
  }
}

bool mathSwapSameColor(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r;
  const float dg = a.g - b.g;
  const float db = a.b - b.b;
  const float da = a.a - b.a;
  // The limit is on the square, so two colours are the same when they lie less than 0.00001 apart,
  // alpha included. An exact comparison could miss a colour that differs by rounding alone.
  return dr * dr + dg * dg + db * db + da * da < kLitTolerance;
}

SwapTileSounds mathSwapClips(const ScriptableUpdateInfo& info) {
  // Without an audio library the clips stay at their defaults, and the motion code still gets a
  // value to work with.
  if (!info.audioLib) return {};
  return SwapTileSounds{info.audioLib->puzzleSegmentRise, info.audioLib->puzzleSegmentFall};
}

bool mathSwapAllBound(const std::vector<engine::Ref<GameObject>>& objects, std::size_t count) {
  // The right count is not enough, since a list can be full and still hold a null reference.
  return objects.size() == count &&
         std::all_of(objects.begin(), objects.end(), [](const engine::Ref<GameObject>& o) { return o != nullptr; });
}

}  // namespace

std::string MathSwap::puzzleName() const {
  return "MathSwap " + (seg ? seg->gameObject()->name() : gameObject()->name());
}

// Returns an empty text for a usable board, otherwise one line naming what is absent, such as
// "needs 3 column (2 found) minus". `import` logs it and `init` refuses to build on it, so a new
// part that `setUpBoard` relies on has to be checked here as well.
std::string MathSwap::boardProblem() const {
  std::string missing;
  const std::pair<const char*, std::pair<const std::vector<engine::Ref<GameObject>>*, std::size_t>> groups[] = {
      {"column", {&columnEmpties, kSide}}, {"row", {&rowEmpties, kSide}},
      {"operator", {&operators, kOperatorPlaces}}, {"tile", {&empties, kCells}},
      {"equalsD", {&columnEqualSigns, kSide}}, {"equalsR", {&rowEqualSigns, kSide}},
  };
  for (const auto& [name, group] : groups) {
    if (!mathSwapAllBound(*group.first, group.second)) {
      missing += " " + std::to_string(group.second) + " " + name + " (" + std::to_string(group.first->size()) + " found)";
    }
  }
  const std::pair<const char*, const engine::Ref<GameObject>*> templates[] = {
      {"minus", &minus},           {"plus", &plus},           {"numberTile", &numberTile},
      {"staticTile", &staticTile}, {"resultTile", &resultTile}, {"digit", &digit},
  };
  for (const auto& [name, object] : templates) {
    // The three tile templates also need a first child, because the digits are attached to it. The
    // signs and the digit are copied whole and need none.
    if (!*object) {
      missing += std::string(" ") + name;
    } else if (object != &minus && object != &plus && object != &digit && (*object)->transform()->childCount() == 0) {
      missing += std::string(" ") + name + "'s first child";
    }
  }
  return missing.empty() ? std::string() : "needs" + missing;
}

void MathSwap::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = true;
  requiredDifficulyMin = 5;
  requiredDifficulyMax = 9;
  const int columns = mathSwapSize(info.properties, 0);
  const int rows = mathSwapSize(info.properties, 1);
  columnEmpties.clear();
  columnEqualSigns.clear();
  rowEmpties.clear();
  rowEqualSigns.clear();
  operators.clear();
  empties.clear();
  // Clearing the templates along with the lists keeps a refused import from leaving parts of an
  // earlier one behind.
  minus = plus = digit = numberTile = staticTile = resultTile = nullptr;
  // The level always fills a 3 x 3 grid: any other board would index past its parts.
  if (columns != kSide || rows != kSide || transform()->childCount() == 0) {
    engine::logError(puzzleName() + ": needs a 3 x 3 board, it has " + std::to_string(columns) + " x " +
                     std::to_string(rows) + (transform()->childCount() == 0 ? " and no board object" : ""));
    return;
  }
  std::vector<GameObject*> groups[6];
  engine::Ref<GameObject>* singles[6] = {&minus, &plus, &numberTile, &staticTile, &resultTile, &digit};
  // The order is fixed: the first six names match `groups` and `arrays`, the last six match
  // `singles`. A name moved in one table has to move in the others.
  const char* names[12] = {"column", "row", "operator", "tile", "equalsD", "equalsR",
                           "minus", "plus", "numberTile", "staticTile", "resultTile", "digit"};
  engine::Transform* board = transform()->getChild(0);
  for (int c = 0; c < board->childCount(); ++c) {
    GameObject* child = board->getChild(c)->gameObject();
    for (std::size_t g = 0; g < 12; ++g) {
      // The search is case-sensitive and the first match wins. That is why "numberTile" is not
      // taken for a "tile": the group's name has a small t.
      if (child->name().find(names[g]) == std::string::npos) continue;
      // Group parts are collected, while a template name found twice keeps the later child.
      if (g < 6) {
        groups[g].push_back(child);
      } else {
        *singles[g - 6] = child;
      }
      break;
    }
  }
  std::vector<engine::Ref<GameObject>>* arrays[6] = {&columnEmpties, &rowEmpties, &operators,
                                                     &empties, &columnEqualSigns, &rowEqualSigns};
  for (std::size_t g = 0; g < 6; ++g) {
    // The sorted position becomes the row, column, operator or cell index that the level data is
    // read with.
    Utility::sortArrayElementsByLastDigit(groups[g]);
    arrays[g]->assign(groups[g].begin(), groups[g].end());
  }
  if (const std::string problem = boardProblem(); !problem.empty()) engine::logError(puzzleName() + ": " + problem);
}

void MathSwap::init(ScriptableInitInfo& info) {
  // On a first `init` this return leaves `currentSet` empty, which is how `update` knows there is
  // no board.
  if (const std::string problem = boardProblem(); !problem.empty()) {
    engine::logError(puzzleName() + ": " + problem + "; no board is built");
    return;
  }
  // The difficulty comes with the room tree from the server. Beyond the range the levels were
  // tuned for the score goal lies past what any scramble reaches, every call would give up and
  // init would never end: such a difficulty plays the nearest end of the range.
  int level = difficulty;
  // A range whose top lies below its bottom is read as the bottom alone; `clamp` needs its bounds
  // in order.
  const int top = std::max(info.minDifficulty, info.maxDifficulty);
  if (level < info.minDifficulty || level > top) {
    level = std::clamp(level, info.minDifficulty, top);
    engine::logWarning(puzzleName() + ": difficulty " + std::to_string(difficulty) + " is outside " +
                       std::to_string(info.minDifficulty) + "-" + std::to_string(top) + "; " +
                       std::to_string(level) + " is played");
  }
  // The goal counts from the bottom of the room's range, the generator's column rules from the
  // absolute difficulty: both as the levels were tuned.
  const int goal = (level - info.minDifficulty) * 10 - 10;
  // An empty set means that this attempt failed, so the generator is called again with the same
  // random source. For a range of 5 to 9, level 5 has a goal of -10, level 7 of 10 and level 9 of
  // 30.
  do {
    currentSet = MathSwapBoard::levelGenerator(info.randomRange, level, goal);
  } while (currentSet.empty());

  activePairs.clear();
  horizontalResults.clear();
  verticalResults.clear();
  takenDistances.clear();
  // The list needs its full size before `setUpBoard`, which writes to it by cell index.
  tiles.assign(kCells, SwapTile{});
  freezeInput = false;
  sounds.assign(kCells, nullptr);
  setUpBoard();
  // This must follow `setUpBoard`, because it hides tile copies and reads their numbers.
  hideMissingItems(info);
}

void MathSwap::hideMissingItems(ScriptableInitInfo& info) {
  if (missingItems.empty()) {
    piecesShown = true;
    return;
  }
  Room* room = engine::findObjectOfType<Room>();
  piecesShown = false;
  std::vector<int> hidden;
  for (const engine::Ref<SegItem>& item : missingItems) {
    // The cells already hidden are passed to each draw. The draw comes before the test for a null
    // item, so an unbound entry still uses one and hides a tile.
    const int cell = MathSwapBoard::drawHiddenCell(info.randomRange, hidden);
    hidden.push_back(cell);
    const SwapTile& tile = tiles[static_cast<std::size_t>(cell)];
    tile.gameObject->setActive(false);
    if (!item) continue;
    const engine::Vector2 offset = getTexOffsetForCodepoint(tile.numberValue);
    // The item and its inventory icon show the hidden tile's number on their second material.
    auto showNumber = [&](GameObject* model, const char* what) {
      engine::Renderer* renderer = mathSwapRenderer(model);
      if (!renderer || renderer->materials().size() < 2) {
        engine::logError(puzzleName() + ": " + what + " of item '" + item->id.value() +
                         "' has no second material for its number");
        return;
      }
      renderer->materials()[1]->setMainTextureOffset(offset);
    };
    Segment* itemSeg = item->seg.get();
    GameObject* itemModel =
        itemSeg && itemSeg->transform()->childCount() > 0 ? itemSeg->transform()->getChild(0)->gameObject() : nullptr;
    showNumber(itemModel, "the model");
    // Without a room there is no snapshot either, and both cases end in the same logged error.
    SnapshotItem* snapshot = room ? room->getSnapshotItem(item->id) : nullptr;
    if (!snapshot || !snapshot->itemGO) {
      engine::logError(puzzleName() + ": no snapshot item for '" + item->id.value() + "'");
      continue;
    }
    showNumber(snapshot->itemGO.get(), "the snapshot");
  }
}

void MathSwap::showResult(std::vector<SwapTile>& results, GameObject* anchor, GameObject* equalSign, int result,
                          bool skipped) {
  // A record is added even when nothing is shown, so that index i stays row or column i for
  // `checkForSolution`. An unshown result keeps a null object, which the fade and the finish test
  // pass over.
  SwapTile& record = results.emplace_back();
  // A result of -1 stands for no result; the equals sign then goes too.
  if (result == -1 || skipped) {
    equalSign->setActive(false);
    return;
  }
  GameObject* copy = mathSwapCopyAt(resultTile.get(), anchor->transform());
  record.gameObject = copy;
  engine::Transform* face = copy->transform()->getChild(0);
  const std::string text = std::to_string(result);
  if (text.size() == 1) {
    mathSwapShowSymbol(mathSwapCopyAt(digit.get(), face), text[0]);
    return;
  }
  // Two digits (results reach 12) side by side, the first toward +x.
  const engine::Renderer* renderer = mathSwapRenderer(copy);
  // The digits are spaced by the tile's width: at a width of 2, the 1 of "12" sits at x 0.3 and
  // the 2 at -0.3. Without a renderer the width counts as 0 and both land on the centre.
  const float w = renderer ? renderer->bounds().size().x : 0.0f;
  const float offsets[2] = {0.15f * w, -0.15f * w};
  for (std::size_t i = 0; i < 2; ++i) {
    GameObject* place = mathSwapCopyAt(digit.get(), face);
    place->transform()->setLocalPosition(Vector3(offsets[i], 0, 0));
    mathSwapShowSymbol(place, text[i]);
  }
}

void MathSwap::setUpBoard() {
  using B = MathSwapBoard;
  for (int r = 0; r < kSide; ++r) {
    const auto i = static_cast<std::size_t>(r);
    showResult(horizontalResults, rowEmpties[i].get(), rowEqualSigns[i].get(), currentSet[B::ROW_RESULTS][i],
               currentSet[B::ROW_SKIPS][i] != 0);
  }
  for (int k = 0; k < kSide; ++k) {
    const auto i = static_cast<std::size_t>(k);
    showResult(verticalResults, columnEmpties[i].get(), columnEqualSigns[i].get(), currentSet[B::COLUMN_RESULTS][i],
               currentSet[B::COLUMN_SKIPS][i] != 0);
  }
  // `numbers` holds the starting value of each cell, in the same order as `empties` and `tiles`.
  const MathSwapCells numbers = B::layoutCells(currentSet);
  for (std::size_t c = 0; c < kCells; ++c) {
    const bool fixed = B::isFixed(currentSet, static_cast<int>(c));
    // The copy hangs under the puzzle, not under its place, so a later swap needs no change of
    // parent. Its position is then taken from the place.
    GameObject* copy = engine::instantiate(fixed ? staticTile.get() : numberTile.get(), transform(), true);
    copy->transform()->setPosition(empties[c]->transform()->position());
    // Fixed tiles get a touch target as well; `touchDown` is what turns them away.
    TouchTarget::add(copy, TTAction::Interaction, seg, this, false);
    SwapTile& tile = tiles[c];
    tile = SwapTile{};
    tile.gameObject = copy;
    tile.isStatic = fixed;
    tile.numberValue = numbers[c];
    // The symbol shown is the first character of the decimal text, which is the whole number from
    // 0 to 9.
    mathSwapShowSymbol(mathSwapCopyAt(digit.get(), copy->transform()->getChild(0)),
                       std::to_string(tile.numberValue).front());
  }
  for (std::size_t j = 0; j < kOperatorPlaces; ++j) {
    // A code that is neither plus nor minus leaves the operator's place empty.
    const int code = currentSet[B::OPERATORS][j];
    if (code == B::PLUS) mathSwapCopyAt(plus.get(), operators[j]->transform());
    if (code == B::MINUS) mathSwapCopyAt(minus.get(), operators[j]->transform());
  }
  // The templates are hidden last, after the final copy has been taken from them.
  for (const engine::Ref<GameObject>* shown : {&minus, &plus, &numberTile, &resultTile, &staticTile, &digit}) {
    (*shown)->setActive(false);
  }
}

MathSwapCells MathSwap::cellValues() const {
  MathSwapCells cells{};
  // The values follow the tiles, so after a swap the equations are tested against the new
  // arrangement. Cells without a tile read as 0.
  for (std::size_t c = 0; c < kCells && c < tiles.size(); ++c) cells[c] = tiles[c].numberValue;
  return cells;
}

void MathSwap::fadeResult(const SwapTile& record, bool holds) {
  // Result tiles keep their colour while number tiles are moving, and rows without a shown result
  // have nothing to fade.
  if (!animationsSwitchingFinished || !record.gameObject) return;
  GameObject* object = record.gameObject.get();
  // The step grows with the frame time, so the fade takes about as long at any frame rate. An
  // equation that stops holding fades back to white.
  setColor(object, moveColorTo(getColor(object), holds ? TILE_LIT : engine::Color::white,
                               FADE_SPEED * engine::Time::deltaTime()));
}

// Has two effects: it returns whether the counted equations hold, and it moves the result colours
// one step. `touchDown` wants the answer, while `frame` calls it for the colours.
bool MathSwap::checkForSolution() {
  using B = MathSwapBoard;
  const MathSwapCells cells = cellValues();
  bool solved = true;
  for (int r = 0; r < kSide; ++r) {
    if (currentSet[B::ROW_SKIPS][static_cast<std::size_t>(r)]) continue;
    const bool holds = B::rowHolds(currentSet, cells, r);
    // There is no early exit after a failed equation, because the remaining result tiles still
    // need their fade step.
    solved = solved && holds;
    fadeResult(horizontalResults[static_cast<std::size_t>(r)], holds);
  }
  // A level without column equations is decided by its rows alone.
  if (!B::hasColumnEquations(currentSet)) return solved;
  for (int k = 0; k < kSide; ++k) {
    if (currentSet[B::COLUMN_SKIPS][static_cast<std::size_t>(k)]) continue;
    const bool holds = B::columnHolds(currentSet, cells, k);
    solved = solved && holds;
    fadeResult(verticalResults[static_cast<std::size_t>(k)], holds);
  }
  return solved;
}

void MathSwap::update(ScriptableUpdateInfo& info) {
  if (currentSet.empty()) return;  // init refused the board
  switch (info.e) {
    case ScriptableEvent::TouchDown:
      touchDown(info);
      break;
    case ScriptableEvent::TouchInterrupt:
      interrupt(info);
      break;
    case ScriptableEvent::Update:
      frame(info);
      break;
    // Moves and releases of the finger are ignored: a tile is lifted by a touch and not dragged.
    default:
      break;
  }
}

void MathSwap::touchDown(const ScriptableUpdateInfo& info) {
  if (freezeInput || info.hits.empty() || !info.hits.front().collider) return;
  const GameObject* hit = info.hits.front().collider->gameObject();
  // The collider must sit on the tile's own object, and a fixed tile never matches.
  const auto touched = std::find_if(tiles.begin(), tiles.end(), [hit](const SwapTile& tile) {
    return !tile.isStatic && tile.gameObject.get() == hit;
  });
  if (touched == tiles.end()) return;
  const int cell = static_cast<int>(touched - tiles.begin());
  SwapTileMotion::touchDown(tiles, sounds, activePairs, takenDistances, cell, mathSwapClips(info));
  // A lift that fills a pair: when the coming swap solves the grid, no further touch is taken.
  for (const SwapTilePair& pair : activePairs) {
    const auto [a, b] = pair;
    // A pair matters here only if it holds the touched cell and both its slots are filled.
    if ((a != cell && b != cell) || a == SwapTileMotion::NO_TILE || b == SwapTileMotion::NO_TILE) continue;
    // The swap is tried out on the records, tested and undone. The real one must wait for the
    // callback in `frame`, or the tiles would change cells twice. With 3 in cell a and 5 in cell
    // b, the test sees 5 and 3, and afterwards both are back.
    std::swap(tiles[static_cast<std::size_t>(a)], tiles[static_cast<std::size_t>(b)]);
    freezeInput = checkForSolution();
    std::swap(tiles[static_cast<std::size_t>(a)], tiles[static_cast<std::size_t>(b)]);
    break;
  }
}

void MathSwap::interrupt(const ScriptableUpdateInfo& info) {
  const SwapTileSounds clips = mathSwapClips(info);
  for (SwapTilePair& pair : activePairs) {
    for (int& slot : pair) {
      if (slot == SwapTileMotion::NO_TILE) continue;
      SwapTile& tile = tiles[static_cast<std::size_t>(slot)];
      // A tile already in motion is left to finish and keeps its slot; only one held still is put
      // down.
      if (SwapTileMotion::isMoving(tile)) continue;
      tile.posTweenList.push_back(
          CorvelTween::tweenVec3(tile.gameObject->transform()->position(), tile.posRest, PUT_DOWN_SECONDS));
      sounds[static_cast<std::size_t>(slot)] = CorvelAudio::play2D(clips.fall, 0.0f);
      // The tile's lift height is given back. One matching entry is erased, so an equal height
      // belonging to another tile would remain.
      const auto height = std::find(takenDistances.begin(), takenDistances.end(), tile.takenDistance);
      if (height != takenDistances.end()) takenDistances.erase(height);
      // `slot` is a reference, so this empties the place in `activePairs` itself.
      slot = SwapTileMotion::NO_TILE;
    }
  }
}

void MathSwap::frame(const ScriptableUpdateInfo& info) {
  // Tiles hidden for missing items come back once none is missing and the puzzle is in focus.
  if (inFocus && missingItems.empty() && !piecesShown) {
    for (const SwapTile& tile : tiles) tile.gameObject->setActive(true);
    piecesShown = true;
  }
  // The order counts: moves advance first, then pairs are handled and may swap tiles, and only
  // then is it asked whether anything still moves.
  SwapTileMotion::updateMoves(tiles, sounds, engine::Time::deltaTime());
  SwapTileMotion::updatePairs(tiles, sounds, activePairs, takenDistances, mathSwapClips(info), [this](int a, int b) {
    // Exchanging the records keeps index c meaning cell c. The callback does not touch `sounds`.
    std::swap(tiles[static_cast<std::size_t>(a)], tiles[static_cast<std::size_t>(b)]);
  });
  animationsSwitchingFinished = !SwapTileMotion::anyMoving(tiles);
  // While a tile moves, `finished` and `freezeInput` keep their values, so a freeze set by
  // `touchDown` lasts through the swap.
  if (!animationsSwitchingFinished) return;
  checkForSolution();
  // Starts from true and is withdrawn by any shown result that is not yet lit. A correct grid
  // therefore finishes a few frames late if its colours are still fading.
  finished = true;
  for (const std::vector<SwapTile>* results : {&horizontalResults, &verticalResults}) {
    for (const SwapTile& record : *results) {
      if (record.gameObject && !mathSwapSameColor(getColor(record.gameObject.get()), TILE_LIT)) finished = false;
    }
  }
  // With the tiles at rest, input is frozen exactly when the puzzle is finished.
  freezeInput = finished;
}
