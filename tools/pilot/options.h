#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/services/system_language.h"

namespace pilot {

ENUM(Policy, careful, careless, monkey)

struct Options {
    std::filesystem::path dataFolder;
    /// Empty for a local server in this process, and "none" for an unreachable one.
    std::string server;
    std::uint64_t seed = 1;
    Policy policy = Policy::careful;
    std::optional<int> runs;
    /// After those runs, the player quits the game by its button.
    bool quits = false;
    std::optional<std::int64_t> frames;
    /// Stops once so many battles have been won or lost.
    std::optional<int> battles;
    /// The monkey's. With it the play is a `Relay`, and a game that quits is started again.
    std::optional<int> inputs;
    /// Whether the last frame is followed by the app's pause.
    bool pausesAtEnd = false;
    engine::SystemLanguage language = engine::SystemLanguage::English;
    std::optional<engine::Vec2> renderSize;
    std::filesystem::path shotsFolder;
};

extern const char* const kUsage;

/// Throws, with a message for the user, for an argument that it can't use.
Options ParseOptions(std::span<const std::string> arguments);

}  // namespace pilot
