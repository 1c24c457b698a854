#pragma once

#include "engine/ui/picture/fill_method.h"
#include "engine/ui/picture/picture.h"

#include <array>
#include <vector>

namespace engine {

/// Both coordinates run from 0 to 1, from the bottom left: `place` over the shape, `sample` over the picture.
struct PictureCorner {
    Vec2 place;
    Vec2 sample;
};
using PictureQuad = std::array<PictureCorner, 4>;

/// A picture stretched to `size` with its borders kept, at `borderScale` times their own size or as large as fits.
std::vector<PictureQuad> SlicedQuads(const Picture& picture, Vec2 size, float borderScale, bool withCenter);

/// The share `amount` of a plain picture.
std::vector<PictureQuad> FilledQuads(FillMethod method, float amount);

constexpr bool IsRound(FillMethod method) {
    return method == FillMethod::Clockwise || method == FillMethod::CounterClockwise;
}

/// The share `amount` of a rectangle, for a method that is not round.
Rect FilledPart(Rect whole, FillMethod method, float amount);

}  // namespace engine
