#pragma once

#include "engine/routine/routine.h"

// The steps of starting up that the logo, the title and a world scene started on its own have in common.

namespace game {

/// The game goes on whatever the answer.
engine::Routine CheckSignInServiceRoutine();

/// Holds the data folder for this game while it runs, once the texts are read. When another game holds it, or the
/// device will not write in it, a notice says so and ends the game: false then.
bool HoldDataFolder();

/// When the save was written by a later version of the game, a notice says so and ends the game, leaving the file as
/// it is: true then. The texts must be read.
bool RefuseNewerSave();

/// Mends a party that cannot be played, and ends once the player has read the notice of it. The tables must be loaded.
engine::Routine MendPartyRoutine();

/// The music and sound switches of the device record.
void ApplyVolumes();

/// The player's graphics quality, or for a new player what suits the device.
void ApplyQuality();

}  // namespace game
