/*
 * Plain value shapes for flat areas, boxes and rays, which work out corners, centres and points
 * from their few stored fields.
 */
#pragma once

#include "engine/math/vector.h"

namespace engine {

/// (x, y) is the bottom-left corner.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect FromCorners(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // The left and bottom edges belong to it, the right and top do not, so adjoining rectangles
    // share no point.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

/// An axis-aligned box.
struct Bounds {
    // A default box is the point at the origin, so including points in it keeps the origin inside.
    Vec3 min;
    Vec3 max;

    constexpr Vec3 Center() const { return (min + max) / 2; }
    constexpr Vec3 Size() const { return max - min; }
    void Include(Vec3 p) {
        min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z)};
        max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z)};
    }
};

struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::Forward();

    // `distance` counts lengths of `direction`, so it is a true distance only for a unit
    // direction.
    constexpr Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
