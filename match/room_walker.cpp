// The room walker (room_walker.h): its frame-by-frame steps, the targets it picks and how it
// reaches and touches them, the tutorial's step-by-step targets, the proof of a walk, and the
// walk's set-up as the walk-room command runs it.
#include "match/room_walker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "backend/net/net_client.h"
#include "backend/serialization/serialized.h"
#include "backend/services/services.h"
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
#include "ui/screens/tutorial_ui.h"
#include "versus/match_end.h"
#include "versus/match_start.h"

namespace {

constexpr int kFinger = 0;
constexpr int kSettleFrames = 3;
// Steps a puzzle's missing items may take to fly in once the camera rests on it.
constexpr int kPuzzleItemWaits = 120;

std::string pointText(const engine::Vector2& p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f,%.0f)", p.x, p.y);
  return text;
}

void appendNumber(std::string& s, long long value) {
  std::array<char, 24> digits;
  const std::to_chars_result end = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  s.append(digits.data(), end.ptr);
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

// A touch target as a step's line names it: its action and its piece.
std::string reachText(const TouchTarget& tt) {
  const std::string piece = pieceName(tt.piece.get());
  switch (tt.action) {
    case TTAction::Pickup: return "Pickup " + piece;
    case TTAction::Put: return "Put " + piece;
    case TTAction::Poof: return "Poof " + piece;
    case TTAction::Zoom: return "Zoom " + piece;
    case TTAction::Interaction: return "Anim " + piece;
    case TTAction::Exit: return "Exit door";
    case TTAction::DoorLock: return "DoorLock door";
    default: return "target " + std::to_string(static_cast<int>(tt.action)) + " " + piece;
  }
}

// A hint item, carried or standing on furniture, is looked at and stays where it is.
bool isHint(const SegItem& item) { return item.type == ItemType::PickupHint || item.type == ItemType::StaticHint; }

bool hopping(const Room& room, const SegItem& place) {
  return std::any_of(place.hopAnims.begin(), place.hopAnims.end(), [&](const engine::Ref<SegAnimation>& anim) {
    return std::find(room.hopAnims.begin(), room.hopAnims.end(), anim) != room.hopAnims.end();
  });
}

// Whether a click's scan would let the target act, as the room tests a target (its tutorial's
// gate aside, which the walker never asks: asking moves the tutorial on).
bool mayAct(const Room& room, const TouchTarget& tt) {
  if (!colliderEnabled(tt)) return false;
  const TTAction action = tt.action;
  const bool pieceAction = action != TTAction::Exit && action != TTAction::ExtinguishFire &&
                           action != TTAction::PowerupAim && action != TTAction::RemoveInk &&
                           action != TTAction::DoorLock && action != TTAction::CamBlock;
  const SegPiece* piece = tt.piece.get();
  if (pieceAction && piece && !room.isSegPieceEnabled(piece)) return false;
  if (pieceAction && tt.seg) {
    if (room.modalScriptable) return piece == room.modalScriptable->scriptable.get();
    if (action != TTAction::Zoom && (piece ? piece->inCamArea.get() : nullptr) != room.getZoomedCamArea()) return false;
  }
  const auto* item = dynamic_cast<const SegItem*>(piece);
  if (action == TTAction::Pickup && item && !isHint(*item)) {
    return room.doesInventoryHasSpaceFor(item->id);
  }
  if (action == TTAction::Put && item) {
    if (hopping(room, *item)) return false;
    return room.getInventoryItemWithId(item->id) || !item->hopAnims.empty();
  }
  return true;
}

engine::Vector3 colliderCentre(const engine::GameObject& object) {
  const TouchTarget* tt = object.getComponent<TouchTarget>();
  const engine::Collider* col = tt && tt->ttCollider ? tt->ttCollider->col.get() : object.getComponent<engine::Collider>();
  return col ? col->bounds().center : object.transform()->position();
}

// A screen point (z: the depth) in front of the camera and inside the screen.
bool onScreen(const engine::Vector3& screen) {
  return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f &&
         screen.x < static_cast<float>(engine::Device::screenWidth()) &&
         screen.y < static_cast<float>(engine::Device::screenHeight());
}

// The middle of a HUD element on the screen.
engine::Vector2 hudCentre(const engine::RectTransform& rect) {
  const std::array<engine::Vector3, 4> corners = rect.worldCorners();
  return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

TouchTarget* targetOf(const engine::Component* c, TTAction action) {
  if (!c) return nullptr;
  for (TouchTarget* tt : c->gameObject()->getComponents<TouchTarget>()) {
    if (tt->action == action) return tt;
  }
  return nullptr;
}

}  // namespace

std::string WalkProof::text() const {
  return "out through the door at frame " + std::to_string(frame) + ": " + std::to_string(pointsBeforeExit) + " of " +
         std::to_string(maxPoints) + " points earned before the exit, " + std::to_string(puzzlesFinished) + " of " +
         std::to_string(puzzles) + " puzzles finished";
}

RoomWalker::RoomWalker(Room& room) : room_(&room), tutorial_(Room::roomParams.tutorial) {
  room.clickObserver = [this](const TouchTarget& tt) {
    if (intent_ && reached_.empty()) reached_ = reachText(tt);
  };
}

RoomWalker::~RoomWalker() {
  if (room_) room_->clickObserver = nullptr;
}

bool RoomWalker::run(int frameLimit) {
  while (step()) {
    if (frame_ >= frameLimit) {
      fail("frame limit of " + std::to_string(frameLimit) + " reached; the target last tried: " +
           (lastTried_.empty() ? std::string("none") : lastTried_));
      break;
    }
    engine::Host::step(1);
    if (!advance()) break;
  }
  return done_ && error_.empty();
}

bool RoomWalker::advance() {
  ++frame_;
  if (!room_) {
    // The match's end scene took over once the room had ended.
    if (versus_ && (exited_ || endedByServer_)) {
      done_ = true;
      return false;
    }
    fail("the room closed before the player was out through the door");
    return false;
  }
  if (std::exchange(pressedThisFrame_, false)) noteTouchDown();
  // The door's click changed the points in this frame's input step, before anything else did.
  if (!endedBefore_ && room_->exitProcess) noteExit(pointsBefore_);
  // The exit step adds the last points once the flight has ended, however many were earned.
  if (exited_ && error_.empty() && !done_ && room_->player.progress.points == room_->player.progress.maxPoints) {
    finishWalk();
  }
  return !done_ && error_.empty();
}

void RoomWalker::noteExit(int pointsBefore) {
  if (!room_->exitProcess->exitAnimation) {
    if (!versus_) {
      fail("the match ended without the door (a forfeit or a lost connection)");
      return;
    }
    finishLine();
    endedByServer_ = true;
    done_ = true;
    event("the match ended by the server's word: winner " + room_->exitProcess->winnerId +
          (MatchEnd::matchEndParams.loserForfeited ? " (a forfeit)" : ""));
    return;
  }
  if (versus_) {
    std::string passed;
    for (const std::string& label : unreached_) passed += (passed.empty() ? "" : ", ") + label;
    event("out through the door with " + std::to_string(pointsBefore) + " of " +
          std::to_string(room_->player.progress.maxPoints) + " points" +
          (passed.empty() ? std::string() : " (not reached: " + passed + ")"));
  }
  exited_ = true;
  proof_.pointsBeforeExit = pointsBefore;
  proof_.maxPoints = room_->player.progress.maxPoints;
}

void RoomWalker::finishWalk() {
  finishLine();
  const Room& room = *room_;
  proof_.frame = frame_;
  std::string unfinished;
  for (const engine::Ref<Segment>& seg : room.segList) {
    const SegScriptable* puzzle = seg ? seg->scriptable.get() : nullptr;
    if (!puzzle || !puzzle->isPuzzle || !puzzle->initialized) continue;
    ++proof_.puzzles;
    if (puzzle->finished) {
      ++proof_.puzzlesFinished;
    } else {
      unfinished += " " + puzzle->id.value();
    }
  }
  done_ = true;
  // Against an opponent the points are what its powerups left (a pickpocket's returns picked up
  // again, a bonus time cut short): the door proves the walk.
  if (versus_) return;
  const int wanted = proof_.maxPoints - Room::EXIT_PROGRESS_POINTS;
  const std::string earned = "out through the door with " + std::to_string(proof_.pointsBeforeExit) + " of " +
                             std::to_string(proof_.maxPoints) + " points earned before the exit";
  std::string passed;
  for (const std::string& label : unreached_) passed += (passed.empty() ? "" : ", ") + label;
  if (proof_.pointsBeforeExit < wanted) {
    fail(earned + ": " + std::to_string(wanted - proof_.pointsBeforeExit) + " points missed" +
         (passed.empty() ? std::string() : " (not reached: " + passed + ")"));
  } else if (proof_.pointsBeforeExit > wanted) {
    fail(earned + ": the tree's maxPoints undercounts what the room gives (" +
         std::to_string(proof_.pointsBeforeExit + Room::EXIT_PROGRESS_POINTS) + ")");
  } else if (!unfinished.empty()) {
    fail(earned + ", but puzzles left unfinished:" + unfinished);
  }
}

bool RoomWalker::step() {
  if (done_ || !error_.empty()) return false;
  if (!room_) {
    fail("no room");
    return false;
  }
  Room& room = *room_;
  pointsBefore_ = room.player.progress.points;
  endedBefore_ = static_cast<bool>(room.exitProcess);
  if (versus_) noteVersusEvents();
  if (!error_.empty()) return false;
  writeProgressSignature(signature_);
  if (signature_ != lastSignature_ || (versus_ && matchWaits())) {
    lastSignature_.swap(signature_);
    lastProgressFrame_ = frame_;
  } else if (frame_ - lastProgressFrame_ > STALL_FRAMES) {
    std::string left;
    for (const engine::Ref<Segment>& seg : room.segList) {
      SegScriptable* puzzle = seg ? seg->scriptable.get() : nullptr;
      if (puzzle && puzzle->isPuzzle && puzzle->initialized && !puzzle->finished) left += " " + puzzle->id.value();
    }
    fail("stalled for " + std::to_string(STALL_FRAMES) + " frames: " +
         (lastWhyNot_.empty() ? std::string("its touches changed nothing") : lastWhyNot_) + "; the target last tried: " +
         (lastTried_.empty() ? std::string("none") : lastTried_) + (left.empty() ? std::string() : "; puzzles left:" + left) +
         (versus_ ? "; " + roomState() : std::string()));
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
  if (versus_ && versusStep()) return error_.empty();
  if (busy()) return true;
  finishLine();
  // Once the door is taken the flight plays out by itself.
  if (room.exitProcess) return true;
  if (versus_ && throwPowerup()) return true;
  if (room.itemHintZoom) {
    closeHint();
    return true;
  }
  if (tutorial_ && room.tutorialState < TutorialStep::FindAll) {
    bool stop = false;
    const std::vector<Candidate> steps = tutorialCandidates(stop);
    if (stop || !error_.empty()) return false;
    for (const Candidate& c : steps) {
      if (act(c) || !error_.empty()) break;
    }
    return error_.empty();
  }
  std::vector<std::string> passed;
  for (const Candidate& c : candidates()) {
    if (c.kind == Kind::Exit) unreached_ = passed;
    if (act(c) || !error_.empty()) break;
    if (c.kind != Kind::Exit) passed.push_back(c.label);
  }
  return error_.empty();
}

// Written into a reused buffer every frame: after the first frames it allocates nothing, and the
// camera's position is formatted only when it has moved.
void RoomWalker::writeProgressSignature(std::string& s) {
  const Room& room = *room_;
  s.clear();
  appendNumber(s, room.player.progress.points);
  s += ' ';
  appendNumber(s, static_cast<long long>(room.player.camState.stack.size()));
  if (const SegCamArea* area = room.getZoomedCamArea()) {
    s += ' ';
    s += area->pname.value;
    if (area->seg) {
      s += '@';
      s += area->seg->pname.value;
    }
  }
  if (const engine::Camera* camera = room.player.camera.get()) {
    const float x = camera->transform()->position().x;
    // Compared bit for bit: -0 and 0 are written differently.
    if (!cameraXText_[0] || std::bit_cast<std::uint32_t>(x) != std::bit_cast<std::uint32_t>(cameraX_)) {
      cameraX_ = x;
      std::snprintf(cameraXText_.data(), cameraXText_.size(), " %.2f", x);
    }
    s += cameraXText_.data();
  }
  for (const std::shared_ptr<Item>& slot : room.player.inventory.items) {
    s += ' ';
    s += slot->id.value();
    for (const PID& part : slot->partsIds) s += part == PID::None ? '.' : '+';
  }
  int finished = 0;
  for (const engine::Ref<Segment>& seg : room.segList) {
    if (!seg) continue;
    for (const engine::Ref<SegPiece>& piece : seg->pieces) finished += piece && piece->finished ? 1 : 0;
  }
  s += ' ';
  appendNumber(s, finished);
  s += ' ';
  appendNumber(s, puzzleRemaining_);
  if (tutorial_) {
    s += ' ';
    s += tutorialStepName(room.tutorialState);
  }
  if (versus_) {
    for (const std::shared_ptr<Condition>& c : room.player.conditions) {
      s += ' ';
      s += c->id.value();
      appendNumber(s, c->currentCount);
    }
    appendNumber(s, static_cast<long long>(room.player.inventory.powerups.size()));
  }
  if (room.exitProcess) s += " exit " + std::to_string(room.player.camera ? room.player.camera->transform()->position().z : 0.0f);
}

bool RoomWalker::busy() {
  const Room& room = *room_;
  if (room.isInputBlocked(Room::BLOCK_ALL, "walker") || room.isInputBlocked(Room::BLOCK_SCENE, "walker")) return true;
  if (room.touchInteraction || room.cameraMoveRunning()) return true;
  const CameraState& cam = room.player.camState;
  if (cam.dragStop || cam.zoomDragStop || cam.camDrag || cam.zoomCamDrag) return true;
  if (!room.playingSegAnims.empty() || room.segAnimDrag || !room.segAnimDragStopList.empty()) return true;
  if (!room.hopAnims.empty()) return true;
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
      if (isHint(*item)) {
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

std::vector<std::string> RoomWalker::targetsLeft() const {
  std::vector<std::string> labels;
  if (!room_) return labels;
  for (const Candidate& c : candidates()) {
    if (c.kind != Kind::Exit) labels.push_back(c.label);
  }
  return labels;
}

std::vector<RoomWalker::Candidate> RoomWalker::tutorialCandidates(bool& stop) {
  Room& room = *room_;
  const std::string purpose = std::string(" for the tutorial's ") + tutorialStepName(room.tutorialState);
  // The steps point at pieces the room found when it started; without one a step never ends.
  const std::pair<const char*, bool> pieces[] = {
      {"room segment", static_cast<bool>(room.tutorialRoomSeg)}, {"dummy", static_cast<bool>(room.tutorialDummyItem)},
      {"drawer", static_cast<bool>(room.tutorialDrawer)},        {"pickup item", static_cast<bool>(room.tutorialPickupItem)},
      {"powerup item", static_cast<bool>(room.tutorialPowerupItem)},
      {"powerup box", static_cast<bool>(room.tutorialPowerupBox)}, {"shelf", static_cast<bool>(room.tutorialShelf)}};
  for (const auto& [what, found] : pieces) {
    if (!found) {
      fail(std::string("the tutorial room has no ") + what);
      stop = true;
      return {};
    }
  }
  std::vector<Candidate> out;
  auto target = [&](Kind kind, TouchTarget* tt, SegPiece* piece) {
    lastTried_ = pieceName(piece) + purpose;
    if (!tt) {
      fail("the tutorial's " + std::string(tutorialStepName(room.tutorialState)) + " has no target on " + pieceName(piece));
      stop = true;
      return;
    }
    Candidate c;
    c.kind = kind;
    c.tt = tt;
    c.piece = piece;
    c.area = piece ? piece->inCamArea.get() : nullptr;
    c.label = pieceName(piece);
    c.purpose = purpose;
    out.push_back(c);
  };
  switch (room.tutorialState) {
    case TutorialStep::FindKey:
      if (engine::Button* overlay = TutorialUI::MenuOverlay.get()) {
        clickButton(*overlay, purpose);
      } else {
        fail("the tutorial's FindKey has no overlay to click");
        stop = true;
      }
      break;
    case TutorialStep::SwipeToMove:
      // Near the segment the camera settles on it by itself.
      panTowards(*room.tutorialRoomSeg->gameObject(), room.tutorialRoomSeg->pname.value + purpose);
      break;
    case TutorialStep::HighlightedRoomSeg: {
      TouchTarget* zoom = nullptr;
      for (const engine::Ref<SegCamArea>& area : room.tutorialRoomSeg->camAreas) {
        TouchTarget* tt = area ? area->tt.get() : nullptr;
        if (tt && tt->ttCollider && tt->ttCollider->col.get() == room.tutorialSegCamArea.get()) zoom = tt;
      }
      if (!zoom) {
        fail("the tutorial's segment has no zoom target on the powerup's camera area");
        stop = true;
        break;
      }
      const std::optional<engine::Vector2> at = screenPoint(*zoom->gameObject(), zoom);
      if (!at) {
        panTowards(*zoom->gameObject(), reachText(*zoom) + purpose);
      } else {
        tap(*at, reachText(*zoom), purpose);
      }
      break;
    }
    case TutorialStep::HighlightedDummyItem:
      target(Kind::Poof, targetOf(room.tutorialDummyItem.get(), TTAction::Poof), room.tutorialDummyItem.get());
      break;
    case TutorialStep::HighlightedDrawer: {
      SegAnimation* drawer = room.tutorialDrawer->anims.empty() ? nullptr : room.tutorialDrawer->anims.front().get();
      target(Kind::Anim, drawer ? drawer->tt.get() : nullptr, drawer);
      break;
    }
    case TutorialStep::HighlightedPickup:
      target(Kind::Pickup, targetOf(room.tutorialPickupItem.get(), TTAction::Pickup), room.tutorialPickupItem.get());
      break;
    case TutorialStep::HighlightedPowerupBox: {
      // The box's lid first, then the powerup in it.
      if (room.tutorialPowerupActionCount == 0) {
        SegAnimation* lid = nullptr;
        for (const engine::Ref<SegSlot>& slot : room.tutorialPowerupBox->slots) {
          const Segment* inside = slot ? slot->assignedSeg.get() : nullptr;
          if (!lid && inside && !inside->anims.empty()) lid = inside->anims.front().get();
        }
        target(Kind::Anim, lid ? lid->tt.get() : nullptr, lid);
      } else {
        target(Kind::Pickup, targetOf(room.tutorialPowerupItem.get(), TTAction::Pickup), room.tutorialPowerupItem.get());
      }
      break;
    }
    case TutorialStep::HighlightedBack:
      tapBack("the tutorial's HighlightedBack");
      break;
    case TutorialStep::HighlightedPowerup:
      if (versus_) {
        const auto& slots = GameplayUI::SafeArea_InventoryPowerups_Slots_Slot_List;
        if (room.player.inventory.powerups.empty() || slots.empty() || !slots.front()) {
          fail("the tutorial's HighlightedPowerup holds no powerup to throw");
          stop = true;
        } else {
          event("throw " + room.player.inventory.powerups.front()->id.value() + " for the tutorial");
          clickButton(*slots.front(), purpose);
        }
        break;
      }
      [[fallthrough]];
    case TutorialStep::ThrowingPowerup:
      // The throw's duel is picked in by the versus step; the tutorial goes on once it is over.
      if (versus_) break;
      fail("the tutorial waits at its powerup throw (" + std::string(tutorialStepName(room.tutorialState)) +
           "): a single-player walk has no opponent to throw at and duel");
      stop = true;
      break;
    default: break;
  }
  return out;
}

bool RoomWalker::act(const Candidate& c) {
  Room& room = *room_;
  lastTried_ = c.label + c.purpose;
  lastWhyNot_.clear();
  if (room.getZoomedCamArea() != c.area.get()) return reach(c.area.get(), c.label + c.purpose);
  const std::string what = std::string(kindName(static_cast<int>(c.kind))) + " " + c.label;
  switch (c.kind) {
    case Kind::Puzzle: return actOnPuzzle(c);
    case Kind::PuzzleItems: {
      // The items fly in once the camera rests on the puzzle: nothing to touch.
      auto* puzzle = dynamic_cast<SegScriptable*>(c.piece.get());
      if (++puzzleWaits_[puzzle] > kPuzzleItemWaits) {
        fail("the items of the puzzle " + c.label + " never flew in");
      }
      return true;
    }
    case Kind::Anim: {
      auto* anim = dynamic_cast<SegAnimation*>(c.piece.get());
      const std::optional<engine::Vector2> from = screenPoint(*c.tt->gameObject(), c.tt.get());
      if (!anim) return false;
      if (!from) {
        return panTowards(*c.tt->gameObject(), c.label + c.purpose);
      }
      AnimatedTransform* animated = Room::getAnimatedTransformFromSegPiece(anim);
      if (!animated || animated->dragType == DragType::Click || animated->dragType == DragType::None) {
        tap(*from, what, c.purpose);
        return true;
      }
      const std::optional<engine::Vector2> to = animEndPoint(*anim);
      if (!to) {
        cannot(c.label + c.purpose, "its drag's end is behind the camera");
        return false;
      }
      ++dragTries_[anim];
      drag(*from, *to, what, c.purpose);
      return true;
    }
    default: {
      const std::optional<engine::Vector2> at = c.tt ? screenPoint(*c.tt->gameObject(), c.tt.get()) : std::nullopt;
      if (!at) {
        if (c.tt) return panTowards(*c.tt->gameObject(), c.label + c.purpose);
        cannot(c.label + c.purpose, "it has no touch target");
        return false;
      }
      if (auto* item = dynamic_cast<const SegItem*>(c.piece.get()); item && isHint(*item)) {
        hintsSeen_.push_back(item);
      }
      tap(*at, what, c.purpose);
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
  const std::optional<engine::Vector2> at = move->pressAt ? move->pressAt : screenPoint(*move->target, nullptr);
  if (!at) {
    // A puzzle in a scrolling area (a desk's drawer) may have its part beside the view.
    if (panTowards(*move->target, c.label)) return true;
    cannot(c.label, "its part " + move->target->name() + " is not on the screen");
    return false;
  }
  // The touch before this one missed when it left as many moves as before it; the count starts
  // afresh whenever the walk turns to another puzzle.
  if (puzzle != missPuzzle_) {
    missPuzzle_ = puzzle;
    missLeft_ = -1;
    misses_ = 0;
  }
  if (missLeft_ >= 0 && move->remaining >= missLeft_ && ++misses_ > PUZZLE_MISSES) {
    fail("the puzzle " + puzzle->id.value() + " (" + c.label + ") missed " + std::to_string(misses_) +
         " moves, more than the " + std::to_string(PUZZLE_MISSES) + " allowed: its moves left did not shrink");
    return false;
  }
  missLeft_ = move->remaining;
  const int total = puzzleMoves_.emplace(puzzle, move->remaining).first->second;
  const std::string what = "Puzzle " + c.label + " " + move->target->name() + " move " +
                           std::to_string(total - move->remaining + 1) + "/" + std::to_string(total);
  // The puzzle's own rules judge a touch on its parts.
  if (!move->path.empty()) {
    dragThrough(*at, move->path, what, c.purpose, move->hop);
  } else if (move->dragRel.x == 0.0f && move->dragRel.y == 0.0f) {
    tap(*at, what, c.purpose, false);
  } else {
    const engine::Vector2 by(move->dragRel.x * static_cast<float>(engine::Device::screenWidth()),
                             move->dragRel.y * static_cast<float>(engine::Device::screenHeight()));
    drag(*at, *at + by, what, c.purpose, false);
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
    if (here) return tapBack(label);
    cannot(label, "the camera cannot zoom into " + pieceName(tapped));
    return false;
  }
  const std::optional<engine::Vector2> at = screenPoint(*tt->gameObject(), tt);
  if (!at) {
    return panTowards(*tt->gameObject(), label);
  }
  tap(*at, reachText(*tt), " for " + label);
  return true;
}

bool RoomWalker::panTowards(const engine::GameObject& target, const std::string& label) {
  Room& room = *room_;
  const engine::Camera* camera = room.player.camera.get();
  lastTried_ = label;
  // The overview drags the room's rail; a zoomed area only when it scrolls, along its own.
  const SegCamArea* area = room.getZoomedCamArea();
  const bool scrolls = area && area->cameras.size() >= 2 && area->dragDirection != CamDragDirection::None;
  if (!camera || (room.isCamZoomed() && !scrolls)) {
    cannot(label, "no point of its collider is clear on the screen");
    return false;
  }
  const int rail = !area ? 0 : area->dragDirection == CamDragDirection::Horizontal ? 1 : 2;
  const engine::Transform* eye = camera->transform();
  const engine::Vector3 along = rail == 2 ? eye->up() : eye->right();
  const float lateral = engine::Vector3::dot(colliderCentre(target) - eye->position(), along);
  const float eyeAt = engine::Vector3::dot(eye->position(), along);
  // A drag that brought the target no nearer was the wrong way (or the rail's end).
  float& sign = panSigns_[static_cast<std::size_t>(rail)];
  // The same aim is the same object on the same rail for the same purpose (objects can share names).
  const bool sameAim = panTarget_ == &target && panRail_ == rail && panLabel_ == label;
  const bool shown = onScreen(camera->worldToScreenPoint(colliderCentre(target)));
  if (!sameAim) {
    panMisses_ = 0;
    panSweep_ = 0.0f;
  }
  // On the screen yet covered at every point tried (a piece standing in front of it): a player
  // looks past what is in front from further along the rail, one way to its end or until the
  // target leaves the screen, then the other way.
  if (shown && panSweep_ == 0.0f) panSweep_ = lateral > 0.0f ? 1.0f : -1.0f;
  if (panSweep_ != 0.0f) {
    if (sameAim && (!shown || std::fabs(eyeAt - panEyeAt_) < 0.01f)) {
      panSweep_ = -panSweep_;
      if (++panMisses_ > SWEEP_TURNS) {
        cannot(label, "from no point of the camera's rail is a point of it clear on the screen");
        return false;
      }
    }
  } else if (sameAim && std::fabs(lateral) >= panDistance_ - 0.01f) {
    sign = -sign;
    if (++panMisses_ > PAN_TRIES) {
      cannot(label, "no drag of the camera's rail brings a clear point of it onto the screen");
      return false;
    }
  }
  panTarget_ = &target;
  panRail_ = rail;
  panLabel_ = label;
  panDistance_ = std::fabs(lateral);
  panEyeAt_ = eyeAt;
  // The view follows the finger: a target to the right comes in with a drag to the left. The room's
  // rail moves about twelve units per screen dragged, the run-out included; an area's an eighth
  // of that.
  const float width = static_cast<float>(engine::Device::screenWidth());
  const float height = static_cast<float>(engine::Device::screenHeight());
  const float perScreen = rail == 0 ? 12.0f : 1.5f;
  const float share = panSweep_ != 0.0f ? SWEEP_SHARE : std::clamp(std::fabs(lateral) / perScreen, 0.05f, 0.4f);
  const float way = panSweep_ != 0.0f ? panSweep_ * share : (lateral > 0.0f ? -1.0f : 1.0f) * sign * share;
  const engine::Vector2 by = rail == 2 ? engine::Vector2(0.0f, way * height) : engine::Vector2(way * width, 0.0f);
  for (const float across : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f}) {
    const engine::Vector2 middle = rail == 2 ? engine::Vector2(width * across, height / 2.0f)
                                             : engine::Vector2(width / 2.0f, height * across);
    const engine::Vector2 from = middle - by * 0.5f;
    if (!freeToDrag(from)) continue;
    drag(from, from + by, rail == 0 ? "Pan the room" : "Pan " + pieceName(area), " towards " + label, false);
    return true;
  }
  cannot(label, "no point of the screen is free to drag the camera from");
  return false;
}

bool RoomWalker::freeToDrag(const engine::Vector2& point) const {
  if (overUI(point)) return false;
  Room& room = *room_;
  // On the overview every finger drags the rail; zoomed in, an animated part or a puzzle under it
  // would take it.
  if (!room.isCamZoomed()) return true;
  for (const bool sphere : {false, true}) {
    for (const TouchTargetHit& hit : room.getTouchTargetHits(point, sphere, -1.0f)) {
      const TouchTarget* other = hit.tt.get();
      if (other && (other->action == TTAction::Interaction || other->action == TTAction::Block) && mayAct(room, *other)) {
        return false;
      }
    }
  }
  return true;
}

void RoomWalker::closeHint() {
  const engine::Button* close = GameplayUI::SafeArea_ZoomItem_Close.get();
  const auto* rect = close ? dynamic_cast<const engine::RectTransform*>(close->transform()) : nullptr;
  if (rect && close->isActiveAndEnabled() && engine::EventSystem::current()) {
    tap(hudCentre(*rect), "Close the hint", "", false);
    return;
  }
  pressBackKey("to close the hint");
}

bool RoomWalker::tapBack(const std::string& label) {
  if (!room_->isCamZoomed()) {
    cannot(label, "nothing to go back from");
    return false;
  }
  const engine::Button* back = GameplayUI::SafeArea_Back_Button.get();
  const auto* rect = back ? dynamic_cast<const engine::RectTransform*>(back->transform()) : nullptr;
  if (rect && engine::EventSystem::current()) {
    tap(hudCentre(*rect), "Back", " for " + label, false);
    return true;
  }
  // Without the UI's event system no finger reaches the HUD: the device's back key does what the
  // back button does.
  pressBackKey("for " + label);
  return true;
}

void RoomWalker::clickButton(engine::Button& button, const std::string& purpose) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(button.transform());
  if (rect && engine::EventSystem::current()) {
    tap(hudCentre(*rect), "Button " + button.gameObject()->name(), purpose, false);
    return;
  }
  // The room scenes have no UI event system: the click is raised as it would raise it, and
  // reaches the room through the UI's event queue in the next input step.
  button.onClick.invoke();
  intent_ = Intent{frame_, "click " + button.gameObject()->name(), "", purpose, false};
  reached_.clear();
  settleFrames_ = kSettleFrames;
}

void RoomWalker::pressBackKey(const std::string& purpose) {
  engine::ScriptedInput::pressKey(engine::KeyCode::Escape);
  gesture_ = Gesture{{}, 0};
  gesture_->key = true;
  intent_ = Intent{frame_, "key Back", "", purpose.empty() ? "" : " " + purpose, false};
  reached_.clear();
}

void RoomWalker::tap(const engine::Vector2& point, const std::string& target, const std::string& purpose, bool checked) {
  engine::ScriptedInput::press(kFinger, point);
  gesture_ = Gesture{{point}, 0};
  intent_ = Intent{frame_, "tap " + pointText(point), target, purpose, checked};
  reached_.clear();
  pressedThisFrame_ = true;
}

void RoomWalker::drag(const engine::Vector2& from, const engine::Vector2& to, const std::string& target,
                      const std::string& purpose, bool checked) {
  Gesture g;
  for (int i = 0; i <= DRAG_FRAMES; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(DRAG_FRAMES);
    g.points.push_back(from + (to - from) * t);
  }
  engine::ScriptedInput::press(kFinger, from);
  gesture_ = g;
  intent_ = Intent{frame_, "drag " + pointText(from) + "->" + pointText(to), target, purpose, checked};
  reached_.clear();
  pressedThisFrame_ = true;
}

std::vector<engine::Vector2> RoomWalker::pathPoints(const engine::Vector2& from, const std::vector<engine::Vector2>& through,
                                                    bool hop) {
  std::vector<engine::Vector2> points{from};
  engine::Vector2 last = from;
  for (const engine::Vector2& next : through) {
    if (hop) {
      points.insert(points.end(), PATH_LEG_FRAMES, next);
      continue;
    }
    // Slowly enough over a long leg that what follows the finger keeps up.
    const float distance = (next - last).magnitude();
    const int frames = std::max(PATH_LEG_FRAMES, static_cast<int>(std::ceil(distance / PATH_LEG_PIXELS_PER_FRAME)));
    for (int i = 1; i < frames; ++i) points.push_back(last + (next - last) * (static_cast<float>(i) / static_cast<float>(frames)));
    points.push_back(next);
    last = next;
  }
  return points;
}

void RoomWalker::dragThrough(const engine::Vector2& from, const std::vector<engine::Vector2>& through,
                             const std::string& target, const std::string& purpose, bool hop) {
  std::string how = "drag " + pointText(from);
  for (const engine::Vector2& next : through) how += "->" + pointText(next);
  engine::ScriptedInput::press(kFinger, from);
  gesture_ = Gesture{pathPoints(from, through, hop), 0};
  intent_ = Intent{frame_, how, target, purpose, false};
  reached_.clear();
  pressedThisFrame_ = true;
}

void RoomWalker::noteTouchDown() {
  if (!intent_ || !reached_.empty()) return;
  const Room& room = *room_;
  if (room.segAnimDrag && room.segAnimDrag->piece) {
    reached_ = "Anim " + pieceName(room.segAnimDrag->piece.get());
  } else if (const SegScriptable* puzzle = room.scriptableInteractedWith.get()) {
    reached_ = "Puzzle " + pieceName(puzzle) + " " + puzzle->id.value();
  }
}

std::optional<engine::Vector2> RoomWalker::screenPoint(const engine::GameObject& object, const TouchTarget* tt) const {
  const engine::Camera* camera = room_->player.camera.get();
  if (!camera) return std::nullopt;
  engine::Vector3 centre = object.transform()->position();
  engine::Vector3 extents;
  const TouchTarget* own = tt ? tt : object.getComponent<TouchTarget>();
  const engine::Collider* col = own && own->ttCollider ? own->ttCollider->col.get() : object.getComponent<engine::Collider>();
  if (col) {
    centre = col->bounds().center;
    extents = col->bounds().extents;
  }
  // The collider's centre, else (where the HUD or another target covers it) points nearer its
  // edges, then a finer grid over it for a target that others cover all but a strip of (a door's
  // zoom behind the furniture beside it).
  static constexpr float kOffsets[][2] = {
      {0, 0},           {-0.5f, 0},       {0.5f, 0},        {0, -0.5f},       {0, 0.5f},        {-0.5f, -0.5f},
      {0.5f, -0.5f},    {-0.5f, 0.5f},    {0.5f, 0.5f},     {-0.25f, 0},      {0.25f, 0},       {0, -0.25f},
      {0, 0.25f},       {-0.75f, 0},      {0.75f, 0},       {0, -0.75f},      {0, 0.75f},       {-0.25f, -0.25f},
      {0.25f, -0.25f},  {-0.25f, 0.25f},  {0.25f, 0.25f},   {-0.75f, -0.75f}, {0.75f, -0.75f},  {-0.75f, 0.75f},
      {0.75f, 0.75f},   {-0.75f, -0.25f}, {-0.75f, 0.25f},  {0.75f, -0.25f},  {0.75f, 0.25f},   {-0.25f, -0.75f},
      {0.25f, -0.75f},  {-0.25f, 0.75f},  {0.25f, 0.75f}};
  for (const auto& offset : kOffsets) {
    const engine::Vector3 at = centre + engine::Vector3(offset[0] * extents.x, offset[1] * extents.y, 0.0f);
    const engine::Vector3 screen = camera->worldToScreenPoint(at);
    // Only what the screen shows can be touched.
    if (!onScreen(screen)) continue;
    const engine::Vector2 point(screen.x, screen.y);
    if (overUI(point)) continue;
    if (tt && !clearShot(point, *tt)) continue;
    return point;
  }
  return std::nullopt;
}

bool RoomWalker::clearShot(const engine::Vector2& point, const TouchTarget& tt) const {
  Room& room = *room_;
  // On the overview a finger only ever clicks; zoomed in, an animated part or a puzzle in the way
  // takes it first.
  const bool zoomed = room.isCamZoomed();
  // A zoom waits for the end of the click's scan: any target behind it that acts at once (the
  // room's exit, say) takes the click instead.
  bool zoomHit = false;
  for (const TouchTargetHit& hit : room.getTouchTargetHits(point, false, -1.0f)) {
    const TouchTarget* other = hit.tt.get();
    if (other == &tt) {
      if (tt.action != TTAction::Zoom) return true;
      zoomHit = true;
      continue;
    }
    if (!other || !mayAct(room, *other)) continue;
    if (zoomHit && other->action == TTAction::Zoom) continue;
    switch (other->action) {
      case TTAction::Block:
      case TTAction::Exit:
      case TTAction::Pickup:
      case TTAction::Poof:
      case TTAction::Put:
      case TTAction::DoorLock:
      case TTAction::ExtinguishFire:
      case TTAction::Bugs: return false;
      case TTAction::Interaction:
        if (zoomed) return false;
        break;
      case TTAction::Zoom: {
        // A zoom target in front is tried first.
        auto* area = dynamic_cast<SegCamArea*>(other->piece.get());
        if (tt.action == TTAction::Zoom && area && room.getCameraMoveAction(area, false).valid) return false;
        break;
      }
      default: break;
    }
  }
  return zoomHit;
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
  const engine::Vector3 screen = camera->worldToScreenPoint(colliderCentre(*anim.gameObject()) + shift);
  if (!(screen.z > 0.0f)) return std::nullopt;
  return engine::Vector2(screen.x, screen.y);
}

void RoomWalker::finishLine() {
  if (!intent_) return;
  const Intent intent = *std::exchange(intent_, std::nullopt);
  std::string line = "frame " + std::to_string(intent.frame) + " " + intent.how;
  if (!intent.target.empty()) {
    if (!intent.checked || reached_ == intent.target) {
      line += " " + intent.target;
    } else if (reached_.empty()) {
      line += " reached nothing, meant " + intent.target;
    } else {
      line += " " + reached_ + ", meant " + intent.target;
    }
  }
  line += intent.purpose;
  const std::string touch = line.substr(line.find(' ', line.find(' ') + 1) + 1);
  const Room* room = room_.get();
  line += " => " + (room ? "zoom " + std::to_string(room->player.camState.stack.size()) + " points " +
                               std::to_string(room->player.progress.points) + "/" +
                               std::to_string(room->player.progress.maxPoints)
                         : std::string("room closed"));
  reached_.clear();
  if (onLine) onLine(line);
  lines_.push_back(std::move(line));
  // A touch made again and again for the same purpose gets the walk nowhere.
  if (!intent.repeatable && ++repeats_[touch] > REPEATS && error_.empty()) {
    error_ = "frame " + std::to_string(frame_) + ": going round: \"" + touch + "\" made " + std::to_string(REPEATS + 1) +
             " times; the target last tried: " + (lastTried_.empty() ? std::string("none") : lastTried_);
  }
}

void RoomWalker::fail(const std::string& why) {
  finishLine();
  if (error_.empty()) error_ = "frame " + std::to_string(frame_) + ": " + why;
}

void RoomWalker::cannot(const std::string& label, const std::string& why) {
  lastTried_ = label;
  lastWhyNot_ = why;
}

namespace {

Room* walkedRoomOfActiveScene() {
  for (engine::GameObject* root : engine::SceneManager::activeScene()->rootObjects()) {
    if (Room* room = root->getComponent<Room>()) return room;
  }
  return nullptr;
}

}  // namespace

int treeFolderDifficulty(const std::filesystem::path& tree) {
  const std::string folder = tree.parent_path().filename().string();
  char* end = nullptr;
  const long value = std::strtol(folder.c_str(), &end, 10);
  return !folder.empty() && end && *end == '\0' && value > 0 && value < 100 ? static_cast<int>(value) : 1;
}

bool isTutorialTree(const std::filesystem::path& tree) {
  return tree.parent_path().parent_path().parent_path().filename() == "Tutorial";
}

Room* loadWalkRoom(const WalkRoomCase& c, std::string& error) {
  std::optional<RoomTree> tree;
  try {
    tree = Serialized<RoomTree>::readFile(c.tree);
  } catch (const SerializationError& broken) {
    error = "cannot read the room tree " + c.tree.string() + ": " + broken.what();
    return nullptr;
  }
  if (!tree) {
    error = "no room tree in " + c.tree.string();
    return nullptr;
  }
  // A room played alone needs no backend: none is made (unless an earlier scene made one).
  if (!Services::instance) {
    Services::withoutBackend = true;
    engine::log("walk-room: the walk runs without a backend");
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
  Room::roomParams.difficulty = c.difficulty > 0 ? c.difficulty : treeFolderDifficulty(c.tree);
  Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
  // A tutorial match as the match server hands it out: the Dream's set, the Dream owned.
  if (c.tutorial.value_or(isTutorialTree(c.tree))) {
    Room::roomParams.tutorial = true;
    Room::roomParams.selectedColor = 1;
    (*Room::roomParams.ownedPowerups)[PowerupIds::Dream] = 1;
  }
  if (!engine::SceneManager::loadScene(c.scene)) {
    error = "cannot load the scene " + c.scene;
    return nullptr;
  }
  Room* room = walkedRoomOfActiveScene();
  if (!room) error = "the scene " + c.scene + " has no room controller";
  return room;
}

WalkRoomResult walkRoom(const WalkRoomCase& c, const std::function<void(const std::string&)>& onLine) {
  WalkRoomResult result;
  Room* room = loadWalkRoom(c, result.error);
  if (!room) return result;
  {
    RoomWalker walker(*room);
    walker.onLine = onLine;
    result.ok = walker.run(c.frameLimit);
    result.error = walker.error();
    result.lines = walker.lines();
    result.proof = walker.proof();
  }
  // A walk cut short may leave a finger or the back key down.
  engine::ScriptedInput::reset();
  if (Room* walked = walkedRoomOfActiveScene()) result.roomSize = walked->roomDataIndex;
  return result;
}
