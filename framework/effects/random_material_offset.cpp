#include "framework/effects/random_material_offset.h"

#include "engine/random.h"
#include "engine/time.h"

ENGINE_DEFINE_COMPONENT(RandomMaterialOffset)

void RandomMaterialOffset::update() {
  t += engine::Time::deltaTime();
  if (!(t > interval)) return;
  t = 0.0f;  // the excess is dropped
  // Drawn one after the other: x first, then y.
  const int x = engine::Random::range(0, 1);
  const int y = engine::Random::range(0, 1);
  if (mat) mat->setMainTextureOffset(engine::Vector2(static_cast<float>(x), static_cast<float>(y)));
}
