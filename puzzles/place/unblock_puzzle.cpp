#include "puzzles/place/unblock_puzzle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "puzzles/place/unblock_levels.h"
#include "room/room_shared.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(UnblockPuzzle)

using engine::GameObject;
using engine::Vector3;

namespace {

// An authored size: a decimal number, nothing for anything else.
std::optional<int> unblockSize(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string unblockLower(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

}  // namespace

Vector3 UnblockPuzzle::cellCentre(int cell) const { return empties[static_cast<std::size_t>(cell)]->transform()->position(); }

std::string UnblockPuzzle::boardProblem() const {
  // The table's layouts number their cells on a 6 x 6 board: on any other one they would index
  // past it or wrap to the next row.
  if (width != UnblockBoard::SIDE || height != UnblockBoard::SIDE) {
    return "a " + std::to_string(width) + " x " + std::to_string(height) + " board, not 6 x 6";
  }
  const auto cells = static_cast<std::size_t>(width * height);
  const auto bound = static_cast<std::size_t>(
      std::count_if(empties.begin(), empties.end(), [](const engine::Ref<GameObject>& e) { return e != nullptr; }));
  if (empties.size() != cells || bound != cells) {
    return std::to_string(bound) + " cell markers for " + std::to_string(cells) + " cells";
  }
  std::string missing;
  if (!mainPiece) missing += " \"mainPiece\"";
  if (!piece2) missing += " \"2piece\"";
  if (!piece3) missing += " \"3piece\"";
  if (!missing.empty()) return "no block template" + missing;
  return {};
}

std::string UnblockPuzzle::puzzleName() const {
  // The board object is the segment's child; the segment's name is the one a theme gives it.
  return "UnblockPuzzle " + (seg ? seg->gameObject()->name() : gameObject()->name());
}

void UnblockPuzzle::import(const ScriptableImportInfo& info) {
  canBeReset = true;
  sphereCast = false;
  requiredDifficulyMin = 4;
  requiredDifficulyMax = 8;
  mainPiece = nullptr;
  piece2 = nullptr;
  piece3 = nullptr;
  empties.clear();
  const std::string name = puzzleName();
  const auto fail = [&name](const std::string& why) { engine::logError(name + ": " + why); };
  const std::optional<int> w = info.properties.size() > 0 ? unblockSize(info.properties[0]) : std::nullopt;
  const std::optional<int> h = info.properties.size() > 1 ? unblockSize(info.properties[1]) : std::nullopt;
  if (!w || !h) {
    fail("width and height are not given as decimal numbers");
    return;
  }
  width = *w;
  height = *h;
  if (width != UnblockBoard::SIDE || height != UnblockBoard::SIDE) {
    fail(boardProblem());
    return;
  }
  if (transform()->childCount() == 0) {
    fail("it has no board holder");
    return;
  }
  const auto cells = static_cast<std::size_t>(width * height);
  std::vector<GameObject*> markers;
  engine::Transform* holder = transform()->getChild(0);
  for (int c = 0; c < holder->childCount(); ++c) {
    GameObject* child = holder->getChild(c)->gameObject();
    if (unblockLower(child->name()).find("piece") == std::string::npos) {
      if (markers.size() == cells) {
        fail("its holder has more than " + std::to_string(cells) + " cells");
        return;
      }
      markers.push_back(child);
      continue;
    }
    // Every block template is touchable: the box on the template itself, so a hit on a copy
    // reports the block's own object.
    if (child->name() == "mainPiece") mainPiece = child;
    if (child->name() == "2piece") piece2 = child;
    if (child->name() == "3piece") piece3 = child;
    TouchTarget::add(child, TTAction::Interaction, seg, this, false);
  }
  Utility::sortArrayElementsByLastDigit(markers);
  empties.assign(markers.begin(), markers.end());
  if (const std::string problem = boardProblem(); !problem.empty()) fail(problem);
}

void UnblockPuzzle::init(ScriptableInitInfo& info) {
  const std::string name = puzzleName();
  const auto& table = UnblockLevels::builtIn();
  if (!table) {
    engine::logError(name + ": no level table; no board is built");
    return;
  }
  if (const std::string problem = boardProblem(); !problem.empty()) {
    engine::logError(name + ": " + problem + "; no board is built");
    return;
  }
  int level = difficulty - info.minDifficulty;
  if (level < 0 || level >= static_cast<int>(table->size())) {
    engine::logError(name + ": no level " + std::to_string(level) + " (difficulty " +
                     std::to_string(difficulty) + "); level 0 is played");
    level = 0;
  }
  const std::vector<UnblockLayout>& layouts = (*table)[static_cast<std::size_t>(level)];
  const int index = info.randomRange(0, static_cast<int>(layouts.size()));
  engine::log("Puzzle difficulty: " + std::to_string(difficulty) + ", set index: " + std::to_string(index));
  currentSet = layouts[static_cast<std::size_t>(index)];
  setUpBoard();
}

void UnblockPuzzle::setUpBoard() {
  mainPiece->setActive(true);
  piece2->setActive(true);
  piece3->setActive(true);
  // The table's layouts are checked as they are read: every block lies on the board.
  board = *UnblockBoard::fromLayout(currentSet);
  tiles.clear();
  mainTile = -1;
  activeTile = -1;
  boundingPoint1.reset();
  boundingPoint2.reset();
  snappingPoint.reset();
  finishAnimation = false;
  for (std::size_t b = 0; b < board.blocks.size(); ++b) {
    const UnblockBoard::Block& block = board.blocks[b];
    UnblockTile& tile = tiles.emplace_back();
    tile.mainPiece = block.kind == UnblockBoard::MAIN;
    tile.index = block.firstCell;
    tile.size = block.size;
    tile.orientation = block.vertical ? VERTICAL : HORIZONTAL;
    if (tile.mainPiece) mainTile = static_cast<int>(b);
  }
  for (UnblockTile& tile : tiles) {
    GameObject* original = tile.mainPiece ? mainPiece.get() : tile.size == 2 ? piece2.get() : piece3.get();
    GameObject* copy = engine::instantiate(original, transform());
    copy->transform()->setPosition(cellCentre(tile.index));
    // A template lies along a row: a quarter turn lays it along its column, towards higher rows.
    if (tile.orientation == VERTICAL) copy->transform()->setLocalRotation(engine::Quaternion::angleAxis(-90.0f, Vector3::up));
    tile.gameObject = copy;
  }
  mainPiece->setActive(false);
  piece2->setActive(false);
  piece3->setActive(false);
}

std::pair<Vector3, Vector3> UnblockPuzzle::findBoundingEmpties() {
  const UnblockTile& tile = tiles[static_cast<std::size_t>(activeTile)];
  const int i = tile.index;
  const int s = tile.size;
  const int cells = width * height;
  const auto isFree = [this](int cell) { return ((board.occupancy >> cell) & 1) == 0; };
  Vector3 first;
  Vector3 last;
  if (tile.orientation == VERTICAL) {
    int k = i;
    while (k - width >= 0 && isFree(k - width)) k -= width;
    first = cellCentre(k);
    k = i + s * width;
    while (k < cells && isFree(k)) k += width;
    last = cellCentre(k - s * width);
    return {first, last};
  }
  if (i % width == 0) {
    first = cellCentre(i);
  } else {
    int k = i;
    while (k % width != 0 && isFree(k - 1)) --k;
    first = cellCentre(k);
    if (tile.mainPiece && k == board.exitCell()) outsidePoint = getOutsidePoint();
  }
  const int row = i / width;
  int k = i + s;
  while (k < cells && k / width == row && isFree(k)) ++k;
  last = cellCentre(k - s);
  return {first, last};
}

Vector3 UnblockPuzzle::getOutsidePoint() const {
  const Vector3 p = cellCentre(2 * width);
  const Vector3 q = cellCentre(2 * width + 3);
  return p + (p - q);
}

void UnblockPuzzle::update(ScriptableUpdateInfo& info) {
  if (tiles.empty()) return;  // init built no board
  switch (info.e) {
    case ScriptableEvent::TouchDown:
      touchDown(info);
      break;
    case ScriptableEvent::TouchMove:
      touchMove(info);
      break;
    case ScriptableEvent::TouchUp:
      touchUp();
      break;
    case ScriptableEvent::TouchInterrupt:
      touchInterrupt();
      break;
    case ScriptableEvent::Update:
      frame(info);
      break;
  }
}

void UnblockPuzzle::touchDown(const ScriptableUpdateInfo& info) {
  if (snappingPoint || info.hits.empty() || finishAnimation || !info.hits.front().collider) return;
  const GameObject* hit = info.hits.front().collider->gameObject();
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    if (tiles[t].gameObject.get() != hit) continue;
    activeTile = static_cast<int>(t);
    std::tie(boundingPoint1, boundingPoint2) = findBoundingEmpties();
    return;
  }
}

void UnblockPuzzle::touchMove(const ScriptableUpdateInfo& info) {
  if (activeTile < 0 || snappingPoint || finishAnimation || !info.input || !boundingPoint1 || !boundingPoint2) return;
  const engine::Vector2 delta = info.input->frameDeltaRel;
  const Vector3 movement =
      (transform()->right() * -delta.x + transform()->forward() * (DRAG_UP_SCALE * delta.y)) * DRAG_SCALE;
  GameObject* block = tiles[static_cast<std::size_t>(activeTile)].gameObject;
  dragBetweenPoints(block, *boundingPoint1, *boundingPoint2, movement);
  const float along = Vector3::dot(movement.normalized(), (*boundingPoint1 - *boundingPoint2).normalized());
  if (std::fabs(along) > ALONG_AXIS) {
    playDragSound(info);
  } else {
    stopDragSound();
  }
}

void UnblockPuzzle::touchUp() {
  if (activeTile < 0 || finishAnimation) return;
  UnblockTile& tile = tiles[static_cast<std::size_t>(activeTile)];
  const Vector3 at = tile.gameObject->transform()->position();
  int nearest = -1;
  float best = NEAREST_START;
  for (std::size_t c = 0; c < empties.size(); ++c) {
    const float distance = Vector3::distance(at, empties[c]->transform()->position());
    if (distance < best) {
      best = distance;
      nearest = static_cast<int>(c);
    }
  }
  // A block the board cannot move there (nowhere near a cell, or off its line) goes home.
  if (nearest >= 0 && nearest != tile.index && board.slide(activeTile, nearest)) tile.index = nearest;
  snappingPoint = cellCentre(tile.index);
  if (tile.mainPiece && tile.index == board.exitCell()) {
    snappingPoint.reset();
    finishAnimation = true;
  }
  boundingPoint1.reset();
  boundingPoint2.reset();
}

void UnblockPuzzle::touchInterrupt() {
  if (activeTile < 0) return;
  const UnblockTile& tile = tiles[static_cast<std::size_t>(activeTile)];
  tile.gameObject->transform()->setPosition(cellCentre(tile.index));
  activeTile = -1;
  snappingPoint.reset();
  boundingPoint1.reset();
  boundingPoint2.reset();
}

void UnblockPuzzle::frame(const ScriptableUpdateInfo& info) {
  const float dt = engine::Time::deltaTime();
  if (snappingPoint && activeTile >= 0) {
    engine::Transform* block = tiles[static_cast<std::size_t>(activeTile)].gameObject->transform();
    if (Vector3::distance(block->position(), *snappingPoint) > ARRIVED) {
      block->setPosition(Vector3::moveTowards(block->position(), *snappingPoint, SNAPPING_SPEED * dt));
      playDragSound(info);
    } else {
      block->setPosition(*snappingPoint);
      activeTile = -1;
      snappingPoint.reset();
      stopDragSound();
    }
    return;
  }
  if (!finishAnimation) return;
  GameObject* main = tiles[static_cast<std::size_t>(mainTile)].gameObject;
  engine::Transform* block = main->transform();
  if (Vector3::distance(block->position(), outsidePoint) > ARRIVED) {
    block->setPosition(Vector3::moveTowards(block->position(), outsidePoint, EXIT_ANIMATION_SPEED * dt));
    return;
  }
  finishAnimation = false;
  main->setActive(false);
  finished = true;
  stopDragSound();
}

void UnblockPuzzle::reset() {
  if (finished) return;
  for (const UnblockTile& tile : tiles) {
    if (tile.gameObject) engine::destroy(tile.gameObject.get());
  }
  tiles.clear();
  if (!currentSet.empty()) setUpBoard();
}

CorvelAudioClipRef UnblockPuzzle::dragClip(const RoomAudioLib& audioLib, const std::string& roomName) {
  using Themes = RoomThemes;
  if (roomName == Themes::DETECTIVE_OFFICE || roomName == Themes::WESTERN_SALOON || roomName == Themes::GARAGE ||
      roomName == Themes::HOSPITAL || roomName == Themes::KITCHEN) {
    return audioLib.unblockCars;
  }
  if (roomName == Themes::PIRATE_SHIP) return audioLib.unblockShips;
  if (roomName == Themes::SPACESHIP) return audioLib.unblockSpaceship;
  if (roomName == Themes::CASTLE) return audioLib.unblockCastle;
  return audioLib.unblockStones;  // the temple's, and any other theme's
}

void UnblockPuzzle::playDragSound(const ScriptableUpdateInfo& info) {
  if (CorvelAudio::isPlaying(unblockDragSound) || !info.audioLib) return;
  unblockDragSound = CorvelAudio::play2D(dragClip(*info.audioLib, info.roomName), 0.0f);
}

void UnblockPuzzle::stopDragSound() {
  if (!unblockDragSound || !CorvelAudio::isPlaying(unblockDragSound)) return;
  CorvelAudio::stop(unblockDragSound);
  unblockDragSound = nullptr;
}
