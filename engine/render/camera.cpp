#include "engine/render/camera.h"

#include <algorithm>

#include "engine/device.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/time.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Camera)

namespace {

std::vector<Camera*>& liveCameras() {
  // Never destroyed: objects may outlive static destruction.
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}

// The render-time effect of a recorded buffer: its global shader values.
void apply(const CommandBuffer& buffer) {
  for (const RenderCommand& command : buffer.commands()) {
    if (command.kind == RenderCommand::Kind::SetGlobalFloat) {
      Shader::setGlobalFloat(command.source, command.value);
    }
  }
}

}  // namespace

Camera::Camera() { liveCameras().push_back(this); }

Camera::~Camera() { std::erase(liveCameras(), this); }

float Camera::aspect() const {
  if (customAspect_) return aspect_;
  int height = pixelHeight();
  return height > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(height) : 1.0f;
}

void Camera::setAspect(float aspect) {
  customAspect_ = true;
  aspect_ = aspect;
}

void Camera::resetAspect() { customAspect_ = false; }

Matrix4x4 Camera::projectionMatrix() const {
  if (customProjection_) return projection_;
  float a = aspect();
  if (orthographic) {
    return Matrix4x4::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                            orthographicSize, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

void Camera::setProjectionMatrix(const Matrix4x4& matrix) {
  customProjection_ = true;
  projection_ = matrix;
}

void Camera::resetProjectionMatrix() { customProjection_ = false; }

Matrix4x4 Camera::worldToCameraMatrix() const {
  Matrix4x4 view =
      Matrix4x4::trs(transform()->position(), transform()->rotation(), Vector3::one).inverse();
  for (int column = 0; column < 4; ++column) view.m(2, column) = -view.m(2, column);
  return view;
}

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width() : Device::screenWidth();
}

int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : Device::screenHeight();
}

Vector3 Camera::worldToViewportPoint(const Vector3& position) const {
  Vector3 view = worldToCameraMatrix().multiplyPoint3x4(position);
  Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
  if (clip.w == 0.0f) return Vector3(0.5f, 0.5f, -view.z);
  return Vector3((clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -view.z);
}

Vector3 Camera::worldToScreenPoint(const Vector3& position) const {
  return viewportToScreenPoint(worldToViewportPoint(position));
}

Vector3 Camera::unproject(float viewportX, float viewportY, float ndcZ) const {
  Vector4 clip(viewportX * 2.0f - 1.0f, viewportY * 2.0f - 1.0f, ndcZ, 1.0f);
  Vector4 view = projectionMatrix().inverse() * clip;
  if (view.w == 0.0f) return Vector3();
  return Vector3(view.x / view.w, view.y / view.w, view.z / view.w);
}

Vector3 Camera::viewToWorld(const Vector3& view) const {
  return transform()->position() + transform()->rotation() * Vector3(view.x, view.y, -view.z);
}

Vector3 Camera::viewportToWorldPoint(const Vector3& position) const {
  Vector3 nearPoint = unproject(position.x, position.y, -1.0f);
  Vector3 farPoint = unproject(position.x, position.y, 1.0f);
  float span = farPoint.z - nearPoint.z;
  float t = span != 0.0f ? (-position.z - nearPoint.z) / span : 0.0f;
  return viewToWorld(Vector3::lerpUnclamped(nearPoint, farPoint, t));
}

Vector3 Camera::screenToWorldPoint(const Vector3& position) const {
  return viewportToWorldPoint(screenToViewportPoint(position));
}

Vector3 Camera::screenToViewportPoint(const Vector3& position) const {
  int width = pixelWidth();
  int height = pixelHeight();
  return Vector3(width > 0 ? position.x / static_cast<float>(width) : 0.0f,
                 height > 0 ? position.y / static_cast<float>(height) : 0.0f, position.z);
}

Vector3 Camera::viewportToScreenPoint(const Vector3& position) const {
  return Vector3(position.x * static_cast<float>(pixelWidth()),
                 position.y * static_cast<float>(pixelHeight()), position.z);
}

Ray Camera::viewportPointToRay(const Vector3& position) const {
  Vector3 nearPoint = viewToWorld(unproject(position.x, position.y, -1.0f));
  Vector3 farPoint = viewToWorld(unproject(position.x, position.y, 1.0f));
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::screenPointToRay(const Vector3& position) const {
  return viewportPointToRay(screenToViewportPoint(position));
}

void Camera::render() {
  CameraRender record;
  record.frame = Time::frameCount();
  record.cullingMask = cullingMask;
  record.clearFlags = clearFlags;
  record.backgroundColor = backgroundColor;
  record.target = targetTexture;
  for (Component* component : gameObject()->components()) {
    auto* provider = dynamic_cast<RenderPassProvider*>(component);
    if (!provider || !component->isActiveAndEnabled()) continue;
    RenderPass* pass = provider->getPassToEnqueue(*this);
    if (!pass) continue;
    CommandBuffer buffer;
    pass->execute(buffer);
    if (buffer.commands().empty()) continue;
    apply(buffer);
    record.commandBuffers.push_back(std::move(buffer));
  }
  if (targetTexture) {
    // Only renders into a texture are read back: the screen's draw nothing to look up.
    std::vector<DrawnRenderer> drawn;
    detail::findObject([&](GameObject& object) {
      if (!object.activeInHierarchy() || !(cullingMask & (1 << object.layer()))) return false;
      for (Renderer* renderer : object.getComponents<Renderer>()) {
        if (!renderer->enabled() || !sees(renderer->bounds())) continue;
        DrawnRenderer entry{object.name(), {}};
        for (const std::shared_ptr<Material>& material : renderer->sharedMaterials()) {
          entry.materials.push_back(material ? std::make_shared<Material>(*material) : nullptr);
        }
        drawn.push_back(std::move(entry));
      }
      return false;
    });
    targetTexture->recordRender(std::move(drawn));
  }
  ++renderCount_;
  lastRender_ = std::move(record);
}

bool Camera::sees(const Bounds& box) const {
  const Vector3 low = box.min();
  const Vector3 high = box.max();
  std::vector<Vector3> points{box.center};
  for (int corner = 0; corner < 8; ++corner) {
    points.emplace_back(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
  }
  for (const Vector3& point : points) {
    const Vector3 at = worldToViewportPoint(point);
    if (at.x >= 0.0f && at.x <= 1.0f && at.y >= 0.0f && at.y <= 1.0f && at.z >= nearClipPlane && at.z <= farClipPlane) {
      return true;
    }
  }
  return false;
}

Camera* Camera::main() {
  for (Camera* camera : liveCameras()) {
    if (camera->isActiveAndEnabled() && camera->gameObject()->compareTag("MainCamera")) {
      return camera;
    }
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras;
  for (Camera* camera : liveCameras()) {
    if (camera->isActiveAndEnabled()) cameras.push_back(camera);
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void Camera::renderAll() {
  for (Camera* camera : allCameras()) camera->render();
}

}  // namespace engine
