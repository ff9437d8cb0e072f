// The room build: the match's room tree and seed turned into the played room. Both players run it
// with the same tree and seed, and their rooms come out alike because every seeded draw happens
// in the same order: the puzzles' inits in placement order, then per placed segment the number of
// poofs to hide and their shuffle. Nothing else draws from the build's generator; lists whose
// order is read keep their insertion order, and the one sort is spelled out.
#include <algorithm>
#include <climits>

#include "engine/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/object/instantiate.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"

namespace {

// Every level is 0 except Dream. The table is shared and constant, so genRoom copies it before the
// tutorial may change a level.
const PowerupLevels& defaultPowerupLevels() {
  static const PowerupLevels levels{{PowerupIds::Shield, 0}, {PowerupIds::Freeze, 0}, {PowerupIds::Squid, 0},
                                    {PowerupIds::Pickpocket, 0}, {PowerupIds::Fire, 0}, {PowerupIds::Dream, 1},
                                    {PowerupIds::Quest, 0}, {PowerupIds::Daze, 0}, {PowerupIds::Bugs, 0},
                                    {PowerupIds::Earthquake, 0}};
  return levels;
}

std::string procedureName(RoomGenProcedure procedure) {
  switch (procedure) {
    case RoomGenProcedure::Empty: return "Empty";
    case RoomGenProcedure::Room: return "Room";
    case RoomGenProcedure::ScriptableTesting: return "ScriptableTesting";
    case RoomGenProcedure::SegTesting: return "SegTesting";
  }
  // Reached by a value outside the enum, which is then logged as its number.
  return std::to_string(static_cast<int>(procedure));
}

template <class T, class U>
bool listed(const std::vector<engine::Ref<T>>& list, const U* item) {
  // Compares object identity, not ids or contents: a placed copy does not match its template, and
  // a null item matches an empty entry.
  return std::any_of(list.begin(), list.end(), [&](const engine::Ref<T>& entry) { return entry.get() == item; });
}

bool listed(const std::vector<PID>& ids, const PID& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::string componentName(const engine::Component* component) {
  return component ? component->gameObject()->name() : std::string("null");
}

// One call of instantiateFromRoomTree: the tree, the powerup lists and the content references of
// the placed copies, in placement order.
class TreeBuild {
 public:
  // Only references are kept, so the tree and the three lists must outlive this object. The calls
  // have an order: place fills the lists that initPuzzles and countPutHeaps read.
  TreeBuild(Room& room, const RoomTree& tree, const std::vector<PID>& powerups,
            const std::vector<PID>& precomputePowerups, const std::vector<PID>& ownedPowerups)
      : room_(room), tree_(tree), powerups_(powerups), precompute_(precomputePowerups), owned_(ownedPowerups) {}

  // Places depth first, each segment before its children. That order becomes the order of the
  // content lists and so of the puzzle inits and their seeded draws. A root without template or
  // slot is skipped together with everything below it.
  void place() {
    const std::vector<engine::Ref<RoomSlot>> flat = room_.getFlatAllRoomSlots();
    if (!tree_.roomSegs) return;
    for (const std::optional<TreeRootNode>& root : *tree_.roomSegs) {
      if (!root) continue;
      Segment* roomSeg = templateAt(root->segId);
      RoomSlot* roomSlot = root->roomSlotId < flat.size() ? flat[root->roomSlotId].get() : nullptr;
      if (!roomSeg || !roomSlot) {
        engine::logError("Room: the tree's room segment " + std::to_string(root->segId) + " in room slot " +
                         std::to_string(root->roomSlotId) + " has no template or slot; it is skipped");
        continue;
      }
      Segment* copy = room_.putRoomSeg(roomSeg, roomSlot);
      store(copy);
      // Room slot 0 is the one that holds the door segment.
      if (root->roomSlotId == 0) room_.doorSeg = copy;
      placeChildren(*root, copy, false);
    }
  }

  // Runs after the whole tree is placed, because an item or hint a puzzle needs may come later in
  // the tree than the puzzle itself.
  void initPuzzles() {
    const PuzzlesIds* ids = room_.gen->puzzlesIds;
    for (const engine::Ref<SegScriptable>& ref : scriptables_) {
      SegScriptable* s = ref.get();
      if (!s) continue;
      // The three needs exclude one another, and the first match wins: a puzzle listed under both
      // reqNothing and reqItems is started without items.
      const bool reqNothing = listed(ids->reqNothing, s->id);
      const bool reqItems = !reqNothing && listed(ids->reqItems, s->id);
      const bool reqHint = !reqNothing && !reqItems && listed(ids->reqHint, s->id);
      // Neither listed nor needing anything: left uninitialised, so the room sends it no events.
      if (!reqNothing && !reqItems && !reqHint) continue;
      const CompactPuzzleWithDiff* entry = puzzleEntry(s->id);
      if (!entry) {
        engine::logError("Room: the tree gives the puzzle " + s->id.value() + " no difficulty; it is not initialised");
        continue;
      }
      const PuzzleDifficultyRange range = room_.getPuzzleDiffRange(s->id);
      if (reqHint) {
        initWithHint(s, entry->difficulty, range);
        continue;
      }
      if (reqItems) {
        // Cleared first so that the list holds just the copies placed in this build.
        s->missingItems.clear();
        for (const engine::Ref<SegItem>& item : pickupItems_) {
          // An item belongs to the puzzle when its heap carries the puzzle's own id.
          if (item && room_.getItemHeapId(item->id) == s->id) s->missingItems.push_back(item);
        }
        if (!s->missingItems.empty()) {
          // Here the count is the number of parts really placed: three placed items of the heap
          // give 3.
          addHeapCount(room_.getItemHeapId(s->missingItems.front()->id).value(),
                       static_cast<int>(s->missingItems.size()));
        }
      }
      room_.initScriptable(s, entry->difficulty, range.min, range.max, nullptr);
    }
  }

  // Unlike the puzzle heaps, a put heap counts all the parts it lists as soon as one of them is
  // placed: a heap of four ids with one placed put item counts 4.
  void countPutHeaps() {
    for (const ItemHeap& heap : room_.gen->itemsIds->put) {
      const bool placed = std::any_of(putItems_.begin(), putItems_.end(), [&](const engine::Ref<SegItem>& item) {
        return item && listed(heap.partsIds, item->id);
      });
      if (placed) addHeapCount(heap.id.value(), static_cast<int>(heap.partsIds.size()));
    }
  }

 private:
  // Returns null for an index beyond the collection as well as for an empty entry, so callers need
  // one test for both.
  Segment* templateAt(std::size_t index) const {
    const auto& segs = room_.roomCollection.segs;
    return index < segs.size() ? segs[index].get() : nullptr;
  }

  void placeChildren(const TreeNode& node, Segment* copy, bool behind) {
    if (!node.children) return;
    for (const std::optional<TreeNode>& child : *node.children) {
      if (!child) continue;
      // The slot id indexes the slots of the placed parent copy, not those of its template. If it
      // does not fit, the child is dropped with its whole subtree.
      SegSlot* slot = child->parentSlotId < copy->slots.size() ? copy->slots[child->parentSlotId].get() : nullptr;
      if (!slot) {
        engine::logError("Room: " + componentName(copy) + " has no slot " + std::to_string(child->parentSlotId) +
                         "; the tree's segment there is skipped");
        continue;
      }
      placeChild(*child, slot, behind);
    }
  }

  void placeChild(const TreeNode& node, SegSlot* slot, bool behind) {
    Segment* tmpl = templateAt(node.segId);
    if (!tmpl) {
      engine::logError("Room: the tree names no template " + std::to_string(node.segId) + "; it is skipped");
      return;
    }
    // The swap comes before the copy is made. The node's children are still placed afterwards, now
    // by slot id in the swapped template's copy.
    tmpl = swapPowerup(tmpl);
    Segment* copy = room_.putSeg(tmpl, slot);
    store(copy);
    // The flag is inherited: once a segment is behind an enabler, everything below it is too.
    // Otherwise it is set when some slot of the owner names this slot among its enableSlots. For
    // example, if slot 0 lists slot 2, the segment in slot 2 and all its descendants are flagged.
    bool flag = behind;
    if (!flag) {
      if (const Segment* owner = slot->seg.get()) {
        flag = std::any_of(owner->slots.begin(), owner->slots.end(), [&](const engine::Ref<SegSlot>& s) {
          return s && listed(s->enableSlots, slot);
        });
      }
    }
    copy->behindEnabler = flag;
    // A player sees only the powerups they own.
    if (SegItem* pickup = copy->pickupItem.get(); pickup && listed(powerups_, pickup->id) && !listed(owned_, pickup->id)) {
      // The item is only switched off. It was stored above and stays in the lists, so players who
      // own different powerups still place the same segments and walk the same lists.
      pickup->gameObject()->setActive(false);
    }
    placeChildren(node, copy, flag);
  }

  // The template with the match's powerup in place of the one the tree was generated with.
  Segment* swapPowerup(Segment* tmpl) const {
    // The swap goes by position in the two sets. With colour 0, a template holding Dream, first in
    // the precomputed set, becomes the one holding Squid, first in that colour's set. Shield is
    // third in all sets and stays. Templates without a powerup from the precomputed set come back
    // unchanged.
    const SegItem* pickup = tmpl->pickupItem.get();
    if (!pickup) return tmpl;
    const auto at = std::find(precompute_.begin(), precompute_.end(), pickup->id);
    if (at == precompute_.end()) return tmpl;
    const std::size_t i = static_cast<std::size_t>(at - precompute_.begin());
    if (i >= powerups_.size() || *at == powerups_[i]) return tmpl;
    const std::vector<engine::Ref<Segment>> found = room_.getSegsWithPickupItem(powerups_[i]);
    if (found.empty() || !found.front()) {
      engine::logError("Room: no template holds the powerup " + powerups_[i].value() + "; " + componentName(tmpl) +
                       " keeps its " + pickup->id.value());
      return tmpl;
    }
    // With several templates for one powerup the first is taken without a draw, which keeps the
    // generator's sequence untouched.
    return found.front().get();
  }

  // Only the first of pickup item, put item and puzzle is the copy's content.
  void store(Segment* copy) {
    // These lists are in placement order, and initPuzzles depends on it.
    if (copy->pickupItem) {
      pickupItems_.push_back(copy->pickupItem);
    } else if (copy->putItem) {
      putItems_.push_back(copy->putItem);
    } else if (copy->scriptable) {
      scriptables_.push_back(copy->scriptable);
    }
    if (!tree_.questIds) return;
    const std::vector<std::string>& questIds = *tree_.questIds;
    for (const engine::Ref<SegPoof>& poof : copy->questItems) {
      if (!poof) continue;
      const auto at = std::find(questIds.begin(), questIds.end(), poof->questID.value());
      // The list is picked by the quest id's position in the tree, so questPoofs must already have
      // one entry per id. Poofs of other quests are passed over.
      if (at != questIds.end()) room_.questPoofs[static_cast<std::size_t>(at - questIds.begin())].push_back(poof);
    }
  }

  // The result points into the tree and is valid only as long as the tree is. Null means that the
  // tree has no entry for the puzzle.
  const CompactPuzzleWithDiff* puzzleEntry(const PID& id) const {
    if (!tree_.puzzles) return nullptr;
    for (const std::optional<CompactPuzzleWithDiff>& entry : *tree_.puzzles) {
      if (entry && entry->id == id.value()) return &*entry;
    }
    return nullptr;
  }

  // When several placed items carry a hint for the puzzle, the first one placed is used. Without
  // one the puzzle stays uninitialised and the build goes on.
  void initWithHint(SegScriptable* s, int difficulty, const PuzzleDifficultyRange& range) {
    SegItem* h = nullptr;
    for (const engine::Ref<SegItem>& item : pickupItems_) {
      if (item && hasHintFor(*item, s->id)) {
        h = item.get();
        break;
      }
    }
    if (!h) {
      engine::logError("Room: no placed item carries a hint for the puzzle " + s->id.value() + "; it is not initialised");
      return;
    }
    // A static hint hands over the board it carries, while a pickup hint hands over the item
    // itself.
    if (h->type == ItemType::StaticHint) {
      if (!h->hint) {
        engine::logError("Room: the hint item " + h->id.value() + " has no hint board; the puzzle " + s->id.value() +
                         " is not initialised");
        return;
      }
      room_.connectAndInitScriptableAndHint(s, difficulty, range.min, range.max, h->hint.get(), nullptr);
    } else if (h->type == ItemType::PickupHint) {
      room_.initScriptableWithHintItem(s, difficulty, range.min, range.max, h);
    }
  }

  bool hasHintFor(const SegItem& item, const PID& puzzleId) const {
    for (const ScriptableHint& hint : room_.gen->itemsIds->puzzleHint) {
      // Puzzle and part are both matched by id, so a placed copy counts as the part whose id it
      // shares.
      if (!hint.scriptable || hint.scriptable->id != puzzleId) continue;
      for (const engine::Ref<SegItem>& part : hint.parts) {
        if (part && part->id == item.id) return true;
      }
    }
    return false;
  }

  // A room holds each heap once; a second count for one heap id is an error and the first stays.
  void addHeapCount(const std::string& heapId, int count) {
    // The counts must be empty when a build starts, which resetRoom sees to; leftovers from an
    // earlier build would be taken for duplicates here.
    auto& counts = room_.player.inventory.itemHeapCounts;
    if (counts.contains(heapId)) {
      engine::logError("Room: the item heap " + heapId + " is counted twice; its first count " +
                       std::to_string(counts.at(heapId)) + " stays");
      return;
    }
    counts[heapId] = count;
  }

  Room& room_;
  const RoomTree& tree_;
  const std::vector<PID>& powerups_;
  const std::vector<PID>& precompute_;
  const std::vector<PID>& owned_;
  // Filled by store during placement and only read afterwards.
  std::vector<engine::Ref<SegItem>> pickupItems_;
  std::vector<engine::Ref<SegItem>> putItems_;
  std::vector<engine::Ref<SegScriptable>> scriptables_;
};

// The segment and those assigned to its slots, slot by slot, depth first; empty slots are passed.
template <class Test>
bool inOrBelow(const Segment* seg, const Test& test) {
  // The segment itself is tested first, and the search stops at the first hit. A null segment
  // gives false.
  if (!seg) return false;
  if (test(*seg)) return true;
  for (const engine::Ref<SegSlot>& slot : seg->slots) {
    if (slot && inOrBelow(slot->assignedSeg.get(), test)) return true;
  }
  return false;
}

}  // namespace

// The order within each set matters, because swapPowerup exchanges powerups by position: the entry
// at one index replaces the entry at the same index. Any colour other than 0 and 1 gets the third
// set.
const std::vector<PID>& Room::powerupSet(int selectedColor) {
  static const std::vector<PID> set0{PowerupIds::Squid, PowerupIds::Daze, PowerupIds::Shield, PowerupIds::Pickpocket};
  static const std::vector<PID> set1{PowerupIds::Dream, PowerupIds::Earthquake, PowerupIds::Shield, PowerupIds::Quest};
  static const std::vector<PID> set2{PowerupIds::Freeze, PowerupIds::Fire, PowerupIds::Shield, PowerupIds::Bugs};
  return selectedColor == 0 ? set0 : selectedColor == 1 ? set1 : set2;
}

const std::vector<PID>& Room::precomputePowerupSet() { return powerupSet(1); }

bool Room::runRoomBuild() { return genRoom(); }

// Returns false only when the tree is rejected or initGen fails. The steps depend on their order:
// the penalty templates are gathered before the templates are destroyed, and the generation
// context is dropped last because the steps above still use it.
bool Room::genRoom() {
  // Set for the whole build, whichever way it returns.
  struct Building {
    explicit Building(bool& flag) : flag_(flag) { flag_ = true; }
    ~Building() { flag_ = false; }
    bool& flag_;
  } buildingNow(building);
  const RoomGenProcedure procedure = roomParams.roomGenProcedure;
  // The tree comes from the match server: it must fit the collection before anything is built.
  if (procedure == RoomGenProcedure::Room) {
    if (std::optional<std::string> problem = checkRoomParams()) {
      engine::logError("Room tree rejected: " + *problem);
      return false;
    }
  }
  // 1.
  if (!initGen()) return false;
  // 2.
  engine::log(procedureName(procedure) + " " + std::to_string(seed) + " " + std::to_string(roomParams.hash));
  engine::log("difficulty: " + std::to_string(roomParams.difficulty));
  // 3.
  svgTextures = TextureList();
  svgTexturesBorder = TextureList();
  if (RoomShared* roomShared = shared.get()) {
    // Room is reserved for one entry per shared texture, so the lists need not reallocate while
    // they grow to that size.
    svgTextures.reserve(roomShared->scriptableGraphics.svgTextures.size());
    svgTexturesBorder.reserve(roomShared->scriptableGraphics.svgTextures.size());
  }
  // 4.-5.
  if (procedure == RoomGenProcedure::Room) {
    const std::vector<PID>& powerups = powerupSet(roomParams.selectedColor);
    if (!roomParams.ownedPowerups) {
      engine::logWarning("Owned powerups are not set!");
      roomParams.ownedPowerups = std::make_shared<PowerupLevels>(defaultPowerupLevels());
    }
    if (roomParams.tutorial) {
      // This changes the level table that roomParams points to, not a copy, so the raised level
      // lasts beyond the build.
      PowerupLevels& levels = *roomParams.ownedPowerups;
      // The key is tested before it is read with at, which needs it to exist. A Dream level above
      // 0 is left as it is.
      if (!levels.contains(PowerupIds::Dream)) {
        engine::logError("Room: the tutorial's powerup levels hold no Dream; it gets level 1");
        levels[PowerupIds::Dream] = 1;
      } else if (levels.at(PowerupIds::Dream) == 0) {
        levels.at(PowerupIds::Dream) = 1;
      }
    }
    roomParams.hash = calculateRoomHash(*roomParams.roomTree);
    // Read after the tutorial's change, so that Dream's raised level is included.
    const std::vector<PID> ownedPowerups = ownedPowerupsFromLevel(*roomParams.ownedPowerups);
    // The reset must come before the placement: it destroys the placed segments and clears the
    // heap counts and points that the placement fills in again.
    resetRoom();
    instantiateFromRoomTree(*roomParams.roomTree, powerups, precomputePowerupSet(), ownedPowerups,
                            roomParams.tutorial);
  } else if (procedure == RoomGenProcedure::ScriptableTesting && roomParams.scriptableName != "None") {
    scriptableTestingProcedure(PID(roomParams.scriptableName));
  } else if (procedure == RoomGenProcedure::SegTesting) {
    segTestingProcedure(PName{roomParams.segName});
  }
  // roomDataIndex must be a valid index into the rooms by now. This room's root is the one spared
  // when the others are destroyed below.
  RoomData& room = roomCollection.rooms[static_cast<std::size_t>(roomDataIndex)];
  // 6.
  penaltyPuzzleSegProps.clear();
  // Collects templates, not placed copies. They outlive the build, switched off, while the other
  // templates are destroyed in step 11.
  for (const engine::Ref<Segment>& seg : roomCollection.segs) {
    const SegScriptable* s = seg ? seg->scriptable.get() : nullptr;
    if (s && (s->id == PID("TileRot") || s->id == PID("TileSwap"))) penaltyPuzzleSegProps.push_back(seg);
  }
  // 7.
  exitTT = room.exitTT;
  exitCamTransform = room.exitCam;
  // The camera moves only if the room has a start camera; otherwise it stays where it is.
  if (engine::Camera* camera = player.camera.get(); camera && room.startCam) {
    camera->transform()->setPosition(room.startCam->transform()->position());
    camera->transform()->setRotation(room.startCam->transform()->rotation());
  }
  moveCameras = {room.rightCam, room.leftCam};
  autoplayRoomAnims = room.autoplayAnims;
  // 8. The opponent's avatar walks around the room segments.
  activeSegList.clear();
  for (const engine::Ref<Segment>& seg : segList) {
    if (!seg || !isRoomSeg(*seg)) continue;
    activeSegList.push_back(seg);
    if (auto* obstacle = seg->gameObject()->getComponent<engine::NavMeshObstacle>()) obstacle->carving = true;
  }
  // 9. An exchange sort: both players' builds must order equal x alike.
  const std::size_t n = activeSegList.size();
  // Sorts by falling x: 1, 3, 2 becomes 3, 1, 2 and then 3, 2, 1. Equal values may change places:
  // with a and b at 1 and c at 2 the result is c, b, a. That does no harm as long as both players
  // start from the same list and take the same steps.
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (activeSegList[j]->transform()->position().x > activeSegList[i]->transform()->position().x) {
        std::swap(activeSegList[i], activeSegList[j]);
      }
    }
  }
  // 10.
  markSwitchableSegAnims();
  // 11. (The test rooms keep their context and templates.)
  if (procedure != RoomGenProcedure::Room && procedure != RoomGenProcedure::Empty) return true;
  if (procedure == RoomGenProcedure::Room) {
    // The rooms that were not chosen go with all they contain; the entries of the vector stay, so
    // roomDataIndex remains valid.
    for (std::size_t i = 0; i < roomCollection.rooms.size(); ++i) {
      if (static_cast<int>(i) == roomDataIndex) continue;
      if (engine::GameObject* root = roomCollection.rooms[i].rootTransform.get()) engine::destroyImmediate(root);
    }
  }
  for (std::size_t i = roomCollection.segs.size(); i-- > 0;) {
    Segment* seg = roomCollection.segs[i].get();
    if (!seg) continue;
    if (listed(penaltyPuzzleSegProps, seg)) {
      // Kept because penaltyPuzzleSegProps still refers to it, but inactive so that the template
      // does not show up in the room.
      seg->gameObject()->setActive(false);
    } else {
      engine::destroyImmediate(seg->gameObject());
    }
  }
  // From here on resetRoom and instantiateFromRoomTree find no context: the first logs an error
  // and leaves the free slots alone, the second places nothing.
  gen.reset();
  return true;
}

// Puts the room back to the state before placement. The room segments are destroyed while segList
// still holds them, and only then are the lists cleared.
void Room::resetRoom() {
  if (gen && gen->allRoomSlots) {
    gen->freeRoomSlots.clear();
    for (const engine::Ref<RoomSlot>& top : *gen->allRoomSlots) {
      if (!top) continue;
      gen->freeRoomSlots.push_back(top);
      // Placing may use up child slots, so the full list is restored from childSlots.
      top->remainingChildSlots = top->childSlots;
    }
  } else {
    engine::logError("resetRoom: no room is being built; the free room slots stay as they are");
  }
  // A room segment takes the segments placed in it along.
  for (const engine::Ref<Segment>& seg : segList) {
    if (seg && isRoomSeg(*seg)) engine::destroyImmediate(seg->gameObject());
  }
  segList.clear();
  roomSegList.clear();
  itemKeyID = PID::None;
  resetSvgTextures();
  autoplaySegAnims.clear();
  // Has to be empty before the next placement, since addHeapCount refuses an id that is already
  // counted.
  player.inventory.itemHeapCounts = {};
  player.inventory.itemZooms = {};
  player.progress.maxPoints = 0;
}

void Room::instantiateFromRoomTree(const RoomTree& tree, const std::vector<PID>& powerups,
                                   const std::vector<PID>& precomputePowerups, const std::vector<PID>& ownedPowerups,
                                   bool isTutorial) {
  if (!gen) {
    engine::logError("instantiateFromRoomTree: no room is being built; nothing is placed");
    return;
  }
  // A.
  player.progress.maxPoints = tree.maxPoints;
  // One empty list per quest id, made before the placement because store writes into them by
  // index. A tree without quest ids gets none.
  questPoofs.assign(tree.questIds ? tree.questIds->size() : 0, {});
  TreeBuild build(*this, tree, powerups, precomputePowerups, ownedPowerups);
  // B.-D.
  build.place();
  // E.
  build.initPuzzles();
  // F.
  build.countPutHeaps();
  // G.
  const ItemHeap* keyHeap = getDoorSegHeap();
  // A room without a heap for its door has no key, which None stands for.
  itemKeyID = keyHeap ? keyHeap->id : PID::None;
  // H.-I.
  hideRandomPoofs(randomRangeBinding(), isTutorial);
}

// Takes its draws segment by segment in the order of segList. Both players must pass the same
// isTutorial, because a segment it forces to hide poofs is also shuffled, and that moves the
// generator on.
void Room::hideRandomPoofs(const RandomRange& randomRange, bool isTutorial) {
  int hiddenPoofs = 0;
  int total = 0;
  auto hide = [&](SegPoof* poof) {
    // Switching the poof off also makes hidable reject it from now on, so no poof is hidden or
    // counted twice.
    poof->gameObject()->setActive(false);
    TouchTarget::findAndRemoveIfExists(poof->gameObject(), TTAction::Poof);
    ++hiddenPoofs;
    segPieceFinished(poof);  // as if tapped: its actions take effect
  };
  auto hidable = [](const SegPoof* poof) { return poof && poof->gameObject()->activeSelf() && !poof->isReferenced; };
  for (std::size_t s = 0; s < segList.size(); ++s) {
    Segment* seg = segList[s].get();
    if (!seg) continue;
    // 1.-2.
    const int c = static_cast<int>(seg->poofs.size());
    // Counts every entry, including poofs that can't be hidden, and the draw below depends on the
    // same number. Whether a poof is active therefore has no effect on the draws.
    total += c;
    int n = 0;
    if (c >= 3) {
      // The bounds passed depend on the size: five poofs give 1 and 4.
      n = randomRange(1, c - 1);
    } else if (c == 2) {
      n = randomRange(0, 2);
    } else if (c == 1) {
      // A lone poof goes only when the draw is 0.
      n = randomRange(0, 4) == 0 ? 1 : 0;
    }
    // 3. The draw above has been made all the same. Powerup boxes would keep their poofs, but the
    // test looks for the collection's templates among the placed copies, so it never holds.
    if (isTutorial) {
      const bool pickup = inOrBelow(seg, [](const Segment& below) { return static_cast<bool>(below.pickupItem); });
      const auto& boxes = roomCollection.powerboxSegs;
      const bool powerbox = inOrBelow(seg, [&](const Segment& below) { return listed(boxes, &below); });
      // Stands for no limit: the loop below then runs through all the poofs and hides each one it
      // may.
      if (pickup && !powerbox) n = INT_MAX;
    }
    // 4.
    if (n < 1) continue;
    // 5.
    GenUtils::shuffle(randomRange, seg->poofs);
    // 6. A referenced poof is never hidden, alone or as part of a stack.
    for (std::size_t i = 0; i < seg->poofs.size() && n > 0; ++i) {
      SegPoof* p = seg->poofs[i].get();
      if (!hidable(p)) continue;
      hide(p);
      // The count may fall below 0, because a stack is not split. With n at 1 and a poof of index
      // 2 picked, those of index 0 and 1 in its group go too, which leaves n at -2 and ends the
      // loop.
      --n;
      // A negative index marks a poof outside any stack, so it goes alone.
      if (p->index < 0) continue;
      for (const engine::Ref<SegPoof>& q : seg->poofs) {
        if (q.get() == p || !hidable(q.get())) continue;
        // Poofs with a higher index in the same group stay.
        if (q->group == p->group && q->index >= 0 && q->index <= p->index) {
          hide(q.get());
          --n;
        }
      }
    }
  }
  // I.
  engine::log("Hidden " + std::to_string(hiddenPoofs) + " out of " + std::to_string(total) + " poofs!");
  // Only the poofs left for the player count in the analytics.
  analyticData.totalPoofs = total - hiddenPoofs;
}
