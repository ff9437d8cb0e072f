// The room tree writer. It reads the room as the generator left it: the placed room segments in
// placement order with every segment below them, the quest poofs they hold (those behind an
// enabler slot do not count: the Quest powerup points only at poofs in plain sight), and the
// quest nodes with the room segment each one's content landed in. A tree whose quest points and
// the room's maximum disagree would give players a room they cannot finish with full points, so
// it is refused; so is a count that does not fit its field, rather than written wrapped.
#include "generator/room_tree_writer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/ordered_map.h"
#include "generator/generator_error.h"
#include "generator/quest_node_tree.h"
#include "match/room.h"

namespace {

// A count or index that does not fit its field in the tree.
struct FieldOverflow {
  // Holds the whole message but for the method name: a slot index of 300 gives "the slot index 300
  // does not fit the tree", which createRoomTree logs behind its own prefix.
  std::string what;
};

// Checks the value while it is still a long long, before the narrowing cast, so nothing wraps. For
// std::uint8_t, 0 and 255 pass, while -1 and 256 throw.
template <class T>
T fitField(long long value, const char* what) {
  if (value < 0 || value > static_cast<long long>(std::numeric_limits<T>::max())) {
    throw FieldOverflow{std::string(what) + " " + std::to_string(value) + " does not fit the tree"};
  }
  return static_cast<T>(value);
}

// The first entry for the id and difficulty, pointing into stats.times, so it is valid only as
// long as the table is. Null when there is none: there is no fallback to the first time here, as
// there is in the stats stage.
const PuzzleTime* timeOf(const PuzzleStats& stats, const PID& id, int difficulty) {
  for (const PuzzleTime& time : stats.times) {
    if (time.id == id.value() && time.difficulty == difficulty) return &time;
  }
  return nullptr;
}

// Gathers its maps during one walk of the placed segments and answers from them afterwards.
// segmentTree() must therefore run before questIds() and roomSegIdOf(). The map keys and values
// are plain pointers into the room and the quest node list, both of which must outlive the writer.
struct Writer {
  const Room& room;
  const QuestNodeList& questNodes;
  std::vector<engine::Ref<RoomSlot>> flatRoomSlots;
  engine::OrderedMap<const QuestNode*, const Segment*> nodeRoomSegs;
  engine::OrderedMap<std::string, int> questIdCounts;
  engine::OrderedMap<std::string, std::vector<const Segment*>> questIdRoomSegs;

  // The segment's template is found by pname, and its index in segs becomes the id. Null entries
  // are skipped but still count towards the index, so whoever reads the tree needs the same list
  // in the same order.
  std::uint16_t segIdOf(const Segment& seg) const {
    const auto& segs = room.roomCollection.segs;
    for (std::size_t i = 0; i < segs.size(); ++i) {
      if (segs[i] && segs[i]->pname == seg.pname) return fitField<std::uint16_t>(static_cast<long long>(i), "the template index");
    }
    throw GeneratorError("Room.createRoomTree: no template has the pname " + seg.pname.value + " of " +
                         seg.gameObject()->name());
  }

  // Fills the fields that root and child nodes share. A root has no parent and keeps slot 0, the
  // same number as a child in its parent's first slot; only the node's place in the tree tells
  // them apart.
  template <class Node>
  void createNode(Node& node, const Segment& seg, const Segment* parent) const {
    node.segId = segIdOf(seg);
    node.parentSlotId = 0;
    if (!parent) return;
    const auto at = std::find(parent->slots.begin(), parent->slots.end(), seg.mySlot);
    node.parentSlotId = fitField<std::uint8_t>(at - parent->slots.begin(), "the slot index");
  }

  // A pickup matches in two ways: by id when the item is the part itself, or by pname when it is
  // the hint that belongs to the part.
  static bool holdsPickupFor(const QuestNode& node, const SegItem& item) {
    return std::any_of(node.pickups.begin(), node.pickups.end(), [&](const PickupItemPart& part) {
      return part.itemPartId == item.id || (part.hintPart && part.hintPart->pname == item.pname);
    });
  }

  // The first node in list order that matches wins. What the segment carries decides the one test
  // it gets: a segment with a pickup item is never compared as a put target or a puzzle, even when
  // its pickup matches no node.
  const QuestNode* questNodeFor(const Segment& seg) const {
    for (const std::shared_ptr<QuestNode>& node : questNodes) {
      if (!node) continue;
      if (const SegItem* pickup = seg.pickupItem.get()) {
        if (holdsPickupFor(*node, *pickup)) return node.get();
      } else if (const SegItem* put = seg.putItem.get()) {
        const auto* putNode = dynamic_cast<const PutItemsNode*>(node.get());
        if (putNode && putNode->itemHeap.id == put->id) return node.get();
      } else if (const SegScriptable* s = seg.scriptable.get(); s && s->isPuzzle) {
        const auto* hinted = dynamic_cast<const HintPuzzleNode*>(node.get());
        const auto* itemPuzzle = dynamic_cast<const ItemPuzzleNode*>(node.get());
        // A hinted puzzle is compared by pname, an item puzzle by id.
        if ((hinted && hinted->puzzle && hinted->puzzle->pname == s->pname) ||
            (itemPuzzle && itemPuzzle->puzzleId == s->id)) {
          return node.get();
        }
      }
    }
    return nullptr;
  }

  // The first segment found for a node stays. Since the walk follows placement order and goes
  // depth first, a later match cannot move the node to another room segment.
  void addToMapIfQuestNode(const Segment& seg, const Segment& roomSeg) {
    const QuestNode* node = questNodeFor(seg);
    if (node && !nodeRoomSegs.contains(node)) nodeRoomSegs[node] = &roomSeg;
  }

  // Counts each poof but each room segment only once per id: three poofs of one id below one room
  // segment give a count of 3 and one segment. Both maps gain an id together, which questIds()
  // relies on.
  void countQuestIds(const Segment& seg, const Segment& roomSeg) {
    for (const engine::Ref<SegPoof>& poof : seg.questItems) {
      if (!poof) continue;
      const std::string& id = poof->questID.value();
      ++questIdCounts[id];
      std::vector<const Segment*>& segs = questIdRoomSegs[id];
      if (std::find(segs.begin(), segs.end(), &roomSeg) == segs.end()) segs.push_back(&roomSeg);
    }
  }

  // Depth first, with roomSeg staying the placed segment at the top while parentSeg moves down.
  // Once a slot is behind an enabler, everything below it is too. Such segments still get their
  // tree nodes and can still hold quest node content; only their poofs go uncounted.
  void fillChildren(TreeNode& parent, const Segment& parentSeg, const Segment& roomSeg, bool behindEnabler) {
    for (const engine::Ref<SegSlot>& slot : parentSeg.slots) {
      const Segment* assigned = slot ? slot->assignedSeg.get() : nullptr;
      if (!assigned) continue;
      addToMapIfQuestNode(*assigned, roomSeg);
      // A slot is behind an enabler when a slot of the same parent lists it in its enableSlots.
      const bool behind = behindEnabler || std::any_of(parentSeg.slots.begin(), parentSeg.slots.end(),
                                                       [&](const engine::Ref<SegSlot>& s) {
                                                         return s && std::find(s->enableSlots.begin(), s->enableSlots.end(),
                                                                               slot) != s->enableSlots.end();
                                                       });
      if (!behind) countQuestIds(*assigned, roomSeg);
      TreeNode child;
      createNode(child, *assigned, &parentSeg);
      fillChildren(child, *assigned, roomSeg, behind);
      // The list is created with the first child, so a leaf keeps no list rather than an empty
      // one.
      if (!parent.children) parent.children.emplace();
      parent.children->push_back(std::move(child));
    }
  }

  // Adds one root per roomSegList entry or throws, so a position in roomSegList is also the
  // position in the tree's roots. roomSegIdOf() depends on that.
  List<std::optional<TreeRootNode>> segmentTree() {
    List<std::optional<TreeRootNode>> roots{std::vector<std::optional<TreeRootNode>>{}};
    for (const Room::RoomSegEntry& entry : room.roomSegList) {
      const Segment* seg = entry.seg.get();
      if (!seg) throw GeneratorError("Room.createRoomTree: a placed room segment is gone");
      TreeRootNode root;
      createNode(root, *seg, nullptr);
      const auto at = std::find(flatRoomSlots.begin(), flatRoomSlots.end(), entry.roomSlot);
      if (at == flatRoomSlots.end()) {
        throw GeneratorError("Room.createRoomTree: the room slot of " + seg->gameObject()->name() +
                             " is not one of the room size's");
      }
      root.roomSlotId = fitField<std::uint8_t>(at - flatRoomSlots.begin(), "the room slot index");
      const engine::Vector3 view = room.posInFrontOfRoomSeg(*seg);
      // Only x and z are kept; the height is dropped.
      root.viewPosition = CompactRoomSegPosition{view.x, view.z};
      addToMapIfQuestNode(*seg, *seg);
      // The room segment's own poofs count without an enabler test, as it has no parent segment
      // whose slots could hide it.
      countQuestIds(*seg, *seg);
      fillChildren(root, *seg, *seg, false);
      roots->push_back(std::move(root));
    }
    return roots;
  }

  std::vector<std::string> questIds() const {
    std::vector<QuestIdCount> counts;
    for (const auto& [id, count] : questIdCounts) {
      // The look-up needs no check for a missing id, because countQuestIds() fills both maps in
      // the same step.
      counts.push_back(QuestIdCount{id, count, static_cast<int>(questIdRoomSegs.find(id)->second.size())});
    }
    return selectQuestIds(counts);
  }

  std::uint8_t roomSegIdOf(const QuestNode& node) const {
    const auto found = nodeRoomSegs.find(&node);
    if (found == nodeRoomSegs.end()) {
      throw GeneratorError("Room.createRoomTree: the quest node " + std::to_string(node.serial) +
                           " has no placed room segment");
    }
    const auto& list = room.roomSegList;
    // The search succeeds, since the mapped segments are the very ones segmentTree() took from
    // this list.
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const Room::RoomSegEntry& e) { return e.seg.get() == found->second; });
    return fitField<std::uint8_t>(at - list.begin(), "the room segment index");
  }
};

}  // namespace

// Keeps the low eight bits of the rounded seconds, so 90 stays 90 but 300 becomes 44. Unlike the
// counts, a long time does not refuse the tree.
std::uint8_t questTimeByte(float seconds) {
  // Through an int: a double beyond the byte's range has no defined conversion to it.
  return static_cast<std::uint8_t>(engine::Mathf::roundToInt(seconds) & 0xFF);
}

// Takes whole groups of ids with equal counts, smallest count first, until more than two ids are
// taken. Groups of two and two give four ids, as a group is never split. Empty when no id passes
// both limits.
std::vector<std::string> selectQuestIds(const std::vector<QuestIdCount>& counts) {
  std::map<int, std::vector<std::string>> groups;  // by ascending count
  for (const QuestIdCount& entry : counts) {
    // An id spread over three room segments is dropped however many poofs it has.
    if (entry.roomSegs < 4) continue;
    groups[entry.count].push_back(entry.id);
  }
  std::vector<std::string> taken;
  for (const auto& [count, ids] : groups) {
    // Skips on rather than stopping, as the groups that follow have higher counts.
    if (count < MIN_QUEST_POOFS) continue;
    // The first group reached is taken whatever its count.
    if (!taken.empty() && count > MAX_QUEST_POOFS) break;
    taken.insert(taken.end(), ids.begin(), ids.end());
    if (taken.size() > 2) break;
  }
  return taken;
}

// Adds up one node: its own kind first, then its pickups, then the nested node by recursion. A put
// node with two plain pickups gets TIME_FOR_PUT plus twice TIME_FOR_PICKUP, and points in the same
// way.
QuestNodeMetadata questNodeMetadata(const QuestNode& node, const PuzzleStats& puzzleStats,
                                    const std::vector<PID>& powerupsInRoom) {
  QuestNodeMetadata meta;
  auto puzzleTime = [&](const PID& id, int difficulty) {
    const PuzzleTime* time = timeOf(puzzleStats, id, difficulty);
    if (!time) {
      throw GeneratorError("Room.createRoomTree: the quest node " + std::to_string(node.serial) + " has no time for " +
                           id.value() + " at difficulty " + std::to_string(difficulty));
    }
    return time->value;
  };
  if (const auto* hinted = dynamic_cast<const HintPuzzleNode*>(&node)) {
    // A node without a puzzle is looked up under PID::None and throws unless the table has a time
    // for it.
    meta.time = puzzleTime(hinted->puzzle ? hinted->puzzle->id : PID::None, hinted->difficulty);
    meta.points = Room::SCRIPTABLE_PROGRESS_POINTS;
  } else if (const auto* itemPuzzle = dynamic_cast<const ItemPuzzleNode*>(&node)) {
    meta.time = puzzleTime(itemPuzzle->puzzleId, itemPuzzle->difficulty);
    meta.points = Room::SCRIPTABLE_PROGRESS_POINTS;
  } else if (dynamic_cast<const PutItemsNode*>(&node)) {
    meta.time = TIME_FOR_PUT;
    meta.points = PUT_ITEM_PROGRESS_POINTS;
  }
  for (const PickupItemPart& part : node.pickups) {
    meta.time += TIME_FOR_PICKUP;
    // Each pickup costs time, but a powerup or a part with a hint earns no points. With several
    // powerups the last one stays.
    if (std::find(powerupsInRoom.begin(), powerupsInRoom.end(), part.itemPartId) != powerupsInRoom.end()) {
      meta.powerup = part.itemPartId;
    } else if (!part.hintPart) {
      meta.points += PICKUP_ITEM_PROGRESS_POINTS;
    }
  }
  if (node.nestedNode) {
    const QuestNodeMetadata nested = questNodeMetadata(*node.nestedNode, puzzleStats, powerupsInRoom);
    meta.time += nested.time;
    meta.points += nested.points;
    // A powerup from the nested node replaces the outer node's.
    if (nested.powerup) meta.powerup = nested.powerup;
  }
  return meta;
}

// Returns nothing, after a log line, when no quest id qualifies, the points disagree or a field
// overflows. A GeneratorError is not caught here and reaches the caller.
std::optional<RoomTree> createRoomTree(const Room& room, const QuestNodeList& questNodes,
                                       const PuzzleStats& puzzleStats, const std::vector<PID>& powerupsInRoom,
                                       bool ignoreQuest) {
  try {
    Writer writer{room, questNodes, room.getFlatAllRoomSlots(), {}, {}, {}};
    RoomTree tree;
    // Comes first because the walk fills the maps that the quest ids and the room segment ids are
    // read from.
    tree.roomSegs = writer.segmentTree();

    tree.questIds = writer.questIds();
    // With ignoreQuest the tree is written with an empty quest id list.
    if (tree.questIds->empty() && !ignoreQuest) {
      engine::logError("Unable to find quest poof with enough instances");
      return std::nullopt;
    }

    const std::vector<QuestNodeList> layers = sortQuestNodesTree(questNodes);
    // Lists the nodes layer by layer; a node's position here is the number by which other nodes
    // refer to it.
    std::vector<const QuestNode*> flat;
    for (const QuestNodeList& layer : layers) {
      for (const std::shared_ptr<QuestNode>& node : layer) flat.push_back(node.get());
    }
    // requiredQuests holds flat positions as bytes.
    if (flat.size() > 256) throw FieldOverflow{"the quest node count " + std::to_string(flat.size()) + " does not fit the tree"};
    int sum = 0;
    tree.questLayers.emplace();
    for (const QuestNodeList& layer : layers) {
      std::vector<std::optional<CompactQuestNode>> compactLayer;
      for (const std::shared_ptr<QuestNode>& node : layer) {
        CompactQuestNode compact;
        compact.roomSegId = writer.roomSegIdOf(*node);
        // The two fields look in opposite directions: requiredForCount is the number of this
        // node's own parents, while requiredQuests lists the nodes that name this one as a parent.
        compact.requiredForCount = fitField<std::uint8_t>(static_cast<long long>(node->parents.size()), "the parent count");
        for (const std::shared_ptr<QuestNode>& other : questNodes) {
          const bool needs = other && std::any_of(other->parents.begin(), other->parents.end(),
                                                     [&](const std::shared_ptr<QuestNode>& p) { return p == node; });
          if (!needs) continue;
          const auto at = std::find(flat.begin(), flat.end(), other.get());
          if (at == flat.end()) {
            throw GeneratorError("Room.createRoomTree: the quest node " + std::to_string(other->serial) +
                                 " is in no layer");
          }
          if (!compact.requiredQuests) compact.requiredQuests.emplace();
          // The plain cast cannot wrap: at most 256 nodes were let through, so the highest
          // position is 255.
          compact.requiredQuests->push_back(static_cast<std::uint8_t>(at - flat.begin()));
        }
        const QuestNodeMetadata meta = questNodeMetadata(*node, puzzleStats, powerupsInRoom);
        compact.points = fitField<std::uint8_t>(meta.points, "the points");
        compact.time = questTimeByte(meta.time);
        // 255 stands for no powerup.
        compact.powerup = 255;
        if (meta.powerup) {
          // Found without a check, as questNodeMetadata() takes a powerup only from this same
          // list.
          const auto at = std::find(powerupsInRoom.begin(), powerupsInRoom.end(), *meta.powerup);
          compact.powerup = fitField<std::uint8_t>(at - powerupsInRoom.begin(), "the powerup index");
        }
        sum += compact.points;
        compactLayer.push_back(std::move(compact));
      }
      tree.questLayers->push_back(std::move(compactLayer));
    }

    const int maximum = room.player.progress.maxPoints;
    engine::log("max points: " + std::to_string(maximum));
    // The room's maximum must be exactly 4 above the node points: a sum of 96 passes only with a
    // maximum of 100.
    if (maximum != sum + 4) {
      engine::logError("quest points: " + std::to_string(sum) + ", true max points: " + std::to_string(maximum));
      return std::nullopt;
    }
    tree.puzzles.emplace();
    for (const PuzzleWithDiff& puzzle : room.roomStats.puzzles) {
      tree.puzzles->push_back(
          CompactPuzzleWithDiff{puzzle.id.value(), fitField<std::uint8_t>(puzzle.difficulty, "the difficulty")});
    }
    tree.maxPoints = fitField<std::uint16_t>(maximum, "the maximum points");
    return tree;
  } catch (const FieldOverflow& overflow) {
    engine::logError("Room.createRoomTree: " + overflow.what);
    return std::nullopt;
  }
}
