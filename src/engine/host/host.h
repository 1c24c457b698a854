#pragma once

#include "engine/scene/application.h"

#include <functional>
#include <string>

namespace engine {

/// Runs an application in a window of `options.screenSize`, with sound, until it quits or the window is closed.
/// `start` is called once before the first frame. Minimising the window pauses the application, and so does closing it.
/// Returns the exit code: not 0, after one message to the player, when the game could not start.
int RunInWindow(const std::string& title, ApplicationOptions options, const std::function<void()>& start);

}  // namespace engine
