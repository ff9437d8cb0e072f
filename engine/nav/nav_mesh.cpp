#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <array>

#include "engine/nav/nav_geometry.h"
#include "engine/object/game_object.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(NavArea)
ENGINE_DEFINE_COMPONENT(NavMeshObstacle)

namespace {

constexpr int kNotWalkable = 1;
constexpr std::array<std::string_view, 3> kAreaNames = {"Walkable", "Not Walkable", "Jump"};

std::vector<NavArea*>& areaRegistry() {
  // Never destroyed: objects may outlive static destruction.
  static auto* areas = new std::vector<NavArea*>();
  return *areas;
}

std::vector<NavMeshObstacle*>& obstacleRegistry() {
  // Never destroyed: objects may outlive static destruction.
  static auto* obstacles = new std::vector<NavMeshObstacle*>();
  return *obstacles;
}

navgeo::Ground currentGround() {
  navgeo::Ground ground;
  for (const NavArea* area : NavArea::all()) {
    if (!area->isActiveAndEnabled() || area->area == kNotWalkable) continue;
    ground.polygons.push_back({area->worldCorners(), area->area});
  }
  for (const NavMeshObstacle* obstacle : NavMeshObstacle::all()) {
    if (obstacle->carving && obstacle->isActiveAndEnabled()) {
      ground.holes.push_back(obstacle->worldFootprint());
    }
  }
  return ground;
}

}  // namespace

int NavMesh::getAreaFromName(std::string_view name) {
  for (size_t i = 0; i < kAreaNames.size(); ++i) {
    if (kAreaNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

bool NavMesh::samplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  hit = NavMeshHit();
  std::optional<navgeo::GroundPoint> point =
      navgeo::nearestPoint(currentGround(), sourcePosition, maxDistance, areaMask);
  if (!point) return false;
  hit.position = point->position;
  hit.distance = Vector3::distance(sourcePosition, point->position);
  hit.mask = 1 << point->area;
  hit.hit = true;
  return true;
}

bool NavMesh::calculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                            int areaMask, NavMeshPath& path) {
  path.clearCorners();
  path.status = NavMeshPathStatus::PathInvalid;
  navgeo::Ground ground = currentGround();
  auto from = navgeo::nearestPoint(ground, sourcePosition, PATH_END_REACH, areaMask);
  auto to = navgeo::nearestPoint(ground, targetPosition, PATH_END_REACH, areaMask);
  if (!from || !to) return false;
  path.corners = navgeo::shortestPath(ground, from->position, to->position, areaMask);
  if (path.corners.empty()) return false;
  path.status = NavMeshPathStatus::PathComplete;
  return true;
}

NavArea::NavArea() { areaRegistry().push_back(this); }

NavArea::~NavArea() { std::erase(areaRegistry(), this); }

const std::vector<NavArea*>& NavArea::all() { return areaRegistry(); }

std::vector<Vector3> NavArea::worldCorners() const {
  std::vector<Vector3> local;
  if (shape == Shape::Box) {
    float hx = size.x * 0.5f;
    float hz = size.z * 0.5f;
    local = {center + Vector3(-hx, 0, -hz), center + Vector3(hx, 0, -hz),
             center + Vector3(hx, 0, hz), center + Vector3(-hx, 0, hz)};
  } else {
    for (const Vector2& p : points) local.push_back(center + Vector3(p.x, 0.0f, p.y));
  }
  std::vector<Vector3> corners;
  corners.reserve(local.size());
  for (const Vector3& p : local) corners.push_back(transform()->transformPoint(p));
  return corners;
}

NavMeshObstacle::NavMeshObstacle() { obstacleRegistry().push_back(this); }

NavMeshObstacle::~NavMeshObstacle() { std::erase(obstacleRegistry(), this); }

const std::vector<NavMeshObstacle*>& NavMeshObstacle::all() { return obstacleRegistry(); }

std::vector<Vector2> NavMeshObstacle::worldFootprint() const {
  float hx = size.x * 0.5f;
  float hz = size.z * 0.5f;
  std::vector<Vector2> footprint;
  for (const Vector3& corner : {Vector3(-hx, 0, -hz), Vector3(hx, 0, -hz), Vector3(hx, 0, hz),
                                Vector3(-hx, 0, hz)}) {
    Vector3 world = transform()->transformPoint(center + corner);
    footprint.emplace_back(world.x, world.z);
  }
  return footprint;
}

}  // namespace engine
