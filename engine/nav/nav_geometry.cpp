#include "engine/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::navgeo {

namespace {

// Points this close to an edge are on it: ground edges belong to the ground, footprint edges
// stay walkable so that paths may run along them.
constexpr float kOnEdge = 1e-4f;

Vector2 flat(const Vector3& p) { return Vector2(p.x, p.z); }

float cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

enum class Where { Outside, OnEdge, Inside };

float distanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
  Vector2 ab = b - a;
  float lengthSquared = Vector2::dot(ab, ab);
  float t = lengthSquared > 0.0f ? Mathf::clamp01(Vector2::dot(p - a, ab) / lengthSquared) : 0.0f;
  return Vector2::distance(p, a + ab * t);
}

template <class Point, class Flatten>
Where locate(const Vector2& p, const std::vector<Point>& corners, Flatten flatten) {
  size_t n = corners.size();
  if (n < 3) return Where::Outside;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vector2 a = flatten(corners[j]);
    Vector2 b = flatten(corners[i]);
    if (distanceToSegment(p, a, b) <= kOnEdge) return Where::OnEdge;
    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) {
      inside = !inside;
    }
  }
  return inside ? Where::Inside : Where::Outside;
}

Where locate(const Vector2& p, const WalkablePolygon& polygon) {
  return locate(p, polygon.corners, flat);
}

Where locate(const Vector2& p, const std::vector<Vector2>& hole) {
  return locate(p, hole, [](const Vector2& v) { return v; });
}

// The ground's height over (x, z): the plane through the polygon's corners (Newell's normal,
// robust for any number of corners); a polygon standing on edge keeps its mean height.
float heightAt(const WalkablePolygon& polygon, const Vector2& p) {
  Vector3 normal;
  Vector3 mean;
  size_t n = polygon.corners.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector3& a = polygon.corners[i];
    const Vector3& b = polygon.corners[(i + 1) % n];
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
    mean += a;
  }
  if (n > 0) mean /= static_cast<float>(n);
  if (std::fabs(normal.y) < 1e-6f) return mean.y;
  return mean.y - (normal.x * (p.x - mean.x) + normal.z * (p.y - mean.z)) / normal.y;
}

bool inAnyHole(const Ground& ground, const Vector2& p) {
  for (const auto& hole : ground.holes) {
    if (locate(p, hole) == Where::Inside) return true;
  }
  return false;
}

// The masked polygon under p (the first in order), or null.
const WalkablePolygon* polygonUnder(const Ground& ground, const Vector2& p, int areaMask) {
  for (const auto& polygon : ground.polygons) {
    if (inMask(polygon.area, areaMask) && locate(p, polygon) != Where::Outside) return &polygon;
  }
  return nullptr;
}

bool walkableAt(const Ground& ground, const Vector2& p, int areaMask) {
  return polygonUnder(ground, p, areaMask) != nullptr && !inAnyHole(ground, p);
}

Vector3 closestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 ab = b - a;
  float lengthSquared = Vector3::dot(ab, ab);
  float t = lengthSquared > 0.0f ? Mathf::clamp01(Vector3::dot(p - a, ab) / lengthSquared) : 0.0f;
  return a + ab * t;
}

Vector2 closestOnSegment(const Vector2& p, const Vector2& a, const Vector2& b) {
  Vector2 ab = b - a;
  float lengthSquared = Vector2::dot(ab, ab);
  float t = lengthSquared > 0.0f ? Mathf::clamp01(Vector2::dot(p - a, ab) / lengthSquared) : 0.0f;
  return a + ab * t;
}

// Where the leg a-b meets the edge p-q, as fractions of the leg.
void addCrossings(std::vector<float>& ts, const Vector2& a, const Vector2& b, const Vector2& p,
                  const Vector2& q) {
  Vector2 r = b - a;
  Vector2 s = q - p;
  float lengthSquared = Vector2::dot(r, r);
  float denominator = cross(r, s);
  if (std::fabs(denominator) > 1e-12f) {
    float t = cross(p - a, s) / denominator;
    float u = cross(p - a, r) / denominator;
    if (t > 0.0f && t < 1.0f && u >= 0.0f && u <= 1.0f) ts.push_back(t);
  }
  // Corners on the leg (also where the leg runs along an edge).
  for (const Vector2& corner : {p, q}) {
    if (lengthSquared > 0.0f && distanceToSegment(corner, a, b) <= kOnEdge) {
      float t = Vector2::dot(corner - a, r) / lengthSquared;
      if (t > 0.0f && t < 1.0f) ts.push_back(t);
    }
  }
}

}  // namespace

std::optional<GroundPoint> nearestPoint(const Ground& ground, const Vector3& source,
                                        float maxDistance, int areaMask) {
  std::optional<GroundPoint> best;
  float bestDistance = maxDistance;
  auto consider = [&](const Vector3& candidate, int area) {
    if (inAnyHole(ground, flat(candidate))) return;
    float distance = Vector3::distance(source, candidate);
    if (distance <= bestDistance && (!best || distance < bestDistance)) {
      bestDistance = distance;
      best = GroundPoint{candidate, area};
    }
  };
  Vector2 p = flat(source);
  for (const auto& polygon : ground.polygons) {
    if (!inMask(polygon.area, areaMask) || polygon.corners.size() < 3) continue;
    if (locate(p, polygon) != Where::Outside) {
      consider(Vector3(source.x, heightAt(polygon, p), source.z), polygon.area);
    }
    size_t n = polygon.corners.size();
    for (size_t i = 0; i < n; ++i) {
      consider(closestOnSegment(source, polygon.corners[i], polygon.corners[(i + 1) % n]),
               polygon.area);
    }
  }
  // Ground cut away by a footprint: the nearest point is on the footprint's rim.
  for (const auto& hole : ground.holes) {
    size_t n = hole.size();
    for (size_t i = 0; i < n; ++i) {
      Vector2 rim = closestOnSegment(p, hole[i], hole[(i + 1) % n]);
      if (const WalkablePolygon* under = polygonUnder(ground, rim, areaMask)) {
        consider(Vector3(rim.x, heightAt(*under, rim), rim.y), under->area);
      }
    }
  }
  return best;
}

bool legIsWalkable(const Ground& ground, const Vector2& a, const Vector2& b, int areaMask) {
  if (!walkableAt(ground, a, areaMask) || !walkableAt(ground, b, areaMask)) return false;
  std::vector<float> ts{0.0f, 1.0f};
  auto edges = [&](const auto& corners, auto flatten) {
    size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
      addCrossings(ts, a, b, flatten(corners[i]), flatten(corners[(i + 1) % n]));
    }
  };
  for (const auto& polygon : ground.polygons) {
    if (inMask(polygon.area, areaMask)) edges(polygon.corners, flat);
  }
  for (const auto& hole : ground.holes) edges(hole, [](const Vector2& v) { return v; });
  std::sort(ts.begin(), ts.end());
  // Walkability changes only where the leg crosses an edge: one probe per stretch decides it.
  for (size_t i = 1; i < ts.size(); ++i) {
    if (ts[i] - ts[i - 1] <= 1e-6f) continue;
    float middle = (ts[i] + ts[i - 1]) * 0.5f;
    if (!walkableAt(ground, Vector2::lerpUnclamped(a, b, middle), areaMask)) return false;
  }
  return true;
}

std::vector<Vector3> shortestPath(const Ground& ground, const Vector3& from, const Vector3& to,
                                  int areaMask) {
  if (legIsWalkable(ground, flat(from), flat(to), areaMask)) return {from, to};
  std::vector<Vector3> nodes{from, to};
  for (const auto& polygon : ground.polygons) {
    if (!inMask(polygon.area, areaMask)) continue;
    for (const Vector3& corner : polygon.corners) {
      if (walkableAt(ground, flat(corner), areaMask)) nodes.push_back(corner);
    }
  }
  for (const auto& hole : ground.holes) {
    for (const Vector2& corner : hole) {
      if (!walkableAt(ground, corner, areaMask)) continue;
      const WalkablePolygon* under = polygonUnder(ground, corner, areaMask);
      nodes.push_back(Vector3(corner.x, heightAt(*under, corner), corner.y));
    }
  }
  // Dijkstra over the legs that stay on the ground; the lowest index wins ties.
  size_t n = nodes.size();
  constexpr float kUnreached = std::numeric_limits<float>::infinity();
  std::vector<float> distance(n, kUnreached);
  std::vector<size_t> previous(n, n);
  std::vector<bool> done(n, false);
  distance[0] = 0.0f;
  for (;;) {
    size_t current = n;
    for (size_t i = 0; i < n; ++i) {
      if (!done[i] && distance[i] < kUnreached && (current == n || distance[i] < distance[current])) {
        current = i;
      }
    }
    if (current == n || current == 1) break;
    done[current] = true;
    for (size_t next = 0; next < n; ++next) {
      if (done[next] || next == current) continue;
      float through = distance[current] + Vector3::distance(nodes[current], nodes[next]);
      if (through >= distance[next]) continue;
      if (!legIsWalkable(ground, flat(nodes[current]), flat(nodes[next]), areaMask)) continue;
      distance[next] = through;
      previous[next] = current;
    }
  }
  if (distance[1] == kUnreached) return {};
  std::vector<Vector3> corners;
  for (size_t at = 1; at != n; at = previous[at]) corners.push_back(nodes[at]);
  std::reverse(corners.begin(), corners.end());
  return corners;
}

}  // namespace engine::navgeo
