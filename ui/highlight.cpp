/*
 * Projects a target's world bounds into viewport space and writes the resulting rectangle into the
 * spotlight image's material. The renderer and collider forms switch the image on or off through
 * showFor, then pass the target's bounds to the bounds form, which leaves the active state alone.
 * init belongs before the first set, because set writes straight into whatever material the image
 * holds.
 */
#include "ui/highlight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/object/game_object.h"

namespace {

// Shows or hides the spotlight; true when there is a target to light.
bool showFor(engine::Image* spotlight, bool target) {
  if (spotlight) spotlight->gameObject()->setActive(target);
  return spotlight && target;
}

}  // namespace

void Highlight::init(engine::Image* spotlight) {
  if (!spotlight || !spotlight->material) return;
  spotlight->material = std::make_shared<engine::Material>(*spotlight->material);
}

void Highlight::set(engine::Image* spotlight, const engine::Camera& camera, const engine::Renderer* renderer,
                    bool elipse, const engine::Vector3& offset, float sizeMul) {
  if (!showFor(spotlight, renderer != nullptr)) return;
  set(spotlight, camera, renderer->bounds(), elipse, offset, sizeMul);
}

void Highlight::set(engine::Image* spotlight, const engine::Camera& camera, const engine::Collider* collider,
                    bool elipse, const engine::Vector3& offset, float sizeMul) {
  if (!showFor(spotlight, collider != nullptr)) return;
  set(spotlight, camera, collider->bounds(), elipse, offset, sizeMul);
}

void Highlight::set(engine::Image* spotlight, const engine::Camera& camera, const engine::Bounds& bounds,
                    bool elipse, const engine::Vector3& offset, float sizeMul) {
  if (!spotlight || !spotlight->material) return;
  engine::Material& material = *spotlight->material;
  material.setVector(HIGHLIGHT_VEC, highlightVec(camera, bounds, offset, sizeMul));
  if (elipse) {
    material.enableKeyword(ELIPSE);
  } else {
    material.disableKeyword(ELIPSE);
  }
}

engine::Vector4 Highlight::highlightVec(const engine::Camera& camera, const engine::Bounds& bounds,
                                        const engine::Vector3& offset, float sizeMul) {
  const engine::Vector3 centre = camera.worldToViewportPoint(bounds.center + offset);
  // Seeding with a projected point, not with zero, keeps the viewport origin out of the rectangle.
  float xMin = centre.x, xMax = centre.x, yMin = centre.y, yMax = centre.y;
  const engine::Vector3 lo = bounds.min();
  const engine::Vector3 hi = bounds.max();
  const std::array<engine::Vector3, 8> corners{{
      {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z},
      {lo.x, lo.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z},
  }};
  // All eight corners are needed: under a turned or perspective camera, any of them can be the
  // outermost on screen.
  for (const engine::Vector3& corner : corners) {
    const engine::Vector3 point = camera.worldToViewportPoint(corner + offset);
    xMin = std::min(xMin, point.x);
    xMax = std::max(xMax, point.x);
    yMin = std::min(yMin, point.y);
    yMax = std::max(yMax, point.y);
  }
  // The midpoint of the rectangle, which under perspective can differ from the projected centre.
  // With x from 0.2 to 0.6, cx is 0.4 and the half-width 0.2; a sizeMul of 1.5 makes that 0.3 and
  // leaves cx in place.
  const float cx = xMin + (xMax - xMin) * 0.5f;
  const float cy = yMin + (yMax - yMin) * 0.5f;
  return {cx, cy, std::fabs(cx - xMin) * sizeMul, std::fabs(cy - yMin) * sizeMul};
}
