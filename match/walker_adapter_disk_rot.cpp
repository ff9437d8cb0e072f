// The walker's ring-rotation adapter: each ring outside the snap zone, in order, dragged round the
// rings' common centre by the turn that brings it upright the short way, pressed half way across
// its own band (the centre, where every ring's box is centred, lies on none of them); let go, it
// snaps upright. A drag that falls short is made again from where the ring stopped.
#include "match/walker_adapters.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "puzzles/picture/disk_rot.h"

namespace {

// The band's middle in the ring's own space: halfway between its mesh's nearest and farthest
// points from the centre; none without a mesh.
std::optional<float> bandRadius(const AnimatedTransform& ring) {
  const auto* collider = ring.gameObject()->getComponent<engine::MeshCollider>();
  if (!collider || !collider->sharedMesh || collider->sharedMesh->vertices.empty()) return std::nullopt;
  float nearest = INFINITY;
  float farthest = 0.0f;
  for (const engine::Vector3& v : collider->sharedMesh->vertices) {
    const float r = engine::Vector2(v.x, v.y).magnitude();
    nearest = std::min(nearest, r);
    farthest = std::max(farthest, r);
  }
  return (nearest + farthest) / 2.0f;
}

bool inSnapZone(const AnimatedTransform& ring) {
  return ring.current < DiskRot::SNAP_DISTANCE || ring.current > 1.0f - DiskRot::SNAP_DISTANCE;
}

}  // namespace

std::optional<PuzzleMove> diskRotMove(SegScriptable& scriptable) {
  auto& puzzle = dynamic_cast<DiskRot&>(scriptable);
  if (puzzle.rings.empty()) return std::nullopt;
  const int remaining = static_cast<int>(
      std::count_if(puzzle.rings.begin(), puzzle.rings.end(), [](const auto& ring) { return !inSnapZone(*ring); }));
  if (remaining == 0) return std::nullopt;
  if (puzzle.activeRingIndex >= 0) return PuzzleMove{nullptr, remaining};
  const auto ring = std::find_if(puzzle.rings.begin(), puzzle.rings.end(), [](const auto& r) { return !inSnapZone(*r); });
  AnimatedTransform& anim = **ring;
  // A ring shown again only once the puzzle is in focus.
  if (!anim.gameObject()->activeInHierarchy()) return PuzzleMove{nullptr, remaining};
  const std::optional<float> band = bandRadius(anim);
  if (!band || anim.dragRotDegrees == 0 || anim.dragRotDirection == 0) return std::nullopt;
  const std::optional<engine::Vector2> centre = walker_adapters::screenPoint(anim.transform()->position());
  const std::optional<engine::Vector2> press =
      walker_adapters::screenPoint(anim.transform()->transformPoint(engine::Vector3(*band, 0.0f, 0.0f)));
  if (!centre || !press) return std::nullopt;
  // The drag turns the ring by its screen angle about the centre over dragRotDegrees a turn.
  const float turn = anim.current > 0.5f ? 1.0f - anim.current : -anim.current;
  const float sweep = turn * static_cast<float>(anim.dragRotDegrees) / static_cast<float>(anim.dragRotDirection);
  const engine::Vector2 arm = *press - *centre;
  const float radius = arm.magnitude();
  const float from = std::atan2(arm.y, arm.x) * engine::Mathf::Rad2Deg;
  constexpr float kStepDegrees = 10.0f;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kStepDegrees)));
  PuzzleMove move{anim.gameObject(), remaining};
  move.pressAt = *press;
  for (int s = 1; s <= steps; ++s) {
    const float a = (from + sweep * static_cast<float>(s) / static_cast<float>(steps)) * engine::Mathf::Deg2Rad;
    move.path.push_back(*centre + engine::Vector2(std::cos(a), std::sin(a)) * radius);
  }
  return move;
}
