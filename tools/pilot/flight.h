#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/data/value.h"
#include "pilot/observer.h"
#include "pilot/options.h"

namespace pilot {

struct Outcome {
    bool IsClean() const { return errors.empty() && stall.empty(); }

    std::vector<std::string> errors;
    /// Where the play stalled; empty when it did not.
    std::string stall;
    std::vector<RunResult> runs;
    /// What `duskfall-pilot` prints last.
    engine::Value report;
    std::vector<BattleResult> battles;
};

/// Starts the game at its logo and plays it as the options say. No other application may be running.
Outcome Fly(const Options& options, const std::function<void()>& afterFrame = {});

}  // namespace pilot
