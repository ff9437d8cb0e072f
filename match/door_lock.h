#pragma once
// A lock on the room's door: lit while the renderer on its object is enabled, with no other
// state. Its number is its place in the door's order.
#include "engine/object/component.h"
#include "engine/object/component_type.h"

class DoorLock : public engine::Component {
 public:
  int number{};

  template <class V>
  void fields(V& v) {
    v("number", number);
  }
};
ENGINE_DECLARE_COMPONENT(DoorLock)
