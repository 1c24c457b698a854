#pragma once

#include <vector>

#include "engine/model/placed_solid.h"
#include "engine/model/skeleton.h"

namespace engine {

/// A tree of shapes, flattened.
struct Assembly {
    Skeleton skeleton;
    std::vector<PlacedSolid> solids;

    /// Throws for a colour or a bone that is not known where it is named.
    static Assembly Of(const Shape& root);
};

}  // namespace engine
