#pragma once

#include "pack/pack.h"

namespace pack {

/// Renders the scores and recipes of content/audio into the clips that the game plays.
void PackSounds(Job& job);

}  // namespace pack
