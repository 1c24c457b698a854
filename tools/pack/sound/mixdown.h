#pragma once

#include "pack/sound/recipe.h"
#include "pack/sound/wave.h"

namespace pack::sound {

/// No sample of a mixdown is above this. The room left is for the Vorbis encoder's overshoot and for sounds that
/// overlap.
inline constexpr float kCeiling = 0.7f;

/// Renders a recipe. Every track and layer is measured and set to its `level`, so that the balance written is the
/// balance heard whatever the instruments; the whole is then set to the recipe's loudness.
Wave Mixdown(const Recipe& recipe);

}  // namespace pack::sound
