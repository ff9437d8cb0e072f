// Placing segments: copies into room slots and segment slots, the camera areas a copy brings or
// finds in its slot, the camera area each piece lies in, and the free room slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/instantiate.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "framework/touch/touch_target.h"
#include "match/room.h"
#include "tests/support/fixture_room.h"
#include "tests/support/log_capture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

using testing_support::kEnabled;

template <class T>
T* placedPiece(GameObject* go, Segment* seg) {
  return testing_support::fixturePiece<T>(go, seg);
}

// An authored camera area of `seg`, with its Zoom target and `cameraCount` camera objects below it.
SegCamArea* camArea(GameObject* go, Segment* seg, int cameraCount) {
  SegCamArea* area = testing_support::fixtureCamArea(go, seg, cameraCount);
  seg->camAreas.emplace_back(area);
  return area;
}

// A missing target counts as off, so an expectation of false passes both when the target was
// removed and when it was only disabled.
bool targetOn(const SegCamArea* area) { return area->tt && area->tt->enabled(); }

// A placed desk with one drawer slot and an area on its root, and a drawer template with an
// animated front; each test adds the camera areas its case needs.
struct SlotFixture {
  // The desk comes first because the slot is parented to it and registered with it. The drawer
  // gets no parent and no place in a slot: it is the template that put() copies from. Nothing is
  // destroyed here, so the raw pointers below are plain views of engine objects.
  SlotFixture() {
    room = GameObject::create("Room")->addComponent<Room>();
    room->gen = std::make_unique<Generation>();
    desk = GameObject::create("Desk")->addComponent<Segment>();
    deskArea = camArea(desk->gameObject(), desk, 1);
    GameObject* slotGO = GameObject::create("Drawer1", desk->transform());
    // The offset is unusual on purpose: a copy whose local position under the desk reads (0.5,
    // 0.25, 0) can only have taken it from the slot.
    slotGO->transform()->setLocalPosition(Vector3(0.5f, 0.25f, 0));
    slot = placedPiece<SegSlot>(slotGO, desk);
    desk->slots.emplace_back(slot);

    drawer = GameObject::create("Drawer")->addComponent<Segment>();
    drawer->id = PID("Drawer");
    front = placedPiece<SegAnimation>(GameObject::create("Front", drawer->transform()), drawer);
    drawer->anims.emplace_back(front);
  }

  // The slot's own area, inside the desk's.
  SegCamArea* slotArea(int cameraCount) {
    SegCamArea* area = camArea(slot->gameObject(), desk, cameraCount);
    // The pop takes off the entry that camArea() has just appended, so no other area may be added
    // between the two calls. deskArea, listed by the constructor, stays.
    desk->camAreas.pop_back();  // a slot's area is no camera area of the desk's own
    slot->camArea = area;
    area->attachedTo = slot;
    // Enclosure is recorded from both ends: the inner area names the outer one, and the outer one
    // lists the inner as an interactable. Both have to be set, because dropping the area is later
    // checked against the desk area's list.
    area->inCamArea = deskArea;
    deskArea->interactables.emplace_back(area);
    return area;
  }

  // Returns the placed copy, not the template. `front` still points into the template after this
  // call; use copyFront() for the matching piece of the copy.
  Segment* put() { return room->putSeg(drawer, slot); }
  SegAnimation* copyFront(Segment* copy) { return copy->anims.at(0).get(); }

  Room* room = nullptr;
  Segment* desk = nullptr;
  SegCamArea* deskArea = nullptr;
  SegSlot* slot = nullptr;
  Segment* drawer = nullptr;
  SegAnimation* front = nullptr;
};

// Compares addresses only and never reads through `item`. That lets a test ask about an area that
// the call under test has already dropped, and look for a derived piece in a list of its base
// type.
template <class T>
bool holds(const std::vector<engine::Ref<T>>& list, const void* item) {
  for (const auto& entry : list) {
    if (entry.get() == item) return true;
  }
  return false;
}

}  // namespace

TEST(RoomPlacement, ACopyTakesTheSlotsPlaceAndIsListed) {
  SlotFixture f;
  Segment* copy = f.put();
  ASSERT_NE(copy, f.drawer);
  // The copy becomes a sibling of the slot under the desk, not a child of the slot, so the slot's
  // local position can be taken over unchanged.
  EXPECT_EQ(copy->transform()->parent(), f.desk->transform());
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(0.5f, 0.25f, 0));
  EXPECT_EQ(f.slot->assignedSeg.get(), copy);
  EXPECT_EQ(copy->mySlot.get(), f.slot);
  EXPECT_EQ(f.room->segList.size(), 1u);
  EXPECT_EQ(f.room->segList[0].get(), copy);
  EXPECT_TRUE(copy->gameObject()->activeSelf());
  // The copied front has to name the copy as its segment. If it still named the template, whatever
  // acts on the piece's segment would reach the wrong object.
  EXPECT_EQ(f.copyFront(copy)->seg.get(), copy);

  // A slot still waiting for a show hides what is put in it.
  SlotFixture hidden;
  hidden.slot->counters.show = 1;
  EXPECT_FALSE(hidden.put()->gameObject()->activeSelf());
}

TEST(RoomPlacement, AnEmptySlotAreaIsDroppedAndReleasesItsActions) {
  SlotFixture f;
  // With no cameras in the slot's area and no area in the drawer template, there is nothing to
  // zoom to, and this is the case in which the area goes away.
  SegCamArea* area = f.slotArea(0);
  auto* lid = placedPiece<SegSlot>(GameObject::create("Lid", f.desk->transform()), f.desk);
  auto* cover = placedPiece<SegPoof>(GameObject::create("Cover", f.desk->transform()), f.desk);
  auto* lever = placedPiece<SegAnimation>(GameObject::create("Lever", f.desk->transform()), f.desk);
  // The start values exceed what the area accounts for, so the test tells "lowered by one" from
  // "reset to zero". The lid goes from 1,2 to 0,1 in its first two counters because it is listed
  // under enable and disable. Its fourth counter stays 1, as the area does not list it under show
  // or hide.
  lid->counters = SegPieceCounters{1, 2, 0, 1, 0};
  // The counterpart for show and hide: the third and fourth counters go from 1 to 0, while the
  // second keeps its 1, which belongs to no action of this area.
  cover->counters = SegPieceCounters{0, 1, 1, 1, 0};
  lever->counters.play = 1;
  area->actions.enable = {lid};
  area->actions.disable = {lid};
  area->actions.show = {cover};
  area->actions.hide = {cover};
  area->actions.play = {lever};
  cover->goTo = area;

  Segment* copy = f.put();
  EXPECT_EQ(lid->counters, (SegPieceCounters{0, 1, 0, 1, 0}));
  EXPECT_EQ(cover->counters, (SegPieceCounters{0, 1, 0, 0, 0}));
  EXPECT_EQ(lever->counters.play, 0);
  EXPECT_EQ(f.slot->camArea.get(), nullptr);
  EXPECT_EQ(f.slot->gameObject()->getComponent<SegCamArea>(), nullptr);
  // Dropping has to clear the lists as well as the slot's own reference: the desk's pieces and the
  // enclosing area's interactables would otherwise keep an entry for an area that is gone.
  EXPECT_FALSE(holds(f.desk->pieces, area));
  EXPECT_FALSE(holds(f.deskArea->interactables, area));
  EXPECT_EQ(cover->goTo.get(), nullptr);  // a link to a dropped area reads absent
  // The copy's pieces cross from its root to the slot and on up to the desk's area.
  EXPECT_EQ(f.copyFront(copy)->inCamArea.get(), f.deskArea);
  EXPECT_TRUE(holds(f.deskArea->interactables, f.copyFront(copy)));
}

TEST(RoomPlacement, ASlotAreaWithCamerasStaysForACopyWithoutOwnArea) {
  SlotFixture f;
  // Two cameras of its own are enough to keep the area, even though the drawer brings none.
  // Compare the previous test, where a count of 0 leads to the drop.
  SegCamArea* area = f.slotArea(2);
  Segment* copy = f.put();
  EXPECT_EQ(f.slot->camArea.get(), area);
  EXPECT_EQ(area->cameras.size(), 2u);
  EXPECT_EQ(f.copyFront(copy)->inCamArea.get(), area);
  // Exactly one entry, the copy's front: the slot's area takes the piece in, and the search for an
  // enclosing area stops there instead of going on to the desk's.
  EXPECT_EQ(area->interactables.size(), 1u);
  EXPECT_TRUE(targetOn(area));
}

TEST(RoomPlacement, TheCopysOwnAreaMergesIntoTheSlots) {
  // The two rounds share the expectations at the end: whether the slot's area existed before or is
  // made during the placement, it must end up with the copy's cameras, drag direction and links.
  for (const bool slotHasArea : {true, false}) {
    SCOPED_TRACE(slotHasArea ? "slot area" : "no slot area");
    SlotFixture f;
    auto* otherSeg = GameObject::create("Shelf")->addComponent<Segment>();
    SegCamArea* before = camArea(GameObject::create("Before"), otherSeg, 1);
    SegCamArea* after = camArea(GameObject::create("After"), otherSeg, 1);
    SegCamArea* area = nullptr;
    if (slotHasArea) {
      area = f.slotArea(1);
      // The slot's area links to one area and the drawer's to another, so the merged list shows
      // the order: existing links first, then those the copy brings, giving before, after.
      area->links = {before};
    }
    SegCamArea* own = camArea(f.drawer->gameObject(), f.drawer, 2);
    own->dragDirection = CamDragDirection::Horizontal;
    own->links = {after};

    Segment* copy = f.put();
    SegCamArea* merged = f.slot->camArea.get();
    ASSERT_NE(merged, nullptr);
    if (slotHasArea) {
      EXPECT_EQ(merged, area);
      EXPECT_EQ(merged->links, (std::vector<engine::Ref<SegCamArea>>{before, after}));
    } else {
      EXPECT_EQ(merged->gameObject(), f.slot->gameObject());
      EXPECT_EQ(merged->attachedTo.get(), f.slot);
      // An area made for the slot belongs to the desk, the slot's segment, and not to the drawer
      // copy. It is listed among the desk's pieces but not its camAreas, the same rule that
      // slotArea() follows.
      EXPECT_EQ(merged->seg.get(), f.desk);
      EXPECT_TRUE(holds(f.desk->pieces, merged));
      EXPECT_FALSE(holds(f.desk->camAreas, merged));
      EXPECT_EQ(merged->tt->action, TTAction::Zoom);
      EXPECT_EQ(merged->links, (std::vector<engine::Ref<SegCamArea>>{after}));
    }
    // The copy's rail, in order: the cameras of the copy, not of the template.
    ASSERT_EQ(merged->cameras.size(), 2u);
    EXPECT_EQ(merged->cameras[0]->transform()->parent(), copy->transform());
    EXPECT_EQ(merged->cameras[1]->name(), "DrawerCam1");
    EXPECT_EQ(merged->dragDirection, CamDragDirection::Horizontal);
    // After the merge the copy keeps no trace of its own area: no list entry, no component on its
    // root and no piece. A leftover would compete with the slot's area for the same pieces.
    EXPECT_TRUE(copy->camAreas.empty());
    EXPECT_EQ(copy->gameObject()->getComponent<SegCamArea>(), nullptr);
    EXPECT_EQ(copy->pieces.size(), 1u);  // the front only
    EXPECT_EQ(f.copyFront(copy)->inCamArea.get(), merged);
    EXPECT_TRUE(targetOn(merged));
  }
}

TEST(RoomPlacement, AnAreaEnteredThroughALinkLosesItsTarget) {
  SlotFixture f;
  SegCamArea* outside = camArea(GameObject::create("Outside", f.drawer->transform()), f.drawer, 1);
  SegCamArea* inside = camArea(GameObject::create("Inside", f.drawer->transform()), f.drawer, 1);
  // The link makes Inside reachable from Outside, so tapping it directly must not work. The copy's
  // areas come in the order they were added to the template, hence index 0 for Outside and 1 for
  // Inside.
  outside->links = {inside};
  Segment* copy = f.put();
  EXPECT_TRUE(targetOn(copy->camAreas.at(0).get()));
  EXPECT_FALSE(targetOn(copy->camAreas.at(1).get()));
}

TEST(RoomPlacement, ARoomSegmentStandsInItsRoomSlot) {
  Room* room = GameObject::create("Room")->addComponent<Room>();
  room->gen = std::make_unique<Generation>();
  GameObject* parent = GameObject::create("Walls");
  auto* roomSlot = GameObject::create("Left#roomslot")->addComponent<RoomSlot>();
  roomSlot->segParent = parent;
  roomSlot->segLocalPos = Vector3(-2, 0, 1);
  // The slot must be in the free list beforehand, since placing a room segment also marks its slot
  // as used; the empty list below is the proof.
  room->gen->freeRoomSlots = {roomSlot};

  auto* wall = GameObject::create("Wall#roomseg")->addComponent<Segment>();
  wall->id = PID::None;
  SegCamArea* wallArea = camArea(wall->gameObject(), wall, 1);
  GameObject* keyGO = GameObject::create("Key", wall->transform());
  placedPiece<SegItem>(keyGO, wall);
  // A position that must not survive: the copy takes `segLocalPos` from the room slot, (-2, 0, 1),
  // under `segParent`, whatever the template's own placement was.
  wall->transform()->setLocalPosition(Vector3(9, 9, 9));

  Segment* copy = room->putRoomSeg(wall, roomSlot);
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(-2, 0, 1));
  EXPECT_TRUE(room->gen->freeRoomSlots.empty());
  ASSERT_EQ(room->roomSegList.size(), 1u);
  EXPECT_EQ(room->roomSegList[0].roomSlot.get(), roomSlot);
  EXPECT_EQ(room->roomSegList[0].seg.get(), copy);
  EXPECT_EQ(room->segList.at(0).get(), copy);
  // The area on the root encloses the key and is itself in no area.
  SegCamArea* copyArea = copy->camAreas.at(0).get();
  ASSERT_NE(copyArea, wallArea);
  EXPECT_EQ(copyArea->inCamArea.get(), nullptr);
  // One interactable, the key. An area on the root must not count itself among the pieces it
  // encloses, nor look for an enclosing area in itself.
  EXPECT_EQ(copyArea->interactables.size(), 1u);
  EXPECT_EQ(copyArea->interactables[0]->gameObject()->name(), "Key");
}

TEST(RoomPlacement, MarkingRoomSlotsUsed) {
  Room* room = GameObject::create("Room")->addComponent<Room>();
  room->gen = std::make_unique<Generation>();
  auto slot = [](const char* name) { return GameObject::create(name)->addComponent<RoomSlot>(); };
  RoomSlot* door = slot("Door");
  RoomSlot* left = slot("Left");
  RoomSlot* a = slot("LeftA");
  RoomSlot* b = slot("LeftB");
  RoomSlot* c = slot("LeftC");
  RoomSlot* right = slot("Right");
  // `childSlots` is the fixed division of the slot, while `remainingChildSlots`, filled by
  // reset(), shrinks as children are used. Only top slots stand in the free list; children are
  // tracked through their parent.
  left->childSlots = {a, b, c};
  for (RoomSlot* child : {a, b, c}) child->parent = left;
  a->links = {b};  // A overlaps B
  room->gen->doorSlot = door;
  auto reset = [&] {
    room->gen->freeRoomSlots = {left, right};
    left->remainingChildSlots = {a, b, c};
    right->remainingChildSlots = {};
  };
  auto freeNames = [&] {
    std::vector<std::string> out;
    for (const auto& s : room->gen->freeRoomSlots) out.push_back(s->gameObject()->name());
    return out;
  };

  reset();
  // The door's slot is not in the free list, yet marking it leaves the list unchanged. It is told
  // apart by being `doorSlot`, so that pointer has to be set first.
  room->markRoomSlotAsUsed(door);
  EXPECT_EQ(freeNames(), (std::vector<std::string>{"Left", "Right"}));

  room->markRoomSlotAsUsed(left);
  EXPECT_EQ(freeNames(), std::vector<std::string>{"Right"});
  EXPECT_TRUE(left->remainingChildSlots.empty());

  reset();
  // Using A also removes B, which it overlaps, and leaves only C. Left stays in the free list as
  // long as one child remains.
  room->markRoomSlotAsUsed(a);  // takes its link along
  EXPECT_EQ(left->remainingChildSlots, std::vector<engine::Ref<RoomSlot>>{c});
  EXPECT_EQ(freeNames(), (std::vector<std::string>{"Left", "Right"}));
  room->markRoomSlotAsUsed(c);  // the last child: the top slot is used up
  EXPECT_EQ(freeNames(), std::vector<std::string>{"Right"});

  // A top slot that is no longer free stays as it is, with an error.
  testing_support::LogCapture log;
  room->markRoomSlotAsUsed(left);
  EXPECT_TRUE(log.contains("room slot Left is not free", engine::LogLevel::Error));
  EXPECT_EQ(freeNames(), std::vector<std::string>{"Right"});
}

TEST(RoomPlacement, RoomSlotsForARoomSegment) {
  Room* room = GameObject::create("Room")->addComponent<Room>();
  room->gen = std::make_unique<Generation>();
  auto slot = [](const char* name, int width, int height, bool hang) {
    auto* s = GameObject::create(name)->addComponent<RoomSlot>();
    s->width = width;
    s->height = height;
    s->hang = hang;
    return s;
  };
  RoomSlot* left = slot("Left", 2, 2, false);
  RoomSlot* a = slot("LeftA", 1, 2, false);
  RoomSlot* b = slot("LeftB", 1, 2, false);
  RoomSlot* high = slot("High", 1, 1, true);
  RoomSlot* right = slot("Right", 3, 2, false);
  left->childSlots = {a, b};
  left->remainingChildSlots = {a, b};
  room->gen->freeRoomSlots = {left, high, right};
  // Builds a segment of the given size and returns the names of the offered slots in order, so the
  // expectations cover the ordering too: a top slot comes before its children.
  auto names = [&](int width, int height, bool hang) {
    auto* seg = GameObject::create("Seg")->addComponent<Segment>();
    seg->width = width;
    seg->height = height;
    seg->hang = hang;
    std::vector<std::string> out;
    for (const auto& s : room->getRoomSlotsForRoomSeg(*seg)) out.push_back(s->gameObject()->name());
    return out;
  };
  // Left (2 by 2) and Right (3 by 2) would also have room for a 1 by 2 segment, but exact fits
  // exist and then only those are offered.
  EXPECT_EQ(names(1, 2, false), (std::vector<std::string>{"LeftA", "LeftB"}));  // exact only
  EXPECT_EQ(names(2, 2, false), std::vector<std::string>{"Left"});
  // High is exactly 1 by 1 but is a hanging slot, so it does not count for a standing segment.
  // With no exact fit left, the larger slots are offered instead.
  EXPECT_EQ(names(1, 1, false), (std::vector<std::string>{"Left", "LeftA", "LeftB", "Right"}));  // none exact
  EXPECT_EQ(names(1, 1, true), std::vector<std::string>{"High"});
  EXPECT_TRUE(names(4, 1, false).empty());
  // Once a child is used, its top slot is no longer offered.
  left->remainingChildSlots = {b};
  EXPECT_EQ(names(1, 1, false), (std::vector<std::string>{"LeftB", "Right"}));
}

// Traced from A3 B1 C3 D1: B swaps with A, giving B A C D; then D swaps with A, giving B D C A.
// Equal positions are not exchanged, so C stays ahead of A. A stable sort would give BDAC, so
// replacing the algorithm changes the order of tied slots.
TEST(RoomPlacement, SortingByHorizontalPositionIsTheExchangeSort) {
  std::vector<engine::Ref<RoomSlot>> slots;
  for (auto [name, pos] : std::vector<std::pair<const char*, int>>{{"A", 3}, {"B", 1}, {"C", 3}, {"D", 1}}) {
    auto* s = GameObject::create(name)->addComponent<RoomSlot>();
    s->horizontalPos = pos;
    slots.emplace_back(s);
  }
  Room::sortRoomSlotsByHorizontalPos(slots);
  std::string order;
  for (const auto& s : slots) order += s->gameObject()->name();
  EXPECT_EQ(order, "BDCA");  // ties broken by the exchanges, not kept in order
}

TEST(RoomPlacement, ThePointInFrontOfARoomSegment) {
  Room* room = GameObject::create("Room")->addComponent<Room>();
  room->maxDepthDistance = 10.0f;
  auto segWithDepth = [](const char* name, float depth) {
    auto* seg = GameObject::create(name)->addComponent<Segment>();
    seg->transform()->setPosition(Vector3(1.5f, 2, 3));
    auto* renderer = seg->gameObject()->addComponent<engine::SkinnedMeshRenderer>();
    renderer->sharedMesh = std::make_shared<engine::Mesh>();
    renderer->sharedMesh->setBounds(engine::Bounds(Vector3(0, 0, 0), Vector3(4, 4, depth)));
    return seg;
  };
  // The result is the segment's z plus the mesh depth plus 1: 3 + 0.5 + 1 = 4.5. x and y are kept.
  EXPECT_EQ(room->posInFrontOfRoomSeg(*segWithDepth("Desk#roomseg", 0.5f)), Vector3(1.5f, 2, 4.5f));
  // The suffix "-hang" in the object's name moves the point one further out, to 5.5. The match is
  // case sensitive, so "-Hang" in the next case is treated like a standing segment.
  EXPECT_EQ(room->posInFrontOfRoomSeg(*segWithDepth("Picture#roomseg-hang", 0.5f)), Vector3(1.5f, 2, 5.5f));
  EXPECT_EQ(room->posInFrontOfRoomSeg(*segWithDepth("Picture#roomseg-Hang", 0.5f)), Vector3(1.5f, 2, 4.5f));
  // 3 + 8 + 1 would be 12, so `maxDepthDistance` caps the z at 10.
  EXPECT_EQ(room->posInFrontOfRoomSeg(*segWithDepth("Wardrobe#roomseg", 8.0f)), Vector3(1.5f, 2, 10));

  testing_support::LogCapture log;
  auto* bare = GameObject::create("Bare#roomseg")->addComponent<Segment>();
  bare->transform()->setPosition(Vector3(0, 0, 1));
  // Without a renderer the depth counts as 0 and only the fixed distance is added, 1 + 1 = 2. The
  // lookup warns but still gives a usable point.
  EXPECT_EQ(room->posInFrontOfRoomSeg(*bare), Vector3(0, 0, 2));
  EXPECT_TRUE(log.contains("Bare#roomseg has no renderer", engine::LogLevel::Warning));
}

TEST(RoomPlacement, ScrollableAreasAreFoundInPlacedSegments) {
  SlotFixture f;
  EXPECT_FALSE(Room::isSegWithScrollableArea(*f.desk));  // one camera only
  camArea(GameObject::create("Rail", f.drawer->transform()), f.drawer, 2);
  f.put();
  // The desk itself is unchanged, with its single camera. The answer turns true only because the
  // check follows the slots into the segments assigned to them.
  EXPECT_TRUE(Room::isSegWithScrollableArea(*f.desk));  // the drawer in its slot has a rail
}

TEST(RoomPlacement, StaticBatchingSkipsMovingParts) {
  Room* room = GameObject::create("Room")->addComponent<Room>();
  GameObject* still = GameObject::create("Still");
  GameObject::create("Leg", still->transform());
  // True means the whole tree could be batched as one, so only its root is recorded and Leg does
  // not appear on its own.
  EXPECT_TRUE(room->applyStaticBatchingToGO(still));
  EXPECT_EQ(room->staticBatchedRoots, std::vector<engine::Ref<GameObject>>{still});

  room->staticBatchedRoots.clear();
  auto* seg = GameObject::create("Box")->addComponent<Segment>();
  GameObject* lid = GameObject::create("Lid", seg->transform());
  placedPiece<SegAnimation>(lid, seg);
  GameObject* base = GameObject::create("Base", seg->transform());
  // One moving part stops the box from being batched as a whole. The call then goes below the
  // root, records the still child Base and leaves out the animated Lid, and returns false for the
  // partial result.
  EXPECT_FALSE(room->applyStaticBatchingToGO(seg->gameObject()));
  EXPECT_EQ(room->staticBatchedRoots, std::vector<engine::Ref<GameObject>>{base});
}
