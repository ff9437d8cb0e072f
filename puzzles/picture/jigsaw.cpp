/*
 * Sorts the board's children into pieces, places and holders, lays some pieces loose, and moves
 * them by touch until the picture is whole. `import` fills the three lists, `init` paints the
 * pieces and chooses the loose ones, and `update` hands touch events and the frame step to private
 * methods. Touches only start tweens or set the held piece; `frame` advances the tweens and does
 * the dragging. Whether a piece is placed is kept twice, in its `assigned` flag and in
 * `boardStates`, and the two must change together.
 */
#include "puzzles/picture/jigsaw.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/log.h"
#include "engine/time.h"
#include "framework/audio/corvel_audio.h"
#include "framework/touch/touch_target.h"
#include "framework/tween/corvel_tween.h"
#include "room/room_shared.h"
#include "room/utility.h"

ENGINE_DEFINE_COMPONENT(Jigsaw)

namespace {

// The whole text has to be a positive number: "4" gives 4, while "4x", "-4", an empty text or a
// missing entry gives 0.
int jigsawProperty(const std::vector<std::string>& properties, std::size_t index) {
  if (index >= properties.size()) return 0;
  const std::string& text = properties[index];
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value > 0 ? value : 0;
}

// The lambda takes `unsigned char` because `tolower` is undefined for negative values, which a
// plain `char` can hold.
std::string jigsawLowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void playRise(const ScriptableUpdateInfo& info) {
  if (info.audioLib) CorvelAudio::play2D(info.audioLib->puzzleSegmentRise, 0.0f);
}

}  // namespace

void Jigsaw::import(const ScriptableImportInfo& info) {
  canBeReset = false;
  sphereCast = true;
  needsTexture = true;
  requiredDifficulyMin = 1;
  requiredDifficulyMax = 3;
  tiles.clear();
  empties.clear();
  holders.clear();
  const std::string name = gameObject()->name();
  // With the lists already cleared, this return leaves no tiles, so `init` refuses the board and
  // `update` does nothing.
  if (transform()->childCount() == 0) {
    engine::logError("Jigsaw " + name + ": the board is missing");
    return;
  }
  engine::Transform* board = transform()->getChild(0);
  std::vector<engine::GameObject*> pieces;
  std::vector<engine::GameObject*> places;
  std::vector<engine::GameObject*> rests;
  for (int c = 0; c < board->childCount(); ++c) {
    engine::GameObject* child = board->getChild(c)->gameObject();
    const std::string part = jigsawLowered(child->name());
    // The order of the tests matters: a name holding both words counts as a piece. A child with
    // neither word becomes a place, so a stray object under the board makes the places outnumber
    // the pieces.
    if (part.find("tile") != std::string::npos) {
      // Each piece gets a touch target, since which ones will be loose is not known until `init`;
      // `pickUp` ignores those in place.
      TouchTarget::add(child, TTAction::Interaction, seg, this, true);
      pieces.push_back(child);
    } else if (part.find("holder") != std::string::npos) {
      rests.push_back(child);
    } else {
      places.push_back(child);
    }
  }
  // Pieces and places need the same ordering, because piece i is matched with place i by index
  // alone.
  Utility::sortArrayElementsByLastDigit(pieces);
  Utility::sortArrayElementsByLastDigit(places);
  Utility::sortArrayElementsByLastDigit(rests);
  for (engine::GameObject* piece : pieces) {
    JigsawTile& tile = tiles.emplace_back();
    tile.gameObject = piece;
  }
  empties.assign(places.begin(), places.end());
  holders.assign(rests.begin(), rests.end());
  // Properties "4" and "3" ask for 12 pieces and 12 places. An unreadable property makes the
  // product 0. A mismatch is only logged here; `init` compares the lists with each other.
  const int count = jigsawProperty(info.properties, 0) * jigsawProperty(info.properties, 1);
  if (count != static_cast<int>(tiles.size()) || count != static_cast<int>(empties.size())) {
    engine::logError("Jigsaw " + name + ": " + std::to_string(tiles.size()) + " pieces and " +
                     std::to_string(empties.size()) + " places for a board of " + std::to_string(count));
  }
}

int Jigsaw::missingPiecesCount(int difficulty, int maxDifficulty) {
  // A range topped at 0 or below would divide by zero.
  const int top = maxDifficulty > 0 ? maxDifficulty : 1;
  // The division is done in double so that `ceil` has a fraction to round: a top of 4 gives 2.5
  // and a step of 3. Difficulty 2 then frees 6 pieces, and difficulty 4 would free 12, cut to 10.
  // The step is at most 10, so the clamp's bounds stay in order.
  const int step = static_cast<int>(std::ceil(10.0 / static_cast<double>(top)));
  return std::clamp(difficulty * step, step, HOLDER_COUNT);
}

void Jigsaw::init(ScriptableInitInfo& info) {
  const std::string name = gameObject()->name();
  // The code below and the frame step use these references without testing them, so one null entry
  // is enough to refuse the board.
  const bool complete = std::all_of(tiles.begin(), tiles.end(), [](const JigsawTile& t) { return bool(t.gameObject); }) &&
                        std::all_of(empties.begin(), empties.end(), [](const auto& e) { return bool(e); }) &&
                        std::all_of(holders.begin(), holders.end(), [](const auto& h) { return bool(h); });
  // Refused before any draw: a picture taken here would be missing from the next puzzle's pool.
  if (tiles.empty() || empties.size() != tiles.size() || !complete) {
    engine::logError("Jigsaw " + name + ": " + std::to_string(tiles.size()) + " pieces for " +
                     std::to_string(empties.size()) + " places cannot be played; the puzzle is left as it stands");
    return;
  }
  finished = false;
  if (info.maxDifficulty <= 0) {
    engine::logWarning("Jigsaw " + name + ": the difficulty range tops at " + std::to_string(info.maxDifficulty) +
                       "; taken as 1");
  }
  // The picture is chosen before the shuffle seed is drawn; changing that order would change the
  // puzzle a given random source yields.
  selectTexture(info, difficulty, info.minDifficulty, info.maxDifficulty);
  // The board starts out complete, and `randomizeJigsawPuzzle` then takes the loose pieces out of
  // it.
  boardStates.assign(tiles.size(), true);
  for (JigsawTile& tile : tiles) {
    tile.assigned = true;
    tile.posTween.reset();
    tile.scaTween.reset();
    tile.rotTween.reset();
    tile.onlyZ = false;
    setTexture(tile.gameObject.get(), selectedTexture, nullptr);
  }
  int loose = missingPiecesCount(difficulty, info.maxDifficulty);
  // Each loose piece needs a holder of its own: with 9 pieces and 6 holders, a request for 10 is
  // cut to 6.
  const int room = static_cast<int>(std::min(tiles.size(), holders.size()));
  if (loose > room) {
    engine::logWarning("Jigsaw " + name + ": " + std::to_string(loose) + " loose pieces asked for, " +
                       std::to_string(tiles.size()) + " pieces and " + std::to_string(holders.size()) +
                       " holders; " + std::to_string(room) + " are loose");
    loose = room;
  }
  randomizeJigsawPuzzle(info, loose);
  // Starting as shown lets the first frame out of focus put the loose pieces away.
  piecesShown = true;
  activeTile = -1;
}

// The count must not exceed the number of tiles or holders, as both are indexed without a check;
// `init` caps it.
void Jigsaw::randomizeJigsawPuzzle(ScriptableInitInfo& info, int missingPiecesCount) {
  tileIndexes.assign(tiles.size(), 0);
  // Shuffling the list 0, 1, 2 and so on means no piece is chosen twice. If it then begins 4, 0
  // and two are wanted, piece 4 goes to holder 0 and piece 0 to holder 1.
  std::iota(tileIndexes.begin(), tileIndexes.end(), 0);
  shuffleArray(tileIndexes, info.randomRange(0, 1000));
  for (int i = 0; i < missingPiecesCount; ++i) {
    const auto t = static_cast<std::size_t>(tileIndexes[static_cast<std::size_t>(i)]);
    boardStates[t] = false;
    JigsawTile& tile = tiles[t];
    tile.assignedHolder = holders[static_cast<std::size_t>(i)];
    putOnHolder(tile);
    tile.assigned = false;
  }
}

// Places the piece at once, where `sendBack` flies it there. The piece must have been given a
// holder, and running tweens are not stopped.
void Jigsaw::putOnHolder(JigsawTile& tile) {
  engine::Transform* piece = tile.gameObject->transform();
  const engine::Transform* holder = tile.assignedHolder->transform();
  piece->setPosition(holder->position());
  piece->setRotation(holder->rotation());
  piece->setLocalScale(engine::Vector3::one * PIECE_SIDE_SCALE);
}

void Jigsaw::update(ScriptableUpdateInfo& info) {
  if (tiles.empty() || boardStates.size() != tiles.size()) return;  // init refused the board
  switch (info.e) {
    case ScriptableEvent::TouchDown: pickUp(info); return;
    case ScriptableEvent::TouchMove: return;  // the held piece follows the first touch every frame
    case ScriptableEvent::TouchUp: letGo(info); return;
    case ScriptableEvent::TouchInterrupt:
      // An interrupted touch never snaps: the piece flies back even when it is over its place.
      if (activeTile >= 0 && isLoose(activeTile)) sendBack(tiles[static_cast<std::size_t>(activeTile)]);
      activeTile = -1;
      return;
    case ScriptableEvent::Update: frame(info); return;
  }
}

void Jigsaw::pickUp(const ScriptableUpdateInfo& info) {
  if (info.hits.empty() || !info.hits.front().collider) return;
  const engine::Transform* hit = info.hits.front().collider->transform();
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    JigsawTile& tile = tiles[t];
    engine::Transform* piece = tile.gameObject->transform();
    // A placed piece is skipped, so it cannot be taken out again.
    if (tile.assigned || piece != hit) continue;
    activeTile = static_cast<int>(t);
    // New tweens replace any still running, so a piece caught on its way back to the holder turns
    // round from where it is.
    tile.rotTween = CorvelTween::tweenRot(piece, transform()->rotation(), 0.2f);
    tile.scaTween = CorvelTween::tweenScale(piece, engine::Vector3::one, 0.15f);
    tile.posTween = CorvelTween::tweenPos(piece, piece->position() + engine::Vector3::forward * LIFT, 0.2f);
    tile.onlyZ = true;
    playRise(info);
  }
}

void Jigsaw::letGo(const ScriptableUpdateInfo& info) {
  if (activeTile >= 0 && isLoose(activeTile)) {
    const auto i = static_cast<std::size_t>(activeTile);
    JigsawTile& tile = tiles[i];
    engine::Transform* piece = tile.gameObject->transform();
    const engine::Vector3 place = empties[i]->transform()->position();
    // The distance is measured in all three axes, lift included, and only to the piece's own
    // place; over another place it goes back.
    if (engine::Vector3::distance(piece->position(), place) < SNAPPING_DISTANCE) {
      // Tweens left running would pull the piece off its place again in the next frame.
      tile.posTween.reset();
      tile.scaTween.reset();
      tile.rotTween.reset();
      tile.onlyZ = false;
      piece->setLocalScale(engine::Vector3::one);
      piece->setRotation(transform()->rotation());
      piece->setPosition(place);
      tile.assigned = true;
      boardStates[i] = true;
    } else {
      sendBack(tile);
    }
    playRise(info);
  }
  activeTile = -1;
}

void Jigsaw::sendBack(JigsawTile& tile) {
  engine::Transform* piece = tile.gameObject->transform();
  const engine::Transform* holder = tile.assignedHolder->transform();
  // The flight back must drive x and y too, so the restriction set by `pickUp` is lifted.
  tile.onlyZ = false;
  tile.posTween = CorvelTween::tweenPos(piece, holder->position(), 0.25f);
  tile.rotTween = CorvelTween::tweenRot(piece, holder->rotation(), 0.15f);
  tile.scaTween = CorvelTween::tweenScale(piece, engine::Vector3::one * PIECE_SIDE_SCALE, 0.15f);
}

void Jigsaw::frame(const ScriptableUpdateInfo& info) {
  // While items are still missing, hidden pieces stay hidden even in focus.
  if (missingItems.empty() && inFocus && !piecesShown) {
    for (JigsawTile& tile : tiles) tile.gameObject->setActive(true);
    piecesShown = true;
  } else if (!inFocus && piecesShown) {
    // Out of sight the loose pieces wait on their holders; a move or turn still running goes on.
    for (JigsawTile& tile : tiles) {
      if (tile.assigned) continue;
      putOnHolder(tile);
      tile.gameObject->setActive(false);
    }
    piecesShown = false;
    // Forgetting the held piece stops the drag below from pulling it off its holder.
    activeTile = -1;
  }
  const float dt = engine::Time::deltaTime();
  for (JigsawTile& tile : tiles) {
    if (tile.posTween) {
      engine::Transform* piece = tile.gameObject->transform();
      const engine::Vector3 before = piece->position();
      const bool ended = CorvelTween::eval(*tile.posTween, dt);
      // The tween has just written all three axes, so x and y are put back. From (0.10, 0.20, 0) a
      // tween result of (0.05, 0.05, 0.01) becomes (0.10, 0.20, 0.01).
      if (tile.onlyZ) piece->setPosition(engine::Vector3(before.x, before.y, piece->position().z));
      if (ended) {
        tile.posTween.reset();
        tile.onlyZ = false;
      }
    }
    if (tile.rotTween && CorvelTween::eval(*tile.rotTween, dt)) tile.rotTween.reset();
    if (tile.scaTween && CorvelTween::eval(*tile.scaTween, dt)) tile.scaTween.reset();
  }
  // Dragging comes after the tweens so that the finger has the last word on the held piece's
  // position.
  if (activeTile >= 0 && info.input && info.camera) {
    engine::Transform* piece = tiles[static_cast<std::size_t>(activeTile)].gameObject->transform();
    dragAlongPlane(piece, piece->up(), *info.camera, info.input->pos);
  }
  const bool placed = std::all_of(boardStates.begin(), boardStates.end(), [](bool b) { return b; });
  // A scale tween still running does not hold back the solve.
  const bool resting = std::none_of(tiles.begin(), tiles.end(), [](const JigsawTile& t) { return t.posTween || t.rotTween; });
  if (placed && resting) finished = true;
}

void Jigsaw::DEBUG_Solve() {
  // Stopping at the shorter list keeps the index valid when pieces and places differ in number.
  for (std::size_t i = 0; i < tiles.size() && i < empties.size(); ++i) {
    engine::Transform* piece = tiles[i].gameObject->transform();
    piece->setPosition(empties[i]->transform()->position());
    piece->setRotation(transform()->rotation());
    piece->setLocalScale(engine::Vector3::one);
  }
  finished = true;
}
