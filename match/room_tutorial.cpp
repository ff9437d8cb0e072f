// The first match's tutorial: a walk of steps from finding the room segment to finding the key.
// Each step shows its pointers (overlay text, highlight, arrow) on entry and takes them away on
// exit; the room's touch, camera and button steps ask it what the player may do, and only the
// action a step waits for moves it on.
#include <algorithm>
#include <cmath>
#include <string>

#include "backend/analytics.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "framework/animation/animated_transform.h"
#include "framework/localization/localization.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/room_shared.h"
#include "ui/highlight.h"
#include "ui/screens/gameplay_ui.h"
#include "ui/screens/top_ui.h"
#include "ui/screens/tutorial_ui.h"

namespace {

// How near in x the camera must come to the room segment, and how much of the rest it glides
// each frame once there.
constexpr float SEG_NEAR_X = 1.5f;
// Taken once a frame and not scaled by time: each frame leaves 0.955 of the distance, so about 15
// frames halve it (0.955^15 is about 0.50).
constexpr float SEG_GLIDE = 0.045f;
constexpr float KEY_TURN_DEGREES_PER_SECOND = 25.0f;

// Used for the log line of tutorialTTActionIsValid; a value outside the cases gives "?" instead of
// a null that the string there could not be built from.
const char* actionName(TTAction action) {
  switch (action) {
    case TTAction::Zoom: return "Zoom";
    case TTAction::Pickup: return "Pickup";
    case TTAction::Put: return "Put";
    case TTAction::Poof: return "Poof";
    case TTAction::Exit: return "Exit";
    case TTAction::DEBUG_ScriptableSolve: return "DEBUG_ScriptableSolve";
    case TTAction::Interaction: return "Interaction";
    case TTAction::Block: return "Block";
    case TTAction::ExtinguishFire: return "ExtinguishFire";
    case TTAction::PowerupAim: return "PowerupAim";
    case TTAction::RemoveInk: return "RemoveInk";
    case TTAction::DoorLock: return "DoorLock";
    case TTAction::CamBlock: return "CamBlock";
    case TTAction::Bugs: return "Bugs";
  }
  return "?";
}

// A missing element counts as hidden. The object's own switch is read, not whether its parents are
// active.
bool shown(const engine::Component* ui) { return ui && ui->gameObject()->activeSelf(); }

// Looked up on each call and null when the overlay or its image is missing, so callers test it
// first.
engine::Image* overlayImage() {
  return TutorialUI::MenuOverlay ? TutorialUI::MenuOverlay->gameObject()->getComponent<engine::Image>() : nullptr;
}

// What the highlight lights for a piece or segment: its own renderer, else the first below it.
engine::Renderer* rendererOf(const engine::Component* c) {
  if (!c) return nullptr;
  if (auto* own = c->gameObject()->getComponent<engine::Renderer>()) return own;
  return c->gameObject()->getComponentInChildren<engine::Renderer>(true);
}

// An entry at level 0 counts as not owned. The key is tested before at() reads it, so an absent
// powerup is simply not owned.
bool ownsPowerup(const PID& id) {
  const PowerupLevels* levels = Room::roomParams.ownedPowerups.get();
  return levels && levels->contains(id) && levels->at(id) >= 1;
}

// One object can carry several touch targets, so the one wanted is picked by its action; null when
// none of them poofs.
TouchTarget* poofTarget(const SegPoof& poof) {
  for (TouchTarget* tt : poof.gameObject()->getComponents<TouchTarget>()) {
    if (tt->action == TTAction::Poof) return tt;
  }
  return nullptr;
}

}  // namespace

// ---- Start and finding the pieces ----

void Room::tutorialInit() {
  // The tutorial screen was bound with the room's other screens (startScreens).
  Analytics::tutorialStart("v2");
  // Stays hidden until setHighlightedBackState shows it, the step in which the player first needs
  // it.
  setShown(GameplayUI::SafeArea_Back_Button, false);
  setShown(TopUI::SafeArea_Menu_Button, false);
  setShown(GameplayUI::SafeArea_Score, false);
  if (TutorialUI::MenuOverlay_ChangeNameDialog_Gender) {
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(
        TutorialUI::MenuOverlay_ChangeNameDialog_Gender->gameObject()->getComponent<engine::RectTransform>());
  }
  if (engine::Image* bg = TutorialUI::MenuOverlay_ChangeNameDialog_ActionButton_Bg.get(); bg && bg->material) {
    // The button gets a copy of its material, so what is later changed through
    // tutorialNameAndGenderButtonMat does not show on other elements sharing the original.
    bg->material = std::make_shared<engine::Material>(*bg->material);
    tutorialNameAndGenderButtonMat = bg->material;
  }
  // Read before a fade can run: tutorialUpdate overwrites this alpha with overlayAlpha * t, so a
  // later reading could take a half-faded value for the full one.
  if (const engine::Image* overlay = overlayImage()) overlayAlpha = overlay->color.a;
  // Negative means that no text is due; tutorialUpdate and tutorialButtonClick both test for it.
  tutorialTextTime = -1.0f;
  highlightMultiplier = 1.0f;
  highlightOffset = engine::Vector3::zero;
  // setSwipeToMoveState compares this x with the segment's to tell on which side of the start the
  // segment lies.
  if (player.camera) startPosition = player.camera->transform()->position();
  findTutorialSegs();
  // Steps advance by adding one to the enum's value, so starting from None makes the transition
  // below enter FindKey.
  tutorialState = TutorialStep::None;
  transitionToNextState();
  setShown(TopUI::MenuOverlay_Dialog_Quit, false);
}

namespace {

// The search of one segment: true when the powerup item lies in or below it.
struct TutorialSearch {
  Room& room;

  // Walks depth first and writes what it finds straight into the room. `parent` is the segment
  // whose slot holds `s`, null at the top. The result speaks of the powerup alone: the pickup
  // item, drawer and shelf are recorded on the way, a later find replacing an earlier one, and
  // still return false.
  bool search(Segment& s, Segment* parent) {
    if (SegItem* item = s.pickupItem.get()) {
      if (!Room::isItemIdPowerup(item->id)) {
        room.tutorialPickupItem = item;
        SegSlot* slot = s.mySlot.get();
        // The drawer is the segment that owns the slot this one sits in, not the segment carrying
        // the item.
        room.tutorialDrawer = slot ? slot->seg.get() : nullptr;
        return false;
      }
      // A powerup the player does not own was switched off by the build: neither of the two.
      if (!ownsPowerup(item->id)) return false;
      room.tutorialPowerupItem = item;
      // The box is the segment one level up, whose slots powerupBoxAction later compares with the
      // touched piece's slot.
      room.tutorialPowerupBox = parent;
      const SegCamArea* area = item->inCamArea.get();
      const TouchTarget* tt = area ? area->tt.get() : nullptr;
      const TTCollider* collider = tt ? tt->ttCollider.get() : nullptr;
      // Kept so that segZoom can tell this camera area's collider from the segment's others.
      room.tutorialSegCamArea = collider ? collider->col.get() : nullptr;
      return true;
    }
    if (!s.putItem) {
      SegPoof* candidate = nullptr;
      bool answer = false;
      for (const engine::Ref<SegSlot>& slot : s.slots) {
        Segment* assigned = slot ? slot->assignedSeg.get() : nullptr;
        if (!assigned) continue;
        const bool found = search(*assigned, &s);
        // The dummy comes from a slot's segment without the powerup beside a branch that has it,
        // so tapping it away never touches the powerup's own branch.
        if (!found && !assigned->poofs.empty()) {
          // Play's draw, not the build's: both players need not agree on the dummy.
          const int i = engine::Random::range(0, static_cast<int>(assigned->poofs.size()));
          candidate = assigned->poofs[static_cast<std::size_t>(i)].get();
        }
        answer = answer || found;
        // The candidate may come before or after the powerup. With slots A (poofs), B (powerup), C
        // (poofs), A's poof waits until B makes `answer` true and is then taken; C still draws,
        // but the dummy already set is kept. Deeper levels finish first, so a dummy found there
        // wins over one further up.
        if (answer && candidate && !room.tutorialDummyItem) makeDummy(*candidate);
      }
      // Passed up level by level, so that the top segment reports true and becomes
      // tutorialRoomSeg.
      return answer;
    }
    // A segment with a put item is a leaf for this search: its slots are not entered.
    if (s.putItem->id == PID("Book")) room.tutorialShelf = &s;
    return false;
  }

  // A poof the build hid comes back for the player to tap away.
  void makeDummy(SegPoof& poof) {
    room.tutorialDummyItem = &poof;
    // A poof that is already showing needs only to be remembered; the rest undoes its hiding.
    if (poof.gameObject()->activeSelf()) return;
    poof.gameObject()->setActive(true);
    if (TouchTarget* tt = poofTarget(poof)) TouchTarget::reactivate(tt);
    // A piece still counted as finished could refuse the tap that HighlightedDummyItem waits for.
    if (!room.isSegPieceEnabled(&poof)) room.segPieceUnfinished(&poof, true);
  }
};

}  // namespace

// Tries the segments in list order and stops at the first with an owned powerup in or below it.
// Pieces recorded in segments before that one stay recorded; segments after it are not looked at.
// Missing pieces are only logged here, and transitionToNextState acts on them.
void Room::findTutorialSegs() {
  TutorialSearch finder{*this};
  for (const engine::Ref<Segment>& seg : segList) {
    if (seg && finder.search(*seg, nullptr)) {
      tutorialRoomSeg = seg;
      break;
    }
  }
  // A step whose piece is missing could never end; the first click then skips to FindAll.
  auto missing = [](const char* what, bool absent) {
    if (absent) engine::logError(std::string("Tutorial: the room has no ") + what);
  };
  missing("room segment", !tutorialRoomSeg);
  missing("dummy", !tutorialDummyItem);
  missing("drawer", !tutorialDrawer);
  missing("pickup item", !tutorialPickupItem);
  missing("powerup item", !tutorialPowerupItem);
  missing("powerup box", !tutorialPowerupBox);
  missing("shelf", !tutorialShelf);
}

// ---- Moving on ----

void Room::transitionToNextState() {
  if (tutorialState == TutorialStep::Done) {
    engine::logWarning("No tutorial steps left");
    return;
  }
  // The enum's order is the order of the tutorial. A step added or moved needs its case in
  // transitionToState and its row in kGates at the same position, and the comparisons with < and
  // >= on tutorialState must still hold.
  TutorialStep next = static_cast<TutorialStep>(static_cast<int>(tutorialState) + 1);
  const bool complete = tutorialRoomSeg && tutorialDummyItem && tutorialDrawer && tutorialPickupItem &&
                        tutorialPowerupItem && tutorialPowerupBox && tutorialShelf;
  // Asked just once, on leaving FindKey, since the steps between there and FindAll are the ones
  // that lean on these pieces.
  if (tutorialState == TutorialStep::FindKey && !complete) next = TutorialStep::FindAll;
  transitionToState(next);
  // Read after the transition, so that analytics and the log name the step entered, not the one
  // left.
  const char* name = tutorialStepName(tutorialState);
  Analytics::tutorialStep(name);
  engine::log(std::string("Current tutorial step: ") + name);
  // tutorialTTActionIsValid refuses touch actions for the rest of this frame, so one touch cannot
  // complete two steps in a row.
  ignoredFrame = engine::Time::frameCount();
}

// Runs the old step's exit, then the new step's entry; the set...State handlers write
// tutorialState themselves on entry, so an exit still sees the old step.
void Room::transitionToState(TutorialStep next) {
  if (next == tutorialState) return;
  auto work = [this](TutorialStep step, bool active) {
    switch (step) {
      case TutorialStep::None:
      case TutorialStep::Done: return;
      case TutorialStep::FindKey: return setFindKeyState(active);
      case TutorialStep::SwipeToMove: return setSwipeToMoveState(active);
      case TutorialStep::HighlightedRoomSeg: return setHighlightedRoomSegState(active);
      case TutorialStep::HighlightedDummyItem: return setHighlightedDummyItemState(active);
      case TutorialStep::HighlightedDrawer: return setHighlightedDrawer(active);
      case TutorialStep::HighlightedPickup: return setHighlightedPickupState(active);
      case TutorialStep::HighlightedPowerupBox: return setHighlightedPowerupBoxState(active);
      case TutorialStep::HighlightedBack: return setHighlightedBackState(active);
      case TutorialStep::HighlightedPowerup: return setHighlightedPowerupState(active);
      case TutorialStep::ThrowingPowerup: return setThrowingPowerupState(active);
      case TutorialStep::FindAll: return setFindAllState(active);
      case TutorialStep::FoundLastKey: return setFoundLastKeyState(active);
    }
    engine::logError("Unknown state " + std::to_string(static_cast<int>(step)));
  };
  // Exit must come before entry because steps share the arrow, highlight, text time and
  // fixedCamera. From HighlightedPowerup to ThrowingPowerup the exit sets fixedCamera to false and
  // the entry back to true; the other way round the camera would be left free during the throw.
  work(tutorialState, false);
  work(next, true);
}

// ---- Gating ----

namespace {

// What a step accepts of a touch action, which accepted actions count towards it, and which
// move it on.
struct StepGate {
  // Asked first: an action refused here is not valid at all, and the other two are not consulted.
  bool (*accepts)(const Room&, const TouchTarget&, TTAction);
  // A counted action raises tutorialPowerupActionCount, and movesOn is then not asked for it.
  bool (*counts)(const Room&, const TouchTarget&, TTAction);
  bool (*movesOn)(const Room&, const TouchTarget&, TTAction);
};

bool never(const Room&, const TouchTarget&, TTAction) { return false; }
// For the steps in which the tutorial no longer restricts what is touched.
bool always(const Room&, const TouchTarget&, TTAction) { return true; }
bool anyPoof(const Room&, const TouchTarget&, TTAction action) { return action == TTAction::Poof; }

// The segment may have several camera areas, and only the zoom on the one holding the powerup
// passes. The null tests matter: without them two missing pieces would compare equal and let a
// zoom through.
bool segZoom(const Room& r, const TouchTarget& tt, TTAction action) {
  const TTCollider* collider = tt.ttCollider.get();
  return action == TTAction::Zoom && r.tutorialRoomSeg && tt.seg.get() == r.tutorialRoomSeg.get() &&
         r.tutorialSegCamArea && collider && collider->col.get() == r.tutorialSegCamArea.get();
}
bool dummyPoof(const Room& r, const TouchTarget& tt, TTAction action) {
  return action == TTAction::Poof && r.tutorialDummyItem && tt.piece.get() == r.tutorialDummyItem.get();
}
// Compares the piece's segment and not the piece, so any animated part of the drawer will do. The
// step's end is judged in tutorialUpdate by how far the drawer is open.
bool drawerInteraction(const Room& r, const TouchTarget& tt, TTAction action) {
  const SegPiece* piece = tt.piece.get();
  return action == TTAction::Interaction && r.tutorialDrawer && piece && piece->seg.get() == r.tutorialDrawer.get();
}
bool itemPickup(const Room& r, const TouchTarget& tt, TTAction action) {
  return action == TTAction::Pickup && r.tutorialPickupItem && tt.piece.get() == r.tutorialPickupItem.get();
}
bool pickupOrPoof(const Room& r, const TouchTarget& tt, TTAction action) {
  return anyPoof(r, tt, action) || itemPickup(r, tt, action);
}
// Two things pass: picking up the powerup itself, and an interaction with a piece whose segment
// sits in one of the box's slots, such as a lid.
bool powerupBoxAction(const Room& r, const TouchTarget& tt, TTAction action) {
  const SegPiece* piece = tt.piece.get();
  if (!piece || !r.tutorialPowerupBox) return false;
  if (action == TTAction::Pickup) return piece == r.tutorialPowerupItem.get();
  if (action != TTAction::Interaction || piece == r.tutorialPowerupItem.get()) return false;
  const Segment* seg = piece->seg.get();
  const SegSlot* slot = seg ? seg->mySlot.get() : nullptr;
  return slot && slot->seg.get() == r.tutorialPowerupBox.get();
}
bool powerupBoxOrPoof(const Room& r, const TouchTarget& tt, TTAction action) {
  return anyPoof(r, tt, action) || powerupBoxAction(r, tt, action);
}
// The test against None keeps an item without an id from passing as the key while the room has no
// key set.
bool keyPickup(const Room& r, const TouchTarget& tt, TTAction action) {
  const auto* item = dynamic_cast<const SegItem*>(tt.piece.get());
  return action == TTAction::Pickup && item && r.itemKeyID != PID::None && item->id == r.itemKeyID;
}

// By step, None to Done.
constexpr StepGate kGates[] = {
    {never, never, never},                        // None
    {never, never, never},                        // FindKey
    {never, never, never},                        // SwipeToMove
    {segZoom, never, segZoom},                    // HighlightedRoomSeg
    {dummyPoof, never, dummyPoof},                // HighlightedDummyItem
    {drawerInteraction, never, never},            // HighlightedDrawer
    {pickupOrPoof, never, itemPickup},            // HighlightedPickup
    {powerupBoxOrPoof, powerupBoxAction, never},  // HighlightedPowerupBox: the second counted moves on
    {anyPoof, never, never},                      // HighlightedBack
    {never, never, never},                        // HighlightedPowerup
    {never, never, never},                        // ThrowingPowerup
    {always, never, keyPickup},                   // FindAll
    {always, never, never},                       // FoundLastKey
    {always, never, never},                       // Done
};

}  // namespace

// Not a plain question: an accepted action may be counted or move the tutorial on before the
// answer returns, so asking twice about one touch can have two effects. Refused actions are logged
// too.
bool Room::tutorialTTActionIsValid(const TouchTarget* tt, TTAction action) const {
  const SegPiece* piece = tt ? tt->piece.get() : nullptr;
  engine::log(std::string(actionName(action)) + "\t" + (piece ? piece->gameObject()->name() : "(none)"));
  if (!tt || ignoredFrame == engine::Time::frameCount()) return false;
  const auto i = static_cast<std::size_t>(tutorialState);
  // A step value beyond the table refuses the action instead of reading past its end.
  if (i >= std::size(kGates)) return false;
  const StepGate& gate = kGates[i];
  if (!gate.accepts(*this, *tt, action)) return false;
  // Asked through the room's const validity test; the room itself is never const, and the step an
  // action completes moves on at once, so that the same touch's later checks see the new step.
  Room& self = const_cast<Room&>(*this);
  if (gate.counts(*this, *tt, action)) {
    // Starts from 0 on entry to HighlightedPowerupBox. Opening the lid makes it 1 and moves the
    // highlight from the box to the powerup; picking the powerup up makes it 2 and enters
    // HighlightedBack.
    ++self.tutorialPowerupActionCount;
    if (tutorialPowerupActionCount == 1) self.tutorialHighlightedObject = rendererOf(tutorialPowerupItem.get());
    if (tutorialPowerupActionCount >= 2) self.transitionToNextState();
  } else if (gate.movesOn(*this, *tt, action)) {
    self.transitionToNextState();
  }
  // Still true when the step has just changed: the action that completed it is to be carried out.
  return true;
}

// While the player learns to swipe, only a drag that brings the camera nearer to the room segment
// passes.
bool Room::tutorialCanDragCamera(const CameraDrag& camDrag, float speed) const {
  if (fixedCamera) return false;
  if (tutorialState != TutorialStep::SwipeToMove) return true;
  if (camDrag.direction == CamDragDirection::Vertical) return false;
  if (!player.camera || !tutorialRoomSeg) return true;
  const engine::Vector3 at = player.camera->transform()->position();
  const engine::Vector3 seg = tutorialRoomSeg->transform()->position();
  const engine::Vector3 moved = at + engine::Vector3::right * speed;
  // `speed` is a signed shift in x. With the segment 6 units to the right at the same height and
  // depth, +0.5 leaves 5.5 and passes, while -0.5 gives 6.5 and is refused; a shift of 0 is
  // refused as well.
  return engine::Vector3::distance(moved, seg) < engine::Vector3::distance(at, seg);
}

// Like the touch check, this can change the step: in HighlightedBack the request to zoom out is
// itself the awaited action. Before that step the player is kept zoomed in.
bool Room::canTutorialCameraZoomOut() {
  if (tutorialState < TutorialStep::HighlightedBack) return false;
  if (tutorialState == TutorialStep::HighlightedBack) transitionToNextState();
  return true;
}

// True means that the tap has already moved the tutorial to ThrowingPowerup, so asking again for
// the same tap gives false.
bool Room::tutorialTakesPowerupTap() {
  if (tutorialState != TutorialStep::HighlightedPowerup) return false;
  transitionToNextState();
  return true;
}

void Room::tutorialButtonClick(engine::Button* button) {
  // Any button will do here, as the click does nothing but start the walk.
  if (tutorialState == TutorialStep::FindKey) {
    transitionToNextState();
    return;
  }
  if (!button || button != TutorialUI::MenuOverlay.get()) return;
  // A click before the text's time is ignored, so a player tapping quickly cannot dismiss a
  // message before it begins to fade in. With the overlay opened at 10 s and a delay of 1 s,
  // clicks count from 11 s. Once it is gone, tutorialUpdate lets the step's arrow appear.
  if (tutorialTextTime < 0.0f || engine::Time::time() >= tutorialTextTime) {
    setShown(TutorialUI::MenuOverlay, false);
    tutorialTextTime = -1.0f;
  }
}

// ---- The frame ----

void Room::tutorialUpdate() {
  // 1. A tutorial match has no 3-2-1.
  if (countdown) finishCountdown();
  engine::Transform* camera = player.camera ? player.camera->transform() : nullptr;
  auto nearSeg = [&] {
    return camera && tutorialRoomSeg &&
           std::fabs(camera->position().x - tutorialRoomSeg->transform()->position().x) < SEG_NEAR_X;
  };
  // 2.
  switch (tutorialState) {
    case TutorialStep::FindKey:
      if (shared && shared->tutorialKeyDisplay) {
        // Scaled by the frame's time, so the turn is even at any frame rate: 0.5 degrees in a
        // frame of 0.02 s, a full turn in 14.4 s.
        shared->tutorialKeyDisplay->transform()->rotate(engine::Vector3::up,
                                                        KEY_TURN_DEGREES_PER_SECOND * engine::Time::deltaTime());
      }
      break;
    case TutorialStep::SwipeToMove:
      // The step changes inside this switch, so the glide further down already works for
      // HighlightedRoomSeg in the same frame.
      if (nearSeg()) transitionToNextState();
      break;
    case TutorialStep::HighlightedDrawer: {
      const SegAnimation* drawer =
          tutorialDrawer && !tutorialDrawer->anims.empty() ? tutorialDrawer->anims.front().get() : nullptr;
      const AnimatedTransform* anim = drawer ? drawer->anim.get() : nullptr;
      const float progress = anim ? anim->current : 0.0f;
      // Set before the transition below, whose exit hides the arrow for good. Pushing the drawer
      // nearly shut again brings the arrow back.
      setShown(TutorialUI::DrawerArrow, progress < 0.1f);
      // Open past nine tenths is not enough while the finger still drags: the drawer could be
      // pushed shut again before it is let go.
      if (progress > 0.9f && !segAnimDrag) transitionToNextState();
      break;
    }
    case TutorialStep::ThrowingPowerup:
      if (battleshipGame) {
        // Remembers that the duel has been seen. Without it the step would end in the frames
        // before the duel starts, when battleshipGame is also empty.
        wasInBattleship = true;
      } else if (wasInBattleship) {
        wasInBattleship = false;
        transitionToNextState();
      }
      break;
    default: break;
  }
  // 3. Near the segment the camera settles on it by itself.
  if ((tutorialState == TutorialStep::SwipeToMove || tutorialState == TutorialStep::HighlightedRoomSeg) && nearSeg()) {
    // Stops the player's drags from working against the glide; leaving HighlightedRoomSeg gives
    // the camera back.
    fixedCamera = true;
    engine::Vector3 at = camera->position();
    // Only x glides. From 1.5 units away the first frame covers 0.0675 and leaves 1.4325.
    at.x += (tutorialRoomSeg->transform()->position().x - at.x) * SEG_GLIDE;
    camera->setPosition(at);
  }
  // 4.
  engine::Image* overlay = overlayImage();
  bool textShown = false;
  if (tutorialTextTime > 0.0f) {
    // Before tutorialTextTime the clamp holds t at 0, so the overlay is active but clear. Taking a
    // text time of 11 s, a fade of 0.5 s and an overlayAlpha of 0.8, the alpha is 0.4 at 11.25 s,
    // and the text appears whole at 11.5 s.
    const float t = std::clamp((engine::Time::time() - tutorialTextTime) / TEXT_FADE_IN, 0.0f, 1.0f);
    if (overlay) overlay->color.a = overlayAlpha * t;
    textShown = t >= 1.0f;
  }
  setShown(TutorialUI::MenuOverlay_Text, textShown);
  // 5.
  const bool elipse =
      tutorialState >= TutorialStep::HighlightedDummyItem && tutorialState <= TutorialStep::HighlightedPowerupBox;
  if (player.camera) {
    // Handed over every frame because the camera moves, and also with a null object, so that a
    // step without a highlight clears the last one.
    Highlight::set(GameplayUI::Highlight.get(), *player.camera, tutorialHighlightedObject.get(), elipse,
                   highlightOffset, highlightMultiplier);
  }
  // 6.
  const bool arrow = tutorialArrowTarget && !shown(TutorialUI::MenuOverlay.get()) &&
                     (tutorialState != TutorialStep::FindAll || !isCamZoomed());
  // The arrow waits until the overlay is clicked away. In FindAll it shows only on the overview,
  // since its target is the shelf out in the room.
  setShown(TutorialUI::Arrow, arrow);
  if (arrow && TutorialUI::Arrow) {
    engine::Vector3 at = tutorialArrowTarget->position();
    // HUD targets already stand in screen coordinates; a target in the scene has to be projected
    // first.
    if (isTutorialArrowTargetNonUI && player.camera) at = player.camera->worldToScreenPoint(at);
    engine::Transform* pointer = TutorialUI::Arrow.get();
    // The pointer keeps its own z, because a projected point's z is its depth from the camera.
    pointer->setPosition({at.x, at.y, pointer->position().z});
  }
}

// ---- Entry and exit of the steps ----

namespace {

// The overlay with the text that fades in after `delay`; gone again on exit.
void overlayText(Room& r, bool active, const std::string& text, float delay) {
  if (active && TutorialUI::MenuOverlay_Text) TutorialUI::MenuOverlay_Text->text = text;
  setShown(TutorialUI::MenuOverlay, active);
  // Only the time is set here; tutorialUpdate does the fading, and -1 makes it hide the text on
  // the next frame.
  r.tutorialTextTime = active ? engine::Time::time() + delay : -1.0f;
}

// Only records the target; tutorialUpdate places the arrow each frame. A null target simply means
// no arrow.
void arrowAt(Room& r, bool active, engine::Transform* target, bool nonUI) {
  r.tutorialArrowTarget = active ? target : nullptr;
  r.isTutorialArrowTargetNonUI = active && nonUI;
}

void highlight(Room& r, bool active, const engine::Component* target) {
  r.tutorialHighlightedObject = active ? rendererOf(target) : nullptr;
}

}  // namespace

void Room::setFindKeyState(bool active) {
  if (active) tutorialState = TutorialStep::FindKey;
  // Shown without overlayText, so tutorialTextTime stays negative: the overlay keeps its full
  // alpha at once and its text stays hidden.
  setShown(TutorialUI::MenuOverlay, active);
  setShown(TutorialUI::MenuOverlay_FindKey, active);
  if (shared && shared->tutorialKeyCam) shared->tutorialKeyCam->setActive(active);
  if (shared && shared->tutorialKeyDisplay) shared->tutorialKeyDisplay->setActive(active);
  tutorialOpponentHidden = active;
  // The main UI goes off on entry and on again on exit; SwipeToMove's entry turns it off once more
  // within the same transition.
  toggleMainGameplayUI(!active, !active, !active, !active);
}

void Room::setSwipeToMoveState(bool active) {
  if (active) tutorialState = TutorialStep::SwipeToMove;
  highlight(*this, active, tutorialRoomSeg.get());
  setShown(TutorialUI::SwipeToMove, active);
  // Without a segment both sides compare equal, so neither direction is shown.
  const float segX = tutorialRoomSeg ? tutorialRoomSeg->transform()->position().x : startPosition.x;
  // The view follows the finger, so a segment to the right is reached by swiping left: a start at
  // 0 with the segment at 5 shows Left.
  setShown(TutorialUI::SwipeToMove_Left, active && startPosition.x < segX);
  setShown(TutorialUI::SwipeToMove_Right, active && startPosition.x > segX);
  tutorialOpponentHidden = active;
  toggleMainGameplayUI(!active, !active, !active, !active);
}

void Room::setHighlightedRoomSegState(bool active) {
  if (active) tutorialState = TutorialStep::HighlightedRoomSeg;
  tutorialOpponentHidden = active;
  // The same target as in SwipeToMove, set again because that step's exit has just cleared it.
  highlight(*this, active, tutorialRoomSeg.get());
  arrowAt(*this, active, GameplayUI::SafeArea_TutorialSegHintPos.get(), false);
  if (!active) fixedCamera = false;
}

void Room::setHighlightedDummyItemState(bool active) {
  if (active) tutorialState = TutorialStep::HighlightedDummyItem;
  tutorialOpponentHidden = active;
  highlight(*this, active, tutorialDummyItem.get());
}

void Room::setHighlightedDrawer(bool active) {
  if (active) tutorialState = TutorialStep::HighlightedDrawer;
  tutorialOpponentHidden = active;
  overlayText(*this, active, Localization::lookupInDictionary("tutorialDummyItem"), TEXT_DELAY);
  highlight(*this, active, tutorialDrawer.get());
  // The highlight's size and offset belong to this step alone, and the exit puts back the values
  // tutorialInit set.
  highlightMultiplier = active ? 1.5f : 1.0f;
  highlightOffset = active ? engine::Vector3(0.0f, 0.0f, 0.15f) : engine::Vector3::zero;
  const engine::Renderer* drawer = rendererOf(tutorialDrawer.get());
  setShown(TutorialUI::DrawerArrow, active && drawer);
  if (active && drawer && player.camera && TutorialUI::DrawerArrow) {
    const engine::Bounds bounds = drawer->bounds();
    // Aims just before the face at the greatest z, not at the middle of the box: a center z of 1.0
    // with a half-depth of 0.4 gives 1.43.
    const engine::Vector3 front{bounds.center.x, bounds.center.y, bounds.max().z + 0.03f};
    const engine::Vector3 at = player.camera->worldToScreenPoint(front);
    engine::Transform* pointer = TutorialUI::DrawerArrow.get();
    // Placed once, on entry; tutorialUpdate afterwards only shows or hides it.
    pointer->setPosition({at.x, at.y, pointer->position().z});
  }
}

void Room::setHighlightedPickupState(bool active) {
  if (active) tutorialState = TutorialStep::HighlightedPickup;
  tutorialOpponentHidden = active;
  // The opponent's name goes and returns with this step.
  if (enemyPlayer && enemyPlayer->nameText) enemyPlayer->nameText->gameObject()->setActive(!active);
  highlight(*this, active, tutorialPickupItem.get());
}

void Room::setHighlightedPowerupBoxState(bool active) {
  if (active) tutorialState = TutorialStep::HighlightedPowerupBox;
  // Must be zero before the first touch, since two counted actions end the step.
  if (active) tutorialPowerupActionCount = 0;
  highlight(*this, active, tutorialPowerupBox.get());
}

void Room::setHighlightedBackState(bool active) {
  if (active) tutorialState = TutorialStep::HighlightedBack;
  // Not undone on exit, as the player needs the button for the remainder of the match.
  if (active) setShown(GameplayUI::SafeArea_Back_Button, true);  // and it stays
  overlayText(*this, active, Localization::lookupInDictionary("tutorialPowerupPickup"), TEXT_DELAY);
  arrowAt(*this, active, GameplayUI::SafeArea_Back_Button_HintPos.get(), false);
}

void Room::setHighlightedPowerupState(bool active) {
  if (active) tutorialState = TutorialStep::HighlightedPowerup;
  // Keeps the view still while the player is pointed to the inventory slot.
  fixedCamera = active;
  arrowAt(*this, active, GameplayUI::SafeArea_InventoryPowerups_Slots_Slot1_HintPos.get(), false);
  overlayText(*this, active, Localization::lookupInDictionary("tutorialThrowPowerup"), 2.0f * TEXT_DELAY);
}

void Room::setThrowingPowerupState(bool active) {
  if (active) tutorialState = TutorialStep::ThrowingPowerup;
  // Takes the camera again after the previous step's exit freed it, and holds it until the duel is
  // over.
  fixedCamera = active;
}

void Room::setFindAllState(bool active) {
  if (active) tutorialState = TutorialStep::FindAll;
  overlayText(*this, active, Localization::lookupInDictionary("tutorialFindItems"), TEXT_DELAY);
  // This step is also reached when the room lacks some pieces, so the shelf may be absent; then no
  // arrow is shown.
  arrowAt(*this, active, tutorialShelf ? tutorialShelf->transform() : nullptr, true);
}

void Room::setFoundLastKeyState(bool active) {
  if (active) tutorialState = TutorialStep::FoundLastKey;
  overlayText(*this, active, Localization::lookupInDictionary("tutorialFoundKey"), TEXT_DELAY);
}
