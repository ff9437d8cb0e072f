#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy: every object has
// exactly one Transform, the first of its components. World values are derived from the chain of
// parents each time they are read, so they never go stale.
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/object/component.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& position) { localPosition_ = position; }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& rotation) { localRotation_ = rotation; }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(const Vector3& scale) { localScale_ = scale; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(const Vector3& angles) { localRotation_ = Quaternion::euler(angles); }

  Vector3 position() const;
  void setPosition(const Vector3& position);
  Quaternion rotation() const;
  void setRotation(const Quaternion& rotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(const Vector3& angles) { setRotation(Quaternion::euler(angles)); }
  // The scale in world space: the product of the local scales up the chain.
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 forward() const { return rotation() * Vector3::forward; }

  // Local space <-> world space: points take scale, rotation and position; directions only
  // rotation; vectors scale and rotation.
  Vector3 transformPoint(const Vector3& point) const;
  Vector3 inverseTransformPoint(const Vector3& point) const;
  Vector3 transformDirection(const Vector3& direction) const;
  Vector3 inverseTransformDirection(const Vector3& direction) const;
  Vector3 transformVector(const Vector3& vector) const;
  Vector3 inverseTransformVector(const Vector3& vector) const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  void rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  void rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
  // Turns the forward axis towards the point, the up axis towards `worldUp`.
  void lookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);

  Transform* parent() const { return parent_; }
  // Moves under `parent` (null: to the root of the scene the object is in), last among its new
  // siblings. With `worldPositionStays` the world pose is kept, otherwise the local one.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  bool isChildOf(const Transform* ancestor) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  // Null (and an error logged) when the index is out of range.
  Transform* getChild(int index) const;
  // The descendant at a path of child names, "a/b": the first child of each name.
  Transform* find(std::string_view path) const;

  int getSiblingIndex() const;
  // Clamped into the range of siblings.
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();

 private:
  friend class detail::World;
  friend class GameObject;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one;
};

}  // namespace engine
