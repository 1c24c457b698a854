/*
 * Reads a model node from data, refuses combinations that cannot be built, and turns its one solid
 * into triangles. ReadFrom fills the fields before checking them as a whole; BuildSolid later
 * picks the solid that is set and calls its builder in primitives. The builders divide by some of
 * these numbers and index into the lists, so they lean on those checks.
 */
#include "engine/model/shape.h"

#include <algorithm>

#include "engine/model/model.h"
#include "engine/model/primitives.h"

namespace engine {
namespace {

using primitives::Knot;

// A width of 0.1 gets 6 sides, 0.3 gets 8 and 1 gets 10.
int SidesFor(float width) {
    return width < 0.16f ? 6 : width < 0.45f ? 8 : 10;
}

float Widest(Vec3 size) {
    return std::max({size.x, size.y, size.z});
}

std::vector<Knot> TubeKnots(const std::vector<Vec4>& points) {
    std::vector<Knot> knots;
    for (const Vec4 point : points) knots.push_back({point.XYZ(), point.w});
    return knots;
}

std::vector<Knot> PathKnots(const std::vector<Vec3>& points) {
    std::vector<Knot> knots;
    // The three numbers are x, z and full width, while a knot holds a radius. The path lies at
    // height zero.
    for (const auto [x, z, width] : points) knots.push_back({{x, 0, z}, width / 2});
    return knots;
}

}  // namespace

void Shape::ReadFrom(const Value& value, ReadContext& context) {
    detail::ReadRecord(value, *this, context);
    if (SolidCount() > 1) value.Fail("a shape has one solid: move the others into its parts");
    if (ring.has_value() + repeat.has_value() + scatter.has_value() > 1) {
        value.Fail("a shape has one of ring, repeat and scatter: put it into the parts of a group for another");
    }
    // An empty list means that the solid is not given, so only a single point is wrong.
    if (lathe.size() == 1 || tube.size() == 1 || path.size() == 1) value.Fail("give at least two points");
    if (!outline.empty() && outline.size() < 3) value.Fail("an outline needs at least three points");
    // Zero stands for a number chosen by width in BuildSolid.
    if (sides != 0 && sides < 3) value.Fail("give at least three sides");
    // The curve is divided by smooth and the ground by cell.
    if (smooth < 1 || cell <= 0) value.Fail("smooth and cell must be above zero");
    // A hole wider than the area on one axis alone still leaves strips: an area of 4 by 4 with a
    // hole of 5 by 2 passes.
    if (scatter && scatter->hole.x >= scatter->area.x && scatter->hole.y >= scatter->area.y) {
        value.Fail("a scatter needs an area that is larger than its hole");
    }
}

int Shape::SolidCount() const {
    return sphere.has_value() + dome.has_value() + box.has_value() + rock.has_value() + cylinder.has_value() +
           cone.has_value() + capsule.has_value() + torus.has_value() + ground.has_value() + !lathe.empty() +
           !outline.empty() + !tube.empty() + !path.empty();
}

Surface Shape::BuildSolid(std::uint32_t variant) const {
    using namespace primitives;
    // Sides given in the data win over the width.
    const auto turnFor = [&](float width) { return Turn{sides ? sides : SidesFor(width), arc}; };
    if (sphere) return Sphere(*sphere, turnFor(Widest(*sphere)));
    if (dome) return Dome(*dome, turnFor(Widest(*dome)));
    if (box) return Box(*box, round, taper);
    if (rock) return Rock(*rock, rough, variant);
    if (cylinder) return Cylinder(cylinder->x, cylinder->y, round, taper, turnFor(cylinder->x));
    if (cone) return Cylinder(cone->x, cone->y, round, 0, turnFor(cone->x));
    if (capsule) return Capsule(capsule->x, capsule->y, turnFor(capsule->x));
    if (torus) return Torus(torus->x, torus->y, turnFor(torus->x));
    // The values are matched to the fields of Terrain by position, so their order must follow that
    // struct.
    if (ground) return Ground({*ground, cell, bumps, level, rise}, variant);
    // Here the rounding serves as the bevel.
    if (!outline.empty()) return Extrusion(outline, depth, round);
    if (!tube.empty()) return Tube(TubeKnots(tube), sides ? sides : 6, smooth);
    if (!path.empty()) return Path(PathKnots(path), smooth, rough, variant);
    // A node may only carry parts. This also keeps the search below from reading the end of an
    // empty list.
    if (lathe.empty()) return {};
    const auto widest = std::max_element(lathe.begin(), lathe.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    // The profile holds radii, hence the doubling.
    return Lathe(lathe, turnFor(widest->x * 2));
}

}  // namespace engine
