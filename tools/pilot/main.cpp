/*
 * Runs one flight from the command line and prints its battles, runs, any stall and, as the last
 * line, the report as JSON. The exit code tells scripts how it went: 0 for a clean flight, 1 for
 * one with errors or a stall, 2 when an exception ended it.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "engine/data/json.h"
#include "pilot/flight.h"

namespace {

std::filesystem::path MakeTemporaryFolder() {
    // mkdtemp replaces the six X's within the string itself, so it needs a buffer that can be
    // written, and the same string then names the new folder.
    std::string pattern = std::filesystem::temp_directory_path() / "duskfall-pilot-XXXXXX";
    if (!mkdtemp(pattern.data())) throw engine::Error("can't make a data folder; name one with --data");
    return pattern;
}

void Print(const pilot::Outcome& outcome) {
    for (const pilot::BattleResult& battle : outcome.battles) {
        fmt::print("floor {} spot {} took {:.0f} seconds and left {:.0f} percent of the party's HP\n", battle.floor,
                   battle.spot, battle.seconds, battle.health * 100);
    }
    for (const pilot::RunResult& run : outcome.runs) {
        fmt::print("{} on floor {} after {:.1f} minutes\n", run.won ? "won" : "lost", run.floor, run.seconds / 60);
    }
    if (!outcome.stall.empty()) fmt::print("stalled {}\n", outcome.stall);
    fmt::print("{}\n", engine::WriteJson(outcome.report));
}

}  // namespace

int main(int argc, char** argv) try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::ranges::count(arguments, "--help") > 0) {
        fmt::print("{}", pilot::kUsage);
        return 0;
    }
    pilot::Options options = pilot::ParseOptions(arguments);
    // Noted before the option is filled in, because afterwards a temporary folder looks like one
    // that the user named, and the user's must not be deleted.
    const bool isTemporary = options.dataFolder.empty();
    if (isTemporary) options.dataFolder = MakeTemporaryFolder();

    const pilot::Outcome outcome = pilot::Fly(options);
    // Fly has shut down its game and server by now, so neither still writes to the folder.
    if (isTemporary) std::filesystem::remove_all(options.dataFolder);
    Print(outcome);
    return outcome.IsClean() ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "duskfall-pilot: {}\n", error.what());
    return 2;
}
