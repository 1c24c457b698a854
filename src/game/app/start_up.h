#pragma once

#include "engine/routine/routine.h"

// The steps of starting up that the logo, the title and a world scene started on its own have in common.

namespace game {

/// The game goes on whatever the answer.
engine::Routine CheckSignInServiceRoutine();

/// Holds the data folder for this game while it runs, once the texts are read. When another game holds it, or the
/// device will not write in it, a notice says so and ends the game: false then.
bool HoldDataFolder();

/// The music and sound switches of the device record.
void ApplyVolumes();

/// The player's graphics quality, or for a new player what suits the device.
void ApplyQuality();

}  // namespace game
