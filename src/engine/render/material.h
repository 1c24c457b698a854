#pragma once

#include "engine/data/fields.h"
#include "engine/math/color.h"

namespace engine {

/// `Lit` takes light and fog, and `Unlit` neither; both turn see-through when the material's colour has an alpha
/// below 1. `Transparent` is lit and always blended: water, glass, ghosts. `Additive` adds its colour to what is behind
/// it.
ENUM(Shading, Lit, Unlit, Transparent, Additive)

/// How a mesh is drawn. Every renderer has its own, so changing one changes nothing else.
struct Material {
    Shading shading = Shading::Lit;
    /// Multiplies the colours of the vertices.
    Color color;
    /// Added after lighting.
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    /// Painted over the result as strongly as its alpha says: the white of a hit, the blue of ice.
    Color flash{1.0f, 1.0f, 1.0f, 0.0f};
    bool doubleSided = false;
    /// The world height of the plane that the mesh's shadow falls on.
    float planeHeight = 0.0f;
    FIELDS(shading, color, emission, flash, doubleSided, planeHeight)

    bool IsSolid() const { return color.a >= 1.0f && (shading == Shading::Lit || shading == Shading::Unlit); }
    bool operator==(const Material&) const = default;
};

}  // namespace engine
