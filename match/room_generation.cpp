// The generation context of a build: initGen in its eight steps (context, lookup tables, group
// lists, id tables, seed, room size, the size's slots, the size's roots), the lookups over its
// tables, and the room's draws, which are valid only while the context exists.
#include <cstdint>

#include "engine/log.h"
#include "engine/time.h"
#include "match/room.h"
#include "room/collection_check.h"
#include "room/room_hash.h"

namespace {

// The first value for an id creates its list; later ones follow in the order in which they are
// added.
template <class T>
void append(IdTable<T>& table, const PID& id, T* value) {
  table[id.value()].push_back(value);
}

// The caller gets a list of its own and can shorten it without changing the table. An unknown id
// gives an empty list and adds no entry.
template <class T>
std::vector<engine::Ref<T>> copyOf(const IdTable<T>& table, const PID& id) {
  auto found = table.find(id.value());
  return found == table.end() ? std::vector<engine::Ref<T>>{} : found->second;
}

}  // namespace

// A draw moves the generator on, so the seed and the order of the draws together decide the
// result: one added or left out shifts those after it. Players who share a seed therefore need the
// same sequence of calls.
int Room::randomRange(int min, int max) {
  if (!gen) {
    engine::logError("Room.randomRange: no room is being built; the draw gives " + std::to_string(min));
    return min;
  }
  const int result = CorvelUtils::Srand::next(gen->srand, min, max);
  if (drawObserver) drawObserver(min, max, result);
  return result;
}

// Uses the same generator as `randomRange`, so these draws count in the same sequence.
double Room::randomPercent() {
  if (!gen) {
    engine::logError("Room.randomPercent: no room is being built; the draw gives 0");
    return 0.0;
  }
  const double result = CorvelUtils::Srand::nextDouble(gen->srand);
  if (percentObserver) percentObserver(result);
  return result;
}

std::vector<int> Room::createArrayIndices(int count) { return GenUtils::createArrayIndices(count); }

int Room::nextRandomIndex(std::vector<int>& indices) {
  return GenUtils::nextRandomIndex(randomRangeBinding(), indices);
}

RandomRange Room::randomRangeBinding() {
  // The reference is tested at each draw, so the function can be kept longer than the room and
  // then gives `min` instead of reaching into a destroyed object.
  engine::Ref<Room> self(this);
  return [self](int min, int max) {
    if (!self) {
      engine::logError("Room.randomRange: the room is gone; the draw gives " + std::to_string(min));
      return min;
    }
    return self->randomRange(min, max);
  };
}

std::optional<std::string> Room::checkRoomParams() const {
  return checkRoomHandOver(roomParams, roomCollection);
}

bool Room::initGen() {
  // The old context goes first, so that a build refused below leaves none behind and the lookups
  // come back empty.
  gen.reset();
  if (roomParams.seed == -1 && roomParams.roomGenProcedure == RoomGenProcedure::Room) {
    engine::logError("Room: a match cannot be built from the seed -1 (each player would draw a clock seed of their own)");
    return false;
  }
  if (roomCollection.rooms.empty()) {
    engine::logError("Room: the room collection has no room size");
    return false;
  }
  gen = std::make_unique<Generation>();
  gen->roomSegCount = roomCollection.roomSegCount;
  // The context points into `roomCollection` and copies none of these lists, so they have to stay
  // in place as long as it exists. The pool must be set before `createLookupTables` walks it.
  gen->segPool = &roomCollection.segs;
  createLookupTables();
  sortSegGroups();
  gen->puzzlesIds = &roomCollection.puzzlesIds;
  gen->interactionIds = &roomCollection.interactionsIds;
  gen->itemsIds = &roomCollection.itemsIds;

  int s = roomParams.seed;
  if (s == -1) {
    // A debug room only: the low 32 bits of the local clock.
    s = static_cast<std::int32_t>(static_cast<std::uint32_t>(engine::Time::localNowTicks()));
  }
  // Keeps the seed really used; for a debug room `roomParams.seed` still says -1.
  seed = s;
  CorvelUtils::Srand::init(gen->srand, s);

  // The size follows from theme and difficulty; the seeded generator is not handed over here.
  roomDataIndex = chooseRoomDataIndex(roomCollection, roomCollection.theme, roomParams.difficulty);
  engine::log("Room size: " + std::to_string(roomDataIndex));
  RoomData& room = roomCollection.rooms[static_cast<std::size_t>(roomDataIndex)];
  gen->doorSlot = room.doorSlot;
  gen->allRoomSlots = &room.roomSlots;
  gen->freeRoomSlots.clear();
  for (std::size_t i = 0; i < roomCollection.rooms.size(); ++i) {
    if (engine::GameObject* root = roomCollection.rooms[i].rootTransform.get()) {
      // Exactly the chosen size is switched on and the others off, so a root left active from
      // before does not stay visible.
      root->setActive(static_cast<int>(i) == roomDataIndex);
    }
  }
  return true;
}

// One segment can stand in several tables, by its own id, its scriptable, its put item and its
// pickup item. Empty references are skipped, so the lists hold no null pointers when they are
// built.
void Room::createLookupTables() {
  for (const engine::Ref<Segment>& ref : *gen->segPool) {
    Segment* seg = ref.get();
    if (!seg) continue;
    append(gen->segsWithId, seg->id, seg);
    if (SegItem* pickup = seg->pickupItem.get()) append(gen->pickupItemsWithId, pickup->id, pickup);
    for (const engine::Ref<SegSlot>& slot : seg->slots) {
      // A slot is filed under the id of the segment that fits into it, not of the one that carries
      // it; `getSlotsFor` relies on this.
      if (slot) append(gen->slotsWithId, slot->fitSegId, slot.get());
    }
    if (SegScriptable* scriptable = seg->scriptable.get()) append(gen->segsWithScriptableId, scriptable->id, seg);
    if (SegItem* put = seg->putItem.get()) append(gen->segsWithPutItemId, put->id, seg);
    if (SegItem* pickup = seg->pickupItem.get()) append(gen->segsWithPickupItemId, pickup->id, seg);
  }
}

void Room::sortSegGroups() {
  for (const engine::SharedRecord<SegGroup>& group : roomCollection.segGroups) {
    if (!group) continue;
    switch (group->action) {
      case SegGroupAction::Enable: gen->enablerSegGroups.push_back(group); break;
      case SegGroupAction::Pickup: gen->pickupSegGroups.push_back(group); break;
      case SegGroupAction::Put: gen->putSegGroups.push_back(group); break;
      case SegGroupAction::Puzzle: gen->puzzleSegGroups.push_back(group); break;
      // Fill groups are put in none of the four lists.
      case SegGroupAction::Fill: break;
    }
  }
}

std::vector<engine::Ref<Segment>> Room::getSegsWithId(const PID& id) const {
  return gen ? copyOf(gen->segsWithId, id) : std::vector<engine::Ref<Segment>>{};
}

std::vector<engine::Ref<Segment>> Room::getSegsWithScriptable(const PID& id) const {
  return gen ? copyOf(gen->segsWithScriptableId, id) : std::vector<engine::Ref<Segment>>{};
}

std::vector<engine::Ref<Segment>> Room::getSegsWithPutItem(const PID& id) const {
  return gen ? copyOf(gen->segsWithPutItemId, id) : std::vector<engine::Ref<Segment>>{};
}

std::vector<engine::Ref<Segment>> Room::getSegsWithPickupItem(const PID& id) const {
  return gen ? copyOf(gen->segsWithPickupItemId, id) : std::vector<engine::Ref<Segment>>{};
}

// Finds the slots that `seg` would fit into, not the slots it has itself.
std::vector<engine::Ref<SegSlot>> Room::getSlotsFor(const Segment& seg) const {
  return gen ? copyOf(gen->slotsWithId, seg.id) : std::vector<engine::Ref<SegSlot>>{};
}

// Walks the whole pool and gives the first match in pool order, or null.
Segment* Room::getSegWithPName(const PName& pname) const {
  if (!gen) return nullptr;
  for (const engine::Ref<Segment>& seg : *gen->segPool) {
    if (seg && seg->pname == pname) return seg.get();
  }
  return nullptr;
}

Segment* Room::DEBUG_getSegWithName(const std::string& name) const {
  return gen ? DEBUG_getSegWithName(*gen->segPool, name) : nullptr;
}

// Works on the list it is given and needs no context; with equal names the first one wins.
Segment* Room::DEBUG_getSegWithName(const std::vector<engine::Ref<Segment>>& segSearch,
                                    const std::string& name) {
  for (const engine::Ref<Segment>& seg : segSearch) {
    if (seg && seg->gameObject()->name() == name) return seg.get();
  }
  return nullptr;
}

// A level of 0 or below means not owned: levels of 0, 2 and 1 give the second and third id, in the
// map's order.
std::vector<PID> Room::ownedPowerupsFromLevel(const engine::OrderedMap<PID, int>& levels) {
  std::vector<PID> owned;
  for (const auto& [id, level] : levels) {
    if (level > 0) owned.push_back(id);
  }
  return owned;
}

// The leading `::` picks the free function; without it the method would call itself without end.
int Room::calculateRoomHash(const RoomTree& roomTree) { return ::calculateRoomHash(roomTree); }
