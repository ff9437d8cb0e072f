// The room's lookups of item heaps and display copies, and the rendering of an item's icon.
#include <gtest/gtest.h>

#include "engine/physics/layers.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "match/room.h"

// Resolves a part's id to the heap that contains it and to its display copy, and renders an item's
// icon. The tests use a bare Room component without a loaded scene and fill just the lists a
// lookup reads. Where several entries match, the first found wins, with put heaps searched before
// puzzle heaps.
TEST(RoomLookups, HeapsAreFoundByTheirPartsPutHeapsFirst) {
  Room* room = engine::GameObject::create("Room")->addComponent<Room>();
  ItemsIds& ids = room->roomCollection.itemsIds;
  ids.put = {ItemHeap{PID("Key"), {PID("KeyA"), PID("KeyB")}}, ItemHeap{PID("Shared"), {PID("Gem")}}};
  ids.puzzle = {ItemHeap{PID("Safe"), {PID("Gem"), PID("Gear")}}};
  struct Case {
    const char* part;
    const char* heap;
  };
  // Gem is a part of both Shared and Safe, so its answer depends on the search order; Key names a
  // heap but is no part of one.
  for (const Case& c : {Case{"KeyB", "Key"}, Case{"Gem", "Shared"}, Case{"Gear", "Safe"}, Case{"Key", ""}}) {
    EXPECT_EQ(room->getItemHeapId(PID(c.part)), PID(c.heap)) << c.part;
  }
  EXPECT_EQ(room->getItemHeap(PID("Key")), nullptr);  // a heap is not its own part
  // Given a list, the static form searches that list alone, so Gem now leads to Safe.
  EXPECT_EQ(Room::getItemHeap(ids.puzzle, PID("Gem")), &ids.puzzle[0]);

  auto snapshot = [&](const char* id) {
    auto* item = engine::GameObject::create(id)->addComponent<SnapshotItem>();
    item->itemId = PID(id);
    room->roomCollection.snapshotItems.emplace_back(item);
    return item;
  };
  SnapshotItem* first = snapshot("Gem");
  snapshot("Gem");
  EXPECT_EQ(room->getSnapshotItem(PID("Gem")), first);
  EXPECT_EQ(room->getSnapshotItem(PID("Gear")), nullptr);
  EXPECT_EQ(room->getSnapshotZoomItem(PID("Gem")), nullptr);
}

TEST(RoomLookups, AnItemIconIsRenderedFromACopyThatIsGoneAfterwards) {
  Room* room = engine::GameObject::create("Room")->addComponent<Room>();
  engine::GameObject* model = engine::GameObject::create("Gem");
  model->addComponent<engine::MeshRenderer>()->setMaterial(std::make_shared<engine::Material>());
  // Turned on beforehand, so the check after the render can tell whether the scene's fog setting
  // survived it.
  engine::RenderSettings::setFog(true);
  const std::shared_ptr<engine::RenderTexture> icon = room->renderTextureForItem(model, 256, 128, 0.5f, 0.13f);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width(), 256);
  EXPECT_EQ(icon->height(), 128);
  EXPECT_EQ(icon->depth(), 24);
  EXPECT_EQ(icon->renderCount(), 1);
  EXPECT_TRUE(engine::RenderSettings::fog());
  // The model itself is untouched; the camera and the copy are gone.
  EXPECT_EQ(model->layer(), 0);
  // A property found here would mean that the render had written to the model's own material.
  EXPECT_FALSE(model->getComponent<engine::MeshRenderer>()->material()->hasProperty("_ReceiveShadows"));
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    EXPECT_NE(camera->gameObject()->name(), "ItemRenderTextureCam");
  }
}
