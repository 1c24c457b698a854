#pragma once

#include "pack/sound/recipe.h"
#include "pack/sound/wave.h"

namespace pack::sound {

/// The same layer always gives the same samples.
Wave Synthesise(const Layer& layer);

}  // namespace pack::sound
