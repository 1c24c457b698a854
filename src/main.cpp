/*
 * Starts the game in a window from the command line, with the exit code telling a normal end from
 * a failure.
 */
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/host/host.h"
#include "game/app/boot.h"
#include "game/app/launch_options.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Looked for anywhere among the arguments and answered before options are applied, so it works
    // even beside a wrong one.
    if (std::ranges::count(arguments, "--help") > 0) {
        std::cout << game::kUsage;
        return 0;
    }

    if (const char* level = std::getenv("DUSKFALL_LOG"); level && std::string_view(level) == "info") {
        engine::SetLogLevel(engine::LogLevel::Info);
    }
    // Covers option parsing as well as the run, so a failure in either prints one line and exits
    // with 2.
    try {
        auto options = engine::ApplicationOptions::Installed();
        game::ApplyLaunchOptions(arguments, options);
        return engine::RunInWindow("Duskfall Cards", std::move(options), game::Boot);
    } catch (const std::exception& failure) {
        std::cerr << "duskfall: " << failure.what() << '\n';
        return 2;
    }
}
