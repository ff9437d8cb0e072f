#include "match/room_walker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backend/net/net_client.h"
#include "backend/serialization/serialized.h"
#include "engine/device.h"
#include "engine/host.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene/scene.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/event_system.h"
#include "framework/animation/animated_transform.h"
#include "framework/touch/touch_target.h"
#include "puzzles/picture/comb_lock.h"
#include "puzzles/picture/tile_rot.h"
#include "puzzles/picture/tile_rot_board.h"
#include "puzzles/picture/tile_swap.h"
#include "puzzles/picture/tile_turn.h"
#include "versus/match_start.h"

namespace {

constexpr int kFinger = 0;
constexpr int kSettleFrames = 3;

// Tile-swap: the board's swaps, first to last; a lifted tile is joined by its partner, a tile
// lifted by mistake is put down. Nothing is tapped while a tile moves or a pair waits to swap.
std::optional<PuzzleMove> tileSwapMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<TileSwap&>(scriptable);
  const std::vector<std::pair<int, int>> swaps = puzzle.board.solve();
  if (swaps.empty()) return std::nullopt;
  const int remaining = static_cast<int>(swaps.size()) * 2;
  if (SwapTileMotion::anyMoving(puzzle.tiles)) return PuzzleMove{nullptr, remaining};
  std::vector<int> lifted;
  for (const SwapTilePair& pair : puzzle.activePairs) {
    const int count = (pair[0] != SwapTileMotion::NO_TILE) + (pair[1] != SwapTileMotion::NO_TILE);
    if (count == 2) return PuzzleMove{nullptr, remaining};
    for (int tile : pair) {
      if (tile != SwapTileMotion::NO_TILE) lifted.push_back(tile);
    }
  }
  auto tileObject = [&](int tile) { return puzzle.tiles[static_cast<std::size_t>(tile)].gameObject; };
  const auto [a, b] = swaps.front();
  if (lifted.empty()) return PuzzleMove{tileObject(a), remaining};
  const int up = lifted.front();
  if (up == a) return PuzzleMove{tileObject(b), remaining - 1};
  if (up == b) return PuzzleMove{tileObject(a), remaining - 1};
  return PuzzleMove{tileObject(up), remaining};
}

// Tile-rotation: each tile tapped round to its authored quarter, lowest tile first, one tap at a
// time once every tile rests.
std::optional<PuzzleMove> tileRotMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<TileRot&>(scriptable);
  if (puzzle.tiles.empty() || puzzle.initialHotspots.size() != puzzle.tiles.size() ||
      puzzle.targetCurrents.size() != puzzle.tiles.size()) {
    return std::nullopt;
  }
  TileRotBoard board;
  board.initialHotspots = puzzle.initialHotspots;
  for (const auto& tile : puzzle.tiles) board.hotspots.push_back(tile->currentHotspot);
  const std::vector<int> taps = board.solve();
  int remaining = 0;
  for (int n : taps) remaining += n;
  if (remaining == 0) return std::nullopt;
  for (std::size_t i = 0; i < puzzle.tiles.size(); ++i) {
    if (!TileTurn::atRest(*puzzle.tiles[i], *puzzle.empties[i], puzzle.targetCurrents[i])) {
      return PuzzleMove{nullptr, remaining};
    }
  }
  for (std::size_t i = 0; i < taps.size(); ++i) {
    if (taps[i] > 0) return PuzzleMove{puzzle.tiles[i]->gameObject(), remaining};
  }
  return std::nullopt;
}

// Combination lock: the buttons its board says are off, lowest first, each dragged up or down by
// as many positions as it is off, once every button rests. A drag turns a button by the share of
// the screen the finger moves over the share its last drag's calibration measured; before its
// first drag that is guessed, and a turn that falls short or long is dragged again.
std::optional<PuzzleMove> combLockMove(SegScriptable& scriptable) {
  auto& lock = dynamic_cast<CombLock&>(scriptable);
  const std::vector<lock_rules::DialMove> moves = lock.solve();
  if (moves.empty() || lock.buttonSides <= 0) return std::nullopt;
  const int remaining = static_cast<int>(moves.size());
  if (lock.dragButton || lock.snapButton) return PuzzleMove{nullptr, remaining};
  const lock_rules::DialMove& move = moves.front();
  AnimatedTransform& button = *lock.buttons[static_cast<std::size_t>(move.dial)];
  constexpr float kGuessedRatio = 0.25f;
  const float measured = button.screenRelToCurrentRatio;
  const float ratio = measured > 0.0f && std::isfinite(measured) ? measured : kGuessedRatio;
  const float direction = button.dragRotDirection < 0 ? -1.0f : 1.0f;
  // The buttons turn round: the shorter way.
  const int sides = lock.buttonSides;
  int steps = ((move.position - button.currentHotspot) % sides + sides) % sides;
  if (steps > sides / 2) steps -= sides;
  const float turn = static_cast<float>(steps) / static_cast<float>(sides);
  return PuzzleMove{button.gameObject(), remaining, engine::Vector2(0.0f, turn * ratio * direction)};
}

std::string pointText(const engine::Vector2& p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f,%.0f)", p.x, p.y);
  return text;
}

const char* kindName(int kind) {
  static const char* const names[] = {"Pickup", "Put", "Poof", "Anim", "Puzzle", "PuzzleItems", "Exit"};
  return names[kind];
}

bool colliderEnabled(const TouchTarget& tt) {
  if (!tt.isActiveAndEnabled()) return false;
  const TTCollider* link = tt.ttCollider.get();
  const engine::Collider* col = link ? link->col.get() : nullptr;
  return col && col->isActiveAndEnabled();
}

// The slot holding the whole heap the id belongs to, not already flying anywhere.
const Item* heldWhole(const Room& room, const PID& id) {
  const PID heapId = room.getItemHeapId(id);
  const PID wanted = heapId == PID::None ? id : heapId;
  for (const std::shared_ptr<Item>& slot : room.player.inventory.items) {
    int free = 0;
    if (slot->id != wanted || Room::getItemPartsFreeIndex(*slot, free)) continue;
    if (slot->putAnim || slot->putAnim2) return nullptr;
    return slot.get();
  }
  return nullptr;
}

std::string pieceName(const SegPiece* piece) {
  if (!piece) return "-";
  std::string name = piece->pname.value;
  if (piece->seg) name += "@" + piece->seg->pname.value;
  return name;
}

}  // namespace

PuzzleAdapters::PuzzleAdapters() {
  adapters_["TileSwap"] = tileSwapMove;
  adapters_["TileRot"] = tileRotMove;
  adapters_["CombLock"] = combLockMove;
}

PuzzleAdapters& PuzzleAdapters::instance() {
  static PuzzleAdapters adapters;
  return adapters;
}

void PuzzleAdapters::add(const PID& puzzleId, PuzzleAdapter adapter) { adapters_[puzzleId.value()] = std::move(adapter); }

const PuzzleAdapter* PuzzleAdapters::find(const PID& puzzleId) const {
  const auto at = adapters_.find(puzzleId.value());
  return at == adapters_.end() ? nullptr : &at->second;
}

bool RoomWalker::run(int frameLimit) {
  while (step()) {
    if (frame_ >= frameLimit) {
      fail("frame limit of " + std::to_string(frameLimit) + " reached");
      break;
    }
    engine::Host::step(1);
    ++frame_;
    if (!room_) {
      fail("the room closed before the exit flight ended with all points");
      break;
    }
    if (finishedWithAllPoints()) {
      finishLine();
      done_ = true;
    }
  }
  return done_ && error_.empty();
}

bool RoomWalker::finishedWithAllPoints() const {
  const Room& room = *room_;
  if (!room.exitProcess || !room.exitProcess->exitAnimation) return false;
  return room.player.progress.points == room.player.progress.maxPoints && room.player.progress.maxPoints > 0;
}

bool RoomWalker::step() {
  if (done_ || !error_.empty()) return false;
  if (!room_) {
    fail("no room");
    return false;
  }
  const std::string now = progressSignature();
  if (now != lastSignature_) {
    lastSignature_ = now;
    lastProgressFrame_ = frame_;
  } else if (frame_ - lastProgressFrame_ > STALL_FRAMES) {
    std::string left;
    for (const engine::Ref<Segment>& seg : room_->segList) {
      SegScriptable* puzzle = seg ? seg->scriptable.get() : nullptr;
      if (puzzle && puzzle->isPuzzle && !puzzle->finished) left += " " + puzzle->id.value();
    }
    fail("stalled: nothing changed for " + std::to_string(STALL_FRAMES) + " frames" +
         (lastAction_.empty() ? std::string() : " after \"" + lastAction_ + "\"") +
         (left.empty() ? std::string() : "; puzzles left:" + left));
    return false;
  }
  if (gesture_) {
    Gesture& g = *gesture_;
    if (++g.frame < static_cast<int>(g.points.size())) {
      engine::ScriptedInput::move(kFinger, g.points[static_cast<std::size_t>(g.frame)]);
    } else {
      if (g.key) {
        engine::ScriptedInput::releaseKey(engine::KeyCode::Escape);
      } else {
        engine::ScriptedInput::release(kFinger);
      }
      gesture_.reset();
      settleFrames_ = kSettleFrames;
    }
    return true;
  }
  if (settleFrames_ > 0) {
    --settleFrames_;
    return true;
  }
  if (busy()) return true;
  finishLine();
  if (room_->itemHintZoom) {
    closeHint();
    return true;
  }
  // Once the exit is taken the flight plays out by itself.
  if (room_->exitProcess) return true;
  for (const Candidate& c : candidates()) {
    if (act(c) || !error_.empty()) break;
  }
  return error_.empty();
}

std::string RoomWalker::progressSignature() const {
  const Room& room = *room_;
  std::string s = std::to_string(room.player.progress.points) + " " + std::to_string(room.player.camState.stack.size());
  if (const SegCamArea* area = room.getZoomedCamArea()) s += " " + pieceName(area);
  for (const std::shared_ptr<Item>& slot : room.player.inventory.items) {
    s += " " + slot->id.value();
    for (const PID& part : slot->partsIds) s += part == PID::None ? "." : "+";
  }
  int finished = 0;
  for (const engine::Ref<Segment>& seg : room.segList) {
    if (!seg) continue;
    for (const engine::Ref<SegPiece>& piece : seg->pieces) finished += piece && piece->finished ? 1 : 0;
  }
  s += " " + std::to_string(finished) + " " + std::to_string(puzzleRemaining_);
  if (room.exitProcess) s += " exit " + std::to_string(room.player.camera ? room.player.camera->transform()->position().z : 0.0f);
  return s;
}

bool RoomWalker::busy() {
  const Room& room = *room_;
  if (room.isInputBlocked(Room::BLOCK_ALL, "walker") || room.isInputBlocked(Room::BLOCK_SCENE, "walker")) return true;
  if (room.touchInteraction || room.cameraMoveRunning()) return true;
  const CameraState& cam = room.player.camState;
  if (cam.dragStop || cam.zoomDragStop || cam.camDrag || cam.zoomCamDrag) return true;
  if (!room.playingSegAnims.empty() || room.segAnimDrag || !room.segAnimDragStopList.empty()) return true;
  if (!room.poofs.empty() || room.insertingItem || room.modalScriptable) return true;
  for (const std::shared_ptr<Item>& slot : room.player.inventory.items) {
    if (!slot->pickupAnims.empty() || slot->putAnim || slot->putAnim2) return true;
  }
  // The back button glides in and out with the zoom: touched only where it rests.
  if (const engine::Button* back = GameplayUI::SafeArea_Back_Button.get()) {
    const engine::Vector3 at = back->transform()->position();
    const engine::Vector2 now{at.x, at.y};
    const bool moved = now.x != lastBackPoint_.x || now.y != lastBackPoint_.y;
    lastBackPoint_ = now;
    if (moved) return true;
  }
  return false;
}

void RoomWalker::addCandidate(std::vector<Candidate>& out, TouchTarget* tt) const {
  const Room& room = *room_;
  if (!tt || !colliderEnabled(*tt)) return;
  SegPiece* piece = tt->piece.get();
  Candidate c;
  c.tt = tt;
  c.piece = piece;
  c.area = piece ? piece->inCamArea.get() : nullptr;
  c.label = pieceName(piece);
  switch (tt->action) {
    case TTAction::Pickup: {
      auto* item = dynamic_cast<SegItem*>(piece);
      if (!item || !room.isSegPieceEnabled(item)) return;
      // A hint stays where it is: its picture is looked at once.
      if (item->type == ItemType::PickupHint) {
        if (std::find(hintsSeen_.begin(), hintsSeen_.end(), item) != hintsSeen_.end()) return;
      } else if (!room.doesInventoryHasSpaceFor(item->id)) {
        return;
      }
      c.kind = Kind::Pickup;
      break;
    }
    case TTAction::Put: {
      auto* item = dynamic_cast<SegItem*>(piece);
      if (!item || !room.isSegPieceEnabled(item) || !heldWhole(room, item->id)) return;
      c.kind = Kind::Put;
      break;
    }
    case TTAction::Poof:
      if (!piece || !room.isSegPieceEnabled(piece)) return;
      c.kind = Kind::Poof;
      break;
    case TTAction::Interaction: {
      auto* anim = dynamic_cast<SegAnimation*>(piece);
      if (!anim || anim->finished || !room.isSegPieceEnabled(anim)) return;
      const auto tries = dragTries_.find(anim);
      if (tries != dragTries_.end() && tries->second >= DRAG_TRIES) return;
      c.kind = Kind::Anim;
      break;
    }
    default: return;
  }
  out.push_back(c);
}

std::vector<RoomWalker::Candidate> RoomWalker::candidates() const {
  const Room& room = *room_;
  std::vector<Candidate> found;
  for (const engine::Ref<Segment>& seg : room.segList) {
    if (!seg || !seg->gameObject()->activeInHierarchy()) continue;
    for (TouchTarget* tt : seg->gameObject()->getComponentsInChildren<TouchTarget>()) {
      if (tt->seg.get() == seg.get()) addCandidate(found, tt);
    }
    SegScriptable* puzzle = seg->scriptable.get();
    if (puzzle && puzzle->isPuzzle && puzzle->initialized && !puzzle->finished && room.isSegPieceEnabled(puzzle)) {
      Candidate c;
      c.piece = puzzle;
      c.area = puzzle->inCamArea.get();
      c.label = pieceName(puzzle) + " " + puzzle->id.value();
      bool allHeld = true;
      for (const engine::Ref<SegItem>& missing : puzzle->missingItems) allHeld = allHeld && missing && heldWhole(room, missing->id);
      if (puzzle->missingItems.empty()) {
        c.kind = Kind::Puzzle;
        found.push_back(c);
      } else if (allHeld) {
        c.kind = Kind::PuzzleItems;
        found.push_back(c);
      }
    }
  }
  // The current view first; otherwise segment order.
  const SegCamArea* here = room.getZoomedCamArea();
  std::stable_partition(found.begin(), found.end(), [here](const Candidate& c) { return c.area.get() == here; });
  // The door last: the room is left once nothing else is left to do.
  if (TouchTarget* exit = room.exitTT.get(); exit && colliderEnabled(*exit)) {
    Candidate c;
    c.kind = Kind::Exit;
    c.tt = exit;
    c.label = "door";
    found.push_back(c);
  }
  return found;
}

bool RoomWalker::act(const Candidate& c) {
  Room& room = *room_;
  if (room.getZoomedCamArea() != c.area.get()) return reach(c.area.get(), c.label);
  const std::string what = std::string(kindName(static_cast<int>(c.kind))) + " " + c.label;
  switch (c.kind) {
    case Kind::Puzzle: return actOnPuzzle(c);
    case Kind::PuzzleItems:
      // The items fly in once the camera rests on the puzzle: nothing to touch.
      return false;
    case Kind::Anim: {
      auto* anim = dynamic_cast<SegAnimation*>(c.piece.get());
      const std::optional<engine::Vector2> from = screenPoint(*c.tt->gameObject());
      if (!anim || !from) return false;
      AnimatedTransform* animated = Room::getAnimatedTransformFromSegPiece(anim);
      if (!animated || animated->dragType == DragType::Click || animated->dragType == DragType::None) {
        tap(*from, what);
        return true;
      }
      const std::optional<engine::Vector2> to = animEndPoint(*anim);
      if (!to) return false;
      ++dragTries_[anim];
      drag(*from, *to, what);
      return true;
    }
    default: {
      std::optional<engine::Vector2> at = c.tt ? screenPoint(*c.tt->gameObject()) : std::nullopt;
      if (!at) return false;
      if (c.kind == Kind::Exit) pointsAtExit_ = room.player.progress.points;
      if (auto* item = dynamic_cast<const SegItem*>(c.piece.get()); item && item->type == ItemType::PickupHint) {
        hintsSeen_.push_back(item);
      }
      tap(*at, what);
      return true;
    }
  }
}

bool RoomWalker::actOnPuzzle(const Candidate& c) {
  auto* puzzle = dynamic_cast<SegScriptable*>(c.piece.get());
  const PuzzleAdapter* adapter = PuzzleAdapters::instance().find(puzzle->id);
  if (!adapter) {
    fail("no adapter for the puzzle " + puzzle->id.value() + " (" + c.label + ")");
    return false;
  }
  const std::optional<PuzzleMove> move = (*adapter)(*puzzle);
  if (!move || !move->target) {
    // Solved on its board, or its pieces still move: it finishes (or can be played) by itself.
    if (++puzzleWaits_[puzzle] > STALL_FRAMES) {
      fail("the puzzle " + puzzle->id.value() + (move ? " did not come to rest" : " was solved but never finished"));
    }
    return true;
  }
  puzzleWaits_[puzzle] = 0;
  puzzleRemaining_ = move->remaining;
  const std::optional<engine::Vector2> at = screenPoint(*move->target);
  if (!at) return false;
  const int total = puzzleMoves_.emplace(puzzle, move->remaining).first->second;
  const std::string what = "Puzzle " + c.label + " " + move->target->name() + " move " +
                           std::to_string(total - move->remaining + 1) + "/" + std::to_string(total);
  if (move->dragRel.x == 0.0f && move->dragRel.y == 0.0f) {
    tap(*at, what);
  } else {
    const engine::Vector2 by(move->dragRel.x * static_cast<float>(engine::Device::screenWidth()),
                             move->dragRel.y * static_cast<float>(engine::Device::screenHeight()));
    drag(*at, *at + by, what);
  }
  return true;
}

bool RoomWalker::reach(SegCamArea* area, const std::string& label) {
  Room& room = *room_;
  SegCamArea* here = room.getZoomedCamArea();
  // The shown areas from the overview down to the wanted one.
  std::vector<SegCamArea*> chain;
  for (SegCamArea* at = area; at; at = at->inCamArea.get()) {
    if (std::find(chain.begin(), chain.end(), at) != chain.end()) break;
    chain.insert(chain.begin(), at);
  }
  const auto hereAt = std::find(chain.begin(), chain.end(), here);
  if (here && hereAt == chain.end()) return tapBack(label);
  SegCamArea* next = here ? (hereAt + 1 == chain.end() ? nullptr : *(hereAt + 1)) : (chain.empty() ? nullptr : chain.front());
  if (!next) return tapBack(label);
  // A linked area is shown through the area that links to it.
  SegCamArea* tapped = room.getCamAreaThatLinksTo(*next);
  if (!tapped) tapped = next;
  TouchTarget* tt = tapped->tt.get();
  if (!tt || !colliderEnabled(*tt) || !room.getCameraMoveAction(tapped, false).valid) {
    return here ? tapBack(label) : false;
  }
  const std::optional<engine::Vector2> at = screenPoint(*tt->gameObject());
  if (!at) return false;
  tap(*at, "Zoom " + pieceName(tapped) + " for " + label);
  return true;
}

namespace {

// The middle of a HUD element on the screen.
engine::Vector2 hudCentre(const engine::RectTransform& rect) {
  const std::array<engine::Vector3, 4> corners = rect.worldCorners();
  return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

}  // namespace

void RoomWalker::closeHint() {
  const engine::Button* close = GameplayUI::SafeArea_ZoomItem_Close.get();
  const auto* rect = close ? dynamic_cast<const engine::RectTransform*>(close->transform()) : nullptr;
  if (rect && close->isActiveAndEnabled() && engine::EventSystem::current()) {
    tap(hudCentre(*rect), "Close the hint");
    return;
  }
  pressBackKey("to close the hint");
}

bool RoomWalker::tapBack(const std::string& label) {
  if (!room_->isCamZoomed()) return false;
  const engine::Button* back = GameplayUI::SafeArea_Back_Button.get();
  const auto* rect = back ? dynamic_cast<const engine::RectTransform*>(back->transform()) : nullptr;
  if (rect && engine::EventSystem::current()) {
    tap(hudCentre(*rect), "Back for " + label);
    return true;
  }
  // Without the UI's event system no finger reaches the HUD: the device's back key does what the
  // back button does.
  pressBackKey("for " + label);
  return true;
}

void RoomWalker::pressBackKey(const std::string& what) {
  engine::ScriptedInput::pressKey(engine::KeyCode::Escape);
  gesture_ = Gesture{{}, 0};
  gesture_->key = true;
  pendingLine_ = "frame " + std::to_string(frame_) + " key Back " + what;
  lastAction_ = "Back key " + what;
}

void RoomWalker::tap(const engine::Vector2& point, const std::string& what) {
  engine::ScriptedInput::press(kFinger, point);
  gesture_ = Gesture{{point}, 0};
  pendingLine_ = "frame " + std::to_string(frame_) + " tap " + pointText(point) + " " + what;
  lastAction_ = what;
}

void RoomWalker::drag(const engine::Vector2& from, const engine::Vector2& to, const std::string& what) {
  Gesture g;
  for (int i = 0; i <= DRAG_FRAMES; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(DRAG_FRAMES);
    g.points.push_back(from + (to - from) * t);
  }
  engine::ScriptedInput::press(kFinger, from);
  gesture_ = g;
  pendingLine_ = "frame " + std::to_string(frame_) + " drag " + pointText(from) + "->" + pointText(to) + " " + what;
  lastAction_ = what;
}

std::optional<engine::Vector2> RoomWalker::screenPoint(const engine::GameObject& object) const {
  const engine::Camera* camera = room_->player.camera.get();
  if (!camera) return std::nullopt;
  engine::Vector3 centre = object.transform()->position();
  engine::Vector3 extents;
  const TouchTarget* tt = object.getComponent<TouchTarget>();
  const engine::Collider* col = tt && tt->ttCollider ? tt->ttCollider->col.get() : object.getComponent<engine::Collider>();
  if (col) {
    centre = col->bounds().center;
    extents = col->bounds().extents;
  }
  // The collider's centre, else (where the HUD covers it) points nearer its edges.
  static constexpr float kOffsets[][2] = {{0, 0}, {-0.5f, 0}, {0.5f, 0}, {0, -0.5f}, {0, 0.5f},
                                          {-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  for (const auto& offset : kOffsets) {
    const engine::Vector3 at = centre + engine::Vector3(offset[0] * extents.x, offset[1] * extents.y, 0.0f);
    const engine::Vector3 screen = camera->worldToScreenPoint(at);
    // Only what the screen shows can be touched.
    if (!(screen.z > 0.0f) || !(screen.x >= 0.0f) || !(screen.y >= 0.0f) ||
        screen.x >= static_cast<float>(engine::Device::screenWidth()) ||
        screen.y >= static_cast<float>(engine::Device::screenHeight())) {
      continue;
    }
    const engine::Vector2 point(screen.x, screen.y);
    if (!overUI(point)) return point;
  }
  return std::nullopt;
}

bool RoomWalker::overUI(const engine::Vector2& point) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  engine::PointerEventData data;
  data.position = point;
  std::vector<engine::RaycastResult> results;
  events->raycastAll(data, results);
  return !results.empty();
}

std::optional<engine::Vector2> RoomWalker::animEndPoint(SegAnimation& anim) const {
  AnimatedTransform* animated = Room::getAnimatedTransformFromSegPiece(&anim);
  engine::Transform* moving = animated ? animated->transform() : nullptr;
  const engine::Camera* camera = room_->player.camera.get();
  if (!moving || !animated->timeline || !camera) return std::nullopt;
  // A stand-in beside the moving part, posed as the part stands at the animation's end: the
  // touched point moves as far.
  engine::GameObject* standIn = engine::GameObject::create("walker-probe", moving->parent());
  standIn->transform()->setLocalPosition(moving->localPosition());
  standIn->transform()->setLocalRotation(moving->localRotation());
  const float end = static_cast<float>(animated->duration > 0 ? animated->duration : 1000) / 1000.0f;
  AnimatedTransform::animateTransform(*standIn->transform(), end, *animated->timeline, AnimatedTransform::FLAG_ALL);
  const engine::Vector3 shift = standIn->transform()->position() - moving->position();
  engine::destroyImmediate(standIn);
  engine::Vector3 centre = anim.transform()->position();
  const TouchTarget* tt = anim.gameObject()->getComponent<TouchTarget>();
  if (tt && tt->ttCollider && tt->ttCollider->col) centre = tt->ttCollider->col->bounds().center;
  const engine::Vector3 screen = camera->worldToScreenPoint(centre + shift);
  if (!(screen.z > 0.0f)) return std::nullopt;
  return engine::Vector2(screen.x, screen.y);
}

std::string RoomWalker::effect() const {
  const Room& room = *room_;
  return "zoom " + std::to_string(room.player.camState.stack.size()) + " points " +
         std::to_string(room.player.progress.points) + "/" + std::to_string(room.player.progress.maxPoints);
}

void RoomWalker::finishLine() {
  if (pendingLine_.empty()) return;
  std::string line = pendingLine_ + " => " + (room_ ? effect() : std::string("room closed"));
  pendingLine_.clear();
  if (onLine) onLine(line);
  lines_.push_back(std::move(line));
}

void RoomWalker::fail(const std::string& why) {
  finishLine();
  if (error_.empty()) error_ = "frame " + std::to_string(frame_) + ": " + why;
}

namespace {

Room* walkedRoomOfActiveScene() {
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

// The difficulty a tree of the game's data is authored for: the name of its folder.
int difficultyOfTree(const std::filesystem::path& tree) {
  const std::string folder = tree.parent_path().filename().string();
  char* end = nullptr;
  const long value = std::strtol(folder.c_str(), &end, 10);
  return !folder.empty() && end && *end == '\0' && value > 0 && value < 100 ? static_cast<int>(value) : 1;
}

}  // namespace

WalkRoomResult walkRoom(const WalkRoomCase& c, const std::function<void(const std::string&)>& onLine) {
  WalkRoomResult result;
  std::optional<RoomTree> tree;
  try {
    tree = Serialized<RoomTree>::readFile(c.tree);
  } catch (const SerializationError& broken) {
    result.error = "cannot read the room tree " + c.tree.string() + ": " + broken.what();
    return result;
  }
  if (!tree) {
    result.error = "no room tree in " + c.tree.string();
    return result;
  }
  engine::Host::setFixedStep(engine::Host::kDefaultFixedStep);
  // The room's timers compare float times: a walk starts on a fresh clock, as in its own process,
  // so the same seed walks the same frames however many walks ran before.
  engine::Time::restart();
  engine::Random::initState(static_cast<std::uint32_t>(c.seed));
  engine::ScriptedInput::reset();
  MatchStart::isMultiplayer = false;
  Room::roomParams = RoomParams();
  Room::roomParams.roomTree = std::move(tree);
  Room::roomParams.seed = c.seed;
  Room::roomParams.difficulty = c.difficulty > 0 ? c.difficulty : difficultyOfTree(c.tree);
  Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
  if (!engine::SceneManager::loadScene(c.scene)) {
    result.error = "cannot load the scene " + c.scene;
    return result;
  }
  Room* room = walkedRoomOfActiveScene();
  if (!room) {
    result.error = "the scene " + c.scene + " has no room controller";
    return result;
  }
  RoomWalker walker(*room);
  walker.onLine = onLine;
  result.ok = walker.run(c.frameLimit);
  // A walk cut short may leave a finger or the back key down.
  engine::ScriptedInput::reset();
  result.error = walker.error();
  result.lines = walker.lines();
  result.pointsAtExit = walker.pointsAtExit();
  if (Room* walked = walkedRoomOfActiveScene()) result.maxPoints = walked->player.progress.maxPoints;
  return result;
}
