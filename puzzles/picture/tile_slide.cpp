/*
 * Collects tiles and hole markers from the scene, lays out a drawn level and carries one tile at a
 * time from touch to rest. A touch picks a tile and opens lines for it in the board, Update frames
 * drag it, and the release only sets a flag that lets later frames glide it to iClosest.
 * board.tileIndexes keeps the tile's starting cell through all of this and takes the new one when
 * the glide arrives. blankEmpties mirrors the board's holes as marker objects, so it is rebuilt
 * after each change to tileIndexes.
 */
#include "puzzles/picture/tile_slide.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "room/room_shared.h"
#include "room/utility.h"

namespace {

std::string lowerCased(std::string text) {
  // Going through unsigned char keeps bytes above 127 in the range std::tolower accepts; a
  // negative char would be undefined behaviour.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void TileSlide::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = false;
  needsTexture = true;
  requiredDifficulyMin = 5;
  requiredDifficulyMax = 7;
  if (info.properties.size() < 2 || transform()->childCount() == 0) {
    engine::logError("TileSlide " + gameObject()->name() + ": width, height or the tile frame are missing");
    return;
  }
  width = static_cast<int>(Utility::parseFloatIC(info.properties[0]));
  height = static_cast<int>(Utility::parseFloatIC(info.properties[1]));
  std::vector<engine::GameObject*> markers;
  std::vector<engine::GameObject*> found;
  engine::Transform* frame = transform()->getChild(0);
  for (int c = 0; c < frame->childCount(); ++c) {
    engine::GameObject* child = frame->getChild(c)->gameObject();
    const std::string name = lowerCased(child->name());
    // The marker test comes first, so a child named like "EmptyTile" counts as a marker, not as a
    // tile, and gets no touch target.
    if (name.find("emp") != std::string::npos) {
      markers.push_back(child);
    } else if (name.find("tile") != std::string::npos) {
      found.push_back(child);
      TouchTarget::add(child, TTAction::Interaction, seg, this, false);
    }
  }
  // List position becomes identity from here on: index k in rawTiles is tile k and index c in
  // empties is cell c.
  Utility::sortArrayElementsByLastDigit(markers);
  Utility::sortArrayElementsByLastDigit(found);
  empties.assign(markers.begin(), markers.end());
  rawTiles.assign(found.begin(), found.end());
}

void TileSlide::init(ScriptableInitInfo& info) {
  const auto cells = static_cast<std::size_t>(TileSlideBoard::TILE_COUNT);
  if (rawTiles.size() != cells || empties.size() != cells) {
    engine::logError("TileSlide " + gameObject()->name() + ": the frame needs nine tiles and nine markers");
    return;
  }
  selectTexture(info, difficulty, info.minDifficulty, info.maxDifficulty);
  iPoint = 0;
  iLine = -1;
  iClosest = 0;
  movement = engine::Vector3();
  activeTileIndex = -1;
  while (!board.levelGenerator(info.randomRange)) {
  }

  tilePositions.clear();
  for (const auto& tile : rawTiles) tilePositions.push_back(tile->transform()->position());
  tiles.assign(cells, nullptr);
  for (std::size_t k = 0; k < cells; ++k) {
    const int cell = board.tileIndexes[k];
    // A removed tile keeps its object in rawTiles but stays null in tiles, so loops over tiles
    // must test each entry.
    if (cell == -1) {
      rawTiles[k]->setActive(false);
      continue;
    }
    rawTiles[k]->transform()->setPosition(tilePositions[static_cast<std::size_t>(cell)]);
    tiles[k] = rawTiles[k];
  }
  blankEmpties.clear();
  for (std::size_t c = 0; c < cells; ++c) {
    if (board.currentSet[c] == -1) blankEmpties.push_back(empties[c]);
  }

  for (const auto& tile : rawTiles) setTexture(tile, selectedTexture);
  if (engine::Renderer* renderer = gameObject()->getComponent<engine::Renderer>()) {
    for (const auto& material : renderer->materials()) {
      if (material && material->name().find("puzzle") != std::string::npos) setTexture(gameObject(), selectedTexture, material);
    }
  }

  piecesShown = missingItems.empty();
  if (missingItems.size() > cells) {
    engine::logWarning("TileSlide " + gameObject()->name() + ": " + std::to_string(missingItems.size()) +
                       " missing items for nine tiles; every tile is hidden");
  }
  for (std::size_t l = 0; l < std::min(missingItems.size(), cells); ++l) {
    // Removed tiles use up a count too: with four missing items and tile 3 removed, this hides
    // tiles 0 to 2 only.
    if (tiles[l]) tiles[l]->setActive(false);
  }
}

std::vector<int> TileSlide::holeCells() const {
  std::vector<int> cells;
  for (engine::GameObject* blank : blankEmpties) {
    for (std::size_t c = 0; c < empties.size(); ++c) {
      if (empties[c].get() == blank) cells.push_back(static_cast<int>(c));
    }
  }
  return cells;
}

void TileSlide::findHoles() {
  blankEmpties.clear();
  for (int cell : board.holes()) blankEmpties.push_back(empties[static_cast<std::size_t>(cell)]);
}

// Call this only while a tile is active: a null activeTile would match the null entry of a removed
// tile and return that tile's number instead of -1.
int TileSlide::activeTileNumber() const {
  const auto at = std::find(tiles.begin(), tiles.end(), activeTile);
  return at == tiles.end() ? -1 : static_cast<int>(at - tiles.begin());
}

void TileSlide::clearActiveTile() {
  activeTile = nullptr;
  activeTileIndex = -1;
  snapping = false;
}

void TileSlide::update(ScriptableUpdateInfo& info) {
  if (tiles.empty()) return;  // init refused the frame
  switch (info.e) {
    case ScriptableEvent::TouchDown:
      touchDown(info);
      break;
    case ScriptableEvent::TouchUp:
      if (activeTile) snapping = true;
      break;
    case ScriptableEvent::TouchInterrupt:
      if (activeTile) {
        // An interrupted drag or glide is undone: the tile jumps back to the cell it was picked up
        // from.
        activeTile->transform()->setPosition(empties[static_cast<std::size_t>(startPosition)]->transform()->position());
        board.tileIndexes[static_cast<std::size_t>(activeTileNumber())] = startPosition;
        clearActiveTile();
        findHoles();
      }
      break;
    case ScriptableEvent::Update:
      frame(info);
      break;
    default:
      break;
  }
}

void TileSlide::touchDown(const ScriptableUpdateInfo& info) {
  // Touches are ignored until a gliding tile has arrived, because activeTile and iClosest still
  // belong to it.
  if (snapping || info.hits.empty() || !info.hits.front().collider) return;
  const engine::GameObject* hit = info.hits.front().collider->gameObject();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i] || tiles[i] != hit) continue;
    const int t = board.tileIndexes[i];
    const std::vector<int> holes = holeCells();
    if (!std::any_of(holes.begin(), holes.end(), [t](int h) { return TileSlideBoard::isNeighbour(t, h); })) return;
    activeTile = tiles[i];
    activeTileIndex = iPoint = startPosition = t;
    iLine = -1;
    // Until the first drag frame the nearest cell is the tile's own.
    iClosest = t;
    board.updateTileSlidePuzzle(activeTileIndex, holes);
    return;
  }
}

void TileSlide::frame(const ScriptableUpdateInfo& info) {
  if (inFocus && missingItems.empty() && !piecesShown) {
    for (engine::GameObject* tile : tiles) {
      if (tile) tile->setActive(true);
    }
    piecesShown = true;
  }

  // The glide target is iClosest as the touch or the last drag frame left it. The early return
  // keeps the drag code away from a gliding tile and puts off the solved test to the next Update.
  if (snapping && activeTile) {
    engine::Transform* tile = activeTile->transform();
    const engine::Vector3 target = empties[static_cast<std::size_t>(iClosest)]->transform()->position();
    tile->setPosition(engine::Vector3::moveTowards(tile->position(), target, SNAP_SPEED * engine::Time::deltaTime()));
    if (tile->position() == target) {
      // The number is looked up and stored before clearActiveTile() drops the pointer; findHoles()
      // comes after, as it reads the new tileIndexes.
      board.tileIndexes[static_cast<std::size_t>(activeTileNumber())] = iClosest;
      clearActiveTile();
      findHoles();
      stopDragSound(info);
    }
    return;
  }

  if (activeTile && activeTileIndex != -1 && info.input) {
    const engine::Vector2 delta = info.input->frameDeltaRel;
    // A frame delta of (0.1, 0.1) gives -0.075 along right and 0.1 * 0.77 * 0.75 = 0.05775 along
    // up.
    movement = (transform()->right() * -delta.x + transform()->up() * (DRAG_UP_SCALE * delta.y)) * DRAG_SCALE;
    std::vector<engine::GameObject*> nodes(empties.begin(), empties.end());
    engine::Vector3 moved;
    float distToPoint = 0.0f;
    // The full line lists are passed with the board's linePoints, where closed lines keep their
    // slot as {-1, -1}, so line numbers agree between both tables.
    iClosest = dragAlongFork(nodes, activeTile, TileSlideBoard::pointLinesBase(), board.linePoints, nullptr,
                             movementInSliderSpace(*activeTile, movement), iPoint, iLine, moved, distToPoint,
                             TURN_RADIUS);
    if (moved != engine::Vector3()) {
      playDragSound(info);
    } else {
      stopDragSound(info);
    }
  }
  finished = board.isSolved();
}

void TileSlide::playDragSound(const ScriptableUpdateInfo& info) {
  // This is reached on each drag frame that moves the tile, so a sound still playing is left to
  // run instead of being started again.
  if (CorvelAudio::isPlaying(tileDragSound) || !info.audioLib) return;
  tileDragSound = CorvelAudio::play2D(info.audioLib->tileSlide, 0.0f);
}

void TileSlide::stopDragSound(const ScriptableUpdateInfo&) {
  if (!CorvelAudio::isPlaying(tileDragSound)) return;
  CorvelAudio::stop(tileDragSound);
  tileDragSound = nullptr;
}

void TileSlide::DEBUG_Solve() {
  for (std::size_t k = 0; k < tiles.size(); ++k) {
    if (tiles[k]) tiles[k]->transform()->setPosition(tilePositions[k]);
  }
  finished = true;
}
