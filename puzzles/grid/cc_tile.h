#pragma once
// One cell of the connect-the-colours board and the colour slots its faces show. The records are
// made by the puzzle's authoring step and stored with the scene; the rules read only the plain
// fields (id, colour, place along a path, endpoint), the glue the objects.
#include <vector>

#include "engine/object/field.h"
#include "engine/object/game_object.h"
#include "framework/animation/animated_transform.h"

enum class CC_TileColor : int {
  Red = 0,
  Green = 1,
  Yellow = 2,
  Blue = 3,
  Purple = 4,
  Pink = 5,
  Navy = 6,
  Empty = 7,
  Count = 8,
};

struct CC_Tile {
  static constexpr int SIDE_FACES = 8;  // one face per colour slot, Empty included
  static constexpr int FACES = 2 * SIDE_FACES;

  int id = 0;  // cell number: row x columns + column
  engine::Ref<engine::GameObject> rootGO;          // the cell's copy of the tile template; it flips
  engine::Ref<engine::GameObject> colliderObject;  // the cell marker carrying the touch box
  std::vector<engine::Ref<engine::GameObject>> colorGOs;  // side x 8 + colour; side 0 the front
  engine::Ref<AnimatedTransform> anim;  // the flip: 0 shows the front, 0.5 the back
  CC_TileColor color = CC_TileColor::Red;
  int order = 0;  // place along its colour's path from the start endpoint; -1 once cut
  bool isPoint = false;
  bool flipped = false;
  float targetCurrent = 0.0f;

  template <class V>
  void fields(V& v) {
    v("id", id);
    v("rootGO", rootGO);
    v("colliderObject", colliderObject);
    v("colorGOs", colorGOs);
    v("anim", anim);
    v("color", color);
    v("order", order);
    v("isPoint", isPoint);
    v("flipped", flipped);
    v("targetCurrent", targetCurrent);
  }
};
