#pragma once

#include <cstdint>

#include "engine/math/color.h"
#include "engine/math/matrix.h"

namespace engine {

struct Mesh;
struct Shape;

struct Paint {
    Color bottom;
    Color top;
    float vary = 0;
    float glow = 0;

    bool IsSeeThrough() const { return bottom.a < 1 || top.a < 1; }
};

/// One copy of one solid, with everything it inherits worked in.
struct PlacedSolid {
    const Shape* shape = nullptr;
    Mat4 frame;
    Paint paint;
    int bone = 0;
    std::uint32_t variant = 0;

    /// Adds its flat-shaded triangles, in the model's space.
    void AddTo(Mesh& mesh) const;
};

/// Whether the frame turns a right hand into a left one.
bool IsMirrored(const Mat4& frame);

}  // namespace engine
