// The trigger overlap pass: Box2D makes no contact between two bodies that are both static or
// kinematic, sensor or not, so after each step triggers among them are found here, with the
// real outlines (no skin).

#include <box2d/box2d.h>

#include "engine/physics/Box2DGlue.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/ShapeCast.h"

namespace engine {

using box2d_glue::ColliderOf;
using box2d_glue::Gather;

void Physics2D::OverlapPass() {
  for (Collider2D* c : colliders_) {
    if (!c->isTrigger_ || !c->body_ || c->body_->GetType() == b2_dynamicBody ||
        !c->body_->IsEnabled())
      continue;
    for (b2Fixture* f : c->fixtures_) {
      queryScratch_.clear();
      Gather gather(queryScratch_);
      world_->QueryAABB(&gather, f->GetAABB(0));
      for (b2Fixture* g : queryScratch_) {
        b2Body* gb = g->GetBody();
        if (gb == c->body_ || gb->GetType() == b2_dynamicBody || !gb->IsEnabled()) continue;
        Collider2D* o = ColliderOf(g);
        if (!o || o == c || !ShouldCollide(*c, *o)) continue;
        if (TrueSeparation(*f->GetShape(), c->body_->GetTransform(), *g->GetShape(),
                           gb->GetTransform()) < -1e-5f)
          triggerPairs_.MarkOverlapping(c, o);
      }
    }
  }
}

}  // namespace engine
