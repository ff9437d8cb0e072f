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

DeviceState& state() {
  static DeviceState device;
  return device;
}

}  // namespace

int Device::screenWidth() { return state().screenWidth; }
int Device::screenHeight() { return state().screenHeight; }

void Device::setScreenSize(int width, int height) {
  state().screenWidth = width;
  state().screenHeight = height;
  state().safeArea = SafeArea{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

SafeArea Device::safeArea() { return state().safeArea; }
void Device::setSafeArea(SafeArea area) { state().safeArea = area; }

ScreenOrientation Device::orientation() { return state().orientation; }
void Device::setOrientation(ScreenOrientation orientation) { state().orientation = orientation; }

std::string Device::systemLanguage() { return state().systemLanguage; }
void Device::setSystemLanguage(std::string language) {
  state().systemLanguage = std::move(language);
}

int Device::qualityLevel() { return state().qualityLevel; }
void Device::setQualityLevel(int level) { state().qualityLevel = level; }

int Device::targetFrameRate() { return state().targetFrameRate; }
void Device::setTargetFrameRate(int framesPerSecond) { state().targetFrameRate = framesPerSecond; }

void Device::vibrate() { ++state().vibrationCount; }
int Device::vibrationCount() { return state().vibrationCount; }

bool Device::neverSleep() { return state().neverSleep; }
void Device::setNeverSleep(bool neverSleep) { state().neverSleep = neverSleep; }

bool Device::inEditor() { return state().inEditor; }
void Device::setInEditor(bool inEditor) { state().inEditor = inEditor; }

}  // namespace engine
