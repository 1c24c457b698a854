#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

/// One sound that is playing now.
struct Voice {
    std::uint64_t id = 0;  ///< New for each start of a clip.
    std::filesystem::path file;
    float volume = 1;  ///< With mute and the listener applied.
    bool loop = false;
    float secondsLeft = 0;
};

}  // namespace engine
