#pragma once

#include "engine/ui/fwd.h"

namespace game {

/// Shows a hero's live thumbnail.
void ShowPortrait(engine::RawImage& image, int characterId);

}  // namespace game
