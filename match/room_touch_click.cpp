// A click on the touch targets under the finger: the hits are taken nearest first, first along a
// ray and then, when nothing acted, along a sphere; the first target whose action can act acts.
// Zoom targets met on the way are kept as candidates, and when a pass ends without an action the
// camera moves into the first of them whose plan is valid.
#include <algorithm>
#include <array>
#include <vector>

#include "engine/device.h"
#include "engine/math/mathf.h"
#include "engine/math/rect.h"
#include "engine/object/game_object.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/localization/localization.h"
#include "match/battleship_game.h"
#include "match/room.h"
#include "match/room_util.h"
#include "room/room_shared.h"

namespace {

constexpr float POOF_CHAIN_STEP = 0.075f;

// What a hit's branch lets the click do next.
enum class Then { GoOn, EndPass, EndClick };

// One hit of a click, with what the click keeps across its two passes.
struct Click {
  Room& room;
  const TouchTargetHit& hit;
  TouchTarget& tt;
  std::vector<TouchTargetHit>& zoomCandidates;
  bool& camSwitchRayDisabled;
};

// The nearest camera area above the object, starting at its parent.
SegCamArea* camAreaAbove(const engine::GameObject& go) {
  for (engine::Transform* t = go.transform()->parent(); t; t = t->parent()) {
    if (auto* area = t->gameObject()->getComponent<SegCamArea>()) return area;
  }
  return nullptr;
}

// The screen rectangle (GUI coordinates: origin top left) of the object's renderer bounds, as the
// camera sees them; empty without a renderer or a camera.
engine::Rect guiRectOf(const engine::GameObject& go, const engine::Camera* camera) {
  const auto* renderer = go.getComponent<engine::Renderer>();
  if (!renderer || !camera) return {};
  const engine::Bounds bounds = renderer->bounds();
  const float height = static_cast<float>(engine::Device::screenHeight());
  engine::Vector2 lo(engine::Mathf::Infinity, engine::Mathf::Infinity);
  engine::Vector2 hi(-engine::Mathf::Infinity, -engine::Mathf::Infinity);
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 e = bounds.extents;
    const engine::Vector3 point = bounds.center + engine::Vector3(corner & 1 ? e.x : -e.x, corner & 2 ? e.y : -e.y,
                                                                  corner & 4 ? e.z : -e.z);
    engine::Vector2 screen = xy(camera->worldToScreenPoint(point));
    screen.y = height - screen.y;
    lo = engine::Vector2::min(lo, screen);
    hi = engine::Vector2::max(hi, screen);
  }
  return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

bool hopAnimsPlaying(const Room& room, const std::vector<engine::Ref<SegAnimation>>& anims) {
  return std::any_of(anims.begin(), anims.end(), [&](const engine::Ref<SegAnimation>& anim) {
    return std::find(room.hopAnims.begin(), room.hopAnims.end(), anim) != room.hopAnims.end();
  });
}

// A slot that can be put now: not flying already (into a puzzle or to a place) and, for a heap,
// with every part collected. Otherwise a second place could take the item's flight from the first,
// whose target is gone by then, or a place could take a heap it never gets whole.
bool canBePut(const Item& slot) {
  int free = 0;
  return !slot.putAnim && !slot.putAnim2 && !Room::getItemPartsFreeIndex(slot, free);
}

Then block(Click&) { return Then::EndPass; }

// A camera-switch blocker counts while it lies in no area or in the zoomed one.
Then camBlock(Click& c) {
  SegCamArea* area = camAreaAbove(*c.tt.gameObject());
  if (!area || area == c.room.getZoomedCamArea()) c.camSwitchRayDisabled = true;
  return Then::GoOn;
}

// The door's locks open the penalty puzzle from the overview, unless one is open and not closing.
Then doorLock(Click& c) {
  Room& room = c.room;
  if (room.isCamZoomed() || room.isModalScriptableActive()) return Then::GoOn;
  room.spawnModalScriptable();
  return room.isModalScriptableActive() ? Then::EndClick : Then::GoOn;
}

Then exitDoor(Click& c) {
  if (c.room.battleshipGame) {
    c.room.messageDisplay(Localization::lookupInDictionary("finishBattleshipFirst"));
  } else {
    c.room.exitThroughDoor();
  }
  return Then::EndClick;
}

Then zoom(Click& c) {
  c.zoomCandidates.push_back(c.hit);
  return Then::GoOn;
}

// A live butterfly on the piece takes the tap, and the targets behind are looked at.
bool swatsButterfly(Click& c) {
  ItemButterfly* bug = c.room.getBugOnItem(c.tt.piece.get());
  if (!bug) return false;
  c.room.hitButterfly(*bug);
  return true;
}

Then extinguishFire(Click& c) {
  c.room.extinguishFire(c.tt.gameObject());
  return Then::EndClick;
}

// The record of the tapped butterfly; one without a record (destroyed, or never listed) does
// nothing and the scan goes on.
Then bugs(Click& c) {
  for (const std::shared_ptr<ItemButterfly>& bug : c.room.itemButterflies) {
    if (bug && bug->butterfly && bug->butterfly->gameObject() == c.tt.gameObject()) {
      c.room.hitButterfly(*bug);
      return Then::EndClick;
    }
  }
  return Then::GoOn;
}

Then pickup(Click& c) {
  Room& room = c.room;
  if (swatsButterfly(c)) return Then::GoOn;
  auto* item = dynamic_cast<SegItem*>(c.tt.piece.get());
  if (!item) return Then::GoOn;
  // A hint is looked at, never taken: a board on furniture stays where it is as a hint item does.
  if (item->type == ItemType::PickupHint || item->type == ItemType::StaticHint) {
    if (std::shared_ptr<ItemZoom> zoom = room.getItemZoom(item->id)) room.itemHintZoom = zoom;
    return Then::EndClick;
  }
  // A full inventory leaves the item in the room, and the targets behind it are looked at.
  if (!room.doesInventoryHasSpaceFor(item->id)) return Then::GoOn;
  room.pickupSegItem(item);
  room.segPieceFinished(item);
  TouchTarget::remove(&c.tt);
  return Then::EndClick;
}

// The unfinished poofs of the touched one's stack at or below its index clear one after another,
// last listed first, each about 0.075 s after the one before.
void poofChain(Room& room, SegPoof& touched, const engine::TemplateRef& poofPrefab) {
  const Segment* seg = touched.seg.get();
  if (!seg) return;
  const std::vector<engine::Ref<SegPoof>> poofs = seg->poofs;  // finishing may change the segment
  int n = 0;
  for (std::size_t i = poofs.size(); i-- > 0;) {
    SegPoof* p = poofs[i].get();
    if (!p || p == &touched || p->finished || p->doesNotFinish || p->group != touched.group || p->index < 0 ||
        p->index > touched.index || !p->gameObject()->activeSelf()) {
      continue;
    }
    room.segPieceFinished(p);
    const float from = static_cast<float>(n) * POOF_CHAIN_STEP;
    const float delay = engine::Random::range(from, from + POOF_CHAIN_STEP) + POOF_CHAIN_STEP;
    room.createPoof(p->gameObject(), poofPrefab, delay);
    TouchTarget::findAndRemove(p->gameObject(), TTAction::Poof);
    if (ItemButterfly* bug = room.getBugOnItem(p)) room.sendButterflyAway(*bug);
    ++n;
  }
}

Then poof(Click& c) {
  Room& room = c.room;
  if (swatsButterfly(c)) return Then::GoOn;
  auto* poof = dynamic_cast<SegPoof*>(c.tt.piece.get());
  if (!poof) return Then::GoOn;
  const engine::TemplateRef poofPrefab = room.shared ? room.shared->poofPrefab : engine::TemplateRef();
  // A poof the running Quest seeks flies to its panel instead of vanishing in a cloud.
  if (!room.questPoofTapped(*poof)) room.createPoof(poof->gameObject(), poofPrefab, -1.0f);
  if (!poof->finished) {
    room.segPieceFinished(poof);
    if (poof->index != -1) poofChain(room, *poof, poofPrefab);
  }
  TouchTarget::remove(&c.tt);
  return Then::EndClick;
}

// The held item flies from its slot to the place, shrinking to the place's size on the screen.
void startPutFlight(Room& room, const std::shared_ptr<Item>& slot, SegItem& place) {
  auto anim = std::make_shared<ItemPutAnim>();
  anim->item = slot.get();
  anim->putItem = &place;
  engine::RectTransform* icon = slot->transform.get();
  const engine::Vector2 start = icon ? icon->anchoredPosition() : xy(slot->itemPos);
  engine::Vector2 end = start;
  if (room.player.camera) {
    const engine::Vector2 screen = xy(room.player.camera->worldToScreenPoint(place.transform()->position()));
    end = screen;
    if (const engine::RectTransform* parent = icon ? icon->parentRect() : nullptr) {
      engine::RectTransformUtility::screenPointToLocalPointInRectangle(*parent, screen, end);
    }
  }
  anim->bezeir = room.createBezeirAnim(start, end);
  engine::RawImage* image = slot->image.get();
  if (image) anim->startSize = image->rectTransform()->sizeDelta();
  // The room's camera is the scene's main camera.
  const engine::Rect rect = guiRectOf(*place.gameObject(), room.player.camera.get());
  const float scaleX = image ? image->transform()->lossyScale().x : 1.0f;
  // An icon scaled to nothing keeps the place's size, not an infinite one.
  const float perScale = scaleX != 0.0f ? 1.0f / scaleX : 1.0f;
  const float s = std::max(rect.width, rect.height) * perScale * 0.7f;
  anim->endSize = engine::Vector2(s, s);
  anim->fadeOut = true;
  slot->putAnim2 = anim;
}

Then put(Click& c) {
  Room& room = c.room;
  auto* place = dynamic_cast<SegItem*>(c.tt.piece.get());
  if (!place || !room.isSegPieceEnabled(place)) return Then::GoOn;
  const std::shared_ptr<Item> slot = room.getInventoryItemWithId(place->id);
  const bool hopping = hopAnimsPlaying(room, place->hopAnims);
  if (slot && canBePut(*slot) && !hopping) {
    if (Segment* seg = place->seg.get()) TouchTarget::findAndRemove(seg->gameObject(), TTAction::Put);
    startPutFlight(room, slot, *place);
    return Then::EndClick;
  }
  // Not held: the place hops to show where the item goes.
  if (!place->hopAnims.empty() && !hopping) {
    room.hopAnims.insert(room.hopAnims.end(), place->hopAnims.begin(), place->hopAnims.end());
    return Then::EndClick;
  }
  return Then::GoOn;
}

// The branches in the order a hit is tested against them; a target has one action, so at most one
// applies. A solve target (DEBUG_ScriptableSolve) and any action not listed let the scan go on.
struct Branch {
  TTAction action;
  Then (*run)(Click&);
};
constexpr std::array<Branch, 10> BRANCHES{{
    {TTAction::ExtinguishFire, extinguishFire},
    {TTAction::Block, block},
    {TTAction::CamBlock, camBlock},
    {TTAction::DoorLock, doorLock},
    {TTAction::Exit, exitDoor},
    {TTAction::Zoom, zoom},
    {TTAction::Pickup, pickup},
    {TTAction::Bugs, bugs},
    {TTAction::Poof, poof},
    {TTAction::Put, put},
}};

}  // namespace

bool Room::touchClick(const ExTouch& firstTouch, std::initializer_list<TTAction> ignored) {
  // Kept across both passes: the candidates hold copies, which the second query leaves alone.
  std::vector<TouchTargetHit> zoomCandidates;
  bool camSwitchRayDisabled = false;
  for (int pass = 0; pass < 2; ++pass) {
    bool passEnded = false;
    for (const TouchTargetHit& hit : getTouchTargetHits(firstTouch.pos, pass == 1, -1.0f)) {
      TouchTarget* tt = hit.tt.get();
      if (!tt) continue;
      Click click{*this, hit, *tt, zoomCandidates, camSwitchRayDisabled};
      for (const Branch& branch : BRANCHES) {
        if (!isValidTTAction(tt, branch.action, ignored)) continue;
        const Then then = branch.run(click);
        if (then == Then::EndClick) {
          if (clickObserver) clickObserver(*tt);
          return true;
        }
        passEnded = then == Then::EndPass;
        break;
      }
      if (passEnded) break;
    }
    // Pass 0's candidates first, nearest first within a pass.
    for (const TouchTargetHit& candidate : zoomCandidates) {
      const TouchTarget* tt = candidate.tt.get();
      auto* area = tt ? dynamic_cast<SegCamArea*>(tt->piece.get()) : nullptr;
      const CamMoveAction action = getCameraMoveAction(area, camSwitchRayDisabled);
      if (!action.valid) continue;
      applyCameraMoveAction(action, candidate, tt);
      if (clickObserver && tt) clickObserver(*tt);
      return true;
    }
  }
  return false;
}
