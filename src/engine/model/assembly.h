#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/model/skeleton.h"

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

/// A tree of shapes, flattened.
struct Assembly {
    Skeleton skeleton;
    std::vector<PlacedSolid> solids;

    /// Throws for a colour or a bone that is not known where it is named.
    static Assembly Of(const Shape& root);
};

}  // namespace engine
