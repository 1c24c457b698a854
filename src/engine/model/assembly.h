#pragma once

#include <vector>

#include "engine/model/placed_solid.h"
#include "engine/model/skeleton.h"

namespace engine {

/// A tree of shapes, flattened.
struct Assembly {
    Skeleton skeleton;
    std::vector<PlacedSolid> solids;

    /// Throws for a colour or a bone that is not known where it is named. Of each scattering, only `scatterShare` of
    /// the copies are made, and at least one.
    static Assembly Of(const Shape& root, float scatterShare = 1.0f);
};

}  // namespace engine
