#pragma once
// The room's content model, part one: segments and their pieces. A room is put together from
// segments (furniture, containers, holders), each authored once as a template in the theme's room
// scene and copied into the room by the build. A segment carries pieces: slots for further
// segments, items to pick up or put, poofs, camera areas, animations and at most one puzzle.
//
// Links between pieces are handles by path, so that instantiate points those inside a segment at
// the copy and keeps those outside; the group of interchangeable segments is a shared record, one
// object for its members, the collection and every copy, because the generator keys on it.
// Fields marked "run time" start empty and are set by the build or the match. Every field is in
// declaration order, which is the order of the scene data.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field.h"
#include "engine/object/game_object.h"
#include "room/pid.h"

class AnimatedTransform;
class TouchTarget;
class SegScriptable;
class Segment;
class SegPiece;
class SegSlot;
class SegItem;
class SegPoof;
class SegCamArea;
class SegAnimation;

// The values are not in declaration order: `Put` is declared last.
enum class ItemType : std::int32_t { Pickup = 0, PickupPowerup = 4, PickupHint = 1, StaticHint = 2, Put = 3 };
enum class CamDragDirection : std::int32_t { None = 0, Horizontal = 1, Vertical = 2 };
enum class SegGroupAction : std::int32_t { Fill = 0, Enable = 1, Pickup = 2, Put = 3, Puzzle = 4 };
enum class RoomGenProcedure : std::int32_t { Empty = 0, Room = 1, ScriptableTesting = 2, SegTesting = 3 };

// How many pending actions of each kind still stand between a piece and that state; scene data
// gives the start. A piece is usable while `enable` and `show` are 0 and `disable` and `hide` are
// not: those two count down to the piece being disabled or hidden, so a piece nothing disables or
// hides carries 1 in each.
struct SegPieceCounters {
  int enable{};
  int disable{};
  int show{};
  int hide{};
  int play{};

  bool operator==(const SegPieceCounters&) const = default;

  template <class V>
  void fields(V& v) {
    v("enable", enable);
    v("disable", disable);
    v("show", show);
    v("hide", hide);
    v("play", play);
  }
};

// What finishing a piece does to other pieces.
struct SegPieceActions {
  std::vector<engine::Ref<SegPiece>> enable;
  std::vector<engine::Ref<SegPiece>> disable;
  std::vector<engine::Ref<SegPiece>> show;
  std::vector<engine::Ref<SegPiece>> hide;
  std::vector<engine::Ref<SegAnimation>> play;
  std::vector<engine::Ref<SegAnimation>> sync;

  template <class V>
  void fields(V& v) {
    v("enable", enable);
    v("disable", disable);
    v("show", show);
    v("hide", hide);
    v("play", play);
    v("sync", sync);
  }
};

// A group of interchangeable segments and its role in generation.
struct SegGroup {
  std::string segId;
  std::uint8_t id{};
  SegGroupAction action{};
  std::vector<engine::Ref<Segment>> segs;
  bool optionalEnabler{};

  template <class V>
  void fields(V& v) {
    v("segId", segId);
    v("id", id);
    v("action", action);
    v("segs", segs);
    v("optionalEnabler", optionalEnabler);
  }
};

// The base of every interactive part of a segment.
class SegPiece : public engine::Component {
 public:
  PName pname;
  engine::Ref<Segment> seg;  // the owner
  bool finished{};           // run time
  bool doesNotFinish{};
  SegPieceCounters counters;
  SegPieceActions actions;
  bool isReferenced{};  // other pieces refer to it: the build never hides such a poof
  engine::Ref<SegCamArea> goTo;
  engine::Ref<SegCamArea> inCamArea;  // run time

  template <class V>
  void fields(V& v) {
    v("pname", pname);
    v("seg", seg);
    v("finished", finished);
    v("doesNotFinish", doesNotFinish);
    v("counters", counters);
    v("actions", actions);
    v("isReferenced", isReferenced);
    v("goTo", goTo);
    v("inCamArea", inCamArea);
  }
};

// A place in a segment for another segment: only segments whose id is `fitSegId` fit.
class SegSlot : public SegPiece {
 public:
  PID fitSegId;
  engine::Ref<SegCamArea> camArea;
  bool poofOnFinish{};
  bool canHostItemsOnlySeg{};
  // Slots of the same segment that this one enables.
  std::vector<engine::Ref<SegSlot>> enableSlots;
  engine::Ref<Segment> assignedSeg;  // run time

  template <class V>
  void fields(V& v) {
    SegPiece::fields(v);
    v("fitSegId", fitSegId);
    v("camArea", camArea);
    v("poofOnFinish", poofOnFinish);
    v("canHostItemsOnlySeg", canHostItemsOnlySeg);
    v("enableSlots", enableSlots);
    v("assignedSeg", assignedSeg);
  }
};

// An item to pick up, or a place to put one.
class SegItem : public SegPiece {
 public:
  PID id;  // the item or item-part id
  std::uint8_t genId{};
  ItemType type{};
  engine::Ref<AnimatedTransform> anim;
  engine::Ref<SegAnimation> putAnim;
  std::vector<engine::Ref<SegAnimation>> hopAnims;
  engine::Ref<SegScriptable> hint;

  template <class V>
  void fields(V& v) {
    SegPiece::fields(v);
    v("id", id);
    v("genId", genId);
    v("itemType", type);  // "type" names the component's own type in scene files
    v("anim", anim);
    v("putAnim", putAnim);
    v("hopAnims", hopAnims);
    v("hint", hint);
  }
};

// A cover that vanishes with a poof when tapped. Poofs of one segment with one `group` and an
// `index` of 0 or more form a stack; a negative index stands alone.
class SegPoof : public SegPiece {
 public:
  PCategory category;
  int group{};
  int index{};
  PID questID;

  template <class V>
  void fields(V& v) {
    SegPiece::fields(v);
    v("category", category);
    v("group", group);
    v("index", index);
    v("questID", questID);
  }
};

// An area the camera can zoom into; more than one camera pose makes it scrollable.
class SegCamArea : public SegPiece {
 public:
  std::vector<engine::Ref<engine::GameObject>> cameras;
  CamDragDirection dragDirection{};
  engine::Ref<TouchTarget> tt;
  engine::Ref<SegSlot> attachedTo;
  std::vector<engine::Ref<SegCamArea>> links;
  bool killCam{};
  std::vector<engine::Ref<SegPiece>> interactables;  // run time

  template <class V>
  void fields(V& v) {
    SegPiece::fields(v);
    v("cameras", cameras);
    v("dragDirection", dragDirection);
    v("tt", tt);
    v("attachedTo", attachedTo);
    v("links", links);
    v("killCam", killCam);
    v("interactables", interactables);
  }
};

// An animated part (drawer, lid, lever).
class SegAnimation : public SegPiece {
 public:
  engine::Ref<AnimatedTransform> anim;
  engine::Ref<TouchTarget> tt;
  bool switchable{};  // computed by the build

  template <class V>
  void fields(V& v) {
    SegPiece::fields(v);
    v("anim", anim);
    v("tt", tt);
    v("switchable", switchable);
  }
};

// One placeable template or, after the build, one placed copy. `id` None marks a room segment,
// which stands in a room slot; any other fits the segment slots whose `fitSegId` is its id.
class Segment : public engine::Component {
 public:
  PName pname;
  PCategory category;
  PID id;
  int width{};
  int height{};
  bool hang{};
  bool steady{};
  bool isDoor{};
  bool requiresQuest{};
  bool allowRepeat{};
  bool hasDependentSlots{};
  bool animEnabler{};
  engine::SharedRecord<SegGroup> segGroup;
  std::vector<engine::Ref<SegPiece>> pieces;
  std::vector<engine::Ref<SegCamArea>> camAreas;
  // Significant order: a room tree names a child segment by its index here.
  std::vector<engine::Ref<SegSlot>> slots;
  std::vector<engine::Ref<SegAnimation>> anims;
  std::vector<engine::Ref<SegPoof>> poofs;
  engine::Ref<SegItem> pickupItem;
  engine::Ref<SegItem> putItem;
  engine::Ref<SegScriptable> scriptable;
  std::vector<engine::Ref<SegPoof>> questItems;
  engine::Ref<SegSlot> mySlot;  // run time
  bool behindEnabler{};         // run time

  template <class V>
  void fields(V& v) {
    v("pname", pname);
    v("category", category);
    v("id", id);
    v("width", width);
    v("height", height);
    v("hang", hang);
    v("steady", steady);
    v("isDoor", isDoor);
    v("requiresQuest", requiresQuest);
    v("allowRepeat", allowRepeat);
    v("hasDependentSlots", hasDependentSlots);
    v("animEnabler", animEnabler);
    v("segGroup", segGroup);
    v("pieces", pieces);
    v("camAreas", camAreas);
    v("slots", slots);
    v("anims", anims);
    v("poofs", poofs);
    v("pickupItem", pickupItem);
    v("putItem", putItem);
    v("scriptable", scriptable);
    v("questItems", questItems);
    v("mySlot", mySlot);
    v("behindEnabler", behindEnabler);
  }
};
