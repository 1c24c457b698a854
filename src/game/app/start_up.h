#pragma once

#include "engine/routine/routine.h"

// The steps of starting up that the logo, the title and a world scene started on its own have in common.

namespace game {

/// The game goes on whatever the answer.
engine::Routine CheckSignInServiceRoutine();

/// The music and sound switches of the device record.
void ApplyVolumes();

/// The player's graphics quality, or for a new player what suits the device.
void ApplyQuality();

}  // namespace game
