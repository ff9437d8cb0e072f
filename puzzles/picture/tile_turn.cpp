/*
 * Moves one tile and its holder a frame at a time and fades a background to white. The caller owns
 * all the state and passes it by reference: tapTarget supplies the target that step then chases
 * over successive frames. brighten is independent of both and runs while its flag is set.
 */
#include "puzzles/picture/tile_turn.h"

#include <algorithm>

#include "engine/time.h"

namespace {

constexpr std::uint32_t ROTATION = AnimatedTransform::FLAG_ROTATION;
constexpr float COLOUR_EPSILON = 0.00001f;

bool sameColour(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < COLOUR_EPSILON * COLOUR_EPSILON;
}

}  // namespace

float TileTurn::tapTarget(const AnimatedTransform& tile) {
  return std::min(1.0f, static_cast<float>(tile.currentHotspot + 1) / static_cast<float>(tile.hotspotCount));
}

void TileTurn::step(AnimatedTransform& tile, AnimatedTransform& holder, float& target) {
  // A small reading under a full-turn target means the loop has wrapped: at 0.02 with target 1,
  // the tile is put back to 1 instead of turning a whole round again.
  if (target == 1.0f && tile.current < 0.25f) {
    target = 0.0f;
    AnimatedTransform::setCurrent(tile, 1.0f, ROTATION);
    AnimatedTransform::play(holder, true, AnimatedTransform::FLAG_ALL);
  } else if (target > tile.current) {
    AnimatedTransform::play(tile, false, ROTATION, 1.0f);
    if (target - tile.current > HOLDER_LIFT_REMAINING) {
      AnimatedTransform::play(holder, false, AnimatedTransform::FLAG_ALL);
    }
  } else {
    AnimatedTransform::setCurrent(tile, target, ROTATION);
    AnimatedTransform::play(holder, true, AnimatedTransform::FLAG_ALL);
  }
}

void TileTurn::brighten(std::shared_ptr<engine::Material>& backgroundMaterial, bool& backgroundFading,
                        float& timeStartFading, const engine::Color& white) {
  if (!backgroundFading) return;
  // A missing material counts as white, so the fade ends before setColor could dereference null.
  const engine::Color colour = backgroundMaterial ? backgroundMaterial->color() : white;
  if (!sameColour(colour, white)) {
    if (timeStartFading == 0.0f) timeStartFading = engine::Time::time();
    backgroundMaterial->setColor(engine::Color::lerp(colour, white, engine::Time::time() - timeStartFading));
  } else {
    backgroundMaterial = nullptr;
    backgroundFading = false;
  }
}
