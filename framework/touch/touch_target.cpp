// Adding, removing and re-enabling touch targets.
#include "framework/touch/touch_target.h"

#include <string_view>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/render/renderer.h"
#include "room/tags.h"

ENGINE_DEFINE_COMPONENT(TouchTarget)
ENGINE_DEFINE_COMPONENT(TTCollider)

using engine::GameObject;

namespace {

bool nameHasTag(const GameObject& object, std::string_view tag) {
  return Tags::hasTag(Tags::parse(object.name()), tag);
}

void setEnabledIfAny(engine::Component* component, bool enabled) {
  if (component) component->setEnabled(enabled);
}

}  // namespace

TouchTarget* TouchTarget::add(GameObject* go, TTAction action, engine::Ref<Segment> seg,
                              engine::Ref<SegPiece> piece, bool meshCollider) {
  const bool meshTag = nameHasTag(*go, Tags::TAG_MESH_COLLIDER);
  auto* tt = go->addComponent<TouchTarget>();
  tt->action = action;
  tt->seg = std::move(seg);
  tt->piece = std::move(piece);

  GameObject* host = go;
  engine::Transform* transform = go->transform();
  for (int i = 0; i < transform->childCount(); ++i) {
    GameObject* child = transform->getChild(i)->gameObject();
    if (!nameHasTag(*child, Tags::TAG_COLLIDER)) continue;
    setEnabledIfAny(child->getComponent<engine::Renderer>(), false);
    host = child;
  }

  auto* link = host->addComponent<TTCollider>();
  tt->ttCollider = link;
  link->tt = tt;
  if (meshCollider || meshTag) {
    link->col = host->addComponent<engine::MeshCollider>();
  } else {
    link->col = host->addComponent<engine::BoxCollider>();
  }
  return tt;
}

void TouchTarget::remove(TouchTarget* tt) {
  if (TTCollider* link = tt->ttCollider) {
    setEnabledIfAny(link->col.get(), false);
    link->setEnabled(false);
  }
  tt->setEnabled(false);
}

void TouchTarget::reactivate(TouchTarget* tt) {
  if (TTCollider* link = tt->ttCollider) {
    setEnabledIfAny(link->col.get(), true);
    link->setEnabled(true);
  }
  tt->setEnabled(true);
}

void TouchTarget::findAndRemove(GameObject* go, TTAction action) {
  for (TouchTarget* tt : go->getComponents<TouchTarget>()) {
    if (tt->action == action) {
      remove(tt);
      return;
    }
  }
}

void TouchTarget::findAndRemoveIfExists(GameObject* go, TTAction action) { findAndRemove(go, action); }
