// The room's lookups of item heaps and of the collection's display copies of items. Reads only.
// A heap is found by its parts, not by its own id: the put heaps first, then the puzzles' heaps.
#include "match/room.h"

const ItemHeap* Room::getItemHeap(const PID& id) const {
  if (const ItemHeap* heap = getItemHeap(roomCollection.itemsIds.put, id)) return heap;
  return getItemHeap(roomCollection.itemsIds.puzzle, id);
}

const ItemHeap* Room::getItemHeap(const std::vector<ItemHeap>& heaps, const PID& id) {
  for (const ItemHeap& heap : heaps) {
    for (const PID& part : heap.partsIds) {
      if (part == id) return &heap;
    }
  }
  return nullptr;
}

PID Room::getItemHeapId(const PID& id) const {
  const ItemHeap* heap = getItemHeap(id);
  return heap ? heap->id : PID::None;
}

SnapshotItem* Room::getSnapshotItem(const PID& id) const {
  for (const engine::Ref<SnapshotItem>& item : roomCollection.snapshotItems) {
    if (item && item->itemId == id) return item.get();
  }
  return nullptr;
}

SnapshotZoomItem* Room::getSnapshotZoomItem(const PID& id) const {
  for (const engine::Ref<SnapshotZoomItem>& item : roomCollection.snapshotZoomItems) {
    if (item && item->itemId == id) return item.get();
  }
  return nullptr;
}
