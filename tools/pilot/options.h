#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/net/web_request.h"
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
    /// The answers held over frames, by the end of their path.
    std::map<std::string, engine::HeldReplies::Hold> holds;
};

extern const char* const kUsage;

/// Throws, with a message for the user, for an argument that it can't use.
Options ParseOptions(std::span<const std::string> arguments);

/// The value of `--hold`: `ROUTE:FRAMES` holds every answer to the route for that many frames after its request, and
/// `ROUTE@FRAME` until that frame of the play. ROUTE is the end of the path, as `/kvarn/donation`. Throws as
/// `ParseOptions` does.
std::pair<std::string, engine::HeldReplies::Hold> ParseHold(std::string_view text);

/// From now on, the running application holds those answers.
void HoldAnswers(const std::map<std::string, engine::HeldReplies::Hold>& holds);

}  // namespace pilot
