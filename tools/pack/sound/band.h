#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "pack/sound/recipe.h"
#include "pack/sound/wave.h"

namespace pack::sound {

std::optional<Instrument> FindInstrument(std::string_view name);

struct Drum {
    Instrument kit;
    int key = 0;
};

std::optional<Drum> FindDrum(std::string_view name);

/// Plays tracks on the General MIDI soundfont. One band serves one thread.
class Band {
public:
    /// Throws when the soundfont is not installed.
    Band();
    ~Band();

    /// The track alone and dry, until its last note has died away. Throws on a note outside the instrument's range.
    Wave Play(const Track& track);

private:
    struct Player;
    std::unique_ptr<Player> player_;
};

}  // namespace pack::sound
