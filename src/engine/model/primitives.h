#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

/// Bare triangles. For each, Cross(b - a, c - a) points out of the solid.
struct Surface {
    std::vector<Vec3> points;
    std::vector<std::array<int, 3>> triangles;

    /// Leaves out a triangle with no area, so that callers need not treat the tip of a cone apart.
    void AddTriangle(int a, int b, int c);
    void AddQuad(int a, int b, int c, int d);
    void Scale(Vec3 factor);
};

/// The solids that models are made of. Sizes are full widths; +y is up.
namespace primitives {

/// How a profile is turned about the y axis. Less than a full circle leaves the front (+z) open and shows both sides.
struct Turn {
    int sides = 8;
    float arc = 360;
};

struct Knot {
    Vec3 position;
    float radius = 0;
};

struct Terrain {
    Vec2 size;
    float cell = 1.5f;
    float bumps = 0.3f;  ///< Height of the unevenness.
    Vec2 level;          ///< A rectangle about the middle that stays at height zero.
    float rise = 0;      ///< Height gained between that rectangle and the edge.
};

/// Turns a profile of (radius, y), listed from the bottom up.
Surface Lathe(std::span<const Vec2> profile, Turn turn);
Surface Sphere(Vec3 size, Turn turn);
Surface Capsule(float width, float height, Turn turn);
/// A ring lying flat.
Surface Torus(float width, float thickness, Turn turn);
/// `taper` is the top's width as a share of the bottom's.
Surface Box(Vec3 size, float round, float taper);
Surface Rock(Vec3 size, float rough, uint32_t seed);

/// These two stand on the origin. A cylinder with no taper left is a cone.
Surface Dome(Vec3 size, Turn turn);
Surface Cylinder(float width, float height, float round, float taper, Turn turn);

/// A limb, horn or branch through the knots, with `steps` pieces of a smooth curve between each pair.
Surface Tube(std::span<const Knot> knots, int sides, int steps);
/// A polygon in the xy plane given thickness. With a bevel it thins to a sharp rim, like a blade or a leaf.
Surface Extrusion(std::span<const Vec2> outline, float depth, float bevel);

Surface Ground(const Terrain& terrain, uint32_t seed);
/// A flat strip with ragged edges through the knots, facing up.
Surface Path(std::span<const Knot> knots, int steps, float rough, uint32_t seed);

/// A repeatable value in [-1, 1].
float Jitter(uint32_t seed, uint32_t index);
/// Gentle hills in [-1, 1], about one unit across.
float Noise(Vec2 point, uint32_t seed);

}  // namespace primitives
}  // namespace engine
