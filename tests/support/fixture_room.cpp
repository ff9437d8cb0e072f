/*
 * Builds a small room collection by hand, with template segments and a room tree that uses them,
 * so that tests can generate a room with known contents. The helpers create an object, tie it to
 * its segment and enter it in the segment's lists; the order of their calls decides the slot and
 * template order. The FixtureRoom constructor assembles everything and leaves the tree in the
 * static Room::roomParams. After a room is generated, placed() finds the copies by name.
 */
#include "tests/support/fixture_room.h"

#include <utility>

#include "engine/object/builder.h"
#include "engine/render/texture.h"
#include "framework/animation/animated_transform.h"
#include "framework/touch/touch_target.h"

using engine::GameObject;
using engine::Vector3;

namespace testing_support {

namespace {


// Enters the board among the segment's pieces but does not make it the segment's puzzle. Callers
// that want that assign the result to seg->scriptable; the boards of NoteSeg and MapSeg are
// instead hung on an item as its hint.
ProbePuzzle* addProbe(Segment* seg, const std::string& name, const PID& id, int buttons) {
  ProbePuzzle* probe = buildProbePuzzle(name, buttons, seg->transform());
  probe->id = id;
  probe->seg = seg;
  probe->counters = kEnabled;
  seg->pieces.emplace_back(probe);
  return probe;
}

// The place is kept in segLocalPos, relative to `size`; the slot's own transform is not moved.
RoomSlot* roomSlot(const std::string& name, GameObject* size, float x) {
  auto* slot = GameObject::create(name, size->transform())->addComponent<RoomSlot>();
  slot->segParent = size;
  slot->segLocalPos = Vector3(x, 0, 0);
  return slot;
}

// Room size `size`: the door and four room slots, spread wider in the larger sizes, the cameras,
// and a clock whose hands turn from the start.
RoomData roomSize(int size) {
  GameObject* root = GameObject::create("Size" + std::to_string(size));
  // Sizes 0, 1 and 2 give 1.0, 1.5 and 2.0, so the "Far" slot lies at x = 3, 4.5 and 6, and the
  // start camera at z = -5, -7.5 and -10.
  const float spread = 1.0f + 0.5f * static_cast<float>(size);
  RoomData data;
  data.rootTransform = root;
  // The door slot is kept apart from roomSlots. The tree's five roots use room slot ids 0 to 4,
  // with the door segment at 0.
  data.doorSlot = roomSlot("Door#roomslotdoor", root, 0.0f);
  for (auto [name, x] : {std::pair{"Left", -2.0f}, {"Middle", 1.0f}, {"Right", 1.0f}, {"Far", 3.0f}}) {
    data.roomSlots.emplace_back(roomSlot(name, root, spread * x));
  }
  data.startCam = GameObject::create("StartCam", root->transform());
  data.startCam->transform()->setPosition(Vector3(0, 1, -5 * spread));
  data.leftCam = GameObject::create("LeftCam", root->transform());
  data.rightCam = GameObject::create("RightCam", root->transform());
  data.exitCam = GameObject::create("ExitCam", root->transform());
  auto* clock = GameObject::create("Clock", root->transform())->addComponent<AnimatedTransform>();
  clock->autoplay = true;
  clock->loop = true;
  data.autoplayAnims.emplace_back(clock);
  return data;
}

// A slot's own camera area, inside its segment's `outer` area.
SegCamArea* slotArea(SegSlot* slot, SegCamArea* outer, int cameras) {
  // Takes the segment from the slot, so the slot must already be tied to one.
  SegCamArea* area = fixtureCamArea(slot->gameObject(), slot->seg.get(), cameras);
  // Both directions are set: area to slot and back, and inner area to outer and back. Unlike
  // ownArea, this does not list the area in the segment's camAreas.
  area->attachedTo = slot;
  area->inCamArea = outer;
  outer->interactables.emplace_back(area);
  slot->camArea = area;
  return area;
}

// A segment's own camera area: on its root, listed in its camera areas.
SegCamArea* ownArea(Segment* seg, int cameras) {
  SegCamArea* area = fixtureCamArea(seg->gameObject(), seg, cameras);
  seg->camAreas.emplace_back(area);
  return area;
}

}  // namespace

// A null parent makes a top-level object.
Segment* fixtureSegment(const std::string& name, GameObject* parent, const PID& id) {
  auto* seg = GameObject::create(name, parent ? parent->transform() : nullptr)->addComponent<Segment>();
  seg->id = id;
  return seg;
}

// The order of calls gives the slot its index, which the tree's nodes use. On the desk, "Drawer1"
// is 0, "Top" is 1 and "Shelf" is 2, so the drawer goes to 0, the one whose fit id matches it.
SegSlot* fixtureSlot(Segment* seg, const std::string& name, const PID& fit) {
  auto* slot = fixturePiece<SegSlot>(GameObject::create(name, seg->transform()), seg);
  slot->fitSegId = fit;
  seg->slots.emplace_back(slot);
  return slot;
}

// A segment has one place for a put item and one for everything else, hints and powerups included.
// A second item of the same kind would replace the first there.
SegItem* fixtureItem(Segment* seg, const PID& id, ItemType type) {
  auto* item = fixturePiece<SegItem>(GameObject::create(id.value(), seg->transform()), seg);
  item->id = id;
  item->type = type;
  (type == ItemType::Put ? seg->putItem : seg->pickupItem) = item;
  return item;
}

// With `cameras` 0 the area has a touch target but no camera. It is not entered in any list; the
// caller decides whether it belongs to the segment or to a slot.
SegCamArea* fixtureCamArea(GameObject* go, Segment* seg, int cameras) {
  auto* area = fixturePiece<SegCamArea>(go, seg);
  area->tt = TouchTarget::add(go, TTAction::Zoom, seg, area);
  for (int i = 0; i < cameras; ++i) {
    area->cameras.emplace_back(GameObject::create(go->name() + "Cam" + std::to_string(i), go->transform()));
  }
  return area;
}

SegPoof* fixturePoof(Segment* seg, const std::string& name, int group, int index, bool referenced) {
  auto* poof = fixturePiece<SegPoof>(GameObject::create(name, seg->transform()), seg);
  poof->group = group;
  poof->index = index;
  poof->isReferenced = referenced;
  TouchTarget::add(poof->gameObject(), TTAction::Poof, seg, poof);
  seg->poofs.emplace_back(poof);
  return poof;
}

// A leaf leaves `children` unset instead of holding an empty list.
TreeNode treeNode(std::uint16_t segId, std::uint8_t slot, std::vector<std::optional<TreeNode>> children) {
  TreeNode n;
  n.segId = segId;
  n.parentSlotId = slot;
  if (!children.empty()) n.children = std::move(children);
  return n;
}

TreeRootNode treeRoot(std::uint8_t roomSlotId, std::uint16_t segId, std::vector<std::optional<TreeNode>> children) {
  TreeRootNode r;
  r.roomSlotId = roomSlotId;
  r.segId = segId;
  if (!children.empty()) r.children = std::move(children);
  return r;
}

FixtureRoom::FixtureRoom() {
  GameObject* host = GameObject::create("Room");
  shared = host->addComponent<RoomShared>();
  room = host->addComponent<Room>();
  room->shared = shared;
  RoomCollection& c = room->roomCollection;
  c.theme = "Fixture";

  for (int size = 0; size < 3; ++size) c.rooms.push_back(roomSize(size));

  // Every direct child of this object must carry a Segment, because the loop that fills c.segs
  // later reads one from each child.
  GameObject* t = GameObject::create("Templates");
  Segment* door = fixtureSegment("Door", t);
  // The door's template asks for KeyA, while the tree places only the box with KeyB. Both belong
  // to the "DoorKey" heap below.
  fixtureItem(door, PID("KeyA"), ItemType::Put);
  fixtureSlot(door, "DoorSlot", PID("Small"));

  Segment* desk = fixtureSegment("Desk", t);
  SegSlot* s0 = fixtureSlot(desk, "Drawer1", PID("Drawer"));
  SegSlot* s1 = fixtureSlot(desk, "Top", PID("Small"));
  SegSlot* s2 = fixtureSlot(desk, "Shelf", PID("Small"));
  s0->enableSlots.emplace_back(s1);
  s2->counters.show = 1;
  fixturePoof(desk, "P0", 1, 0);
  fixturePoof(desk, "P1", 1, 1);
  fixturePoof(desk, "P2", 1, 2);
  fixturePoof(desk, "P3", 2, -1, true);
  SegPoof* quest = fixturePoof(desk, "P4", 3, -1);
  quest->questID = PID("Q1");
  // The quest poof is listed twice, among the poofs and among the quest items. Its id Q1 is one of
  // the tree's questIds; Q0 has no poof in any template.
  desk->questItems.emplace_back(quest);

  Segment* drawer = fixtureSegment("Drawer", t, PID("Drawer"));
  drawer->scriptable = addProbe(drawer, "LockBoard", PID("Lock"), 2);
  fixtureSlot(drawer, "Inside", PID("Small"));
  fixturePoof(drawer, "DP0", 1, -1);
  fixturePoof(drawer, "DP1", 2, -1);

  // These templates share the id "Small", so each fits any slot that asks for it; only the name
  // tells them apart.
  auto small = [&](const std::string& name) { return fixtureSegment(name, t, PID("Small")); };
  fixtureItem(small("KeyBoxA"), PID("KeyA"), ItemType::Pickup);
  fixtureItem(small("KeyBoxB"), PID("KeyB"), ItemType::Pickup);
  Segment* safe = small("Safe");
  safe->scriptable = addProbe(safe, "SafeBoard", PID("Safe"), 1);
  fixtureItem(small("Gem1"), PID("Gem1"), ItemType::Pickup);
  fixtureItem(small("Gem2"), PID("Gem2"), ItemType::Pickup);
  for (const PID& id : {PowerupIds::Dream, PowerupIds::Squid, PowerupIds::Earthquake, PowerupIds::Shield,
                        PowerupIds::Freeze}) {
    fixtureItem(small(id.value() + "Box"), id, ItemType::PickupPowerup);
  }
  Segment* codeSafe = small("CodeSafe");
  codeSafe->scriptable = addProbe(codeSafe, "CodePuzzle", PID("Code"), 2);
  Segment* noteSeg = small("NoteSeg");
  SegItem* note = fixtureItem(noteSeg, PID("Note"), ItemType::StaticHint);
  // Shares the id "Code" with the puzzle in CodeSafe, which pairs the hint with its lock. The map
  // board and MapLock are paired in the same way.
  ProbePuzzle* codeBoard = addProbe(noteSeg, "CodeBoard", PID("Code"), 1);
  note->hint = codeBoard;
  Segment* mapLock = small("MapLock");
  mapLock->scriptable = addProbe(mapLock, "MapPuzzle", PID("Map"), 1);
  Segment* mapSeg = small("MapSeg");
  SegItem* mapPiece = fixtureItem(mapSeg, PID("MapPiece"), ItemType::PickupHint);
  ProbePuzzle* mapBoard = addProbe(mapSeg, "MapBoard", PID("Map"), 1);
  mapPiece->hint = mapBoard;
  Segment* tileSwap = small("TileSwapBox");
  tileSwap->scriptable = addProbe(tileSwap, "TileSwapBoard", PID("TileSwap"), 1);
  Segment* shelf = fixtureSegment("Shelf", t);
  // The tree places this template twice, under room slots 2 and 3, so the room has two copies with
  // the same name.
  for (int i = 0; i < 4; ++i) fixtureSlot(shelf, "Place" + std::to_string(i), PID("Small"));

  // The cabinet's four slots are the four ways a placed segment meets a slot's camera area: an
  // empty area dropped (its hinge's play released), an area with a camera kept, the copy's own
  // area merged into the slot's (links appended) and an own area that makes the slot one.
  Segment* cabinet = fixtureSegment("Cabinet", t);
  SegCamArea* cabinetArea = ownArea(cabinet, 1);
  SegCamArea* topArea = fixtureCamArea(GameObject::create("Top", cabinet->transform()), cabinet, 1);
  cabinet->camAreas.emplace_back(topArea);
  auto* hinge = fixturePiece<SegAnimation>(GameObject::create("Hinge", cabinet->transform()), cabinet);
  // Matches the one action that refers to the hinge, set on the empty area below.
  hinge->counters.play = 1;
  cabinet->anims.emplace_back(hinge);
  auto* fan = fixturePiece<SegAnimation>(GameObject::create("Fan", cabinet->transform()), cabinet);
  fan->anim = fan->gameObject()->addComponent<AnimatedTransform>();
  fan->anim->autoplay = true;
  fan->anim->loop = true;
  cabinet->anims.emplace_back(fan);
  SegCamArea* emptyArea = slotArea(fixtureSlot(cabinet, "Open", PID("Small")), cabinetArea, 0);
  emptyArea->actions.play = {hinge};
  slotArea(fixtureSlot(cabinet, "Lit", PID("Small")), cabinetArea, 1);
  slotArea(fixtureSlot(cabinet, "Glass", PID("Small")), cabinetArea, 1)->links = {topArea};
  // The only cabinet slot without an area. The tree fills the four in order with the quest box,
  // PictureA, PictureB and the chest, so the chest's own area meets this slot.
  fixtureSlot(cabinet, "Bare", PID("Small"));

  // The fourth powerup of the set trees are made with, and what it becomes in the other sets.
  for (const PID& id : {PowerupIds::Quest, PowerupIds::Pickpocket, PowerupIds::Bugs}) {
    fixtureItem(small(id.value() + "Box"), id, ItemType::PickupPowerup);
  }
  // Two picture puzzles on a pool of one picture: the second init finds the pool empty and refills it.
  Segment* pictureA = small("PictureA");
  pictureA->scriptable = addProbe(pictureA, "PictureABoard", PID("PictureA"), 1);
  pictureA->scriptable->needsTexture = true;
  Segment* pictureB = small("PictureB");
  pictureB->scriptable = addProbe(pictureB, "PictureBBoard", PID("PictureB"), 1);
  pictureB->scriptable->needsTexture = true;
  SegCamArea* frameArea = fixtureCamArea(GameObject::create("Frame", pictureB->transform()), pictureB, 1);
  pictureB->camAreas.emplace_back(frameArea);
  // PictureB lands in "Glass", whose area already links to topArea; this link to frameArea is the
  // one to be appended there.
  ownArea(pictureB, 2)->links = {frameArea};
  Segment* chest = small("Chest");
  ownArea(chest, 1);
  // The second penalty puzzle's template.
  Segment* tileRot = small("TileRotBox");
  tileRot->scriptable = addProbe(tileRot, "TileRotBoard", PID("TileRot"), 1);

  // Runs after the last template is made. A template's index in c.segs is its place among the
  // children, so one inserted in the middle shifts all that follow.
  for (int i = 0; i < t->transform()->childCount(); ++i) {
    c.segs.emplace_back(t->transform()->getChild(i)->gameObject()->getComponent<Segment>());
  }
  // The ids must be those given to the boards above. The six puzzles in these three lists are the
  // same six that the tree names with a difficulty; the two penalty puzzles are in neither.
  c.puzzlesIds.reqNothing = {PID("Lock"), PID("PictureA"), PID("PictureB")};
  c.puzzlesIds.reqItems = {PID("Safe")};
  c.puzzlesIds.reqHint = {PID("Code"), PID("Map")};
  c.itemsIds.put = {ItemHeap{PID("DoorKey"), {PID("KeyA"), PID("KeyB")}}};
  c.itemsIds.puzzle = {ItemHeap{PID("Safe"), {PID("Gem1"), PID("Gem2")}}};
  c.itemsIds.puzzleHint = {ScriptableHint{codeBoard, {note}}, ScriptableHint{mapBoard, {mapPiece}}};
  ScriptableGraphics& pictures = shared->scriptableGraphics;
  pictures.svgTextures = {std::make_shared<engine::Texture>(8, 8)};
  pictures.svgTextures[0]->setName("Pictures/Only");
  pictures.difficulties = {ScriptableGraphicDifficulty{1.0f, false, std::make_shared<engine::Texture>(8, 8)}};
  pictures.difficulties[0].textureWithBorder->setName("Pictures/OnlyBorder");
  SnapshotZoomItem* display = nullptr;
  engine::buildTree("MapZoom", [&](GameObject& r) {
    display = r.addComponent<SnapshotZoomItem>();
    display->itemId = PID("MapPiece");
    display->scriptable = buildProbePuzzle("MapZoomBoard", 1, r.transform());
  });
  // `display` is set inside the callback, so this relies on buildTree having run it before
  // returning.
  c.snapshotZoomItems.emplace_back(display);

  tree.roomSegs = std::vector<std::optional<TreeRootNode>>{
      treeRoot(0, kDoor, {treeNode(kGem2, 0)}),
      treeRoot(1, kDesk, {treeNode(kDrawer, 0, {treeNode(kKeyBoxB, 0)}), treeNode(kDreamBox, 1), treeNode(kEarthquakeBox, 2)}),
      treeRoot(2, kShelf, {treeNode(kSafe, 0), treeNode(kGem1, 1), treeNode(kCodeSafe, 2), treeNode(kNoteSeg, 3)}),
      treeRoot(3, kShelf, {treeNode(kMapLock, 0), treeNode(kMapSeg, 1), treeNode(kShieldBox, 2), treeNode(kSquidBox, 3)}),
      treeRoot(4, kCabinet, {treeNode(kQuestBox, 0), treeNode(kPictureA, 1), treeNode(kPictureB, 2), treeNode(kChest, 3)}),
  };
  tree.maxPoints = 40;
  tree.puzzles = std::vector<std::optional<CompactPuzzleWithDiff>>{
      CompactPuzzleWithDiff{"Lock", 2}, CompactPuzzleWithDiff{"Safe", 3}, CompactPuzzleWithDiff{"Code", 1},
      CompactPuzzleWithDiff{"Map", 2}, CompactPuzzleWithDiff{"PictureA", 1}, CompactPuzzleWithDiff{"PictureB", 2}};
  tree.questIds = std::vector<std::string>{"Q0", "Q1"};

  // The parameters are static, so they are reset first to drop what an earlier test left. A second
  // fixture likewise replaces those of the first.
  Room::roomParams = RoomParams();
  Room::roomParams.roomTree = tree;
  Room::roomParams.seed = 1234;
  Room::roomParams.difficulty = 2;
  Room::roomParams.selectedColor = 1;
  Room::roomParams.roomGenProcedure = RoomGenProcedure::Room;
  (*Room::roomParams.ownedPowerups)[PowerupIds::Dream] = 1;
  (*Room::roomParams.ownedPowerups)[PowerupIds::Shield] = 1;
  // The log is static too; clearing it last means that a test sees only the puzzle inits that
  // follow the setup.
  ProbePuzzle::initLog.clear();
}

// Relies on copies being named after their template with "(Clone)" added: placed("Desk") looks for
// "Desk(Clone)". Empty references are skipped, the first match wins where a template was placed
// twice, and the result is null when there is none.
Segment* FixtureRoom::placed(const std::string& name) const {
  for (const engine::Ref<Segment>& seg : room->segList) {
    if (seg && seg->gameObject()->name() == name + "(Clone)") return seg.get();
  }
  return nullptr;
}

}  // namespace testing_support
