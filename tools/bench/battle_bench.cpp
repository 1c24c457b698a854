#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "game/app/boot.h"
#include "game/app/launch_options.h"
#include "game/dungeon/dungeon_manager.h"
#include "localserver/local_server.h"
#include "pilot/player.h"

namespace game {
namespace {

constexpr float kStep = 1.0f / 60;
constexpr double kLongestBattle = 3600;

ApplicationOptions CardBenchOptions(const std::filesystem::path& dataFolder) {
    ApplicationOptions options = ApplicationOptions::Installed();
    options.dataFolder = dataFolder;
    options.fixedStep = kStep;
    options.seed = 1;
    options.settings.Set(kFirstSceneSetting, kBenchScene);
    return options;
}

bool RunUntil(bool (*isDone)()) {
    while (!isDone() && Time::UnscaledElapsed() < kLongestBattle) App().RunFrame();
    return isDone();
}

void TimeBattle(benchmark::State& state) {
    Boot();
    if (!RunUntil([] { return DungeonManager::IsInstance() && DungeonManager::Instance().turnCharacter; })) {
        return state.SkipWithError("the battle did not begin");
    }
    pilot::Player::Join(pilot::Policy::careless, 1);

    const double start = Time::UnscaledElapsed();
    for ([[maybe_unused]] auto iteration : state) {
        const bool ended = RunUntil([] { return DungeonManager::Instance().IsBattleDecided(); });
        if (!ended || !App().Errors().empty()) state.SkipWithError("the battle did not end cleanly");
    }
    const double gameSeconds = Time::UnscaledElapsed() - start;
    state.counters["game_seconds"] = gameSeconds;
    state.counters["times_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

/// The careless pilot plays the card bench's battle, with no window, from its first turn to its last blow.
void Battle(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("duskfall-battle-" + std::to_string(getpid()));
    {
        ApplicationOptions options = CardBenchOptions(folder);
        const localserver::LocalServer server(localserver::ServerOptions::For(options, folder / "server"));
        UseServer(options, server.Address());
        const Application application(options);
        TimeBattle(state);
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK(Battle)->Name("Battle/Headless")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
