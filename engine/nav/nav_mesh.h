#pragma once
// Navigation over the walkable areas of the loaded scenes. A scene lays out its ground with
// NavArea components (boxes or polygons, each of one area type); enabled carving obstacles cut
// their footprints out of it. Queries take a mask of area types (bit n for area n).
//
// Area types: 0 "Walkable", 1 "Not Walkable" (never walked on), 2 "Jump".
#include <limits>
#include <string_view>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"

namespace engine {

struct NavMeshHit {
  Vector3 position;
  float distance = std::numeric_limits<float>::infinity();
  // The area type's bit.
  int mask = 0;
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  // From the start to the end, both included, bending at the corners between.
  std::vector<Vector3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void clearCorners() { corners.clear(); }
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  // How far a path's ends may lie from the ground; they are moved onto it.
  static constexpr float PATH_END_REACH = 3.0f;

  // The area type of that name, or -1.
  static int getAreaFromName(std::string_view name);
  // The ground point of the masked areas nearest to the source, within maxDistance.
  static bool samplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  // The shortest path over the masked areas; its ends are the ground points nearest to source
  // and target. Without one the path is invalid and has no corners.
  static bool calculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                            int areaMask, NavMeshPath& path);
};

// A walkable area: a box's footprint (its x and z extents at the height of its centre) or a
// polygon of (x, z) points around `center`, both in the object's own space.
class NavArea : public Component {
 public:
  enum class Shape { Box = 0, Polygon = 1 };

  Shape shape = Shape::Box;
  Vector3 center;
  Vector3 size = Vector3(1.0f, 0.0f, 1.0f);
  std::vector<Vector2> points;
  int area = 0;

  // The area's corners in world space, in order around it.
  std::vector<Vector3> worldCorners() const;

  NavArea();
  ~NavArea() override;
  static const std::vector<NavArea*>& all();

  template <class V>
  void fields(V& v) {
    v("shape", shape);
    v("center", center);
    v("size", size);
    v("points", points);
    v("area", area);
  }
};

// A box that moving avatars keep out of. With `carving`, while enabled, its footprint is cut
// out of the ground: paths go round it and no point inside it is sampled.
class NavMeshObstacle : public Component {
 public:
  Vector3 center;
  Vector3 size = Vector3::one;
  bool carving = false;

  // The footprint's (x, z) corners in world space, in order around it.
  std::vector<Vector2> worldFootprint() const;

  NavMeshObstacle();
  ~NavMeshObstacle() override;
  static const std::vector<NavMeshObstacle*>& all();

  template <class V>
  void fields(V& v) {
    v("center", center);
    v("size", size);
    v("carving", carving);
  }
};

ENGINE_DECLARE_COMPONENT(NavArea)
ENGINE_DECLARE_COMPONENT(NavMeshObstacle)

}  // namespace engine
