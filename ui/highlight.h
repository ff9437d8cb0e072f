#pragma once
// The tutorial's spotlight: marks an object of the room on screen by handing the viewport
// rectangle of its world bounds to the material of the full-screen image GameplayUI.Highlight
// ("_HighlightVec" = centre x, y and half-width, half-height in viewport units; the keyword
// "ELIPSE" for an elliptical light). Each form takes the spotlight image first; the room passes
// GameplayUI.Highlight.
#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

class Highlight {
 public:
  static constexpr const char* HIGHLIGHT_VEC = "_HighlightVec";
  static constexpr const char* ELIPSE = "ELIPSE";

  // Gives the image its own copy of its material, so that later changes touch no shared
  // material; nothing without the image or its material.
  static void init(engine::Image* spotlight);
  // No target hides the spotlight (its object is switched off) and leaves the material alone;
  // else the spotlight is shown and lights the target's world bounds.
  static void set(engine::Image* spotlight, const engine::Camera& camera, const engine::Renderer* renderer,
                  bool elipse, const engine::Vector3& offset, float sizeMul);
  static void set(engine::Image* spotlight, const engine::Camera& camera, const engine::Collider* collider,
                  bool elipse, const engine::Vector3& offset, float sizeMul);
  // Sets the material inputs for the bounds moved by `offset`; the multiplier scales the
  // half-sizes around the projected centre.
  static void set(engine::Image* spotlight, const engine::Camera& camera, const engine::Bounds& bounds,
                  bool elipse, const engine::Vector3& offset, float sizeMul);

  // The "_HighlightVec" of bounds: the projected centre starts a rectangle of size zero that
  // grows by the eight projected corners.
  static engine::Vector4 highlightVec(const engine::Camera& camera, const engine::Bounds& bounds,
                                      const engine::Vector3& offset, float sizeMul);
};
