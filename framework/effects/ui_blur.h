#pragma once
// The menu's dialog backdrop: `grab` is the routine the menu starts when a dialog opens. The
// backdrop object carries its own look, so the routine only switches it on; nothing is captured
// or blurred by code (`passes` is not read).
#include <memory>

#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/routine.h"

class UIBlur {
 public:
  static constexpr const char* BLUR_SHADER = "Hidden/Blur";

  static inline std::shared_ptr<engine::Material> blurMaterial;
  static inline std::shared_ptr<engine::RenderTexture> grabbedTexture;

  // One step, run as soon as the routine starts: activates `enableOnGrab`.
  static engine::Routine grab(engine::GameObject* enableOnGrab, int passes);
  // The blur material once, and a grab texture of the screen's size (remade when the screen's
  // size changed): 32-bit colour, no depth buffer, bilinear filtering.
  static void init();
};
