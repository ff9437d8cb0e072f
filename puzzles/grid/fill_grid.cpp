/*
 * Joins a FillGridBoard to the tiles, touch boxes and picture in the scene. Import binds the parts
 * in cell order, init has the board generate a level and then takes a picture, and update feeds
 * touches to the board and turns the tiles to match its states. A cell number is the index into
 * rawTiles, rawColliderObjects and board.boardStates alike, so the three must keep the same order
 * and length. Empty boardStates mean that no level was laid out, and update then does nothing.
 */
#include "puzzles/grid/fill_grid.h"

#include <charconv>
#include <string>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "room/room_shared.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(FillGrid)

namespace {

// An authored size: a decimal number, 0 for anything else (then refused as unsupported).
int parseFillGridSize(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check turns "4x" into 0.
  // Overflow sets an error, and "-4" parses but fails the value > 0 test.
  return error == std::errc{} && end == text.data() + text.size() && value > 0 ? value : 0;
}

void playOpenClose(const ScriptableUpdateInfo& info) {
  if (info.audioLib) CorvelAudio::play2D(info.audioLib->fillGridOpenClose, 0.0f);
}

}  // namespace

void FillGrid::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = true;
  needsTexture = true;
  width = parseFillGridSize(info.properties, 0);
  height = parseFillGridSize(info.properties, 1);
  const int cells = width * height;
  rawTiles.assign(static_cast<std::size_t>(cells), {});
  rawColliderObjects.assign(static_cast<std::size_t>(cells), {});
  if (FillGridBoard::supports(width, height)) {
    requiredDifficulyMin = requiredDifficulyMax = width == 4 ? 3 : 4;
  } else {
    FillGridBoard::logUnsupported(width, height);
  }
  // Without child parts both arrays keep their full length but hold empty references, which is why
  // the loops in init and update test a tile before using it.
  if (transform()->childCount() == 0) return;
  engine::Transform* parts = transform()->getChild(0);
  std::size_t tiles = 0;
  for (int i = 0; i < parts->childCount(); ++i) {
    engine::GameObject* child = parts->getChild(i)->gameObject();
    if (child->name().find("tile") != std::string::npos) {
      if (tiles < rawTiles.size()) rawTiles[tiles++] = child->getComponent<AnimatedTransform>();
    } else if (child->name().find("blocker") != std::string::npos) {
      blocker = child;
    }
  }
  for (std::size_t c = 0; c < tiles; ++c) {
    engine::GameObject* tile = rawTiles[c]->gameObject();
    // The box takes the tile's position but is created under the puzzle's transform, so the tile's
    // flip does not turn it. Its name ends in the tile's name, so the two sorts below see the same
    // ending and box c stays with tile c.
    engine::GameObject* box = engine::GameObject::create("collider_" + tile->name(), transform());
    box->transform()->setPosition(tile->transform()->position());
    TouchTarget::add(box, TTAction::Interaction, seg, this, false);
    const auto* mesh = tile->getComponent<engine::MeshFilter>();
    if (auto* collider = box->getComponent<engine::BoxCollider>(); collider && mesh && mesh->sharedMesh) {
      collider->setSize(mesh->sharedMesh->bounds().size());
    }
    rawColliderObjects[c] = box;
  }
  Utility::sortArrayElementsByLastDigit(rawTiles);
  Utility::sortArrayElementsByLastDigit(rawColliderObjects);
}

void FillGrid::init(ScriptableInitInfo& info) {
  // The board first: one refused takes no picture another puzzle would have drawn.
  const auto cells = static_cast<std::size_t>(width * height);
  // The tests run left to right, so a wrong array length stops here before generate makes a draw.
  if (rawTiles.size() != cells || rawColliderObjects.size() != cells ||
      !board.generate(info.randomRange, width, height)) {
    return;
  }
  // The last picture of the pool, taken out of both lists; no draw.
  if (info.textures && !info.textures->empty()) {
    selectedTexture = info.textures->back();
    info.textures->pop_back();
    if (info.texturesWithBorders && !info.texturesWithBorders->empty()) {
      info.texturesWithBorders->pop_back();
    }
  } else {
    engine::logError("FillGrid: the picture pool is empty; the tiles keep their picture");
  }
  for (std::size_t c = 0; c < cells; ++c) {
    // Lit cells are put at FLIP_LIT outright, so they do not turn there in the first frames.
    if (board.boardStates[c] == FillGridTileState::Lit && rawTiles[c]) {
      AnimatedTransform::setCurrent(*rawTiles[c], FLIP_LIT, AnimatedTransform::FLAG_ROTATION);
    }
  }
  if (blocker) blocker->setActive(false);
  if (!selectedTexture) return;
  for (const auto& tile : rawTiles) {
    if (!tile) continue;
    auto* renderer = tile->gameObject()->getComponent<engine::Renderer>();
    if (!renderer) continue;
    for (const auto& material : renderer->materials()) {
      if (material && material->name().find("puzzle") != std::string::npos) {
        setTexture(tile->gameObject(), selectedTexture, material);
        break;
      }
    }
  }
}

int FillGrid::touchedCell(const ScriptableUpdateInfo& info) const {
  if (info.hits.empty() || !info.hits.front().collider) return -1;
  const engine::GameObject* hit = info.hits.front().collider->gameObject();
  for (std::size_t c = 0; c < rawColliderObjects.size(); ++c) {
    if (rawColliderObjects[c].get() == hit) return static_cast<int>(c);
  }
  return -1;
}

void FillGrid::update(ScriptableUpdateInfo& info) {
  if (board.boardStates.empty()) return;  // never laid out
  switch (info.e) {
    case ScriptableEvent::TouchDown: {
      // A hit on no touch box is no tile: ignored.
      const int cell = touchedCell(info);
      if (cell >= 0 && board.touchDown(cell)) playOpenClose(info);
      return;
    }
    case ScriptableEvent::TouchMove: {
      const int cell = touchedCell(info);
      if (cell >= 0 && board.touchMove(cell)) playOpenClose(info);
      return;
    }
    case ScriptableEvent::TouchInterrupt:
    case ScriptableEvent::TouchUp: board.endStroke(); return;
    case ScriptableEvent::Update: break;
  }
  // A release only ends the stroke. The return to the start happens here, ahead of the loop, so
  // the tiles begin to turn back in this same frame.
  if (board.returnToStart()) playOpenClose(info);
  bool allAtRest = true;
  for (std::size_t c = 0; c < rawTiles.size(); ++c) {
    if (!rawTiles[c]) continue;
    AnimatedTransform& tile = *rawTiles[c];
    // Judged on the flip before this frame's step.
    const float before = tile.current;
    if (before != 0.0f && before != FLIP_LIT) allAtRest = false;
    if (board.boardStates[c] == FillGridTileState::Dark) {
      AnimatedTransform::play(tile, true, AnimatedTransform::FLAG_ROTATION);
    } else if (board.boardStates[c] == FillGridTileState::Lit) {
      if (before < FLIP_LIT) AnimatedTransform::play(tile, false, AnimatedTransform::FLAG_ROTATION);
      // A step can pass the half turn: one from 0.48 to 0.53 is set back to 0.5. Otherwise the
      // exact comparison with FLIP_LIT above would keep allAtRest false and the win would not be
      // recorded.
      if (tile.current >= FLIP_LIT) {
        AnimatedTransform::setCurrent(tile, FLIP_LIT, AnimatedTransform::FLAG_ROTATION);
      }
    }
  }
  // While a stroke is held or a flip is partway, finished keeps its value. A tile that reaches
  // FLIP_LIT in this frame counts as at rest from the next one.
  if (board.activeIndex == -1 && allAtRest) finished = !board.hasDark();
}

void FillGrid::DEBUG_Solve() {
  for (const auto& tile : rawTiles) {
    if (tile) AnimatedTransform::setCurrent(*tile, FLIP_LIT, AnimatedTransform::FLAG_ROTATION);
  }
  finished = true;
}
