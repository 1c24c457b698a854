#pragma once

#include "game/core/text_helper.h"
#include "game/gamedata/game_data_manager.h"
#include "support/engine/engine_test.h"

namespace game {

/// The folder that holds src/ and content/.
std::filesystem::path ProjectFolder();

/// Fills the running application's table cache from the shipped copies, as a first start online would.
void SeedTableCache();

/// Seeds the cache and loads every table and the texts, with no server. The language is English unless the test has
/// chosen another first. Any fixture may call it after each start of its application.
void LoadShippedTables();

/// A running application with the game's own tables and English texts loaded.
class GameTest : public EngineTest {
public:
    GameTest() { LoadShippedTables(); }

    /// Another start on the same data folder.
    void Restart() {
        EngineTest::Restart();
        LoadShippedTables();
    }

    static const DataContainers& Tables() { return GameDataManager::GetData(); }

    /// Adds rows, written as in content/tables, to a loaded table; a row takes the place of one with its id. This ends
    /// every reference to the table's rows, so do it first.
    ///
    ///     PutRows(&DataContainers::gameDataCard, "[{id: 900, tiar: 2}]");
    template <class Record>
    static void PutRows(Table<Record> DataContainers::*member, std::string_view yaml) {
        Table<Record>& table = GameDataManager::Instance().Datas.get()->*member;
        std::vector<Record> rows(table.begin(), table.end());
        for (const Record& row : FromValue<std::vector<Record>>(ParseRows(yaml), {.strict = true})) {
            const auto same = std::ranges::find_if(rows, [&](const Record& old) { return old.id == row.id; });
            (same == rows.end() ? rows.emplace_back() : *same) = row;
        }
        table.Clear();
        for (Record& row : rows) table.Add(std::move(row));
    }

    /// Adds texts, or replaces them, in the loaded language.
    static void PutTexts(const std::map<std::string, std::string>& textsByKey);

private:
    static Value ParseRows(std::string_view yaml);
};

}  // namespace game
