#pragma once
// The root of a UI: a canvas covers the screen (overlay or camera canvases) or stands in the
// world. A root screen canvas keeps its rectangle at the screen's size divided by its scale
// factor, centred on the screen, scaled by the factor: its world space is screen pixels. A
// canvas scaler beside it chooses the factor; canvas groups tune everything below them.
#include <vector>

#include "engine/math/vector2.h"
#include "engine/object/component_type.h"
#include "engine/object/game_object.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Higher orders lie on top of lower ones.
  int sortingOrder = 0;
  // Camera canvases: the distance in front of the camera (kept as set, nothing is drawn).
  float planeDistance = 100.0f;

  RectTransform* rectTransform() const;
  // No canvas above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The root canvas's scaler's factor (1 without a scaler).
  float scaleFactor() const;

  // Fits a root screen canvas to the screen when the screen or its scale factor changed.
  void refresh();

  // Enabled canvases, in the order they were enabled.
  static const std::vector<Canvas*>& enabledCanvases();

  template <class V>
  void fields(V& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("planeDistance", planeDistance);
  }

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  Vector2 fittedScreen_;
  float fittedScale_ = 0.0f;
};
ENGINE_DECLARE_COMPONENT(Canvas)

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // ConstantPixelSize: the factor itself.
  float scaleFactor = 1.0f;
  // ScaleWithScreenSize: the screen size the layout was made for, and how a screen of other
  // proportions is matched: by width (0) to height (1) on a logarithmic scale, or by the axis
  // that needs the smaller (Expand) or larger (Shrink) factor.
  Vector2 referenceResolution = Vector2(800.0f, 600.0f);
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  float computeScaleFactor(const Vector2& screenSize) const;

  template <class V>
  void fields(V& v) {
    v("uiScaleMode", uiScaleMode);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("screenMatchMode", screenMatchMode);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("referencePixelsPerUnit", referencePixelsPerUnit);
  }
};
ENGINE_DECLARE_COMPONENT(CanvasScaler)

class CanvasGroup : public Component {
 public:
  // Multiplies the alpha of everything below (kept as set, nothing is drawn).
  float alpha = 1.0f;
  // Controls below take input; elements below can be hit by pointers.
  bool interactable = true;
  bool blocksRaycasts = true;
  // The groups above this one have no say below it.
  bool ignoreParentGroups = false;

  // Whether the groups of an object and its parents let its controls take input, and let
  // pointers hit it.
  static bool allowsInteraction(const GameObject& object);
  static bool allowsRaycasts(const GameObject& object);

  template <class V>
  void fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};
ENGINE_DECLARE_COMPONENT(CanvasGroup)

}  // namespace engine
