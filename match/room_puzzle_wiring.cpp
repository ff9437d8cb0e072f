// Puzzle wiring: what the room does to a new segment copy and how a puzzle is initialised: its
// difficulty range, its picture from the room's pool, its random source (the build's seeded
// Srand while a room is built, the engine's global random otherwise), the hint boards linked to
// it, and the lookups of its items and hints. The order of the inits is part of the seeded order
// of a build, so both players' rooms come out alike.
#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "match/room.h"
#include "puzzles/puzzle_kinds.h"
#include "room/seeded_draws.h"

namespace {

// The picture goes on the first material of the object's mesh renderer that is not a master
// shader's; the others keep theirs.
void applyPicture(engine::GameObject* go, const std::shared_ptr<engine::Texture>& texture) {
  if (!go) return;
  auto* renderer = go->getComponent<engine::MeshRenderer>();
  if (!renderer) return;
  for (const std::shared_ptr<engine::Material>& material : renderer->materials()) {
    if (material && material->name().rfind("MasterShd", 0) != 0) {
      material->setTexture(engine::Material::MAIN_TEXTURE, texture);
      return;
    }
  }
}

}  // namespace

void Room::initSegShared(Segment* copy) {
  if (SegScriptable* scriptable = copy->scriptable.get()) {
    scriptable->missingItems.clear();
    TouchTarget::add(scriptable->gameObject(), TTAction::DEBUG_ScriptableSolve, copy, scriptable);
  }
  if (SegItem* putItem = copy->putItem.get()) putItem->gameObject()->setActive(false);
  for (const engine::Ref<SegAnimation>& anim : copy->anims) {
    if (anim && anim->anim && anim->anim->autoplay) autoplaySegAnims.push_back(anim);
  }
}

RandomRange Room::scriptableRandomRange() {
  if (gen) return randomRangeBinding();
  return [](int min, int max) { return engine::Random::range(min, max); };
}

void Room::initScriptable(SegScriptable* s, int difficulty, int minDifficulty, int maxDifficulty,
                          SegScriptable* copyOf) {
  ScriptableInitInfo info;
  info.randomRange = scriptableRandomRange();
  // An observer sees only the draws made through the binding: the source is shown only without one.
  if (gen && !drawObserver) info.randomRange = SeededDraws{std::move(info.randomRange), &gen->srand};
  info.minDifficulty = minDifficulty;
  info.maxDifficulty = maxDifficulty;
  info.copyOf = copyOf;
  initScriptable(s, difficulty, info);
}

void Room::initScriptable(SegScriptable* s, int difficulty, ScriptableInitInfo& info) {
  s->difficulty = difficulty;
  if (s->needsTexture) {
    if (svgTextures.empty()) resetSvgTextures();
    info.textures = &svgTextures;
    info.texturesWithBorders = &svgTexturesBorder;
  }
  s->init(info);
  s->initialized = true;
  if (!s->needsTexture || s->missingItems.empty()) return;

  // The missing items, their icons and the assembled item's icon show the puzzle's picture.
  auto showPicture = [&](const PID& id) {
    if (SnapshotItem* snapshot = getSnapshotItem(id)) {
      applyPicture(snapshot->itemGO.get(), s->selectedTexture);
    } else {
      engine::logError("initScriptable: no snapshot item for '" + id.value() + "' of " + s->gameObject()->name());
    }
  };
  for (const engine::Ref<Segment>& seg : segList) {
    SegItem* pickup = seg ? seg->pickupItem.get() : nullptr;
    if (!pickup) continue;
    const bool missing = std::any_of(s->missingItems.begin(), s->missingItems.end(),
                                     [&](const engine::Ref<SegItem>& item) { return item && item->id == pickup->id; });
    if (!missing) continue;
    applyPicture(pickup->gameObject(), s->selectedTexture);
    showPicture(pickup->id);
  }
  if (SegItem* first = s->missingItems.front().get()) showPicture(getItemHeapId(first->id));
}

PuzzleDifficultyRange Room::getPuzzleDiffRange(const PID& id) const {
  if (RoomShared* roomShared = shared.get(); roomShared && roomShared->puzzleStats) {
    for (const PuzzleDifficultyRange& range : roomShared->puzzleStats->puzzlesDifficultyRanges) {
      if (range.id == id.value()) return range;
    }
  }
  return PuzzleDifficultyRange{id.value(), 0, 0};
}

PuzzleDifficulties Room::getPuzzleDifficulties(const SegScriptable& s, int difficulty) const {
  const PuzzleDifficultyRange range = getPuzzleDiffRange(s.id);
  if (difficulty == -1) difficulty = roomParams.difficulty;
  const int min = std::max(range.min, s.requiredDifficulyMin);
  const int max = std::min(range.max, s.requiredDifficulyMax);
  if (difficulty < min) {
    difficulty = min;
  } else if (difficulty > max) {
    difficulty = max;
  }
  return PuzzleDifficulties{difficulty, min, max};
}

void Room::resetSvgTextures() {
  svgTextures.clear();
  svgTexturesBorder.clear();
  RoomShared* roomShared = shared.get();
  if (!roomShared) return;
  const ScriptableGraphics& graphics = roomShared->scriptableGraphics;
  const std::size_t count = std::min(graphics.svgTextures.size(), graphics.difficulties.size());
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable: pictures of equal grade keep their scene order on every device.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return graphics.difficulties[a].grade < graphics.difficulties[b].grade;
  });
  for (std::size_t i : order) {
    svgTextures.push_back(graphics.svgTextures[i]);
    svgTexturesBorder.push_back(graphics.difficulties[i].textureWithBorder);
  }
}

void Room::connectAndInitScriptableAndHint(SegScriptable* s, int difficulty, int min, int max,
                                           SegScriptable* hintOnScene, SegScriptable* itemZoomHint) {
  hintOnScene->hintFor = s;
  if (itemZoomHint) itemZoomHint->hintFor = s;
  s->hintedBy = hintOnScene;
  // The boards first: their seeded draws come before the puzzle's, which reads its secret from
  // `hintedBy`; the zoomed copy shows the secret of the board in the room.
  initScriptable(hintOnScene, difficulty, min, max, nullptr);
  if (itemZoomHint) initScriptable(itemZoomHint, difficulty, min, max, hintOnScene);
  initScriptable(s, difficulty, min, max, nullptr);
}

void Room::initScriptableWithHintItem(SegScriptable* s, int difficulty, int min, int max, SegItem* segItem) {
  SnapshotZoomItem* display = getSnapshotZoomItem(segItem->id);
  SegScriptable* board = segItem->hint.get();
  if (!display || !board) {
    engine::logError("initScriptableWithHintItem: " +
                     std::string(display ? "no hint board on the item '" : "no zoom display object for '") +
                     segItem->id.value() + "'; " + s->gameObject()->name() + " is initialised without it");
    if (board) {
      connectAndInitScriptableAndHint(s, difficulty, min, max, board, nullptr);
    } else {
      initScriptable(s, difficulty, min, max, nullptr);
    }
    return;
  }
  engine::Transform* source = display->transform();
  SnapshotZoomItem* item = engine::instantiate(display->gameObject(), source->position(), source->rotation())
                               ->getComponent<SnapshotZoomItem>();
  connectAndInitScriptableAndHint(s, difficulty, min, max, board, item->scriptable.get());
  auto zoom = std::make_shared<ItemZoom>();
  zoom->itemId = segItem->id;
  zoom->texture = renderTextureForItem(item->gameObject(), 1024, 1024, 0.0f, 0.15f);
  zoom->scriptable = item->scriptable;
  player.inventory.itemZooms.push_back(zoom);
  // Only the rendered image, with the initialised hint on it, stays in use.
  engine::destroyImmediate(item->gameObject());
}

std::vector<PID>& Room::getScriptablePutItemIds(const PID& id) {
  if (gen && gen->itemsIds) {
    for (ItemHeap& heap : gen->itemsIds->puzzle) {
      if (heap.id == id) return heap.partsIds;
    }
  }
  noPutItemIds_.clear();
  return noPutItemIds_;
}

std::vector<PID>& Room::getScriptablePutItemIds(const SegScriptable& s) { return getScriptablePutItemIds(s.id); }

std::vector<ScriptableHint> Room::getScriptableHintsFor(const PID& id) const {
  std::vector<ScriptableHint> hints;
  if (!gen || !gen->itemsIds) return hints;
  for (const auto* list : {&gen->itemsIds->puzzleHint, &gen->itemsIds->interactionHint}) {
    for (const ScriptableHint& hint : *list) {
      if (hint.scriptable && hint.scriptable->id == id) hints.push_back(hint);
    }
  }
  return hints;
}

std::vector<ScriptableHint> Room::getScriptableHintsFor(const SegScriptable& s) const {
  return getScriptableHintsFor(s.id);
}

const ItemHeap* Room::getDoorSegHeap() const {
  // The put item of the door, else the first found in the segments of its slots, depth-first.
  std::vector<std::string> unknown;  // put items no heap holds
  auto findPutItem = [&](auto&& self, const Segment* seg) -> const ItemHeap* {
    if (!seg) return nullptr;
    if (const SegItem* putItem = seg->putItem.get()) {
      const ItemHeap* heap = getItemHeap(putItem->id);
      if (!heap) unknown.push_back("'" + putItem->id.value() + "'");
      return heap;
    }
    for (const engine::Ref<SegSlot>& slot : seg->slots) {
      if (!slot) continue;
      if (const ItemHeap* heap = self(self, slot->assignedSeg.get())) return heap;
    }
    return nullptr;
  };
  const ItemHeap* heap = findPutItem(findPutItem, doorSeg.get());
  if (!heap) {
    std::string named;
    for (const std::string& id : unknown) named += (named.empty() ? " (put items of no heap: " : ", ") + id;
    engine::logError("getDoorSegHeap: the door leads to no put item of a known heap" + (named.empty() ? "" : named + ")"));
  }
  return heap;
}

void Room::validatePuzzleStatsIds() const {
  const RoomShared* roomShared = shared.get();
  if (!roomShared || !roomShared->puzzleStats) return;
  const std::vector<PID>& known = roomCollection.puzzlesIds.all;
  auto isKnown = [&](const std::string& id) {
    return std::any_of(known.begin(), known.end(), [&](const PID& k) { return k.value() == id; });
  };
  for (const PuzzleProbabilities& table : roomShared->puzzleStats->probabilities) {
    for (const PuzzleProbability& p : table.list) {
      if (!isKnown(p.id)) engine::log("PuzzleStats probabilities contains invalid puzzle id '" + p.id + "'!");
    }
  }
  for (const PuzzleTime& t : roomShared->puzzleStats->times) {
    if (!isKnown(t.id)) engine::log("PuzzleStats times contains invalid puzzle id '" + t.id + "'!");
  }
}
