#include "engine/object/transform.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/object/world.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// Component-wise division where a zero scale leaves zero rather than infinity.
Vector3 divideScale(const Vector3& value, const Vector3& by) {
  return Vector3(by.x == 0.0f ? 0.0f : value.x / by.x, by.y == 0.0f ? 0.0f : value.y / by.y,
                 by.z == 0.0f ? 0.0f : value.z / by.z);
}

}  // namespace

Vector3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& position) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& rotation) {
  localRotation_ = parent_ ? Quaternion::inverse(parent_->rotation()) * rotation : rotation;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::transformPoint(const Vector3& point) const {
  Vector3 inParent = localRotation_ * Vector3::scale(localScale_, point) + localPosition_;
  return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(const Vector3& point) const {
  Vector3 inParent = parent_ ? parent_->inverseTransformPoint(point) : point;
  return divideScale(Quaternion::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::transformDirection(const Vector3& direction) const {
  return rotation() * direction;
}

Vector3 Transform::inverseTransformDirection(const Vector3& direction) const {
  return Quaternion::inverse(rotation()) * direction;
}

Vector3 Transform::transformVector(const Vector3& vector) const {
  Vector3 inParent = localRotation_ * Vector3::scale(localScale_, vector);
  return parent_ ? parent_->transformVector(inParent) : inParent;
}

Vector3 Transform::inverseTransformVector(const Vector3& vector) const {
  Vector3 inParent = parent_ ? parent_->inverseTransformVector(vector) : vector;
  return divideScale(Quaternion::inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self) {
    localRotation_ = localRotation_ * Quaternion::angleAxis(angle, axis);
  } else {
    setRotation(Quaternion::angleAxis(angle, axis) * rotation());
  }
}

void Transform::rotate(const Vector3& eulerAngles, Space relativeTo) {
  Quaternion turn = Quaternion::euler(eulerAngles);
  if (relativeTo == Space::Self) {
    localRotation_ = localRotation_ * turn;
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::lookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 toward = worldPosition - position();
  if (toward.sqrMagnitude() == 0.0f) return;
  setRotation(Quaternion::lookRotation(toward, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->isChildOf(this))) {
    logError("Cannot make \"" + name() + "\" a child of itself or of one of its children");
    return;
  }
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();
  Scene* scene = gameObject()->scene();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    detail::World::unlinkRoot(*gameObject());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    detail::World::linkRoot(*gameObject(), scene ? scene : SceneManager::activeScene());
  }

  if (worldPositionStays) {
    setPosition(worldPosition);
    setRotation(worldRotation);
    localScale_ = parent_ ? divideScale(worldScale, parent_->lossyScale()) : worldScale;
  }
  detail::World::refreshActivation(*gameObject());
}

Transform* Transform::root() const {
  const Transform* at = this;
  while (at->parent_) at = at->parent_;
  return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform* ancestor) const {
  for (const Transform* at = this; at; at = at->parent_) {
    if (at == ancestor) return true;
  }
  return false;
}

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= childCount()) {
    logError("Child index " + std::to_string(index) + " out of range for \"" + name() + "\" with " +
             std::to_string(childCount()) + " children");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    auto found = std::find_if(at->children_.begin(), at->children_.end(),
                              [&](const Transform* child) { return child->name() == part; });
    if (found == at->children_.end()) return nullptr;
    at = *found;
  }
  return const_cast<Transform*>(at);
}

int Transform::getSiblingIndex() const {
  if (parent_) {
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
  }
  Scene* scene = gameObject()->scene();
  if (!scene) return 0;
  auto roots = scene->rootObjects();
  return static_cast<int>(std::find(roots.begin(), roots.end(), gameObject()) - roots.begin());
}

void Transform::setSiblingIndex(int index) {
  detail::World::changedStructure();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    return;
  }
  Scene* scene = gameObject()->scene();
  if (!scene) return;
  detail::World::unlinkRoot(*gameObject());
  index = std::clamp(index, 0, scene->rootCount());
  detail::World::linkRoot(*gameObject(), scene, index);
}

void Transform::setAsLastSibling() {
  setSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace engine
