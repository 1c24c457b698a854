#include "pack/tables.h"

#include "engine/data/json.h"
#include "game/gamedata/game_data_manager.h"
#include "game/gamedata/table_file.h"
#include "pack/tables/checks.h"

namespace pack {
namespace {

void Ship(Job& job, const std::string& name, const engine::Value& rows) {
    Job::WriteFile(job.output / "tables" / name, game::PackTable(engine::WriteJson(rows), game::TableCipher()));
}

}  // namespace

void PackTables(Job& job) {
    const std::size_t earlierFaults = job.faults.size();
    const TableSources tables(job);
    const TextSources texts(job);
    // A row that could not be read would only come up again as every reference to it.
    if (job.faults.size() > earlierFaults) return;

    for (const auto& [name, rows] : tables.Shipped()) Ship(job, name, rows);
    for (const TextLanguage& language : kTextLanguages) {
        Ship(job, game::GameDataManager::kTextTablePrefix + engine::LanguageName(language.language),
             texts.Shipped(language));
    }

    CheckRows(job, tables);
    CheckTextKeys(job, tables, texts);
    CheckAssetTables(job, tables);
}

}  // namespace pack
