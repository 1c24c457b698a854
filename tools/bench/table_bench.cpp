/*
 * Times GameDataManager::LoadFromCache on a cache folder filled with copies of the installed
 * tables. Each iteration builds a new Application and fills the cache while the clock is paused,
 * so the load alone is measured. The temporary data folder has the process id in its name and is
 * removed after the loop.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "game/gamedata/game_data_manager.h"
#include "game/gamedata/table_file.h"

namespace game {
namespace {

namespace fs = std::filesystem;

/// Every table and the English texts, from the enciphered cache to rows and the text lookup.
void LoadAllTables(benchmark::State& state) {
    ApplicationOptions options = ApplicationOptions::Installed();
    options.dataFolder = fs::temp_directory_path() / ("duskfall-bench-" + std::to_string(getpid()));
    options.fixedStep = 1.0f / 60;

    for (auto _ : state) {
        state.PauseTiming();
        Application application(options);
        fs::create_directories(TableCacheFolder());
        // The folder stays between iterations, and without skip_existing copy_file would throw on
        // a table that is already there.
        for (const auto& shipped : fs::directory_iterator(options.contentFolder / "tables")) {
            fs::copy_file(shipped, CachedTablePath(shipped.path().filename().string()),
                          fs::copy_options::skip_existing);
        }
        GameDataManager& manager = GameDataManager::Instance();
        state.ResumeTiming();

        if (!manager.LoadFromCache()) state.SkipWithError("the tables did not load");
    }
    fs::remove_all(options.dataFolder);
}
BENCHMARK(LoadAllTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
