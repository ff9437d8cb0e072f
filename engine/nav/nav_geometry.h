#pragma once
// The walkable ground as plain geometry: flat (possibly sloped) polygons that an avatar may
// stand on, each of one area type, and the footprints that carving obstacles cut out of them.
// Paths are the shortest chains of straight legs over the ground, bending only at polygon and
// footprint corners.
#include <optional>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::navgeo {

struct WalkablePolygon {
  // World corners in order around the polygon; the ground is the plane through them.
  std::vector<Vector3> corners;
  int area = 0;
};

struct Ground {
  std::vector<WalkablePolygon> polygons;
  // Footprints (x, z) of carving obstacles, corners in order around each.
  std::vector<std::vector<Vector2>> holes;
};

struct GroundPoint {
  Vector3 position;
  int area = 0;
};

// Whether area index `area` is in the mask (bit n stands for area n).
inline bool inMask(int area, int areaMask) {
  return area >= 0 && area < 32 && (static_cast<unsigned>(areaMask) >> area & 1u) != 0;
}

// The ground point of the masked polygons nearest to `source`, no further than maxDistance.
std::optional<GroundPoint> nearestPoint(const Ground& ground, const Vector3& source,
                                        float maxDistance, int areaMask);

// Whether the straight leg from a to b (both on the ground) stays on the masked ground.
bool legIsWalkable(const Ground& ground, const Vector2& a, const Vector2& b, int areaMask);

// The corners of the shortest path from `from` to `to` (both on the masked ground), the two
// ends included; empty when no path joins them.
std::vector<Vector3> shortestPath(const Ground& ground, const Vector3& from, const Vector3& to,
                                  int areaMask);

}  // namespace engine::navgeo
