/*
 * Writes the look into a particle system, with start and end colours differing only in alpha.
 */
#include "field/Material.h"

#include "engine/render/ParticleSystem.h"

namespace salvo {

void Material::ApplyTo(engine::ParticleSystem& system) const {
  system.SetStartColor(color);
  system.SetEndColor(color.WithAlpha(0.0f));
  if (sprite) system.SetSprite(sprite);
}

}  // namespace salvo
