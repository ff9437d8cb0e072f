/*
 * Turns the imported scene parts into a playable board. import collects the cells, gem templates
 * and link template below the first child; init later checks them again, builds the grid over the
 * cells, draws one board from the table and has layOut place a gem copy on each coloured cell.
 * Last, gems are hidden for items still missing, which needs the gems already standing. When the
 * table or a part is absent, init returns before it builds the grid or draws a random number.
 */
#include "puzzles/grid/dots.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "framework/touch/touch_target.h"
#include "puzzles/grid/dots_boards.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(Dots)

namespace {

constexpr float kDotsHighlight = 1.5f;

// An authored size: a decimal number, 0 for anything else (then refused).
int parseDotsSize(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not belong to the number, so the end test is
  // what refuses trailing text: "5x" yields 5 but stops before the x, and the result is 0.
  return error == std::errc{} && end == text.data() + text.size() ? value : 0;
}

bool dotsNameHas(const engine::GameObject* object, const char* part) {
  return object->name().find(part) != std::string::npos;
}

// The size is compared too because all_of holds for an empty list, which would otherwise pass as
// complete.
template <class Refs>
bool allSet(const Refs& refs, std::size_t count) {
  return refs.size() == count && std::all_of(refs.begin(), refs.end(), [](const auto& ref) { return ref != nullptr; });
}

}  // namespace

void Dots::import(const ScriptableImportInfo& info) {
  canBeReset = true;
  sphereCast = true;
  requiredDifficulyMin = 3;
  requiredDifficulyMax = 4;
  width = parseDotsSize(info.properties, 0);
  height = parseDotsSize(info.properties, 1);
  // The clamp keeps a negative product from becoming a huge size when cast: -1 x 5 gives 0
  // entries. These null entries stay in place if import returns early, and partsComplete then
  // refuses the board in init.
  empties1D.assign(static_cast<std::size_t>(std::max(0, width * height)), nullptr);
  gemsRaw.assign(GEMS_COUNT, nullptr);
  lineRaw = nullptr;
  mainHolder = nullptr;
  const std::string name = gameObject()->name();
  // The table's boards are 5 x 5: another size would lay 25 gems out on cells that are not there.
  if (width != SIDE || height != SIDE) {
    engine::logError("Dots " + name + ": the board is " + std::to_string(width) + " x " + std::to_string(height) +
                     ", not 5 x 5");
    return;
  }
  if (transform()->childCount() == 0) {
    engine::logError("Dots " + name + ": the parts holder (the first child) is missing");
    return;
  }
  mainHolder = transform()->getChild(0)->gameObject();
  std::vector<engine::GameObject*> cells;
  std::vector<engine::GameObject*> gems;
  engine::Transform* holder = mainHolder->transform();
  for (int i = 0; i < holder->childCount(); ++i) {
    engine::GameObject* child = holder->getChild(i)->gameObject();
    // The tests run in this order, so a child whose name contains both "tile" and "gem" counts as
    // a cell.
    if (dotsNameHas(child, "tile")) {
      cells.push_back(child);
    } else if (dotsNameHas(child, "gem")) {
      // The template itself is never shown; placeGem activates each copy. placeGem adds no touch
      // target of its own, so the template must have one before it is copied.
      child->setActive(false);
      TouchTarget::add(child, TTAction::Interaction, seg, this, false);
      gems.push_back(child);
    } else if (dotsNameHas(child, "line")) {
      // With several such children the last one is kept.
      child->setActive(false);
      lineRaw = child;
    }
  }
  // From here on position carries meaning: an entry's index in cells is its cell number, and its
  // index in gems is its colour value less one.
  Utility::sortArrayElementsByLastDigit(cells);
  Utility::sortArrayElementsByLastDigit(gems);
  // More parts than the board has places would index past its cells as surely as fewer.
  if (cells.size() == empties1D.size()) empties1D.assign(cells.begin(), cells.end());
  // On a wrong count the list keeps its null entries, so allSet fails and partsComplete reports
  // the part as lacking.
  if (gems.size() == gemsRaw.size()) gemsRaw.assign(gems.begin(), gems.end());
  if (!partsComplete()) {
    engine::logError("Dots " + name + ": found " + std::to_string(cells.size()) + " cells and " +
                     std::to_string(gems.size()) + " gem templates");
  }
}

// Collects every failed check before logging, so a single message names all that is lacking. init
// must not index the cells or templates unless this holds.
bool Dots::partsComplete() const {
  std::string missing;
  const auto note = [&missing](bool ok, const char* what) {
    if (!ok) missing += (missing.empty() ? "" : ", ") + std::string(what);
  };
  note(width == SIDE && height == SIDE, "a 5 x 5 size");
  note(mainHolder != nullptr, "a parts holder");
  note(allSet(empties1D, DotsBoard::CELLS), "25 cells");
  note(allSet(gemsRaw, GEMS_COUNT), "5 gem templates");
  note(lineRaw != nullptr, "a link template");
  if (missing.empty()) return true;
  engine::logError("Dots " + gameObject()->name() + ": the board lacks " + missing);
  return false;
}

void Dots::init(ScriptableInitInfo& info) {
  const std::string name = gameObject()->name();
  const auto& table = DotsBoards::builtIn();
  if (!table) {
    engine::logError("Dots " + name + ": no board table; nothing is laid out");
    return;
  }
  if (!partsComplete()) return;

  for (std::size_t k = 0; k < GEMS_COUNT; ++k) {
    colorNormal[k] = getColor(gemsRaw[k].get());
    colorHighlight[k] = colorNormal[k] * kDotsHighlight;
  }

  gridPointsUndo.clear();
  gridPointsUndo.reserve(UNDO_CAPACITY);
  animating = false;
  // The list holds pointers into gridPoints, which is rebuilt just below, so it has to be emptied
  // first.
  animationList.clear();

  gridPoints.assign(static_cast<std::size_t>(height), std::vector<GridPoint>(static_cast<std::size_t>(width)));
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      GridPoint& point = gridPoints[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      point.pointGO = empties1D[static_cast<std::size_t>(r * height + c)];
      point.X = r;
      point.Y = c;
    }
  }

  // A level the table does not have comes from the room tree: it is treated as absent.
  int level = difficulty - info.minDifficulty;
  // Difficulty 4 with a minimum of 3 gives level 1, the second list of the table.
  if (level < 0 || level >= static_cast<int>(table->size())) {
    engine::logError("Dots " + name + ": no level " + std::to_string(level) + " (difficulty " +
                     std::to_string(difficulty) + "); level 0 is played");
    level = 0;
  }
  const std::vector<DotsBoard>& boards = (*table)[static_cast<std::size_t>(level)];
  // The result is used directly as an index, so the upper bound has to be exclusive: 500 boards
  // give 0 to 499. This draw comes before those for the hidden gems, and changing that order would
  // change the outcome for a given random sequence.
  const DotsBoard& board = boards[static_cast<std::size_t>(info.randomRange(0, static_cast<int>(boards.size())))];

  layOut(board);
  hideGemsForMissingItems(info);
}

void Dots::layOut(const DotsBoard& board) {
  if (gridPoints.size() != static_cast<std::size_t>(SIDE)) return;  // never set up
  initialGrid.assign(static_cast<std::size_t>(SIDE), std::vector<GemColor>(static_cast<std::size_t>(SIDE)));
  for (int r = 0; r < SIDE; ++r) {
    for (int c = 0; c < SIDE; ++c) {
      GridPoint& point = gridPoints[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // The old gem is destroyed before its reference is dropped; otherwise it would stay in the
      // scene with no cell pointing to it.
      if (point.gemGO) engine::destroy(point.gemGO.get());
      point.gemGO = nullptr;
      point.color = board.at({r, c});
      if (point.color != GemColor::Empty) placeGem(point, point.color);
      initialGrid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = point.color;
    }
  }
}

void Dots::hideGemsForMissingItems(ScriptableInitInfo& info) {
  if (missingItems.empty()) {
    piecesShown = true;
    return;
  }
  piecesShown = false;
  for (const engine::Ref<SegItem>& item : missingItems) {
    const std::string id = item ? item->id.value() : std::string();
    // An item without an id, or whose id does not end in a digit, is passed over without using a
    // draw.
    if (id.empty() || id.back() < '0' || id.back() > '9') continue;
    const int digit = id.back() - '0';
    GridPoint* drawn = nullptr;
    for (int t = 1;; ++t) {
      const int row = info.randomRange(0, height);
      const int column = info.randomRange(0, width);
      drawn = &gridPoints[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      // The test stands before the match, so the 101st draw is taken whatever it holds. A digit
      // that no visible gem has, such as 9, therefore still ends the loop.
      if (t > HIDE_TRIES) break;
      // Only a gem that is still active matches, so two items with the same digit look for two
      // different gems.
      if (drawn->gemGO && drawn->gemGO->activeSelf() && static_cast<int>(drawn->color) == digit) break;
    }
    // Only the object is switched off. The cell keeps its gem and colour, so the rules still count
    // it and frame can show it again.
    if (drawn->gemGO) drawn->gemGO->setActive(false);
  }
}

// The colour must not be Empty, because the index is the colour less one and 0 would wrap around;
// the callers test for that. They also destroy any gem already on the cell, as this only
// overwrites the reference.
engine::GameObject* Dots::placeGem(GridPoint& point, GemColor color) {
  engine::GameObject* gem =
      engine::instantiate(gemsRaw[static_cast<std::size_t>(color) - 1].get(), point.pointGO->transform()->position(),
                          engine::Quaternion::angleAxis(-90.0f, engine::Vector3::right), mainHolder->transform());
  gem->setActive(true);
  point.gemGO = gem;
  point.color = color;
  return gem;
}
