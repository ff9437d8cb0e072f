#include "room/camera_fov_adjuster.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/camera.h"

namespace CorvelUtils {

using engine::Mathf;

void CameraFovAdjuster::adjust(engine::Camera& camera, float refAspectRatio,
                               float refVerticalFovDeg) {
  const float aspect = camera.aspect();
  if (aspect >= refAspectRatio) {
    camera.fieldOfView = refVerticalFovDeg;
    return;
  }
  const float horizontal = calcHorizontalFovDeg(refVerticalFovDeg, refAspectRatio);
  camera.fieldOfView = calcVerticalFovDeg(horizontal, aspect);
}

float CameraFovAdjuster::calcHorizontalFovDeg(float verticalFovDeg, float aspectRatio) {
  return 2.0f * std::atan(std::tan(verticalFovDeg * Mathf::Deg2Rad / 2.0f) * aspectRatio) *
         Mathf::Rad2Deg;
}

float CameraFovAdjuster::calcVerticalFovDeg(float horizontalFovDeg, float aspectRatio) {
  return 2.0f * std::atan(std::tan(horizontalFovDeg * Mathf::Deg2Rad / 2.0f) / aspectRatio) *
         Mathf::Rad2Deg;
}

}  // namespace CorvelUtils
