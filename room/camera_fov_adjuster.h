#pragma once
// Keeps the horizontal field of view of a reference screen on narrower screens, so a tall phone
// sees as much of the room's width as the reference one; wider screens keep the reference
// vertical field of view.
namespace engine {
class Camera;
}

namespace CorvelUtils {

struct CameraFovAdjuster {
  static void adjust(engine::Camera& camera, float refAspectRatio, float refVerticalFovDeg);
  static float calcHorizontalFovDeg(float verticalFovDeg, float aspectRatio);
  static float calcVerticalFovDeg(float horizontalFovDeg, float aspectRatio);
};

}  // namespace CorvelUtils
