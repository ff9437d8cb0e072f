/*
 * Hosts the tile rotation from scene import to the finished flag. The import collects holders and
 * their tiles into two parallel lists, init records the authored quarters as the solution and then
 * scrambles, and a tap only changes a tile's entry in targetCurrents. Each frame turns the tiles
 * towards those targets and compares them with the solution once all are at rest. An empty
 * targetCurrents means init has not accepted the parts, and update then does nothing.
 */
#include "puzzles/picture/tile_rot.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/render/renderer.h"
#include "framework/touch/touch_target.h"
#include "puzzles/picture/tile_rot_board.h"
#include "puzzles/picture/tile_turn.h"
#include "room/utility.h"

const engine::Color TileRot::defaultColor = engine::Color::white;

void TileRot::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = true;
  needsTexture = true;
  requiredDifficulyMin = 3;
  requiredDifficulyMax = 5;
  // Cleared before the checks, so a refused frame leaves both lists empty and init turns it down
  // through partsComplete.
  tiles.clear();
  empties.clear();
  const std::string name = gameObject()->name();
  if (info.properties.size() < 2 || transform()->childCount() == 0) {
    engine::logError("TileRot " + name + ": width, height or the tile frame are missing");
    return;
  }
  const int count = static_cast<int>(Utility::parseFloatIC(info.properties[0])) *
                    static_cast<int>(Utility::parseFloatIC(info.properties[1]));
  std::vector<AnimatedTransform*> holders;
  std::vector<AnimatedTransform*> turned;
  engine::Transform* frame = transform()->getChild(0);
  for (int c = 0; c < frame->childCount(); ++c) {
    engine::Transform* holder = frame->getChild(c);
    holders.push_back(holder->gameObject()->getComponent<AnimatedTransform>());
    // A holder without a child still adds a null entry, which makes the completeness test below
    // fail before anything is dereferenced.
    turned.push_back(holder->childCount() > 0 ? holder->getChild(0)->gameObject()->getComponent<AnimatedTransform>()
                                              : nullptr);
  }
  const bool complete = std::none_of(holders.begin(), holders.end(), [](auto* a) { return !a; }) &&
                        std::none_of(turned.begin(), turned.end(), [](auto* a) { return !a; });
  // A scramble pass needs TileRotBoard::MIN_TURNED turned tiles: with fewer it never stands.
  if (count < TileRotBoard::MIN_TURNED || static_cast<int>(holders.size()) != count || !complete) {
    engine::logError("TileRot " + name + ": the frame needs " + std::to_string(std::max(count, 4)) +
                     " or more holders, each with an animated tile; it has " + std::to_string(holders.size()));
    return;
  }
  for (AnimatedTransform* tile : turned) {
    TouchTarget::add(tile->gameObject(), TTAction::Interaction, seg, this, false);
    // This is only a warning, because init takes whatever quarter a tile is authored on as its
    // solved one.
    if (tile->currentHotspot != 0) {
      engine::logWarning("TileRot " + name + ": " + tile->gameObject()->name() +
                         " is authored off quarter 0, so a scramble may start whole");
    }
  }
  // The lists are sorted separately, yet index i must name a tile and its own holder in both,
  // since frame passes them on as a pair.
  Utility::sortArrayElementsByLastDigit(holders);
  Utility::sortArrayElementsByLastDigit(turned);
  empties.assign(holders.begin(), holders.end());
  tiles.assign(turned.begin(), turned.end());
}

// Checked again at init because the lists are stored fields and a reference in them can be empty;
// later code indexes both lists with one i and dereferences without a test.
bool TileRot::partsComplete() const {
  return tiles.size() >= static_cast<std::size_t>(TileRotBoard::MIN_TURNED) && tiles.size() == empties.size() &&
         std::all_of(tiles.begin(), tiles.end(), [](const auto& tile) { return bool(tile); }) &&
         std::all_of(empties.begin(), empties.end(), [](const auto& holder) { return bool(holder); });
}

void TileRot::init(ScriptableInitInfo& info) {
  if (!partsComplete()) {
    engine::logError("TileRot " + gameObject()->name() + ": " + std::to_string(tiles.size()) +
                     " tiles can never be scrambled; the puzzle is left as it stands");
    return;
  }
  selectTexture(info, difficulty, info.minDifficulty, info.maxDifficulty);
  finished = false;
  targetCurrents.assign(tiles.size(), 0.0f);
  // Must run before the scramble, and only once: on a second init the tiles stand on scrambled
  // quarters, which would otherwise be recorded as the solution.
  if (initialHotspots.empty()) {
    for (const auto& tile : tiles) {
      initialHotspots.push_back(tile->currentHotspot);
      tile->ignoreSounds = true;
    }
  }
  TileRotBoard scramble;
  scramble.scramble(info.randomRange, static_cast<int>(tiles.size()));
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    AnimatedTransform& tile = *tiles[i];
    // Set on every init, since a tap switches the sounds of its tile back on and the scramble
    // should stay silent.
    tile.ignoreSounds = true;
    AnimatedTransform::setCurrentHotspot(tile, scramble.hotspots[i]);
    // The target matches the scrambled quarter, so the tile does not start turning by itself:
    // quarter 3 of 4 gives 0.75. The casts matter, as integer division would give 0.
    targetCurrents[i] = static_cast<float>(tile.currentHotspot) / static_cast<float>(tile.hotspotCount);
  }
  for (const auto& tile : tiles) setTexture(tile->gameObject(), selectedTexture);
  if (auto* renderer = gameObject()->getComponent<engine::Renderer>()) {
    for (const auto& material : renderer->materials()) {
      // If several materials match, all get the picture but the last one is kept for brightening.
      if (material && material->name().find("puzzle1") != std::string::npos) {
        setTexture(gameObject(), selectedTexture, material);
        backgroundMaterial = material;
      }
    }
  }
  timeStartFading = 0.0f;
}

void TileRot::update(ScriptableUpdateInfo& info) {
  if (targetCurrents.empty()) return;  // init refused the frame
  if (info.e == ScriptableEvent::Update) {
    frame();
    return;
  }
  if (info.e != ScriptableEvent::TouchUp || info.hits.empty() || !info.hits.front().collider) return;
  // Only the first hit counts, so an object in front of a tile swallows the tap.
  const engine::GameObject* hit = info.hits.front().collider->gameObject();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i]->gameObject() != hit) continue;
    tiles[i]->ignoreSounds = false;
    targetCurrents[i] = TileTurn::tapTarget(*tiles[i]);
    return;
  }
}

void TileRot::frame() {
  // Turning and brightening come before the finished test, so they carry on after the puzzle is
  // solved.
  for (std::size_t i = 0; i < tiles.size(); ++i) TileTurn::step(*tiles[i], *empties[i], targetCurrents[i]);
  TileTurn::brighten(backgroundMaterial, backgroundFading, timeStartFading, defaultColor);

  if (finished) return;
  // Rest is required of all tiles before quarters are compared, so one that is merely turning past
  // its authored quarter cannot complete the picture.
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!TileTurn::atRest(*tiles[i], *empties[i], targetCurrents[i])) return;
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i]->currentHotspot != initialHotspots[i]) return;
  }
  // While a background material is held, a whole picture only requests the fade. The finish waits
  // for a whole, still frame that finds it empty, and nothing in this class empties it; that is
  // left to TileTurn::brighten. A tile turned away during the fade delays the finish until it is
  // back.
  if (backgroundMaterial) {
    backgroundFading = true;
  } else {
    finished = true;
  }
}

void TileRot::DEBUG_Solve() {
  // Before the first init initialHotspots is empty, so no tile is moved and only the flag is set.
  for (std::size_t i = 0; i < tiles.size() && i < initialHotspots.size(); ++i) {
    AnimatedTransform::setCurrentHotspot(*tiles[i], initialHotspots[i]);
    AnimatedTransform::setCurrent(*empties[i], 0.0f, AnimatedTransform::FLAG_ALL);
  }
  finished = true;
}
