/*
 * Checks that keys in the source resolve to texts, that descriptions can be built, that
 * collections can be completed and that generated runs end properly. Drops are followed in two
 * stages: ReachableDropResults turns the drop ids of monsters, chest boxes and missions into
 * result ids, and Picks looks these up in one pick table to get the things themselves. The text
 * tests have no expected wording; a missing or malformed text shows as an exception.
 */
#include <regex>

#include "engine/base/files.h"
#include "game/player/user_data_manager.h"
#include "support/game_test.h"

// What the packer can't see: the keys that the code asks for, and whether the tables make a game that can be finished.

namespace game {
namespace {

class ShippedTablesTest : public GameTest {
protected:
    /// Of the things that monsters, chests, missions and merchants give.
    static std::set<int> ReachableDropResults() {
        std::set<int> drops;
        // Takes all battle spots, also those that no dungeon floor lists.
        for (const auto& spot : Tables().gameDataBattleSpot) {
            for (const auto& monster : spot.monsters) {
                for (const auto& entry : Tables().gameDataMonsterGroup[monster.id].group) drops.insert(entry.dropId);
            }
        }
        for (const auto& box : Tables().gameDataChestBox) drops.insert(box.dropId);
        for (const auto& mission : Tables().gameDataMission) drops.insert(mission.rewardDropId);

        std::set<int> results;
        for (const int id : drops) {
            const GameDataDrop& drop = Tables().gameDataDrop[id];
            // Both lists of a drop count as reachable; how likely an entry is plays no part.
            results.insert(drop.baseItemIds.begin(), drop.baseItemIds.end());
            for (const auto& entry : drop.items) results.insert(entry.id);
        }
        return results;
    }

    static std::set<int> Picks(const Table<GameDataPickTable>& table) {
        std::set<int> ids;
        for (const int result : ReachableDropResults()) {
            // The same results are tried against the gear, stone and item tables, so one that has
            // no row here is normal and is skipped before the lookup.
            if (!table.Contains(result)) continue;
            for (const auto& entry : table[result].items) ids.insert(entry.id);
        }
        return ids;
    }
};

TEST_F(ShippedTablesTest, EveryKeyWrittenInTheCodeHasAText) {
    // Group 1 is the key and group 2 the character after the literal. A key put together from
    // parts, as in "Name" + id, is followed by neither a comma nor a bracket and isn't checked.
    const std::regex call(R"re(^TextHelper::(?:Get|Raw)\(\s*"([^"]+)"\s*([,)]))re");
    int found = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(ProjectFolder() / "src/game")) {
        // The iterator also yields directories, which count as empty code.
        const std::string code = file.is_regular_file() ? *ReadWholeFile(file) : "";
        for (auto at = code.find("TextHelper::"); at != std::string::npos; at = code.find("TextHelper::", at + 1)) {
            std::smatch match;
            // find supplies the candidates, and match_continuous ties the regex to that spot. A
            // call that doesn't fit is passed over instead of the search running on through the
            // rest of the file.
            if (!std::regex_search(code.begin() + at, code.end(), match, call,
                                   std::regex_constants::match_continuous)) {
                continue;
            }
            ++found;
            const std::string key = match[1];
            // A Get with nothing but a key can be repeated exactly as the code makes it. One with
            // further arguments can't, as their values are unknown here, so its key is only looked
            // up with Raw.
            const bool isFormattedBare = match[2] == ")" && match.str().starts_with("TextHelper::Get");
            EXPECT_NO_THROW(isFormattedBare ? TextHelper::Get(key) : TextHelper::Raw(key)) << file.path();
        }
    }
    // Guards against a pattern that no longer matches anything and so would pass without a check.
    EXPECT_GT(found, 0);
}

TEST_F(ShippedTablesTest, EveryDescriptionCanBeShownInBothLanguages) {
    for (const SystemLanguage language : {SystemLanguage::English, SystemLanguage::Korean}) {
        UserDataManager::Instance().Device->language = static_cast<int>(language);
        ASSERT_TRUE(GameDataManager::Instance().LoadLocalLanguageData());
        for (const auto& card : Tables().gameDataCard) {
            EXPECT_NO_THROW(GameDataManager::GetCardInformation(card.id, nullptr, false));
        }
        for (const auto& gear : Tables().gameDataEqiupItem) {
            // The description is built for an owned item and not for a table row, so one is made
            // up for each row.
            EXPECT_NO_THROW(GameDataManager::GetEquipItemInformation(UserDataEquipItem(1, gear.id, 5)));
        }
        for (const auto& stone : Tables().gameDataVornStone)
            EXPECT_NO_THROW(GameDataManager::GetVornStoneOption(stone.id));
    }
}

TEST_F(ShippedTablesTest, EverythingThatTheCollectionsCountCanBeFound) {
    const std::set<int> gear = Picks(Tables().gameDataEquipItemDrop);
    // Works both ways: gear with an id above 100 must drop somewhere, and gear up to 100 must not
    // drop at all.
    for (const auto& row : Tables().gameDataEqiupItem) EXPECT_EQ(gear.contains(row.id), row.id > 100) << row.id.value();
    const std::set<int> stones = Picks(Tables().gameDataVornStoneDrop);
    for (const auto& row : Tables().gameDataVornStone) EXPECT_TRUE(stones.contains(row.id)) << row.id.value();

    std::set<int> items = Picks(Tables().gameDataItemDrop);
    // An item can also be a drop result itself, without a pick table in between. Row 0 is exempt
    // below.
    items.merge(ReachableDropResults());
    for (const auto& row : Tables().gameDataItem) EXPECT_TRUE(row.id == 0 || items.contains(row.id)) << row.id.value();
}

TEST_F(ShippedTablesTest, EveryRunEndsAtTheOneBossAndEveryPortalLeadsSomewhere) {
    // A floor that no battle of a portal's group is meant for would always lead to the special spot.
    std::map<std::pair<int, int>, bool> sawBattle;
    // One special spot behind a portal proves nothing, so several runs are made, and a single
    // battle per floor and portal is enough.
    for (int attempt = 0; attempt < 20; ++attempt) {
        UserDataDungeon run;
        run.MakeDungeon();
        for (const auto& spot : run.playingBattleSpots) {
            // The method is tested first, so that the id is looked up among the battle spots only
            // for a battle.
            const bool isBoss = spot->method == EnumDataBattleSpotMethod::Battle &&
                                Tables().gameDataBattleSpot[spot->id].enemyKind == EnumDataEnemyKind::Boss;
            // Demands a boss in the last spot and also forbids one in the spots before it.
            ASSERT_EQ(isBoss, spot == run.playingBattleSpots.back());
            // Relies on the portal ids running from 1 to Count without gaps.
            for (int kind = 1; kind <= Tables().gameDataDungeonSub.Count(); ++kind) {
                std::shared_ptr<UserDataBattleSpot> behind;
                ASSERT_NO_THROW(behind = run.MakeSubDungeon(kind));
                // The subscript creates a false entry on the first visit, so a place that never
                // shows a battle still turns up in the final loop.
                sawBattle[{run.dungeonLevel, kind}] |= behind->method == EnumDataBattleSpotMethod::Battle;
            }
            // MakeSubDungeon isn't told the floor and the map key reads run.dungeonLevel, so the
            // run has to move along with this loop.
            run.ClearBattleSpot();
        }
    }
    for (const auto& [place, saw] : sawBattle)
        EXPECT_TRUE(saw) << "floor " << place.first << ", portal " << place.second;
}

}  // namespace
}  // namespace game
