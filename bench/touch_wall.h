#pragma once
// The touch benchmarks' scene: a camera at (0.1, 0.1, -10) looking along +z, a room that uses it,
// and one segment root whose 200 parts stand as a 20 x 10 wall, two rows deep along the ray
// through the screen point of (0.1, 0.1, 0).
#include "engine/object/game_object.h"
#include "framework/touch/touch_target_hits.h"
#include "match/room.h"

struct TouchWall {
  static constexpr int TARGETS = 200;

  explicit TouchWall(const char* rootName) {
    engine::GameObject* cameraObject = engine::GameObject::create("Camera");
    cameraObject->transform()->setPosition(engine::Vector3(0.1f, 0.1f, -10.0f));
    camera = cameraObject->addComponent<engine::Camera>();
    room = engine::GameObject::create("Room")->addComponent<Room>();
    room->player.camera = camera;
    root = engine::GameObject::create(rootName);
    seg = root->addComponent<Segment>();
    const engine::Vector3 screen = camera->worldToScreenPoint(engine::Vector3(0.1f, 0.1f, 0.0f));
    centre = engine::Vector2(screen.x, screen.y);
    ray = TouchTargetHits::rayThrough(*camera, centre);
  }

  // Creates the wall's parts in order; `addTarget(part, i)` gives each its touch target.
  template <class AddTarget>
  void buildParts(AddTarget addTarget) {
    for (int i = 0; i < TARGETS; ++i) {
      auto* part = engine::GameObject::create("Part", root->transform());
      part->transform()->setPosition(engine::Vector3(static_cast<float>(i % 20 - 10) * 0.5f,
                                                     static_cast<float>(i / 20 % 5 - 2) * 0.5f,
                                                     static_cast<float>(i / 100)));
      addTarget(part, i);
    }
  }

  engine::Camera* camera = nullptr;
  Room* room = nullptr;
  engine::GameObject* root = nullptr;
  Segment* seg = nullptr;
  engine::Vector2 centre;
  engine::Ray ray;
};
