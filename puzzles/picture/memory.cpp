/*
 * Runs a tile-matching puzzle in which touched tiles turn over and matched groups stay open and
 * light up. import collects tiles and symbols into two parallel lists; init shuffles the tiles'
 * positions and fills memoryTiles, without which update does nothing. A touch is only passed to
 * the MemoryBoard, whose flipped and matched flags drive the rest: on each Update event, frame
 * turns the tiles toward those flags, starts the match effects and sets finished once everything
 * is open and matched.
 */
#include "puzzles/picture/memory.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/render/renderer.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "framework/tween/corvel_tween.h"
#include "room/room_shared.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(Memory)

const engine::Color Memory::TILE_LIT(1.4f, 1.4f, 1.4f, 1.0f);
const engine::Color Memory::SYMBOL_DEFAULT = ScriptableOperations::colorFromHex("#8DABB4");
const engine::Color Memory::SYMBOL_LIT = ScriptableOperations::colorFromHex("#FFB03B");

namespace {

// An authored whole number, or 0 for anything else.
int memoryProperty(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a positive number that fits an int: "12" gives 12, while "4x", "-3" and
  // an empty text give 0.
  return error == std::errc{} && end == text.data() + text.size() && value > 0 ? value : 0;
}

void playMemoryClip(const ScriptableUpdateInfo& info, const RoomAudioLib::Clip RoomAudioLib::*clip) {
  if (info.audioLib) CorvelAudio::play2D(info.audioLib->*clip, 0.0f);
}

// Null when there is no object or it has no Renderer.
std::shared_ptr<engine::Material> memoryMaterialOf(engine::GameObject* go) {
  auto* renderer = go ? go->getComponent<engine::Renderer>() : nullptr;
  return renderer ? renderer->material() : nullptr;
}

}  // namespace

void Memory::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = true;
  requiredDifficulyMin = 5;
  requiredDifficulyMax = 6;
  tiles.clear();
  tileSymbols.clear();
  const std::string name = gameObject()->name();
  // The first two properties are multiplied into the tile count and a third sets the group size: 4
  // and 3 alone mean 12 tiles in pairs. A missing or bad number makes the product 0, which is
  // refused below.
  const int count = memoryProperty(info.properties, 0) * memoryProperty(info.properties, 1);
  tilesToMatch = info.properties.size() == 2 ? 2 : memoryProperty(info.properties, 2);
  std::vector<AnimatedTransform*> flips;
  std::vector<engine::GameObject*> symbols;
  for (int c = 0; c < transform()->childCount(); ++c) {
    engine::GameObject* child = transform()->getChild(c)->gameObject();
    if (child->name().find("tile") == std::string::npos) continue;
    flips.push_back(child->getComponent<AnimatedTransform>());
    // The tile's first child is taken as its symbol; a null entry, here or among the flips, fails
    // the check below.
    symbols.push_back(child->transform()->childCount() > 0 ? child->transform()->getChild(0)->gameObject() : nullptr);
  }
  const bool complete = std::none_of(flips.begin(), flips.end(), [](auto* f) { return !f; }) &&
                        std::none_of(symbols.begin(), symbols.end(), [](auto* s) { return !s; });
  // Groups are blocks of tile numbers: a count that is not the board's, or not whole blocks,
  // would leave tiles that can never be found.
  if (count == 0 || tilesToMatch == 0 || static_cast<int>(flips.size()) != count || count % tilesToMatch != 0 ||
      !complete) {
    engine::logError("Memory " + name + ": " + std::to_string(flips.size()) + " tiles, each with a flip and a symbol, " +
                     "for a board of " + std::to_string(count) + " in groups of " + std::to_string(tilesToMatch) +
                     "; the puzzle has no tiles");
    // The lists were cleared above, so init refuses this board too, and no touch target has been
    // added yet.
    return;
  }
  for (AnimatedTransform* flip : flips) TouchTarget::add(flip->gameObject(), TTAction::Interaction, seg, this, false);
  // init joins the two lists by index, so both go through the same sort.
  Utility::sortArrayElementsByLastDigit(flips);
  Utility::sortArrayElementsByLastDigit(symbols);
  tiles.assign(flips.begin(), flips.end());
  tileSymbols.assign(symbols.begin(), symbols.end());
}

void Memory::init(ScriptableInitInfo& info) {
  const int n = static_cast<int>(tiles.size());
  const bool complete = std::all_of(tiles.begin(), tiles.end(), [](const auto& t) { return bool(t); }) &&
                        std::all_of(tileSymbols.begin(), tileSymbols.end(), [](const auto& s) { return bool(s); });
  // memoryTiles is filled only past this check, and update relies on it being empty for a board
  // that was refused from the start.
  if (n == 0 || tileSymbols.size() != tiles.size() || tilesToMatch <= 0 || n % tilesToMatch != 0 || !complete) {
    engine::logError("Memory " + gameObject()->name() + ": " + std::to_string(n) + " tiles in groups of " +
                     std::to_string(tilesToMatch) + " cannot be played; the puzzle is left as it stands");
    return;
  }
  finished = false;
  board = MemoryBoard(n, tilesToMatch);
  // All positions are read before any tile moves; otherwise a later tile could be sent to a place
  // already overwritten. If layout[0] is 5, tile 0 goes where tile 5 stood.
  std::vector<engine::Vector3> places;
  for (const auto& tile : tiles) places.push_back(tile->transform()->position());
  const std::vector<int> layout = MemoryBoard::layout(info.randomRange, n);
  memoryTiles.assign(static_cast<std::size_t>(n), MemoryTile{});
  for (std::size_t i = 0; i < memoryTiles.size(); ++i) {
    MemoryTile& tile = memoryTiles[i];
    // The shuffle moves only positions. A tile keeps its number, which is how the board's flags
    // and groups refer to it.
    tile.index = static_cast<int>(i);
    tile.anim = tiles[i];
    tile.transform = tiles[i]->transform();
    tile.symbol = tileSymbols[i];
    tiles[i]->transform()->setPosition(places[static_cast<std::size_t>(layout[i])]);
  }
  for (const auto& symbol : tileSymbols) setColor(symbol.get(), SYMBOL_DEFAULT);

  piecesShown = missingItems.empty();
  for (const auto& item : missingItems) {
    const std::string id = item ? item->id.value() : std::string();
    // Only the id's last character counts: an id ending in 3 hides tiles[2]. An empty id or one
    // not ending in a digit is passed over without a warning.
    const char last = id.empty() ? '\0' : id.back();
    if (last < '0' || last > '9') continue;
    const int d = last - '0';
    // A tile number outside the board names no tile.
    if (d < 1 || d > n) {
      engine::logWarning("Memory " + gameObject()->name() + ": the missing item " + id + " names no tile");
      continue;
    }
    tiles[static_cast<std::size_t>(d - 1)]->gameObject()->setActive(false);
  }
}

// Only the first hit counts. A matched tile gives -1 like a miss, so touching it makes no sound
// and never reaches the board.
int Memory::touchedTile(const ScriptableUpdateInfo& info) const {
  if (info.hits.empty() || !info.hits.front().collider) return -1;
  const engine::Transform* hit = info.hits.front().collider->transform();
  for (const MemoryTile& tile : memoryTiles) {
    if (tile.transform.get() == hit && !board.matched[static_cast<std::size_t>(tile.index)]) return tile.index;
  }
  return -1;
}

void Memory::update(ScriptableUpdateInfo& info) {
  if (memoryTiles.empty()) return;  // init refused the board
  if (info.e == ScriptableEvent::Update) {
    frame(info);
    return;
  }
  if (info.e != ScriptableEvent::TouchDown) return;
  const int tile = touchedTile(info);
  if (tile < 0) return;
  playMemoryClip(info, &RoomAudioLib::memoryOpenClose);
  board.touch(tile);
}

void Memory::frame(ScriptableUpdateInfo& info) {
  // Hidden tiles come back once nothing is missing and the puzzle is in focus; piecesShown keeps
  // this from running again.
  if (inFocus && missingItems.empty() && !piecesShown) {
    for (const auto& tile : tiles) tile->gameObject()->setActive(true);
    piecesShown = true;
  }
  bool allOpen = true;
  for (MemoryTile& tile : memoryTiles) {
    const auto t = static_cast<std::size_t>(tile.index);
    AnimatedTransform& flip = *tile.anim;
    if (board.flipped[t] || board.matched[t]) {
      if (flip.current < FACE_UP) {
        allOpen = false;
        AnimatedTransform::play(flip, false, AnimatedTransform::FLAG_ROTATION);
      } else {
        // Sets the exact end value, because the match effects below compare `current` with FACE_UP
        // for equality.
        AnimatedTransform::setCurrent(flip, FACE_UP, AnimatedTransform::FLAG_ROTATION);
      }
    } else {
      // A single closed tile is enough to hold back the finish in this frame.
      allOpen = false;
      AnimatedTransform::play(flip, true, AnimatedTransform::FLAG_ROTATION);
    }
  }
  for (MemoryTile& tile : memoryTiles) {
    const auto t = static_cast<std::size_t>(tile.index);
    // A match lights up only when its whole group is fully face up. The first tile to pass lights
    // the others as well, and tweensPlayed then stops them from starting the effects again.
    if (!board.matched[t] || tile.tweensPlayed || tile.anim->current != FACE_UP) continue;
    const std::vector<int>& group = board.groupTiles[t];
    const bool groupOpen = std::all_of(group.begin(), group.end(), [&](int g) {
      return memoryTiles[static_cast<std::size_t>(g)].anim->current == FACE_UP;
    });
    if (!groupOpen) continue;
    for (int g : group) lightUp(info, memoryTiles[static_cast<std::size_t>(g)]);
    lightUp(info, tile);
  }
  const float dt = engine::Time::deltaTime();
  // Runs after lightUp, so a new tween gets its first step in the same frame; a tween is dropped
  // once eval returns true.
  for (MemoryTile& tile : memoryTiles) {
    if (tile.colorTween && CorvelTween::eval(*tile.colorTween, dt)) tile.colorTween.reset();
    if (tile.symbolColorTween && CorvelTween::eval(*tile.symbolColorTween, dt)) tile.symbolColorTween.reset();
  }
  // Does not wait for the colour tweens, which may still be running.
  if (allOpen && board.allMatched()) finished = true;
}

// Called once per tile, so a group plays the match clip as many times as it has tiles. Without a
// burst prefab the colours and the sound still go ahead.
void Memory::lightUp(ScriptableUpdateInfo& info, MemoryTile& tile) {
  tile.colorTween = CorvelTween::tweenCol(memoryMaterialOf(tile.anim->gameObject()), TILE_LIT, TILE_COLOR_TRANSITION_DURATION);
  tile.symbolColorTween =
      CorvelTween::tweenCol(memoryMaterialOf(tile.symbol.get()), SYMBOL_LIT, SYMBOL_COLOR_TRANSITION_DURATION);
  if (engine::GameObject* burst = info.prefabs ? info.prefabs->particleEffect1.get() : nullptr) {
    // The copy is a child of the tile, so the offset is in the tile's own space; it is destroyed
    // after BURST_SECONDS.
    engine::GameObject* copy = engine::instantiate(burst, tile.transform.get());
    copy->transform()->setLocalPosition(engine::Vector3(0.0f, 0.0f, -0.025f));
    engine::destroy(copy, BURST_SECONDS);
  }
  tile.tweensPlayed = true;
  playMemoryClip(info, &RoomAudioLib::memoryMatch);
}

// Turns the tiles and sets finished directly, leaving the board's flags as they were.
void Memory::DEBUG_Solve() {
  for (const auto& tile : tiles) {
    if (tile) AnimatedTransform::setCurrent(*tile, FACE_UP, AnimatedTransform::FLAG_ROTATION);
  }
  finished = true;
}
