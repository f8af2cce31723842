#pragma once

#include <memory>
#include <vector>

#include "content/BrickType.h"
#include "engine/core/Result.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "field/BrickStyleData.h"
#include "field/TintedSprite.h"
#include "model/EBrickType.h"

namespace engine {
class Graphics;
}

namespace salvo {

class CoroutineManager;

// Builds the brick templates: one per EBrickType, sized from the block size, drawn from the
// sprite atlas and the FieldStyle table. A brick object is:
//   root      Brick, BrickStyleView, a particle view, SpriteRenderer (body), BoxCollider2D
//             (solid, layer Brick), Moving + kinematic Rigidbody2D on MOVING bricks
//   Number    TextRenderer
//   Frame     SpriteRenderer, inactive (the warning pulse)
//   Marker    special bricks: BaseExplosion / ExplosionBomb with its icon (and pulse ring)
//   HitParticles, BreakParticles   ParticleSystem
class BrickTemplates {
 public:
  // `coroutineManager`: the scene's timer service for the bricks' delayed calls; null lets
  // each brick find the scene's own when it wakes.
  BrickTemplates(engine::Graphics& graphics, float blockSize,
                 CoroutineManager* coroutineManager = nullptr);

  // The fifteen styles in list order (see BrickStyleView::StyleIndex).
  const std::vector<BrickStyleData>& Styles() const;
  // Replaces the style table (content checks it with CheckStyles first).
  void SetStyles(std::vector<BrickStyleData> styles);
  // A table of a size other than 1 or at least 15 cannot be used.
  static engine::Result<void> CheckStyles(const std::vector<BrickStyleData>& styles);

  engine::Template Make(EBrickType brickType) const;
  // One row per kind, DEFAULT to EXPLOSION_CIRCLE_R1, for the template table of the catalogue.
  std::vector<BrickType> Table() const;

  float BlockSize() const;

  // What every template of this table shares (sprites, styles, sizes).
  struct Data;

 private:
  std::shared_ptr<Data> _data;
};

}  // namespace salvo
