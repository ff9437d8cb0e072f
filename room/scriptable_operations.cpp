// The puzzles' shared operations.
#include "room/scriptable_operations.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/device.h"
#include "engine/log.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/render/renderer.h"
#include "engine/time.h"

using engine::GameObject;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 screenPoint(const engine::Camera& camera, const Vector3& world) {
  const Vector3 screen = camera.worldToScreenPoint(world);
  return Vector2(screen.x, screen.y);
}

// A screen angle about a pivot (radians) as the world angle in the x-y plane (degrees). Seen from
// +z the screen shows the plane mirrored, so the world angle is pi minus the screen angle; seen
// from -z, as the room's cameras look, the two agree.
float worldAngle(const engine::Camera& camera, float screenAngle) {
  const bool fromBehind = camera.transform()->forward().z < 0.0f;
  return (fromBehind ? Mathf::PI - screenAngle : screenAngle) * Mathf::Rad2Deg;
}

// Moves `position` toward `a` (positive alignment) or `b` by the movement's length times the
// alignment, never past the end.
Vector3 slideBetween(const Vector3& position, const Vector3& a, const Vector3& b, const Vector3& movement) {
  const float alignment = Vector3::dot(movement.normalized(), (a - b).normalized());
  const float step = movement.magnitude() * std::fabs(alignment);
  if (alignment > 0.0f) return Vector3::moveTowards(position, a, step);
  if (alignment < 0.0f) return Vector3::moveTowards(position, b, step);
  return position;
}

engine::Renderer* meshRendererOf(GameObject* go) { return go->getComponent<engine::MeshRenderer>(); }

}  // namespace

const std::map<char, engine::Vector2Int>& ScriptableOperations::atlasMap() {
  static const std::map<char, engine::Vector2Int> map = [] {
    const char* rows[5] = {"/?$<>[]{}\\", "UVWXYZ=+-x", "KLMNOPQRST", "ABCDEFGHIJ", "0123456789"};
    std::map<char, engine::Vector2Int> cells;
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 10; ++column) cells[rows[row][column]] = engine::Vector2Int(column, row);
    }
    return cells;
  }();
  return map;
}

int ScriptableOperations::dragAlongFork(const std::vector<GameObject*>& grid, GameObject* slider,
                                        const std::vector<std::vector<int>>& lines,
                                        const std::vector<engine::Vector2Int>& points, const std::vector<int>* layout,
                                        const Vector3& localMovement, int& iPoint, int& iLine, Vector3& outMoved,
                                        float& distToPoint, float turnRadius) {
  const Vector3 dir = localMovement;
  outMoved = Vector3::zero;
  distToPoint = -1.0f;
  const int result = iPoint;
  const Vector3 unitMove = dir.normalized();
  auto pointPosition = [&](int index) { return grid[static_cast<std::size_t>(index)]->transform()->localPosition(); };

  if (iPoint != -1) {
    int chosen = -1;
    float best = 0.0f;
    for (int rail : lines[static_cast<std::size_t>(iPoint)]) {
      if (rail == -1) continue;
      const engine::Vector2Int ends = points[static_cast<std::size_t>(rail)];
      if (ends.x == -1 || ends.y == -1) continue;
      const int other = ends.x == iPoint ? ends.y : ends.x;
      const bool closed =
          layout && other != iPoint && std::find(layout->begin(), layout->end(), other) != layout->end();
      if (closed) continue;
      const Vector3 toOther = other == iPoint ? Vector3::zero : pointPosition(other) - pointPosition(iPoint);
      const float alignment = Vector3::dot(toOther.normalized(), unitMove);
      if (alignment > best) {
        best = alignment;
        chosen = rail;
      }
    }
    if (chosen != -1) {
      iLine = chosen;
      iPoint = -1;
    }
  }
  if (iLine == -1) return result;
  const engine::Vector2Int ends = points[static_cast<std::size_t>(iLine)];
  if (ends.x == -1 || ends.y == -1) return result;

  const Vector3 a = pointPosition(ends.x);
  const Vector3 b = pointPosition(ends.y);
  engine::Transform* transform = slider->transform();
  const Vector3 before = transform->localPosition();
  const Vector3 after = slideBetween(before, a, b, dir);
  transform->setLocalPosition(after);
  outMoved = after - before;

  const float distA = Vector3::distance(after, a);
  const float distB = Vector3::distance(after, b);
  if (closeEnough(distA, 0.0f, turnRadius)) {
    iLine = -1;
    iPoint = ends.x;
  } else if (closeEnough(distB, 0.0f, turnRadius)) {
    iLine = -1;
    iPoint = ends.y;
  }
  distToPoint = std::min(distA, distB);
  return distA < distB ? ends.x : ends.y;
}

Vector3 ScriptableOperations::movementInSliderSpace(const GameObject& slider, const Vector3& worldMovement) {
  const engine::Transform* parent = slider.transform()->parent();
  return parent ? parent->inverseTransformVector(worldMovement) : worldMovement;
}

bool ScriptableOperations::closeEnough(float numberA, float numberB, float maxDifference) {
  return std::fabs(numberA - numberB) < maxDifference;
}

void ScriptableOperations::dragBetweenPoints(GameObject* moveObject, GameObject* point1, GameObject* point2,
                                             const Vector3& localMovement) {
  engine::Transform* transform = moveObject->transform();
  transform->setLocalPosition(slideBetween(transform->localPosition(), point1->transform()->localPosition(),
                                           point2->transform()->localPosition(), localMovement));
}

void ScriptableOperations::dragBetweenPoints(GameObject* moveObject, const Vector3& point1, const Vector3& point2,
                                             const Vector3& movement) {
  engine::Transform* transform = moveObject->transform();
  transform->setPosition(slideBetween(transform->position(), point1, point2, movement));
}

void ScriptableOperations::rotateAround(GameObject* rotateGO, const Vector3& pivotPoint, const Vector2& fingerPosition,
                                        const engine::Camera& currentCamera, float offset) {
  engine::Transform* transform = rotateGO->transform();
  const Vector2 pivot = screenPoint(currentCamera, pivotPoint);
  const Vector2 object = screenPoint(currentCamera, transform->position());
  const float deadZone =
      static_cast<float>(std::min(engine::Device::screenWidth(), engine::Device::screenHeight())) * 0.03f;
  if (Vector2::distance(fingerPosition, pivot) < deadZone) return;
  const Vector3 position = transform->position();
  const float radius = Vector2::distance(Vector2(position.x, position.y), Vector2(pivotPoint.x, pivotPoint.y));
  const Vector2 toObject = object - pivot;
  const Vector2 toFinger = fingerPosition - pivot;
  const float a = std::atan2(toObject.y, toObject.x);
  const float f = std::atan2(toFinger.y, toFinger.x);
  const float currentAngle = worldAngle(currentCamera, a);
  const float targetAngle = offset + worldAngle(currentCamera, f);
  const float angle =
      Mathf::moveTowardsAngle(currentAngle, targetAngle, engine::Time::deltaTime() * 360.0f * 2.0f) * Mathf::Deg2Rad;
  transform->setPosition(
      Vector3(pivotPoint.x + radius * std::cos(angle), pivotPoint.y + radius * std::sin(angle), position.z));
}

void ScriptableOperations::rotateAround(const std::vector<GameObject*>& rotateGOArray, GameObject* closestGO,
                                        const Vector3& pivotPoint, const Vector2& fingerPosition,
                                        const engine::Camera& currentCamera, float offset) {
  const int n = static_cast<int>(rotateGOArray.size());
  const auto found = std::find(rotateGOArray.begin(), rotateGOArray.end(), closestGO);
  const int k = found == rotateGOArray.end() ? -1 : static_cast<int>(found - rotateGOArray.begin());
  for (int i = 0; i < n; ++i) {
    const float spacing = 360.0f / static_cast<float>(n) * static_cast<float>(i - k) - offset;
    rotateAround(rotateGOArray[static_cast<std::size_t>(i)], pivotPoint, fingerPosition, currentCamera, spacing);
  }
}

float ScriptableOperations::getAngleBetweenGOAndTarget(GameObject* rotateGO, const Vector3& pivotPoint,
                                                       const Vector2& fingerPosition,
                                                       const engine::Camera& currentCamera) {
  const Vector2 pivot = screenPoint(currentCamera, pivotPoint);
  const Vector2 toObject = screenPoint(currentCamera, rotateGO->transform()->position()) - pivot;
  const Vector2 toFinger = fingerPosition - pivot;
  // The finger's world angle less the object's: the offset rotateAround keeps.
  const float a = std::atan2(toObject.y, toObject.x);
  const float f = std::atan2(toFinger.y, toFinger.x);
  return worldAngle(currentCamera, f) - worldAngle(currentCamera, a);
}

Vector2 ScriptableOperations::getTexOffsetForCodepoint(char codepoint) {
  const auto found = atlasMap().find(codepoint);
  if (found == atlasMap().end()) {
    throw std::out_of_range(std::string("no atlas cell for the character '") + codepoint + "'");
  }
  return Vector2(static_cast<float>(found->second.x) / 10.0f, static_cast<float>(found->second.y) / 5.0f);
}

Vector2 ScriptableOperations::getTexOffsetForCodepoint(int number) {
  return getTexOffsetForCodepoint(std::to_string(number).front());
}

void ScriptableOperations::dragAlongPlane(engine::Transform* transform, const Vector3& normal,
                                          const engine::Camera& camera, const Vector2& screenPos) {
  const engine::Plane plane(normal, transform->position());
  const engine::Ray ray = camera.screenPointToRay(Vector3(screenPos.x, screenPos.y, 0.0f));
  float enter = 0.0f;
  if (plane.raycast(ray, enter)) transform->setPosition(ray.getPoint(enter));
}

engine::Color ScriptableOperations::moveColorTo(const engine::Color& color1, const engine::Color& color2, float delta) {
  return engine::Color(Mathf::moveTowards(color1.r, color2.r, delta), Mathf::moveTowards(color1.g, color2.g, delta),
                       Mathf::moveTowards(color1.b, color2.b, delta), 1.0f);
}

engine::Color ScriptableOperations::colorFromHex(std::string_view hexCode) {
  if (!hexCode.empty() && hexCode.front() == '#') hexCode.remove_prefix(1);
  auto digit = [&](std::size_t i) {
    const char c = hexCode[i];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("not a hexadecimal colour: " + std::string(hexCode));
  };
  if (hexCode.size() < 6) throw std::invalid_argument("a hexadecimal colour needs six digits: " + std::string(hexCode));
  // Divided by 256, as the game always did: "FF" is 255/256.
  auto channel = [&](std::size_t i) { return static_cast<float>(digit(i) * 16 + digit(i + 1)) / 256.0f; };
  return engine::Color(channel(0), channel(2), channel(4), 1.0f);
}

engine::Color ScriptableOperations::getColor(GameObject* go) {
  engine::Renderer* renderer = meshRendererOf(go);
  const std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
  return material ? material->color() : engine::Color::white;
}

void ScriptableOperations::setColor(GameObject* go, const engine::Color& color) {
  engine::Renderer* renderer = meshRendererOf(go);
  if (const std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr) {
    material->setColor(engine::Material::MAIN_COLOR, color);
  }
}

void ScriptableOperations::setTexture(GameObject* go, const std::shared_ptr<engine::Texture>& texture,
                                      const std::shared_ptr<engine::Material>& targetMaterial) {
  engine::Renderer* renderer = meshRendererOf(go);
  if (!renderer) return;
  if (targetMaterial) {
    const engine::MaterialList shared = renderer->sharedMaterials();
    const engine::MaterialList& own = renderer->materials();
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (own[i] == targetMaterial || (i < shared.size() && shared[i] == targetMaterial)) {
        own[i]->setTexture(engine::Material::MAIN_TEXTURE, texture);
        return;
      }
    }
  }
  if (const std::shared_ptr<engine::Material> material = renderer->material()) {
    material->setTexture(engine::Material::MAIN_TEXTURE, texture);
  }
}

Vector3 ScriptableOperations::getCentroid(const std::vector<Vector3>& points) {
  if (points.empty()) throw std::invalid_argument("the centroid of no points");
  Vector3 low = points.front();
  Vector3 high = points.front();
  for (const Vector3& p : points) {
    low = Vector3::min(low, p);
    high = Vector3::max(high, p);
  }
  return (low + high) * 0.5f;
}

std::shared_ptr<engine::Texture> ScriptableOperations::pickTexture(ScriptableInitInfo& info, int difficulty, int minD,
                                                                   int maxD) {
  if (!info.textures || !info.texturesWithBorders) {
    engine::logError("selectTexture: the puzzle was given no picture pool");
    return nullptr;
  }
  TextureList& plain = *info.textures;
  TextureList& bordered = *info.texturesWithBorders;
  if (difficulty < minD) {
    difficulty = minD;
  } else if (difficulty > maxD) {
    difficulty = maxD;
  }
  int d = difficulty - minD;
  const int count = static_cast<int>(std::min(plain.size(), bordered.size()));
  std::size_t index = 0;
  bool withBorder = false;
  if (count == 1) {
    withBorder = d == 0;
  } else {
    if (d < 0 || d > 2) {
      // A range of more than three levels: the hardest kind of picture.
      engine::logWarning("Unexpected difficulty: " + std::to_string(difficulty) + "; taken as the hardest");
      d = d < 0 ? 0 : 2;
    }
    if (d == 0) {
      withBorder = true;
    } else if (d == 1) {
      withBorder = info.randomRange(0, 2) == 0;
    }
    const int first = withBorder ? 0 : count / 2;
    const int candidates = count - first;
    if (candidates <= 0) {
      engine::logWarning("No textures satisfy difficulty requirements!");
      return nullptr;
    }
    index = static_cast<std::size_t>(first + info.randomRange(0, candidates));
  }
  std::shared_ptr<engine::Texture> picture = withBorder ? bordered[index] : plain[index];
  plain.erase(plain.begin() + static_cast<long>(index));
  bordered.erase(bordered.begin() + static_cast<long>(index));
  return picture;
}
