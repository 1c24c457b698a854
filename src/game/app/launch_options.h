#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/scene/application.h"

namespace game {

/// What `duskfall --help` prints.
extern const std::string_view kUsage;

/// Makes `address` both the game server and the game-data server.
void UseServer(engine::ApplicationOptions& options, const std::string& address);

/// Applies the command line to `options`, and gives them the player's own data folder unless it names another.
/// Throws, with a message for the player, for an argument that it cannot use.
void ApplyLaunchOptions(std::span<const std::string> arguments, engine::ApplicationOptions& options);

}  // namespace game
