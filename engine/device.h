#pragma once
// The device the game runs on. Headless there is no screen or sensor: the host (or a test) sets
// what the game reads, and what the game asks of the device (vibration, never sleeping) is kept
// as records that can be read back.
#include <string>

namespace engine {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The part of the screen not covered by notches, rounded corners or system bars, in pixels.
struct SafeArea {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool operator==(const SafeArea&) const = default;
};

class Device {
 public:
  static int screenWidth();
  static int screenHeight();
  // Also resets the safe area to the whole screen.
  static void setScreenSize(int width, int height);

  static SafeArea safeArea();
  static void setSafeArea(SafeArea area);

  static ScreenOrientation orientation();
  static void setOrientation(ScreenOrientation orientation);

  // The system language's English name ("English", "Portuguese", ... or "Unknown").
  static std::string systemLanguage();
  static void setSystemLanguage(std::string language);

  static int qualityLevel();
  static void setQualityLevel(int level);

  static int targetFrameRate();
  static void setTargetFrameRate(int framesPerSecond);

  static void vibrate();
  static int vibrationCount();

  static bool neverSleep();
  static void setNeverSleep(bool neverSleep);

  // Whether the game runs inside the authoring editor (never, headless; tests switch it to reach
  // what the editor alone does, such as simulated safe areas).
  static bool inEditor();
  static void setInEditor(bool inEditor);
};

}  // namespace engine
