// Placement of segments: a room segment goes into a room slot of the chosen size, any other into
// a segment slot of a placed segment. A copy placed in a slot joins its camera areas with the
// slot's, so zooming into the slot shows the rail of what stands there, and each piece learns the
// camera area it lies in. The free room slots are kept here too. The build, the generator and the
// test rooms all place this way, so both players' rooms come out alike.
#include <algorithm>

#include "engine/log.h"
#include "engine/object/instantiate.h"
#include "engine/render/renderer.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"

namespace {

template <class T, class U>
void eraseFirst(std::vector<engine::Ref<T>>& list, const U* item) {
  auto at = std::find_if(list.begin(), list.end(), [&](const engine::Ref<T>& entry) { return entry.get() == item; });
  if (at != list.end()) list.erase(at);
}

template <class T, class U>
bool among(const std::vector<engine::Ref<T>>& list, const U* item) {
  return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& entry) { return entry.get() == item; });
}

// A camera area dropped before it could finish releases what its finishing would have done.
void lowerActionCountersForCamArea(const SegCamArea& area) {
  for (const engine::Ref<SegPiece>& piece : area.actions.enable) {
    if (piece) --piece->counters.enable;
  }
  for (const engine::Ref<SegPiece>& piece : area.actions.disable) {
    if (piece) --piece->counters.disable;
  }
  for (const engine::Ref<SegPiece>& piece : area.actions.show) {
    if (piece) --piece->counters.show;
  }
  for (const engine::Ref<SegPiece>& piece : area.actions.hide) {
    if (piece) --piece->counters.hide;
  }
  for (const engine::Ref<SegAnimation>& anim : area.actions.play) {
    if (anim) --anim->counters.play;
  }
}

// Takes the area out of its segment's pieces and its enclosing area, and destroys it at once;
// links to it read null from then on.
void destroyCamArea(SegCamArea* area, Segment* seg) {
  if (seg) eraseFirst(seg->pieces, area);
  if (SegCamArea* outer = area->inCamArea.get()) eraseFirst(outer->interactables, area);
  if (TouchTarget* tt = area->tt.get()) TouchTarget::remove(tt);
  engine::destroyImmediate(area);
}

}  // namespace

Segment* Room::putRoomSeg(Segment* roomSeg, RoomSlot* roomSlot) {
  markRoomSlotAsUsed(roomSlot);
  engine::GameObject* parent = roomSlot->segParent.get();
  Segment* copy = engine::instantiate(roomSeg, parent ? parent->transform() : nullptr, false);
  copy->transform()->setLocalPosition(roomSlot->segLocalPos);
  segList.emplace_back(copy);
  roomSegList.push_back(RoomSegEntry{roomSlot, copy});
  initSegShared(copy);
  assignCamAreaToPieces(copy);
  return copy;
}

Segment* Room::putSeg(Segment* seg, SegSlot* slot) {
  engine::Transform* place = slot->transform();
  Segment* copy = engine::instantiate(seg, place->parent(), false);
  copy->transform()->setLocalPosition(place->localPosition());
  copy->transform()->setLocalRotation(place->localRotation());
  segList.emplace_back(copy);
  slot->assignedSeg = copy;
  copy->mySlot = slot;
  initSegShared(copy);

  SegCamArea* own = nullptr;
  for (const engine::Ref<SegCamArea>& area : copy->camAreas) {
    TouchTarget* tt = area ? area->tt.get() : nullptr;
    if (tt && tt->gameObject() == copy->gameObject()) {
      own = area.get();
      break;
    }
  }
  SegCamArea* slotArea = slot->camArea.get();
  if (!own) {
    if (slotArea && slotArea->cameras.empty()) {
      lowerActionCountersForCamArea(*slotArea);
      destroyCamArea(slotArea, slot->seg.get());
      slot->camArea = nullptr;
    }
  } else {
    if (!slotArea) {
      slotArea = addSegCamArea(slot->gameObject(), slot->seg.get());
      slotArea->attachedTo = slot;
      slot->camArea = slotArea;
    }
    slotArea->cameras = own->cameras;
    slotArea->dragDirection = own->dragDirection;
    slotArea->links.insert(slotArea->links.end(), own->links.begin(), own->links.end());
    eraseFirst(copy->camAreas, own);
    destroyCamArea(own, copy);
  }

  assignCamAreaToPieces(copy);
  if (slot->counters.show > 0) copy->gameObject()->setActive(false);  // a show action reveals it
  return copy;
}

void Room::assignCamAreaToPieces(Segment* seg) {
  const bool roomSeg = isRoomSeg(*seg);
  for (const engine::Ref<SegPiece>& piece : seg->pieces) {
    if (!piece) continue;
    if (roomSeg && piece->gameObject() == seg->gameObject()) continue;
    findCamAreaForPiece(piece.get(), piece->transform()->parent());
  }
  for (const engine::Ref<SegPiece>& piece : seg->pieces) {
    auto* area = dynamic_cast<SegCamArea*>(piece.get());
    if (!area || !getCamAreaThatLinksTo(*area)) continue;
    // Such an area is entered only through the one that links to it.
    if (TouchTarget* tt = area->tt.get()) TouchTarget::remove(tt);
  }
}

SegCamArea* Room::addSegCamArea(engine::GameObject* go, Segment* seg) {
  auto* area = go->addComponent<SegCamArea>();
  area->seg = seg;
  area->tt = TouchTarget::add(go, TTAction::Zoom, seg, area, false);
  area->killCam = false;
  seg->pieces.emplace_back(area);
  return area;
}

void Room::findCamAreaForPiece(SegPiece* piece, engine::Transform* start) {
  for (engine::Transform* at = start; at;) {
    engine::GameObject* go = at->gameObject();
    if (auto* area = go->getComponent<SegCamArea>()) {
      piece->inCamArea = area;
      area->interactables.emplace_back(piece);
      return;
    }
    if (auto* seg = go->getComponent<Segment>()) {
      SegSlot* slot = seg->mySlot.get();
      if (!slot) return;
      at = slot->transform();
    } else {
      at = at->parent();
    }
  }
}

void Room::markRoomSlotAsUsed(RoomSlot* roomSlot) {
  if (!gen) {
    engine::logError("markRoomSlotAsUsed: no room is being built");
    return;
  }
  if (roomSlot == gen->doorSlot.get()) return;
  if (among(gen->freeRoomSlots, roomSlot)) {
    eraseFirst(gen->freeRoomSlots, roomSlot);
    roomSlot->remainingChildSlots.clear();
    return;
  }
  RoomSlot* parent = roomSlot->parent.get();
  if (!parent) {
    // A top slot that is no longer free: it was used, or a child of it was.
    engine::logError("markRoomSlotAsUsed: the room slot " + roomSlot->gameObject()->name() + " is not free");
    return;
  }
  eraseFirst(parent->remainingChildSlots, roomSlot);
  for (const engine::Ref<RoomSlot>& link : roomSlot->links) eraseFirst(parent->remainingChildSlots, link.get());
  if (parent->remainingChildSlots.empty()) eraseFirst(gen->freeRoomSlots, parent);
}

std::vector<engine::Ref<RoomSlot>> Room::getRoomSlotsForRoomSeg(const Segment& roomSeg) const {
  std::vector<engine::Ref<RoomSlot>> found;
  if (!gen) return found;
  auto pass = [&](auto fits) {
    for (const engine::Ref<RoomSlot>& top : gen->freeRoomSlots) {
      if (!top) continue;
      // A top slot overlaps its children: it is offered only while none of them is used.
      if (top->remainingChildSlots.size() == top->childSlots.size() && fits(*top)) found.push_back(top);
      for (const engine::Ref<RoomSlot>& child : top->remainingChildSlots) {
        if (child && fits(*child)) found.push_back(child);
      }
    }
  };
  pass([&](const RoomSlot& s) { return s.hang == roomSeg.hang && s.width == roomSeg.width && s.height == roomSeg.height; });
  if (!found.empty()) return found;
  pass([&](const RoomSlot& s) { return s.hang == roomSeg.hang && s.width >= roomSeg.width && s.height >= roomSeg.height; });
  return found;
}

void Room::sortRoomSlotsByHorizontalPos(std::vector<engine::Ref<RoomSlot>>& roomSlots) {
  // An exchange sort, as both players' builds must break ties the same way.
  const std::size_t n = roomSlots.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (roomSlots[j]->horizontalPos < roomSlots[i]->horizontalPos) std::swap(roomSlots[i], roomSlots[j]);
    }
  }
}

std::vector<engine::Ref<RoomSlot>> Room::getFlatAllRoomSlots() const {
  std::vector<engine::Ref<RoomSlot>> flat;
  if (roomDataIndex < 0 || static_cast<std::size_t>(roomDataIndex) >= roomCollection.rooms.size()) return flat;
  const RoomData& room = roomCollection.rooms[static_cast<std::size_t>(roomDataIndex)];
  if (!room.doorSlot) return flat;
  for (const RoomSlot* slot : flatRoomSlotsOf(room)) flat.emplace_back(const_cast<RoomSlot*>(slot));
  return flat;
}

engine::Vector3 Room::posInFrontOfRoomSeg(const Segment& seg) const {
  const engine::Vector3 position = seg.transform()->position();
  float depth = 0.0f;
  if (const auto* renderer = seg.gameObject()->getComponent<engine::Renderer>()) {
    depth = renderer->bounds().size().z;
  } else {
    engine::logWarning("posInFrontOfRoomSeg: " + seg.gameObject()->name() + " has no renderer on its root");
  }
  const float d = seg.gameObject()->name().find("hang") != std::string::npos ? 2.0f : 1.0f;
  return engine::Vector3(position.x, position.y, std::min(maxDepthDistance, position.z + depth + d));
}

bool Room::isSegWithScrollableArea(const Segment& seg) {
  for (const engine::Ref<SegCamArea>& area : seg.camAreas) {
    if (area && area->cameras.size() > 1) return true;
  }
  for (const engine::Ref<SegSlot>& slot : seg.slots) {
    const Segment* placed = slot ? slot->assignedSeg.get() : nullptr;
    if (placed && isSegWithScrollableArea(*placed)) return true;
  }
  return false;
}

bool Room::applyStaticBatchingToGO(engine::GameObject* go) {
  if (go->getComponent<SegAnimation>() || go->getComponent<SegItem>() || go->getComponent<SegScriptable>() ||
      go->getComponent<SegPoof>()) {
    return false;
  }
  engine::Transform* t = go->transform();
  std::vector<bool> results;
  for (int i = 0; i < t->childCount(); ++i) results.push_back(applyStaticBatchingToGO(t->getChild(i)->gameObject()));
  if (std::all_of(results.begin(), results.end(), [](bool r) { return r; })) {
    if (!t->parent()) staticBatchedRoots.emplace_back(go);
    return true;
  }
  for (int i = 0; i < t->childCount(); ++i) {
    if (results[static_cast<std::size_t>(i)]) staticBatchedRoots.emplace_back(t->getChild(i)->gameObject());
  }
  return false;
}
