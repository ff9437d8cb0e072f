#pragma once
// The safe-area panel: keeps its panel inside the part of the screen that no notch, rounded
// corner or system bar covers, by setting the panel's anchors to that area as fractions of the
// screen whenever the area or the orientation changes. Per axis it can span the whole screen
// instead, or give both sides the larger inset. A panel of the in-match UI fits itself only when
// it is the root safe-area point. In the authoring editor it can simulate four devices. All
// arithmetic is single precision, as both the device and the layout use.
#include <array>

#include "engine/device.h"
#include "engine/math/rect.h"
#include "engine/object/component_type.h"
#include "engine/ui/rect_transform.h"

class CorvelSafeArea : public engine::Component {
 public:
  enum class SimDevice { None = 0, iPhoneX = 1, iPhoneXsMax = 2, Pixel3XL_LSL = 3, Pixel3XL_LSR = 4 };

  static inline SimDevice Sim = SimDevice::None;
  static inline engine::ScreenOrientation SimOrientation = engine::ScreenOrientation::LandscapeLeft;

  // Simulated safe areas as fractions of the screen: [0] portrait, [1] landscape.
  std::array<engine::Rect, 2> NSA_iPhoneX{engine::Rect(0.0f, 102.0f / 2436.0f, 1.0f, 2202.0f / 2436.0f),
                                          engine::Rect(132.0f / 2436.0f, 63.0f / 1125.0f, 2172.0f / 2436.0f,
                                                       1062.0f / 1125.0f)};
  std::array<engine::Rect, 2> NSA_iPhoneXsMax{engine::Rect(0.0f, 102.0f / 2688.0f, 1.0f, 2454.0f / 2688.0f),
                                              engine::Rect(132.0f / 2688.0f, 63.0f / 1242.0f, 2424.0f / 2688.0f,
                                                           1179.0f / 1242.0f)};
  std::array<engine::Rect, 2> NSA_Pixel3XL_LSL{engine::Rect(0.0f, 0.0f, 1.0f, 2789.0f / 2960.0f),
                                               engine::Rect(0.0f, 0.0f, 2789.0f / 2960.0f, 1.0f)};
  std::array<engine::Rect, 2> NSA_Pixel3XL_LSR{engine::Rect(0.0f, 0.0f, 1.0f, 2789.0f / 2960.0f),
                                               engine::Rect(171.0f / 2960.0f, 0.0f, 2789.0f / 2960.0f, 1.0f)};

  engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Portrait;
  engine::Ref<engine::RectTransform> Panel;
  engine::Rect lastSafeArea = engine::Rect(0.0f, 0.0f, 0.0f, 0.0f);

  bool ConformX = true;
  bool ConformY = true;
  bool equalizeHorizontal = false;
  bool equalizeVertical = false;
  bool isInGameUI = false;
  bool isRootSafeAreaPoint = false;

  // Fits the panel when the safe area or the orientation changed since the last fitting.
  void Refresh();
  // The safe area in pixels: the device's, or in the editor the simulated device's.
  engine::Rect GetSafeArea() const;
  void ApplySafeArea(engine::Rect r, engine::ScreenOrientation orientation);

  // The orientation the game goes by: the simulated one in the editor, else the device's.
  static engine::ScreenOrientation currentOrientation();

  template <class V>
  void fields(V& v) {
    v("ConformX", ConformX);
    v("ConformY", ConformY);
    v("equalizeHorizontal", equalizeHorizontal);
    v("equalizeVertical", equalizeVertical);
    v("isInGameUI", isInGameUI);
    v("isRootSafeAreaPoint", isRootSafeAreaPoint);
  }

 protected:
  void awake() override;
  void update() override { Refresh(); }
};
ENGINE_DECLARE_COMPONENT(CorvelSafeArea)
