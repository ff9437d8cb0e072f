#pragma once
// The motion of the tile-rotation puzzle: a tile turning by quarters toward its target in its
// holder, which lifts it while most of the turn remains, and the background picture brightening
// to white once the picture is whole. The puzzle keeps the targets, the background material and
// the brightening state in its own fields and runs these steps on them every frame.
#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "framework/animation/animated_transform.h"

struct TileTurn {
  // While more than this share of a full turn remains, the holder lifts the turning tile.
  static constexpr float HOLDER_LIFT_REMAINING = 0.15f;

  // The target a tap asks for: one quarter beyond the quarter the tile is nearest to now, at
  // most 1 (a full turn).
  static float tapTarget(const AnimatedTransform& tile);

  // One frame. A tile whose target is a full turn and that has wrapped past it is set to 1
  // (quarter 0 of its loop), its target becomes 0 and the holder lowers; a tile short of its
  // target turns forward, its holder lifting while more than HOLDER_LIFT_REMAINING remains
  // (and standing still otherwise); any other tile is set onto its target and the holder lowers.
  static void step(AnimatedTransform& tile, AnimatedTransform& holder, float& target);

  // The tile shows its target and the holder is down.
  static bool atRest(const AnimatedTransform& tile, const AnimatedTransform& holder, float target) {
    return tile.current == target && holder.current == 0.0f;
  }

  // One frame of the brightening: a background colour short of white is blended toward white by
  // the game time since the brightening began (noted in `timeStartFading` on its first frame),
  // clamped to 0..1, so it is white within a second; a white background ends the brightening
  // and is let go.
  static void brighten(std::shared_ptr<engine::Material>& backgroundMaterial, bool& backgroundFading,
                       float& timeStartFading, const engine::Color& white);
};
