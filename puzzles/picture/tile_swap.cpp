/*
 * Links touches, tile objects and the board: import gathers nine tiles, init scrambles them, and
 * update feeds taps and frames to SwapTileMotion. The motion works on the tiles, sounds,
 * activePairs and takenDistances kept here and reports a swap through a callback, which is the one
 * place where play changes the board. A refused import leaves tiles empty, and a refusing init
 * returns before it fills tilePositions; the later steps test for both.
 */
#include "puzzles/picture/tile_swap.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/log.h"
#include "engine/time.h"
#include "framework/touch/touch_target.h"
#include "room/utility.h"

namespace {

constexpr std::size_t kTileCount = TileSwapBoard::TILE_COUNT;

std::string toLowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

SwapTileSounds clipsOf(const ScriptableUpdateInfo& info) {
  // Without an audio library the clips stay empty, and the motion calls still go ahead.
  if (!info.audioLib) return {};
  return SwapTileSounds{info.audioLib->puzzleSegmentRise, info.audioLib->puzzleSegmentFall};
}

}  // namespace

void TileSwap::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = false;
  needsTexture = true;
  requiredDifficulyMin = 2;
  requiredDifficulyMax = 4;
  tiles.clear();
  const std::string name = gameObject()->name();
  if (info.properties.size() < 2 || transform()->childCount() == 0) {
    engine::logError("TileSwap " + name + ": width, height or the board are missing");
    return;
  }
  const int width = static_cast<int>(Utility::parseFloatIC(info.properties[0]));
  const int height = static_cast<int>(Utility::parseFloatIC(info.properties[1]));
  std::vector<engine::GameObject*> found;
  engine::Transform* boardObject = transform()->getChild(0);
  for (int c = 0; c < boardObject->childCount(); ++c) {
    engine::GameObject* child = boardObject->getChild(c)->gameObject();
    if (toLowerCase(child->name()).find("tile") != std::string::npos) found.push_back(child);
  }
  // The scramble always permutes nine places.
  if (width * height != static_cast<int>(kTileCount) || found.size() != kTileCount) {
    engine::logError("TileSwap " + name + ": the board needs 3 x 3 tiles, it has " + std::to_string(width) + " x " +
                     std::to_string(height) + " and " + std::to_string(found.size()) + " tiles");
    return;
  }
  // Touch targets are added after the check, so a refused board gets none.
  for (engine::GameObject* tile : found) TouchTarget::add(tile, TTAction::Interaction, seg, this, false);
  // Sorting comes before the records are made because a record's index is both the tile's number
  // and its home place.
  Utility::sortArrayElementsByLastDigit(found);
  for (engine::GameObject* tile : found) {
    SwapTile record;
    record.gameObject = tile;
    tiles.push_back(record);
  }
}

void TileSwap::init(ScriptableInitInfo& info) {
  // A full count is not enough, since a record's object reference can be empty and the code below
  // uses each one unchecked.
  const bool complete = tiles.size() == kTileCount &&
                        std::all_of(tiles.begin(), tiles.end(), [](const SwapTile& tile) { return bool(tile.gameObject); });
  if (!complete) {
    engine::logError("TileSwap " + gameObject()->name() + ": the board needs nine tiles, it has " +
                     std::to_string(tiles.size()));
    return;
  }
  selectTexture(info, difficulty, info.minDifficulty, info.maxDifficulty);
  board.levelGenerator(info.randomRange);
  tilePositions.clear();
  // Places are recorded before the scramble moves a tile; then tile 0 with tileIndexes[0] = 5 goes
  // to the spot recorded for tile 5.
  for (const SwapTile& tile : tiles) tilePositions.push_back(tile.gameObject->transform()->position());
  for (std::size_t k = 0; k < kTileCount; ++k) {
    tiles[k].gameObject->transform()->setPosition(tilePositions[static_cast<std::size_t>(board.tileIndexes[k])]);
  }
  activePairs.clear();
  takenDistances.clear();

  piecesShown = missingItems.empty();
  if (missingItems.size() > kTileCount) {
    engine::logWarning("TileSwap " + gameObject()->name() + ": " + std::to_string(missingItems.size()) +
                       " missing items for nine tiles; every tile is hidden");
  }
  // The bound keeps the index inside the nine tiles when more items are missing.
  for (std::size_t k = 0; k < std::min(missingItems.size(), kTileCount); ++k) tiles[k].gameObject->setActive(false);

  for (const SwapTile& tile : tiles) setTexture(tile.gameObject, selectedTexture);
  sounds.assign(kTileCount, nullptr);
}

void TileSwap::update(ScriptableUpdateInfo& info) {
  if (tilePositions.empty()) return;  // init refused the board
  if (info.e == ScriptableEvent::Update) {
    frame(info);
    return;
  }
  if (info.e != ScriptableEvent::TouchDown || info.hits.empty() || !info.hits.front().collider) return;
  const engine::GameObject* hit = info.hits.front().collider->gameObject();
  // The index found here is the tile number that the motion, the sounds and the board share.
  const auto touched = std::find_if(tiles.begin(), tiles.end(),
                                    [hit](const SwapTile& tile) { return tile.gameObject.get() == hit; });
  if (touched == tiles.end()) return;
  SwapTileMotion::touchDown(tiles, sounds, activePairs, takenDistances, static_cast<int>(touched - tiles.begin()),
                            clipsOf(info));
}

void TileSwap::frame(const ScriptableUpdateInfo& info) {
  if (inFocus && missingItems.empty() && !piecesShown) {
    for (const SwapTile& tile : tiles) tile.gameObject->setActive(true);
    piecesShown = true;
  }
  // Moves are advanced before pairs are handled, and the solved test comes last so that it sees
  // swaps reported in this frame.
  SwapTileMotion::updateMoves(tiles, sounds, engine::Time::deltaTime());
  SwapTileMotion::updatePairs(tiles, sounds, activePairs, takenDistances, clipsOf(info),
                              [this](int a, int b) { board.swap(a, b); });
  // Both tests count: a solved order is not reported while a tile is still moving.
  finished = !SwapTileMotion::anyMoving(tiles) && board.isSolved();
}

void TileSwap::DEBUG_Solve() {
  // The second bound covers a board that init refused: with tilePositions empty, no tile is
  // touched.
  for (std::size_t k = 0; k < tiles.size() && k < tilePositions.size(); ++k) {
    tiles[k].gameObject->transform()->setPosition(tilePositions[k]);
  }
  finished = true;
}
