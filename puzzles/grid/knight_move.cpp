/*
 * Plays a knight puzzle by rebuilding its pieces from hidden templates. Import binds the templates
 * and the cell anchors, init generates the board and spawns the first set, and a touch on a marker
 * sends the knight over two legs to that cell. On arrival knightMovePuzzleClicked spawns the set
 * anew and tells the board of the move. Between the touch and the arrival, activeHitTile and
 * tokenMovementEmpties hold the move in progress. A spawn replaces the objects in tiles, so
 * pointers to them must not be kept across it.
 */
#include "puzzles/grid/knight_move.h"

#include <charconv>
#include <string>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "room/room_shared.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(KnightMove)

using engine::Vector2Int;
using engine::Vector3;

namespace {

// An authored size: a decimal number, 0 for anything else (then refused as unsupported).
int parseKnightMoveSize(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text has to be used up to its end: "5a" gives 0, as do an empty text, a negative number and
  // one too large for int.
  return error == std::errc{} && end == text.data() + text.size() && value > 0 ? value : 0;
}

void play(const ScriptableUpdateInfo& info, const RoomAudioLib::Clip RoomAudioLib::*clip) {
  if (info.audioLib) CorvelAudio::play2D(info.audioLib->*clip, 0.0f);
}

bool nameHas(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

}  // namespace

void KnightMove::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = true;
  width = parseKnightMoveSize(info.properties, 0);
  height = parseKnightMoveSize(info.properties, 1);
  empties.assign(static_cast<std::size_t>(width * height), {});
  // Indexed by the tile type's number, so a template is found without a search; an entry stays
  // empty when no child has a matching name.
  rawTileGOs.assign(static_cast<std::size_t>(KnightTileType::EnumCount), {});
  if (KnightMoveBoard::supports(width, height)) {
    requiredDifficulyMin = requiredDifficulyMax = width;
  } else {
    KnightMoveBoard::logUnsupported(width, height);
  }
  if (transform()->childCount() == 0) return;
  engine::Transform* parts = transform()->getChild(0);
  std::size_t anchors = 0;
  const auto bind = [&](KnightTileType type, engine::GameObject* child) {
    rawTileGOs[static_cast<std::size_t>(type)] = child;
  };
  for (int i = 0; i < parts->childCount(); ++i) {
    engine::GameObject* child = parts->getChild(i)->gameObject();
    const std::string& name = child->name();
    if (nameHas(name, "goal")) {
      bind(KnightTileType::Goal, child);
    } else if (nameHas(name, "blockBlack")) {
      bind(KnightTileType::ObstacleBlack, child);
    } else if (nameHas(name, "blockWhite")) {
      bind(KnightTileType::ObstacleWhite, child);
    } else if (nameHas(name, "current")) {
      bind(KnightTileType::Current, child);
    } else if (nameHas(name, "clickable")) {
      bind(KnightTileType::Clickable, child);
      // The target is added to the template, so the markers copied from it bring one along.
      TouchTarget::add(child, TTAction::Interaction, seg, this, false);
    } else if (nameHas(name, "lamp")) {
      bind(KnightTileType::Passed, child);
    } else if (nameHas(name, "emp")) {
      if (anchors < empties.size()) empties[anchors++] = child;
    }
    // Templates and anchors are both hidden. The anchors serve for their positions, and the
    // templates are switched on just while a spawn copies them.
    child->setActive(false);
  }
  // Puts the anchors in cell order, since empties is indexed by the numbers that board.cellAt
  // returns.
  Utility::sortArrayElementsByLastDigit(empties);
}

void KnightMove::init(ScriptableInitInfo& info) {
  // Only the three square boards have goals: any other builds nothing and draws nothing.
  bool complete = KnightMoveBoard::supports(width, height) &&
                  empties.size() == static_cast<std::size_t>(width * height) &&
                  rawTileGOs.size() == static_cast<std::size_t>(KnightTileType::EnumCount);
  // createNewTile and the spawn use anchors and templates without testing them, so a single
  // missing one must stop the build here.
  for (const auto& part : empties) complete = complete && part;
  for (const auto& part : rawTileGOs) complete = complete && part;
  if (!complete) {
    engine::logError("KnightMove: an unsupported or incomplete board (" + std::to_string(width) + "x" +
                     std::to_string(height) + ") is not built");
    return;
  }
  board.generate(info.randomRange, width, height, difficulty);
  difficulty = board.difficulty;
  activeHitTile.reset();
  finished = false;
  clickableAnims.clear();
  spawnKnightMovePuzzle(board.goals()[0], board.start());
  // The knight stays hidden until update finds the puzzle in focus with no missing items. The
  // markers were spawned active, so clickablesShown starts true and an Update out of focus hides
  // them.
  knightPiece.gameObject->setActive(false);
  clickablesShown = true;
}

KnightMoveTile KnightMove::createNewTile(Vector2Int coordinates, KnightTileType type) {
  // The anchor gives the position alone; rotation and parent come from the puzzle itself.
  engine::GameObject* anchor = empties[static_cast<std::size_t>(board.cellAt(coordinates))];
  engine::GameObject* copy = engine::instantiate(rawTileGOs[static_cast<std::size_t>(type)].get(),
                                                 anchor->transform()->position(), transform()->rotation(), transform());
  return {copy, type, coordinates};
}

// Throws away the whole set and builds it again for the given goal and knight cell. It reads
// endTileIndex and the obstacles from the board but changes nothing there, so the caller decides
// whether the board moves before or after.
void KnightMove::spawnKnightMovePuzzle(int goal, int knight) {
  for (const KnightMoveTile& tile : tiles) {
    if (tile.gameObject) engine::destroy(tile.gameObject.get());
  }
  tiles.clear();
  clickableAnims.clear();
  // Copies take over the template's active state, so the templates are on during the copying and
  // off again at the end.
  for (const auto& part : rawTileGOs) part->setActive(true);

  tiles.push_back(createNewTile(board.coordinates(goal), KnightTileType::Goal));
  // Goals before the current one appear as passed: with endTileIndex at 2, those are goals 1 and
  // 0.
  for (int g = board.endTileIndex - 1; g >= 0; --g) {
    tiles.push_back(createNewTile(board.coordinates(board.goals()[static_cast<std::size_t>(g)]),
                                  KnightTileType::Passed));
  }
  // Kept twice: in knightPiece for update to move, and in tiles so that the next spawn destroys
  // it.
  knightPiece = createNewTile(board.coordinates(knight), KnightTileType::Current);
  tiles.push_back(knightPiece);
  for (std::size_t i = 1; i < board.currentSet[0].size(); ++i) {
    const int cell = board.currentSet[0][i];
    tiles.push_back(createNewTile(board.coordinates(cell), board.obstacleIsBlack(cell) ? KnightTileType::ObstacleBlack
                                                                                      : KnightTileType::ObstacleWhite));
  }
  for (int cell : board.markers(knight)) {
    tiles.push_back(createNewTile(board.coordinates(cell), KnightTileType::Clickable));
    // The copy's touch target answers to this puzzle, whichever copy of the scene made the template.
    if (auto* tt = tiles.back().gameObject->getComponent<TouchTarget>()) {
      tt->seg = seg;
      tt->piece = this;
    }
    // The entry can be empty when the marker has no AnimatedTransform; update skips such entries.
    clickableAnims.emplace_back(tiles.back().gameObject->getComponent<AnimatedTransform>());
  }
  for (const auto& part : rawTileGOs) part->setActive(false);
}

void KnightMove::setMarkersActive(bool active) {
  for (const KnightMoveTile& tile : tiles) {
    if (tile.type == KnightTileType::Clickable && tile.gameObject) tile.gameObject->setActive(active);
  }
}

// Returns true only when the move finishes the puzzle. Reaching a goal with others still to come
// gives false, just like a plain move.
bool KnightMove::knightMovePuzzleClicked(const KnightMoveTile& hit, ScriptableUpdateInfo& info) {
  const int cell = board.cellAt(hit.coordinates);
  const int goal = board.goals()[static_cast<std::size_t>(board.endTileIndex)];
  // Read before the spawn, which destroys the touched marker; the puff of particles below still
  // needs the place.
  const Vector3 hitPosition = hit.gameObject ? hit.gameObject->transform()->position() : Vector3{};
  // The first spawn shows the knight on its new cell with the old goal, whatever move answers. A
  // second one follows only when a goal was reached and the puzzle goes on, because endTileIndex
  // then has to be read again.
  spawnKnightMovePuzzle(goal, cell);
  if (!board.move(cell)) return false;
  engine::GameObject* poofTemplate = info.prefabs ? info.prefabs->particleSmallPoof.get() : nullptr;
  if (poofTemplate) {
    engine::GameObject* poof = engine::instantiate(poofTemplate, hitPosition, engine::Quaternion::identity);
    poof->transform()->setPosition(poof->transform()->position() + poof->transform()->up() * POOF_RISE);
    engine::destroy(poof, POOF_SECONDS);
  }
  play(info, &RoomAudioLib::knightCorrect);
  if (board.finished) return true;
  spawnKnightMovePuzzle(board.goals()[static_cast<std::size_t>(board.endTileIndex)], cell);
  return false;
}

void KnightMove::update(ScriptableUpdateInfo& info) {
  if (tiles.empty()) return;  // never built
  if (info.e == ScriptableEvent::TouchDown) {
    // A move in progress blocks further touches until the knight has arrived.
    if (activeHitTile || info.hits.empty() || !info.hits.front().collider) return;
    const engine::GameObject* hit = info.hits.front().collider->gameObject();
    const KnightMoveTile* touched = nullptr;
    for (const KnightMoveTile& tile : tiles) {
      if (tile.gameObject.get() == hit) touched = &tile;
    }
    if (!touched || touched->type != KnightTileType::Clickable) return;
    // Stored as a copy, because touched points into tiles, and the spawn at the end of the move
    // clears that vector.
    activeHitTile = *touched;
    // The knight walks two straight legs, first to the corner cell and then to the touched one.
    // board.knight is still the cell it leaves, since the board hears of the move on arrival.
    const Vector2Int corner = KnightMoveBoard::corner(board.coordinates(board.knight), touched->coordinates);
    tokenMovementEmpties = {empties[static_cast<std::size_t>(board.cellAt(corner))]->transform()->position(),
                            empties[static_cast<std::size_t>(board.cellAt(touched->coordinates))]->transform()->position()};
    play(info, &RoomAudioLib::puzzleSegmentRise);
    return;
  }
  if (info.e != ScriptableEvent::Update) return;

  engine::GameObject* knight = knightPiece.gameObject;
  if (inFocus) {
    // A respawned knight is active already, so this matters for the one that init hid.
    if (missingItems.empty() && knight && !knight->activeSelf()) knight->setActive(true);
    if (knight && knight->activeSelf() && !clickablesShown) {
      setMarkersActive(true);
      clickablesShown = true;
    }
  } else if (clickablesShown) {
    setMarkersActive(false);
    clickablesShown = false;
  }

  for (const auto& anim : clickableAnims) {
    if (!anim) continue;
    AnimatedTransform::play(*anim, false, AnimatedTransform::FLAG_ROTATION, 1.0f);
    // Returns the turn to 0 once it is complete, so the markers keep rotating.
    if (anim->current >= 1.0f) AnimatedTransform::setCurrent(*anim, 0.0f, AnimatedTransform::FLAG_ROTATION);
  }

  if (!activeHitTile || tokenMovementEmpties.empty() || !knight) return;
  const Vector3 target = tokenMovementEmpties.front();
  // The exact comparison relies on moveTowards ending on the target and not stepping past it.
  // Arrival is handled in the Update after the last step.
  if (knight->transform()->position() != target) {
    knight->transform()->setPosition(
        Vector3::moveTowards(knight->transform()->position(), target, KNIGHT_SPEED * engine::Time::deltaTime()));
    return;
  }
  // Two positions left means the corner was reached, and the erase below simply starts the second
  // leg. With one left the knight is on the touched cell and the move counts.
  if (tokenMovementEmpties.size() == 1) {
    const KnightMoveTile hit = *activeHitTile;
    // This call destroys the object that knight points to, so knight must not be used after it.
    const bool solved = knightMovePuzzleClicked(hit, info);
    activeHitTile.reset();
    if (solved) {
      finished = true;
      // The finishing move returns after the first spawn, which has just put out fresh markers;
      // they are hidden here.
      setMarkersActive(false);
    }
    play(info, &RoomAudioLib::puzzleSegmentRise);
  }
  tokenMovementEmpties.erase(tokenMovementEmpties.begin());
}

void KnightMove::DEBUG_Solve() {
  // The tests let this run on a board that was not built: the knight is then left alone, finished
  // is still set and there are no markers to hide.
  if (knightPiece.gameObject && !empties.empty() && !board.currentSet[0].empty()) {
    knightPiece.gameObject->transform()->setPosition(
        empties[static_cast<std::size_t>(board.start())]->transform()->position());
  }
  finished = true;
  setMarkersActive(false);
}
