/*
 * Draws a handful of icons from distance formulas and adds them to the engine's graphics as named
 * sprites. Each icon is a function from a point to a distance, put together from circles, boxes,
 * arcs and segments by union and cut, and Draw turns it into an image. Points are centred on the
 * icon with y pointing up. The images gather in one list that is handed over at the end.
 */
#include "scenes/IconArt.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Graphics.h"
#include "engine/render/ProceduralSprite.h"
#include "engine/render/SpriteShapes.h"

namespace salvo {

using engine::Vec2;
using namespace engine::shapes;

void IconArt::Install(engine::Graphics& graphics) {
  // One name stands for the whole set, because all the icons are added in a single batch; "bomb"
  // must stay among them for this test to work.
  if (graphics.HasSprite("bomb")) return;
  std::vector<engine::ProceduralSprite> out;
  auto add = [&out](std::string name, engine::AtlasPage img) {
    engine::ProceduralSprite m;
    m.name = std::move(name);
    m.image = std::move(img);
    out.push_back(std::move(m));
  };
  // Drawn at twice their nominal size, as the engine's shapes are.
  const int big = 128, icon = 96;
  add("lock", Draw(big, big, [](Vec2 p) {
        float body = Box(p, {0, -0.32f}, {0.66f, 0.5f}, 0.16f);
        // The arc ends at x = -0.40 and 0.40, y = 0.28, exactly where the two legs start; change
        // its radius and the legs together.
        float shackle = Union(Arc(p, {0, 0.28f}, 0.40f, 0.0f, 180.0f, 0.11f),
                              Union(Segment(p, {-0.40f, 0.28f}, {-0.40f, -0.1f}, 0.11f),
                                    Segment(p, {0.40f, 0.28f}, {0.40f, -0.1f}, 0.11f)));
        float keyhole =
            Union(Circle(p, {0, -0.22f}, 0.13f), Box(p, {0, -0.45f}, {0.055f, 0.16f}, 0.03f));
        // The keyhole is cut from the body before the shackle joins, so it can't bite into the
        // shackle.
        return Union(Cut(body, keyhole), shackle);
      }));
  add("share", Draw(icon, icon, [](Vec2 p) {
        float d = Union(Circle(p, {0.42f, 0.52f}, 0.2f), Circle(p, {-0.42f, 0}, 0.2f));
        d = Union(d, Circle(p, {0.42f, -0.52f}, 0.2f));
        d = Union(d, Segment(p, {-0.42f, 0}, {0.42f, 0.52f}, 0.065f));
        return Union(d, Segment(p, {-0.42f, 0}, {0.42f, -0.52f}, 0.065f));
      }));
  add("bomb", Draw(icon, icon, [](Vec2 p) {
        Vec2 c{-0.1f, -0.14f};
        float body = Circle(p, c, 0.6f);
        // Moving the point to the cap's centre before rotating turns the cap in place; the box
        // itself then sits at the origin.
        float cap = Box((p - Vec2{0.32f, 0.28f}).Rotated(45.0f), {0, 0}, {0.16f, 0.12f}, 0.03f);
        float fuse = Segment(p, {0.42f, 0.40f}, {0.54f, 0.58f}, 0.05f);
        float spark = Star(p - Vec2{0.62f, 0.7f}, 4, 0.2f, 0.06f);
        float shine = Arc(p, c, 0.42f, 110.0f, 160.0f, 0.05f);
        return Union(Union(Cut(body, shine), cap), Union(fuse, spark));
      }));
  add("divide", Draw(icon, icon, [](Vec2 p) {
        float one = Union(Segment(p, {-0.5f, 0.2f}, {-0.5f, 0.8f}, 0.075f),
                          Segment(p, {-0.5f, 0.8f}, {-0.66f, 0.66f}, 0.075f));
        float slash = Segment(p, {-0.34f, -0.72f}, {0.34f, 0.72f}, 0.06f);
        const float a = -20.0f * engine::kDeg2Rad;
        // The lower end of the arc below, at -20 degrees: about (0.638, -0.208). Computing it
        // makes the diagonal stroke start right where the curve stops.
        Vec2 end = Vec2{0.45f, -0.14f} + Vec2{std::cos(a), std::sin(a)} * 0.2f;
        float two = Union(Arc(p, {0.45f, -0.14f}, 0.2f, -20.0f, 180.0f, 0.075f),
                          Union(Segment(p, end, {0.26f, -0.78f}, 0.075f),
                                Segment(p, {0.26f, -0.78f}, {0.68f, -0.78f}, 0.075f)));
        return Union(Union(one, slash), two);
      }));
  add("recall", Draw(icon, icon, [](Vec2 p) {
        float d = Segment(p, {-0.4f, -0.62f}, {-0.4f, 0.12f}, 0.1f);
        d = Union(d, Arc(p, {0, 0.12f}, 0.4f, 0.0f, 180.0f, 0.1f));
        d = Union(d, Segment(p, {0.4f, 0.12f}, {0.4f, -0.2f}, 0.1f));
        // The right leg runs down to y = -0.2, just past the arrowhead's base at -0.16, so no gap
        // shows. Subtracting from the distance grows the triangle and rounds its corners.
        return Union(d, Polygon(p, {{0.08f, -0.16f}, {0.72f, -0.16f}, {0.4f, -0.7f}}) - 0.03f);
      }));
  add("heart", Draw(big, big, [](Vec2 p) {
        float lobes = Union(Circle(p, {-0.36f, 0.28f}, 0.44f), Circle(p, {0.36f, 0.28f}, 0.44f));
        // Growing the triangle by 0.04 brings its sides out to about x = 0.80, level with the
        // lobes' outer edge (0.36 + 0.44).
        return Union(lobes, Polygon(p, {{-0.76f, 0.12f}, {0.76f, 0.12f}, {0.0f, -0.8f}}) - 0.04f);
      }));
  graphics.AddSprites(std::move(out));
}

}  // namespace salvo
