/*
 * Downloads the tables that the game-data server lists and checks each against its listed CRC-32
 * before writing it. FetchTables starts the routine on an updater component and runs frames until
 * it ends. The exit code is 0 on success, 1 when the application holds errors or an exception
 * reaches main, and 2 for wrong usage.
 */
#include <fmt/format.h>

#include <thread>

#include "engine/storage/codecs.h"
#include "engine/storage/files.h"
#include "game/gamedata/table_file.h"
#include "game/gamedata/velk_game_data_updater.h"

// duskfall-fetch-tables FOLDER: writes every table of the game-data server, enciphered as the shipped copies are, to
// FOLDER/<table>.bytes.

namespace game {
namespace {

Routine FetchTablesRoutine(Ref<VelkGameDataUpdater> updater, std::filesystem::path folder) {
    co_await updater->FetchList();
    if (!updater->serverJsonFileList) throw Error("the game-data server gave no list");

    for (const DataFileList::FileData& file : updater->serverJsonFileList->fileList) {
        const HttpResponse response = co_await updater->RequestData(file.key, "json");
        // The checksum covers the body as it arrived, before enciphering. A mismatch stops the run
        // before this table's file is replaced, while tables written earlier in the loop stay.
        if (Crc32(response.body) != file.crc) throw Error(file.key + " did not arrive as the server listed it");
        ReplaceFile(folder / (file.key + ".bytes"), TableCipher().AESEncrypt256(response.body));
        fmt::print("{}\n", file.key);
    }
}

bool FetchTables(const std::filesystem::path& folder) {
    Application application(ApplicationOptions::Installed());
    const auto updater = Object::Create("Updater")->AddComponent<VelkGameDataUpdater>();
    const RoutineHandle fetching = updater->StartRoutine(FetchTablesRoutine(updater, folder));
    while (fetching.IsRunning()) {
        constexpr std::chrono::duration<float> kPollInterval{0.002f};
        std::this_thread::sleep_for(kPollInterval);
        application.RunFrame(kPollInterval.count());
    }
    // The loop above ends however the routine stopped, so success is read from the application's
    // error list.
    return application.Errors().empty();
}

}  // namespace
}  // namespace game

int main(int argc, char** argv) try {
    if (argc != 2) {
        fmt::print(stderr, "usage: duskfall-fetch-tables FOLDER\n");
        return 2;
    }
    return game::FetchTables(argv[1]) ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "duskfall-fetch-tables: {}\n", error.what());
    return 1;
}
