// The debug test rooms: instead of a match's tree, a small room around one puzzle or one segment
// template, with what it needs around it, so that a puzzle or a piece of furniture being worked on
// can be tried at once without a match. The build runs them after setting up its generation
// context and keeps the context afterwards. Also the printer of a tree's quest graph, which the
// authoring tools use.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "match/room.h"
#include "room/collection_check.h"

namespace {

template <class T, class U>
bool listedId(const std::vector<T>& ids, const U& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The inventory's part count of a heap (or an item without one), unless it has one already.
void countHeapOnce(engine::OrderedMap<std::string, int>& counts, const PID& heapId, int parts) {
  if (!counts.contains(heapId.value())) counts[heapId.value()] = parts;
}

// The segment and those in its slots, slot by slot, depth first.
template <class Visit>
void eachInTree(Segment* seg, const Visit& visit) {
  if (!seg) return;
  visit(*seg);
  for (const engine::Ref<SegSlot>& slot : seg->slots) {
    if (slot) eachInTree(slot->assignedSeg.get(), visit);
  }
}

// A segment room's puzzle that needs a hint: the first part of one of its hints placed with its
// chain in a drawn room slot, the first pickup item of the part's name there active, and the
// puzzle linked to it (a hint to pick up is picked up at once while the inventory has space).
void setUpHintedPuzzle(Room& room, SegScriptable* s, const PuzzleDifficulties& d) {
  const std::vector<ScriptableHint> hints = room.getScriptableHintsFor(s->id);
  if (hints.empty()) {
    engine::logError("Test room: the puzzle " + s->id.value() + " has no hint; it is not initialised");
    return;
  }
  const ScriptableHint& hint = hints[static_cast<std::size_t>(room.randomRange(0, static_cast<int>(hints.size())))];
  const SegItem* part = hint.parts.empty() ? nullptr : hint.parts.front().get();
  Segment* top = part && part->seg ? room.createPartialSegTreeFor(part->seg.get(), false) : nullptr;
  SegItem* item = nullptr;
  eachInTree(top, [&](Segment& placed) {
    SegItem* pickup = placed.pickupItem.get();
    if (!item && pickup && pickup->gameObject()->name() == part->gameObject()->name()) item = pickup;
  });
  if (!item || (item->type != ItemType::PickupHint && !item->hint)) {
    engine::logError("Test room: no hint item was placed for the puzzle " + s->id.value() + "; it is not initialised");
    return;
  }
  item->gameObject()->setActive(true);
  if (item->type == ItemType::PickupHint) {
    room.initScriptableWithHintItem(s, d.difficulty, d.min, d.max, item);
    if (room.doesInventoryHasSpaceFor(item->id)) {
      countHeapOnce(room.player.inventory.itemHeapCounts, item->id, 1);
      room.pickupSegItem(item);
    }
  } else {
    room.connectAndInitScriptableAndHint(s, d.difficulty, d.min, d.max, item->hint.get(), nullptr);
  }
}

// The indices of the quest graph that the printer follows: each node's room segment among the
// tree's and each required node among all nodes.
std::optional<std::string> checkQuestLayers(const RoomTree& tree) {
  if (!tree.questLayers) return std::nullopt;
  const std::size_t roomSegs = tree.roomSegs ? tree.roomSegs->size() : 0;
  std::size_t nodes = 0;
  for (std::size_t l = 0; l < tree.questLayers->size(); ++l) {
    const auto& layer = (*tree.questLayers)[l];
    if (!layer) return "questLayers[" + std::to_string(l) + "] is null";
    nodes += layer->size();
  }
  for (std::size_t l = 0; l < tree.questLayers->size(); ++l) {
    const auto& layer = *(*tree.questLayers)[l];
    for (std::size_t i = 0; i < layer.size(); ++i) {
      const std::string where = "questLayers[" + std::to_string(l) + "][" + std::to_string(i) + "]";
      if (!layer[i]) return where + " is null";
      const CompactQuestNode& node = *layer[i];
      if (node.roomSegId >= roomSegs) {
        return where + ": room segment " + std::to_string(node.roomSegId) + " is outside the " +
               std::to_string(roomSegs) + " room segments";
      }
      if (!node.requiredQuests) continue;
      for (std::uint8_t required : *node.requiredQuests) {
        if (required >= nodes) {
          return where + ": required node " + std::to_string(required) + " is outside the " + std::to_string(nodes) +
                 " nodes";
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

Segment* Room::createPartialSegTreeFor(Segment* seg, bool center) {
  if (!seg) {
    engine::logError("Test room: no template to place");
    return nullptr;
  }
  // 1.-2. The chain up to a room segment: each entry's slot index in the next entry's slots.
  std::vector<Segment*> chain{seg};
  std::vector<std::size_t> slotIndices{0};  // the first entry sits in no slot of the chain
  while (!isRoomSeg(*chain.back())) {
    const std::vector<engine::Ref<SegSlot>> slots = getSlotsFor(*chain.back());
    // A draw from no candidates would give 0 without drawing, and there is no slot 0.
    if (slots.empty()) {
      engine::logError("Test room: no slot fits " + chain.back()->pname.value);
      return nullptr;
    }
    SegSlot* slot = slots[static_cast<std::size_t>(randomRange(0, static_cast<int>(slots.size())))].get();
    Segment* owner = slot ? slot->seg.get() : nullptr;
    const auto at = owner ? std::find_if(owner->slots.begin(), owner->slots.end(),
                                         [&](const engine::Ref<SegSlot>& s) { return s.get() == slot; })
                          : std::vector<engine::Ref<SegSlot>>::iterator{};
    if (!owner || at == owner->slots.end()) {
      engine::logError("Test room: a slot that fits " + chain.back()->pname.value + " belongs to no template");
      return nullptr;
    }
    chain.push_back(owner);
    slotIndices.push_back(static_cast<std::size_t>(at - owner->slots.begin()));
  }
  // 3.-4.
  Segment* roomSeg = chain.back();
  std::vector<engine::Ref<RoomSlot>> roomSlots = getRoomSlotsForRoomSeg(*roomSeg);
  if (roomSlots.empty()) {
    engine::logError("Test room: no room slot fits " + roomSeg->pname.value);
    return nullptr;
  }
  RoomSlot* roomSlot = nullptr;
  if (center) {
    sortRoomSlotsByHorizontalPos(roomSlots);
    roomSlot = roomSlots[roomSlots.size() / 2].get();
  } else {
    roomSlot = roomSlots[static_cast<std::size_t>(randomRange(0, static_cast<int>(roomSlots.size())))].get();
  }
  // 5.-6. Down the chain, each into its slot of the copy placed just before.
  Segment* placed = putRoomSeg(roomSeg, roomSlot);
  Segment* parent = placed;
  for (std::size_t i = chain.size() - 1; i-- > 0;) parent = putSeg(chain[i], parent->slots[slotIndices[i + 1]].get());
  return placed;
}

Segment* Room::walkDownPartialSegTree(Segment* top, const PName& pname) {
  Segment* at = top;
  for (int pass = 0; at && at->pname != pname && pass < PARTIAL_SEG_TREE_PASSES; ++pass) {
    // The index runs on across a move: the scan goes on in the new segment's slots.
    for (std::size_t i = 0; i < at->slots.size(); ++i) {
      if (Segment* below = at->slots[i] ? at->slots[i]->assignedSeg.get() : nullptr) at = below;
    }
  }
  return at;
}

void Room::scriptableTestingProcedure(const PID& scriptableId) {
  // 1.
  resetRoom();
  const std::vector<engine::Ref<Segment>> segs = getSegsWithScriptable(scriptableId);
  if (segs.empty()) {
    engine::logError("Test room: no template holds the puzzle " + scriptableId.value());
    return;
  }
  if (!createPartialSegTreeFor(segs[static_cast<std::size_t>(randomRange(0, static_cast<int>(segs.size())))].get(),
                               true)) {
    return;
  }
  // 2. The requested puzzle, not one a segment of its chain holds.
  SegScriptable* s = nullptr;
  for (const engine::Ref<Segment>& seg : segList) {
    SegScriptable* held = seg ? seg->scriptable.get() : nullptr;
    if (held && held->id == scriptableId) {
      s = held;
      break;
    }
  }
  if (!s) {
    engine::logError("Test room: the placed segments hold no puzzle " + scriptableId.value());
    return;
  }
  // 3.
  const bool needsItems = !getScriptablePutItemIds(*s).empty();
  const std::vector<ScriptableHint> hints = getScriptableHintsFor(*s);
  const PuzzleDifficulties d = getPuzzleDifficulties(*s, -1);
  // 4. The test room hands the puzzle its items at once.
  if (needsItems) {
    s->missingItems.clear();
    initScriptable(s, d.difficulty, d.min, d.max, nullptr);
    return;
  }
  // 6.
  if (hints.empty()) {
    initScriptable(s, d.difficulty, d.min, d.max, nullptr);
    return;
  }
  // 5.
  const ScriptableHint& hint = hints[static_cast<std::size_t>(randomRange(0, static_cast<int>(hints.size())))];
  SegItem* part = hint.parts.empty() ? nullptr : hint.parts.front().get();
  Segment* partSeg = part ? part->seg.get() : nullptr;
  if (!partSeg) {
    engine::logError("Test room: a hint of the puzzle " + scriptableId.value() + " has no part; it is not initialised");
    return;
  }
  Segment* top = createPartialSegTreeFor(partSeg, true);
  if (!top) return;
  Segment* reached = walkDownPartialSegTree(top, partSeg->pname);
  SegItem* item = reached ? reached->pickupItem.get() : nullptr;
  if (!item || item->gameObject()->name() != part->gameObject()->name() || !item->hint) {
    engine::logError("Test room: no hint item " + part->gameObject()->name() + " was placed for the puzzle " +
                     scriptableId.value() + "; it is not initialised");
    return;
  }
  item->gameObject()->setActive(true);
  connectAndInitScriptableAndHint(s, d.difficulty, d.min, d.max, item->hint.get(), nullptr);
}

void Room::segTestingProcedure(const PName& pname) {
  // 1.
  resetRoom();
  Segment* seg = getSegWithPName(pname);
  if (!seg) {
    engine::logError("Test room: no template is named '" + pname.value + "'");
    return;
  }
  Segment* root = createPartialSegTreeFor(seg, true);
  if (!root) return;
  Inventory& inventory = player.inventory;
  // 2. Every pickup active and its heap counted once; every empty slot filled from the engine's
  // global random, which a slot no template fits does not draw from.
  auto fillSegTree = [&](auto&& self, Segment* at) -> void {
    if (SegItem* pickup = at->pickupItem.get()) {
      pickup->gameObject()->setActive(true);
      const ItemHeap* heap = getItemHeap(pickup->id);
      const PID heapId = heap ? heap->id : pickup->id;
      const int parts = heap ? static_cast<int>(heap->partsIds.size()) : 1;
      countHeapOnce(inventory.itemHeapCounts, heapId, parts);
    }
    for (const engine::Ref<SegSlot>& slot : at->slots) {
      if (!slot) continue;
      if (!slot->assignedSeg) {
        const std::vector<engine::Ref<Segment>> fitting = getSegsForSlot(*slot);
        if (fitting.empty()) continue;
        putSeg(fitting[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(fitting.size())))].get(),
               slot.get());
      }
      self(self, slot->assignedSeg.get());
    }
  };
  fillSegTree(fillSegTree, root);
  // 3. One of each put item's id, while the inventory has space.
  std::vector<PID> putIds;
  std::vector<SegScriptable*> scriptables;
  eachInTree(root, [&](Segment& placed) {
    if (SegItem* put = placed.putItem.get(); put && !listedId(putIds, put->id)) putIds.push_back(put->id);
    if (SegScriptable* s = placed.scriptable.get()) scriptables.push_back(s);
  });
  for (const PID& id : putIds) {
    if (!doesInventoryHasSpaceFor(id)) continue;
    countHeapOnce(inventory.itemHeapCounts, id, 1);
    addItem(id);
  }
  // 4.
  const PuzzlesIds& ids = *gen->puzzlesIds;
  for (SegScriptable* s : scriptables) {
    const PuzzleDifficulties d = getPuzzleDifficulties(*s, -1);
    if (listedId(ids.reqNothing, s->id)) {
      initScriptable(s, d.difficulty, d.min, d.max, nullptr);
    } else if (listedId(ids.reqItems, s->id)) {
      if (doesInventoryHasSpaceFor(s->id)) {
        countHeapOnce(inventory.itemHeapCounts, s->id, 1);
        addItem(s->id);
      }
      initScriptable(s, d.difficulty, d.min, d.max, nullptr);
    } else if (listedId(ids.reqHint, s->id)) {
      setUpHintedPuzzle(*this, s, d);
    }
    // Listed nowhere: left uninitialised.
  }
}

void Room::generateRoom(const RoomGenParams& /*genParams: not read*/, const RoomTree& roomTree,
                        const std::vector<PID>& powerups, const std::vector<PID>& precomputePowerups,
                        const std::vector<PID>& ownedPowerups, bool isTutorial) {
  resetRoom();
  instantiateFromRoomTree(roomTree, powerups, precomputePowerups, ownedPowerups, isTutorial);
}

void Room::debugPrintRoomTreeQuest(const RoomTree& tree) const {
  const std::size_t flatCount = std::min(getFlatAllRoomSlots().size(), MAX_ROOM_SLOTS);
  std::optional<std::string> problem = validateRoomTree(tree, RoomCollectionForTrees(roomCollection), flatCount);
  if (!problem) problem = checkQuestLayers(tree);
  if (problem) {
    engine::logError("Room tree rejected: " + *problem);
    return;
  }
  if (!tree.questLayers) return;
  const auto& layers = *tree.questLayers;
  // Required nodes are named by their flat index, layer by layer.
  std::vector<std::string> names;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    for (std::size_t i = 0; i < layers[l]->size(); ++i) {
      names.push_back("(" + std::to_string(l) + ", " + std::to_string(i) + ")");
    }
  }
  for (std::size_t l = 0; l < layers.size(); ++l) {
    engine::log("Layer " + std::to_string(l) + ":");
    for (std::size_t i = 0; i < layers[l]->size(); ++i) {
      const CompactQuestNode& node = *(*layers[l])[i];
      const std::size_t segId = (*tree.roomSegs)[node.roomSegId]->segId;
      const Segment* seg = roomCollection.segs[segId].get();
      std::string required;
      if (node.requiredQuests) {
        for (std::uint8_t k : *node.requiredQuests) required += (required.empty() ? "" : ", ") + names[k];
      }
      engine::log("Node (" + std::to_string(l) + "," + std::to_string(i) + ") = roomSeg [" +
                  (seg ? seg->pname.value : std::string("null")) + "], points [" + std::to_string(node.points) +
                  "], time [" + std::to_string(node.time) + "], powerup [" + std::to_string(node.powerup) +
                  "], required [" + required + "]");
    }
  }
}
