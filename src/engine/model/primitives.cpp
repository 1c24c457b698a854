/*
 * Builds the bare triangle surfaces of the basic solids. Each builder lays out its points as rings
 * or rows of equal length, and JoinRings then skins neighbouring ones with quads; the round solids
 * draw a profile and leave the rest to Lathe. Poles, tips and sharp corners are rings whose points
 * coincide, and AddTriangle drops the empty triangles that this gives. Points must be in the
 * surface before triangles name them. Nothing is kept between calls: irregular shapes draw on
 * Jitter, which depends on a seed and an index alone.
 */
#include "engine/model/primitives.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

void Surface::AddTriangle(int a, int b, int c) {
    constexpr float kNoArea = 1e-7f;
    // The cross product's length is twice the triangle's area. A dropped triangle leaves its
    // points in the list, so indices worked out from ring positions stay right.
    if (Cross(points[b] - points[a], points[c] - points[a]).Length() > kNoArea) triangles.push_back({a, b, c});
}

// The corners go round the edge in order and the cut runs from a to c. Where c and d coincide, as
// at a cone's tip, the second half is dropped and the first closes the gap.
void Surface::AddQuad(int a, int b, int c, int d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// The triangles keep their winding, so an odd number of negative factors would turn the surface
// inside out.
void Surface::Scale(Vec3 factor) {
    for (Vec3& point : points) point = engine::Scale(point, factor);
}

namespace primitives {
namespace {

int Count(const auto& list) {
    return static_cast<int>(list.size());
}

/// Joins the surface's points, laid out as rings of equal length, into a skin.
void JoinRings(Surface& surface, int ringLength, bool closed) {
    // The ring count comes from this division, so the surface must hold whole rings and no other
    // points yet.
    const int rings = Count(surface.points) / ringLength;
    for (int ring = 0; ring + 1 < rings; ++ring) {
        const int lower = ring * ringLength;
        const int upper = lower + ringLength;
        for (int i = 0; i < (closed ? ringLength : ringLength - 1); ++i) {
            // In a closed ring of eight, i = 7 wraps to 0 and gives the quad 7, 0, 8, 15. An open
            // ring stops at i = 6.
            const int next = (i + 1) % ringLength;
            // For the skin to face outward, closed rings must run counterclockwise as seen from
            // the end that they advance toward.
            surface.AddQuad(lower + i, lower + next, upper + next, upper + i);
        }
    }
}

void AddBackFaces(Surface& surface) {
    // A copy, because the loop appends to the very list that it would otherwise be walking.
    const auto fronts = surface.triangles;
    for (const auto& [a, b, c] : fronts) surface.triangles.push_back({a, c, b});
}

/// Appends part of a circle to a profile; the angles are in half turns from straight down.
void AddArc(std::vector<Vec2>& profile, Vec2 center, float radius, float from, float to, int steps) {
    // Both ends are included, which makes steps + 1 points. Half a turn, from 0 to 1, runs from
    // the bottom over the +x side to the top.
    for (int i = 0; i <= steps; ++i) {
        const float angle = Lerp(from, to, static_cast<float>(i) / steps) * kPi;
        profile.push_back({center.x + radius * std::sin(angle), center.y - radius * std::cos(angle)});
    }
}

// A quarter of the sides, rounded, but at least two: 8 sides give 2 steps and 10 give 3.
int QuarterSteps(Turn turn) {
    return std::max(2, (turn.sides + 2) / 4);
}

// A Catmull-Rom spline: it passes through each knot, while the radius changes linearly in between.
// Three knots at 4 steps give 9 points. Needs at least one knot.
std::vector<Knot> SmoothCurve(std::span<const Knot> knots, int steps) {
    // The end knots stand in for the neighbours that they lack.
    const auto at = [&](int index) { return knots[std::clamp(index, 0, Count(knots) - 1)]; };
    std::vector<Knot> curve;
    for (int i = 0; i + 1 < Count(knots); ++i) {
        const Vec3 a = at(i - 1).position, b = at(i).position, c = at(i + 1).position, d = at(i + 2).position;
        for (int step = 0; step < steps; ++step) {
            const float t = static_cast<float>(step) / steps;
            const Vec3 bend = (a * 2.f - b * 5.f + c * 4.f - d) + ((b - c) * 3.f + d - a) * t;
            curve.push_back({b + ((c - a) + bend * t) * (t / 2), Lerp(at(i).radius, at(i + 1).radius, t)});
        }
    }
    // Each piece stops one step short of its end, where the next begins, so the last knot is still
    // to be added.
    curve.push_back(knots.back());
    return curve;
}

// Taken from the point before to the point after, which halves the corner at a joint; at either
// end, the point itself replaces the missing neighbour.
Vec3 Heading(const std::vector<Knot>& curve, int index) {
    return (curve[std::min(index + 1, Count(curve) - 1)].position - curve[std::max(index - 1, 0)].position)
        .Normalized();
}

/// Positive when the way from a over b to c bends from +x toward +y.
float Bend(Vec2 a, Vec2 b, Vec2 c) {
    // Twice the signed area of the triangle: 1 for (0, 0), (1, 0), (1, 1), and 0 for points in a
    // line.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::vector<Vec2> WithPositiveArea(std::span<const Vec2> outline) {
    std::vector<Vec2> polygon(outline.begin(), outline.end());
    float area = 0;
    // Sums a fan of signed triangles from the first point. Parts outside a hollow outline cancel
    // out, so the sign gives the direction for those too.
    for (int i = 1; i + 1 < Count(polygon); ++i) area += Bend(polygon[0], polygon[i], polygon[i + 1]);
    if (area < 0) std::reverse(polygon.begin(), polygon.end());
    return polygon;
}

/// Clips ears. An outline that crosses itself is filled as far as it can be.
std::vector<std::array<int, 3>> Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<int> left(polygon.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<std::array<int, 3>> triangles;
    // Ends when two corners are left or a whole pass finds no ear. A unit square listed
    // counterclockwise from the origin gives 3, 0, 1 and then 3, 1, 2.
    for (int i = 0; Count(left) >= 3 && i < Count(left); ++i) {
        const std::array ear{left[(i + Count(left) - 1) % Count(left)], left[i], left[(i + 1) % Count(left)]};
        const Vec2 a = polygon[ear[0]], b = polygon[ear[1]], c = polygon[ear[2]];
        const auto isInside = [&](int other) {
            const Vec2 p = polygon[other];
            // The ear's own corners are left out by index, as they lie on its edges and would
            // count as inside.
            return std::count(ear.begin(), ear.end(), other) == 0 && Bend(a, b, p) >= 0 && Bend(b, c, p) >= 0 &&
                   Bend(c, a, p) >= 0;
        };
        // Only a corner that bulges outward, with no other remaining corner in its triangle, can
        // be cut off. This relies on the positive area from WithPositiveArea.
        if (Bend(a, b, c) <= 0 || std::any_of(left.begin(), left.end(), isInside)) continue;
        triangles.push_back(ear);
        left.erase(left.begin() + i);
        // Cutting an ear can free a corner that was refused before, so the search starts over.
        i = -1;
    }
    return triangles;
}

// The shift that moves both edges at this corner inward by one unit. At a right angle the normals
// (0, 1) and (1, 0) give (1, 1). The left side is the inner one only for a polygon of positive
// area.
Vec3 Inward(const std::vector<Vec2>& polygon, int index) {
    const auto leftOfEdge = [&](int from) {
        const Vec2 edge = polygon[(from + 1) % Count(polygon)] - polygon[from % Count(polygon)];
        return Vec3{-edge.y, edge.x, 0}.Normalized();
    };
    const Vec3 before = leftOfEdge(index + Count(polygon) - 1);
    const Vec3 after = leftOfEdge(index);
    constexpr float kSharpestMitre = 0.3f;
    // The divisor nears zero as the edges fold back on each other; the lower bound keeps a sharp
    // tip from being thrown far away.
    return (before + after) / std::max(1 + Dot(before, after), kSharpestMitre);
}

float GroundHeight(const Terrain& terrain, Vec2 point, uint32_t seed) {
    // How far the point lies beyond the level rectangle on each axis, and zero within it.
    const Vec2 outside{std::max(std::abs(point.x) - terrain.level.x / 2, 0.f),
                       std::max(std::abs(point.y) - terrain.level.y / 2, 0.f)};
    // At least one cell, so that a rectangle as large as the ground does not lead to a division by
    // zero.
    const Vec2 margin{std::max((terrain.size.x - terrain.level.x) / 2, terrain.cell),
                      std::max((terrain.size.y - terrain.level.y) / 2, terrain.cell)};
    // A cell that straddles the level rectangle must stay flat too, or it would poke through what stands there.
    const float wildness = SmoothStep((std::max(outside.x, outside.y) / terrain.cell - 1) / 2);
    const float slope = SmoothStep(std::max(outside.x / margin.x, outside.y / margin.y));
    // The wildness holds back the rise as well as the bumps, so neither lifts the ground right
    // beside the level rectangle.
    return wildness * (terrain.bumps * Noise(point / (terrain.cell * 1.7f), seed) + terrain.rise * slope);
}

}  // namespace

Surface Lathe(std::span<const Vec2> profile, Turn turn) {
    const bool closed = turn.arc >= 360;
    // An open turn needs one more column, since its last does not fall on its first.
    const int ringLength = closed ? turn.sides : turn.sides + 1;
    const float arc = std::min(turn.arc, 360.f) / 180 * kPi;
    // A full ring starts half a side round, so that a flat face looks forward.
    const float start = closed ? arc / turn.sides / 2 : kPi - arc / 2;
    Surface surface;
    for (const Vec2 point : profile) {
        for (int i = 0; i < ringLength; ++i) {
            // Angle 0 is +z and a quarter turn is +x. Eight sides start at 22.5 degrees; an open
            // arc of 180 runs from 90 to 270, round the back.
            const float angle = start + arc * i / turn.sides;
            surface.points.push_back({point.x * std::sin(angle), point.y, point.x * std::cos(angle)});
        }
    }
    JoinRings(surface, ringLength, closed);
    if (!closed) AddBackFaces(surface);
    return surface;
}

Surface Sphere(Vec3 size, Turn turn) {
    std::vector<Vec2> profile;
    // The profile is one unit across, so scaling by the size gives full widths. Eight sides make 5
    // steps from pole to pole.
    AddArc(profile, {0, 0}, 0.5f, 0, 1, std::max(2, turn.sides * 2 / 3));
    Surface surface = Lathe(profile, turn);
    surface.Scale(size);
    return surface;
}

Surface Dome(Vec3 size, Turn turn) {
    // The extra point on the axis closes the floor.
    std::vector<Vec2> profile{{0, 0}};
    AddArc(profile, {0, 0}, 0.5f, 0.5f, 1, QuarterSteps(turn));
    Surface surface = Lathe(profile, turn);
    // The half ball is only 0.5 high, hence the doubled height.
    surface.Scale({size.x, size.y * 2, size.z});
    return surface;
}

Surface Capsule(float width, float height, Turn turn) {
    // Half the distance between the centres of the two round ends. A capsule lower than it is wide
    // becomes a ball of its width.
    const float reach = std::max(height - width, 0.f) / 2;
    std::vector<Vec2> profile;
    AddArc(profile, {0, -reach}, width / 2, 0, 0.5f, QuarterSteps(turn));
    AddArc(profile, {0, reach}, width / 2, 0.5f, 1, QuarterSteps(turn));
    return Lathe(profile, turn);
}

Surface Torus(float width, float thickness, Turn turn) {
    std::vector<Vec2> profile;
    // Two half turns make a full circle of five sides. Its first and last points coincide, which
    // closes the ring's skin.
    AddArc(profile, {(width - thickness) / 2, 0}, thickness / 2, 0, 2, 5);
    return Lathe(profile, turn);
}

Surface Cylinder(float width, float height, float round, float taper, Turn turn) {
    const float bottom = width / 2;
    const float top = bottom * taper;
    // Keeps the rounding from crossing the axis. With a taper of 0 the last three profile points
    // meet at the tip.
    const float topRound = std::min(round, top);
    const Vec2 profile[] = {
        {0, 0}, {bottom - round, 0}, {bottom, round}, {top, height - topRound}, {top - topRound, height}, {0, height}};
    return Lathe(profile, turn);
}

Surface Box(Vec3 size, float round, float taper) {
    const Vec3 half = size / 2.f;
    // No more than the smallest half, or the corners would pass each other.
    round = std::min({round, half.x, half.y, half.z});
    const float x = half.x - round, y = half.y - round, z = half.z - round;
    Surface surface;
    const auto addRing = [&](float height, float out) {
        // Runs from 1 at the bottom to the taper at the top.
        const float share = Lerp(1.f, taper, height / size.y + 0.5f);
        // Each corner is a pair of points. With out = 0 a pair falls together, yet the ring keeps
        // the eight points that JoinRings counts on.
        const Vec2 corners[] = {{x, z + out},   {x + out, z},   {x + out, -z}, {x, -z - out},
                                {-x, -z - out}, {-x - out, -z}, {-x - out, z}, {-x, z + out}};
        for (const Vec2 corner : corners) surface.points.push_back({corner.x * share, height, corner.y * share});
    };
    addRing(-half.y, 0);
    addRing(-y, round);
    addRing(y, round);
    addRing(half.y, 0);
    JoinRings(surface, 8, true);
    // In the end rings the pairs coincide, so every second point gives the four corners. The floor
    // runs backward to face down; the lid starts at 24, after three rings of eight.
    surface.AddQuad(6, 4, 2, 0);
    surface.AddQuad(24, 26, 28, 30);
    return surface;
}

Surface Rock(Vec3 size, float rough, uint32_t seed) {
    constexpr int kSides = 6;
    constexpr int kRings = 4;
    Surface surface;
    for (int ring = 0; ring <= kRings; ++ring) {
        const float latitude = kPi * ring / kRings;
        const bool isPole = ring == 0 || ring == kRings;
        for (int i = 0; i < kSides; ++i) {
            // Three values per point, one for each axis. All points of a pole share one index, so
            // they get the same shift and stay together.
            const uint32_t index = 3 * (ring * kSides + (isPole ? 0 : i));
            // Each ring is turned half a side against the one below, which staggers the corners.
            const float angle = 2 * kPi * (i - 0.5f * ring) / kSides;
            const float radius = isPole ? 0 : std::sin(latitude);
            const Vec3 round{radius * std::sin(angle), -std::cos(latitude) * (isPole ? 0.92f : 1),
                             radius * std::cos(angle)};
            const Vec3 shift{Jitter(seed, index), Jitter(seed, index + 1), Jitter(seed, index + 2)};
            surface.points.push_back(Scale(round + shift * rough, size / 2));
        }
    }
    JoinRings(surface, kSides, true);
    return surface;
}

Surface Tube(std::span<const Knot> knots, int sides, int steps) {
    const std::vector<Knot> curve = SmoothCurve(knots, steps);
    Surface surface;
    // Any start will do that is not nearly parallel to the first heading, as the next projection
    // would leave almost nothing of it.
    Vec3 across = std::abs(Heading(curve, 0).x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    for (int i = 0; i < Count(curve); ++i) {
        const auto [center, radius] = curve[i];
        const Vec3 heading = Heading(curve, i);
        // Carries the last direction on and only straightens it against the new heading, so that
        // the tube does not twist between rings.
        across = (across - heading * Dot(across, heading)).Normalized();
        const Vec3 cap = heading * (radius / 2);
        // A whole ring of one repeated point, half a radius beyond the end, lets JoinRings close
        // the tube with a blunt tip.
        if (i == 0) surface.points.insert(surface.points.end(), sides, center - cap);
        for (int side = 0; side < sides; ++side) {
            const float angle = 2 * kPi * side / sides;
            surface.points.push_back(center +
                                     (across * std::cos(angle) + Cross(heading, across) * std::sin(angle)) * radius);
        }
        if (i + 1 == Count(curve)) surface.points.insert(surface.points.end(), sides, center + cap);
    }
    JoinRings(surface, sides, true);
    return surface;
}

Surface Extrusion(std::span<const Vec2> outline, float depth, float bevel) {
    const std::vector<Vec2> polygon = WithPositiveArea(outline);
    Surface surface;
    const auto addRing = [&](float z, float inset) {
        for (int i = 0; i < Count(polygon); ++i) {
            surface.points.push_back(Vec3{polygon[i].x, polygon[i].y, z} + Inward(polygon, i) * inset);
        }
    };
    addRing(-depth / 2, bevel);
    // The middle ring keeps the full outline while both faces are drawn in, which makes the sharp
    // rim.
    if (bevel > 0) addRing(0, 0);
    addRing(depth / 2, bevel);
    JoinRings(surface, Count(polygon), true);

    // Where the last ring starts: for four corners, 8 with a bevel and 4 without.
    const int front = Count(surface.points) - Count(polygon);
    for (const auto& [a, b, c] : Triangulate(polygon)) {
        // The back face is wound the other way round, to look toward -z.
        surface.AddTriangle(a, c, b);
        surface.AddTriangle(front + a, front + b, front + c);
    }
    return surface;
}

Surface Ground(const Terrain& terrain, uint32_t seed) {
    // The cells stretch to fill the size exactly: 10 across at a cell of 1.5 gives 7 columns.
    const int columns = std::max(1, static_cast<int>(std::lround(terrain.size.x / terrain.cell)));
    const int rows = std::max(1, static_cast<int>(std::lround(terrain.size.y / terrain.cell)));
    Surface surface;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            const uint32_t index = 2 * Count(surface.points);
            // The border stays straight, so that two grounds can lie side by side.
            const float stray = column == 0 || column == columns || row == 0 || row == rows ? 0 : 0.24f;
            // Inner points stray by at most 0.24 of a cell, so two neighbours cannot pass each
            // other. Rows run from +z to -z, which makes the triangles face up.
            const Vec2 point{((column + stray * Jitter(seed, index)) / columns - 0.5f) * terrain.size.x,
                             (0.5f - (row + stray * Jitter(seed, index + 1)) / rows) * terrain.size.y};
            surface.points.push_back({point.x, GroundHeight(terrain, point, seed), point.y});
        }
    }
    JoinRings(surface, columns + 1, false);
    return surface;
}

Surface Path(std::span<const Knot> knots, int steps, float rough, uint32_t seed) {
    const std::vector<Knot> curve = SmoothCurve(knots, steps);
    Surface surface;
    for (int i = 0; i < Count(curve); ++i) {
        const Vec3 across = Cross(Heading(curve, i), Vec3::Up()).Normalized() * curve[i].radius;
        for (const float side : {-1.f, 0.f, 1.f}) {
            // The middle point strays as well. At a rough of 0.2, an edge lies between 0.8 and 1.2
            // radii out.
            surface.points.push_back(curve[i].position + across * (side + rough * Jitter(seed, Count(surface.points))));
        }
    }
    JoinRings(surface, 3, false);
    return surface;
}

float Jitter(uint32_t seed, uint32_t index) {
    uint32_t bits = seed * 0x9E3779B9u + index * 0x85EBCA6Bu + 0x27D4EB2Fu;
    bits = (bits ^ (bits >> 16)) * 0x7FEB352Du;
    bits = (bits ^ (bits >> 15)) * 0x846CA68Bu;
    // The upper 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and the largest stays
    // just below 1.
    return static_cast<float>((bits ^ (bits >> 16)) >> 8) / (1 << 23) - 1;
}

float Noise(Vec2 point, uint32_t seed) {
    // Rounds down for negative points too, where a plain cast would go toward zero: -0.5 belongs
    // to cell -1, halfway along.
    const int x = static_cast<int>(std::floor(point.x));
    const int y = static_cast<int>(std::floor(point.y));
    const auto alongRow = [&](int row) {
        // Neighbouring cells work out the same index for a shared corner, so the hills join
        // without a seam. Negative cells wrap round, which unsigned numbers allow.
        const uint32_t index = static_cast<uint32_t>(row) * 4099u + static_cast<uint32_t>(x);
        return Lerp(Jitter(seed, index), Jitter(seed, index + 1), SmoothStep(point.x - x));
    };
    return Lerp(alongRow(y), alongRow(y + 1), SmoothStep(point.y - y));
}

}  // namespace primitives
}  // namespace engine
