#pragma once
// A camera as a record: where it looks from (its object's world pose), how it projects, what it
// clears to and draws (culling mask, target texture), and what its renders were. Nothing is
// drawn. Screen points are in pixels of the device screen (of the target texture when there is
// one), from the bottom-left corner; their z is the depth in world units in front of the camera.
// Viewport points run from (0, 0) to (1, 1) over the same area.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/component_type.h"
#include "engine/render/render_pass.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// One render of a camera.
struct CameraRender {
  int frame = 0;
  int cullingMask = 0;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor;
  std::shared_ptr<RenderTexture> target;
  // The buffers of the passes that recorded work, in the order they ran.
  std::vector<CommandBuffer> commandBuffers;
};

class Camera : public Component {
 public:
  // Vertical, in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  // Half the view's height in world units, when orthographic.
  float orthographicSize = 5.0f;
  // Cameras render in rising depth.
  float depth = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(0.192156866f, 0.301960796f, 0.474509805f, 0.0f);
  int cullingMask = -1;
  std::shared_ptr<RenderTexture> targetTexture;

  // Width over height: the pixel area's unless set.
  float aspect() const;
  void setAspect(float aspect);
  void resetAspect();

  // Made from the fields above unless set; a set matrix stays until reset.
  Matrix4x4 projectionMatrix() const;
  void setProjectionMatrix(const Matrix4x4& matrix);
  void resetProjectionMatrix();
  // World to view space (the camera looks along -z there).
  Matrix4x4 worldToCameraMatrix() const;

  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 worldToScreenPoint(const Vector3& position) const;
  Vector3 worldToViewportPoint(const Vector3& position) const;
  Vector3 viewportToWorldPoint(const Vector3& position) const;
  Vector3 screenToWorldPoint(const Vector3& position) const;
  Vector3 screenToViewportPoint(const Vector3& position) const;
  Vector3 viewportToScreenPoint(const Vector3& position) const;
  // From the near plane through the point (x, y; z is not read).
  Ray screenPointToRay(const Vector3& position) const;
  Ray viewportPointToRay(const Vector3& position) const;

  // Renders once now, enabled or not: a record of the render, the target texture's render
  // count and what it drew into the texture (the enabled renderers on active objects of the
  // culling mask's layers whose bounds reach into the view), and the passes of the
  // RenderPassProvider components on the camera's object.
  void render();
  int renderCount() const { return renderCount_; }
  // The last render; a default record before the first.
  const CameraRender& lastRender() const { return lastRender_; }

  // The first enabled camera tagged "MainCamera" on an active object, or null.
  static Camera* main();
  // Enabled cameras on active objects, by rising depth (creation order among equals).
  static std::vector<Camera*> allCameras();
  // One frame's rendering: every camera of allCameras renders.
  static void renderAll();

  Camera();
  ~Camera() override;

  template <class V>
  void fields(V& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("depth", depth);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("cullingMask", cullingMask);
    v("targetTexture", targetTexture);
  }

 private:
  // Whether any corner or the centre of the box lies in the view, between the clip planes.
  bool sees(const Bounds& box) const;
  // View space points on the near (ndcZ -1) and far (+1) planes under a viewport point.
  Vector3 unproject(float viewportX, float viewportY, float ndcZ) const;
  Vector3 viewToWorld(const Vector3& view) const;

  bool customAspect_ = false;
  float aspect_ = 1.0f;
  bool customProjection_ = false;
  Matrix4x4 projection_;
  int renderCount_ = 0;
  CameraRender lastRender_;
};

ENGINE_DECLARE_COMPONENT(Camera)

}  // namespace engine
