#include "room/collection_check.h"

#include <algorithm>
#include <set>

namespace {

const Segment* segAt(const RoomCollection& collection, std::size_t index) {
  return index < collection.segs.size() ? collection.segs[index].get() : nullptr;
}

bool contains(const std::vector<PID>& ids, const PID& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string nameOf(const engine::Component* component) {
  return component ? "\"" + component->gameObject()->name() + "\"" : "null";
}

bool isBelow(const engine::Component& piece, const engine::Component& root) {
  return piece.transform() == root.transform() || piece.transform()->isChildOf(root.transform());
}

template <class Kind>
std::optional<std::string> kindWithinPieces(const Segment& seg, const std::vector<engine::Ref<Kind>>& kind,
                                            const char* list) {
  for (const engine::Ref<Kind>& piece : kind) {
    const bool listed = std::any_of(seg.pieces.begin(), seg.pieces.end(),
                                    [&](const engine::Ref<SegPiece>& p) { return p.get() == piece.get(); });
    if (!piece || !listed) {
      return "segment " + nameOf(&seg) + ": " + list + " holds " + nameOf(piece.get()) + ", which pieces does not";
    }
  }
  return std::nullopt;
}

std::optional<std::string> checkSegment(const RoomCollection& collection, const Segment& seg) {
  const std::string name = "segment " + nameOf(&seg);
  for (const engine::Ref<SegPiece>& piece : seg.pieces) {
    if (!piece) return name + ": a piece is missing";
    if (!isBelow(*piece, seg)) return name + ": piece " + nameOf(piece.get()) + " is not below the segment";
  }
  for (auto problem : {kindWithinPieces(seg, seg.camAreas, "camAreas"), kindWithinPieces(seg, seg.slots, "slots"),
                       kindWithinPieces(seg, seg.anims, "anims"), kindWithinPieces(seg, seg.poofs, "poofs"),
                       kindWithinPieces(seg, seg.questItems, "questItems")}) {
    if (problem) return problem;
  }
  // One of each at most: the fields hold one, and no further piece of the kind may hide in pieces.
  int pickups = 0, puts = 0, puzzles = 0;
  for (const engine::Ref<SegPiece>& piece : seg.pieces) {
    if (auto* item = dynamic_cast<SegItem*>(piece.get())) (item->type == ItemType::Put ? puts : pickups)++;
    if (dynamic_cast<SegScriptable*>(piece.get())) ++puzzles;
  }
  if (pickups > 1) return name + " has " + std::to_string(pickups) + " items to pick up";
  if (puts > 1) return name + " has " + std::to_string(puts) + " places to put an item";
  if (puzzles > 1) return name + " has " + std::to_string(puzzles) + " puzzles";
  // A board on furniture stays where it is: only items the player takes need an icon.
  if (seg.pickupItem && seg.pickupItem->type != ItemType::StaticHint) {
    const PID& id = seg.pickupItem->id;
    const bool snapshot = std::any_of(collection.snapshotItems.begin(), collection.snapshotItems.end(),
                                      [&](const engine::Ref<SnapshotItem>& s) { return s && s->itemId == id; });
    if (!snapshot) return name + ": no snapshot item shows the item " + id.value();
  }
  return std::nullopt;
}

std::optional<std::string> checkSlots(const RoomData& room, std::size_t index) {
  const std::string name = "room size " + std::to_string(index);
  if (!room.doorSlot) return name + " has no door slot";
  std::set<const RoomSlot*> seen;
  // Depth-first from the top slots; a slot met twice is listed twice or closes a cycle.
  auto visit = [&](const auto& self, const RoomSlot* slot, const RoomSlot* parent) -> std::optional<std::string> {
    if (!slot) return name + ": a room slot is missing";
    if (!seen.insert(slot).second) return name + ": room slot " + nameOf(slot) + " is listed twice";
    if (slot->parent.get() != parent) {
      return name + ": room slot " + nameOf(slot) + " has parent " + nameOf(slot->parent.get()) + ", not " +
             nameOf(parent);
    }
    for (const engine::Ref<RoomSlot>& child : slot->childSlots) {
      if (auto problem = self(self, child.get(), slot)) return problem;
    }
    return std::nullopt;
  };
  if (auto problem = visit(visit, room.doorSlot.get(), nullptr)) return problem;
  for (const engine::Ref<RoomSlot>& top : room.roomSlots) {
    if (auto problem = visit(visit, top.get(), nullptr)) return problem;
  }
  if (seen.size() > MAX_ROOM_SLOTS) return name + " has more than 256 room slots";
  return std::nullopt;
}

}  // namespace

int chooseRoomDataIndex(const RoomCollection& collection, std::string_view theme, int difficulty) {
  int index = 0;
  if (collection.rooms.size() == 3) {
    index = difficulty < 4 ? 0 : difficulty <= 6 ? 1 : 2;
    if (index == 0 && (theme == "PirateShip" || theme == "WesternSaloon")) index = 1;
  }
  return index;
}

std::vector<const RoomSlot*> flatRoomSlotsOf(const RoomData& room) {
  std::vector<const RoomSlot*> topSlots;
  for (const engine::Ref<RoomSlot>& slot : room.roomSlots) topSlots.push_back(slot.get());
  return flatRoomSlots(*room.doorSlot, topSlots, [](const RoomSlot& slot) {
    std::vector<const RoomSlot*> children;
    for (const engine::Ref<RoomSlot>& child : slot.childSlots) children.push_back(child.get());
    return children;
  });
}

bool RoomCollectionForTrees::isRoomSeg(std::size_t seg) const {
  const Segment* found = segAt(collection_, seg);
  return found && found->id == PID::None;
}

std::string_view RoomCollectionForTrees::segId(std::size_t seg) const {
  const Segment* found = segAt(collection_, seg);
  return found ? std::string_view(found->id.value()) : std::string_view();
}

std::size_t RoomCollectionForTrees::slotCount(std::size_t seg) const {
  const Segment* found = segAt(collection_, seg);
  return found ? found->slots.size() : 0;
}

std::string_view RoomCollectionForTrees::slotFitSegId(std::size_t seg, std::size_t slot) const {
  const Segment* found = segAt(collection_, seg);
  if (!found || slot >= found->slots.size() || !found->slots[slot]) return {};
  return found->slots[slot]->fitSegId.value();
}

std::vector<std::string> RoomCollectionForTrees::listedPuzzleIds(std::size_t seg) const {
  const Segment* found = segAt(collection_, seg);
  if (!found || !found->scriptable) return {};
  const PID& id = found->scriptable->id;
  const PuzzlesIds& ids = collection_.puzzlesIds;
  if (contains(ids.reqNothing, id) || contains(ids.reqItems, id) || contains(ids.reqHint, id)) return {id.value()};
  return {};
}

std::optional<std::string> checkRoomHandOver(const RoomParams& params, const RoomCollection& collection) {
  if (!params.roomTree) return "the match gave no room tree";
  if (params.seed == -1) return "the match gave the seed -1";
  if (collection.rooms.empty()) return "the room collection has no room size";
  const int size = chooseRoomDataIndex(collection, collection.theme, params.difficulty);
  const RoomData& room = collection.rooms[static_cast<std::size_t>(size)];
  if (!room.doorSlot) return "room size " + std::to_string(size) + " has no door slot";
  const std::size_t flatCount = std::min(flatRoomSlotsOf(room).size(), MAX_ROOM_SLOTS);
  if (auto problem = validateRoomTree(*params.roomTree, RoomCollectionForTrees(collection), flatCount)) {
    return "the room tree does not fit the room: " + *problem;
  }
  return std::nullopt;
}

std::optional<std::string> checkRoomCollection(const RoomCollection& collection) {
  for (std::size_t i = 0; i < collection.segs.size(); ++i) {
    const Segment* seg = collection.segs[i].get();
    if (!seg) return "segs[" + std::to_string(i) + "] is missing";
    if (auto problem = checkSegment(collection, *seg)) return problem;
  }
  // Builds choose among exactly three sizes by difficulty; any other count builds size 0 only.
  if (collection.rooms.size() != 1 && collection.rooms.size() != 3) {
    return "the collection has " + std::to_string(collection.rooms.size()) + " room sizes, not one or three";
  }
  for (std::size_t i = 0; i < collection.rooms.size(); ++i) {
    if (auto problem = checkSlots(collection.rooms[i], i)) return problem;
  }
  return std::nullopt;
}
