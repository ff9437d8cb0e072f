#include "engine/device.h"

#include <utility>

namespace engine {
namespace {

// A landscape phone screen until the host says otherwise.
struct DeviceState {
  int screenWidth = 1920;
  int screenHeight = 1080;
  SafeArea safeArea{0, 0, 1920, 1080};
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  std::string systemLanguage = "English";
  int qualityLevel = 1;
  int targetFrameRate = -1;
  int vibrationCount = 0;
  bool neverSleep = false;
  bool inEditor = false;
};

DeviceState& deviceState() {
  static DeviceState device;
  return device;
}

}  // namespace

int Device::screenWidth() { return deviceState().screenWidth; }
int Device::screenHeight() { return deviceState().screenHeight; }

void Device::setScreenSize(int width, int height) {
  deviceState().screenWidth = width;
  deviceState().screenHeight = height;
  deviceState().safeArea = SafeArea{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

SafeArea Device::safeArea() { return deviceState().safeArea; }
void Device::setSafeArea(SafeArea area) { deviceState().safeArea = area; }

ScreenOrientation Device::orientation() { return deviceState().orientation; }
void Device::setOrientation(ScreenOrientation orientation) { deviceState().orientation = orientation; }

std::string Device::systemLanguage() { return deviceState().systemLanguage; }
void Device::setSystemLanguage(std::string language) {
  deviceState().systemLanguage = std::move(language);
}

int Device::qualityLevel() { return deviceState().qualityLevel; }
void Device::setQualityLevel(int level) { deviceState().qualityLevel = level; }

int Device::targetFrameRate() { return deviceState().targetFrameRate; }
void Device::setTargetFrameRate(int framesPerSecond) { deviceState().targetFrameRate = framesPerSecond; }

void Device::vibrate() { ++deviceState().vibrationCount; }
int Device::vibrationCount() { return deviceState().vibrationCount; }

bool Device::neverSleep() { return deviceState().neverSleep; }
void Device::setNeverSleep(bool neverSleep) { deviceState().neverSleep = neverSleep; }

bool Device::inEditor() { return deviceState().inEditor; }
void Device::setInEditor(bool inEditor) { deviceState().inEditor = inEditor; }

}  // namespace engine
