/*
 * Copies the shipped table files into the application's cache and loads the game data from there,
 * throwing the loader's own error when that fails. Also rebuilds the loaded text table when a test
 * puts in its own texts.
 */
#include "support/game_test.h"

#include "engine/base/files.h"
#include "engine/data/yaml.h"
#include "game/gamedata/table_file.h"

namespace game {

namespace fs = std::filesystem;

fs::path ProjectFolder() {
    return ProgramFolder() / "../../..";
}

void SeedTableCache() {
    fs::create_directories(TableCacheFolder());
    for (const auto& shipped : fs::directory_iterator(App().Options().contentFolder / "tables")) {
        // A table already in the cache is kept, so seeding again after a restart overwrites
        // nothing.
        fs::copy_file(shipped, CachedTablePath(shipped.path().filename().string()), fs::copy_options::skip_existing);
    }
}

void LoadShippedTables() {
    SeedTableCache();
    if (const LoadResult result = GameDataManager::Instance().LoadFromCache(); !result) throw Error(result.error);
}

void GameTest::PutTexts(const std::map<std::string, std::string>& textsByKey) {
    std::map<std::string, std::string> texts = textsByKey;
    Table<GameDataText>& table = GameDataManager::Instance().Datas->gameDataText;
    // emplace leaves a key that is already there, so the test's text wins over the loaded one. Ids
    // are then given afresh from 1 in key order.
    for (const GameDataText& row : table) texts.emplace(row.key, row.text);
    table.Clear();
    for (const auto& [key, text] : texts) table.Add({table.Count() + 1, key, text});
    TextHelper::CreateDict();
}

Value GameTest::ParseRows(std::string_view yaml) {
    return ParseYaml(yaml, "the test's rows");
}

}  // namespace game
