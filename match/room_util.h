#pragma once
// Small helpers the room's files share.
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/game_object.h"

// A screen point's or a world point's x and y.
inline engine::Vector2 xy(const engine::Vector3& v) { return {v.x, v.y}; }

// Shows or hides a HUD element's object; a missing element is left alone.
template <class C>
void setShown(const engine::Ref<C>& ui, bool shown) {
  if (ui) ui->gameObject()->setActive(shown);
}
