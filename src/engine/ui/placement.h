#pragma once

#include <algorithm>

#include "engine/data/fields.h"

namespace engine {

ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

/// The aligned point of a unit square, from its bottom left.
constexpr Vec2 AlignedPoint(Alignment alignment) {
    const int index = static_cast<int>(alignment);
    const int rowFromBottom = 2 - index / 3;
    return {static_cast<float>(index % 3) / 2, static_cast<float>(rowFromBottom) / 2};
}

/// Content writes one number, [horizontal, vertical] or [left, bottom, right, top].
struct Insets {
    Vec2 low;
    Vec2 high;

    constexpr Vec2 Total() const { return low + high; }
    constexpr Rect Shrink(Rect rect) const { return Rect::FromCorners(rect.Min() + low, rect.Max() - high); }

    void ReadFrom(const Value& value, ReadContext& context) {
        if (value.IsList() && value.AsList().size() == 4) {
            const auto sides = FromValue<Vec4>(value, context);
            *this = {{sides.x, sides.y}, {sides.z, sides.w}};
        } else {
            low = high = FromValue<Vec2>(value, context);
        }
    }
};

/// The point that lies the given shares of the way across a rectangle.
constexpr Vec2 PointIn(Rect rect, Vec2 shares) {
    return rect.Min() + Scale(rect.Size(), shares);
}

/// Without width or height when the two do not meet.
constexpr Rect Overlap(Rect a, Rect b) {
    const Vec2 min{std::max(a.x, b.x), std::max(a.y, b.y)};
    const Vec2 max{std::min(a.Max().x, b.Max().x), std::min(a.Max().y, b.Max().y)};
    return Rect::FromCorners(min, {std::max(min.x, max.x), std::max(min.y, max.y)});
}

}  // namespace engine
