#pragma once

#include <functional>
#include <initializer_list>

#include "engine/core/Math.h"
#include "engine/render/AtlasPage.h"

// Signed-distance drawing of white, anti-aliased sprites (tinted by their colour when drawn).
// Distances are in a sprite's normalised space: [-1, 1] across its shorter side, y up;
// negative inside.
namespace engine::shapes {

float Circle(Vec2 p, Vec2 c, float r);
// A box of half-size `half` with corners rounded by `radius`.
float Box(Vec2 p, Vec2 c, Vec2 half, float radius);
// A stroke of half-width `radius` from `a` to `b`, with round ends.
float Segment(Vec2 p, Vec2 a, Vec2 b, float radius);
// A closed polygon of `n` points (by the even-odd rule).
float PolygonOf(Vec2 p, const Vec2* v, int n);
float Polygon(Vec2 p, std::initializer_list<Vec2> points);
// A stroke of half-width `half` along the circle arc from `from` to `to` degrees (counter-
// clockwise), with round ends.
float Arc(Vec2 p, Vec2 c, float r, float from, float to, float half);
float Star(Vec2 p, int points, float outer, float inner);
float Union(float a, float b);
float Cut(float a, float b);

using Sdf = std::function<float(Vec2)>;
// Brightness (0..1) at a normalised point; the sprites are white so that colour tints them.
using Shade = std::function<float(Vec2, float insideCoverage)>;

// Coverage from the signed distance: a one-texel ramp centred on the edge.
float Coverage(float distanceTexels);
AtlasPage Draw(int w, int h, const Sdf& sdf, const Shade& shade = {});
// A white shape with a dark outline `outline` wide (normalised units) around it.
AtlasPage DrawOutlined(int w, int h, const Sdf& sdf, float outline, float dark);

}  // namespace engine::shapes
